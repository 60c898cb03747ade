#include <windows.h>

#include <cstdio>
#include <string>

#include "common/diagnostics.h"

namespace dunefold {

void WriteSystemDiagnostic(std::string_view what) {
  // The program's texts are in its ANSI code page (UTF-8 where the manifest asks for it).
  const std::string line = "dunefold: " + std::string(what) + "\n";
  const int size = static_cast<int>(line.size());
  const int wideLen = MultiByteToWideChar(CP_ACP, 0, line.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideLen), L'\0');
  MultiByteToWideChar(CP_ACP, 0, line.data(), size, wide.data(), wideLen);
  OutputDebugStringW(wide.c_str());
  // The desktop program has no console; a console program's stderr gets the line too.
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error != nullptr && error != INVALID_HANDLE_VALUE) {
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  }
}

}  // namespace dunefold
