#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/result.h"

namespace dunefold {

// Starts a written script for the user to watch, without waiting for it.
class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual Status Start(const std::string& scriptPath) = 0;
};

// Windows: the script in a console window of its own, its process recorded in
// SCRIPT.pid. POSIX: a terminal emulator
// (x-terminal-emulator, then xterm) running `sh` on the script, which records its
// process in SCRIPT.pid, has the job write its result to SCRIPT.result, and removes
// SCRIPT, SCRIPT.pid and SCRIPT.outputs at its end.
class SystemLauncher final : public Launcher {
 public:
  Status Start(const std::string& scriptPath) override;
};

#ifndef _WIN32
// What the terminal runs for a job: `sh -c` with the wrapper that records the job's
// process, asks it for its result and removes its files at its end (see SystemLauncher).
std::vector<std::string> JobWrapperCommand(const std::string& scriptPath);
#endif

// Finds a program on PATH; empty when it is not there.
std::string FindOnPath(const std::string& name);

// Runs a program with arguments, waits, and returns its exit status (-1 when it could
// not be started). Standard streams are inherited.
int RunAndWait(const std::vector<std::string>& argv);

// Runs the script in the foreground with the system's shell (`sh`, or `cmd /c` on
// Windows) and returns its exit status (-1 when it cannot be started); `started` learns
// the process that runs the job as soon as it is there. On POSIX the script runs in a
// process group of its own, led by a guard process, to which SIGINT, SIGTERM and SIGHUP
// that reach this program meanwhile are passed on; should this program die, the guard
// ends the job as an interruption does. DUNEFOLD_RESULT is not passed on.
int RunScriptInForeground(const std::string& scriptPath,
                          const std::function<void(long)>& started = {});

// Whether this system's command interpreter reads a batch script as UTF-8 once the
// script has switched its console to UTF-8 (asked once, by a script that tries it; some
// builds read every script in the OEM code page). True on POSIX.
bool CommandInterpreterReadsUtf8();

#ifdef _WIN32
// One argument quoted for a Windows command line, so that the C runtime's parser of the
// started program gives it back unchanged.
std::string QuoteForCommandLine(const std::string& arg);
#endif

}  // namespace dunefold
