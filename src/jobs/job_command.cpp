#include "jobs/job_command.h"

#include <optional>

#include "common/code_page.h"
#include "common/files.h"
#include "common/windows_names.h"
#include "jobs/job_files.h"
#include "jobs/output_tree.h"
#include "jobs/script_dialect.h"

namespace dunefold {

std::string JobScriptPath(const std::string& programFolder, Dialect dialect) {
  // The script is a file on this machine, whatever dialect it is written in.
  return JoinPath(programFolder, std::string(DialectFor(dialect).ScriptFileName()),
                  NativePathStyle());
}

namespace {

// The bytes of a batch text in the ANSI code page, when cmd reads them as they are meant:
// win2dos turns them into the console's code page (the OEM one unless told otherwise),
// so a character must be in both (the euro sign of code page 1252 is not in 437).
std::optional<std::string> BatchAnsiBytes(std::string_view text) {
  if (!FitsOemCodePage(text)) return std::nullopt;
  return ToAnsiCodePage(text);
}

}  // namespace

std::string JobScriptBytes(const std::string& scriptText, Dialect dialect) {
  const std::string eol(DialectFor(dialect).Eol());
  if (dialect != Dialect::Batch) return scriptText + eol;
  // cmd reads a batch file byte for byte in its console's code page: a script that fits
  // the ANSI code page keeps it (win2dos turns it into the console's), any other is
  // UTF-8 and switches the console to UTF-8 before cmd reads the rest.
  if (auto ansi = BatchAnsiBytes(scriptText)) return std::move(*ansi) + eol;
  return std::string(kBatchUtf8Start) + scriptText + eol;
}

namespace {

// The first quoted piece of the script (a path, a tag text) that the ANSI code page
// cannot hold, as the user wrote it; else the first such line.
std::string FirstNameOutsideAnsi(const std::string& scriptText) {
  for (std::size_t open = scriptText.find('"'); open != std::string::npos;) {
    const auto close = scriptText.find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string piece = scriptText.substr(open + 1, close - open - 1);
    if (!BatchAnsiBytes(piece)) {
      std::string name;
      for (std::size_t i = 0; i < piece.size(); ++i) {
        name += piece[i];
        if (piece[i] == '%' && i + 1 < piece.size() && piece[i + 1] == '%') ++i;
      }
      return name;
    }
    open = scriptText.find('"', close + 1);
  }
  std::size_t start = 0;
  while (start < scriptText.size()) {
    const auto end = scriptText.find('\n', start);
    std::string line = scriptText.substr(start, end - start);
    if (!BatchAnsiBytes(line)) return line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

}  // namespace

Status CheckScriptCarried(const std::string& scriptText, Dialect dialect) {
  if (dialect != Dialect::Batch || BatchAnsiBytes(scriptText) || CommandInterpreterReadsUtf8())
    return {};
  return Status::Failure(std::string(kNameNotCarried) + FirstNameOutsideAnsi(scriptText));
}

Status RunJobScript(const std::string& programFolder, const std::string& scriptText,
                    Dialect dialect, Launcher& launcher, const std::vector<PlannedOutput>& outputs,
                    JobFiles* started, const std::string& userScriptText) {
  if (Status carried = CheckScriptCarried(scriptText, dialect); !carried) return carried;
  std::vector<std::string> paths;
  paths.reserve(outputs.size());
  for (const auto& planned : outputs) paths.push_back(planned.output);
  const Result<JobFiles> written = WriteJobFiles(
      programFolder, JobScriptBytes(scriptText, dialect), dialect, paths,
      userScriptText.empty() ? std::string() : JobScriptBytes(userScriptText, dialect));
  if (!written) return written.status();
  Status launched = launcher.Start(written.value().runScript);
  if (!launched)
    RemoveJobFiles(written.value());
  else if (started != nullptr)
    *started = written.value();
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
    // A name that Windows would open as another file, or as a device, is refused before
    // anything looks for it (it would be reported missing, or another file found).
    if (StyleOf(request.dialect) == PathStyle::Windows) {
      for (const auto& entry : request.entries) {
        if (entry.IsAlbumSeparator()) continue;
        if (auto problem = WindowsNameProblem(entry.SourcePath()))
          return {JobOutcome::Kind::Stopped, *problem};
      }
      if (request.outputFolder != kOutputFolderPlaceholder) {
        if (auto problem = WindowsNameProblem(request.outputFolder))
          return {JobOutcome::Kind::Stopped, *problem};
      }
    }
    LeaveOutOutputTree(request);
    LeaveOutOutputsOfOtherRows(kind, request);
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
