/*
 * POSIX host facts: no Windows version is known, so every version test is false and no pause is
 * added. The executable is found through Linux's /proc/self/exe. The settings folder follows
 * XDG_CONFIG_HOME, then HOME, then the temporary folder.
 */
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/files.h"
#include "common/host.h"

namespace dunefold {

namespace fs = std::filesystem;

OsVersion QueryOsVersion() { return {}; }

std::string ExecutablePath() {
  std::error_code ec;
  // An unreadable link gives an empty path.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without the link, the current folder stands in for the executable's folder.
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

std::string ProgramFolder(bool create) {
  std::string base;
  // Only an absolute XDG_CONFIG_HOME is used; a relative one falls through to HOME.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::string(home) + "/.config";
  } else {
    // The temporary folder already ends in a separator, so JoinPath adds none; an empty one leaves
    // just "dunefold".
    base = TempFolder();
  }
  std::string folder = JoinPath(base, "dunefold", PathStyle::Posix);
  // CreateFolders ignores failures, so the returned folder may not exist.
  if (create) CreateFolders(folder);
  return folder;
}

}  // namespace dunefold
