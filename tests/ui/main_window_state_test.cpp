/*
 * Tests how the main window keeps its state in two CR LF text files in the fixture's program
 * folder: the form and control data in dunefold.ini, and the switch presets in presets.cfg. Each
 * test builds a WindowFixture, optionally over a TempDir it has filled first, drives the controls,
 * then calls Close or Reopen, which write the files. The tests then compare the written bytes or
 * the restored controls. Fakes in the fixture record opened dialogs, shown messages, file-dialog
 * answers and job-settings calls, so side effects are checked without real dialogs. Several tests
 * put links, fifos, folders or non-UTF-8 bytes where the files go, to check they survive or are
 * left alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "caption_checks.h"
#include "forms/twips.h"
#include "settings/form_state.h"
#include "settings/presets.h"
#include "ui_fakes.h"

namespace dunefold {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WindowFixture;
namespace fs = std::filesystem;

// Both paths are taken in the fixture's own program folder, so the tests read exactly the files
// that Close wrote.
std::string IniPath(const WindowFixture& f) { return FormStatePathIn(f.programFolder); }
std::string PresetsPath(const WindowFixture& f) { return PresetsPathIn(f.programFolder); }

// The lines of a CR LF text file.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splitting "a\r\nb\r\n" gives "a" and "b". After the last CR LF, start equals the size, so no
  // empty last line is added. Text with no final CR LF still yields its tail, because substr with
  // npos takes the rest.
  while (start < bytes.size()) {
    const auto end = bytes.find("\r\n", start);
    lines.push_back(bytes.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

TEST(MainWindowState, FirstCloseWritesTheKeysInTheirOrder) {
  WindowFixture f;
  f.window->move(80, 60);  // 1200, 900 twips
  f.window->show();
  f.Find<QPushButton>("chkOntop")->click();
  f.Find<QCheckBox>("chkTag")->click();
  f.Find<QComboBox>("cmbPreset")->setEditText(QStringLiteral("-b 192"));
  f.Find<QLineEdit>("txtPath")->setText(QStringLiteral("D:\\Music\\Encoded\\"));
  const int column = f.Find<QTreeView>("lvMp3")->header()->sectionSize(0);
  // The designed 6135 twips, or wider where the captions of the font it got need more.
  const int leastWidth = f.window->minimumWidth() * 15 + 135;
  // With a 400-pixel least client width, 400 × 15 + 135 = 6135. A font that needs wider captions
  // only raises this number.
  EXPECT_GE(leastWidth, 6135);
  f.Close();

  // The keys must come in this exact order, form data first. Tag and WindowState stay empty for a
  // normal window, and the column width is written in twips, at 15 per pixel.
  const std::vector<std::string> expected = {
      "[Form Data]",
      "frmMain.Left=1200",
      "frmMain.Top=900",
      "frmMain.Height=4900",
      "frmMain.Width=" + std::to_string(leastWidth),
      "frmMain.Tag=",
      "frmMain.WindowState=",
      "[Control Data]",
      "frmMain.lvMp3.ColumnHeader.Item(1).Width=" + std::to_string(column * 15),
      "frmMain.chkNogap.Value=0",
      "frmMain.chkTag.Value=1",
      "frmMain.cmbPreset.Value=-b 192",
      "frmMain.chkOntop.Value=1",
      "frmMain.txtPath.Value=D:\\Music\\Encoded\\",
  };
  // Comparing whole lines catches a missing CR, a reordered key or an extra key.
  EXPECT_EQ(Lines(ReadFile(IniPath(f))), expected);
  // The presets file is written at every closing: at the first, the starter lines.
  ASSERT_TRUE(fs::exists(PresetsPath(f)));
  // No presets file existed, so the starter lines are what gets written.
  EXPECT_EQ(ReadFile(PresetsPath(f)), "-V 0\r\n-V 2\r\n-V 5\r\n-b 320\r\n-b 192\r\n");
  // The fake job settings count unload calls. One call shows the dialogs' settings were released
  // at closing without being written.
  EXPECT_EQ(f.jobSettings.unloadCalls, 1) << "the dialogs' settings are dropped unsaved";
}

TEST(MainWindowState, CloseAndReopenBringsEverythingBack) {
  WindowFixture f;
  f.window->move(90, 45);
  f.window->resize(600, 420);
  f.window->show();
  f.Find<QCheckBox>("chkNogap")->click();
  f.Find<QCheckBox>("chkTag")->click();
  f.Find<QPushButton>("chkOntop")->click();
  auto* presets = f.Find<QComboBox>("cmbPreset");
  // "-V 2" is already a starter line, so adding it changes nothing. The padded line is stored
  // trimmed, which is why it is read back at index 5 as "--preset extreme".
  for (const char* line : {"-V 2", "  --preset extreme  "}) {
    presets->setEditText(QString::fromLatin1(line));
    f.Click("cmd_AddPreset");
  }
  // This text is only typed, never added. It comes back as the box's text, not as an item.
  presets->setEditText(QStringLiteral("-b 320 -q 0"));
  f.Find<QLineEdit>("txtPath")->setText(QStringLiteral("/home/me/mp3 out/"));
  const int column = f.Find<QTreeView>("lvMp3")->header()->sectionSize(0);
  // Reopen saves, then builds a new window from the same folder. Widget pointers taken before it
  // point into the old window, which is why the box is looked up again below.
  f.Reopen();

  EXPECT_EQ(f.window->pos(), QPoint(90, 45));
  EXPECT_EQ(f.window->size(), QSize(600, 420));
  EXPECT_TRUE(f.Find<QCheckBox>("chkNogap")->isChecked());
  EXPECT_TRUE(f.Find<QCheckBox>("chkTag")->isChecked());
  EXPECT_TRUE(f.Find<QPushButton>("chkOntop")->isChecked());
  // Restoring the toggle also sets the window's stay-on-top flag, not just the button state.
  EXPECT_TRUE(f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(f.Find("cmdAlbum")->isEnabled()) << "No Gap was checked at the last close";
  presets = f.Find<QComboBox>("cmbPreset");
  EXPECT_EQ(presets->currentText().toStdString(), "-b 320 -q 0");
  // The starter lines, then the one line "+" added ("-V 2" is one of them already).
  ASSERT_EQ(presets->count(), 6);
  EXPECT_EQ(presets->itemText(1).toStdString(), "-V 2");
  EXPECT_EQ(presets->itemText(5).toStdString(), "--preset extreme");
  EXPECT_EQ(f.Find<QLineEdit>("txtPath")->text().toStdString(), "/home/me/mp3 out/");
  // The column width was read while the window was shown, so it is compared again under the same
  // condition.
  f.window->show();
  EXPECT_EQ(f.Find<QTreeView>("lvMp3")->header()->sectionSize(0), column);
  EXPECT_EQ(ReadFile(PresetsPath(f)),
            "-V 0\r\n-V 2\r\n-V 5\r\n-b 320\r\n-b 192\r\n--preset extreme\r\n");
}

TEST(MainWindowState, MaximisedWindowComesBackMaximisedOverItsNormalPlace) {
  WindowFixture f;
  f.window->move(30, 15);
  f.window->resize(500, 400);
  f.window->show();
  // This first close stores the normal 500 × 400 placement.
  f.Close();  // a normal close records the normal placement
  f.Reopen();
  f.window->showMaximized();
  QTest::qWait(20);
  // The second Reopen closes while maximised, then restores from what that close wrote.
  f.Reopen();
  const std::string ini = ReadFile(IniPath(f));
  EXPECT_NE(ini.find("frmMain.WindowState=2\r\n"), std::string::npos);
  // 500 × 15 + 135 = 7635. While maximised, the normal width is kept, not the maximised one.
  EXPECT_NE(ini.find("frmMain.Width=7635\r\n"), std::string::npos);
  EXPECT_TRUE(f.window->windowState().testFlag(Qt::WindowMaximized));
  f.window->showNormal();
  QTest::qWait(20);
  // Leaving the maximised state returns to the normal size saved under it.
  EXPECT_EQ(f.window->size(), QSize(500, 400));
}

TEST(MainWindowState, BadlyFormedFileLeavesTheDesign) {
  TempDir dir;
  dir.Write("dunefold.ini",
            "[Form Data]\r\nfrmMain.Left=99999\r\nfrmMain.Width=8000\r\n[Control Data]\r\n"
            "frmMain.chkNogap.Value=x\r\nfrmMain.chkTag.Value=1\r\n");
  WindowFixture f(dir.str());
  // The Width of 8000 is ignored because it follows the bad Left. Only the design size, raised to
  // the minimum, remains.
  EXPECT_EQ(f.window->size(), QSize(400, 300).expandedTo(f.window->minimumSize()))
      << "a bad Left ends the window's own keys";
  EXPECT_FALSE(f.Find<QCheckBox>("chkNogap")->isChecked());
  // The unreadable chkNogap value leaves it unchecked, so the rule that enables the album button
  // stays off.
  EXPECT_FALSE(f.Find("cmdAlbum")->isEnabled());
  EXPECT_TRUE(f.Find<QCheckBox>("chkTag")->isChecked()) << "later controls still restored";
}

// A size saved on a machine whose fonts asked for less room (or written by hand) is
// raised to this machine's least size, and the layout holds there.
TEST(MainWindowState, SavedSizeBelowTheLeastIsRaisedToIt) {
  TempDir dir;
  // Both 3000-twip sizes are far below the designed 6135 × 4900, so the window has to raise them.
  dir.Write("dunefold.ini",
            "[Form Data]\r\nfrmMain.Left=0\r\nfrmMain.Top=0\r\nfrmMain.Height=3000\r\n"
            "frmMain.Width=3000\r\n");
  WindowFixture f(dir.str());
  f.window->show();
  const QSize least = f.window->minimumSize();
  EXPECT_GE(least.width(), 400);
  EXPECT_EQ(least.height(), 300);
  EXPECT_EQ(f.window->size(), least);
  EXPECT_TRUE(testing::EndsBefore(f.Find("lblDesc"), f.Find("txtPath")));
  EXPECT_TRUE(testing::EndsBefore(f.Find("txtPath"), f.Find("Command1")));
  EXPECT_TRUE(testing::EndsBefore(f.Find("Frame1"), f.Find("Frame2")));
  for (const char* name : {"cmdAbout", "Frame2", "cmdGo", "lvMp3"})
    EXPECT_TRUE(testing::InsideParent(f.Find(name)));
}

TEST(MainWindowState, StartUpChoosesAutoDetectionWhenNoOtherMethodIs) {
  struct Case {
    TagMethod before, after;
    int writes;
  };
  // Only None becomes Auto, with exactly one write. A method that is already set is left alone and
  // not written again.
  for (const Case c :
       {Case{TagMethod::None, TagMethod::Auto, 1}, Case{TagMethod::Auto, TagMethod::Auto, 0},
        Case{TagMethod::Custom, TagMethod::Custom, 0}, Case{TagMethod::Copy, TagMethod::Copy, 0}}) {
    TempDir dir;
    WindowFixture f(dir.str());
    f.jobSettings.tags.method = c.before;
    // The counter is reset after the first construction, so only the writes made by the Reopen are
    // counted.
    f.jobSettings.setTagsCalls = 0;
    f.Reopen();
    EXPECT_EQ(f.jobSettings.tags.method, c.after);
    EXPECT_EQ(f.jobSettings.setTagsCalls, c.writes);
  }
}

TEST(MainWindowState, OnTopToggleSetsTheWindowAtOnce) {
  WindowFixture f;
  f.window->show();
  auto* onTop = f.Find<QPushButton>("chkOntop");
  EXPECT_FALSE(f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  onTop->click();
  EXPECT_TRUE(f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(f.window->OnTopChecked());
  // In Qt, changing window flags hides the widget, so the toggle has to show the window again.
  EXPECT_TRUE(f.window->isVisible());
  onTop->click();
  EXPECT_FALSE(f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(f.window->OnTopChecked());
}

TEST(MainWindowState, OutputFolderPlaceholderOutByClickBackWhenLeftEmpty) {
  WindowFixture f;
  f.window->show();
  // The window must be active for the focus changes below to deliver focus events to the line
  // edit.
  QApplication::setActiveWindow(f.window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
  auto* path = f.Find<QLineEdit>("txtPath");
  auto* presets = f.Find<QComboBox>("cmbPreset");
  const QString placeholder = QStringLiteral("<< same as input folder >>");

  // Tabbing in leaves it.
  presets->setFocus(Qt::OtherFocusReason);
  // Focus is moved away first, so this is a real focus-in by Tab. A Tab entry keeps the
  // placeholder; only a click removes it.
  path->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(path->text(), placeholder);

  QTest::mouseClick(path, Qt::LeftButton);
  EXPECT_EQ(path->text(), QString());
  // Leaving the line empty brings the placeholder back.
  presets->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(path->text(), placeholder) << "left empty: the placeholder comes back";

  QTest::mouseClick(path, Qt::LeftButton);
  QTest::keyClicks(path, QStringLiteral("/srv/mp3/"));
  presets->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(path->text().toStdString(), "/srv/mp3/");
  QTest::mouseClick(path, Qt::LeftButton);
  // A second click on a real path leaves it untouched.
  EXPECT_EQ(path->text().toStdString(), "/srv/mp3/") << "a click takes out only the placeholder";

  // Blanks are not empty; a placeholder in another letter case is no placeholder.
  path->setText(QStringLiteral("  "));
  presets->setFocus(Qt::TabFocusReason);
  // Blanks count as text, so leaving the line does not restore the placeholder.
  EXPECT_EQ(path->text().toStdString(), "  ");
  path->setText(QStringLiteral("<< Same as input folder >>"));
  QTest::mouseClick(path, Qt::LeftButton);
  // The placeholder match is case-sensitive, so this variant counts as ordinary text.
  EXPECT_EQ(path->text().toStdString(), "<< Same as input folder >>");
}

TEST(MainWindowState, BrowseSetsTheFolderCancelKeepsTheText) {
  WindowFixture f;
  auto* path = f.Find<QLineEdit>("txtPath");
  // Only one answer is queued. The second Browse gets none, which the fake treats as a cancel.
  f.fileDialogs.folderAnswers.push_back("/home/me/mp3/");
  f.Click("Command1");
  EXPECT_EQ(path->text().toStdString(), "/home/me/mp3/");
  f.Click("Command1");  // cancelled
  EXPECT_EQ(path->text().toStdString(), "/home/me/mp3/");
  EXPECT_EQ(f.fileDialogs.browseTitles,
            (std::vector<std::string>{"Select an output folder", "Select an output folder"}));
  // The folder dialog is owned by the main window.
  EXPECT_EQ(f.fileDialogs.owners[0], f.window.get());
}

TEST(MainWindowState, DialogButtonsOpenTheirDialogs) {
  WindowFixture f;
  f.Click("cmdConfig");
  f.Click("cmdConf");
  f.Click("cmdAbout");
  EXPECT_EQ(f.dialogs.opened,
            (std::vector<std::string>{"Locations", "Tag configuration", "About"}));
}

class PresetButtons : public ::testing::Test {
 protected:
  PresetButtons() {
    // The file has an empty line and a padded line. Loading drops the empty line but keeps the
    // padded one as written, as the first test shows.
    dir.Write("presets.cfg", "-V 2\r\n\r\n  -b 320  \r\n--preset standard\r\n");
    f = std::make_unique<WindowFixture>(dir.str());
    f->window->show();
    box = f->Find<QComboBox>("cmbPreset");
  }
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
    return items;
  }
  // Picks item `index` as the user does, with the arrow keys.
  void Pick(int index) {
    box->setFocus();
    // The box starts on a neighbour, so the wanted index is reached by a keystroke as a user
    // would. For index 0 it starts at 1 and presses Up; otherwise it starts one below and presses
    // Down.
    box->setCurrentIndex(index == 0 ? 1 : index - 1);
    QTest::keyClick(box, index == 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index);
  }

  // Members are destroyed in reverse order, so dir outlives the window fixture.
  TempDir dir;
  std::unique_ptr<WindowFixture> f;
  QComboBox* box = nullptr;
};

TEST_F(PresetButtons, LoadedAddedAndRemoved) {
  EXPECT_EQ(Items(), (std::vector<std::string>{"-V 2", "  -b 320  ", "--preset standard"}));
  EXPECT_EQ(box->currentText().toStdString(), "") << "the file does not touch the text";

  // "+" adds the text without its blanks, once; an empty line not at all.
  box->setEditText(QStringLiteral("  -q 2 "));
  f->Click("cmd_AddPreset");
  // The second "+" finds the trimmed line already present and adds nothing.
  f->Click("cmd_AddPreset");
  box->setEditText(QStringLiteral("   "));
  // A blank-only line trims to empty and is not added.
  f->Click("cmd_AddPreset");
  box->setEditText(QStringLiteral("  -q 2 "));
  EXPECT_EQ(Items(), (std::vector<std::string>{"-V 2", "  -b 320  ", "--preset standard", "-q 2"}));
  // "+" stores the trimmed copy but leaves the typed text in the box as it was.
  EXPECT_EQ(box->currentText().toStdString(), "  -q 2 ");

  // "-" after typing removes nothing.
  f->Click("cmd_RmvPreset");
  EXPECT_EQ(Items().size(), 4u);

  // Picking the third, "+" (it is there already) then "-": the picked one goes, the box
  // shows the one before.
  Pick(2);
  EXPECT_EQ(box->currentText().toStdString(), "--preset standard");
  // The picked line is already an item, so "+" adds nothing before "-" removes it.
  f->Click("cmd_AddPreset");
  f->Click("cmd_RmvPreset");
  EXPECT_EQ(Items(), (std::vector<std::string>{"-V 2", "  -b 320  ", "-q 2"}));
  EXPECT_EQ(box->currentText().toStdString(), "  -b 320  ");
  // Removing the first empties the box.
  Pick(0);
  f->Click("cmd_RmvPreset");
  EXPECT_EQ(Items().front(), "  -b 320  ");
  // After the first item is removed there is no item before it, so the box text becomes empty.
  EXPECT_EQ(box->currentText().toStdString(), "");

  f->Close();
  // The padded line keeps its blanks in the file; only lines added by "+" are trimmed.
  EXPECT_EQ(ReadFile(dir / "presets.cfg"), "  -b 320  \r\n-q 2\r\n");
}

// A preset must outlive a program that is killed before its window closes.
TEST_F(PresetButtons, PlusAndMinusWriteTheFileAtOnce) {
  const std::string path = dir / "presets.cfg";
  box->setEditText(QStringLiteral(" -q 0 "));
  f->Click("cmd_AddPreset");
  // The file is rewritten at this click, before any Close.
  EXPECT_EQ(ReadFile(path), "-V 2\r\n  -b 320  \r\n--preset standard\r\n-q 0\r\n");
  Pick(1);
  f->Click("cmd_RmvPreset");
  EXPECT_EQ(ReadFile(path), "-V 2\r\n--preset standard\r\n-q 0\r\n");
  // Writing succeeded, so no message was shown.
  EXPECT_TRUE(f->messages.shown.empty());
}

TEST_F(PresetButtons, DropDownAsWideAsTheWidestPreset) {
  const QString wide = QStringLiteral("--preset insane -q 0 --lowpass 22 --resample 48 -m j ") +
                       QStringLiteral("--noreplaygain --strictly-enforce-ISO --id3v2-only");
  box->setEditText(wide);
  f->Click("cmd_AddPreset");
  box->showPopup();
  // The expected width is the text's advance in the window font plus 30 pixels. The line was
  // chosen long enough to be wider than the box.
  const int expected = QFontMetrics(f->window->font()).horizontalAdvance(wide) + 30;
  EXPECT_GT(expected, box->width());
  EXPECT_EQ(box->view()->minimumWidth(), expected);
  box->hidePopup();
}

TEST(PresetDropDown, NoPresetsOpensAsWideAsTheBox) {
  WindowFixture f;
  f.window->show();
  auto* box = f.Find<QComboBox>("cmbPreset");
  box->showPopup();
  // When every line fits, the drop-down is given exactly the box's width.
  EXPECT_EQ(box->view()->minimumWidth(), box->width());
  box->hidePopup();
}

TEST(MainWindowState, UnreadablePresetsFileIsNotReplacedAtClosing) {
  TempDir dir;
  // A folder with the file's name exists but cannot be read as a file.
  const std::string presets = dir.MakeFolder("presets.cfg");  // exists, cannot be read
  WindowFixture f(dir.str());
  EXPECT_EQ(f.Find<QComboBox>("cmbPreset")->count(), 0);
  f.Close();
  EXPECT_TRUE(fs::is_directory(presets));
  // Failing on one file does not stop the other from being saved.
  EXPECT_TRUE(fs::exists(dir / "dunefold.ini")) << "the form state is still saved";
}

// Replaces the line that starts with `key` (up to its CR LF) by key + value.
void SetLine(std::string& text, const std::string& key, const std::string& value) {
  // Searching for CR LF plus the key means the key must begin a line that is not the first one.
  const auto start = text.find("\r\n" + key);
  ASSERT_NE(start, std::string::npos) << key;
  const auto end = text.find("\r\n", start + 2);
  // Everything from the key to the next CR LF is replaced, leaving the line ends around it intact.
  text.replace(start + 2, end - start - 2, key + value);
}

// Settings carried over from an older system hold Latin-1 bytes, which are no UTF-8:
// opening and closing the program gives them back byte for byte, so that a saved
// folder still names the same folder.
TEST(MainWindowState, BytesThatAreNoUtf8SurviveOpeningAndClosing) {
  TempDir dir;
  // A throwaway fixture closes at once, writing a default file whose keys are then edited.
  WindowFixture(dir.str()).Close();
  std::string ini = ReadFile(dir / "dunefold.ini");
  SetLine(ini, "frmMain.cmbPreset.Value=", "--tt Caf\xE9");
  SetLine(ini, "frmMain.txtPath.Value=", "C:\\Musik\\Caf\xE9\\");
  // A key for another form is appended. It must also come back unchanged after the window's own
  // save.
  ini += "dlgLocations.txtlame.Value=/opt/l\xE4me\r\n";
  const std::string presets = "--tt \xE9t\xE9\r\n-V 2\r\n\xC0\xAF odd\r\n";
  dir.Write("dunefold.ini", ini);
  dir.Write("presets.cfg", presets);

  {
    WindowFixture f(dir.str());
    EXPECT_EQ(f.Find<QComboBox>("cmbPreset")->count(), 3);
    f.Close();
    // The whole file must match byte for byte, including the key that is not the window's.
    EXPECT_EQ(ReadFile(dir / "dunefold.ini"), ini);
    EXPECT_EQ(ReadFile(dir / "presets.cfg"), presets);
    EXPECT_TRUE(f.messages.shown.empty());
  }

  // Edits around such a byte keep it; "+" stores the switch line's bytes.
  WindowFixture f(dir.str());
  auto* path = f.Find<QLineEdit>("txtPath");
  // The edit appends to text restored from the file, and the earlier byte must survive it.
  path->setText(path->text() + QStringLiteral("Neu\\"));
  // "+" stores the switch line restored from the ini file, with its original bytes.
  f.Click("cmd_AddPreset");
  EXPECT_EQ(ReadFile(dir / "presets.cfg"), presets + "--tt Caf\xE9\r\n");
  f.Close();
  SetLine(ini, "frmMain.txtPath.Value=", "C:\\Musik\\Caf\xE9\\Neu\\");
  EXPECT_EQ(ReadFile(dir / "dunefold.ini"), ini);
}

// A settings file reached through a link stays a link; the file it points to is saved.
TEST(MainWindowState, LinkedSettingsFilesStayLinks) {
  TempDir dir;
  const std::string realIni = dir.Write("dotfiles/dunefold.ini", "[Control Data]\r\n");
  const std::string realPresets = dir.Write("dotfiles/presets.cfg", "-V 2\r\n");
  const std::string folder = dir.MakeFolder("program");
  // One link is absolute and the other relative to the link's folder, so both kinds of link are
  // exercised.
  fs::create_symlink(realIni, folder + "/dunefold.ini");
  fs::create_symlink("../dotfiles/presets.cfg", folder + "/presets.cfg");
  WindowFixture f(folder);
  f.Find<QComboBox>("cmbPreset")->setEditText(QStringLiteral("-b 256"));
  f.Click("cmd_AddPreset");
  f.Close();
  EXPECT_TRUE(fs::is_symlink(folder + "/dunefold.ini"));
  EXPECT_TRUE(fs::is_symlink(folder + "/presets.cfg"));
  EXPECT_NE(ReadFile(realIni).find("frmMain.cmbPreset.Value=-b 256\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(realPresets), "-V 2\r\n-b 256\r\n");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
  // Only the two links remain, so saving wrote through them and left no temporary file in the
  // folder.
  EXPECT_EQ(entries, 2u) << "no temporary file is left beside the links";
}

// Something that is no regular file in a settings file's place: the window opens
// without waiting on it, says once which file it leaves alone and why, and never
// replaces it; the other file is saved as usual.
struct InTheWayCase {
  const char* name;
  const char* file;
  // For a fifo, opening it to read would block until a writer appears. The window must therefore
  // look at the file's type before opening it.
  bool fifo;  // else a folder
};

class SettingsFileInTheWay : public ::testing::TestWithParam<InTheWayCase> {};

TEST_P(SettingsFileInTheWay, IsLeftAloneWithAMessage) {
  const InTheWayCase& c = GetParam();
  TempDir dir;
  const std::string path = dir / c.file;
  if (c.fifo)
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  else
    dir.MakeFolder(c.file);
  // symlink_status reads the type without following anything, so it can be compared after closing.
  const auto type = fs::symlink_status(path).type();

  WindowFixture f(dir.str());
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].title, "DUNEFOLD");
  // An rfind starting at position 0 tests that the message begins with this text.
  EXPECT_EQ(f.messages.shown[0].text.rfind(path + " cannot be read (not a regular file); ", 0), 0u)
      << f.messages.shown[0].text;
  f.Find<QComboBox>("cmbPreset")->setEditText(QStringLiteral("-V 3"));
  f.Click("cmd_AddPreset");
  f.Close();
  EXPECT_EQ(f.messages.shown.size(), 1u) << "nothing more to say about a file left alone";
  EXPECT_EQ(fs::symlink_status(path).type(), type);

  const std::string other = std::string(c.file) == "presets.cfg" ? "dunefold.ini" : "presets.cfg";
  ASSERT_TRUE(fs::is_regular_file(dir / other));
  // "-V 3" lands in whichever file is free: as a preset line, or as the saved box text in the ini
  // file.
  EXPECT_NE(ReadFile(dir / other).find("-V 3"), std::string::npos);
}

// The test names come from each case's name field, for example FifoForThePresets.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsFileInTheWay,
    ::testing::Values(InTheWayCase{"FifoForTheFormState", "dunefold.ini", true},
                      InTheWayCase{"FifoForThePresets", "presets.cfg", true},
                      InTheWayCase{"FolderForTheFormState", "dunefold.ini", false},
                      InTheWayCase{"FolderForThePresets", "presets.cfg", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MainWindowState, APresetThatCannotBeSavedIsSaid) {
  TempDir dir;
  WindowFixture f(dir.str());
  // The folder goes away under the running program: "+" cannot write the file.
  fs::remove_all(dir.path());
  f.Find<QComboBox>("cmbPreset")->setEditText(QStringLiteral("-V 4"));
  f.Click("cmd_AddPreset");
  ASSERT_EQ(f.messages.shown.size(), 1u);
  // The message starts with a fixed sentence and names the presets path, which the next check
  // looks for.
  EXPECT_EQ(f.messages.shown[0].text.rfind("The switch presets could not be saved.\n", 0), 0u);
  EXPECT_NE(f.messages.shown[0].text.find(PresetsPath(f)), std::string::npos)
      << f.messages.shown[0].text;
  // The folder is made again before f and dir are destroyed at the end of the test.
  fs::create_directories(dir.path());
}

}  // namespace
}  // namespace dunefold
