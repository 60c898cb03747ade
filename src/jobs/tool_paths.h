#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/host.h"

namespace dunefold {

// The back-end tools, in the order the encode builder prepares them.
enum class Tool : std::size_t {
  Lame,
  Tag,
  Oggdec,
  Faad,
  Mppdec,
  Flac,
  Mac,
  Lpac,
  Shorten,
  Optimfrog,
  La,
  Wvunpack
};
inline constexpr std::size_t kToolCount = 12;

// One path text per tool, used exactly as typed.
class ToolPaths {
 public:
  const std::string& operator[](Tool tool) const { return paths_[static_cast<std::size_t>(tool)]; }
  std::string& operator[](Tool tool) { return paths_[static_cast<std::size_t>(tool)]; }
  bool operator==(const ToolPaths&) const = default;

 private:
  std::array<std::string, kToolCount> paths_;
};

// The short name of a tool ("lame", "wvunpack"), as the Locations dialog and the
// command line call it.
std::string_view ToolName(Tool tool);
std::optional<Tool> ToolFromName(std::string_view name);

// The tools' default paths on a host: "lame.exe" and so on for Windows, bare names
// that the shell finds on PATH for POSIX. The POSIX tag tool is DUNEFOLD's own
// dunefold-tag: the one beside the running program when it is there (installed
// together, or copied together), else the bare name for PATH.
ToolPaths DefaultToolPaths(Dialect dialect);

// The same, looking for dunefold-tag in the given folder instead of the running
// program's; an empty folder looks nowhere.
ToolPaths DefaultToolPaths(Dialect dialect, const std::string& programFolder);

}  // namespace dunefold
