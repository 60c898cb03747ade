#include "jobs/job_command.h"

#include "common/files.h"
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
                    Dialect dialect, Launcher& launcher) {
  const std::string path = JobScriptPath(programFolder, dialect);
  // A new file replaces the old one whole, so a job that still runs the old script
  // (sh and cmd read it as they go) keeps reading the file it started with.
  if (Status written = WriteFileAtomically(path, JobScriptBytes(scriptText, dialect)); !written)
    return Status::Failure("The job script could not be written to " + path + ".\n" +
                           written.message());
  return launcher.Start(path);
}

JobOutcome RunJobCommand(JobKind kind, JobRequest& request, bool createFolder,
                         const std::function<Status(const std::string& script)>& deliver) {
  if (request.entries.empty()) return {JobOutcome::Kind::Stopped, std::string(kNothingToDo)};
  request.outputFolder = NormaliseOutputFolder(request.outputFolder, StyleOf(request.dialect));
  if (createFolder && request.outputFolder != kOutputFolderPlaceholder)
    CreateOutputFolder(request.outputFolder);
  if (kind == JobKind::Encode && request.tagging) request.tags = CleanTagSettings(request.tags);
  const JobResult result =
      kind == JobKind::Encode ? BuildEncodeScript(request) : BuildDecodeScript(request);
  if (result.IsStop()) return {JobOutcome::Kind::Stopped, result.stopMessage};
  if (Status delivered = deliver(result.script); !delivered)
    return {JobOutcome::Kind::Failed, delivered.message()};
  return {};
}

}  // namespace dunefold
