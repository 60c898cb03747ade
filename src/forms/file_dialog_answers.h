#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/path_style.h"

namespace dunefold {

// What the open-file dialog hands back. FileNames hold names without folder, in the
// dialog's order. Folder ends in a separator for one file; for several it is the folder
// as a dialog reports it, without a trailing separator unless it is a root; callers
// add the separator before joining. Empty and Cancelled after a cancel.
struct OpenDialogResult {
  int Count = 0;
  std::vector<std::string> FileNames;
  std::string Folder;
  bool Cancelled = true;
  bool operator==(const OpenDialogResult&) const = default;
};

// One choice of a file filter: the text the user sees and its ';'-separated patterns.
struct FilterPair {
  std::string description;
  std::string pattern;
  bool operator==(const FilterPair&) const = default;
};

// Filter texts are description/pattern pieces separated by NUL or '|'; an empty text
// stands for "All Files (*.*)" with "*.*". A dangling description gets no pattern.
std::vector<FilterPair> ParseFilterText(std::string_view filterText);

// The zero-based filter to preselect: the one remembered from the last confirmed
// dialog of the run (1-based, 0 for none yet), or the first when it does not exist.
int PreselectedFilter(int rememberedPosition, int filterCount);

// The result for the full paths a dialog confirmed (all in one folder); no paths is a
// cancel.
OpenDialogResult ShapeOpenDialogResult(const std::vector<std::string>& paths, PathStyle style);

// The folder browser's answer: empty for a cancel, else the folder with a separator.
std::string ShapeBrowsedFolder(std::string_view folder, PathStyle style);

}  // namespace dunefold
