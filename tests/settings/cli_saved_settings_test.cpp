#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/cli.h"
#include "settings/saved_job_settings.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::TempDir;

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// A form state file as the desktop program leaves it; "@" stands for the test folder.
struct SavedCase {
  const char* name;
  std::string controlData;
  std::vector<std::string> options;      // given with the saved file in place
  std::vector<std::string> equivalent;   // giving the same script without the file
  std::vector<std::string> mustContain;
  std::vector<std::string> mustNotContain;
};

class CliSavedSettingsTest : public ::testing::TestWithParam<SavedCase> {
 protected:
  std::string Expand(const std::string& text) const {
    std::string result;
    for (char c : text) result += c == '@' ? dir_.str() : std::string(1, c);
    return result;
  }

  CliRun RunWith(const std::vector<std::string>& options) const {
    std::vector<std::string> args = {"encode", "--dialect", "sh", "--program-folder", dir_.str(),
                                     "--print"};
    for (const auto& o : options) args.push_back(Expand(o));
    args.push_back(dir_ / "song.wav");
    std::ostringstream out, err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
  }

  TempDir dir_;
};

TEST_P(CliSavedSettingsTest, SavedSettingsAreTheDefaultsAndOptionsOverrideThem) {
  const SavedCase& c = GetParam();
  dir_.Write("song.wav", "RIFF");
  const std::string ini = dir_.Write("dunefold.ini", Expand(c.controlData));
  const CliRun saved = RunWith(c.options);
  ASSERT_EQ(saved.status, 0) << saved.err;
  for (const auto& text : c.mustContain)
    EXPECT_NE(saved.out.find(Expand(text)), std::string::npos) << text << "\n" << saved.out;
  for (const auto& text : c.mustNotContain)
    EXPECT_EQ(saved.out.find(Expand(text)), std::string::npos) << text << "\n" << saved.out;

  std::filesystem::remove(ini);
  const CliRun plain = RunWith(c.equivalent);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(saved.out, plain.out);
}

const std::string kFullSave =
    "[Form Data]\r\nfrmMain.Left=1200\r\n[Control Data]\r\n"
    "frmMain.lvMp3.ColumnHeader.Item(1).Width=4800\r\n"
    "frmMain.chkNogap.Value=0\r\nfrmMain.chkTag.Value=1\r\n"
    "frmMain.cmbPreset.Value=-b 192\r\nfrmMain.chkOntop.Value=1\r\n"
    "frmMain.txtPath.Value=@/out/\r\n"
    "dlgLocations.txtlame.Value=/opt/lame 3/bin/lame\r\ndlgLocations.txttag.Value=\r\n"
    "dlgLocations.txtflac.Value=\r\n"
    "frmTag.optAuto.Value=False\r\nfrmTag.optCustom.Value=True\r\n"
    "frmTag.txtScheme.Value=A - T\r\nfrmTag.optCopyTags.Value=False\r\n"
    "frmTag.chkOpts.Value=1\r\nfrmTag.txtOpts.Value=--nocover\r\n"
    "frmTag.txtArtist.Value=Art\r\nfrmTag.txtAlbum.Value=\r\nfrmTag.txtYear.Value=1999\r\n"
    "frmTag.cmbGenre.Value=Blues\r\nfrmTag.txtComment.Value=\r\n";

const std::vector<std::string> kFullOptions = {
    "--switches", "-b 192", "--output-folder", "@/out/", "--tag",
    "--tool", "lame=/opt/lame 3/bin/lame", "--tag-method", "custom", "--scheme", "A - T",
    "--tag-options", "--nocover", "--artist", "Art", "--year", "1999", "--genre", "Blues"};

INSTANTIATE_TEST_SUITE_P(
    Cases, CliSavedSettingsTest,
    ::testing::Values(
        SavedCase{"EverythingSaved", kFullSave, {}, kFullOptions,
                  {"-b 192", "/opt/lame 3/bin/lame", "A - T", "--nocover", "Blues", "@/out/"},
                  {}},
        SavedCase{"OptionsOverride", kFullSave,
                  {"--switches", "-V 0", "--tool", "lame=mylame", "--no-tag", "--output-folder",
                   "@/elsewhere"},
                  {"--switches", "-V 0", "--tool", "lame=mylame", "--output-folder",
                   "@/elsewhere"},
                  {"-V 0", "mylame", "@/elsewhere/"},
                  {"-b 192", "/opt/lame 3/bin/lame", "A - T", "@/out/"}},
        SavedCase{"NoOptionChosenMeansAuto",
                  "[Control Data]\r\nfrmMain.chkTag.Value=1\r\nfrmTag.optAuto.Value=False\r\n"
                  "frmTag.optCustom.Value=true\r\nfrmTag.optCopyTags.Value=1\r\n"
                  "frmTag.txtScheme.Value=A - T\r\n",
                  {},
                  {"--tag", "--tag-method", "auto", "--scheme", "A - T"},
                  {},
                  {}},
        SavedCase{"CheckBoxesThatHoldNoNumberKeepTheDefault",
                  "[Control Data]\r\nfrmMain.chkNogap.Value=yes\r\nfrmMain.chkTag.Value=\r\n",
                  {}, {}, {}, {}},
        SavedCase{"BinaryFileReadsAsAbsent", std::string("\x00\xFF[\r\n=\x01", 7), {}, {}, {}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SavedJobSettingsTest, ReadsEachSavedValue) {
  TempDir dir;
  dir.Write("dunefold.ini", kFullSave);
  const SavedJobSettings s = ReadSavedJobSettings(dir / "dunefold.ini");
  EXPECT_EQ(s.switchLine, "-b 192");
  EXPECT_EQ(s.outputFolder, "@/out/");
  EXPECT_EQ(s.gapless, false);
  EXPECT_EQ(s.tagging, true);
  EXPECT_EQ(s.toolPaths, (std::vector<std::pair<std::string, std::string>>{
                             {"lame", "/opt/lame 3/bin/lame"}}));
  EXPECT_EQ(s.tagMethod, SavedTagMethod::Custom);
  EXPECT_EQ(s.scheme, "A - T");
  EXPECT_EQ(s.otherOptionsWanted, true);
  EXPECT_EQ(s.otherOptions, "--nocover");
  EXPECT_EQ(s.artist, "Art");
  EXPECT_EQ(s.album, std::nullopt);
  EXPECT_EQ(s.year, "1999");
  EXPECT_EQ(s.genre, "Blues");
  EXPECT_EQ(s.comment, std::nullopt);
}

TEST(SavedJobSettingsTest, EveryToolRowIsRead) {
  TempDir dir;
  const char* names[] = {"lame", "tag",       "faad",    "mppdec", "oggdec", "flac",
                         "la",   "lpac",      "mac",     "optimfrog", "shorten", "wvunpack"};
  std::string file = "[Control Data]\r\n";
  for (const char* n : names) file += std::string("dlgLocations.txt") + n + ".Value=/t/" + n + "\r\n";
  dir.Write("dunefold.ini", file);
  const SavedJobSettings s = ReadSavedJobSettings(dir / "dunefold.ini");
  ASSERT_EQ(s.toolPaths.size(), 12U);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(s.toolPaths[i].first, names[i]);
    EXPECT_EQ(s.toolPaths[i].second, std::string("/t/") + names[i]);
  }
}

}  // namespace
}  // namespace dunefold
