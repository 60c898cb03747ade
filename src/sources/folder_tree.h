#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/path_style.h"
#include "sources/source_list.h"

namespace dunefold {

// How a dropped folder is read.
struct DropOptions {
  // The audio files of the folder's whole tree rather than those directly inside it.
  bool subfolders = false;
  // With sub-folders: an album separator between the files of two folders, so that a
  // gapless job takes each folder as an album of its own.
  bool albumPerFolder = false;
};

// Stops a job over a tree with a folder that cannot be read; the folder and the reason
// follow.
inline constexpr std::string_view kFolderUnreadable =
    "A folder cannot be read, so the files in it are not known: ";

// What a scan on another thread shares with the one that waits for it: the audio files
// found so far, and a request to stop (the scan then ends at its next file or folder
// with the rows it has, which the caller drops).
struct ScanProgress {
  std::atomic<std::size_t> found{0};
  std::atomic<bool> cancelled{false};
};

// Rows for dropped paths, as AddDroppedItems makes them. With sub-folders a folder gives
// the files of each folder of its tree: the folder's own files in the order of the
// one-level scan, then each sub-folder's tree in name order. Every such row carries its
// place in the tree (the dropped folder's own name first, as "cp -r" copies a folder).
// Folders reached twice (a link back up the tree, or to a folder scanned already) are
// read once; links that lead nowhere or to devices are skipped as files are. A folder of
// a tree that cannot be read is no empty folder: each is noted in `unreadable` (its path,
// then " (" and the system's reason ")"), when given.
std::vector<SourceEntry> AddDroppedItems(const std::vector<std::string>& items, PathStyle style,
                                         const DropOptions& options,
                                         ScanProgress* progress = nullptr,
                                         std::vector<std::string>* unreadable = nullptr);

}  // namespace dunefold
