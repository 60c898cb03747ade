/*
 * Checks the scripts BuildDecodeScript writes to turn each listed file into a WAV, in both the
 * batch and sh dialects. The tests build requests with the shared helpers and set only the fields
 * each case needs. They then compare the whole script text or search it for one line. The worked
 * batch example pins the whole script, while the other tests each check one aspect: the decoder
 * used for each format in sh, what decoding ignores, how the LAME path is quoted, how many lines
 * are written, and the two stops.
 */
#include <gtest/gtest.h>

#include "job_test_support.h"
#include "jobs/job_request.h"

namespace dunefold {
namespace {

using testing::BatchRequest;
using testing::Lines;
using testing::Rip;
using testing::Sep;
using testing::ShRequest;

TEST(DecodeScriptTest, WorkedExample) {
  auto r = BatchRequest({Rip("a.mp3"), Rip("b.flac")});
  // With the placeholder as output folder, each WAV is written beside its source, so E:\Rips\a.mp3
  // becomes E:\Rips\a.wav.
  r.outputFolder = std::string(kOutputFolderPlaceholder);
  // The first row is written out line by line and the second comes from the shared BatchConversion
  // helper; the script ends with two blank echoes and pause.
  EXPECT_EQ(
      BuildDecodeScript(r).script,
      Lines({"@echo off", "D:", "cd \"D:\\Apps\\Enc\"", "win2dos go.bat",
             R"("lame.exe" --decode "E:\Rips\a.mp3" "E:\Rips\.a.dunefold-part.wav")",
             R"(if not %errorlevel%==0 del "E:\Rips\.a.dunefold-part.wav" 2>nul)",
             R"(if not exist "E:\Rips\.a.dunefold-part.wav" del "E:\Rips\a.wav" 2>nul)",
             R"(if exist "E:\Rips\.a.dunefold-part.wav" move /y "E:\Rips\.a.dunefold-part.wav" )"
             R"("E:\Rips\a.wav" >nul)",
             R"(if exist "E:\Rips\.a.dunefold-part.wav" del "E:\Rips\.a.dunefold-part.wav" )"
             R"("E:\Rips\a.wav" 2>nul)",
             "echo."},
            "\r\n") +
          testing::BatchConversion(R"("lame.exe" --decode "E:\Rips\b.flac" "E:\Rips\b.wav")") +
          "echo.\r\necho.\r\npause");
  // A real output folder takes the part file, while the source is still read from where it is.
  r.outputFolder = "F:\\WAV\\";
  EXPECT_NE(BuildDecodeScript(r).script.find(R"("E:\Rips\a.mp3" "F:\WAV\.a.dunefold-part.wav")"
                                             "\r\n"),
            std::string::npos);
}

TEST(DecodeScriptTest, ShDialect) {
  // A name with a space shows the sh quoting; the request's output folder gives /mp3/.
  auto r = ShRequest({{"a b.mp3", "/r/"}});
  r.pauseWanted = false;
  EXPECT_EQ(
      testing::ShBody(BuildDecodeScript(r).script),
      "begin '/r/a b.mp3' '/mp3/a b.wav'\n'lame' --decode '/r/a b.mp3' \"$part\"; made $?\necho\n" +
          std::string(testing::kShEnd));
}

struct ShDecodeCase {
  std::string name;
  std::string command;  // what makes "$part", the WAV to be
};

class ShDecodeTest : public ::testing::TestWithParam<ShDecodeCase> {};

// Each format goes through its own decoder; LAME decodes MPEG audio, WAV and the
// unknown, as it always did.
TEST_P(ShDecodeTest, EachFormatHasItsOwnDecoder) {
  const auto& c = GetParam();
  auto r = ShRequest({{c.name, "/r/"}});
  // Only the last extension is dropped, so a.Ogg becomes /mp3/a.wav.
  const std::string base = c.name.substr(0, c.name.rfind('.'));
  // Every decoder writes into "$part", whether by -o, by a redirect or as an argument, and the row
  // then passes its status to made.
  EXPECT_NE(BuildDecodeScript(r).script.find("begin '/r/" + c.name + "' '/mp3/" + base + ".wav'\n" +
                                             c.command + "; made $?\necho\n"),
            std::string::npos)
      << BuildDecodeScript(r).script;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ShDecodeTest,
    ::testing::Values(ShDecodeCase{"a.mp3", R"('lame' --decode '/r/a.mp3' "$part")"},
                      ShDecodeCase{"a.MP2", R"('lame' --decode '/r/a.MP2' "$part")"},
                      ShDecodeCase{"a.wav", R"('lame' --decode '/r/a.wav' "$part")"},
                      ShDecodeCase{"notes.txt", R"('lame' --decode '/r/notes.txt' "$part")"},
                      ShDecodeCase{"a.Ogg", R"('oggdec' -o - '/r/a.Ogg' > "$part")"},
                      ShDecodeCase{"a.flac", R"('flac' -dcs '/r/a.flac' > "$part")"},
                      ShDecodeCase{"a.aac", R"('faad' -o "$part" '/r/a.aac')"},
                      ShDecodeCase{"a.mp4", R"('faad' -o "$part" '/r/a.mp4')"},
                      ShDecodeCase{"a.mpc", R"('mpcdec' '/r/a.mpc' - > "$part")"},
                      ShDecodeCase{"a.wv", R"('wvunpack' '/r/a.wv' -o - > "$part")"},
                      ShDecodeCase{"a.ape", R"('mac' '/r/a.ape' - -d > "$part")"}),
    [](const auto& param) {
      // Test names may not contain dots, so a.flac becomes a_flac.
      std::string name = param.param.name;
      for (char& ch : name)
        if (ch == '.') ch = '_';
      return name;
    });

TEST(DecodeScriptTest, IgnoresSwitchesTaggingAndGapless) {
  auto r = BatchRequest({Rip("notes.txt")});
  r.outputFolder = std::string(kOutputFolderPlaceholder);
  // A switch line that an encode would use must not reach a decode line.
  r.switchLine = "-V 0 --preset insane";
  const std::string plain = BuildDecodeScript(r).script;
  EXPECT_NE(
      plain.find(R"("lame.exe" --decode "E:\Rips\notes.txt" "E:\Rips\.notes.dunefold-part.wav")"
                 "\r\n"),
      std::string::npos);
  EXPECT_EQ(plain.find("insane"), std::string::npos);
  r.tagging = true;
  r.gapless = true;
  r.tags.album = "x";
  // Tagging, gapless and a tag field change nothing either.
  EXPECT_EQ(BuildDecodeScript(r).script, plain);
}

TEST(DecodeScriptTest, LamePathIsQuotedWithoutTrailingSpace) {
  auto r = BatchRequest({Rip("a.mp3")});
  r.tools[Tool::Lame] = R"(C:\Program Files\Lame\lame.exe)";
  // The quoted path starts the line, and a single space separates it from --decode.
  EXPECT_NE(BuildDecodeScript(r).script.find("\r\n"
                                             R"("C:\Program Files\Lame\lame.exe" --decode ")"),
            std::string::npos);
}

// The decode line, the line that removes its part when LAME failed, the three that put
// the part in its place, and "echo.".
TEST(DecodeScriptTest, SixBodyLinesPerRow) {
  // Three rows in three formats, with pause off.
  auto r = BatchRequest({Rip("1.mp3"), Rip("2.ogg"), Rip("3.x")});
  r.pauseWanted = false;
  const std::string script = BuildDecodeScript(r).script;
  std::size_t lines = 0;
  for (std::size_t p = 0; (p = script.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  // Three rows of six body lines make 18; the other four are the lines outside the rows.
  EXPECT_EQ(lines, 4u + 18u);
}

TEST(DecodeScriptTest, StopsOnSeparatorsAndOnReplacingTheSource) {
  auto r = BatchRequest({Rip("a.mp3"), Sep()});
  // A separator is refused when gapless is on.
  r.gapless = true;
  EXPECT_EQ(BuildDecodeScript(r).stopMessage, "Album seperators only allowed in NOGAP mode");

  // Decoding b.WAV beside itself would give b.wav; the expected stop shows that the two names are
  // compared regardless of case.
  r = BatchRequest({Rip("a.mp3"), Rip("b.WAV")});
  r.outputFolder = std::string(kOutputFolderPlaceholder);
  const JobResult result = BuildDecodeScript(r);
  EXPECT_EQ(result.stopMessage, "The output file would replace its source: E:\\Rips\\b.WAV");
  // The stop leaves no script at all, even though a.mp3 on its own could be decoded.
  EXPECT_TRUE(result.script.empty());
}

}  // namespace
}  // namespace dunefold
