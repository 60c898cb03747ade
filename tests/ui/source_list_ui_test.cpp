/*
 * Checks the main window's source list: adding files through a fake file dialog, removing,
 * clearing, album separators, moving rows with Alt+arrows or by dragging, tool tips, dropping
 * files and folders, and folder scans that run off the interface thread. SourceListUi wraps
 * WindowFixture, which supplies queued fake dialog answers, recorded messages, Click by object
 * name, and Rows(), which gives each row as "folder|name". Folders arrive later from the scan, so
 * tests that drop or open them call WaitForScan before reading rows. The last two tests drive
 * SourceListModel directly together with a QItemSelectionModel.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>

#include "sources/folder_scan.h"
#include "ui/dialog_logic.h"
#include "ui/main_window.h"
#include "ui/source_list_model.h"
#include "ui/source_list_view.h"
#include "ui_fakes.h"

namespace dunefold {
namespace {

using testing::TempDir;
using testing::WindowFixture;

// The path separator that ends every folder in a row, as in "/music/|a.wav".
constexpr char kSep = '/';

class SourceListUi : public ::testing::Test {
 protected:
  // The window is shown so that the viewport's size and the rows' visual rectangles are real.
  SourceListUi() {
    f.window->show();
    list = f.Find<QTreeView>("lvMp3");
  }

  // Rows a.wav .. e.wav in /music/.
  void AddFive() {
    // An answer is a count, the names, a folder and a cancelled flag; the folder is given without
    // its trailing '/' and the rows add it.
    f.fileDialogs.openAnswers.push_back(
        {5, {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}, "/music", false});
    f.Click("cmdAdd");
  }
  // The current row is set with NoUpdate so that setting it selects nothing; it may be a row
  // outside rows.
  void Select(std::initializer_list<int> rows, int current) {
    QItemSelectionModel* selection = list->selectionModel();
    selection->clearSelection();
    selection->setCurrentIndex(list->model()->index(current, 0), QItemSelectionModel::NoUpdate);
    for (const int row : rows)
      selection->select(list->model()->index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
      rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The files column takes what the status column, when shown, leaves of the list.
  bool ColumnSpansList() const {
    // A hidden status column counts as zero width.
    const int status = list->header()->isSectionHidden(1) ? 0 : list->header()->sectionSize(1);
    return list->header()->sectionSize(0) + status == list->viewport()->width();
  }
  // Enter and drop events are sent straight to the viewport with a copy action, as a file
  // manager's drop would arrive, without starting a real drag.
  void Drop(const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
    data.setUrls(urls);
    const QPoint at = list->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << "file drops are taken";
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    // Dropped folders are read in the background, so the drop waits for the scan before returning.
    WaitForScan();
  }
  // The rows' letters, a.wav .. e.wav as "abcde".
  std::string Letters() const {
    std::string letters;
    // The first character of each entry's text gives its letter.
    for (const auto& entry : f.window->Sources().List().Entries()) letters += entry.text[0];
    return letters;
  }
  int CurrentRow() const { return list->selectionModel()->currentIndex().row(); }
  // A drag of `data` over the list, dropped at `at` (viewport coordinates); whether the
  // list took it.
  bool DragAndDrop(const QMimeData& data, QPoint at) {
    // A move action marks a drag of the list's own rows.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    // The drop target is read between the move and the drop because the drop clears it.
    markedWhileOver = static_cast<SourceListView*>(list)->DropTarget();
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    return drop.isAccepted();
  }
  std::optional<std::size_t> markedWhileOver;  // by the last DragAndDrop
  QPoint OnRow(int row) const { return list->visualRect(list->model()->index(row, 0)).center(); }
  // Folders are read off the interface thread: their rows come once the scan ends.
  void WaitForScan() {
    // The 30 second limit makes a stuck scan fail the test instead of hanging it; each pass runs
    // events for up to 20 ms so the scan's results can reach the interface thread.
    QDeadlineTimer deadline(30000);
    while (f.window->ScanningFolders() && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(f.window->ScanningFolders()) << "the folder scan ends";
  }

  WindowFixture f;
  QTreeView* list = nullptr;
};

// The two queued answers are used in order by the two clicks; the folder "/" stays "/" and
// "/music/In" gains its '/'.
TEST_F(SourceListUi, AddFilesTakesTheDialogsNamesWithItsFolder) {
  f.fileDialogs.openAnswers.push_back({2, {"x.flac", "y b.wav"}, "/music/In", false});
  f.fileDialogs.openAnswers.push_back({1, {"z.mp3"}, "/", false});
  f.Click("cmdAdd");
  f.Click("cmdAdd");
  EXPECT_EQ(f.Rows(),
            (std::vector<std::string>{"/music/In/|x.flac", "/music/In/|y b.wav", "/|z.mp3"}));
  ASSERT_EQ(f.fileDialogs.openFilters.size(), 2u);
  EXPECT_EQ(f.fileDialogs.openFilters[0], AudioFileFilter());
  EXPECT_EQ(f.fileDialogs.owners[0], f.window.get());
  EXPECT_TRUE(ColumnSpansList());
  // The first column shows only the file name.
  EXPECT_EQ(list->model()->data(list->model()->index(1, 0)).toString().toStdString(), "y b.wav");
  // None of them is there: each is marked at once, the reason in its tool tip.
  EXPECT_FALSE(list->header()->isSectionHidden(1));
  EXPECT_EQ(list->model()->data(list->model()->index(1, 1)).toString().toStdString(),
            "cannot be used");
  EXPECT_EQ(
      list->model()->data(list->model()->index(1, 1), Qt::ToolTipRole).toString().toStdString(),
      "not found");

  // A cancel adds nothing; the same file again is a second row.
  f.Click("cmdAdd");
  EXPECT_EQ(f.Rows().size(), 3u);
  f.fileDialogs.openAnswers.push_back({1, {"z.mp3"}, "/", false});
  f.Click("cmdAdd");
  EXPECT_EQ(f.Rows().back(), "/|z.mp3");
  EXPECT_EQ(f.Rows().size(), 4u);
}

// Adding takes the current row out of the selection and leaves the other selected rows, and it
// does so even when the dialog is cancelled.
TEST_F(SourceListUi, AddFilesDeselectsTheCurrentRowOnly) {
  AddFive();
  Select({1, 3}, 3);
  f.fileDialogs.openAnswers.push_back({1, {"f.wav"}, "/music/", false});
  f.Click("cmdAdd");
  EXPECT_EQ(SelectedRows(), std::vector<int>{1});
  // Even a cancelled dialog does.
  Select({1, 3}, 1);
  f.Click("cmdAdd");
  EXPECT_EQ(SelectedRows(), std::vector<int>{3});
}

TEST_F(SourceListUi, RemoveTakesOutTheSelectedRowsAndSelectsTheCurrentOne) {
  AddFive();
  Select({1, 3}, 3);
  f.Click("cmdRmv");
  // Rows 1 and 3, b.wav and d.wav, are gone.
  EXPECT_EQ(f.Rows(),
            (std::vector<std::string>{"/music/|a.wav", "/music/|c.wav", "/music/|e.wav"}));
  // Whatever row the list then reports as current is selected.
  const QModelIndex current = list->selectionModel()->currentIndex();
  ASSERT_TRUE(current.isValid());
  EXPECT_EQ(SelectedRows(), std::vector<int>{current.row()});
  EXPECT_TRUE(ColumnSpansList());

  // Nothing selected: nothing removed, the current row becomes selected.
  Select({}, 0);
  f.Click("cmdRmv");
  EXPECT_EQ(f.Rows().size(), 3u);
  EXPECT_EQ(SelectedRows(), std::vector<int>{0});
}

TEST_F(SourceListUi, CtrlOOpensTheFileDialogLikeAddFiles) {
  f.window->show();
  f.window->activateWindow();
  // A shortcut reaches only an active window, so the test waits for activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
  f.fileDialogs.openAnswers.push_back({1, {"k.wav"}, "/music/", false});
  QTest::keySequence(f.window.get(), QKeySequence::Open);
  EXPECT_EQ(f.fileDialogs.openFilters.size(), 1u);
  EXPECT_EQ(f.Rows(), std::vector<std::string>{"/music/|k.wav"});
}

TEST_F(SourceListUi, DeleteKeyRemovesWithOrWithoutShift) {
  AddFive();
  list->setFocus();
  // Rows 0 and 4, a.wav and e.wav, go with a plain Delete; Shift+Delete then takes row 1, c.wav.
  Select({0, 4}, 0);
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(f.Rows(),
            (std::vector<std::string>{"/music/|b.wav", "/music/|c.wav", "/music/|d.wav"}));
  Select({1}, 1);
  QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(f.Rows(), (std::vector<std::string>{"/music/|b.wav", "/music/|d.wav"}));
  // Other keys remove nothing.
  Select({0}, 0);
  QTest::keyClick(list, Qt::Key_Backspace);
  QTest::keyClick(list, Qt::Key_X);
  EXPECT_EQ(f.Rows().size(), 2u);
}

TEST_F(SourceListUi, ClearEmptiesTheList) {
  AddFive();
  f.Find<QCheckBox>("chkNogap")->click();
  f.Click("cmdAlbum");
  // Clear removes separators too, and a second Clear on an empty list does nothing.
  f.Click("cmdClear");
  EXPECT_TRUE(f.Rows().empty());
  EXPECT_EQ(list->model()->rowCount(), 0);
  f.Click("cmdClear");
  EXPECT_TRUE(f.Rows().empty());
}

TEST_F(SourceListUi, AlbumSeparatorRules) {
  auto* nogap = f.Find<QCheckBox>("chkNogap");
  auto* album = f.Find<QAbstractButton>("cmdAlbum");
  // The album button is enabled only while chkNogap is checked.
  EXPECT_FALSE(album->isEnabled()) << "disabled while No Gap is not checked";
  nogap->click();
  EXPECT_TRUE(album->isEnabled());

  const std::string separator = "|< ---------ALBUM SEPERATOR--------- >";
  f.Click("cmdAlbum");
  EXPECT_TRUE(f.Rows().empty()) << "an empty list gets no separator";
  AddFive();
  Select({2, 4}, 4);
  // The separator goes at the end of the list, not at the current row.
  f.Click("cmdAlbum");
  ASSERT_EQ(f.Rows().size(), 6u);
  EXPECT_EQ(f.Rows().back(), separator);
  EXPECT_EQ(SelectedRows(), std::vector<int>{2}) << "the current row is deselected";
  // A second click while a separator is already last adds nothing.
  f.Click("cmdAlbum");
  EXPECT_EQ(f.Rows().size(), 6u) << "never two at the end";

  // Separators are selected and removed like any row, which may leave two together.
  f.fileDialogs.openAnswers.push_back({1, {"f.wav"}, "/music/", false});
  f.Click("cmdAdd");
  f.Click("cmdAlbum");
  // The rows are now a–e, separator, f.wav, separator; removing row 6 (f.wav) leaves two
  // separators side by side.
  Select({6}, 6);
  f.Click("cmdRmv");
  ASSERT_EQ(f.Rows().size(), 7u);
  EXPECT_EQ(f.Rows()[5], separator);
  EXPECT_EQ(f.Rows()[6], separator);

  // Clearing No Gap disables the button and leaves the separators.
  nogap->click();
  EXPECT_FALSE(album->isEnabled());
  EXPECT_EQ(f.Rows().size(), 7u);
}

TEST_F(SourceListUi, AltUpAndDownMoveTheSelectedRowsWithTheirSelection) {
  AddFive();
  list->setFocus();
  Select({1, 2}, 2);
  // b and c (rows 1 and 2) each move down one place, giving "adbce"; the current row follows c
  // from 2 to 3.
  QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(Letters(), "adbce");
  EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3}));
  EXPECT_EQ(CurrentRow(), 3) << "the focus goes with its row";
  QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
  QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
  // The second press moves b and c to the end ("adebc"); the third has no room and changes
  // nothing.
  EXPECT_EQ(Letters(), "adebc") << "the block stops at the end";
  EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 4}));
  QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(Letters(), "adbce");
  EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3}));

  // Without Alt the arrows move the focus, not the rows.
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Letters(), "adbce");
  EXPECT_TRUE(f.messages.shown.empty());
}

TEST_F(SourceListUi, ADragInsideTheListMovesTheSelectedRowsBeforeTheRowUnderIt) {
  auto* view = f.Find<SourceListView>("lvMp3");
  AddFive();
  Select({3, 4}, 4);
  // The data is built from the selected rows d and e; DroppedPaths returns no files for it.
  const std::unique_ptr<QMimeData> rows = view->DraggedRowsData();
  EXPECT_TRUE(SourceListView::DroppedPaths(rows.get()).empty())
      << "no file manager takes the list's rows as files";
  // Dropped on row 1 (b), d and e go before it: "adebc", with the selection and the current row
  // (e, now 2) following them.
  ASSERT_TRUE(DragAndDrop(*rows, OnRow(1)));
  EXPECT_EQ(markedWhileOver, 1u) << "a line marks where the rows go";
  EXPECT_EQ(view->DropTarget(), std::nullopt) << "and goes with the drop";
  EXPECT_EQ(Letters(), "adebc");
  EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));
  EXPECT_EQ(CurrentRow(), 2);

  // Below the last row: to the end.
  Select({0, 2}, 0);
  // Two row heights below the centre of the last row is empty list area.
  const QPoint belowLast =
      OnRow(4) + QPoint(0, 2 * list->visualRect(list->model()->index(4, 0)).height());
  ASSERT_LT(belowLast.y(), list->viewport()->height()) << "the list has room below its rows";
  ASSERT_TRUE(DragAndDrop(*rows, belowLast));
  EXPECT_EQ(markedWhileOver, 5u);
  EXPECT_EQ(Letters(), "dbcae");
  EXPECT_EQ(SelectedRows(), (std::vector<int>{3, 4}));

  // Onto itself: nothing changes.
  Select({1}, 1);
  ASSERT_TRUE(DragAndDrop(*rows, OnRow(1)));
  EXPECT_EQ(Letters(), "dbcae");

  // Rows of another list (another window of the program) are not this list's to move.
  SourceListView other;
  const std::unique_ptr<QMimeData> foreign = other.DraggedRowsData();
  EXPECT_FALSE(DragAndDrop(*foreign, OnRow(0)));
  EXPECT_EQ(Letters(), "dbcae");

  // Files from outside still join at the end, wherever they are dropped.
  TempDir dir;
  const std::string song = dir.Write("f.wav");
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(song))});
  // An outside file dropped on row 0 still joins at the end, and no insertion line is shown while
  // it is over the list.
  ASSERT_TRUE(DragAndDrop(files, OnRow(0)));
  EXPECT_EQ(markedWhileOver, std::nullopt) << "files go to the end, unmarked";
  WaitForScan();
  EXPECT_EQ(Letters(), "dbcaef");
  EXPECT_EQ(f.Rows().back(), dir.str() + kSep + "|f.wav");
}

TEST_F(SourceListUi, ARowsToolTipShowsItsWholePath) {
  f.fileDialogs.openAnswers.push_back({1, {"it's 100% & \"more\".wav"}, "/music/New Album", false});
  f.Click("cmdAdd");
  f.Find<QCheckBox>("chkNogap")->click();
  f.Click("cmdAlbum");
  const QString path = QStringLiteral("/music/New Album/it's 100% & \"more\".wav");
  // The path comes back with its quote, percent and ampersand characters unchanged.
  EXPECT_EQ(list->model()->data(list->model()->index(0, 0), Qt::ToolTipRole).toString(), path);
  EXPECT_FALSE(list->model()->data(list->model()->index(1, 0), Qt::ToolTipRole).isValid())
      << "a separator has no tip";

  // Hovering the row shows it.
  const QPoint at = OnRow(0);
  // A ToolTip help event sent to the viewport stands in for hovering the row.
  QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
  QApplication::sendEvent(list->viewport(), &help);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), path);
  QToolTip::hideText();
}

TEST_F(SourceListUi, DroppedFolderIsScannedOneLevelDeep) {
  TempDir dir;
  dir.Write("Album/b.wav");
  dir.Write("Album/a.mp3");
  dir.Write("Album/notes.txt");
  dir.Write("Album/C.FLAC");
  dir.Write("Album/sub/d.mp3");
  dir.MakeFolder("Empty");
  const std::string album = dir / "Album";
  Drop({album, dir / "Empty"});
  // notes.txt and sub/d.mp3 are left out; C.FLAC is kept despite its uppercase extension. It comes
  // after a and b, not first as in byte order, where 'C' would lead. The empty folder adds
  // nothing.
  EXPECT_EQ(f.Rows(), (std::vector<std::string>{album + kSep + "|a.mp3", album + kSep + "|b.wav",
                                                album + kSep + "|C.FLAC"}));
  EXPECT_TRUE(ColumnSpansList());

  // The same folder again gives duplicate rows.
  Drop({album + kSep});
  EXPECT_EQ(f.Rows().size(), 6u);
  EXPECT_EQ(f.Rows()[3], album + kSep + "|a.mp3") << "a trailing separator from the file manager "
                                                     "does not double";
}

// The list's context menu holds "Include sub-folders": checked by the user, a dropped
// folder brings its tree, and the choice comes back with the next window.
TEST_F(SourceListUi, IncludeSubFoldersInTheListsMenuBringsTheTreeAndIsKept) {
  // The context menu is built from the list's actions, and there is exactly one.
  ASSERT_EQ(list->contextMenuPolicy(), Qt::ActionsContextMenu);
  ASSERT_EQ(list->actions().size(), 1);
  QAction* option = list->actions().front();
  EXPECT_EQ(option->text().toStdString(), "Include sub-folders");
  EXPECT_TRUE(option->isCheckable());
  EXPECT_FALSE(option->isChecked());
  TempDir dir;
  dir.Write("Lib/a.wav");
  dir.Write("Lib/Album/b.flac");
  const std::string lib = dir / "Lib";
  option->trigger();
  Drop({lib});
  EXPECT_EQ(f.Rows(), (std::vector<std::string>{lib + kSep + "|a.wav",
                                                lib + kSep + "Album" + kSep + "|b.flac"}));
  // Reopen builds a new window, so the list pointer has to be looked up again; the option comes
  // back checked.
  f.Reopen();
  list = f.Find<QTreeView>("lvMp3");
  EXPECT_TRUE(list->actions().front()->isChecked());
}

// A dropped folder is read off the interface thread under a count with Cancel, which
// keeps the window from other input; a cancel adds nothing and the window takes drops
// again.
TEST_F(SourceListUi, AFolderScanShowsACountAndCancelAddsNothing) {
  TempDir dir;
  dir.Write("Lib/a.wav");
  dir.Write("Lib/Album/b.flac");
  // AddOpenedItems starts the scan and returns at once, so the count dialog is found while the
  // scan is still running.
  f.window->AddOpenedItems({dir / "Lib"});
  auto* count = f.window->findChild<QProgressDialog*>();
  ASSERT_NE(count, nullptr) << "the count is there from the drop";
  EXPECT_EQ(count->labelText().toStdString(), "Reading folders: 0 audio files found");
  EXPECT_EQ(count->windowModality(), Qt::WindowModal);
  auto* cancel = count->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text().toStdString(), "Cancel");
  cancel->click();
  WaitForScan();
  EXPECT_TRUE(f.Rows().empty());
  // The count dialog is removed by deferred deletion, so those posted events are run before
  // checking that it is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.window->findChild<QProgressDialog*>(), nullptr) << "the count goes with the scan";

  Drop({dir / "Lib"});
  // After the cancel the window takes drops again; sub-folders are not included here, so only
  // a.wav is added.
  EXPECT_EQ(f.Rows(), (std::vector<std::string>{dir / "Lib" + kSep + "|a.wav"}));
}

TEST_F(SourceListUi, DroppedFilesAndFolderInTheirOrder) {
  TempDir dir;
  const std::string text = dir.Write("read me.txt");
  const std::string song = dir.Write("it's 100% $HOME & \"more\".wav");
  dir.Write("Folder/x.ogg");
  AddFive();
  Select({0}, 0);
  Drop({text, dir / "Folder", song});
  const std::string folder = dir.str() + kSep;
  const std::vector<std::string> rows = f.Rows();
  ASSERT_EQ(rows.size(), 8u);
  // Dropped files join whatever their type, as read me.txt shows; only a folder's scan filters by
  // audio extension. The rows keep the order of the drop.
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 5, rows.end()),
            (std::vector<std::string>{folder + "|read me.txt", folder + "Folder/|x.ogg",
                                      folder + "|it's 100% $HOME & \"more\".wav"}));
  EXPECT_EQ(SelectedRows(), std::vector<int>{0}) << "a drop keeps the selection";
}

TEST_F(SourceListUi, ItemsOpenedAtTheStartJoinTheListAsADropWould) {
  // What "Open with DUNEFOLD" or a shell hands over, relative to the current folder.
  TempDir dir;
  dir.Write("Album/b.wav");
  dir.Write("Album/notes.txt");
  dir.Write("01 - Band - Song.flac");
  AddFive();
  // OpenedPaths resolves each relative path against dir; "Album/" does not end up with a doubled
  // separator.
  f.window->AddOpenedItems(OpenedPaths({"Album/", "01 - Band - Song.flac"}, dir.str()));
  WaitForScan();
  const std::vector<std::string> rows = f.Rows();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 5, rows.end()),
            (std::vector<std::string>{dir / "Album" + kSep + "|b.wav",
                                      dir.str() + kSep + "|01 - Band - Song.flac"}));
  EXPECT_TRUE(ColumnSpansList());
}

// Plain text and non-file URLs give no paths; their drag is refused and no message appears.
TEST_F(SourceListUi, DropsWithoutFilesAreRefused) {
  QMimeData text;
  text.setText(QStringLiteral("/etc/passwd"));
  EXPECT_TRUE(SourceListView::DroppedPaths(&text).empty());
  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.org/a.mp3"))});
  EXPECT_TRUE(SourceListView::DroppedPaths(&web).empty());
  const QPoint at = list->viewport()->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDragEnterEvent webEnter(at, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &webEnter);
  EXPECT_FALSE(webEnter.isAccepted());
  EXPECT_TRUE(f.Rows().empty());
  EXPECT_TRUE(f.messages.shown.empty());
}

TEST(SourceListModel, AReorderTakesTheSelectionAndTheCurrentRowAlong) {
  SourceListModel model;
  model.Append({{"a", "/"}, {"b", "/"}, {"c", "/"}, {"d", "/"}});
  QItemSelectionModel selection(&model);
  selection.setCurrentIndex(model.index(3, 0), QItemSelectionModel::NoUpdate);
  selection.select(model.index(0, 0), QItemSelectionModel::Select);
  selection.select(model.index(3, 0), QItemSelectionModel::Select);
  // Row i of the new order takes old row order[i]: {3,2,1,0} reverses the rows, so current row 3
  // becomes 0 and selected rows 0 and 3 swap places.
  model.Reorder({3, 2, 1, 0});
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "d");
  EXPECT_EQ(selection.currentIndex().row(), 0);
  std::vector<int> selected;
  for (const QModelIndex& index : selection.selectedIndexes()) selected.push_back(index.row());
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, (std::vector<int>{0, 3}));
  // A list with a repeated index is not a permutation; the model keeps its rows, and row 3 is
  // still "a".
  model.Reorder({0, 0, 1, 2});  // not an order of its rows
  EXPECT_EQ(model.data(model.index(3, 0), Qt::DisplayRole).toString(), "a");
}

TEST(SourceListModel, RemovingManyScatteredRowsKeepsTheOthersInOrder) {
  SourceListModel model;
  std::vector<SourceEntry> entries;
  for (int i = 0; i < 1000; ++i) entries.push_back({std::to_string(i), "/"});
  model.Append(entries);
  std::vector<std::size_t> odd;
  for (std::size_t i = 1; i < 1000; i += 2) odd.push_back(i);
  // Rows 1, 3 … 999 are removed, and row i then holds the number 2i.
  model.RemoveRows(odd);  // 500 runs: the model resets its views
  ASSERT_EQ(model.rowCount(), 500);
  for (int i = 0; i < 500; ++i)
    ASSERT_EQ(model.data(model.index(i, 0), Qt::DisplayRole).toString().toInt(), 2 * i);
  // The duplicate 499 and the out-of-range 7000 are ignored; rows 0–2 ("0", "2", "4") and row 499
  // ("998") go, leaving 496 rows from "6" to "996".
  model.RemoveRows({0, 1, 2, 499, 499, 7000});
  ASSERT_EQ(model.rowCount(), 496);
  EXPECT_EQ(model.List().At(0).text, "6");
  EXPECT_EQ(model.List().Entries().back().text, "996");
}

}  // namespace
}  // namespace dunefold
