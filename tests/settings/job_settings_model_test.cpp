/*
 * Tests the table of saved job controls and the readers that turn [Control Data] entries of an
 * IniDocument into job settings: tool paths, tag settings, check values, texts and the job count.
 * Each reader gets a document built in memory or a missing path. The expected results show when a
 * saved value replaces the default.
 */
#include "settings/job_settings_model.h"

#include <gtest/gtest.h>

#include <set>

#include "jobs/job_request.h"
#include "settings/form_state.h"

namespace dunefold {
namespace {

// Key builds form.control, an optional (index), then .Value. The loop checks that every key in the
// table is distinct and shaped that way, and that there are 4 + kToolCount + 11 of them.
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

// Only the exact word True marks an option as chosen, so "true" and "1" give None. When two
// options are saved as True, the later one wins, as Custom over Auto here. ChosenOrAuto never
// returns None, and SavedTagSettings uses its result.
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

// A saved entry only replaces a default when it would be applied. An empty text keeps the default
// tool path and leaves album unset. A check needs a number, so "yes" gives nullopt, while 1 reads
// as checked.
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

// JobCountFromText accepts decimal digits with surrounding blanks and leading zeros, from 1 to
// 256. It rejects signs, inner blanks, trailing text and numbers too large to fit, including
// 4294967297, which is 2^32 + 1 and would wrap to 1 in 32 bits. SavedJobCount falls back to the
// dialect's default for every rejected text.
TEST(JobSettingsModel, TheJobCountIsAWholeNumberFromOneTo256UnderAKeyOfItsOwn) {
  EXPECT_EQ(kJobsControl.Key(), "dlgLocations.txtJobs.Value");
  for (const SavedControl& c : SavedJobControls()) EXPECT_NE(c.Key(), kJobsControl.Key());
  const struct {
    const char* text;
    std::optional<unsigned> count;
  } cases[] = {
      {"1", 1u},
      {"4", 4u},
      {" 16\t", 16u},
      {"256", 256u},
      {"0256", 256u},
      {"257", std::nullopt},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"-2", std::nullopt},
      {"+2", std::nullopt},
      {"2 3", std::nullopt},
      {"2x", std::nullopt},
      {"99999999999", std::nullopt},
      {"4294967297", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JobCountFromText(c.text), c.count);
    const IniDocument ini("[Control Data]\r\ndlgLocations.txtJobs.Value=" + std::string(c.text) +
                          "\r\n");
    for (const Dialect dialect : {Dialect::Batch, Dialect::Sh})
      EXPECT_EQ(SavedJobCount(ini, dialect), c.count.value_or(DefaultJobCount(dialect)));
  }
  // With no saved entry, the batch dialect defaults to one job, and a missing file gives the same.
  EXPECT_EQ(SavedJobCount(IniDocument(""), Dialect::Batch), 1u) << "batch jobs keep plain lines";
  EXPECT_EQ(SavedJobCount(IniDocument(""), Dialect::Sh), DefaultJobCount(Dialect::Sh));
  EXPECT_EQ(SavedJobCount("/no/such/dunefold.ini", Dialect::Batch), 1u);
}

}  // namespace
}  // namespace dunefold
