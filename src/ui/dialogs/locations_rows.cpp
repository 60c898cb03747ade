/*
 * Text helpers for a Locations row's browse button: the filter its file dialog opens with, and the
 * path the row takes back.
 */
#include "ui/dialogs/locations_rows.h"

#include "common/text.h"

namespace dunefold {

std::string ToolBrowseFilter(std::string_view defaultFileName) {
  // For "x.exe" this gives "x.exe", "x.exe", "Executable files (*.exe)", "*.exe", "All files
  // (*.*)" and "*.*", each followed by a NUL.
  std::string filter(defaultFileName);
  filter += '\0';
  filter += defaultFileName;
  filter += '\0';
  filter += "Executable files (*.exe)";
  filter += '\0';
  filter += "*.exe";
  filter += '\0';
  filter += "All files (*.*)";
  filter += '\0';
  filter += "*.*";
  return filter;
}

std::optional<std::string> BrowsedToolPath(const OpenDialogResult& result, PathStyle style) {
  // An empty list of names counts as a cancel.
  if (result.Cancelled || result.FileNames.empty()) return std::nullopt;
  return EnsureTrailingSeparator(result.Folder, style) + result.FileNames.front();
}

}  // namespace dunefold
