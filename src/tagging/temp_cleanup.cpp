#include "tagging/temp_cleanup.h"

#include <csignal>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#else
#include <cstdio>
#endif

namespace dunefold {

namespace {

// A signal handler may not allocate: the path lives in a fixed buffer, and the flag says
// whether it holds one.
constexpr std::size_t kPathBufferSize = 4096;
char gTempPath[kPathBufferSize];
volatile std::sig_atomic_t gRegistered = 0;

#ifndef _WIN32
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t CleanupSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kCleanupSignals) sigaddset(&set, sig);
  return set;
}

extern "C" void OnInterrupt(int sig) {
  RemoveRegisteredTempFile();
  // SA_RESETHAND has put the default action back; the signal, held while this handler
  // runs, ends the program as soon as the handler returns.
  ::raise(sig);
}
#else
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM};

extern "C" void OnInterrupt(int sig) {
  RemoveRegisteredTempFile();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
#endif

}  // namespace

void InstallTempFileCleanup() {
  for (const int sig : kCleanupSignals) {
#ifndef _WIN32
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    ::sigaction(sig, &action, nullptr);
#else
    std::signal(sig, OnInterrupt);
#endif
  }
}

bool RegisterTempFile(const std::filesystem::path& path) {
  const std::string text = path.string();
  gRegistered = 0;
  if (text.empty() || text.size() >= kPathBufferSize) return false;
  std::memcpy(gTempPath, text.c_str(), text.size() + 1);
  gRegistered = 1;
  return true;
}

void ForgetTempFile() { gRegistered = 0; }

void RemoveRegisteredTempFile() {
  if (gRegistered == 0) return;
#ifndef _WIN32
  ::unlink(gTempPath);
#else
  std::remove(gTempPath);
#endif
  gRegistered = 0;
}

#ifndef _WIN32
CleanupSignalsHeld::CleanupSignalsHeld() {
  const sigset_t held = CleanupSignalSet();
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

CleanupSignalsHeld::~CleanupSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
#else
CleanupSignalsHeld::CleanupSignalsHeld() = default;
CleanupSignalsHeld::~CleanupSignalsHeld() = default;
#endif

}  // namespace dunefold
