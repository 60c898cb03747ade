#include "sources/background_scan.h"

#include <utility>

namespace dunefold {

BackgroundScan::BackgroundScan(std::vector<std::string> items, PathStyle style, DropOptions options,
                               RowCheck check) {
  thread_ = std::thread([this, items = std::move(items), style, options, check = std::move(check)] {
    rows_ = AddDroppedItems(items, style, options, &progress_, &unreadable_);
    if (check) {
      for (SourceEntry& row : rows_) {
        if (Cancelled()) break;
        check(row);
      }
    }
    finished_.store(true, std::memory_order_release);
  });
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
