#include "tagging/temp_cleanup.h"

#include <csignal>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#else
#include <cstdio>
#endif

// The registered file, the same on every system; the handlers are in
// temp_cleanup_posix.cpp and temp_cleanup_win32.cpp.

namespace dunefold {

namespace {

// A signal handler may not allocate: the path lives in a fixed buffer, and the flag says
// whether it holds one.
constexpr std::size_t kPathBufferSize = 4096;
char gTempPath[kPathBufferSize];
volatile std::sig_atomic_t gRegistered = 0;

}  // namespace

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

}  // namespace dunefold
