#include "common/process.h"

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>

#include "common/files.h"
#include "common/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
extern char** environ;
#endif

namespace dunefold {

namespace fs = std::filesystem;

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
#ifdef _WIN32
  constexpr char kListSep = ';';
#else
  constexpr char kListSep = ':';
#endif
  std::string_view rest(path);
  while (true) {
    const auto cut = rest.find(kListSep);
    const std::string_view dir = rest.substr(0, cut);
    if (!dir.empty()) {
      const fs::path candidate = NativePath(dir) / NativePath(name);
      std::error_code ec;
      if (fs::is_regular_file(candidate, ec)) {
#ifdef _WIN32
        return NativeText(candidate);
#else
        if (::access(candidate.c_str(), X_OK) == 0) return NativeText(candidate);
#endif
      }
    }
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return {};
}

#ifdef _WIN32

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
  (void)CreateFileExclusively(scriptPath + ".pid", std::to_string(pi.dwProcessId));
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

#else

namespace {

std::vector<char*> ArgvPointers(const std::vector<std::string>& argv) {
  std::vector<char*> ptrs;
  ptrs.reserve(argv.size() + 1);
  for (const auto& a : argv) ptrs.push_back(const_cast<char*>(a.c_str()));
  ptrs.push_back(nullptr);
  return ptrs;
}

}  // namespace

std::vector<std::string> JobWrapperCommand(const std::string& scriptPath) {
  constexpr std::string_view kWrapper =
      "echo $$ > \"$1.pid\"; DUNEFOLD_RESULT=\"$1.result\" sh \"$1\"; status=$?; "
      "rm -f -- \"$1\" \"$1.pid\" \"$1.outputs\"; exit $status";
  return {"sh", "-c", std::string(kWrapper), "dunefold-job", scriptPath};
}

Status SystemLauncher::Start(const std::string& scriptPath) {
  std::string terminal;
  for (const char* name : {"x-terminal-emulator", "xterm"}) {
    terminal = FindOnPath(name);
    if (!terminal.empty()) break;
  }
  if (terminal.empty()) {
    return Status::Failure(
        "No terminal emulator was found (x-terminal-emulator or xterm) to run the job "
        "script " +
        scriptPath + ". Install one, or run the script yourself with: sh " + scriptPath);
  }
  // The terminal runs the job's own copy of the script, records the process that runs
  // it (so that another job can tell it still runs), asks it for its result in
  // SCRIPT.result (a job of units run several at a time writes it anyway) and removes
  // the job's other files when it ends; the program that watches the job removes the
  // result once it has read it.
  std::vector<std::string> argv = {terminal, "-e"};
  for (std::string& arg : JobWrapperCommand(scriptPath)) argv.push_back(std::move(arg));
  auto ptrs = ArgvPointers(argv);
  // The job runs on its own and is never waited for: a short-lived middle child starts
  // it in a new session and exits, so no zombie stays behind with the program.
  const pid_t middle = ::fork();
  if (middle < 0)
    return Status::Failure("Cannot start " + terminal + " for the job script " + scriptPath);
  if (middle == 0) {
    ::setsid();
    const pid_t job = ::fork();
    if (job == 0) {
      ::execv(ptrs[0], ptrs.data());
      ::_exit(127);
    }
    ::_exit(job < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return Status::Failure("Cannot start " + terminal + " for the job script " + scriptPath);
  return {};
}

int RunAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  auto ptrs = ArgvPointers(argv);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv.front().c_str(), nullptr, nullptr, ptrs.data(), environ) != 0)
    return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

namespace {

// The process group of the script that runs in the foreground, and a signal that came
// before it was started.
volatile sig_atomic_t gScriptGroup = 0;
volatile sig_atomic_t gPendingSignal = 0;

extern "C" void ForwardToScript(int signal) {
  if (gScriptGroup > 0)
    ::kill(-static_cast<pid_t>(gScriptGroup), signal);
  else
    gPendingSignal = signal;
}

}  // namespace

bool CommandInterpreterReadsUtf8() { return true; }

namespace {

// What the guard of a job noted last: a signal, or the alarm by which it looks after
// the program that started it.
volatile sig_atomic_t gGuardSignal = 0;

extern "C" void NoteGuardSignal(int signal) { gGuardSignal = signal; }

// The guard of a job run in the foreground: the leader of the job's process group, it
// runs the script and waits for it. Should the program that started it die, even by a
// signal it could not pass on, the guard ends the job as an interruption would (the
// script removes the file it was making), so no job runs on with nobody following it.
// Runs in a child of a fork: async-signal-safe calls only.
[[noreturn]] void RunGuard(pid_t starter, const char* shell, char* const* argv, char* const* envp) {
  ::setpgid(0, 0);
#ifdef __linux__
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
  struct sigaction note {};
  note.sa_handler = NoteGuardSignal;
  sigemptyset(&note.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGALRM}) ::sigaction(signal, &note, nullptr);
  if (::getppid() != starter) ::_exit(128 + SIGTERM);
  const pid_t script = ::fork();
  if (script == 0) {
    ::execve(shell, argv, envp);
    ::_exit(127);
  }
  if (script < 0) ::_exit(127);
  bool ending = false;
  int status = 0;
  ::alarm(1);
  while (::waitpid(script, &status, 0) < 0) {
    if (errno != EINTR) ::_exit(127);
    if (!ending && ::getppid() != starter) {
      ending = true;
      ::kill(-::getpgrp(), SIGTERM);
    }
    ::alarm(1);
  }
  if (WIFEXITED(status)) ::_exit(WEXITSTATUS(status));
  ::_exit(128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0));
}

}  // namespace

int RunScriptInForeground(const std::string& scriptPath, const std::function<void(long)>& started) {
  // The script and its tools get a process group of their own, and an interruption of
  // this program is passed on to all of them: the script's trap then removes the file
  // being made, rather than the job running on with nobody waiting for it.
  std::string shell = FindOnPath("sh");
  if (shell.empty()) shell = "/bin/sh";
  const std::vector<std::string> argv = {"sh", scriptPath};
  auto argvPtrs = ArgvPointers(argv);
  // Only the program that starts a job names its result file; one inherited from
  // elsewhere must not make this job write over that file.
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string_view(*e).starts_with("DUNEFOLD_RESULT=")) continue;
    envp.push_back(*e);
  }
  envp.push_back(nullptr);

  constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction forward {};
  forward.sa_handler = ForwardToScript;
  sigemptyset(&forward.sa_mask);
  struct sigaction previous[std::size(kForwarded)] = {};
  gScriptGroup = 0;
  gPendingSignal = 0;
  for (std::size_t i = 0; i < std::size(kForwarded); ++i)
    ::sigaction(kForwarded[i], &forward, &previous[i]);

  const pid_t starter = ::getpid();
  const pid_t guard = ::fork();
  if (guard == 0) RunGuard(starter, shell.c_str(), argvPtrs.data(), envp.data());
  int status = 0;
  if (guard > 0) {
    ::setpgid(guard, guard);
    gScriptGroup = guard;
    if (gPendingSignal != 0) ::kill(-guard, gPendingSignal);
    if (started) started(static_cast<long>(guard));
    while (::waitpid(guard, &status, 0) < 0 && errno == EINTR) {
    }
  }
  gScriptGroup = 0;
  for (std::size_t i = 0; i < std::size(kForwarded); ++i)
    ::sigaction(kForwarded[i], &previous[i], nullptr);
  if (guard < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

#endif

}  // namespace dunefold
