#include "settings/job_settings_model.h"

#include <gtest/gtest.h>

#include <set>

#include "settings/form_state.h"

namespace dunefold {
namespace {

TEST(JobSettingsModel, EveryControlHasItsOwnKeyUnderItsForm) {
  std::set<std::string> keys;
  for (const SavedControl& c : SavedJobControls()) {
    const std::string key = c.Key();
    EXPECT_TRUE(keys.insert(key).second) << key << " is declared twice";
    EXPECT_TRUE(key.starts_with(std::string(c.form) + "." + std::string(c.control))) << key;
    EXPECT_TRUE(key.ends_with(".Value")) << key;
  }
  EXPECT_EQ(keys.size(), 4 + kToolCount + 11);
  EXPECT_EQ(kGaplessControl.Key(), "frmMain.chkNogap.Value");
  EXPECT_EQ(ToolPathControl(Tool::Wvunpack).Key(), "dlgLocations.txtwvunpack.Value");
  EXPECT_EQ(kGenreControl.Key(), "frmTag.cmbGenre.Value");
  EXPECT_EQ((SavedControl{kMainFormName, "lblDesc", 2, SavedType::TextBox}).Key(),
            "frmMain.lblDesc(2).Value");
  EXPECT_EQ(TypeNameOf(SavedType::OptionButton), "OptionButton");
}

TEST(JobSettingsModel, TheTagMethodIsTheLastOptionSavedAsChosenAndNoneMeansAuto) {
  const struct {
    const char* lines;
    TagMethod saved;
  } cases[] = {
      {"", TagMethod::None},
      {"frmTag.optAuto.Value=True\r\n", TagMethod::Auto},
      {"frmTag.optAuto.Value=False\r\nfrmTag.optCustom.Value=True\r\n", TagMethod::Custom},
      {"frmTag.optCopyTags.Value=True\r\n", TagMethod::Copy},
      {"frmTag.optAuto.Value=True\r\nfrmTag.optCustom.Value=True\r\n", TagMethod::Custom},
      {"frmTag.optCustom.Value=true\r\nfrmTag.optCopyTags.Value=1\r\n", TagMethod::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const IniDocument ini("[Control Data]\r\n" + std::string(c.lines));
    EXPECT_EQ(SavedTagMethod(ini), c.saved);
    EXPECT_EQ(SavedTagSettings(ini).method, ChosenOrAuto(c.saved));
    EXPECT_NE(ChosenOrAuto(c.saved), TagMethod::None);
  }
}

TEST(JobSettingsModel, SavedValuesReplaceTheDesignValuesOnlyWhenARestoreWouldApplyThem) {
  const IniDocument ini(
      "[Control Data]\r\n"
      "dlgLocations.txtlame.Value=/opt/lame\r\ndlgLocations.txttag.Value=\r\n"
      "frmTag.chkOpts.Value=1\r\nfrmTag.txtOpts.Value=--v2\r\nfrmTag.txtAlbum.Value=\r\n"
      "frmTag.cmbGenre.Value=Dune Rock\r\nfrmMain.chkNogap.Value=yes\r\n");
  ToolPaths expected = DefaultToolPaths(Dialect::Sh);
  expected[Tool::Lame] = "/opt/lame";
  EXPECT_EQ(SavedToolPaths(ini, DefaultToolPaths(Dialect::Sh)), expected)
      << "an empty text keeps the default";
  TagSettings tags;
  tags.otherOptionsWanted = true;
  tags.otherOptions = "--v2";
  tags.genre = "Dune Rock";
  EXPECT_EQ(SavedTagSettings(ini), tags);
  EXPECT_EQ(SavedCheck(ini, kGaplessControl), std::nullopt) << "no number, no value";
  EXPECT_EQ(SavedCheck(ini, kOtherOptionsWantedControl), true);
  EXPECT_EQ(SavedText(ini, kAlbumControl), std::nullopt);
}

TEST(JobSettingsModel, AMissingFileGivesTheDefaults) {
  EXPECT_EQ(SavedToolPaths("/nonexistent/dunefold.ini", Dialect::Batch),
            DefaultToolPaths(Dialect::Batch));
  EXPECT_EQ(SavedTagSettings("/nonexistent/dunefold.ini"), TagSettings{});
}

}  // namespace
}  // namespace dunefold
