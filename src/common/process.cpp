/*
 * Looks up a program on PATH: PATH is split at the native list separator, and the first folder in
 * which the name is a runnable file wins. The result is empty when PATH is unset or nothing
 * matches.
 */
#include "common/process.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/files.h"
#include "common/path_style.h"

// What is the same on every system; the rest is in process_posix.cpp and
// process_win32.cpp.

namespace dunefold {

namespace fs = std::filesystem;

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  constexpr char kListSep = NativePathStyle() == PathStyle::Windows ? ';' : ':';
  std::string_view rest(path);
  while (true) {
    const auto cut = rest.find(kListSep);
    const std::string_view dir = rest.substr(0, cut);
    // Empty entries, as from "::", are skipped rather than read as the current folder.
    if (!dir.empty()) {
      const fs::path candidate = NativePath(dir) / NativePath(name);
      // The result joins the PATH entry and the name as given; it is not made absolute.
      if (IsRunnableFile(candidate)) return NativeText(candidate);
    }
    if (cut == std::string_view::npos) break;
    // For "/usr/bin:/bin", "/usr/bin" is tried, then "/bin", then the loop ends at npos.
    rest.remove_prefix(cut + 1);
  }
  return {};
}

}  // namespace dunefold
