/*
 * Checks the Qt side of the platform services: message boxes that MakeMessageBox builds from a
 * MessageBoxContent, the always-on-top switch, and the open dialog of QtFileDialogs. The message
 * box tests show each box over a real window and measure it against its title, its text and the
 * screen. ShowOpenDialog blocks in a modal dialog, so OnceDialogShows polls for that dialog and
 * drives it by picking a folder, a filter and a file, then accepting or rejecting it. One
 * QtFileDialogs lives for a whole test, so the filter confirmed in one call is what the later
 * calls start with.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "support/temp_folder.h"
#include "ui/main_window.h"
#include "ui/qt_platform_services.h"

namespace dunefold {
namespace {

// ProgramMessage supplies the program's title and a lone OK button; the box built from it has no
// icon and keeps the widget it was given as its parent.
TEST(MessageBoxes, ProgramTitleTextAndOkAlone) {
  const MessageBoxContent content = ProgramMessage("Nothing to do!");
  EXPECT_EQ(content, (MessageBoxContent{"DUNEFOLD", "Nothing to do!", MessageButtons::Ok}));

  QWidget owner;
  const auto box = MakeMessageBox(&owner, content);
  EXPECT_EQ(box->windowTitle().toStdString(), "DUNEFOLD");
  EXPECT_EQ(box->text().toStdString(), "Nothing to do!");
  EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  EXPECT_EQ(box->buttons().size(), 1);
  EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
  EXPECT_EQ(box->parentWidget(), &owner);
}

// A title as a window manager draws it: bold, in the larger of the title bar's font and
// the box's own.
int TitleTextWidth(const QMessageBox& box) {
  // The application font registered for this widget class name can be larger than the box's own
  // font, and a window manager may draw the title in either one.
  QFont titleBar = QApplication::font("QMdiSubWindowTitleBar");
  QFont own = box.font();
  titleBar.setBold(true);
  own.setBold(true);
  // Taking the larger width lets the lower bound hold whichever of the two fonts the title is
  // drawn in.
  return std::max(QFontMetrics(titleBar).horizontalAdvance(box.windowTitle()),
                  QFontMetrics(own).horizontalAdvance(box.windowTitle()));
}

TEST(MessageBoxes, AShortMessageIsWideEnoughForItsTitleAndOpensOverItsWindow) {
  QWidget window;
  window.setGeometry(120, 90, 520, 360);
  // The box is asked for by this child button, which checks that the box's parent is the button's
  // top-level window and not the button itself.
  auto* button = new QPushButton(QStringLiteral("Go"), &window);
  window.show();
  // "!" is far narrower than the title, so for that text only the title can set the box's width.
  for (const char* text : {"!", "Nothing to do!"}) {
    SCOPED_TRACE(text);
    // Asked for by a control: the box belongs to the control's window.
    const auto box = MakeMessageBox(button, ProgramMessage(text));
    EXPECT_EQ(box->parentWidget(), &window);
    box->show();
    QApplication::processEvents();
    // The title bar also holds the window's icon and its buttons, each about as wide as
    // the bar is high.
    const int titleBarHeight = QFontMetrics(box->font()).height() * 3 / 2;
    EXPECT_GE(box->width(), TitleTextWidth(*box) + 4 * titleBarHeight);
    EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
    // Frame geometries are compared so that decorations count on both sides; a tolerance of 4
    // pixels allows for halving odd sizes.
    const QPoint offset = box->frameGeometry().center() - window.frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << "centred over its window";
    box->hide();
  }
}

// Whatever its length, a message shows whole: a text wider than the title's room but
// too short for the box to wrap it once showed cut off at the box's edge.
TEST(MessageBoxes, EveryTextShowsWholeWhateverItsLength) {
  QWidget window;
  window.setGeometry(120, 90, 520, 360);
  window.show();
  // 480 characters with no spaces cannot be broken at a word, so this text tests the unwrapped
  // path.
  const std::string longText(60 * 8, 'x');
  std::string sentences;
  // Twelve copies of a sentence of about 45 characters give a text the box must wrap.
  for (int i = 0; i < 12; ++i) sentences += "A source cannot be used: /music/rips/album. ";
  for (const std::string& text :
       {std::string("!"), std::string("'No Gap' only works with WAV files"),
        std::string("The output file exists already: /tmp/out/01 Track1.mp3"), sentences,
        longText}) {
    SCOPED_TRACE(text);
    const auto box = MakeMessageBox(&window, ProgramMessage(text));
    box->show();
    QApplication::processEvents();
    // QMessageBox names its text label "qt_msgbox_label"; the ASSERT ends this case if no such
    // label is found.
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    // Unwrapped, a line is as wide as the text; wrapped, the lines are all there.
    if (!label->wordWrap()) {
      EXPECT_GE(label->width(), label->sizeHint().width());
    }
    // heightForWidth is the height the text needs at the label's current width, so a shorter label
    // would cut off its last lines.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
    EXPECT_GE(box->width(), TitleTextWidth(*box));
    box->hide();
  }
}

// Captions are matched through the buttons' object names and sorted, because the order of the
// buttons follows the platform's layout rules.
TEST(MessageBoxes, TheExistingOutputsQuestionOffersFourAnswersAndCancelsOnEnter) {
  QWidget owner;
  const auto box = MakeMessageBox(&owner, {"DUNEFOLD", "1 output file exists already",
                                           MessageButtons::OverwriteSkipUpdateCancel});
  std::vector<std::string> captions;
  for (const QAbstractButton* button : box->buttons())
    captions.push_back(button->objectName().toStdString() + "=" + button->text().toStdString());
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<std::string>{"Cancel=Cancel", "Overwrite=Overwrite",
                                                "Skip=Skip these", "Update=Only changed"}));
  // Enter and Escape both choose Cancel, so neither key overwrites existing files by accident.
  EXPECT_EQ(box->defaultButton()->objectName().toStdString(), "Cancel");
  EXPECT_EQ(box->escapeButton()->objectName().toStdString(), "Cancel");
}

// Changing window flags on a shown Qt widget hides it, so each change is followed by a check that
// the window is still visible.
TEST(SetAlwaysOnTop, OnKeepsTheWindowAboveOffReleasesIt) {
  QWidget window;
  window.show();
  SetAlwaysOnTop(&window, AlwaysOnTop::On);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window.isVisible()) << "changing the flag must not leave the window hidden";
  // Setting On a second time must keep the flag set and not toggle it.
  SetAlwaysOnTop(&window, AlwaysOnTop::On);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  SetAlwaysOnTop(&window, AlwaysOnTop::Off);
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window.isVisible());
}

// Runs `act` on the modal file dialog as soon as it is shown.
void OnceDialogShows(std::function<void(QFileDialog&)> act) {
  // Parented to the application so that the timer outlives this function; it fires every 10 ms.
  auto* poll = new QTimer(qApp);
  poll->setInterval(10);
  // The modal dialog runs its own event loop, and the timer's ticks are delivered there, so act
  // runs while ShowOpenDialog has not returned yet.
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      // The timer is stopped before act runs so that a later tick cannot act a second time;
      // deleteLater frees it once control is back in the event loop.
      poll->stop();
      poll->deleteLater();
      act(*dialog);
    }
  });
  poll->start();
}

// Each test gets a temporary folder holding a.wav, b.flac and c.txt, a parent widget for the
// dialogs, and one QtFileDialogs that keeps its remembered filter across calls.
class QtFileDialogsTest : public ::testing::Test {
 protected:
  QtFileDialogsTest() {
    for (const char* name : {"a.wav", "b.flac", "c.txt"}) folder.Write(name);
  }
  QString Path(const char* name) const { return QString::fromStdString(folder / name); }

  testing::TempDir folder;
  QWidget owner;
  QtFileDialogs dialogs;
};

TEST_F(QtFileDialogsTest, ConfirmedFilterIsPreselectedNextTimeAndTheDialogIsCentred) {
  const std::string filter = AudioFileFilter();
  QString firstShown;
  QPoint position;
  QPoint centred;
  OnceDialogShows([&](QFileDialog& dialog) {
    firstShown = dialog.selectedNameFilter();
    position = dialog.pos();
    // The expected position centres the dialog's outer frame on the primary screen.
    centred = CentredPosition(QGuiApplication::primaryScreen()->geometry().size(),
                              dialog.frameGeometry().size());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Open");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    dialog.setDirectory(QString::fromStdString(folder.str()));
    // Position 7 in the audio filter's list is the FLAC entry, and the second call below expects
    // "FLAC files (*.flac)" to come back.
    dialog.selectNameFilter(dialog.nameFilters().at(7));  // FLAC
    dialog.selectFile(Path("b.flac"));
    // accept is invoked by name through Qt's meta-object system, as a slot call.
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  const OpenDialogResult first = dialogs.ShowOpenDialog(&owner, filter);
  EXPECT_TRUE(firstShown.startsWith(QStringLiteral("All supported file types")))
      << firstShown.toStdString();
  EXPECT_EQ(position, centred);
  EXPECT_FALSE(first.Cancelled);
  EXPECT_EQ(first.Count, 1);
  EXPECT_EQ(first.FileNames, std::vector<std::string>{"b.flac"});
  // Folder carries a trailing separator, while FileNames holds bare names with no folder.
  EXPECT_EQ(first.Folder, folder.str() + "/");

  // A dialog with another filter (as the Locations dialog has) starts with the same
  // position; a cancelled one leaves the remembered position alone.
  QString secondShown;
  OnceDialogShows([&](QFileDialog& dialog) {
    secondShown = dialog.selectedNameFilter();
    dialog.reject();
  });
  // A rejected dialog reports Cancelled with a zero count, no names and an empty folder.
  const OpenDialogResult cancelled = dialogs.ShowOpenDialog(&owner, filter);
  EXPECT_TRUE(secondShown.startsWith(QStringLiteral("FLAC files (*.flac)")))
      << secondShown.toStdString();
  EXPECT_TRUE(cancelled.Cancelled);
  EXPECT_EQ(cancelled.Count, 0);
  EXPECT_TRUE(cancelled.FileNames.empty());
  EXPECT_EQ(cancelled.Folder, "");

  QString thirdShown;
  OnceDialogShows([&](QFileDialog& dialog) {
    thirdShown = dialog.selectedNameFilter();
    dialog.reject();
  });
  // A third dialog shows that the cancel before it left the remembered FLAC position in place.
  dialogs.ShowOpenDialog(&owner, filter);
  EXPECT_TRUE(thirdShown.startsWith(QStringLiteral("FLAC files (*.flac)")))
      << thirdShown.toStdString();

  // A filter with fewer pairs than the remembered position starts with its first.
  QString shortShown;
  OnceDialogShows([&](QFileDialog& dialog) {
    shortShown = dialog.selectedNameFilter();
    dialog.reject();
  });
  // Pairs of description and pattern are separated by '|'; this filter has two pairs, so the
  // remembered position 7 is out of range and the first pair is chosen.
  dialogs.ShowOpenDialog(&owner, "Programs|*.exe|All files|*.*");
  EXPECT_TRUE(shortShown.startsWith(QStringLiteral("Programs"))) << shortShown.toStdString();
}

TEST_F(QtFileDialogsTest, EmptyFilterOffersAllFiles) {
  QStringList offered;
  OnceDialogShows([&](QFileDialog& dialog) {
    offered = dialog.nameFilters();
    dialog.reject();
  });
  // An empty filter becomes a single "All Files (*.*)" entry.
  dialogs.ShowOpenDialog(&owner, "");
  ASSERT_EQ(offered.size(), 1);
  EXPECT_TRUE(offered[0].startsWith(QStringLiteral("All Files (*.*)"))) << offered[0].toStdString();
}

}  // namespace
}  // namespace dunefold
