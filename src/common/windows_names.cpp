/*
 * Checks each part of a Windows-style path for names Windows would not open as written, using
 * IsDevice for reserved device names, and reports the path up to the first bad part.
 */
#include "common/windows_names.h"

#include <array>

#include "common/text.h"

namespace dunefold {

namespace {

// So "NUL .txt" and "con" both match; COM and LPT count only with a single digit from 1 to 9, so
// com0 and com10 pass.
bool IsDevice(std::string_view part) {
  // The name before the first dot, without the spaces before that dot, as Windows reads it.
  std::string base = AsciiLower(part.substr(0, part.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static constexpr std::array<std::string_view, 6> kDevices = {"con", "prn",    "aux",
                                                               "nul", "conin$", "conout$"};
  for (const auto device : kDevices)
    if (base == device) return true;
  return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
         base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::optional<std::string> WindowsNameProblem(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = path.find_first_of("\\/", start);
    const std::size_t stop = end == std::string_view::npos ? path.size() : end;
    const std::string_view part = path.substr(start, stop - start);
    const bool drive = start == 0 && part.size() == 2 && part[1] == ':';
    // Empty parts, . and .., and a leading drive such as C: are skipped; the dot-or-space test
    // runs first, so "con." is reported for its dot.
    if (!part.empty() && part != "." && part != ".." && !drive) {
      const std::string shown(path.substr(0, stop));
      if (part.back() == '.' || part.back() == ' ')
        return shown + std::string(kNameEndsInDotOrSpace);
      if (IsDevice(part)) return shown + std::string(kDeviceName);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace dunefold
