/*
 * Wraps the core SourceList in a two-column Qt table model and brackets each change to that list
 * with the begin and end notifications Qt's views need, so that views and their persistent indexes
 * stay in step with the list. Insertions and removals report the exact rows where that is cheap;
 * clearing, and removing many scattered runs, reset the views instead. The Files column reads from
 * the list's entries, and the Status column from StatusShown, which combines each entry with the
 * job status at the same position in jobStatuses_.
 */
#include "ui/source_list_model.h"

#include <algorithm>

namespace dunefold {

namespace {

// Past this many separate runs of rows a removal resets the views instead of telling
// them run by run, which would cost one pass over the list per run.
constexpr std::size_t kMaxRemovalRuns = 64;

}  // namespace

void SourceListModel::Append(std::vector<SourceEntry> entries) {
  // An empty insertion would give a last row before the first, which Qt does not accept. With 3
  // rows, appending 2 announces rows 3 to 4.
  if (entries.empty()) return;
  const int first = rowCount();
  beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
  list_.AppendAll(std::move(entries));
  endInsertRows();
}

void SourceListModel::RemoveRows(std::vector<std::size_t> positions) {
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  while (!positions.empty() && positions.back() >= list_.Count()) positions.pop_back();
  if (positions.empty()) return;

  // Runs of neighbouring rows, last run first, so earlier positions stay valid.
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  // Positions 2, 3, 4 and 7 make the runs (2, 4) and (7, 7).
  for (const std::size_t p : positions) {
    if (!runs.empty() && runs.back().second + 1 == p)
      runs.back().second = p;
    else
      runs.emplace_back(p, p);
  }
  // Past the limit, a single reset replaces every per-run notification, and the list drops all
  // positions in one call.
  if (runs.size() > kMaxRemovalRuns) {
    beginResetModel();
    list_.RemoveRows(std::move(positions));
    endResetModel();
    return;
  }
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    beginRemoveRows({}, static_cast<int>(run->first), static_cast<int>(run->second));
    // Each run is taken out of the list between its own begin and end, so views always see a row
    // count that matches the list.
    std::vector<std::size_t> rows;
    for (std::size_t p = run->first; p <= run->second; ++p) rows.push_back(p);
    list_.RemoveRows(std::move(rows));
    endRemoveRows();
  }
}

void SourceListModel::Clear() {
  if (list_.Empty()) return;
  beginResetModel();
  list_.Clear();
  endResetModel();
}

void SourceListModel::Reorder(const RowOrder& order) {
  // Returns without any layout signal when IsRowOrder rejects the order for this row count or
  // KeepsEveryRow accepts it.
  if (!IsRowOrder(order, list_.Count()) || KeepsEveryRow(order)) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> rowAfter(order.size());
  // order[i] is the old row that lands at i, and rowAfter inverts it: order {2, 0, 1} moves old
  // row 2 to 0, old row 0 to 1 and old row 1 to 2.
  for (std::size_t i = 0; i < order.size(); ++i) rowAfter[order[i]] = static_cast<int>(i);
  // The selection and the current row are persistent indexes: they go with their rows.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  // Invalid persistent indexes are passed on unchanged.
  for (const QModelIndex& index : before)
    after.push_back(index.isValid() ? createIndex(rowAfter[static_cast<std::size_t>(index.row())],
                                                  index.column())
                                    : index);
  changePersistentIndexList(before, after);
  list_.Reorder(order);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool SourceListModel::AddAlbumSeparator() {
  // Returns false, with no insertion, for an empty list or one that already ends in a separator.
  if (list_.Empty() || list_.Entries().back().IsAlbumSeparator()) return false;
  const int row = rowCount();
  beginInsertRows({}, row, row);
  list_.AddAlbumSeparator();
  endInsertRows();
  return true;
}

int SourceListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: no index has child rows.
  return parent.isValid() ? 0 : static_cast<int>(list_.Count());
}

int SourceListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

void SourceListModel::SetJobStatuses(std::vector<RowStatus> statuses) {
  jobStatuses_ = std::move(statuses);
  // Only the Status column is announced; an empty list has no valid index to name.
  if (rowCount() > 0)
    emit dataChanged(index(0, kStatusColumn), index(rowCount() - 1, kStatusColumn),
                     {Qt::DisplayRole, Qt::ToolTipRole});
}

bool SourceListModel::HasStatuses() const {
  for (const RowStatus& status : jobStatuses_)
    if (!status.text.empty()) return true;
  // Besides any job status with text, a row's own problem also earns the column.
  for (const SourceEntry& row : list_.Entries())
    if (!row.problem.empty()) return true;
  return false;
}

RowStatus SourceListModel::Shown(std::size_t row) const {
  // Rows past the end of the job's statuses are shown with an empty RowStatus.
  return StatusShown(list_.At(row), row < jobStatuses_.size() ? jobStatuses_[row] : RowStatus{});
}

QVariant SourceListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const SourceEntry& entry = list_.At(row);
  if (index.column() == kFilesColumn) {
    // Each column its own tip: the Files column's is the row's whole path.
    if (role == Qt::DisplayRole) return QString::fromStdString(entry.text);
    if (role == Qt::ToolTipRole) {
      // An entry with no tip gets no tool tip at all.
      const std::string tip = RowToolTip(entry);
      if (!tip.empty()) return QString::fromStdString(tip);
    }
    return {};
  }
  if (index.column() == kStatusColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
    const RowStatus status = Shown(row);
    const std::string& text = role == Qt::DisplayRole ? status.text : status.tip;
    // Empty text gives an invalid value, so the view shows nothing in that cell.
    if (text.empty()) return {};
    return QString::fromStdString(text);
  }
  return {};
}

QVariant SourceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Rows have no vertical header text.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == kFilesColumn) return QStringLiteral("Files");
  if (section == kStatusColumn) return QStringLiteral("Status");
  return {};
}

Qt::ItemFlags SourceListModel::flags(const QModelIndex& index) const {
  // Only the root index takes drops; rows carry no drop flag, so a drop cannot land on a row
  // itself.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
         Qt::ItemNeverHasChildren;
}

}  // namespace dunefold
