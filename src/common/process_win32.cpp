#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/diagnostics.h"
#include "common/files.h"
#include "common/process.h"
#include "common/text.h"

namespace dunefold {

namespace fs = std::filesystem;

// Backslashes are doubled only where a quote follows them.
std::string QuoteForCommandLine(const std::string& arg) {
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
    } else {
      if (c == '"') out.append(backslashes + 1, '\\');
      backslashes = 0;
    }
    out += c;
  }
  out.append(backslashes, '\\');
  return out + "\"";
}

namespace {

// Starts the program (a full path, or empty to take it from the command line) in the
// folder (empty: this one), waits for it and returns its exit code; -1 when it cannot be
// started.
int CreateAndWait(const std::string& program, std::string commandLine,
                  const std::string& folder = {}) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(program.empty() ? nullptr : program.c_str(), commandLine.data(), nullptr,
                      nullptr, TRUE, 0, nullptr, folder.empty() ? nullptr : folder.c_str(), &si,
                      &pi))
    return -1;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

// The command interpreter by its full path, so that no cmd.exe in the current folder
// is taken in its place.
std::string CommandInterpreter() {
  if (const char* comspec = std::getenv("ComSpec"); comspec != nullptr && *comspec != '\0')
    return comspec;
  char system[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryA(system, MAX_PATH);
  return std::string(system, n) + "\\cmd.exe";
}

// The command line that runs a script from its own folder. cmd expands %NAME% on its
// command line even between quotes, so the script goes by its bare name (the job's
// scripts have plain names), never by a path whose folder may hold a % (or a & or ^,
// which cmd /c does not keep whole either); /d leaves out the AutoRun commands, which
// could change the folder first.
std::string ScriptCommandLine(const std::string& scriptPath) {
  return "cmd /d /c \"\"" + SplitPath(scriptPath, SplitMode::FileName, PathStyle::Windows) + "\"\"";
}

std::string ScriptFolder(const std::string& scriptPath) {
  return FolderOfPath(scriptPath, PathStyle::Windows);
}

}  // namespace

Status SystemLauncher::Start(const std::string& scriptPath) {
  // The command interpreter in a console of its own, as opening the script from the
  // shell gives it, but started here, so that the process that runs the job is known:
  // it is recorded in SCRIPT.pid for the program that follows the job and for other
  // jobs that must not write its outputs.
  // cmd would start for a script that is not there, and say so in a window that
  // closes at once.
  std::error_code ec;
  if (!fs::is_regular_file(NativePath(scriptPath), ec))
    return Status::Failure("Cannot start the job script " + scriptPath + ": it is not there");
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const std::string cmd = CommandInterpreter();
  std::string line = ScriptCommandLine(scriptPath);
  const std::string folder = ScriptFolder(scriptPath);
  if (!CreateProcessA(cmd.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                      nullptr, folder.empty() ? nullptr : folder.c_str(), &si, &pi))
    return Status::Failure("Cannot start the job script " + scriptPath);
  // The job runs already, so it is not stopped for this (and its files stay for it); it
  // is only told, since other jobs then take it for ended once it is a minute old.
  ReportIfFailed(CreateFileExclusively(scriptPath + ".pid", std::to_string(pi.dwProcessId)),
                 "the job's process was not recorded");
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return {};
}

int RunAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::string line;
  for (const auto& a : argv) line += (line.empty() ? "" : " ") + QuoteForCommandLine(a);
  return CreateAndWait({}, line);
}

namespace {

// A script in UTF-8 switches the console it runs in; the user's console gets its own
// code pages back afterwards.
class ConsoleCodePages {
 public:
  ConsoleCodePages() : input_(GetConsoleCP()), output_(GetConsoleOutputCP()) {}
  ~ConsoleCodePages() {
    if (input_ != 0 && GetConsoleCP() != input_) SetConsoleCP(input_);
    if (output_ != 0 && GetConsoleOutputCP() != output_) SetConsoleOutputCP(output_);
  }
  ConsoleCodePages(const ConsoleCodePages&) = delete;
  ConsoleCodePages& operator=(const ConsoleCodePages&) = delete;

 private:
  UINT input_;
  UINT output_;
};

bool ProbeUtf8Reading() {
  // The probe compares a Greek capital omega written in the script with the one it is
  // handed on its (wide) command line: equal only when cmd read the file as UTF-8.
  const std::string folder = TempFolder();
  if (folder.empty()) return false;
  int error = 0;
  const fs::path probe = CreateTempFileIn(NativePath(folder), "dunefold-utf8-probe-", error);
  if (probe.empty()) return false;
  fs::path script = probe;
  script += ".bat";
  std::error_code ec;
  fs::rename(probe, script, ec);
  const std::string text =
      "@chcp 65001 >nul\r\n@if \"%~1\"==\"\xCE\xA9\" exit /b 0\r\n@exit /b 1\r\n";
  bool reads = false;
  if (!ec && WriteFileContents(script, text) == 0) {
    const ConsoleCodePages keep;
    std::wstring line = L"cmd /d /c \"\"" + script.native() + L"\" \x03A9\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(NativePath(CommandInterpreter()).c_str(), line.data(), nullptr, nullptr,
                       FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
      WaitForSingleObject(pi.hProcess, 30000);
      DWORD code = 1;
      reads = GetExitCodeProcess(pi.hProcess, &code) && code == 0;
      CloseHandle(pi.hThread);
      CloseHandle(pi.hProcess);
    }
  }
  fs::remove(ec ? probe : script, ec);
  return reads;
}

}  // namespace

bool CommandInterpreterReadsUtf8() {
  static const bool reads = ProbeUtf8Reading();
  return reads;
}

int RunScriptInForeground(const std::string& scriptPath, const std::function<void(long)>& started) {
  const ConsoleCodePages keep;
  if (started) started(static_cast<long>(GetCurrentProcessId()));
  // cmd /c drops the first and the last quote of the rest of its line when that holds
  // more than a bare quoted program path; the outer pair is there to be dropped, and the
  // inner pair keeps the name whole.
  return CreateAndWait(CommandInterpreter(), ScriptCommandLine(scriptPath),
                       ScriptFolder(scriptPath));
}

}  // namespace dunefold
