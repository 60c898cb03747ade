/*
 * Drives the tag configuration dialog through a fixture whose WhenModal callback runs while
 * ShowTagConfiguration blocks, so clicks and keys happen inside the modal show. The fixture
 * records message boxes, started programs and the saved settings text. The tests check these after
 * the dialog returns, or after Restart reloads the settings. Other tests call LayOutTagDialog
 * directly with twip widths, and TagHelpScript and TagHelpScriptPath for the help script. They
 * also check the file the help button writes and, on POSIX, run it.
 */
#include "ui/dialogs/tag_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "dialog_test_support.h"
#include "forms/tag_dialog_rules.h"
#include "forms/twips.h"

namespace dunefold {
namespace {

using testing::Child;
using testing::Click;
using testing::DialogFixture;
using testing::Press;
using testing::ReadFile;
using testing::WhenModal;

// Sets the text only when Child finds a line edit of that name; otherwise nothing happens, so a
// wrong name shows up later as a failed expectation rather than a crash.
void Type(QDialog& dialog, const char* box, const char* text) {
  if (auto* edit = Child<QLineEdit>(dialog, box)) edit->setText(QString::fromUtf8(text));
}

// Reads the Base role of the box's own palette, which the enabling rules set; the next two helpers
// give the application's active colours it is compared against.
QColor Back(const QLineEdit* box) { return box->palette().color(QPalette::Base); }
QColor TextBackground() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }
QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

// The box is usable on the text background, or greyed on the button face.
void ExpectEditable(const QLineEdit* box, bool editable) {
  // ASSERT returns from this helper only, so the calling test goes on after a null box; the trace
  // puts the box name on every failure below.
  ASSERT_NE(box, nullptr);
  SCOPED_TRACE(box->objectName().toStdString());
  EXPECT_EQ(box->isEnabled(), editable);
  EXPECT_EQ(Back(box), editable ? TextBackground() : ButtonFace());
}

TEST(TagDialog, OkWithACustomSchemeLeftEmptyIsRefusedWithItsMessage) {
  DialogFixture f;
  WhenModal([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Tag configuration"));
    Child<QRadioButton>(d, "optCustom")->click();
    Type(d, "txtArtist", "The Band");
    Click(d, "cmdOK");
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    // Exactly one box, owned by the dialog itself, as the owners check below shows.
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0],
              (MessageBoxContent{"DUNEFOLD",
                                 "Please enter your custom filename scheme or select auto-detect",
                                 MessageButtons::Ok}));
    EXPECT_EQ(f.messages.owners[0], &d);
    EXPECT_EQ(f.Ini(), "") << "nothing is saved";
    // A scheme of spaces passes the check.
    Type(d, "txtScheme", "  ");
    Click(d, "cmdOK");
    EXPECT_FALSE(d.isVisible());
  });
  // Blocks until the queued callback closes the dialog; the message count still at one proves the
  // second OK raised no box.
  f.dialogs->ShowTagConfiguration(nullptr);
  EXPECT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.dialogs->LoadedTag(), nullptr) << "OK unloads the dialog";
  // Tags reads the values that OK kept, though the dialog itself is gone.
  const TagSettings saved = f.dialogs->Tags();
  EXPECT_EQ(saved.method, TagMethod::Custom);
  EXPECT_EQ(saved.artist, "The Band");

  // With auto detection or copied tags, an empty scheme is no matter.
  for (const char* option : {"optAuto", "optCopyTags"}) {
    SCOPED_TRACE(option);
    // Each pass opens a new modal show, empties the scheme before choosing the option, and OK must
    // close it with no new message; the loop ends on optCopyTags, hence Copy below.
    WhenModal([option](QDialog& d) {
      Type(d, "txtScheme", "");
      Child<QRadioButton>(d, option)->click();
      Click(d, "cmdOK");
      EXPECT_FALSE(d.isVisible());
    });
    f.dialogs->ShowTagConfiguration(nullptr);
    EXPECT_EQ(f.messages.shown.size(), 1u);
  }
  EXPECT_EQ(f.dialogs->Tags().method, TagMethod::Copy);
}

