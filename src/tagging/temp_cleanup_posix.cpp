#include <signal.h>

#include "tagging/temp_cleanup.h"

namespace dunefold {

namespace {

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

}  // namespace

void InstallTempFileCleanup() {
  for (const int sig : kCleanupSignals) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    ::sigaction(sig, &action, nullptr);
  }
}

CleanupSignalsHeld::CleanupSignalsHeld() {
  const sigset_t held = CleanupSignalSet();
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

CleanupSignalsHeld::~CleanupSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace dunefold
