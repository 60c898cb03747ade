// What the desktop program's dialogs save with OK is what dunefold-cli starts from.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "dialog_test_support.h"
#include "settings/saved_job_settings.h"
#include "ui/dialogs/locations_dialog.h"
#include "ui/dialogs/tag_dialog.h"

namespace dunefold {
namespace {

using testing::Child;
using testing::Click;
using testing::DialogFixture;
using testing::WhenModal;

// The request fields dunefold-cli takes from the saved settings, as it applies them.
ToolPaths CliTools(const SavedJobSettings& saved, Dialect dialect) {
  // Starts from the dialect's defaults and overrides only tools whose saved name ToolFromName
  // recognizes; other names are skipped.
  ToolPaths tools = DefaultToolPaths(dialect);
  for (const auto& [name, path] : saved.toolPaths)
    if (const auto tool = ToolFromName(name)) tools[*tool] = path;
  return tools;
}

// A missing optional field becomes empty text, and a missing otherOptionsWanted becomes false.
TagSettings CliTags(const SavedJobSettings& saved) {
  TagSettings tags;
  tags.method = saved.tagMethod;
  tags.scheme = saved.scheme.value_or("");
  tags.otherOptionsWanted = saved.otherOptionsWanted.value_or(false);
  tags.otherOptions = saved.otherOptions.value_or("");
  tags.album = saved.album.value_or("");
  tags.artist = saved.artist.value_or("");
  tags.year = saved.year.value_or("");
  tags.genre = saved.genre.value_or("");
  tags.comment = saved.comment.value_or("");
  return tags;
}

// For each tag method, saves through both dialogs' OK and restarts. It then reads the file both as
// the CLI would and through the dialog set, and expects them to agree.
TEST(SavedSettingsContract, WhatTheDialogsSaveIsWhatTheCliReads) {
  struct Case {
    const char* option;
    TagMethod method;
    bool otherOptions;
  };
  // Only the cases with otherOptions true click chkOpts, turning it on.
  const Case cases[] = {{"optAuto", TagMethod::Auto, false},
                        {"optCustom", TagMethod::Custom, true},
                        {"optCopyTags", TagMethod::Copy, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    DialogFixture f(Dialect::Sh);
    WhenModal([](QDialog& d) {
      Child<QLineEdit>(d, "txtlame")->setText(QStringLiteral("/opt/lame 3/lame"));
      // UTF-8 bytes for a non-ASCII folder name; the same bytes are expected back from Tools.
      Child<QLineEdit>(d, "txtwvunpack")->setText(QString::fromUtf8("/opt/Caf\xC3\xA9/wvunpack"));
      Child<QLineEdit>(d, "txtflac")->setText(QString());  // an emptied box: the default
      Click(d, "OKButton");
    });
    f.dialogs->ShowLocations(nullptr);
    WhenModal([&c](QDialog& d) {
      Child<QRadioButton>(d, c.option)->click();
      Child<QLineEdit>(d, "txtScheme")->setText(QStringLiteral("N - T"));
      if (c.otherOptions) Child<QCheckBox>(d, "chkOpts")->click();
      // txtOpts is filled even when chkOpts is off, so only the check box decides
      // otherOptionsWanted.
      Child<QLineEdit>(d, "txtOpts")->setText(QStringLiteral("--nocase"));
      Child<QLineEdit>(d, "txtArtist")->setText(QStringLiteral("The Band"));
      Child<QLineEdit>(d, "txtYear")->setText(QStringLiteral("1999"));
      Child<QComboBox>(d, "cmbGenre")->setCurrentText(QStringLiteral("Rock"));
      Click(d, "cmdOK");
    });
    f.dialogs->ShowTagConfiguration(nullptr);

    // The restart makes both reads come from the file.
    f.Restart();
    const SavedJobSettings saved = ReadSavedJobSettings(f.formStateFile);
    // An empty fileProblem means the file was read without trouble.
    ASSERT_EQ(saved.fileProblem, "");
    const ToolPaths tools = f.dialogs->Tools();
    EXPECT_EQ(CliTools(saved, Dialect::Sh), tools);
    EXPECT_EQ(tools[Tool::Lame], "/opt/lame 3/lame");
    EXPECT_EQ(tools[Tool::Wvunpack], "/opt/Caf\xC3\xA9/wvunpack");
    // The emptied flac box comes back as the Sh default.
    EXPECT_EQ(tools[Tool::Flac], DefaultToolPaths(Dialect::Sh)[Tool::Flac]);

    const TagSettings tags = f.dialogs->Tags();
    EXPECT_EQ(CliTags(saved), tags);
    EXPECT_EQ(tags.method, c.method);
    EXPECT_EQ(tags.otherOptionsWanted, c.otherOptions);
    EXPECT_EQ(tags.genre, "Rock");
    // And the dialog loads what both read.
    EXPECT_EQ(f.dialogs->LoadTag().Settings(), tags);
    EXPECT_EQ(f.dialogs->LoadLocations().Paths(), tools);
  }
}

}  // namespace
}  // namespace dunefold