// The Alt keys of the Windows dialog work here too: Alt+U chooses the custom scheme
// (its rule enables the scheme box), Alt+O checks the other options, Alt+F clears the
// fields.
TEST(TagDialog, AltKeysWorkTheirControls) {
  DialogFixture f;
  WhenModal([](QDialog& d) {
    d.activateWindow();
    // Key clicks reach the active window, so the dialog must be active before its Alt shortcuts
    // can work.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    Type(d, "txtArtist", "The Band");
    QTest::keyClick(&d, Qt::Key_U, Qt::AltModifier);
    // qWaitFor keeps the event loop running until the check holds or its timeout ends, since the
    // shortcut may act after the key event returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Child<QRadioButton>(d, "optCustom")->isChecked(); }));
    ExpectEditable(Child<QLineEdit>(d, "txtScheme"), true);
    QTest::keyClick(&d, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Child<QCheckBox>(d, "chkOpts")->isChecked(); }));
    ExpectEditable(Child<QLineEdit>(d, "txtOpts"), true);
    QTest::keyClick(&d, Qt::Key_F, Qt::AltModifier);
    // Alt+F is shown to clear the artist typed at the start.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Child<QLineEdit>(d, "txtArtist")->text().isEmpty(); }));
    Click(d, "cmdCancel");
  });
  f.dialogs->ShowTagConfiguration(nullptr);
}

TEST(TagDialog, EnablingRulesFollowTheClicksAndComeBackAfterARestart) {
  struct Case {
    const char* option;
    TagMethod method;
    bool otherOptions;
  };
  // Auto and Custom each appear with the options box both checked and unchecked, and Copy with it
  // checked, so both checkbox states are saved and restored.
  const Case cases[] = {{"optAuto", TagMethod::Auto, true},
                        {"optCustom", TagMethod::Custom, false},
                        {"optCopyTags", TagMethod::Copy, true},
                        {"optCustom", TagMethod::Custom, true},
                        {"optAuto", TagMethod::Auto, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + (c.otherOptions ? " with" : " without") + " options");
    // A new fixture per case, so the first-run defaults below are seen five times.
    DialogFixture f;
    WhenModal([&c](QDialog& d) {
      // First run: auto detection, the scheme and the options greyed.
      EXPECT_TRUE(Child<QRadioButton>(d, "optAuto")->isChecked());
      ExpectEditable(Child<QLineEdit>(d, "txtScheme"), false);
      ExpectEditable(Child<QLineEdit>(d, "txtOpts"), false);
      // Every click applies the rules at once.
      Child<QRadioButton>(d, "optCustom")->click();
      ExpectEditable(Child<QLineEdit>(d, "txtScheme"), true);
      Child<QRadioButton>(d, "optCopyTags")->click();
      ExpectEditable(Child<QLineEdit>(d, "txtScheme"), false);
      Child<QCheckBox>(d, "chkOpts")->click();
      ExpectEditable(Child<QLineEdit>(d, "txtOpts"), true);
      Child<QCheckBox>(d, "chkOpts")->click();
      ExpectEditable(Child<QLineEdit>(d, "txtOpts"), false);

      // The scheme and options text are typed whatever the greying, and all cases save them: with
      // optAuto the scheme "N - T" is kept though its box is disabled.
      Child<QRadioButton>(d, c.option)->click();
      Type(d, "txtScheme", "N - T");
      // chkOpts was clicked twice above, so it is unchecked here and one click checks it.
      if (c.otherOptions) Child<QCheckBox>(d, "chkOpts")->click();
      Type(d, "txtOpts", "--nocase");
      Click(d, "cmdOK");
    });
    f.dialogs->ShowTagConfiguration(nullptr);

    f.Restart();
    const TagSettings tags = f.dialogs->Tags();
    EXPECT_EQ(tags.method, c.method);
    EXPECT_EQ(tags.otherOptionsWanted, c.otherOptions);
    EXPECT_EQ(tags.scheme, "N - T");
    EXPECT_EQ(tags.otherOptions, "--nocase");
    // LoadTag gives a loaded dialog that is not shown, filled from the reloaded settings.
    TagDialog* dialog = &f.dialogs->LoadTag();
    EXPECT_EQ(dialog->Settings(), tags) << "the loaded dialog holds what the store gave";
    EXPECT_TRUE(Child<QRadioButton>(*dialog, c.option)->isChecked());
    ExpectEditable(Child<QLineEdit>(*dialog, "txtScheme"), c.method == TagMethod::Custom);
    ExpectEditable(Child<QLineEdit>(*dialog, "txtOpts"), c.otherOptions);
  }
}

