/*
 * Checks, before a job, whether each tool it would start can be found where the job script will
 * look for it. ToolsNeeded picks the tools from the request's entries and tag settings.
 * MissingToolsMessage looks each one up through a function the caller gives, by default
 * LookUpTool. LookUpTool tells a bare name from a path; it searches the program folder and PATH
 * through BatchNames and SearchPath, and checks a path directly.
 */
#include "jobs/tool_check.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/files.h"
#include "common/text.h"
#include "jobs/job_script_context.h"

namespace dunefold {

namespace {

namespace fs = std::filesystem;

bool IsProgram(const fs::path& path, Dialect dialect) {
  // A sh job needs a file it can run, while for a batch job any regular file counts.
  if (dialect == Dialect::Sh) return IsRunnableFile(path);
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The names a batch job's command interpreter tries for a bare name.
std::vector<std::string> BatchNames(std::string_view name) {
  std::vector<std::string> names = {std::string(name)};
  const std::string file = SplitPath(name, SplitMode::FileName, PathStyle::Windows);
  // A name that already has a dot is tried only as typed. With the default list, lame gives lame,
  // lame.COM, lame.EXE, lame.BAT and lame.CMD.
  if (file.find('.') != std::string::npos) return names;
  const char* pathext = std::getenv("PATHEXT");
  // Empty pieces, as in .EXE;;.BAT, are skipped.
  std::string_view rest = pathext != nullptr ? pathext : ".COM;.EXE;.BAT;.CMD";
  while (!rest.empty()) {
    const auto cut = rest.find(';');
    if (const auto ext = rest.substr(0, cut); !ext.empty())
      names.push_back(std::string(name) + std::string(ext));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return names;
}

std::string SearchPath(const std::vector<std::string>& names, Dialect dialect) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  // The separator follows the job's dialect, not the host.
  const char listSep = dialect == Dialect::Batch ? ';' : ':';
  std::string_view rest(path);
  while (true) {
    const auto cut = rest.find(listSep);
    // An empty PATH entry is skipped, not taken as the current folder.
    if (const std::string_view dir = rest.substr(0, cut); !dir.empty()) {
      for (const auto& name : names) {
        const fs::path candidate = NativePath(dir) / NativePath(name);
        if (IsProgram(candidate, dialect)) return NativeText(candidate);
      }
    }
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return {};
}

}  // namespace

ToolLookup LookUpTool(std::string_view pathText, Dialect dialect, std::string_view programFolder) {
  // Used as typed, as the job uses it.
  const std::string text(pathText);
  if (text.empty()) return {false, "no path given"};
  const PathStyle style = dialect == Dialect::Batch ? PathStyle::Windows : PathStyle::Posix;
  // Bare means no folder part: no slash and, for batch, also no backslash and no drive letter. So
  // C:lame.exe counts as a path.
  const bool bare = text.find('/') == std::string::npos &&
                    (style == PathStyle::Posix || text.find('\\') == std::string::npos) &&
                    !(style == PathStyle::Windows && text.size() > 1 && text[1] == ':');
  if (bare) {
    const std::vector<std::string> names =
        dialect == Dialect::Batch ? BatchNames(text) : std::vector<std::string>{text};
    // Only a batch job looks in the program folder before PATH. A hit there reports found, without
    // the path.
    if (dialect == Dialect::Batch && !programFolder.empty()) {
      for (const auto& name : names)
        if (IsProgram(NativePath(programFolder) / NativePath(name), dialect))
          return {true, "found"};
    }
    const std::string where = SearchPath(names, dialect);
    if (where.empty()) return {false, "not found on PATH"};
    return {true, "found: " + where};
  }
  fs::path path = NativePath(text);
  // With an empty programFolder, a relative path is checked against this program's current folder.
  if (path.is_relative() && !programFolder.empty()) path = NativePath(programFolder) / path;
  return IsProgram(path, dialect) ? ToolLookup{true, "found"} : ToolLookup{false, "not found"};
}

std::vector<Tool> ToolsNeeded(JobKind kind, const JobRequest& request) {
  std::array<bool, kToolCount> needed{};
  bool any = false;
  for (const auto& entry : request.entries) {
    if (entry.IsAlbumSeparator()) continue;
    any = true;
    // A decode starts no decoder, so it adds only LAME here.
    if (kind == JobKind::Decode) continue;
    if (const auto format = FormatOf(entry.text))
      needed[static_cast<std::size_t>(format->tool)] = true;
  }
  // LAME is needed once any real entry exists, so a request made only of album separators needs no
  // tools.
  if (any) needed[static_cast<std::size_t>(Tool::Lame)] = true;
  if (any && kind == JobKind::Encode && request.tagging && request.tags.method != TagMethod::None)
    needed[static_cast<std::size_t>(Tool::Tag)] = true;
  std::vector<Tool> tools;
  // Walking by index keeps the result in Tool order.
  for (std::size_t i = 0; i < kToolCount; ++i)
    if (needed[i]) tools.push_back(static_cast<Tool>(i));
  return tools;
}

std::string MissingToolsMessage(JobKind kind, const JobRequest& request,
                                const ToolLookupFunction& lookUp) {
  std::string missing;
  for (const Tool tool : ToolsNeeded(kind, request)) {
    const ToolLookup lookup = lookUp(request.tools[tool], request.dialect, request.programFolder);
    if (lookup.found) continue;
    if (!missing.empty()) missing += ", ";
    // Each missing tool adds name (reason), and the entries are separated by commas.
    missing += std::string(ToolName(tool)) + " (" + lookup.text + ")";
  }
  if (missing.empty()) return {};
  return "The job needs tools that cannot be found: " + missing;
}

}  // namespace dunefold
