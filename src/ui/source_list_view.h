#pragma once

#include <QTreeView>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sources/source_list.h"

class QMimeData;

namespace dunefold {

// The list widget: a report view whose "Files" column spans what the "Status" column
// leaves of the list (all of it while no row has a status), several rows selectable,
// taking file and folder drops from a file manager; its selected rows are dragged within
// it, and Alt+Up and Alt+Down move them.
class SourceListView final : public QTreeView {
  Q_OBJECT

 public:
  explicit SourceListView(QWidget* parent = nullptr);

  // Makes the "Files" column fill the list's width beside the status column.
  void FitLastColumn();
  // Shows or hides the status column, which takes the room of its widest text.
  void ShowStatusColumn(bool shown);

  // The local paths a drop carries, in the drag source's order; other data gives none.
  static std::vector<std::string> DroppedPaths(const QMimeData* data);
  // What a drag of the selected rows carries: a mark of this very list and nothing a
  // file manager or another list would take.
  std::unique_ptr<QMimeData> DraggedRowsData() const;
  // While the list's own rows are dragged over it: the row they would go before (the
  // count: after the last), marked by a line.
  std::optional<std::size_t> DropTarget() const { return dropTarget_; }

 signals:
  void PathsDropped(const std::vector<std::string>& paths);
  // The Delete key was released while the list had the focus (modifiers not looked at).
  void DeleteReleased();
  // Alt+Up or Alt+Down.
  void RowsStepped(RowStep step);
  // The list's own rows dropped on the row `before`, or below the last row (the count).
  void RowsDropped(std::size_t before);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool CarriesOwnRows(const QMimeData* dragged) const;
  std::size_t RowBefore(QPoint at) const;
  void MarkDropTarget(std::optional<std::size_t> target);

  std::optional<std::size_t> dropTarget_;
};

}  // namespace dunefold
