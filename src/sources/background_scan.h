#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/path_style.h"
#include "sources/folder_tree.h"
#include "sources/source_list.h"

namespace dunefold {

// How far a scan has come: the audio files found, and once every folder is read, how
// many of them were checked.
struct FolderScanCount {
  std::size_t found = 0;
  std::size_t checked = 0;
  bool checking = false;
  bool operator==(const FolderScanCount&) const = default;
};

// Dropped paths read on a thread of their own, so that a window stays usable while a
// library of many thousand folders is read: the window asks now and then how many
// files were found, and may cancel. Destroying it cancels and waits for the thread.
class BackgroundScan {
 public:
  // Done to each row found, on the scan's thread, before the rows are handed over (the
  // window checks each file there, so that its first bytes are read off its own thread).
  using RowCheck = std::function<void(SourceEntry&)>;

  BackgroundScan(std::vector<std::string> items, PathStyle style, DropOptions options,
                 RowCheck check = {});
  ~BackgroundScan();
  BackgroundScan(const BackgroundScan&) = delete;
  BackgroundScan& operator=(const BackgroundScan&) = delete;

  // Audio files found so far.
  std::size_t Found() const { return progress_.found.load(std::memory_order_relaxed); }
  // The files found and, while they are checked (which can take as long as reading the
  // folders on a cold disk), how many are.
  FolderScanCount Count() const;
  // Asks the scan to end at its next file or folder; its rows are then none.
  void Cancel() { progress_.cancelled.store(true, std::memory_order_relaxed); }
  bool Cancelled() const { return progress_.cancelled.load(std::memory_order_relaxed); }
  // Whether the scan came to its end (or stopped after a cancel).
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // The rows, once finished and not cancelled (the thread is joined first); none before.
  std::optional<std::vector<SourceEntry>> TakeRows();
  // The folders of the trees that could not be read, each with the reason (see
  // AddDroppedItems); read after TakeRows.
  const std::vector<std::string>& Unreadable() const { return unreadable_; }

 private:
  ScanProgress progress_;
  std::atomic<bool> finished_{false};
  std::atomic<bool> checking_{false};
  std::atomic<std::size_t> checked_{0};
  std::vector<SourceEntry> rows_;
  std::vector<std::string> unreadable_;
  std::thread thread_;
};

}  // namespace dunefold