TEST(TagDialog, ACancelBeforeAnyOkStillLeavesAutoDetectionChosen) {
  DialogFixture f;
  WhenModal([](QDialog& d) {
    // Copy is chosen but cancelled, so the first-run Auto stays, and a later LoadTag still greys
    // the scheme box.
    Child<QRadioButton>(d, "optCopyTags")->click();
    Click(d, "cmdCancel");
  });
  f.dialogs->ShowTagConfiguration(nullptr);
  EXPECT_EQ(f.dialogs->Tags().method, TagMethod::Auto);
  ExpectEditable(Child<QLineEdit>(f.dialogs->LoadTag(), "txtScheme"), false);
}

TEST(TagDialog, ClearAllFieldsEmptiesTheFiveFieldsAndNothingElse) {
  DialogFixture f;
  TagSettings set;
  set.method = TagMethod::Custom;
  set.scheme = "A - T";
  set.otherOptionsWanted = true;
  set.otherOptions = "--v2";
  set.album = "Live";
  set.artist = "The Band";
  set.year = "1999";
  set.genre = "Dune Rock";
  set.comment = "ripped";
  // SetTags fills the store and an untouched OK saves it, so the ini text saved below belongs to
  // these values.
  f.dialogs->SetTags(set);
  WhenModal([](QDialog& d) { Click(d, "cmdOK"); });
  f.dialogs->ShowTagConfiguration(nullptr);
  const std::string saved = f.Ini();

  WhenModal([&](QDialog& d) {
    Click(d, "cmdClear");
    TagSettings cleared = set;
    // Clear empties album, artist, year, genre and comment only; the method, scheme and options
    // stay as set.
    cleared.album = cleared.artist = cleared.year = cleared.genre = cleared.comment = "";
    // The modal dialog is the TagDialog, so its live Settings can be read before any OK.
    EXPECT_EQ(static_cast<TagDialog&>(d).Settings(), cleared);
    // The genre combo's edit text is emptied too, not only its settings value.
    EXPECT_EQ(Child<QComboBox>(d, "cmbGenre")->currentText(), QString());
    EXPECT_EQ(f.Ini(), saved) << "nothing is saved until OK";
    Click(d, "cmdCancel");
  });
  f.dialogs->ShowTagConfiguration(nullptr);
  EXPECT_EQ(f.dialogs->Tags(), set) << "the cancelled clearing is dropped";
}

TEST(TagDialog, EscIsCancelAndTheCloseBoxDropsEditsToo) {
  DialogFixture f;
  for (const char* how : {"Esc", "close box"}) {
    SCOPED_TRACE(how);
    WhenModal([how](QDialog& d) {
      Type(d, "txtAlbum", "Unsaved");
      // Focus is put in a box so that Esc goes through the dialog's normal key handling.
      Child<QLineEdit>(d, "txtAlbum")->setFocus();
      if (std::string_view(how) == "Esc")
        Press(d, Qt::Key_Escape);
      else
        d.close();
    });
    f.dialogs->ShowTagConfiguration(nullptr);
    EXPECT_EQ(f.dialogs->Tags().album, "");
  }
  // Neither way of closing wrote anything.
  EXPECT_EQ(f.Ini(), "");
  // Enter is OK, also from the genre box.
  WhenModal([](QDialog& d) {
    Type(d, "txtYear", "2001");
    // Return in the year box accepts the dialog like OK.
    Child<QLineEdit>(d, "txtYear")->setFocus();
    Press(d, Qt::Key_Return);
  });
  f.dialogs->ShowTagConfiguration(nullptr);
  WhenModal([](QDialog& d) {
    auto* genre = Child<QComboBox>(d, "cmbGenre");
    genre->setFocus();
    // The keys go to whatever widget holds the focus, as a user's typing would.
    QTest::keyClicks(d.focusWidget(), QStringLiteral("Dune Rock"));
    Press(d, Qt::Key_Return);
  });
  f.dialogs->ShowTagConfiguration(nullptr);
  // Restart shows that both Return presses saved their values.
  f.Restart();
  EXPECT_EQ(f.dialogs->Tags().year, "2001");
  EXPECT_EQ(f.dialogs->Tags().genre, "Dune Rock");
}

