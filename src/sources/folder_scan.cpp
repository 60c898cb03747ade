/*
 * Lists the audio files directly inside a folder by matching a ';'-separated pattern list against
 * its sorted regular files. It turns dropped paths into source rows through that one-level
 * listing, and makes command-line arguments into absolute dropped paths. ListFolderFiles applies
 * WildcardMatches once per pattern, and AddDroppedItems calls ListFolderFiles for each folder.
 */
#include "sources/folder_scan.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/files.h"
#include "common/text.h"

namespace dunefold {

namespace fs = std::filesystem;

namespace {

// An empty list or a trailing ';' yields an empty pattern, which matches only an empty name and so
// picks no file.
std::vector<std::string_view> SplitPatterns(std::string_view list) {
  std::vector<std::string_view> patterns;
  while (true) {
    const auto cut = list.find(';');
    patterns.push_back(list.substr(0, cut));
    if (cut == std::string_view::npos) break;
    list.remove_prefix(cut + 1);
  }
  return patterns;
}

}  // namespace

bool WildcardMatches(std::string_view pattern, std::string_view name) {
  // Iterative match with backtracking to the last '*'.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starP = std::string_view::npos;
  std::size_t starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListFolderFiles(std::string_view folder, std::string_view patternList,
                                         PathStyle style) {
  std::vector<std::string> result;
  const std::string dir = EnsureTrailingSeparator(folder, style);
  // A missing folder gives an empty list rather than an error.
  if (!PathExists(std::nullopt, dir)) return result;

  // One pass over the folder; the patterns then pick from it.
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(NativePath(dir), ec), end; !ec && it != end; it.increment(ec)) {
    // Only regular files are sources: a dangling or looping link, a device or a pipe
    // would stop the job or hang its decoder.
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc) || typeEc) continue;
    std::string name = NativeText(it->path().filename());
    // The name is lowercased first, so "recycled" is skipped in any letter case.
    if (name == "." || name == ".." || AsciiLower(name) == "recycled") continue;
    files.push_back(std::move(name));
  }
  // Sorting once before the pattern loop gives name order inside each pattern's group.
  std::sort(files.begin(), files.end());

  for (const auto pattern : SplitPatterns(patternList)) {
    for (const auto& name : files) {
      if (WildcardMatches(pattern, name)) result.push_back(name);
    }
  }
  return result;
}

std::vector<SourceEntry> AddDroppedItems(const std::vector<std::string>& items, PathStyle style) {
  std::vector<SourceEntry> entries;
  for (const auto& item : items) {
    if (IsFolder(item)) {
      // One separator is appended even if the dropped text already ends in one.
      const std::string folder = item + SeparatorOf(style);
      for (auto& name : ListFolderFiles(item, kDropPatternList, style))
        entries.push_back({std::move(name), folder});
    } else {
      entries.push_back({SplitPath(item, SplitMode::FileName, style), FolderOfPath(item, style)});
    }
  }
  return entries;
}

std::vector<std::string> OpenedPaths(const std::vector<std::string>& arguments,
                                     const std::string& currentFolder) {
  std::vector<std::string> paths;
  for (const auto& argument : arguments) {
    if (argument.empty()) continue;
    fs::path path = NativePath(argument);
    if (!path.is_absolute()) path = NativePath(currentFolder) / path;
    path = path.lexically_normal();
    // "music/" from the shell's completion names the folder "music".
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    paths.push_back(NativeText(path));
  }
  return paths;
}

}  // namespace dunefold
