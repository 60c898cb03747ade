#include <signal.h>
#include <spawn.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <string_view>

#include "common/process.h"

extern char** environ;

namespace dunefold {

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

}  // namespace dunefold
