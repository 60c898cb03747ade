/*
 * Runs the main window over a real DialogSet, with the file dialogs, message boxes, launcher and
 * link opener faked. It checks that saved tag settings reach the job script. It checks that
 * closing the window unloads the dialogs without saving unconfirmed edits. It also checks that
 * each button opens its dialog modally over the window, and that the on-top option reaches every
 * dialog. Program::Restart stops and starts both objects over the same folder, so settings survive
 * only through the form state file.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "dialog_test_support.h"
#include "jobs/job_command.h"
#include "settings/form_state.h"
#include "ui/dialogs/locations_dialog.h"
#include "ui/dialogs/tag_dialog.h"
#include "ui/main_window.h"

namespace dunefold {
namespace {

using testing::Child;
using testing::Click;
using testing::ReadFile;
using testing::TempDir;
using testing::WhenModal;

// The program as it runs: the main window over the real dialogs, the platform faked.
struct Program {
  Program() { Start(); }
  ~Program() { Stop(); }

  void Start() {
    DialogSetConfig config;
    config.programFolder = folder.str();
    config.formStateFile = FormStatePathIn(folder.str());
    // The temp folder path needs its trailing slash here, since nothing adds one.
    config.tempFolder = folder.MakeFolder("temp") + "/";
    dialogs = std::make_unique<DialogSet>(
        config, DialogSetServices{&fileDialogs, &messages, &launcher, &links});
    // The same dialog set fills two of the window's service slots.
    window = std::make_unique<MainWindow>(
        folder.str(), MainWindowServices{&fileDialogs, &messages, &launcher, dialogs.get(),
                                         dialogs.get(), nullptr, testing::FindsEveryTool});
    window->show();
  }
  void Stop() {
    // The window is closed before anything is reset, so its close handling runs while the dialog
    // set still exists.
    if (window) window->close();
    window.reset();
    dialogs.reset();
  }
  void Restart() {
    Stop();
    Start();
  }
  template <typename T = QWidget>
  T* Find(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  void Press(const char* button) const { Find<QAbstractButton>(button)->click(); }
  std::string Ini() const { return ReadFile(FormStatePathIn(folder.str())); }

  TempDir folder;
  testing::FakeFileDialogs fileDialogs;
  testing::FakeMessageBoxes messages;
  testing::FakeLauncher launcher;
  testing::RecordingLinkOpener links;
  std::unique_ptr<DialogSet> dialogs;
  std::unique_ptr<MainWindow> window;
};

TEST(DialogsInTheProgram, AnEncodeWithTaggingUsesTheSavedDialogSettings) {
  Program p;
  // Queued before the cmdConfig press; the act runs once the Locations dialog is modal.
  WhenModal([](QDialog& d) {
    Child<QLineEdit>(d, "txttag")->setText(QStringLiteral("/opt/tag tools/dunefold-tag"));
    Click(d, "OKButton");
  });
  p.Press("cmdConfig");
  WhenModal([](QDialog& d) {
    Child<QRadioButton>(d, "optCustom")->click();
    Child<QLineEdit>(d, "txtScheme")->setText(QStringLiteral("N - T"));
    Child<QLineEdit>(d, "txtAlbum")->setText(QStringLiteral("Live"));
    // The padded artist is expected trimmed to 'The Band', both in the command line and in the
    // stored settings.
    Child<QLineEdit>(d, "txtArtist")->setText(QStringLiteral("  The Band "));
    Child<QComboBox>(d, "cmbGenre")->setCurrentText(QStringLiteral("Rock"));
    Child<QCheckBox>(d, "chkOpts")->click();
    Child<QLineEdit>(d, "txtOpts")->setText(QStringLiteral("--v2"));
    Click(d, "cmdOK");
  });
  p.Press("cmdConf");
  ASSERT_EQ(p.dialogs->LoadedLocations(), nullptr);
  ASSERT_EQ(p.dialogs->LoadedTag(), nullptr);

  TempDir music;
  // Each value is single-quoted, the options from txtOpts follow the genre, and the MP3 path is
  // built from the WAV's name.
  const std::string expectedLine =
      "'/opt/tag tools/dunefold-tag' --auto --scheme 'N - T' --album 'Live' --artist 'The Band' "
      "--genre 'Rock' --v2 '" +
      (music / "01 Intro.mp3") + "'\n";
  music.Write("01 Intro.wav", testing::kWaveStart);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    // The check box is set on every run, because a restart makes a new window.
    p.Find<QCheckBox>("chkTag")->setChecked(true);
    // The fake answers one open dialog with one file from the music folder, whose path ends in a
    // slash.
    p.fileDialogs.openAnswers.push_back({1, {"01 Intro.wav"}, music.str() + "/", false});
    p.Press("cmdAdd");
    p.Press("cmdGo");
    ASSERT_TRUE(p.messages.shown.empty());
    // The script is read from the job folder under the program folder, in the native dialect.
    const std::string script = ReadFile(JobScriptPath(p.folder.str(), NativeDialect()));
    EXPECT_NE(script.find(expectedLine), std::string::npos) << script;
    EXPECT_EQ(p.dialogs->Tags().artist, "The Band") << "the cleaned text is written back";
    // The first job has ended (the terminal removes its files), so the second may write
    // the same MP3.
    std::filesystem::remove_all(p.folder.path() / "jobs");
    p.Restart();  // the settings come back from the form state file
  }
}

TEST(DialogsInTheProgram, StartChoosesAutoDetectionAndClosingUnloadsWithoutSaving) {
  Program p;
  EXPECT_EQ(p.dialogs->Tags().method, TagMethod::Auto) << "the start reads the tag method";
  // Loading the dialog does not show it.
  TagDialog* tag = &p.dialogs->LoadTag();
  EXPECT_FALSE(tag->isVisible());
  // With no saved settings, Auto is chosen and the scheme box is disabled.
  EXPECT_TRUE(Child<QRadioButton>(*tag, "optAuto")->isChecked());
  EXPECT_FALSE(Child<QLineEdit>(*tag, "txtScheme")->isEnabled());

  // Edits that no OK confirmed: a cleaned tag text and a hidden Locations dialog.
  TagSettings tags = p.dialogs->Tags();
  tags.album = "Not saved";
  p.dialogs->SetTags(tags);
  // Text typed into the hidden, loaded Locations dialog counts at once for Tools().
  Child<QLineEdit>(p.dialogs->LoadLocations(), "txtlame")->setText(QStringLiteral("unsaved"));
  EXPECT_EQ(p.dialogs->Tools()[Tool::Lame], "unsaved") << "a loaded dialog's text is in force";

  p.window->close();
  EXPECT_EQ(p.dialogs->LoadedTag(), nullptr);
  EXPECT_EQ(p.dialogs->LoadedLocations(), nullptr);
  const std::string ini = p.Ini();
  EXPECT_NE(ini.find("frmMain.txtPath.Value="), std::string::npos) << "the window saved itself";
  // No frmTag or dlgLocations keys are written, because no OK confirmed those edits; the window's
  // own keys are.
  EXPECT_EQ(ini.find("frmTag."), std::string::npos) << ini;
  EXPECT_EQ(ini.find("dlgLocations."), std::string::npos) << ini;
  p.Restart();
  // After the restart, the unsaved album and lame path are gone: the album is empty and lame has
  // its default.
  EXPECT_EQ(p.dialogs->Tags().album, "");
  EXPECT_EQ(p.dialogs->Tools()[Tool::Lame], DefaultToolPaths(NativeDialect())[Tool::Lame]);
}

TEST(DialogsInTheProgram, ButtonsOpenTheirDialogsModallyOverTheWindow) {
  struct Case {
    const char* button;
    const char* dialog;
    const char* close;
    bool focusesList;
  };
  // Each case gives the button, the dialog's object name, the button that closes it, and whether
  // focus should land on the list.
  const Case cases[] = {{"cmdConfig", "dlgLocations", "OKButton", true},
                        {"cmdConfig", "dlgLocations", "CancelButton", true},
                        {"cmdConf", "frmTag", "cmdOK", true},
                        {"cmdConf", "frmTag", "cmdCancel", true},
                        {"cmdAbout", "frmAbout", "cmdOK", false}};
  Program p;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + " " + c.close);
    // Focus is moved to the path box first, so finding it on lvMp3 afterwards shows the window
    // moved it there.
    p.Find<QWidget>("txtPath")->setFocus();
    bool seen = false;
    // Captures by reference are live, because the act runs inside Press while the dialog is modal.
    WhenModal([&](QDialog& d) {
      seen = true;
      EXPECT_EQ(d.objectName().toStdString(), c.dialog);
      EXPECT_EQ(d.parentWidget(), p.window.get());
      EXPECT_TRUE(d.isModal());
      Click(d, c.close);
    });
    p.Press(c.button);
    EXPECT_TRUE(seen);
    if (c.focusesList) {
      EXPECT_EQ(p.window->focusWidget(), p.Find<QWidget>("lvMp3"));
    }
  }
}

TEST(DialogsInTheProgram, OnTopReachesEveryDialogAsItLoads) {
  Program p;
  p.Find<QAbstractButton>("chkOntop")->click();
  p.window->show();
  for (const char* button : {"cmdConfig", "cmdConf", "cmdAbout"}) {
    SCOPED_TRACE(button);
    bool onTop = false;
    WhenModal([&](QDialog& d) {
      onTop = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      // Rejecting closes the dialog, so WhenModal records no failure.
      d.reject();
    });
    p.Press(button);
    EXPECT_TRUE(onTop);
  }
}

}  // namespace
}  // namespace dunefold
