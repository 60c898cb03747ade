// Jobs whose units run several at a time: every unit holds the very lines the job
// would run one after another, each unit once and in list order, and the job starts as
// many workers as it has use for.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "job_test_support.h"
#include "jobs/job_request.h"
#include "jobs/script_dialect.h"
#include "jobs/tag_settings.h"

namespace dunefold {
namespace {

using testing::BatchRequest;
using testing::Rip;
using testing::Sep;
using testing::ShRequest;

// Cuts the text at each eol and keeps empty pieces between two eols, but makes no empty last piece
// when the text ends with eol: "a\n\nb\n" gives {"a", "", "b"}.
std::vector<std::string> SplitLines(const std::string& text, std::string_view eol) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    auto end = text.find(eol, at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    // When no eol was found, end is the text's size, so at passes it and the loop ends.
    at = end + eol.size();
  }
  return lines;
}

// A unit as the parallel script holds it: what the terminal calls it and its lines.
struct Unit {
  // The unit's name as the script quotes it, kept with its quotes and escapes.
  std::string label;
  std::string outputs;  // batch only: the files the unit's check looks for
  std::string lines;
};

// The units of a parallel script, in the order they stand; the labels as written.
std::vector<Unit> UnitsOf(const std::string& script, Dialect dialect) {
  const auto& d = DialectFor(dialect);
  const std::vector<std::string> lines = SplitLines(script, d.Eol());
  std::vector<Unit> units;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string n = std::to_string(units.size() + 1);
    Unit unit;
    if (dialect == Dialect::Sh) {
      if (lines[i] != "unit_" + n + "() {") continue;
      const std::string labelStart = "label_" + n + "=";
      // An sh unit's label stands on the line just above its function. A missing label returns no
      // units, which fails the size assertion that follows. The i == 0 check keeps lines[i - 1] in
      // range.
      if (i == 0 || lines[i - 1].rfind(labelStart, 0) != 0) return {};
      unit.label = lines[i - 1].substr(labelStart.size());
      // Stops on the closing "}". The outer ++i then steps past it to look for the next unit.
      for (++i; i < lines.size() && lines[i] != "}"; ++i) unit.lines += lines[i] + "\n";
    } else {
      if (lines[i] != ":unit" + n) continue;
      const std::string say = "if \"%1\"==\"say\" echo %n% %~2 ";
      const std::string check = "if \"%1\"==\"check\" if not exist ";
      // The lines before the guard that returns for any argument are the unit's answers to "say"
      // and "check". They are read for the label and outputs, not the body.
      for (++i; i < lines.size() && lines[i] != "if not \"%1\"==\"\" goto :eof"; ++i) {
        if (lines[i].rfind(say, 0) == 0) unit.label = lines[i].substr(say.size());
        if (lines[i].rfind(check, 0) == 0) {
          const std::string output = lines[i].substr(check.size());
          // Takes the path from a line such as `if "%1"=="check" if not exist "F:\MP3\a.mp3" set
          // missing=1` by cutting the fixed tail, giving "F:\MP3\a.mp3". Several outputs are
          // joined with spaces.
          unit.outputs += (unit.outputs.empty() ? "" : " ") +
                          output.substr(0, output.size() - std::string(" set missing=1").size());
        }
      }
      // The first ++i skips the guard line. Body lines end in CR LF again, so they can be compared
      // with the sequential script as written.
      for (++i; i < lines.size() && lines[i] != "goto :eof"; ++i) unit.lines += lines[i] + "\r\n";
    }
    units.push_back(unit);
  }
  return units;
}

// The job lines of a script that runs one unit after another: between the opening
// lines and the end.
std::string SequentialBody(const std::string& script, const JobRequest& r) {
  const auto& d = DialectFor(r.dialect);
  const std::string opening = d.Header(r.programFolder) + d.Win2dosLine() + d.JobPrologue();
  const std::string end = d.JobEnd(r.pauseWanted);
  if (script.rfind(opening, 0) != 0 || !script.ends_with(end)) return "(not sequential) " + script;
  return script.substr(opening.size(), script.size() - opening.size() - end.size());
}

enum class Builder { Encode, Decode };

