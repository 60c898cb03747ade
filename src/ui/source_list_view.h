#pragma once

#include <QTreeView>
#include <string>
#include <vector>

namespace dunefold {

// The list widget: a report view with one column that always spans the list, several
// rows selectable, taking file and folder drops from a file manager.
class SourceListView final : public QTreeView {
  Q_OBJECT

 public:
  explicit SourceListView(QWidget* parent = nullptr);

  // Makes the last column fill the list's width.
  void FitLastColumn();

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
