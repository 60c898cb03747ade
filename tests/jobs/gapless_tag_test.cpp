/*
 * Checks the gapless ("No Gap") album mode of BuildEncodeScript, along with the tag options, tag
 * cleaning and tag lines that follow encoding. In gapless mode each album between separators
 * becomes one LAME --nogap call into a hidden staging folder, and each track is then moved from
 * there to its output. The helpers Gapless and Body set up a batch gapless request with no pause
 * and strip the fixed header, so tests can compare just the album blocks built by BatchAlbum.
 * Tagging tests use the Tagged and Fields helpers and cover both dialects, the order of stop
 * messages, and how field texts are quoted.
 */
#include <gtest/gtest.h>

#include "job_test_support.h"
#include "jobs/job_request.h"
#include "jobs/script_dialect.h"
#include "jobs/tag_settings.h"

namespace dunefold {
namespace {

using testing::BatchRequest;
using testing::kDash;
using testing::Lines;
using testing::Rip;
using testing::Sep;
using testing::ShRequest;

// The batch header that Body expects at the start of every script and removes before comparing.
constexpr std::string_view kHeader =
    "@echo off\r\nD:\r\ncd \"D:\\Apps\\Enc\"\r\nwin2dos go.bat\r\n";
// The three lines written between one album's block and the next.
constexpr std::string_view kNewAlbum =
    "echo -------------------------------------------------------------------------------\r\n"
    "echo Encoding new album\r\n"
    "echo -------------------------------------------------------------------------------\r\n";

using testing::BatchAlbum;

// A batch request with gapless on and the pause off; tests that want the pause turn it back on.
JobRequest Gapless(std::initializer_list<SourceEntry> entries) {
  auto r = BatchRequest(entries);
  r.gapless = true;
  r.pauseWanted = false;
  return r;
}

// Returns the script without kHeader. If the header is missing, it returns the whole script with a
// marker in front, so the comparison fails and shows what was written.
std::string Body(const JobRequest& r) {
  const JobResult result = BuildEncodeScript(r);
  EXPECT_FALSE(result.IsStop()) << result.stopMessage;
  if (result.script.rfind(kHeader, 0) != 0) return "(no header) " + result.script;
  return result.script.substr(kHeader.size());
}

// Each album clears any old staging folder, creates it, and runs one LAME call listing all its
// sources with --nogapout pointing at the folder. If the call fails, the folder is removed. Each
// track is then moved out, and the folder is removed last. The separator produces the new-album
// lines between the two blocks.
TEST(GaplessTest, WorkedExample) {
  auto r = Gapless({Rip("a.wav"), Rip("b.wav"), Sep(), Rip("c.wav"), Rip("d.wav")});
  r.pauseWanted = true;
  // LAME makes each album in a fresh folder beside its first output, named by a digest of
  // that output's name; each track takes its own name from there when the call
  // succeeded, and no output of the album stays when it failed.
  const std::string first = R"("F:\MP3\.dunefold-album-0a637d635be84a44")";
  const std::string second = R"("F:\MP3\.dunefold-album-6c418ce5b97c93dd")";
  // Builds a staged path by dropping the stage's closing quote and adding \name". The three lines
  // then remove an old output, move the staged file over it, or delete both if the move left the
  // staged file behind.
  const auto track = [](const std::string& stage, const std::string& name) {
    const std::string staged = stage.substr(0, stage.size() - 1) + "\\" + name + "\"";
    const std::string output = "\"F:\\MP3\\" + name + "\"";
    return Lines({"if not exist " + staged + " del " + output + " 2>nul",
                  "if exist " + staged + " move /y " + staged + " " + output + " >nul",
                  "if exist " + staged + " del " + staged + " " + output + " 2>nul"},
                 "\r\n");
  };
  EXPECT_EQ(
      BuildEncodeScript(r).script,
      Lines({"@echo off", "D:", "cd \"D:\\Apps\\Enc\"", "win2dos go.bat",
             "rd /s /q " + first + " 2>nul", "md " + first,
             R"("lame.exe" -V 2 --nogap "E:\Rips\a.wav" "E:\Rips\b.wav" --nogapout )" + first,
             "if not %errorlevel%==0 rd /s /q " + first + " 2>nul"},
            "\r\n") +
          track(first, "a.mp3") + track(first, "b.mp3") +
          Lines({"rd /s /q " + first + " 2>nul", kDash, "echo Encoding new album", kDash,
                 "rd /s /q " + second + " 2>nul", "md " + second,
                 R"("lame.exe" -V 2 --nogap "E:\Rips\c.wav" "E:\Rips\d.wav" --nogapout )" + second,
                 "if not %errorlevel%==0 rd /s /q " + second + " 2>nul"},
                "\r\n") +
          track(second, "c.mp3") + track(second, "d.mp3") +
          Lines({"rd /s /q " + second + " 2>nul", "echo."}, "\r\n") + "pause");
}

// With the placeholder as output folder, each album's outputs are named in the sources' own
// folder, E:\Rips\.
TEST(GaplessTest, WorkedExampleNextToTheSources) {
  auto r = Gapless({Rip("a.wav"), Rip("b.wav"), Sep(), Rip("c.wav"), Rip("d.wav")});
  r.outputFolder = std::string(kOutputFolderPlaceholder);
  EXPECT_EQ(Body(r),
            BatchAlbum("\"lame.exe\" -V 2 --nogap \"E:\\Rips\\a.wav\" \"E:\\Rips\\b.wav\" ",
                       {"E:\\Rips\\a.mp3", "E:\\Rips\\b.mp3"}) +
                std::string(kNewAlbum) +
                BatchAlbum("\"lame.exe\" -V 2 --nogap \"E:\\Rips\\c.wav\" \"E:\\Rips\\d.wav\" ",
                           {"E:\\Rips\\c.mp3", "E:\\Rips\\d.mp3"}));
}

// A label used for the test name, the entries, the output folder, and the expected script body
// after the header.
struct GaplessCase {
  std::string what;
  std::vector<SourceEntry> entries;
  std::string outputFolder;
  std::string body;
};

class GaplessBodyTest : public ::testing::TestWithParam<GaplessCase> {};

// The pause is off and only the entries and the output folder vary.
TEST_P(GaplessBodyTest, Body) {
  auto r = Gapless({});
  r.entries = GetParam().entries;
  r.outputFolder = GetParam().outputFolder;
  EXPECT_EQ(Body(r), GetParam().body);
}

// The album block for a single source a.wav with its output in F:\MP3\.
const std::string kCallA =
    BatchAlbum(R"("lame.exe" -V 2 --nogap "E:\Rips\a.wav" )", {"F:\\MP3\\a.mp3"});
// An album of no track makes nothing, so it needs no folder of its own.
const std::string kEmptyCall = R"("lame.exe" -V 2 --nogap )"
                               "\r\n";

// A trailing separator adds nothing. A leading or doubled separator gives an empty album, which is
// a bare LAME call with no sources and no staging folder. "xwav", which has no dot, passes as WAV
// and is named xwav.mp3. Extensions match in any letter case.
INSTANTIATE_TEST_SUITE_P(
    Cases, GaplessBodyTest,
    ::testing::Values(
        GaplessCase{"trailing separator", {Rip("a.wav"), Sep()}, "F:\\MP3\\", kCallA},
        GaplessCase{"first row separator",
                    {Sep(), Rip("a.wav")},
                    "F:\\MP3\\",
                    kEmptyCall + std::string(kNewAlbum) + kCallA},
        GaplessCase{"two separators",
                    {Rip("a.wav"), Sep(), Sep(), Rip("a.wav")},
                    "F:\\MP3\\",
                    kCallA + std::string(kNewAlbum) + kEmptyCall + std::string(kNewAlbum) + kCallA},
        GaplessCase{"only a separator", {Sep()}, "F:\\MP3\\", kEmptyCall},
        GaplessCase{"drive root",
                    {Rip("a.wav")},
                    "C:\\",
                    BatchAlbum(R"("lame.exe" -V 2 --nogap "E:\Rips\a.wav" )", {"C:\\a.mp3"})},
        GaplessCase{"no dot",
                    {Rip("xwav"), Rip("b.WAV")},
                    "F:\\MP3\\",
                    BatchAlbum(R"("lame.exe" -V 2 --nogap "E:\Rips\xwav" "E:\Rips\b.WAV" )",
                               {"F:\\MP3\\xwav.mp3", "F:\\MP3\\b.mp3"})},
        GaplessCase{"any letter case",
                    {Rip("Song.Wav"), Rip("b.wAV")},
                    "F:\\MP3\\",
                    BatchAlbum(R"("lame.exe" -V 2 --nogap "E:\Rips\Song.Wav" "E:\Rips\b.wAV" )",
                               {"F:\\MP3\\Song.mp3", "F:\\MP3\\b.mp3"})}),
    [](const auto& testInfo) {
      // The test name comes from the label with spaces turned into underscores, since gtest
      // parameter names may hold only letters, digits and underscores.
      std::string name = testInfo.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(GaplessTest, OnlyWavFiles) {
  // A single non-WAV source, even in a later album, stops the whole build. "a.wave" and the name
  // with a non-ASCII byte are rejected like any other non-WAV extension.
  for (const char* name : {"a.flac", "a.mp3", "a.wv", "a.wave", "a.w\xC3\xA1v"}) {
    auto r = Gapless({Rip("a.wav"), Sep(), Rip(name)});
    EXPECT_EQ(BuildEncodeScript(r).stopMessage, "'No Gap' only works with WAV files") << name;
  }
}

TEST(GaplessTest, ShAlbumIsMadeInAFolderOfItsOwnAndNamesEachOutput) {
  auto r = ShRequest({{"a.wav", "/r/"}, {"b'1.wav", "/r/"}});
  r.gapless = true;
  r.pauseWanted = false;
  // The album line names each source with the output LAME makes of it; the call makes
  // them in the album's own folder, from where they take their names when all are made.
  EXPECT_EQ(testing::ShBody(BuildEncodeScript(r).script),
            "album '/r/a.wav' '/mp3/a.mp3' '/r/b'\\''1.wav' '/mp3/b'\\''1.mp3'\n"
            "album_ready && 'lame' -V 2 --nogap '/r/a.wav' '/r/b'\\''1.wav' --nogapout \"$stage\"; "
            "album_made $?\n" +
                std::string(testing::kShEnd));
  // With "/" as output folder, the outputs become '/a.mp3', with no doubled slash.
  r.outputFolder = "/";
  EXPECT_NE(BuildEncodeScript(r).script.find(
                "album '/r/a.wav' '/a.mp3' '/r/b'\\''1.wav' '/b'\\''1.mp3'\n"),
            std::string::npos);
}

// In sh, each album's tag lines come right after its own call, with the new-album lines between
// albums. The pause is left on, so the script ends with kShEndWithPause.
TEST(GaplessTest, ShTagLinesFollowTheAlbumThatMadeTheirFiles) {
  auto r = ShRequest({{"a.wav", "/r/"}, Sep(), {"b.wav", "/s/"}});
  r.gapless = true;
  r.tagging = true;
  r.outputFolder = std::string(kOutputFolderPlaceholder);
  EXPECT_EQ(
      testing::ShBody(BuildEncodeScript(r).script),
      Lines({"album '/r/a.wav' '/r/a.mp3'",
             "album_ready && 'lame' -V 2 --nogap '/r/a.wav' --nogapout \"$stage\"; album_made $?",
             "echo", "tagged '/r/a.wav' 'dunefold-tag' --auto --autoscheme '/r/a.mp3'", kDash,
             "echo Encoding new album", kDash, "album '/s/b.wav' '/s/b.mp3'",
             "album_ready && 'lame' -V 2 --nogap '/s/b.wav' --nogapout \"$stage\"; album_made $?",
             "echo", "tagged '/s/b.wav' 'dunefold-tag' --auto --autoscheme '/s/b.mp3'"},
            "\n") +
          std::string(testing::kShEndWithPause));
}

// LAME takes at most 200 files in one --nogap call.
TEST(GaplessTest, AnAlbumHoldsAtMost200Tracks) {
  // Runs the same limit check in both dialects; SCOPED_TRACE labels any failure with the dialect.
  for (const Dialect dialect : {Dialect::Batch, Dialect::Sh}) {
    SCOPED_TRACE(dialect == Dialect::Batch ? "batch" : "sh");
    JobRequest r = dialect == Dialect::Batch ? BatchRequest({}) : ShRequest({});
    r.gapless = true;
    // A first album of 200 more: the limit is per album, not per job.
    for (int i = 0; i < 200; ++i) r.entries.push_back({std::to_string(i) + ".wav", "/one/"});
    r.entries.push_back(Sep());
    for (int i = 0; i < 200; ++i) r.entries.push_back({"t" + std::to_string(i) + ".wav", "/two/"});
    // Two albums of exactly 200 tracks each pass.
    EXPECT_FALSE(BuildEncodeScript(r).IsStop()) << BuildEncodeScript(r).stopMessage;
    // A 201st track in the second album stops the build. The message names that album's first
    // source, /two/t0.wav.
    r.entries.push_back({"t200.wav", "/two/"});
    const JobResult result = BuildEncodeScript(r);
    EXPECT_EQ(result.stopMessage, "A gapless album can hold at most 200 tracks: /two/t0.wav");
    EXPECT_TRUE(result.script.empty());
  }
}

// Tagging.

TagSettings Fields(TagMethod method) {
  // Settings with only the method set and every text field left at its default.
  TagSettings t;
  t.method = method;
  return t;
}

// Fields come out in the order album, artist, year, genre, comment, whatever order they were set
// in, each as " --name" plus the quoted text. Other options follow after a space. In sh the word
// holding $ is quoted and "--force" is not.
TEST(TagOptionsTest, FixedOrderThenOtherOptions) {
  TagSettings t;
  t.comment = "c";
  t.genre = "Rock";
  t.year = "1999";
  t.artist = "The Band";
  t.album = "Live";
  const auto& batch = DialectFor(Dialect::Batch);
  EXPECT_EQ(BuildTagOptions(t, batch),
            R"( --album "Live" --artist "The Band" --year "1999" --genre "Rock" --comment "c")");
  t.otherOptionsWanted = true;
  t.otherOptions = "--force $x";
  EXPECT_EQ(BuildTagOptions(t, DialectFor(Dialect::Sh)),
            " --album 'Live' --artist 'The Band' --year '1999' --genre 'Rock' --comment 'c' "
            "--force '$x'");

  // No fields and no options give an empty string. Options wanted but empty give a lone space, and
  // adding an album leaves that trailing space in place.
  EXPECT_EQ(BuildTagOptions(TagSettings{}, batch), "");
  TagSettings onlyOptions;
  onlyOptions.otherOptionsWanted = true;
  EXPECT_EQ(BuildTagOptions(onlyOptions, batch), " ");
  onlyOptions.album = "A";
  EXPECT_EQ(BuildTagOptions(onlyOptions, batch), R"( --album "A" )");
}

// Batch doubles % but leaves inner double quotes, $, backticks and single quotes as they are. sh
// escapes only the single quotes, as '\''.
TEST(TagOptionsTest, FieldTextsAreQuotedSafelyPerDialect) {
  TagSettings t;
  t.album = R"(100% "Live" $HOME `id` 'quoted' Ünïcödé)";
  EXPECT_EQ(BuildTagOptions(t, DialectFor(Dialect::Batch)),
            R"( --album "100%% "Live" $HOME `id` 'quoted' Ünïcödé")");
  EXPECT_EQ(BuildTagOptions(t, DialectFor(Dialect::Sh)),
            R"( --album '100% "Live" $HOME `id` '\''quoted'\'' Ünïcödé')");
}

// Six texts lose surrounding spaces, CR and LF. The comment keeps its tabs.
TEST(TagSettingsTest, CleaningTouchesTheSevenTexts) {
  TagSettings t;
  t.scheme = " N - T \r\n";
  t.otherOptions = " --x ";
  t.album = "  Live\n";
  t.artist = "\r\nA";
  t.year = " 1999 ";
  t.genre = " Rock ";
  t.comment = "\tc\t";
  const TagSettings cleaned = CleanTagSettings(t);
  EXPECT_EQ(cleaned.scheme, "N - T");
  EXPECT_EQ(cleaned.otherOptions, "--x");
  EXPECT_EQ(cleaned.album, "Live");
  EXPECT_EQ(cleaned.artist, "A");
  EXPECT_EQ(cleaned.year, "1999");
  EXPECT_EQ(cleaned.genre, "Rock");
  EXPECT_EQ(cleaned.comment, "\tc\t");
}

// A batch request with the pause off, tagging on, and the given settings.
JobRequest Tagged(std::initializer_list<SourceEntry> entries, TagSettings tags) {
  auto r = BatchRequest(entries);
  r.pauseWanted = false;
  r.tagging = true;
  r.tags = std::move(tags);
  return r;
}

// Each tag line runs only if the output exists. Auto gives --auto --autoscheme, Custom gives
// --auto --scheme with the quoted scheme, and Copy gives --fromfile with the source path. Field
// options follow, then the output path.
TEST(TagLineTest, Examples) {
  auto autoTags = Fields(TagMethod::Auto);
  autoTags.album = "Live";
  autoTags.artist = "The Band";
  EXPECT_NE(
      Body(Tagged({Rip("01 Intro.flac")}, autoTags))
          .find(
              "echo.\r\n"
              R"(if exist "F:\MP3\01 Intro.mp3" "tag.exe" --auto --autoscheme --album "Live" --artist "The Band" "F:\MP3\01 Intro.mp3")"
              "\r\n" +
              std::string(kDash) + "\r\n"),
      std::string::npos);

  auto custom = Fields(TagMethod::Custom);
  custom.scheme = "N - T";
  EXPECT_NE(Body(Tagged({Rip("01 Intro.flac")}, custom))
                .find(R"("tag.exe" --auto --scheme "N - T" "F:\MP3\01 Intro.mp3")"
                      "\r\n"),
            std::string::npos);

  auto copy = Fields(TagMethod::Copy);
  copy.year = "1999";
  EXPECT_NE(
      Body(Tagged({Rip("01 Intro.flac")}, copy))
          .find(
              R"("tag.exe" --fromfile "E:\Rips\01 Intro.flac" --year "1999" "F:\MP3\01 Intro.mp3")"
              "\r\n"),
      std::string::npos);
}

TEST(TagLineTest, NormalModeBlocks) {
  // Method none: conversion lines, "echo.", dash line.
  EXPECT_EQ(Body(Tagged({Rip("a.wav")}, Fields(TagMethod::None))),
            testing::BatchConversion(R"("lame.exe" -V 2 "E:\Rips\a.wav" "F:\MP3\a.mp3")") +
                Lines({"echo.", kDash}, "\r\n"));
  // An unknown extension still gets "echo." and a tag line for its would-be output,
  // which runs only when that output is there.
  EXPECT_EQ(
      Body(Tagged({Rip("a.m4a")}, Fields(TagMethod::Auto))),
      Lines({"echo.", R"(if exist "F:\MP3\a.mp3" "tag.exe" --auto --autoscheme "F:\MP3\a.mp3")",
             kDash},
            "\r\n"));
  // Empty custom scheme and other options with no text.
  auto t = Fields(TagMethod::Custom);
  // The empty scheme is written as "", and the lone space from the empty other options makes two
  // spaces before the output.
  t.otherOptionsWanted = true;
  EXPECT_NE(Body(Tagged({Rip("a.wav")}, t)).find(R"("tag.exe" --auto --scheme ""  "F:\MP3\a.mp3")"),
            std::string::npos);
  // Copy tags is fine for WAV sources in normal mode.
  EXPECT_FALSE(BuildEncodeScript(Tagged({Rip("a.wav")}, Fields(TagMethod::Copy))).IsStop());
}

// In batch gapless mode a single "echo." and all the tag lines come after the last album's block.
// With the method None, only the "echo." remains.
TEST(TagLineTest, GaplessModeTagsEveryRowAfterTheLastCall) {
  auto r = Tagged({Rip("a.wav"), Sep(), Rip("b.wav")}, Fields(TagMethod::Auto));
  r.gapless = true;
  r.outputFolder = std::string(kOutputFolderPlaceholder);
  // A tag line runs only for an output that its album's call made.
  const std::string calls =
      BatchAlbum(R"("lame.exe" -V 2 --nogap "E:\Rips\a.wav" )", {"E:\\Rips\\a.mp3"}) +
      std::string(kNewAlbum) +
      BatchAlbum(R"("lame.exe" -V 2 --nogap "E:\Rips\b.wav" )", {"E:\\Rips\\b.mp3"});
  EXPECT_EQ(
      Body(r),
      calls + Lines({"echo.",
                     R"(if exist "E:\Rips\a.mp3" "tag.exe" --auto --autoscheme "E:\Rips\a.mp3")",
                     R"(if exist "E:\Rips\b.mp3" "tag.exe" --auto --autoscheme "E:\Rips\b.mp3")"},
                    "\r\n"));
  r.tags.method = TagMethod::None;
  EXPECT_EQ(Body(r), calls + "echo.\r\n");
}

// The WAV-only check is reported before the refusal to copy tags from WAV sources.
TEST(TagLineTest, GaplessStopMessagesComeInTheirOrder) {
  auto r = Tagged({Rip("a.wav"), Rip("b.flac")}, Fields(TagMethod::Copy));
  r.gapless = true;
  EXPECT_EQ(BuildEncodeScript(r).stopMessage, "'No Gap' only works with WAV files");
  r.entries = {Rip("a.wav")};
  EXPECT_EQ(BuildEncodeScript(r).stopMessage, "You can't copy tags from wav files!");
  // Only separators: no row to copy from, so no message and no tag line.
  r.entries = {Sep()};
  // With only separators there is no source to copy from, so the build does not stop and writes no
  // tag line.
  EXPECT_EQ(Body(r), kEmptyCall + "echo.\r\n");
}

TEST(TagLineTest, TaggingOffWritesNoEchoLine) {
  // Tag settings alone do nothing unless tagging is on: no "echo." line is written.
  auto r = BatchRequest({Rip("a.wav")});
  r.pauseWanted = false;
  r.tags = Fields(TagMethod::Auto);
  EXPECT_EQ(Body(r).find("echo."), std::string::npos);
}

// In sh the scheme is single-quoted, so "$(rm)" is passed as text, and the ' in O'Brien becomes
// '\''.
TEST(TagLineTest, ShDialectQuotesSchemeAndFields) {
  auto r = ShRequest({{"a.wav", "/r/"}});
  r.pauseWanted = false;
  r.tagging = true;
  r.tags = Fields(TagMethod::Custom);
  r.tags.scheme = "$(rm) - T";
  r.tags.artist = "O'Brien";
  EXPECT_NE(BuildEncodeScript(r).script.find(
                "echo\ntagged '/r/a.wav' 'dunefold-tag' --auto --scheme '$(rm) - T' --artist "
                "'O'\\''Brien' '/mp3/a.mp3'\n"),
            std::string::npos);
}

}  // namespace
}  // namespace dunefold
