#include "ui/source_list_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace dunefold {

namespace {

constexpr const char* kOwnRowsType = "application/x-dunefold-source-rows";

}  // namespace

SourceListView::SourceListView(QWidget* parent) : QTreeView(parent) {
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // Every row is one line of text; telling the view so keeps 100,000 rows cheap.
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAcceptDrops(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragDrop);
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

std::unique_ptr<QMimeData> SourceListView::DraggedRowsData() const {
  auto rows = std::make_unique<QMimeData>();
  // The process and the widget: a drag from another DUNEFOLD window is not this list's.
  rows->setData(kOwnRowsType, QByteArray::number(QCoreApplication::applicationPid()) + ':' +
                                  QByteArray::number(reinterpret_cast<quintptr>(this)));
  return rows;
}

bool SourceListView::CarriesOwnRows(const QMimeData* dragged) const {
  if (dragged == nullptr || !dragged->hasFormat(kOwnRowsType)) return false;
  const std::unique_ptr<QMimeData> own = DraggedRowsData();
  return dragged->data(kOwnRowsType) == own->data(kOwnRowsType);
}

void SourceListView::startDrag(Qt::DropActions) {
  if (!selectionModel()->hasSelection()) return;
  // The drop moves the rows through the window's rules; what the drag returns is not
  // looked at, so no row is ever taken away as the source of a move.
  auto* drag = new QDrag(this);
  drag->setMimeData(DraggedRowsData().release());
  drag->exec(Qt::MoveAction);
}

void SourceListView::dragEnterEvent(QDragEnterEvent* event) {
  const bool own = CarriesOwnRows(event->mimeData());
  if (!own && DroppedPaths(event->mimeData()).empty()) {
    event->ignore();
    return;
  }
  event->setDropAction(own ? Qt::MoveAction : Qt::CopyAction);
  event->accept();
  setState(DraggingState);
}

void SourceListView::dragMoveEvent(QDragMoveEvent* event) {
  // The item view scrolls while a drag is near the list's edges.
  QTreeView::dragMoveEvent(event);
  event->setDropAction(CarriesOwnRows(event->mimeData()) ? Qt::MoveAction : Qt::CopyAction);
  event->accept();
}

void SourceListView::dropEvent(QDropEvent* event) {
  stopAutoScroll();
  setState(NoState);
  if (CarriesOwnRows(event->mimeData())) {
    // Before the row under the drop point; below the last row, at the end.
    const QModelIndex target = indexAt(event->position().toPoint());
    const auto count = static_cast<std::size_t>(model() != nullptr ? model()->rowCount() : 0);
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit RowsDropped(target.isValid() ? static_cast<std::size_t>(target.row()) : count);
    return;
  }
  std::vector<std::string> paths = DroppedPaths(event->mimeData());
  if (paths.empty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit PathsDropped(paths);
}

void SourceListView::keyPressEvent(QKeyEvent* event) {
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::AltModifier &&
      (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
    emit RowsStepped(event->key() == Qt::Key_Up ? RowStep::Up : RowStep::Down);
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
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
