#pragma once

#include <QTreeView>
#include <string>
#include <vector>

namespace dunefold {

// The list widget: a report view whose "Files" column spans what the "Status" column
// leaves of the list (all of it while no row has a status), several rows selectable,
// taking file and folder drops from a file manager.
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

 signals:
  void PathsDropped(const std::vector<std::string>& paths);
  // The Delete key was released while the list had the focus (modifiers not looked at).
  void DeleteReleased();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace dunefold
