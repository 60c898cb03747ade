#include "common/process.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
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
      const fs::path candidate = fs::path(std::string(dir)) / name;
      std::error_code ec;
      if (fs::is_regular_file(candidate, ec)) {
#ifdef _WIN32
        return candidate.string();
#else
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
#endif
      }
    }
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return {};
}

#ifdef _WIN32

namespace {
std::string QuoteForCommandLine(const std::string& arg) {
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}
}  // namespace

Status SystemLauncher::Start(const std::string& scriptPath) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", scriptPath.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) return Status::Failure("Cannot start the job script " + scriptPath);
  return {};
}

int RunAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::string line;
  for (const auto& a : argv) line += (line.empty() ? "" : " ") + QuoteForCommandLine(a);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                      &pi))
    return -1;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
}

int RunScriptInForeground(const std::string& scriptPath) {
  // cmd /c takes the rest of its line as one command: the quoted script path.
  std::string line = "cmd /c \"" + scriptPath + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si,
                      &pi))
    return -1;
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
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
  const std::vector<std::string> argv = {terminal, "-e", "sh", scriptPath};
  auto ptrs = ArgvPointers(argv);
  // The job runs on its own and is never waited for: a short-lived middle child starts
  // it in a new session and exits, so no zombie stays behind with the program.
  const pid_t middle = ::fork();
  if (middle < 0) return Status::Failure("Cannot start " + terminal + " for the job script " + scriptPath);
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

int RunScriptInForeground(const std::string& scriptPath) { return RunAndWait({"sh", scriptPath}); }

#endif

}  // namespace dunefold