TEST(TagDialog, KeyboardOrderRunsFromOkToTheOptionsText) {
  DialogFixture f;
  TagDialog& d = f.dialogs->LoadTag();
  std::vector<std::string> order;
  QWidget* w = Child<QWidget>(d, "cmdOK");
  // Walks the focus chain from cmdOK, keeping named widgets that take Tab focus; the cap of 40
  // ends the loop if the chain never comes back to cmdOK.
  do {
    if (!w->objectName().isEmpty() && w->focusPolicy() & Qt::TabFocus)
      order.push_back(w->objectName().toStdString());
    w = w->nextInFocusChain();
  } while (w != Child<QWidget>(d, "cmdOK") && order.size() < 40);
  const std::vector<std::string> expected = {"cmdOK",       "cmdCancel", "cmdClear",  "txtArtist",
                                             "txtAlbum",    "txtYear",   "cmbGenre",  "txtComment",
                                             "cmdTagHelp",  "optAuto",   "optCustom", "txtScheme",
                                             "optCopyTags", "chkOpts",   "txtOpts"};
  EXPECT_EQ(order, expected);
}

TEST(TagDialog, GenreListOffersTheNamesInOrderAndKeepsTypedText) {
  // The list has 148 names and is sorted without regard to case, so each neighbouring pair is
  // compared in lower case.
  ASSERT_EQ(kGenreNames.size(), 148u);
  EXPECT_EQ(kGenreNames.front(), "A capella");
  EXPECT_EQ(kGenreNames.back(), "Vocal");
  const auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  for (std::size_t i = 1; i < kGenreNames.size(); ++i)
    EXPECT_LT(lower(kGenreNames[i - 1]), lower(kGenreNames[i])) << kGenreNames[i];
  // These exact spellings must be in the list as stored.
  for (const char* name : {"Contemporary C", "Christian Gangsta", "Drum & Bass", "Psychadelic"})
    EXPECT_NE(std::find(kGenreNames.begin(), kGenreNames.end(), name), kGenreNames.end()) << name;

  DialogFixture f;
  auto* genre = Child<QComboBox>(f.dialogs->LoadTag(), "cmbGenre");
  ASSERT_NE(genre, nullptr);
  EXPECT_EQ(genre->currentText(), QString()) << "empty at first";
  ASSERT_EQ(genre->count(), 148);
  for (int i = 0; i < genre->count(); ++i)
    EXPECT_EQ(genre->itemText(i).toStdString(), kGenreNames[static_cast<std::size_t>(i)]);
  // Index 33 is Contemporary C, and Tags reads the combo's current text at once, with no OK.
  genre->setCurrentIndex(33);
  EXPECT_EQ(f.dialogs->Tags().genre, "Contemporary C");
  // Typed text is neither matched to a listed name nor changed in case.
  genre->setEditText(QStringLiteral("rock"));
  EXPECT_EQ(f.dialogs->Tags().genre, "rock") << "typed text is kept as typed";
}

