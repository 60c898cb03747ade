#include "ui/source_list_view.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace dunefold {

SourceListView::SourceListView(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // Every row is one line of text; telling the view so keeps 100,000 rows cheap.
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  setDropIndicatorShown(false);
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void SourceListView::FitLastColumn() {
  const int last = header()->count() - 1;
  if (last >= 0) header()->resizeSection(last, viewport()->width());
}

std::vector<std::string> SourceListView::DroppedPaths(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    QString path = url.toLocalFile();
    // A file manager may hand over a folder with a trailing slash; the folder's rows
    // get their one separator from the drop itself.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    if (!path.isEmpty()) paths.push_back(QDir::toNativeSeparators(path).toStdString());
  }
  return paths;
}

void SourceListView::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedPaths(event->mimeData()).empty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void SourceListView::dragMoveEvent(QDragMoveEvent* event) {
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void SourceListView::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths = DroppedPaths(event->mimeData());
  if (paths.empty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit PathsDropped(paths);
}

void SourceListView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && !event->isAutoRepeat()) {
    emit DeleteReleased();
    event->accept();
    return;
  }
  QTreeView::keyReleaseEvent(event);
}

void SourceListView::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  FitLastColumn();
}

}  // namespace dunefold
