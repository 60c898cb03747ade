#include "ui/source_list_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPen>
#include <QUrl>
#include <algorithm>
#include <string_view>
#include <utility>

#include "forms/job_rows.h"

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
  const bool own = CarriesOwnRows(event->mimeData());
  MarkDropTarget(own ? std::optional(RowBefore(event->position().toPoint())) : std::nullopt);
  event->setDropAction(own ? Qt::MoveAction : Qt::CopyAction);
  event->accept();
}

void SourceListView::dragLeaveEvent(QDragLeaveEvent* event) {
  MarkDropTarget(std::nullopt);
  QTreeView::dragLeaveEvent(event);
}

std::size_t SourceListView::RowBefore(QPoint at) const {
  // Before the row under the point; below the last row, at the end.
  const QModelIndex target = indexAt(at);
  if (target.isValid()) return static_cast<std::size_t>(target.row());
  return static_cast<std::size_t>(model() != nullptr ? model()->rowCount() : 0);
}

void SourceListView::MarkDropTarget(std::optional<std::size_t> target) {
  if (target == dropTarget_) return;
  dropTarget_ = target;
  viewport()->update();
}

void SourceListView::paintEvent(QPaintEvent* event) {
  QTreeView::paintEvent(event);
  if (!dropTarget_ || model() == nullptr) return;
  const int count = model()->rowCount();
  int y = 0;
  if (std::cmp_less(*dropTarget_, count))
    y = visualRect(model()->index(static_cast<int>(*dropTarget_), 0)).top();
  else if (count > 0)
    y = visualRect(model()->index(count - 1, 0)).bottom() + 1;
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
  painter.drawLine(0, y, viewport()->width(), y);
}

void SourceListView::dropEvent(QDropEvent* event) {
  stopAutoScroll();
  setState(NoState);
  MarkDropTarget(std::nullopt);
  if (CarriesOwnRows(event->mimeData())) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit RowsDropped(RowBefore(event->position().toPoint()));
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
