/*
 * Checks the steps that turn a finished job into the message the window shows. ParseJobResult
 * reads the result text a job writes into a JobReport, or else names the line where reading
 * stopped. The report holds per-unit lines, failed source paths, file and unit counts, a failed
 * count and an exit status. JobEndSummary joins such a report with the terminal's label of each
 * unit into one sentence. It also takes the program folder for relative logs and, when given, the
 * file count of each unit. JobUnitLabels and JobUnitFiles supply those labels and counts from the
 * job request.
 */
#include "jobs/job_result.h"

#include <gtest/gtest.h>

#include "common/host.h"
#include "common/text.h"
#include "job_test_support.h"

namespace dunefold {
namespace {

using State = UnitResult::State;

// Expected reports list, in order, the units, the failed sources, the files count, the units
// count, the failed count and the status. A files or units count the text lacks stays nullopt, and
// a line of an unknown kind such as elapsed is passed over.
TEST(ParseJobResult, ReadsWhatEachKindOfJobWrites) {
  const struct {
    const char* what;
    std::string text;
    // Each unit holds its number, its state, its time as written and its log path. The log is the
    // rest of the line, so a path with spaces comes through whole and a batch log stays relative;
    // "-" stands where a batch has no time.
    JobReport expected;
  } cases[] = {
      {"sh, units several at a time, all done",
       "dunefold-result 1\nunit 1 done 3\nunit 2 done 0\nfiles 2\nfailed 0\nstatus 0\n",
       {{{1, State::Done, "3", ""}, {2, State::Done, "0", ""}}, {}, 2, std::nullopt, 0, 0}},
      {"sh, a failure with a log whose path has spaces, and a unit never run",
       "dunefold-result 1\nunit 1 failed 12 /home/me/my jobs/go-1a.sh.1.log\nunit 2 done 4\n"
       "unit 3 not-run\nfiles 3\nfailed 1\nstatus 130\n",
       {{{1, State::Failed, "12", "/home/me/my jobs/go-1a.sh.1.log"},
         {2, State::Done, "4", ""},
         {3, State::NotRun, "", ""}},
        {},
        3,
        std::nullopt,
        1,
        130}},
      {"batch, CR LF lines, no times, a log from the program folder",
       "dunefold-result 1\r\nunit 1 done -\r\nunit 2 failed - jobs\\go-2b.bat.2.log\r\n"
       "units 2\r\nfailed 1\r\nstatus 1\r\n",
       {{{1, State::Done, "-", ""}, {2, State::Failed, "-", "jobs\\go-2b.bat.2.log"}},
        {},
        std::nullopt,
        2,
        1,
        1}},
      {"sh, one unit at a time: the failed sources by path",
       "dunefold-result 1\nfailed-source /music/b c.flac\nfailed-source /music/d.ogg\n"
       "files 4\nfailed 2\nstatus 1\n",
       {{}, {"/music/b c.flac", "/music/d.ogg"}, 4, std::nullopt, 2, 1}},
      {"a line of a later version is skipped",
       "dunefold-result 1\nelapsed 93\nfiles 0\nfailed 0\nstatus 0\n",
       {{}, {}, 0, std::nullopt, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const JobReportRead read = ParseJobResult(c.text);
    // A failing case prints the parser's problem, so the broken line is named in the test output.
    ASSERT_TRUE(read.report) << read.problem;
    EXPECT_EQ(*read.report, c.expected);
    EXPECT_EQ(read.problem, "");
  }
}

TEST(ParseJobResult, ABrokenOrUnfinishedFileIsNoReport) {
  const struct {
    const char* what;
    std::string text;
    // Units must number 1, 2, 3 in turn, so beginning at 2 and repeating 1 both fail as out of
    // order. A minus sign makes a count no number.
    std::string problem;
  } cases[] = {
      {"empty", "", "the file is empty"},
      {"another version", "dunefold-result 2\nstatus 0\n",
       "line 1: not a job result of this version"},
      {"no header", "unit 1 done 3\nstatus 0\n", "line 1: not a job result of this version"},
      {"still being written", "dunefold-result 1\nunit 1 done 3\n",
       "line 2: the job has not written its status yet"},
      {"cut in a line", "dunefold-result 1\nunit 1 done 3\nstat", "line 3: the file is cut short"},
      {"status without its line end", "dunefold-result 1\nstatus 0",
       "line 2: the file is cut short"},
      {"units out of order", "dunefold-result 1\nunit 2 done 3\nstatus 0\n",
       "line 2: units out of order"},
      {"a unit twice", "dunefold-result 1\nunit 1 done 3\nunit 1 done 3\nstatus 0\n",
       "line 3: units out of order"},
      {"a unit in no known state", "dunefold-result 1\nunit 1 lost 3\nstatus 0\n",
       "line 2: a unit in no known state"},
      {"a unit without its time", "dunefold-result 1\nunit 1 done\nstatus 0\n",
       "line 2: a unit without its time"},
      {"a count that is no number", "dunefold-result 1\nfiles two\nstatus 0\n",
       "line 2: a count that is no number"},
      {"a negative count", "dunefold-result 1\nfailed -1\nstatus 0\n",
       "line 2: a count that is no number"},
      {"a status that is no number", "dunefold-result 1\nstatus \n",
       "line 2: a status that is no number"},
      {"text after the status", "dunefold-result 1\nstatus 0\nunit 1 done 3\n",
       "line 3: text after the status"},
      {"a unit count that does not match", "dunefold-result 1\nunit 1 done -\nunits 2\nstatus 0\n",
       "line 4: the unit count does not match the units"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const JobReportRead read = ParseJobResult(c.text);
    EXPECT_FALSE(read.report);
    EXPECT_EQ(read.problem, c.problem);
  }
}

// Builders of unit lines for the summary tests: done and failed units carry the time 1, while a
// unit never run carries neither time nor log.
UnitResult Done(std::size_t i) { return {i, State::Done, "1", ""}; }
UnitResult Failed(std::size_t i, std::string log) {
  return {i, State::Failed, "1", std::move(log)};
}
UnitResult NotRun(std::size_t i) { return {i, State::NotRun, "", ""}; }

// Labels are indexed by unit number less one, so Failed(2) is named b flac.flac. A single log is
// given whole, and several are pointed to by their folder, taken here from the first log. A
// relative batch log is joined to the program folder /prog, and past five failures the rest are
// only counted.
TEST(JobEndSummary, CountsDoneNamesTheFailedInListOrderAndPointsToTheLogs) {
  const std::vector<std::string> labels = {"a.wav", "b flac.flac", "c.ogg", "d.wav",
                                           "e.wav", "f.wav",       "g.wav"};
  // A report from unit lines and a status only, its counts left unset.
  const auto units = [](std::vector<UnitResult> u, int status = 0) {
    JobReport r;
    r.units = std::move(u);
    r.status = status;
    return std::optional<JobReport>(std::move(r));
  };
  // A report of a job run one unit at a time, with only files and failed sources; the failed count
  // is their number and the status is 1 when any failed. Done is files less failed, 4 - 2 = 2, and
  // each name is the last part of its path.
  const auto sources = [](std::size_t files, std::vector<std::string> failed) {
    JobReport r;
    r.files = files;
    r.failed = failed.size();
    r.failedSources = std::move(failed);
    r.status = r.failed > 0 ? 1 : 0;
    return std::optional<JobReport>(std::move(r));
  };
  const struct {
    const char* what;
    JobKind kind;
    // A nullopt report stands for a job that wrote no result.
    std::optional<JobReport> report;
    std::string expected;
  } cases[] = {
      {"all done", JobKind::Encode, units({Done(1), Done(2), Done(3)}), "Encode finished: 3 done."},
      {"one failed, with its log", JobKind::Encode,
       units({Done(1), Failed(2, "/p/jobs/go-1.sh.2.log"), Done(3)}, 1),
       "Encode finished: 2 done, 1 failed (b flac.flac). Log: /p/jobs/go-1.sh.2.log"},
      {"failures in list order, logs in their folder", JobKind::Decode,
       units({Failed(1, "/p/jobs/go-1.sh.1.log"), Done(2), Failed(3, "/p/jobs/go-1.sh.3.log")}, 1),
       "Decode finished: 1 done, 2 failed (a.wav, c.ogg). Logs in " +
           FolderOfPath("/p/jobs/go-1.sh.1.log", NativePathStyle())},
      {"interrupted: units never run are counted", JobKind::Encode,
       units({Done(1), Failed(2, "/p/jobs/go-1.sh.2.log"), NotRun(3)}, 130),
       "Encode stopped: 1 done, 1 failed (b flac.flac), 1 not run. Log: /p/jobs/go-1.sh.2.log"},
      {"a batch log is named from the program folder", JobKind::Encode,
       units({Failed(1, "jobs/go-2.bat.1.log")}, 1),
       "Encode finished: 0 done, 1 failed (a.wav). Log: " +
           JoinPath("/prog", "jobs/go-2.bat.1.log", NativePathStyle())},
      {"many failures: five named, the rest counted", JobKind::Encode,
       units({Failed(1, ""), Failed(2, ""), Failed(3, ""), Failed(4, ""), Failed(5, ""),
              Failed(6, ""), Failed(7, "")},
             1),
       "Encode finished: 0 done, 7 failed (a.wav, b flac.flac, c.ogg, d.wav, e.wav and 2 more)."},
      {"one at a time: the failed sources by name", JobKind::Encode,
       sources(4, {"/m/b flac.flac", "/m/d.wav"}),
       "Encode finished: 2 done, 2 failed (b flac.flac, d.wav)."},
      {"one at a time, all done", JobKind::Decode, sources(7, {}), "Decode finished: 7 done."},
      {"no result", JobKind::Encode, std::nullopt,
       "Encode ended without a result: its terminal was closed or the job was stopped."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(JobEndSummary(c.kind, labels, c.report, "/prog"), c.expected);
  }
}

// Counts are files, whatever a unit holds: a gapless album of 7 tracks is 7 files.
TEST(JobEndSummary, CountsFilesNotUnits) {
  const std::vector<std::string> labels = {"a.wav and 6 more", "h.wav and 2 more", "k.wav"};
  // Unit i covers files[i-1] files, 11 in all.
  const std::vector<std::size_t> files = {7, 3, 1};
  // The made argument becomes the files count, left nullopt as a batch result leaves it.
  const auto report = [](std::vector<UnitResult> u, std::optional<std::size_t> made,
                         std::size_t failed, int status) {
    JobReport r;
    r.units = std::move(u);
    r.files = made;
    r.failed = failed;
    r.status = status;
    return std::optional<JobReport>(std::move(r));
  };
  const struct {
    const char* what;
    std::optional<JobReport> report;
    std::string expected;
  } cases[] = {
      {"batch: every unit done", report({Done(1), Done(2), Done(3)}, std::nullopt, 0, 0),
       "Encode finished: 11 done."},
      {"batch: a failed album fails its tracks",
       report({Failed(1, "jobs/go-2.bat.1.log"), Done(2), Done(3)}, std::nullopt, 1, 1),
       "Encode finished: 4 done, 7 failed (a.wav and 6 more). Log: " +
           JoinPath("/prog", "jobs/go-2.bat.1.log", NativePathStyle())},
      {"sh: one track of an album failed alone",
       report({Failed(1, "/p/jobs/go-1.sh.1.log"), Done(2), Done(3)}, 11, 1, 1),
       "Encode finished: 10 done, 1 failed (a.wav and 6 more). Log: /p/jobs/go-1.sh.1.log"},
      {"stopped: the files of units never run", report({Done(1), NotRun(2), NotRun(3)}, 7, 0, 143),
       "Encode stopped: 7 done, 4 not run."},
  };
  // Without a files count, done and failed are the file counts of done and failed units, so a
  // failed 7-track album leaves 3 + 1 = 4 done. With one, the report's counts are used: 11 files
  // less 1 failed is 10 done though unit 1 failed. A stop after 7 files counts the 3 + 1 files of
  // units 2 and 3 as not run.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string summary = JobEndSummary(JobKind::Encode, labels, c.report, "/prog", files);
    EXPECT_EQ(summary, c.expected);
    // However units are counted, the summary's words never speak of units.
    EXPECT_EQ(summary.find("unit"), std::string::npos);
  }
}

// With gapless on, each separator closes an album, labelled by its first file and how many more,
// and counted in files: a.wav and b.wav make 2, c.wav alone 1.
TEST(JobUnitLabels, EachSourceOrEachGaplessAlbumAsTheTerminalNamesIt) {
  JobRequest request = testing::ShRequest({{"a.wav", "/m/"},
                                           {"b.wav", "/m/"},
                                           SourceEntry::AlbumSeparator(),
                                           {"c.wav", "/n/"},
                                           SourceEntry::AlbumSeparator()});
  request.gapless = true;
  EXPECT_EQ(JobUnitLabels(JobKind::Encode, request),
            (std::vector<std::string>{"a.wav and 1 more", "c.wav"}));
  EXPECT_EQ(JobUnitFiles(JobKind::Encode, request), (std::vector<std::size_t>{2, 1}));
  request.gapless = false;
  // Dropping the trailing separator, then the one at index 2 between b.wav and c.wav, leaves three
  // plain sources. Each becomes its own unit of one file for both kinds.
  request.entries.pop_back();
  request.entries.erase(request.entries.begin() + 2);
  for (const JobKind kind : {JobKind::Encode, JobKind::Decode}) {
    EXPECT_EQ(JobUnitLabels(kind, request), (std::vector<std::string>{"a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(JobUnitFiles(kind, request), (std::vector<std::size_t>{1, 1, 1}));
  }
}

}  // namespace
}  // namespace dunefold
