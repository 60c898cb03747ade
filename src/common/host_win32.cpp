#include <windows.h>

#include <filesystem>

#include "common/files.h"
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

// Asked in wide characters: in the UTF-8 code page a path of MAX_PATH characters takes
// up to three times as many bytes, which an ANSI buffer of MAX_PATH would cut short.
std::string ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  while (buffer.size() <= 32768) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return NativeText(std::filesystem::path(buffer));
    }
    buffer.resize(buffer.size() * 2);
  }
  return {};
}

std::string ExecutableFolder() {
  std::string folder = FolderOfPath(ExecutablePath(), PathStyle::Windows);
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

// The settings live beside the program, which is always there.
std::string ProgramFolder(bool /*create*/) { return ExecutableFolder(); }

}  // namespace dunefold