TEST(TagDialog, SizeRuleAtWidth6845) {
  // At 6845 twips, 2000 more than the narrowest 4845, the field grows by the same 2000 from 3615
  // to 5615, and OK moves right by half of it, from 1022.5 to 2022.5; Cancel stays 1460 to its
  // right.
  const TagDialogLayout wide = LayOutTagDialog(6845);
  EXPECT_EQ(wide.windowWidth, 6845);
  EXPECT_EQ(wide.windowHeight, 5300);
  EXPECT_EQ(wide.frameWidth, 6600);
  EXPECT_EQ(wide.fieldWidth, 5615);
  EXPECT_EQ(wide.optionsWidth, 4155);
  EXPECT_EQ(wide.helpLeft, 5000);
  EXPECT_EQ(wide.okLeft, 2022.5);
  EXPECT_EQ(wide.cancelLeft, 3482.5);
  // Widths below the least are raised to 4845 before anything is derived from them.
  const TagDialogLayout narrow = LayOutTagDialog(3000);
  EXPECT_EQ(narrow.windowWidth, 4845) << "snaps back to the narrowest";
  EXPECT_EQ(narrow.fieldWidth, 3615) << "the designed field width";
  EXPECT_EQ(narrow.okLeft, 1022.5);

  // On screen: the window keeps its height and its least width, and its parts follow.
  DialogFixture f;
  TagDialog& d = f.dialogs->LoadTag();
  d.show();
  const int height = d.height();
  // The shown client height is 410 twips less than the layout's 5300 window height, and the client
  // width 120 less than the outer width, as 6725 for 6845 shows below.
  EXPECT_EQ(height, TwipsToPixels(5300 - 410));
  // The narrowest is the designed 4845 twips, or wider where its captions need more.
  const double least = LayOutTagDialog(0, d.CaptionWidths()).minWidth;
  EXPECT_GE(least, 4845);
  // A resize narrower than the least and taller than designed is held to the least width and the
  // fixed height.
  d.resize(100, 900);
  EXPECT_EQ(d.width(), TwipsToPixels(least - 120));
  EXPECT_EQ(d.height(), height);
  d.resize(TwipsToPixels(6725), height);  // 6845 twips outside
  EXPECT_EQ(d.height(), height);
  // The layout is worked out again from the actual width plus the 120 frame twips; widths may be
  // off by a pixel from rounding, hence EXPECT_NEAR.
  const TagDialogLayout layout = LayOutTagDialog(PixelsToTwips(d.width()) + 120, d.CaptionWidths());
  EXPECT_NEAR(Child<QLineEdit>(d, "txtArtist")->width(), TwipsToPixels(layout.fieldWidth), 1);
  EXPECT_NEAR(Child<QComboBox>(d, "cmbGenre")->width(), TwipsToPixels(layout.fieldWidth), 1);
  EXPECT_NEAR(Child<QLineEdit>(d, "txtOpts")->width(), TwipsToPixels(layout.optionsWidth), 1);
  EXPECT_NEAR(Child<QWidget>(d, "Frame1")->width(), TwipsToPixels(layout.frameWidth), 1);
  EXPECT_EQ(Child<QPushButton>(d, "cmdTagHelp")->x(), TwipsToPixels(layout.helpLeft));
  EXPECT_EQ(Child<QPushButton>(d, "cmdOK")->x(), TwipsToPixels(layout.okLeft));
  EXPECT_EQ(Child<QPushButton>(d, "cmdCancel")->x(), TwipsToPixels(layout.cancelLeft));
  // The scheme box spans the pixels between twip positions 2300 and 2300 + 2155, whatever the
  // window width.
  EXPECT_EQ(Child<QLineEdit>(d, "txtScheme")->width(),
            TwipsToPixels(2300 + 2155) - TwipsToPixels(2300))
      << "the scheme box keeps its width";
}

// The help script of a Windows host, byte for byte.
TEST(TagHelp, WindowsScriptWithAndWithoutThePause) {
  // Batch scripts use CRLF, change to the folder's drive before cd, and quote both folder and
  // tool; the last argument adds or drops the final pause line.
  EXPECT_EQ(TagHelpScript("C:\\Apps\\Encoder", "tag.exe", Dialect::Batch, true),
            "@echo off\r\nC:\r\ncd \"C:\\Apps\\Encoder\"\r\n\"tag.exe\" --help | more\r\npause");
  EXPECT_EQ(TagHelpScript("C:\\Apps\\Encoder", "tag.exe", Dialect::Batch, false),
            "@echo off\r\nC:\r\ncd \"C:\\Apps\\Encoder\"\r\n\"tag.exe\" --help | more");
  // The drive line comes from the folder, not the tool, and the % in the tool path is doubled.
  EXPECT_EQ(TagHelpScript("C:\\", "D:\\100% Tools\\tag.exe", Dialect::Batch, false),
            "@echo off\r\nC:\r\ncd \"C:\\\"\r\n\"D:\\100%% Tools\\tag.exe\" --help | more")
      << "cmd would expand a lone %";
  // The name is joined to the folder as given, so the folder already ends in its separator.
  EXPECT_EQ(TagHelpScriptPath("C:\\Temp\\", Dialect::Batch), "C:\\Temp\\help.bat");
  EXPECT_EQ(TagHelpScriptPath("/tmp/", Dialect::Sh), "/tmp/help.sh");
}

