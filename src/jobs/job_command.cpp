#include "jobs/job_command.h"

#include "common/files.h"
#include "jobs/script_dialect.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace dunefold {

namespace {

#ifdef _WIN32
// Scripts are run by cmd, which reads the ANSI code page; our texts are UTF-8.
std::string Utf8ToAnsi(const std::string& text) {
  if (text.empty()) return text;
  const int wideLen = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0);
  if (wideLen <= 0) return text;
  std::wstring wide(static_cast<std::size_t>(wideLen), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), wideLen);
  const int len =
      WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLen, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(len), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLen, out.data(), len, nullptr, nullptr);
  return out;
}
#endif

}  // namespace

std::string JobScriptPath(const std::string& programFolder, Dialect dialect) {
  // The script is a file on this machine, whatever dialect it is written in.
  return JoinPath(programFolder, std::string(DialectFor(dialect).ScriptFileName()),
                  NativePathStyle());
}

std::string JobScriptBytes(const std::string& scriptText, Dialect dialect) {
  std::string bytes = scriptText + std::string(DialectFor(dialect).Eol());
#ifdef _WIN32
  if (dialect == Dialect::Batch) bytes = Utf8ToAnsi(bytes);
#endif
  return bytes;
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