struct ParallelCase {
  std::string name;
  JobRequest request;
  Builder builder = Builder::Encode;
  // Sh labels are single-quoted, with ' written as '\''. Batch labels are double-quoted, with %
  // doubled.
  std::vector<std::string> labels;  // as the script writes them
  // The count ParallelEnd is expected to get: the smaller of the three jobs asked for and the
  // number of units.
  std::size_t workers = 0;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const ParallelCase& c, std::ostream* os) { *os << c.name; }

// Works on a copy, so one case can give both the one-at-a-time script (jobs 1) and the parallel
// one (jobs 3).
JobResult Build(const ParallelCase& c, unsigned jobs) {
  JobRequest r = c.request;
  r.jobs = jobs;
  return c.builder == Builder::Encode ? BuildEncodeScript(r) : BuildDecodeScript(r);
}

JobRequest Tagged(JobRequest r) {
  r.tagging = true;
  r.tags.method = TagMethod::Auto;
  // & and % are special in cmd syntax, so this album name exercises the quoting of tag lines.
  r.tags.album = "Live & 100%";
  return r;
}

JobRequest Gapless(JobRequest r) {
  r.gapless = true;
  return r;
}

std::vector<ParallelCase> Cases() {
  const auto shRip = [](std::string name) { return SourceEntry{std::move(name), "/rips/"}; };
  // In the gapless case, each separator closes an album, so eight sources form three units. An
  // album unit is labelled by its first track and "and N more".
  return {
      {"ShEncodeWithTagsAndAnUnreadableSource",
       Tagged(
           ShRequest({shRip("a b.wav"), shRip("it's.flac"), shRip("notes.txt"), shRip("d.ogg")})),
       Builder::Encode,
       {"'a b.wav'", "'it'\\''s.flac'", "'notes.txt'", "'d.ogg'"},
       3},
      {"ShGaplessAlbumsWithTags",
       Tagged(Gapless(ShRequest({shRip("a.wav"), shRip("b.wav"), Sep(), shRip("c.wav"), Sep(),
                                 shRip("d.wav"), shRip("e.wav"), shRip("f.wav")}))),
       Builder::Encode,
       {"'a.wav and 1 more'", "'c.wav'", "'d.wav and 2 more'"},
       3},
      {"ShDecode",
       ShRequest({shRip("a.mp3"), shRip("b.flac")}),
       Builder::Decode,
       {"'a.mp3'", "'b.flac'"},
       2},
      {"BatchEncode",
       BatchRequest({Rip("a & b.wav"), Rip("100% c.flac"), Rip("d.ape")}),
       Builder::Encode,
       {"\"a & b.wav\"", "\"100%% c.flac\"", "\"d.ape\""},
       3},
      {"BatchDecode",
       BatchRequest({Rip("a.mp3"), Rip("b.ogg")}),
       Builder::Decode,
       {"\"a.mp3\"", "\"b.ogg\""},
       2},
  };
}

class ParallelScript : public ::testing::TestWithParam<ParallelCase> {};

TEST_P(ParallelScript, EachUnitHoldsTheSequentialLinesOnceInListOrder) {
  const ParallelCase& c = GetParam();
  // Both scripts come from the same request, so the parallel units can be checked against the
  // sequential body.
  const JobResult sequential = Build(c, 1);
  const JobResult parallel = Build(c, 3);
  ASSERT_FALSE(sequential.IsStop()) << sequential.stopMessage;
  ASSERT_FALSE(parallel.IsStop()) << parallel.stopMessage;

  const std::vector<Unit> units = UnitsOf(parallel.script, c.request.dialect);
  ASSERT_EQ(units.size(), c.labels.size()) << parallel.script;
  std::string joined;
  for (std::size_t i = 0; i < units.size(); ++i) {
    EXPECT_EQ(units[i].label, c.labels[i]) << "unit " << i + 1;
    joined += units[i].lines;
  }
  // The joined unit bodies equal the sequential body only if each line is in exactly one unit, in
  // list order, with nothing added.
  EXPECT_EQ(joined, SequentialBody(sequential.script, c.request));

  const auto& d = DialectFor(c.request.dialect);
  const std::string opening =
      d.ParallelHeader(c.request.programFolder) + d.Win2dosLine() + d.ParallelPrologue();
  EXPECT_EQ(parallel.script.rfind(opening, 0), 0u) << parallel.script;
  // The end takes the counted units, so a wrong unit split also breaks this check.
  EXPECT_TRUE(
      parallel.script.ends_with(d.ParallelEnd(units.size(), c.workers, c.request.pauseWanted)))
      << parallel.script;
}

