#include "common/process.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/files.h"

#ifndef _WIN32
#include <unistd.h>
#endif

// What is the same on every system; the rest is in process_posix.cpp and
// process_win32.cpp.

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

}  // namespace dunefold
