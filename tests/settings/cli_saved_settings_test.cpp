/*
 * Tests how a dunefold.ini in the program folder feeds the encode command of RunCli. Each
 * parameterized case writes the file, prints the sh script with --print and checks texts that must
 * or must not appear. It then deletes the file and requires the same script from options alone, so
 * saved values act as defaults that options override. ReadSavedJobSettings is also checked
 * directly. A file that exists but cannot be read must be named on stderr, while the built-in
 * defaults are used and the file is left as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/cli.h"
#include "settings/ini_file.h"
#include "settings/saved_job_settings.h"
#include "support/temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "support/run_program.h"
#endif

namespace dunefold {
namespace {

using testing::TempDir;

// Exit status and the text written to the output and error streams of one RunCli call.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// A form state file as the desktop program leaves it; "@" stands for the test folder.
struct SavedCase {
  // The name also becomes the gtest case name, through the lambda at the end of
  // INSTANTIATE_TEST_SUITE_P.
  const char* name;
  std::string controlData;
  std::vector<std::string> options;     // given with the saved file in place
  std::vector<std::string> equivalent;  // giving the same script without the file
  // These texts are searched for only in the output of the run with the saved file; the equivalent
  // run is checked by exact comparison instead.
  std::vector<std::string> mustContain;
  std::vector<std::string> mustNotContain;
};

class CliSavedSettingsTest : public ::testing::TestWithParam<SavedCase> {
 protected:
  // Replaces every @ with the test folder path, so "@/out/" becomes that folder followed by /out/.
  // It is applied alike to the saved file, the options and the expected texts.
  std::string Expand(const std::string& text) const {
    std::string result;
    for (char c : text) result += c == '@' ? dir_.str() : std::string(1, c);
    return result;
  }

  CliRun RunWith(const std::vector<std::string>& options) const {
    // The program folder is the test folder, which is where dunefold.ini is written, and the song
    // path goes last after the case's options.
    std::vector<std::string> args = {"encode",           "--dialect", "sh",
                                     "--program-folder", dir_.str(),  "--print"};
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

  // Removing the file and running the equivalent options must print byte-identical output, which
  // shows that each saved value maps onto exactly those options.
  std::filesystem::remove(ini);
  const CliRun plain = RunWith(c.equivalent);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(saved.out, plain.out);
}

// CRLF lines, a Form Data section and keys with no matching option, such as the window position,
// the column width and the on-top box. None of these change the script, since the equivalent
// options leave them out. Empty values such as txttag leave that tool or tag field unset.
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

// The options that should reproduce kFullSave; chkNogap=0 needs none, and the empty album and
// comment have no option.
const std::vector<std::string> kFullOptions = {"--switches",
                                               "-b 192",
                                               "--output-folder",
                                               "@/out/",
                                               "--tag",
                                               "--tool",
                                               "lame=/opt/lame 3/bin/lame",
                                               "--tag-method",
                                               "custom",
                                               "--scheme",
                                               "A - T",
                                               "--tag-options",
                                               "--nocover",
                                               "--artist",
                                               "Art",
                                               "--year",
                                               "1999",
                                               "--genre",
                                               "Blues"};

// In OptionsOverride, --no-tag turns off the saved tagging, so the equivalent simply leaves --tag
// out, and @/elsewhere appears with a trailing slash. In NoOptionChosenMeansAuto, the lower-case
// true and the 1 choose neither custom nor copy, so the method falls back to auto. The job-count
// cases pass three more sources so that the saved 3 shows as run_units 3. A count of lots, check
// boxes without a number, or a binary file each print the same script as no file.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliSavedSettingsTest,
    ::testing::Values(
        SavedCase{"EverythingSaved",
                  kFullSave,
                  {},
                  kFullOptions,
                  {"-b 192", "/opt/lame 3/bin/lame", "A - T", "--nocover", "Blues", "@/out/"},
                  {}},
        SavedCase{"OptionsOverride",
                  kFullSave,
                  {"--switches", "-V 0", "--tool", "lame=mylame", "--no-tag", "--output-folder",
                   "@/elsewhere"},
                  {"--switches", "-V 0", "--tool", "lame=mylame", "--output-folder", "@/elsewhere"},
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
                  {},
                  {},
                  {},
                  {}},
        // Four units, so that three at once is told apart from any other count.
        SavedCase{"SavedJobCount",
                  "[Control Data]\r\ndlgLocations.txtJobs.Value=3\r\n",
                  {"@/b.wav", "@/c.wav", "@/d.wav"},
                  {"--jobs", "3", "@/b.wav", "@/c.wav", "@/d.wav"},
                  {"run_units 3"},
                  {}},
        SavedCase{"JobCountOptionOverrides",
                  "[Control Data]\r\ndlgLocations.txtJobs.Value=3\r\n",
                  {"--jobs", "1"},
                  {"--jobs", "1"},
                  {},
                  {"run_units"}},
        SavedCase{"UnusableJobCountIsTheDefault",
                  "[Control Data]\r\ndlgLocations.txtJobs.Value=lots\r\n",
                  {},
                  {},
                  {},
                  {}},
        SavedCase{"BinaryFileReadsAsAbsent", std::string("\x00\xFF[\r\n=\x01", 7), {}, {}, {}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

// Reading the file directly keeps @ unexpanded, and empty saved values such as txtAlbum come back
// as nullopt, not as an empty string.
TEST(SavedJobSettingsTest, ReadsEachSavedValue) {
  TempDir dir;
  dir.Write("dunefold.ini", kFullSave);
  const SavedJobSettings s = ReadSavedJobSettings(dir / "dunefold.ini");
  EXPECT_EQ(s.switchLine, "-b 192");
  EXPECT_EQ(s.outputFolder, "@/out/");
  EXPECT_EQ(s.gapless, false);
  EXPECT_EQ(s.tagging, true);
  // Only lame has a non-empty path in kFullSave, so it is the single tool path read.
  EXPECT_EQ(s.toolPaths,
            (std::vector<std::pair<std::string, std::string>>{{"lame", "/opt/lame 3/bin/lame"}}));
  EXPECT_EQ(s.tagMethod, TagMethod::Custom);
  EXPECT_EQ(s.scheme, "A - T");
  EXPECT_EQ(s.otherOptionsWanted, true);
  EXPECT_EQ(s.otherOptions, "--nocover");
  EXPECT_EQ(s.artist, "Art");
  EXPECT_EQ(s.album, std::nullopt);
  EXPECT_EQ(s.year, "1999");
  EXPECT_EQ(s.genre, "Blues");
  EXPECT_EQ(s.comment, std::nullopt);
}

// Writes a path for each of the twelve tool rows and expects them back in this order, each name
// paired with its own path.
TEST(SavedJobSettingsTest, EveryToolRowIsRead) {
  TempDir dir;
  const char* names[] = {"lame", "tag",  "faad", "mppdec",    "oggdec",  "flac",
                         "la",   "lpac", "mac",  "optimfrog", "shorten", "wvunpack"};
  std::string file = "[Control Data]\r\n";
  for (const char* n : names)
    file += std::string("dlgLocations.txt") + n + ".Value=/t/" + n + "\r\n";
  dir.Write("dunefold.ini", file);
  const SavedJobSettings s = ReadSavedJobSettings(dir / "dunefold.ini");
  ASSERT_EQ(s.toolPaths.size(), 12U);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(s.toolPaths[i].first, names[i]);
    EXPECT_EQ(s.toolPaths[i].second, std::string("/t/") + names[i]);
  }
}

#ifndef _WIN32
// A dunefold.ini that is there but cannot be used: dunefold-cli says so, names the file
// and why, and goes on from the built-in defaults; the file stays as it was.
struct UnusableIniCase {
  const char* name;
  // Turns the ini path into one kind of file that cannot be used.
  std::function<void(const std::string& path)> make;
  // The reason expected inside the parentheses of the stderr line.
  std::string why;
};

class CliUnusableIniTest : public ::testing::TestWithParam<UnusableIniCase> {};

TEST_P(CliUnusableIniTest, IsNamedOnStderrAndTheDefaultsAreUsed) {
  const UnusableIniCase& c = GetParam();
  TempDir dir;
  dir.Write("song.wav", "RIFF");
  const std::string ini = dir / "dunefold.ini";
  c.make(ini);
  // symlink_status reads the entry itself without following links, so the later check sees whether
  // the entry was turned into another kind.
  const auto typeBefore = std::filesystem::symlink_status(ini).type();
  const std::vector<std::string> args = {
      "encode", "--dialect", "sh", "--program-folder", dir.str(), "--print", dir / "song.wav"};
  std::ostringstream out, err;
  // An unusable file is not fatal: the run still exits with 0.
  ASSERT_EQ(RunCli(args, out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "dunefold-cli: " + ini + " cannot be read (" + c.why +
                           "); using the built-in defaults\n");

  EXPECT_EQ(std::filesystem::symlink_status(ini).type(), typeBefore);

  // The same script as with no file at all.
  std::filesystem::remove_all(ini);
  std::ostringstream bareOut, bareErr;
  ASSERT_EQ(RunCli(args, bareOut, bareErr), 0);
  EXPECT_EQ(bareErr.str(), "");
  EXPECT_EQ(out.str(), bareOut.str());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CliUnusableIniTest,
    ::testing::Values(
        UnusableIniCase{"Fifo",
                        [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                        "not a regular file"},
        UnusableIniCase{"Folder",
                        [](const std::string& p) { std::filesystem::create_directory(p); },
                        "not a regular file"},
        UnusableIniCase{"TooLarge",
                        [](const std::string& p) {
                          // The content starts validly, but the run of semicolons pushes the file
                          // past kMaxIniFileBytes, so its -b 320 must be ignored and the output
                          // must equal the no-file run.
                          std::ofstream(p, std::ios::binary)
                              << "[Control Data]\r\nfrmMain.cmbPreset.Value=-b 320\r\n"
                              << std::string(kMaxIniFileBytes, ';');
                        },
                        "larger than " + std::to_string(kMaxIniFileBytes) + " bytes"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CliUnusableIni, UnreadableFileIsNamedWithTheSystemsReason) {
  TempDir dir;
  dir.Write("song.wav", "RIFF");
  const std::string ini = dir.Write("dunefold.ini", "[Control Data]\r\n");
  // With every permission bit removed, opening the file fails for an ordinary user, and the system
  // gives Permission denied as the reason.
  std::filesystem::permissions(ini, std::filesystem::perms::none);
  // Root reads any file: the program runs as a user whom the permissions hold back.
  const std::string problem = testing::RunAsUnprivilegedUser(dir.path(), [&]() -> std::string {
    std::ostringstream out, err;
    const int status = RunCli(
        {"encode", "--dialect", "sh", "--program-folder", dir.str(), "--print", dir / "song.wav"},
        out, err);
    const std::string expected =
        "dunefold-cli: " + ini +
        " cannot be read (Permission denied); using the built-in defaults\n";
    if (status != 0) return "status " + std::to_string(status) + ": " + err.str();
    if (err.str() != expected) return "said \"" + err.str() + "\", not \"" + expected + "\"";
    return {};
  });
  EXPECT_EQ(problem, "");
}
#endif

TEST(CliUnusableIni, AUsableOrMissingFileSaysNothing) {
  TempDir dir;
  dir.Write("song.wav", "RIFF");
  // The first pass runs with no file and the second with one that sets -b 96. Neither may write to
  // stderr, and -b 96 must appear only when the file is there.
  for (const bool withFile : {false, true}) {
    if (withFile) dir.Write("dunefold.ini", "[Control Data]\r\nfrmMain.cmbPreset.Value=-b 96\r\n");
    std::ostringstream out, err;
    ASSERT_EQ(RunCli({"encode", "--dialect", "sh", "--program-folder", dir.str(), "--print",
                      dir / "song.wav"},
                     out, err),
              0);
    EXPECT_EQ(err.str(), "") << withFile;
    EXPECT_EQ(out.str().find("-b 96") != std::string::npos, withFile);
  }
}

}  // namespace
}  // namespace dunefold
