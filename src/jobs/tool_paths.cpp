/*
 * Names each back-end tool and gives its default path for a dialect, all from one table indexed by
 * the Tool value, so the rows must stay in the enum's order. DefaultToolPaths fills in the Windows
 * or POSIX defaults. For sh, it then replaces the tag tool's bare name with a file beside the
 * program, when one is there and runnable.
 */
#include "jobs/tool_paths.h"

#include "common/files.h"

namespace dunefold {

namespace {

struct ToolInfo {
  std::string_view name;
  std::string_view windowsDefault;
  std::string_view posixDefault;
};

// Debian ships the MusePack decoder as mpcdec; our own tagger replaces tag.exe.
constexpr std::array<ToolInfo, kToolCount> kTools = {{
    {"lame", "lame.exe", "lame"},
    {"tag", "tag.exe", "dunefold-tag"},
    {"oggdec", "oggdec.exe", "oggdec"},
    {"faad", "faad.exe", "faad"},
    {"mppdec", "mppdec.exe", "mpcdec"},
    {"flac", "flac.exe", "flac"},
    {"mac", "mac.exe", "mac"},
    {"lpac", "lpac.exe", "lpac"},
    {"shorten", "shorten.exe", "shorten"},
    {"optimfrog", "optimfrog.exe", "optimfrog"},
    {"la", "la.exe", "la"},
    {"wvunpack", "wvunpack.exe", "wvunpack"},
}};

}  // namespace

std::string_view ToolName(Tool tool) { return kTools[static_cast<std::size_t>(tool)].name; }

std::optional<Tool> ToolFromName(std::string_view name) {
  for (std::size_t i = 0; i < kToolCount; ++i) {
    // A linear scan that needs an exact match, case included; no match gives nullopt.
    if (kTools[i].name == name) return static_cast<Tool>(i);
  }
  return std::nullopt;
}

ToolPaths DefaultToolPaths(Dialect dialect) {
  // Only a POSIX program can look beside itself for a tool its sh scripts will run.
  const bool lookBeside = dialect == Dialect::Sh && NativeDialect() == Dialect::Sh;
  return DefaultToolPaths(dialect, lookBeside ? ExecutableFolder() : std::string());
}

ToolPaths DefaultToolPaths(Dialect dialect, const std::string& programFolder) {
  ToolPaths paths;
  for (std::size_t i = 0; i < kToolCount; ++i) {
    const auto tool = static_cast<Tool>(i);
    paths[tool] =
        std::string(dialect == Dialect::Batch ? kTools[i].windowsDefault : kTools[i].posixDefault);
  }
  if (dialect == Dialect::Sh && !programFolder.empty()) {
    const std::string beside = JoinPath(
        programFolder, std::string(kTools[static_cast<std::size_t>(Tool::Tag)].posixDefault),
        PathStyle::Posix);
    // A file that is missing or cannot be run leaves the bare name, for the shell to find on PATH.
    if (IsRunnableFile(beside)) paths[Tool::Tag] = beside;
  }
  return paths;
}

}  // namespace dunefold
