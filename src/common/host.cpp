#include "common/host.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/files.h"
#include "common/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace dunefold {

namespace fs = std::filesystem;

OsVersion QueryOsVersion() {
  OsVersion v;
#ifdef _WIN32
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;  // 148
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (GetVersionExA(&info) == 1) {
#pragma GCC diagnostic pop
    v.queried = true;
    v.platform = static_cast<int>(info.dwPlatformId);
    v.major = static_cast<int>(info.dwMajorVersion);
    v.minor = static_cast<int>(info.dwMinorVersion);
  }
#endif
  return v;
}

bool IsWinNT4(const OsVersion& v) { return v.queried && v.platform == 2 && v.major == 4; }
bool IsWin2000(const OsVersion& v) {
  return v.queried && v.platform == 2 && v.major == 5 && v.minor == 0;
}
bool IsWinXP(const OsVersion& v) {
  return v.queried && v.platform == 2 && v.major == 5 && v.minor == 1;
}
bool IsWinAfterXP(const OsVersion& v) {
  return v.queried && v.platform == 2 && (v.major > 5 || (v.major == 5 && v.minor >= 2));
}

bool PauseTrailerWanted(const OsVersion& v) {
  return IsWin2000(v) || IsWinXP(v) || IsWinNT4(v) || IsWinAfterXP(v);
}

std::string ExecutableFolder() {
#ifdef _WIN32
  char buffer[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  std::string path(buffer, n);
  std::string folder = FolderOfPath(path, PathStyle::Windows);
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
#else
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
#endif
}

std::string ProgramFolder(bool create) {
#ifdef _WIN32
  (void)create;
  return ExecutableFolder();
#else
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::string(home) + "/.config";
  } else {
    base = TempFolder();
  }
  std::string folder = JoinPath(base, "dunefold", PathStyle::Posix);
  if (create) CreateFolders(folder);
  return folder;
#endif
}

std::string JoinPath(const std::string& folder, const std::string& name, PathStyle style) {
  if (folder.empty()) return name;
  if (IsSeparator(folder.back(), style)) return folder + name;
  return folder + SeparatorOf(style) + name;
}

}  // namespace dunefold