// The case names become test names, so they must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Jobs, ParallelScript, ::testing::ValuesIn(Cases()),
                         [](const auto& testCase) { return testCase.param.name; });

// A batch gapless job tags every album after the last call when it runs one unit at a
// time; run several at a time, each album's tags must follow its own call.
TEST(ParallelScriptTest, BatchAlbumsCarryTheirOwnTagLinesAndOutputs) {
  // The separator splits the sources into two albums, so two units are expected.
  JobRequest r = Tagged(Gapless(BatchRequest({Rip("a.wav"), Rip("b.wav"), Sep(), Rip("c.wav")})));
  r.pauseWanted = false;
  r.jobs = 2;
  const JobResult result = BuildEncodeScript(r);
  ASSERT_FALSE(result.IsStop()) << result.stopMessage;
  const std::vector<Unit> units = UnitsOf(result.script, Dialect::Batch);
  ASSERT_EQ(units.size(), 2u) << result.script;
  EXPECT_EQ(units[0].outputs, "\"F:\\MP3\\a.mp3\" \"F:\\MP3\\b.mp3\"");
  EXPECT_EQ(units[1].outputs, "\"F:\\MP3\\c.mp3\"");
  const std::vector<std::pair<std::size_t, std::string>> tagged = {
      {0, "a.mp3"}, {0, "b.mp3"}, {1, "c.mp3"}};
  for (const auto& [unit, mp3] : tagged) {
    const std::string& lines = units[unit].lines;
    const auto call = lines.find("--nogap");
    const auto tag = lines.find("\"tag.exe\" ");
    ASSERT_NE(call, std::string::npos) << lines;
    ASSERT_NE(tag, std::string::npos) << lines;
    // The tag line must come after the album's --nogap call inside the same unit.
    EXPECT_LT(call, tag) << lines;
    EXPECT_NE(lines.find(mp3 + "\"\r\n", tag), std::string::npos) << mp3 << " in\n" << lines;
    // 1 - unit is the other unit, which works because there are exactly two. A unit must not tag
    // the other unit's MP3.
    EXPECT_EQ(units[1 - unit].lines.find(mp3 + "\"\r\n"), std::string::npos) << mp3;
  }
}

TEST(ParallelScriptTest, NoMoreWorkersThanUnits) {
  struct Case {
    unsigned jobs;
    std::size_t sources;
    std::string expected;
  };
  // The worker count is the smaller of jobs and sources: 2 and 5 give 2, 8 and 2 give 2, 64 and 1
  // give 1.
  const Case cases[] = {{2, 5, "run_units 2\n"}, {8, 2, "run_units 2\n"}, {64, 1, "run_units 1\n"}};
  for (const auto& c : cases) {
    JobRequest r = ShRequest({});
    for (std::size_t i = 0; i < c.sources; ++i)
      r.entries.push_back({"t" + std::to_string(i) + ".wav", "/rips/"});
    r.jobs = c.jobs;
    r.pauseWanted = false;
    const JobResult result = BuildEncodeScript(r);
    const std::string total = std::to_string(c.sources);
    // The counter's width is the digit count of the total. Five sources give
    // line_format='[%1d/5]'.
    EXPECT_TRUE(result.script.ends_with("units=" + total + " line_format='[%" +
                                        std::to_string(total.size()) + "d/" + total + "]'\n" +
                                        c.expected + "exit \"$status\""))
        << c.jobs << " jobs, " << c.sources << " sources:\n"
        << result.script;
  }
  JobRequest batch = BatchRequest({Rip("a.wav")});
  batch.jobs = 4;
  // One source with four jobs gives the loop (2,1,1), which runs from 2 to 1 and so starts no
  // extra worker.
  EXPECT_NE(BuildEncodeScript(batch).script.find("for /l %%w in (2,1,1) do start"),
            std::string::npos);
}

