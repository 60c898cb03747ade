#include "sources/source_list.h"

#include <algorithm>

#include "common/text.h"

namespace dunefold {

void SourceList::AppendAll(std::vector<SourceEntry> entries) {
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
    if (next < positions.size() && positions[next] == read) {
      ++next;
      continue;
    }
    if (write != read) entries_[write] = std::move(entries_[read]);
    ++write;
  }
  entries_.resize(write);
}

bool SourceList::AddAlbumSeparator() {
  if (!AlbumSeparatorMayFollow(entries_.empty() ? nullptr : &entries_.back())) return false;
  entries_.push_back(SourceEntry::AlbumSeparator());
  return true;
}

std::vector<SourceEntry> EntriesFromDialog(const std::vector<std::string>& fileNames,
                                           std::string_view folder, PathStyle style) {
  const std::string withSeparator = EnsureTrailingSeparator(folder, style);
  std::vector<SourceEntry> entries;
  entries.reserve(fileNames.size());
  for (const auto& name : fileNames) entries.push_back({name, withSeparator});
  return entries;
}

}  // namespace dunefold
