/*
 * Checks the scripts that BuildEncodeScript writes for a plain encode job, in both the batch and
 * sh dialects, along with NormaliseOutputFolder. Each test builds a JobRequest through the shared
 * helpers (BatchRequest, ShRequest, Rip, Sep), sometimes changes one field, and then either
 * compares the whole script or looks for key fragments in it. The Script helper treats any stop as
 * a failure. Tests that expect a stop call BuildEncodeScript directly and check both the stop
 * message and the empty script. The parameterised suites list the source formats, the rules for
 * when an output would replace its source, and the output-folder forms.
 */
#include <gtest/gtest.h>

#include "job_test_support.h"
#include "jobs/job_request.h"
#include "jobs/script_dialect.h"

namespace dunefold {
namespace {

using testing::BatchRequest;
using testing::kDash;
using testing::Lines;
using testing::Rip;
using testing::Sep;
using testing::ShBody;
using testing::ShRequest;

// The four lines that open every batch script from BatchRequest, whose program folder is
// D:\Apps\Enc. The drive line comes from that folder's drive, as ProgramFolderAtADriveRoot shows
// with C:.
constexpr std::string_view kHeader =
    "@echo off\r\nD:\r\ncd \"D:\\Apps\\Enc\"\r\nwin2dos go.bat\r\n";
// The trailer added when pauseWanted is set. It has no line end after pause, so the script ends
// right after that word.
constexpr std::string_view kPause = "echo.\r\npause";

// Records a non-fatal failure, showing the stop message, if the build stopped, and still returns
// the script text. A stop leaves the script empty, so the caller's own comparison fails as well.
std::string Script(const JobRequest& r) {
  const JobResult result = BuildEncodeScript(r);
  EXPECT_FALSE(result.IsStop()) << result.stopMessage;
  return result.script;
}

// The FLAC source takes the two-step path: decode to a hidden PCM file, then LAME reads it on
// stdin, gated on the decoder's errorlevel. The WAV source goes straight to LAME. Lines puts the
// separator after every item, including "echo.", so adding "pause" gives exactly the kPause
// trailer.
TEST(EncodeScriptTest, WorkedExample) {
  const auto r = BatchRequest({Rip("01 Intro.flac"), Rip("02 Song.wav")});
  // Each tool's status is read on the line after it; a tool writes a hidden part beside
  // the output, which takes the output's name only once every tool succeeded, so a
  // failed or stopped step leaves no output. The decoder writes its audio beside the
  // output, so that its own status is known too.
  const std::string intro = R"("F:\MP3\01 Intro.mp3")";
  // A hidden name is the output's base name with a leading dot and ".dunefold-part" before ".mp3".
  // For example, "01 Intro" becomes ".01 Intro.dunefold-part.mp3" in F:\MP3\.
  const std::string introPart = R"("F:\MP3\.01 Intro.dunefold-part.mp3")";
  const std::string song = R"("F:\MP3\02 Song.mp3")";
  const std::string songPart = R"("F:\MP3\.02 Song.dunefold-part.mp3")";
  // The three steps after each tool are: remove any older output when no part exists, move the
  // part over the output, and, if the part is still there because the move failed, delete both so
  // neither is left.
  EXPECT_EQ(
      Script(r),
      Lines({"@echo off", "D:", "cd \"D:\\Apps\\Enc\"", "win2dos go.bat",
             R"("flac.exe" -dcs "E:\Rips\01 Intro.flac" >"F:\MP3\.01 Intro.dunefold-pcm.wav")",
             R"(if %errorlevel%==0 "lame.exe" -V 2 - "F:\MP3\.01 Intro.dunefold-part.mp3" )"
             R"(<"F:\MP3\.01 Intro.dunefold-pcm.wav")",
             "if not %errorlevel%==0 del " + introPart + " 2>nul",
             R"(del "F:\MP3\.01 Intro.dunefold-pcm.wav" 2>nul)",
             "if not exist " + introPart + " del " + intro + " 2>nul",
             "if exist " + introPart + " move /y " + introPart + " " + intro + " >nul",
             "if exist " + introPart + " del " + introPart + " " + intro + " 2>nul", kDash,
             R"("lame.exe" -V 2 "E:\Rips\02 Song.wav" "F:\MP3\.02 Song.dunefold-part.mp3")",
             "if not %errorlevel%==0 del " + songPart + " 2>nul",
             "if not exist " + songPart + " del " + song + " 2>nul",
             "if exist " + songPart + " move /y " + songPart + " " + song + " >nul",
             "if exist " + songPart + " del " + songPart + " " + song + " 2>nul", kDash, "echo."},
            "\r\n") +
          "pause");
}

// With the placeholder as output folder, the output, the hidden part and the PCM file all go into
// each source's own folder, E:\Rips\, instead of F:\MP3\.
TEST(EncodeScriptTest, WorkedExampleNextToTheSources) {
  auto r = BatchRequest({Rip("01 Intro.flac"), Rip("02 Song.wav")});
  r.outputFolder = std::string(kOutputFolderPlaceholder);
  const std::string script = Script(r);
  EXPECT_NE(
      script.find(R"(- "E:\Rips\.01 Intro.dunefold-part.mp3" <"E:\Rips\.01 Intro.dunefold-pcm.wav")"
                  "\r\n"),
      std::string::npos);
  EXPECT_NE(script.find(R"("E:\Rips\02 Song.wav" "E:\Rips\.02 Song.dunefold-part.mp3")"
                        "\r\n"),
            std::string::npos);
  EXPECT_NE(script.find(R"(move /y "E:\Rips\.02 Song.dunefold-part.mp3" "E:\Rips\02 Song.mp3")"),
            std::string::npos);
}

// In sh the decoder writes its status to descriptor 3, which rc captures, while LAME's output goes
// to descriptor 4. `made` then gets LAME's status and rc. The WAV line passes only LAME's status
// because it has no decoder.
TEST(EncodeScriptTest, SameJobInTheShDialect) {
  const auto r = ShRequest({{"01 Intro.flac", "/rips/"}, {"02 Song.wav", "/rips/"}});
  // Each file opens with its source and output; LAME writes to the hidden name "$part";
  // the decoder's status comes out of the pipe beside LAME's.
  EXPECT_EQ(ShBody(Script(r)),
            Lines({"begin '/rips/01 Intro.flac' '/mp3/01 Intro.mp3'",
                   "rc=$( { { 'flac' -dcs '/rips/01 Intro.flac'; echo $? >&3; } | 'lame' -V 2 - "
                   "\"$part\" >&4; } 3>&1 ); made $? \"$rc\"",
                   kDash, "begin '/rips/02 Song.wav' '/mp3/02 Song.mp3'",
                   "'lame' -V 2 '/rips/02 Song.wav' \"$part\"; made $?", kDash},
                  "\n") +
                std::string(testing::kShEndWithPause));
}

// A source whose extension is not known gets an "unreadable" line where its conversion would be.
// Because tagging is on, the "echo" and tagged lines are still written for its would-be output,
// /mp3/cover.mp3. With the pause off, the script ends with kShEnd.
TEST(EncodeScriptTest, ShSourceOfAnUnknownKindIsReportedAndNotTagged) {
  auto r = ShRequest({{"cover.jpg", "/rips/"}});
  r.pauseWanted = false;
  r.tagging = true;
  EXPECT_EQ(
      ShBody(Script(r)),
      Lines({"begin '/rips/cover.jpg' '/mp3/cover.mp3'", "unreadable", "echo",
             "tagged '/rips/cover.jpg' 'dunefold-tag' --auto --autoscheme '/mp3/cover.mp3'", kDash},
            "\n") +
          std::string(testing::kShEnd));
}

struct LineCase {
  std::string name;
  std::string line;  // the conversion line without its line end; empty for none
};

class FormatLineTest : public ::testing::TestWithParam<LineCase> {};

// One source with the pause off. The expected script is the header, the conversion lines built
// from the case's line, and the dash line. A case with an empty line stands for an unknown kind,
// whose block is the dash line alone.
TEST_P(FormatLineTest, OneBlockPerEntry) {
  auto r = BatchRequest({Rip(GetParam().name)});
  r.pauseWanted = false;
  std::string expected(kHeader);
  if (!GetParam().line.empty()) expected += testing::BatchConversion(GetParam().line);
  expected += std::string(kDash) + "\r\n";
  EXPECT_EQ(Script(r), expected);
}

// WAV, MP3 and MP2 go straight to LAME; every other known format is piped from its decoder into
// LAME reading "-". Only the last extension is replaced, so "a.b.ogg" becomes a.b.mp3. A name with
// no dot, such as "wav", still counts as WAV and keeps its whole name, giving wav.mp3. "track" and
// "a.m4a" match no format.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatLineTest,
    ::testing::Values(
        LineCase{"a.wav", R"("lame.exe" -V 2 "E:\Rips\a.wav" "F:\MP3\a.mp3")"},
        LineCase{"a.WAV", R"("lame.exe" -V 2 "E:\Rips\a.WAV" "F:\MP3\a.mp3")"},
        LineCase{"a.mp3", R"("lame.exe" -V 2 "E:\Rips\a.mp3" "F:\MP3\a.mp3")"},
        LineCase{"a.MP2", R"("lame.exe" -V 2 "E:\Rips\a.MP2" "F:\MP3\a.mp3")"},
        LineCase{"a.ogg", R"("oggdec.exe" -o "E:\Rips\a.ogg" | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.aac", R"("faad.exe" -w "E:\Rips\a.aac" | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.MP4", R"("faad.exe" -w "E:\Rips\a.MP4" | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.mpc", R"("mppdec.exe" "E:\Rips\a.mpc" - | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.mp+", R"("mppdec.exe" "E:\Rips\a.mp+" - | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.flac",
                 R"("flac.exe" -dcs "E:\Rips\a.flac" | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.la", R"("la.exe" -console "E:\Rips\a.la" | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.pac", R"("lpac.exe" -x "E:\Rips\a.pac" - | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.ape", R"("mac.exe" "E:\Rips\a.ape" - -d | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.ofr",
                 R"("optimfrog.exe" d "E:\Rips\a.ofr" - | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.shn",
                 R"("shorten.exe" -x "E:\Rips\a.shn" - | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.wv", R"("wvunpack.exe" "E:\Rips\a.wv" - | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        // Letter case: any mix names the format.
        LineCase{"a.Flac",
                 R"("flac.exe" -dcs "E:\Rips\a.Flac" | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.FLAC",
                 R"("flac.exe" -dcs "E:\Rips\a.FLAC" | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"Song.Wav", R"("lame.exe" -V 2 "E:\Rips\Song.Wav" "F:\MP3\Song.mp3")"},
        LineCase{"a.Ogg", R"("oggdec.exe" -o "E:\Rips\a.Ogg" | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"b.Mp3", R"("lame.exe" -V 2 "E:\Rips\b.Mp3" "F:\MP3\b.mp3")"},
        LineCase{"a.mP2", R"("lame.exe" -V 2 "E:\Rips\a.mP2" "F:\MP3\a.mp3")"},
        LineCase{"a.Mp4", R"("faad.exe" -w "E:\Rips\a.Mp4" | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.MPC", R"("mppdec.exe" "E:\Rips\a.MPC" - | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.La", R"("la.exe" -console "E:\Rips\a.La" | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.Pac", R"("lpac.exe" -x "E:\Rips\a.Pac" - | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.Ape", R"("mac.exe" "E:\Rips\a.Ape" - -d | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.oFr",
                 R"("optimfrog.exe" d "E:\Rips\a.oFr" - | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.Shn",
                 R"("shorten.exe" -x "E:\Rips\a.Shn" - | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        LineCase{"a.Wv", R"("wvunpack.exe" "E:\Rips\a.Wv" - | "lame.exe" -V 2 - "F:\MP3\a.mp3")"},
        // Only ASCII letters fold: a non-ASCII byte never stands for one.
        LineCase{"a.w\xC3\xA1v", ""}, LineCase{"a.m4a", ""}, LineCase{"track", ""},
        LineCase{"wav", R"("lame.exe" -V 2 "E:\Rips\wav" "F:\MP3\wav.mp3")"},
        LineCase{"a.b.ogg",
                 R"("oggdec.exe" -o "E:\Rips\a.b.ogg" | "lame.exe" -V 2 - "F:\MP3\a.b.mp3")"}));

// Clearing the switch line still leaves the spaces around it, so the tool and its next argument
// have two spaces between them. Both sources share the base name "a", so both target
// .a.dunefold-part.mp3.
TEST(EncodeScriptTest, EmptySwitchLineLeavesTwoSpaces) {
  auto r = BatchRequest({Rip("a.wav"), Rip("a.flac")});
  r.switchLine.clear();
  const std::string script = Script(r);
  EXPECT_NE(script.find(R"("lame.exe"  "E:\Rips\a.wav" "F:\MP3\.a.dunefold-part.mp3")"),
            std::string::npos);
  EXPECT_NE(script.find(R"(if %errorlevel%==0 "lame.exe"  - "F:\MP3\.a.dunefold-part.mp3")"),
            std::string::npos);
}

// Tool paths are quoted exactly as stored, with no trimming, so the leading space in " lame.exe"
// ends up inside the quotes.
TEST(EncodeScriptTest, ToolPathsGoInAsTyped) {
  auto r = BatchRequest({Rip("a.flac")});
  r.tools[Tool::Flac] = R"(C:\Program Files\FLAC\flac.exe)";
  r.tools[Tool::Lame] = " lame.exe";
  EXPECT_NE(
      Script(r).find(
          R"("C:\Program Files\FLAC\flac.exe" -dcs "E:\Rips\a.flac" >"F:\MP3\.a.dunefold-pcm.wav")"),
      std::string::npos);
  EXPECT_NE(Script(r).find(R"(if %errorlevel%==0 " lame.exe" -V 2 -)"), std::string::npos);
}

// In batch every % in the tool path, the source and output paths, and the switch line is doubled,
// because cmd expands %...% in batch files. The switch word holding a % is also quoted. The sh
// check below shows the same names with % left single.
TEST(EncodeScriptTest, PercentIsDoubledInQuotedDataOnlyInBatch) {
  auto r = BatchRequest({{"100% Live.wav", "E:\\50%\\"}});
  r.switchLine = "-V 2 --tc 100%";
  r.tools[Tool::Lame] = R"(C:\%PATH%\lame.exe)";
  EXPECT_NE(
      Script(r).find(
          R"("C:\%%PATH%%\lame.exe" -V 2 --tc "100%%" "E:\50%%\100%% Live.wav" "F:\MP3\.100%% Live.dunefold-part.mp3")"),
      std::string::npos);
  EXPECT_NE(Script(r).find(
                R"(move /y "F:\MP3\.100%% Live.dunefold-part.mp3" "F:\MP3\100%% Live.mp3" >nul)"),
            std::string::npos);

  auto sh = ShRequest({{"100% Live.wav", "/r/"}});
  EXPECT_NE(Script(sh).find("begin '/r/100% Live.wav' '/mp3/100% Live.mp3'\n"
                            "'lame' -V 2 '/r/100% Live.wav' \"$part\"; made $?\n"),
            std::string::npos);
}

// sh puts each path in single quotes and replaces each ' with '\''. Double quotes, $, backticks
// and & pass through unchanged, since nothing is expanded inside single quotes.
TEST(EncodeScriptTest, ShQuotesSingleQuotesAndLeavesTheRest) {
  auto r = ShRequest({{R"(Don't "$HOME" `x` & more.wav)", "/r/it's/"}});
  EXPECT_NE(
      Script(r).find(
          R"(begin '/r/it'\''s/Don'\''t "$HOME" `x` & more.wav' '/mp3/Don'\''t "$HOME" `x` & more.mp3')"
          "\n"
          R"('lame' -V 2 '/r/it'\''s/Don'\''t "$HOME" `x` & more.wav' "$part"; made $?)"),
      std::string::npos);
}

// The sh decoder commands differ from the batch ones: oggdec and wvunpack write to "-" through -o,
// and Musepack uses mpcdec instead of mppdec. The loop prints the whole script when a line is
// missing.
TEST(EncodeScriptTest, ShDecoderLinesForTodaysTools) {
  auto r = ShRequest({{"a.ogg", "/r/"}, {"a.wv", "/r/"}, {"a.mpc", "/r/"}});
  const std::string script = Script(r);
  for (const std::string decoder :
       {"'oggdec' -o - '/r/a.ogg'", "'wvunpack' '/r/a.wv' -o -", "'mpcdec' '/r/a.mpc' -"}) {
    EXPECT_NE(script.find("rc=$( { { " + decoder +
                          "; echo $? >&3; } | 'lame' -V 2 - \"$part\" >&4; } "
                          "3>&1 ); made $? \"$rc\"\n"),
              std::string::npos)
        << decoder << "\n"
        << script;
  }
}

// With no entries and the pause off, the script is the header alone. At a drive root the cd line
// keeps the folder's own trailing backslash and adds none.
TEST(EncodeScriptTest, ProgramFolderAtADriveRoot) {
  auto r = BatchRequest({});
  r.programFolder = "C:\\";
  r.pauseWanted = false;
  EXPECT_EQ(Script(r), "@echo off\r\nC:\r\ncd \"C:\\\"\r\nwin2dos go.bat\r\n");
}

// The last kDash.size()+2 characters are the dash line plus CRLF. No "pause" appears anywhere in
// the script.
TEST(EncodeScriptTest, NoPauseTrailerWhenNotWanted) {
  auto r = BatchRequest({Rip("a.wav")});
  r.pauseWanted = false;
  const std::string script = Script(r);
  EXPECT_EQ(script.substr(script.size() - kDash.size() - 2), std::string(kDash) + "\r\n");
  EXPECT_EQ(script.find("pause"), std::string::npos);
}

// Outside gapless mode, an album separator at the start, middle or end of the list stops the
// build, and the stop leaves the script empty.
TEST(EncodeScriptTest, AlbumSeparatorStopsTheNormalBranchAnywhere) {
  for (const auto& entries : {std::vector<SourceEntry>{Sep(), Rip("a.wav")},
                              std::vector<SourceEntry>{Rip("a.wav"), Sep(), Rip("b.wav")},
                              std::vector<SourceEntry>{Rip("a.wav"), Sep()}}) {
    auto r = BatchRequest({});
    r.entries = entries;
    const JobResult result = BuildEncodeScript(r);
    EXPECT_EQ(result.stopMessage, "Album seperators only allowed in NOGAP mode");
    EXPECT_TRUE(result.script.empty());
  }
}

// Two sources with the same base name map to the same output. Their blocks follow list order, so
// the later source's output is the one left at the end.
TEST(EncodeScriptTest, SameBaseNameGivesTheSameOutputInListOrder) {
  const std::string script = Script(BatchRequest({Rip("a.flac"), Rip("a.wav")}));
  const auto first = script.find(R"("lame.exe" -V 2 - "F:\MP3\.a.dunefold-part.mp3")");
  const auto second = script.find(R"("E:\Rips\a.wav" "F:\MP3\.a.dunefold-part.mp3")");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
}

// The dialect, the single entry, the output folder, and whether the build should stop because the
// output path equals the source path.
struct ReplaceCase {
  Dialect dialect;
  SourceEntry entry;
  std::string outputFolder;
  bool stops;
};

class ReplacesSourceTest : public ::testing::TestWithParam<ReplaceCase> {};

// Starts from an empty request of the case's dialect so that only the case's entry and output
// folder matter.
TEST_P(ReplacesSourceTest, EncodeRefusesToOverwriteItsSource) {
  const auto& c = GetParam();
  JobRequest r = c.dialect == Dialect::Batch ? BatchRequest({}) : ShRequest({});
  r.entries = {c.entry};
  r.outputFolder = c.outputFolder;
  const JobResult result = BuildEncodeScript(r);
  if (c.stops) {
    EXPECT_EQ(result.stopMessage,
              "The output file would replace its source: " + c.entry.SourcePath());
    EXPECT_TRUE(result.script.empty());
  } else {
    EXPECT_FALSE(result.IsStop()) << result.stopMessage;
  }
}

// Batch compares paths ignoring letter case, so a.MP3 with "e:\rips\" still stops. sh compares
// them exactly, so /R/, and a.MP3 against a.mp3, do not stop.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacesSourceTest,
    ::testing::Values(
        ReplaceCase{Dialect::Batch, Rip("a.mp3"), std::string(kOutputFolderPlaceholder), true},
        ReplaceCase{Dialect::Batch, Rip("a.MP3"), "e:\\rips\\", true},
        ReplaceCase{Dialect::Batch, Rip("a.mp3"), "F:\\MP3\\", false},
        ReplaceCase{Dialect::Batch, Rip("a.wav"), std::string(kOutputFolderPlaceholder), false},
        ReplaceCase{Dialect::Batch, Rip("a.Mp3"), std::string(kOutputFolderPlaceholder), true},
        ReplaceCase{Dialect::Sh, {"a.mp3", "/r/"}, "/r/", true},
        ReplaceCase{Dialect::Sh, {"A.mp3", "/r/"}, std::string(kOutputFolderPlaceholder), true},
        ReplaceCase{Dialect::Sh, {"a.mp3", "/r/"}, "/R/", false},
        ReplaceCase{Dialect::Sh, {"a.MP3", "/r/"}, "/r/", false}));

// The checks run entry by entry in list order, and the first problem found is the one reported.
// The MP3 before a separator gives the replace message; a separator before it gives the separator
// message.
TEST(EncodeScriptTest, ReplaceCheckComesInListOrder) {
  auto r = BatchRequest({Rip("a.mp3"), Sep()});
  r.outputFolder = std::string(kOutputFolderPlaceholder);
  EXPECT_EQ(BuildEncodeScript(r).stopMessage,
            "The output file would replace its source: E:\\Rips\\a.mp3");
  r.entries = {Sep(), Rip("a.mp3")};
  EXPECT_EQ(BuildEncodeScript(r).stopMessage, "Album seperators only allowed in NOGAP mode");
}

// Raw text from the output-folder box, the path style, and the folder expected after normalising.
struct NormaliseCase {
  std::string text;
  PathStyle style;
  std::string expected;
};

class NormaliseOutputFolderTest : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseOutputFolderTest, Normalises) {
  EXPECT_EQ(NormaliseOutputFolder(GetParam().text, GetParam().style), GetParam().expected);
}

// Surrounding spaces, CR and LF are trimmed, and a missing trailing separator is added. Blank text
// becomes the placeholder. The placeholder is matched with its exact letter case, so "<< Same as
// input folder >>" is treated as a folder and gets a backslash. "/" stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormaliseOutputFolderTest,
    ::testing::Values(NormaliseCase{"  D:\\Out ", PathStyle::Windows, "D:\\Out\\"},
                      NormaliseCase{"D:\\Out\\", PathStyle::Windows, "D:\\Out\\"},
                      // An empty box never means the root folder.
                      NormaliseCase{"   ", PathStyle::Windows, "<< same as input folder >>"},
                      NormaliseCase{"", PathStyle::Posix, "<< same as input folder >>"},
                      NormaliseCase{"<< same as input folder >>", PathStyle::Windows,
                                    "<< same as input folder >>"},
                      NormaliseCase{" << same as input folder >>\r\n", PathStyle::Windows,
                                    "<< same as input folder >>"},
                      NormaliseCase{"<< Same as input folder >>", PathStyle::Windows,
                                    "<< Same as input folder >>\\"},
                      NormaliseCase{" /home/u/mp3 ", PathStyle::Posix, "/home/u/mp3/"},
                      NormaliseCase{"/", PathStyle::Posix, "/"}));

}  // namespace
}  // namespace dunefold
