/*
 * Holds a SourceList's rows and computes reorders as RowOrder permutations. MovedRowsOrder and
 * SteppedRowsOrder build an order from the selected positions, after RowsWithin cleans them.
 * Reorder validates and applies that order, and PositionsAfter maps a selection through it so the
 * moved rows can be found again.
 */
#include "sources/source_list.h"

#include <algorithm>

#include "common/text.h"

namespace dunefold {

void SourceList::AppendAll(std::vector<SourceEntry> entries) {
  // Taking the whole vector when the list is empty avoids moving each element.
  if (entries_.empty()) {
    entries_ = std::move(entries);
    return;
  }
  entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                  std::make_move_iterator(entries.end()));
}

void SourceList::RemoveRows(std::vector<std::size_t> positions) {
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  std::size_t write = 0;
  std::size_t next = 0;
  for (std::size_t read = 0; read < entries_.size(); ++read) {
    // Positions are sorted and unique, so one index into them keeps pace while read walks every
    // row; write never passes read.
    if (next < positions.size() && positions[next] == read) {
      ++next;
      continue;
    }
    if (write != read) entries_[write] = std::move(entries_[read]);
    ++write;
  }
  entries_.resize(write);
}

namespace {

// The positions sorted, each once, and none past the end.
std::vector<std::size_t> RowsWithin(std::size_t count, std::vector<std::size_t> positions) {
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  while (!positions.empty() && positions.back() >= count) positions.pop_back();
  return positions;
}

RowOrder Unchanged(std::size_t count) {
  RowOrder order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  return order;
}

}  // namespace

RowOrder MovedRowsOrder(std::size_t count, std::vector<std::size_t> positions, std::size_t before) {
  positions = RowsWithin(count, std::move(positions));
  std::vector<bool> moved(count, false);
  for (const std::size_t p : positions) moved[p] = true;
  while (before < count && moved[before]) ++before;
  RowOrder order;
  order.reserve(count);
  for (std::size_t row = 0; row < count; ++row) {
    if (row == before) order.insert(order.end(), positions.begin(), positions.end());
    if (!moved[row]) order.push_back(row);
  }
  // When before is at or past the end, no row inserts the block inside the loop, so it is
  // appended.
  if (before >= count) order.insert(order.end(), positions.begin(), positions.end());
  return order;
}

RowOrder SteppedRowsOrder(std::size_t count, std::vector<std::size_t> positions, RowStep step) {
  positions = RowsWithin(count, std::move(positions));
  RowOrder order = Unchanged(count);
  std::vector<bool> moving(count, false);
  for (const std::size_t p : positions) moving[p] = true;
  // One pass towards the far end: a moving row trades places with the row before it
  // when that one stays, so a block moves whole and a row at the end stays there.
  const auto trade = [&](std::size_t stayed, std::size_t row) {
    if (!moving[row] || moving[stayed]) return;
    std::swap(order[stayed], order[row]);
    moving[stayed] = true;
    moving[row] = false;
  };
  if (step == RowStep::Up) {
    // Example with 4 rows and {1,2} up: the trades give 1,0,2,3 and then 1,2,0,3. With {0,1}, the
    // first row already moves, so nothing trades.
    for (std::size_t row = 1; row < count; ++row) trade(row - 1, row);
  } else {
    // The down pass walks from the end so that each run trades with the row after it; row-- > 1
    // stops before the unsigned index wraps.
    for (std::size_t row = count; row-- > 1;) trade(row, row - 1);
  }
  return order;
}

bool IsRowOrder(const RowOrder& order, std::size_t count) {
  if (order.size() != count) return false;
  std::vector<bool> seen(count, false);
  for (const std::size_t from : order) {
    // A value out of range or named twice means this is no permutation of count rows.
    if (from >= count || seen[from]) return false;
    seen[from] = true;
  }
  return true;
}

bool KeepsEveryRow(const RowOrder& order) {
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] != i) return false;
  return true;
}

std::vector<std::size_t> PositionsAfter(const RowOrder& order,
                                        const std::vector<std::size_t>& positions) {
  std::vector<bool> wanted(order.size(), false);
  for (const std::size_t p : positions)
    if (p < order.size()) wanted[p] = true;
  std::vector<std::size_t> after;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (wanted[order[i]]) after.push_back(i);
  return after;
}

void SourceList::Reorder(const RowOrder& order) {
  // An invalid or identity order leaves entries_ untouched, yet MoveRows still returns the order
  // it computed.
  if (!IsRowOrder(order, entries_.size()) || KeepsEveryRow(order)) return;
  std::vector<SourceEntry> reordered;
  reordered.reserve(entries_.size());
  for (const std::size_t from : order) reordered.push_back(std::move(entries_[from]));
  entries_ = std::move(reordered);
}

RowOrder SourceList::MoveRows(std::vector<std::size_t> positions, std::size_t before) {
  RowOrder order = MovedRowsOrder(entries_.size(), std::move(positions), before);
  Reorder(order);
  return order;
}

bool SourceList::AddAlbumSeparator() {
  if (!AlbumSeparatorMayFollow(entries_.empty() ? nullptr : &entries_.back())) return false;
  entries_.push_back(SourceEntry::AlbumSeparator());
  return true;
}

std::vector<SourceEntry> EntriesFromDialog(const std::vector<std::string>& fileNames,
                                           std::string_view folder, PathStyle style) {
  // The separator is added once here, so every row's folder ends in one as SourceEntry expects.
  const std::string withSeparator = EnsureTrailingSeparator(folder, style);
  std::vector<SourceEntry> entries;
  entries.reserve(fileNames.size());
  for (const auto& name : fileNames) entries.push_back({name, withSeparator});
  return entries;
}

}  // namespace dunefold
