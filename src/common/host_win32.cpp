#include <windows.h>

#include "common/host.h"
#include "common/text.h"

namespace dunefold {

OsVersion QueryOsVersion() {
  OsVersion v;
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
  return v;
}

std::string ExecutableFolder() {
  char buffer[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  std::string path(buffer, n);
  std::string folder = FolderOfPath(path, PathStyle::Windows);
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

// The settings live beside the program, which is always there.
std::string ProgramFolder(bool /*create*/) { return ExecutableFolder(); }

}  // namespace dunefold
