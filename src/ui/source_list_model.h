#pragma once

#include <QAbstractListModel>
#include <cstddef>
#include <vector>

#include "sources/source_list.h"

namespace dunefold {

// The source list as a Qt model: one column "Files" showing each row's text, its whole
// path in the tool tip. The core list stays the one store of rows; the model only tells
// views what changed.
class SourceListModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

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

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  SourceList list_;
};

}  // namespace dunefold
