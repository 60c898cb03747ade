#include "jobs/job_command.h"

#include <optional>

#include "common/files.h"
#include "jobs/job_files.h"
#include "jobs/output_tree.h"
#include "jobs/script_dialect.h"

namespace dunefold {

std::string JobScriptPath(const std::string& programFolder, Dialect dialect) {
  // The script is a file on this machine, whatever dialect it is written in.
  return JoinPath(programFolder, std::string(DialectFor(dialect).ScriptFileName()),
                  NativePathStyle());
}

std::string JobScriptBytes(const std::string& scriptText, Dialect dialect) {
  // The texts that make up a script are already in the code page that its reader
  // expects: on Windows the core's texts are ANSI (see NativePath), and cmd reads batch
  // files byte for byte.
  return scriptText + std::string(DialectFor(dialect).Eol());
}

Status RunJobScript(const std::string& programFolder, const std::string& scriptText,
                    Dialect dialect, Launcher& launcher, const std::vector<PlannedOutput>& outputs,
                    JobFiles* started) {
  std::vector<std::string> paths;
  for (const auto& planned : outputs) paths.push_back(planned.output);
  const JobFilesResult written =
      WriteJobFiles(programFolder, JobScriptBytes(scriptText, dialect), dialect, paths);
  if (!written.status) return written.status;
  Status launched = launcher.Start(written.files.runScript);
  if (!launched)
    RemoveJobFiles(written.files);
  else if (started != nullptr)
    *started = written.files;
  return launched;
}

JobOutcome RunJobCommand(
    JobKind kind, JobRequest& request, const JobChecks& checks,
    const std::function<Status(const std::string& script,
                               const std::vector<PlannedOutput>& outputs)>& deliver) {
  if (request.entries.empty()) return {JobOutcome::Kind::Stopped, std::string(kNothingToDo)};
  request.outputFolder = NormaliseOutputFolder(request.outputFolder, StyleOf(request.dialect));
  if (kind == JobKind::Encode && request.tagging) request.tags = CleanTagSettings(request.tags);

  std::string updateSummary;
  if (checks.againstFiles) {
    LeaveOutOutputTree(request);
    if (request.entries.empty()) return {JobOutcome::Kind::Stopped, std::string(kNothingToDo)};
    const FileCheckReport report = CheckJobFiles(kind, request);
    if (!report.stopMessage.empty()) return {JobOutcome::Kind::Stopped, report.stopMessage};
    // The folders and covers of the whole job, also of the outputs an update leaves.
    const auto prepareFolders = [&]() -> std::optional<JobOutcome> {
      if (Status created = CreateOutputFolders(kind, request); !created)
        return JobOutcome{JobOutcome::Kind::Stopped, created.message(), {}};
      CopyCoverImages(request);
      return std::nullopt;
    };
    const auto update = [&]() -> std::optional<JobOutcome> {
      const UpdatePlan plan = PlanUpdate(kind, request);
      updateSummary = UpdateSummaryText(plan, kind);
      if (auto stopped = prepareFolders()) return stopped;
      DropEntriesOf(plan.upToDate, request);
      if (PlanOutputs(kind, request).empty())
        return JobOutcome{JobOutcome::Kind::UpToDate, {}, updateSummary};
      return std::nullopt;
    };
    bool prepared = false;
    if (checks.update) {
      if (auto ended = update()) return *ended;
      prepared = true;
    } else if (!report.existing.empty()) {
      const ExistingOutputs choice =
          checks.existing ? checks.existing(report.existing) : ExistingOutputs::Stop;
      switch (choice) {
        case ExistingOutputs::Stop:
          return {JobOutcome::Kind::Stopped,
                  std::string(kOutputExists) + report.existing.front().output};
        case ExistingOutputs::Cancel:
          return {JobOutcome::Kind::Cancelled, {}};
        case ExistingOutputs::Skip:
          DropEntriesOf(report.existing, request);
          if (request.entries.empty())
            return {JobOutcome::Kind::Stopped, std::string(kNothingToDo)};
          break;
        case ExistingOutputs::Overwrite:
          break;
        case ExistingOutputs::Update:
          if (auto ended = update()) return *ended;
          prepared = true;
          break;
      }
    }
    if (!prepared) {
      if (auto stopped = prepareFolders()) return *stopped;
    }
  }

  const JobResult result =
      kind == JobKind::Encode ? BuildEncodeScript(request) : BuildDecodeScript(request);
  if (result.IsStop()) return {JobOutcome::Kind::Stopped, result.stopMessage, updateSummary};
  if (Status delivered = deliver(result.script, PlanOutputs(kind, request)); !delivered)
    return {JobOutcome::Kind::Failed, delivered.message(), updateSummary};
  return {JobOutcome::Kind::Delivered, {}, updateSummary};
}

}  // namespace dunefold
