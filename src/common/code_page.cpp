#include "common/code_page.h"

// What is the same on every system; the rest is in code_page_posix.cpp and
// code_page_win32.cpp.

namespace dunefold {

std::string SettingsText(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return std::string(bytes.substr(kUtf8Mark.size()));
  return FromAnsiCodePage(bytes);
}

std::string SettingsBytes(std::string_view text) {
  if (auto ansi = ToAnsiCodePage(text)) return std::move(*ansi);
  return std::string(kUtf8Mark) + std::string(text);
}

}  // namespace dunefold
