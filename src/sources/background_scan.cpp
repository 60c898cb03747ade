/*
 * Runs AddDroppedItems on a thread that the constructor starts, then applies the optional row
 * check to each row, and publishes progress through atomics. TakeRows hands the rows over only
 * after Finished has seen the release store and the thread is joined. The destructor cancels and
 * joins.
 */
#include "sources/background_scan.h"

#include <utility>

namespace dunefold {

BackgroundScan::BackgroundScan(std::vector<std::string> items, PathStyle style, DropOptions options,
                               RowCheck check) {
  thread_ = std::thread([this, items = std::move(items), style, options, check = std::move(check)] {
    rows_ = AddDroppedItems(items, style, options, &progress_, &unreadable_);
    if (check) {
      checking_.store(true, std::memory_order_relaxed);
      for (SourceEntry& row : rows_) {
        if (Cancelled()) break;
        check(row);
        // Separators add nothing, so checked counts the same rows that found counts.
        checked_.fetch_add(row.IsAlbumSeparator() ? 0 : 1, std::memory_order_relaxed);
      }
    }
    finished_.store(true, std::memory_order_release);
  });
}

FolderScanCount BackgroundScan::Count() const {
  return {Found(), checked_.load(std::memory_order_relaxed),
          checking_.load(std::memory_order_relaxed)};
}

BackgroundScan::~BackgroundScan() {
  Cancel();
  if (thread_.joinable()) thread_.join();
}

std::optional<std::vector<SourceEntry>> BackgroundScan::TakeRows() {
  if (!Finished()) return std::nullopt;
  if (thread_.joinable()) thread_.join();
  if (Cancelled()) return std::nullopt;
  return std::move(rows_);
}

}  // namespace dunefold
