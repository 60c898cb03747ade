#pragma once

#include <filesystem>

#ifndef _WIN32
#include <signal.h>
#endif

namespace dunefold {

// dunefold-tag writes a tagged copy beside the file and renames it over the file. A run
// that is interrupted (Ctrl+C, a closed terminal, a kill) must not leave that copy
// behind, so the copy is registered while it exists and the signal handlers remove it.

// Installs handlers for SIGINT, SIGTERM and SIGHUP (those the system has) that remove
// the registered file and then end the program by the same signal, with its default
// action, so that the caller sees how it ended. A signal that was ignored when the
// program started (nohup) stays ignored.
void InstallTempFileCleanup();

// Registers the one file to remove when interrupted; false (nothing registered) when
// the path does not fit the handler's fixed buffer.
bool RegisterTempFile(const std::filesystem::path& path);
void ForgetTempFile();

// What the handlers do first: removes the registered file, if any, and forgets it. Uses
// only calls that are safe inside a signal handler.
void RemoveRegisteredTempFile();

// Holds those signals back while it lives, so that a file and its registration come
// and go together: a signal arrives before the file exists or after it is registered.
class CleanupSignalsHeld {
 public:
  CleanupSignalsHeld();
  ~CleanupSignalsHeld();
  CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
  CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

 private:
#ifndef _WIN32
  sigset_t previous_{};
#endif
};

}  // namespace dunefold
