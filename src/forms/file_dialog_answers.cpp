/*
 * Turns raw file dialog data into the shapes callers use: filter texts become description/pattern
 * pairs, a remembered filter position becomes zero-based, confirmed paths become one folder plus
 * bare names, and a browsed folder gets a trailing separator.
 */
#include "forms/file_dialog_answers.h"

#include "common/text.h"

namespace dunefold {

namespace {

constexpr std::string_view kAllFilesDescription = "All Files (*.*)";
constexpr std::string_view kAllFilesPattern = "*.*";

// A root is a lone separator, or on Windows a drive, colon and separator such as "C:\"; a root
// keeps its separator when several files are shaped.
bool IsRoot(std::string_view folder, PathStyle style) {
  if (folder.size() == 1 && IsSeparator(folder[0], style)) return true;
  return style == PathStyle::Windows && folder.size() == 3 && folder[1] == ':' &&
         IsSeparator(folder[2], style);
}

}  // namespace

std::vector<FilterPair> ParseFilterText(std::string_view filterText) {
  if (filterText.empty())
    return {{std::string(kAllFilesDescription), std::string(kAllFilesPattern)}};
  std::vector<std::string> pieces;
  std::string piece;
  for (const char c : filterText) {
    if (c == '\0' || c == '|') {
      pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  pieces.push_back(std::move(piece));
  // A filter text may end in separators (the Windows form ends in two NULs).
  while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  std::vector<FilterPair> pairs;
  for (std::size_t i = 0; i < pieces.size(); i += 2)
    pairs.push_back({pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string()});
  return pairs;
}

int PreselectedFilter(int rememberedPosition, int filterCount) {
  // Example: remembered 3 with 2 filters is out of range and gives 0; remembered 2 gives 1.
  if (rememberedPosition >= 1 && rememberedPosition <= filterCount) return rememberedPosition - 1;
  return 0;
}

OpenDialogResult ShapeOpenDialogResult(const std::vector<std::string>& paths, PathStyle style) {
  OpenDialogResult result;
  if (paths.empty()) return result;
  result.Cancelled = false;
  result.Folder = FolderOfPath(paths.front(), style);
  for (const auto& path : paths)
    result.FileNames.push_back(SplitPath(path, SplitMode::FileName, style));
  result.Count = static_cast<int>(result.FileNames.size());
  // The folder taken from the first path ends in a separator; for several files that separator is
  // dropped unless the folder is a root.
  if (result.Count > 1 && !result.Folder.empty() && !IsRoot(result.Folder, style))
    result.Folder.pop_back();
  return result;
}

std::string ShapeBrowsedFolder(std::string_view folder, PathStyle style) {
  if (folder.empty()) return {};
  return EnsureTrailingSeparator(folder, style);
}

}  // namespace dunefold
