#include <csignal>

#include "tagging/temp_cleanup.h"

namespace dunefold {

namespace {

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM};

extern "C" void OnInterrupt(int sig) {
  RemoveRegisteredTempFile();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

}  // namespace

void InstallTempFileCleanup() {
  for (const int sig : kCleanupSignals) std::signal(sig, OnInterrupt);
}

// Windows has no signal mask to hold them back with.
CleanupSignalsHeld::CleanupSignalsHeld() = default;
CleanupSignalsHeld::~CleanupSignalsHeld() = default;

}  // namespace dunefold
