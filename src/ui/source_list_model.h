#pragma once

#include <QAbstractTableModel>
#include <cstddef>
#include <vector>

#include "forms/job_rows.h"
#include "sources/source_list.h"

namespace dunefold {

// The source list as a Qt model: the column "Files" showing each row's text, its whole
// path in the tool tip, and the column "Status" with what the window's job made of it or
// why its file cannot be used. The core list stays the one store of rows; the model only
// tells views what changed.
class SourceListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  const SourceList& List() const { return list_; }

  // Appends the rows at the end, in one insertion however many they are.
  void Append(std::vector<SourceEntry> entries);
  // Removes the rows at the zero-based positions; the others keep their order.
  void RemoveRows(std::vector<std::size_t> positions);
  void Clear();
  // Puts the rows in a new order; selections and the current row follow their rows.
  void Reorder(const RowOrder& order);
  // Appends a separator unless the list is empty or already ends in one.
  bool AddAlbumSeparator();
  // What the window's job made of each row (none: the job no longer speaks for them).
  void SetJobStatuses(std::vector<RowStatus> statuses);
  // Whether any row has a status to show, so that the column is worth its room.
  bool HasStatuses() const;

  static constexpr int kFilesColumn = 0;
  static constexpr int kStatusColumn = 1;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  RowStatus Shown(std::size_t row) const;

  SourceList list_;
  std::vector<RowStatus> jobStatuses_;
};

}  // namespace dunefold
