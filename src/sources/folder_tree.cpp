#include "sources/folder_tree.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>

#include "common/files.h"
#include "common/text.h"
#include "sources/folder_scan.h"

namespace dunefold {

namespace fs = std::filesystem;

namespace {

struct TreeScan {
  PathStyle style;
  bool albumPerFolder;
  std::set<fs::path> visited;  // folders read already, by their canonical path
  std::vector<SourceEntry>& rows;
  ScanProgress* progress;
  std::vector<std::string>* unreadable;

  bool Cancelled() const { return progress && progress->cancelled.load(std::memory_order_relaxed); }
  void Found(std::size_t count) const {
    if (progress) progress->found.fetch_add(count, std::memory_order_relaxed);
  }
  // fsck's lost+found, at the top of every ext file system, is root's alone and holds no
  // music: a library on a disk of its own would never pass otherwise.
  void Unreadable(const std::string& folder, const std::error_code& ec) const {
    std::string_view bare = folder;
    while (!bare.empty() && IsSeparator(bare.back(), style)) bare.remove_suffix(1);
    if (unreadable && SplitPath(bare, SplitMode::FileName, style) != "lost+found")
      unreadable->push_back(folder + " (" + ec.message() + ")");
  }
};

// Reads one folder (its text ends in a separator) and then its sub-folders.
void ScanFolder(TreeScan& scan, const std::string& folder, const std::string& treeFolder) {
  if (scan.Cancelled()) return;
  std::error_code ec;
  const fs::path canonical = fs::canonical(NativePath(folder), ec);
  if (ec) return scan.Unreadable(folder, ec);
  if (!scan.visited.insert(canonical).second) return;
  // A folder that cannot be listed holds files nobody knows of, which must not pass for
  // gone (an update would list their outputs as left without a source).
  fs::directory_iterator listed(NativePath(folder), ec);
  if (ec) return scan.Unreadable(folder, ec);

  const std::vector<std::string> files = ListFolderFiles(folder, kDropPatternList, scan.style);
  if (scan.albumPerFolder && !files.empty() && !scan.rows.empty() &&
      !scan.rows.back().IsAlbumSeparator())
    scan.rows.push_back(SourceEntry::AlbumSeparator());
  for (const auto& name : files) scan.rows.push_back({name, folder, treeFolder});
  scan.Found(files.size());

  std::vector<std::string> subfolders;
  for (fs::directory_iterator it = std::move(listed), end; !ec && it != end; it.increment(ec)) {
    // A link to a folder is followed (the visited set ends any loop); one that leads
    // nowhere is no folder.
    std::error_code typeEc;
    if (it->is_directory(typeEc) && !typeEc)
      subfolders.push_back(NativeText(it->path().filename()));
  }
  std::sort(subfolders.begin(), subfolders.end());
  const char separator = SeparatorOf(scan.style);
  for (const auto& name : subfolders)
    ScanFolder(scan, folder + name + separator, treeFolder + name + separator);
}

}  // namespace

std::vector<SourceEntry> AddDroppedItems(const std::vector<std::string>& items, PathStyle style,
                                         const DropOptions& options, ScanProgress* progress,
                                         std::vector<std::string>* unreadable) {
  std::vector<SourceEntry> rows;
  const char separator = SeparatorOf(style);
  for (const auto& item : items) {
    if (progress && progress->cancelled.load(std::memory_order_relaxed)) break;
    if (!options.subfolders || !IsFolder(item)) {
      auto single = AddDroppedItems({item}, style);
      if (progress) progress->found.fetch_add(single.size(), std::memory_order_relaxed);
      rows.insert(rows.end(), std::make_move_iterator(single.begin()),
                  std::make_move_iterator(single.end()));
      continue;
    }
    // The folder's own name heads its tree; a root folder has none.
    std::string_view bare = item;
    while (bare.size() > 1 && IsSeparator(bare.back(), style)) bare.remove_suffix(1);
    std::string name = SplitPath(bare, SplitMode::FileName, style);
    if (!name.empty()) name += separator;
    TreeScan scan{style, options.albumPerFolder, {}, rows, progress, unreadable};
    ScanFolder(scan, EnsureTrailingSeparator(item, style), name);
  }
  return rows;
}

}  // namespace dunefold
