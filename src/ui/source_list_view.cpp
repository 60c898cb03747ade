#include "ui/source_list_view.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <string_view>

#include "forms/job_rows.h"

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
  // The columns are fitted by hand: the status column may be hidden.
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void SourceListView::FitLastColumn() {
  if (header()->count() == 0) return;
  int status = 0;
  if (header()->count() > 1 && !header()->isSectionHidden(1)) {
    const QFontMetrics metrics(font());
    for (const std::string_view text : kWidestStatusTexts)
      status = std::max(status, metrics.horizontalAdvance(QString::fromUtf8(
                                    text.data(), static_cast<qsizetype>(text.size()))));
    status += 2 * metrics.averageCharWidth();
    status = std::min(status, viewport()->width() / 2);
    header()->resizeSection(1, status);
  }
  header()->resizeSection(0, std::max(0, viewport()->width() - status));
}

void SourceListView::ShowStatusColumn(bool shown) {
  if (header()->count() < 2 || header()->isSectionHidden(1) == !shown) return;
  header()->setSectionHidden(1, !shown);
  FitLastColumn();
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
