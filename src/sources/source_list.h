#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/path_style.h"

namespace dunefold {

// The row text that marks the border between two albums (spelling as users know it).
inline constexpr std::string_view kAlbumSeparatorMarker = "< ---------ALBUM SEPERATOR--------- >";

// One row of the source list: a file name and the folder that holds it (ending in a
// separator), or an album separator with an empty folder.
struct SourceEntry {
  std::string text;
  std::string folder;
  // For a file that a dropped folder's tree brought: its folder relative to the dropped
  // folder's parent, ending in a separator ("FLAC/Artist/Album/"), so that its output
  // takes the same place under an output folder. Empty: the output goes straight into
  // the output folder.
  std::string treeFolder{};
  // Why the file cannot be used, found when the row was added ("not found", "its first
  // bytes are not those of a FLAC file"); empty for a usable file. It is what the list
  // shows of the row, not part of which file the row is.
  std::string problem{};

  static SourceEntry AlbumSeparator() { return {std::string(kAlbumSeparatorMarker), {}}; }
  bool IsAlbumSeparator() const { return text == kAlbumSeparatorMarker; }
  std::string SourcePath() const { return folder + text; }
  bool operator==(const SourceEntry& other) const {
    return text == other.text && folder == other.folder && treeFolder == other.treeFolder;
  }
};

// The tool tip of a row's Files column: the row's whole path, so that rows of the same
// name in other folders tell apart; none for an album separator.
inline std::string RowToolTip(const SourceEntry& entry) {
  return entry.IsAlbumSeparator() ? std::string() : entry.SourcePath();
}

// Whether an album separator may follow a list's last row (none: the list is empty):
// an album ends after a file, never at the start nor after another separator.
inline bool AlbumSeparatorMayFollow(const SourceEntry* last) {
  return last != nullptr && !last->IsAlbumSeparator();
}

// A new order of a list's rows: row i of the list afterwards is row order[i] of the list
// before, each row once.
using RowOrder = std::vector<std::size_t>;

// Which way Alt+Up and Alt+Down move the selected rows.
enum class RowStep { Up, Down };

// The order after the rows at `positions` (any order; duplicates and positions past the
// end ignored) are taken out and put back together, keeping their order, just before
// the row at `before`; a `before` at or past the end puts them at the end. A moved row
// is no place to put them: they go before the first row at or after it that stays.
RowOrder MovedRowsOrder(std::size_t count, std::vector<std::size_t> positions, std::size_t before);
// The order after the rows at `positions` move one place up or down: each run of
// neighbouring rows among them trades places with the row beside it, so a block moves
// together; a run at the end of the list, or stopped by one there, stays.
RowOrder SteppedRowsOrder(std::size_t count, std::vector<std::size_t> positions, RowStep step);
// Whether `order` names each of `count` rows once.
bool IsRowOrder(const RowOrder& order, std::size_t count);
// Whether an order leaves every row where it was.
bool KeepsEveryRow(const RowOrder& order);
// Where the rows at `positions` are after a reorder, in list order.
std::vector<std::size_t> PositionsAfter(const RowOrder& order,
                                        const std::vector<std::size_t>& positions);

// The ordered rows that a job works through. Rows are appended and moved by the user,
// never sorted by the program, and may repeat a file. Selection and the current row
// belong to the view.
class SourceList {
 public:
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const SourceEntry& At(std::size_t index) const { return entries_[index]; }
  const std::vector<SourceEntry>& Entries() const { return entries_; }

  void Append(SourceEntry entry) { entries_.push_back(std::move(entry)); }
  void AppendAll(std::vector<SourceEntry> entries);

  // Removes the rows at the given zero-based positions (any order, duplicates and
  // positions past the end ignored); the others keep their order.
  void RemoveRows(std::vector<std::size_t> positions);
  void Clear() { entries_.clear(); }
  // Puts the rows in the given order; anything but an order of its rows changes nothing.
  void Reorder(const RowOrder& order);
  // Moves rows as MovedRowsOrder says; returns the order applied.
  RowOrder MoveRows(std::vector<std::size_t> positions, std::size_t before);

  // The "Album Seperator" button: appends a separator unless the list is empty or
  // already ends in one. Returns whether a row was added.
  bool AddAlbumSeparator();

 private:
  std::vector<SourceEntry> entries_;
};

// Rows for the files an open-file dialog returned: each name in the given folder.
std::vector<SourceEntry> EntriesFromDialog(const std::vector<std::string>& fileNames,
                                           std::string_view folder, PathStyle style);

}  // namespace dunefold