// Each case first writes an older script at the same place, proving the button replaces it; the
// written file also ends with a line break that the bare TagHelpScript result lacks.
TEST(TagHelp, ButtonWritesTheScriptIntoTheTempFolderAndStartsIt) {
  struct Case {
    Dialect dialect;
    std::string programFolder;
    std::string file;
    std::string bytes;
  };
  const Case cases[] = {
      {Dialect::Batch, "C:\\Apps\\Encoder", "help.bat",
       "@echo off\r\nC:\r\ncd \"C:\\Apps\\Encoder\"\r\n\"tag.exe\" --help | more\r\npause\r\n"},
      {Dialect::Sh, "/home/me/.config/dunefold", "help.sh",
       "#!/bin/sh\ncd '/home/me/.config/dunefold'\n'dunefold-tag' --help | more\n"
       "printf 'Press Enter to continue . . . '; read -r _\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DialogFixture f(c.dialect, c.programFolder);
    const std::string path = f.tempFolder + c.file;
    f.folder.Write("temp/" + c.file, "an older help script");
    WhenModal([&](QDialog& d) {
      Click(d, "cmdTagHelp");
      EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
      Click(d, "cmdCancel");
    });
    f.dialogs->ShowTagConfiguration(nullptr);
    EXPECT_EQ(ReadFile(path), c.bytes);
    // The launcher was asked to start exactly the written script, and no message was shown.
    EXPECT_EQ(f.launcher.started, std::vector<std::string>{path});
    EXPECT_TRUE(f.messages.shown.empty());
  }
}

TEST(TagHelp, UsesTheSavedTagPathAndReportsAFailedStart) {
  DialogFixture f(Dialect::Batch, "D:\\Enc");
  WhenModal([](QDialog& d) {
    // Saving txttag in the locations dialog makes the help script call that path instead of
    // tag.exe, while cd still uses the program folder D:\Enc and drive D:.
    Type(d, "txttag", "E:\\Tag Tools\\tag.exe");
    Click(d, "OKButton");
  });
  f.dialogs->ShowLocations(nullptr);
  ASSERT_EQ(f.dialogs->LoadedLocations(), nullptr);
  // The launcher's failure text becomes the one program message, after the script is written.
  f.launcher.answer = Status::Failure("No terminal program was found.");
  WhenModal([](QDialog& d) {
    Click(d, "cmdTagHelp");
    Click(d, "cmdCancel");
  });
  f.dialogs->ShowTagConfiguration(nullptr);
  EXPECT_EQ(
      ReadFile(f.tempFolder + "help.bat"),
      "@echo off\r\nD:\r\ncd \"D:\\Enc\"\r\n\"E:\\Tag Tools\\tag.exe\" --help | more\r\npause\r\n");
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0], ProgramMessage("No terminal program was found."));
}

#ifndef _WIN32
// The POSIX script really runs: it changes into the program folder and shows the
// tool's help, whatever the tool's path holds.
TEST(TagHelp, PosixScriptRunsTheToolsHelp) {
  DialogFixture f(Dialect::Sh);
  // The tool's folder name holds an apostrophe to test the single quoting; owner_all makes the
  // tool executable.
  const std::string tool =
      f.folder.Write("it's tools/dunefold-tag", "#!/bin/sh\necho \"help of $0: $1 in $(pwd)\"\n");
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  WhenModal([&](QDialog& d) {
    Child<QLineEdit>(d, "txttag")->setText(QString::fromStdString(tool));
    Click(d, "OKButton");
  });
  f.dialogs->ShowLocations(nullptr);
  WhenModal([](QDialog& d) {
    Click(d, "cmdTagHelp");
    Click(d, "cmdCancel");
  });
  f.dialogs->ShowTagConfiguration(nullptr);
  ASSERT_EQ(f.launcher.started.size(), 1u);

  // Enter answers the closing prompt.
  const std::string command = "echo | sh '" + f.launcher.started[0] + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // pclose returns 0 only when the script exited with status 0.
  EXPECT_EQ(pclose(pipe), 0) << output;
  // The tool prints its own path, its first argument and the working folder, which must be the
  // fixture's folder; the prompt has no trailing newline.
  EXPECT_EQ(output, "help of " + tool + ": --help in " + f.folder.str() +
                        "\nPress Enter to continue . . . ");
}
#endif

}  // namespace
}  // namespace dunefold