// The longer programs are files of their own, built in: the job gets their lines and
// none of the notes they carry for their readers, and a batch job's end has every field
// filled and CR LF line ends throughout.
TEST(ParallelScriptTest, BuiltInProgramsCarryTheirLinesOnly) {
  const auto& sh = DialectFor(Dialect::Sh);
  for (const std::string& prologue : {sh.JobPrologue(), sh.ParallelPrologue()}) {
    EXPECT_TRUE(prologue.starts_with("# Each file is made under a hidden name")) << prologue;
    EXPECT_EQ(prologue.find("shellcheck"), std::string::npos) << prologue;
    EXPECT_TRUE(prologue.ends_with("\n}\n")) << prologue;
  }
  // The '#' comments of the sh lines stay in the job, while lines naming shellcheck do not. The
  // parallel part follows a closed function.
  EXPECT_NE(sh.ParallelPrologue().find("\n}\n# The units run several at a time;"),
            std::string::npos);

  struct Case {
    std::size_t units;
    std::size_t workers;
    bool pause;
    std::string_view inside;
  };
  // With 12 units, %n:~-2% keeps the last two characters, padding the counter to the width of
  // "12". The worker loop (2,1,4) starts workers 2 to 4 beside the one running.
  const Case cases[] = {
      {12, 4, true, "\r\nset \"n=[%n:~-2%/12]\"\r\n"},
      {12, 4, false, "\r\nfor /l %%w in (2,1,4) do start \"\" /b cmd /c call"},
      {1, 1, false, "\r\nif %unit% gtr 1 goto claimed\r\n"},
      {100, 3, true, "\r\nfor /l %%i in (1,1,100) do call :result %%i\r\n"},
  };
  const auto& batch = DialectFor(Dialect::Batch);
  for (const auto& c : cases) {
    const std::string end = batch.ParallelEnd(c.units, c.workers, c.pause);
    SCOPED_TRACE(end);
    EXPECT_TRUE(end.starts_with(":main\r\nset \"job=%~nx0\"\r\n"));
    EXPECT_TRUE(
        end.ends_with("\r\ncall :unit%1 failed\r\nif defined progress call :unit%1 end failed"));
    EXPECT_NE(end.find(c.inside), std::string::npos) << c.inside;
    EXPECT_EQ(end.find('@'), std::string::npos);
    EXPECT_EQ(end.find("\n::"), std::string::npos);
    // end[at - 1] stays in range because end starts with ":main\r\n", so no '\n' sits at index 0.
    for (std::size_t at = end.find('\n'); at != std::string::npos; at = end.find('\n', at + 1))
      ASSERT_EQ(end[at - 1], '\r') << at;
    const std::string status = ">>\"%job%.result\" echo status %status%\r\n";
    const std::string pause =
        "if defined progress del \"jobs\\%~nx0.outputs\" 2>nul\r\necho.\r\npause\r\n";
    // The pause block appears between the status line and the exit only when a pause is wanted.
    EXPECT_NE(end.find(status + (c.pause ? pause : "") + "exit /b %status%\r\n"),
              std::string::npos);
  }
}

// A batch job that a front end follows tells it each file's start and end, one at a time
// or several, a gapless album track by track (from its run copy only: go.bat run by hand
// writes nothing more); one that no front end follows keeps its plain lines.
TEST(ParallelScriptTest, BatchJobsTellEachFilesStartAndEnd) {
  const std::string tell = "if defined progress >>\"%progress%\" echo ";
  JobRequest plain = BatchRequest({Rip("a.wav"), Rip("x.txt")});
  // A job no front end follows has no progress lines at all.
  EXPECT_EQ(BuildEncodeScript(plain).script.find("progress"), std::string::npos);
  plain.followed = true;
  std::string script = BuildEncodeScript(plain).script;
  const std::string a = "\"F:\\MP3\\a.mp3\"";
  // Progress is set only when a copy of the script named like this one exists under jobs. In
  // "start 1 0", the 0 marks one-at-a-time running. x.txt is told as started and at once as
  // failed.
  for (const std::string& part :
       {"win2dos go.bat\r\nset \"progress=\"\r\n"
        "if exist \"jobs\\%~nx0\" set \"progress=jobs\\%~nx0.progress\"\r\n" +
            tell + "start 1 0\r\n\"lame.exe\" -V 2 \"E:\\Rips\\a.wav\" " + testing::BatchPart(a) +
            "\r\n",
        "if defined progress if exist " + a + " >>\"%progress%\" echo end 1 done\r\n" +
            "if defined progress if not exist " + a + " >>\"%progress%\" echo end 1 failed\r\n" +
            std::string(testing::kDash) + "\r\n" + tell + "start 2 0\r\n" + tell +
            "end 2 failed\r\n",
        std::string(
            "\r\nif defined progress del \"jobs\\%~nx0.outputs\" 2>nul\r\necho.\r\npause")}) {
    EXPECT_NE(script.find(part), std::string::npos) << part << "\nin\n" << script;
  }

  JobRequest albums = Gapless(BatchRequest({Rip("a.wav"), Rip("b.wav"), Sep(), Rip("c.wav")}));
  albums.followed = true;
  script = BuildEncodeScript(albums).script;
  // A gapless album tells every track's start before its folder is cleared and the album is made.
  EXPECT_NE(script.find(tell + "start 1 0\r\n" + tell + "start 2 0\r\nrd /s /q " +
                        "\"F:\\MP3\\.dunefold-album-"),
            std::string::npos)
      << script;
  // A track counts as done when its output exists after the call.
  EXPECT_NE(
      script.find(" 2>nul\r\nif defined progress if exist \"F:\\MP3\\a.mp3\" >>\"%progress%\" "
                  "echo end 1 done\r\n"),
      std::string::npos)
      << script;
  EXPECT_NE(script.find(tell + "start 3 0\r\n" +
                        testing::BatchAlbum("\"lame.exe\" -V 2 --nogap \"E:\\Rips\\c.wav\" ",
                                            {"F:\\MP3\\c.mp3"})),
            std::string::npos)
      << script;

  // Several at a time, each unit tells of its own files when asked.
  albums.jobs = 2;
  script = BuildEncodeScript(albums).script;
  // Passes when the one-at-a-time prefix is absent, or its first use is followed by del.
  EXPECT_EQ(script.find(tell), script.find(tell + "del")) << "no line of one at a time";
  // In parallel, the second number is the unit: tracks 1 and 2 of album one are "start 1 1" and
  // "start 2 1", and track 3 is "start 3 2". unit_files gives each unit's file count.
  for (const std::string& part :
       {std::string(":unit1\r\nif \"%1\"==\"files\" set /a unit_files=2\r\n"
                    "if \"%1\"==\"start\" >>\"%progress%\" echo start 1 1\r\n"
                    "if \"%1\"==\"end\" >>\"%progress%\" echo end 1 %2\r\n"
                    "if \"%1\"==\"start\" >>\"%progress%\" echo start 2 1\r\n"
                    "if \"%1\"==\"end\" >>\"%progress%\" echo end 2 %2\r\n"),
        std::string(":unit2\r\nif \"%1\"==\"files\" set /a unit_files=1\r\n"
                    "if \"%1\"==\"start\" >>\"%progress%\" echo start 3 2\r\n"
                    "if \"%1\"==\"end\" >>\"%progress%\" echo end 3 %2\r\n")}) {
    EXPECT_NE(script.find(part), std::string::npos) << part << "\nin\n" << script;
  }
}

TEST(ParallelScriptTest, ShJobsUseEveryProcessorAndBatchJobsKeepTheirPlainLines) {
  EXPECT_EQ(DefaultJobCount(Dialect::Batch), 1u);
  // hardware_concurrency may return 0, so the sh default is never below 1.
  EXPECT_EQ(DefaultJobCount(Dialect::Sh), std::max(1u, std::thread::hardware_concurrency()));
  // A request made without a dialect still runs one unit at a time.
  EXPECT_EQ(JobRequest{}.jobs, 1u);
}

}  // namespace
}  // namespace dunefold
