// Following a job file by file: the lines its progress file holds, the percentage LAME's
// counter tells, and what the window says of it all.
#include "jobs/job_progress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace dunefold {
namespace {

using Clock = JobProgress::Clock;
using std::chrono::seconds;

// Gathers each row's state in row order, so a whole table of rows can be checked against one
// vector.
std::vector<RowState> States(const JobProgress& progress) {
  std::vector<RowState> states;
  for (const auto& row : progress.Rows()) states.push_back(row.state);
  return states;
}

// One-letter aliases of RowState values keep each case's expected row vector on one line.
constexpr auto W = RowState::Waiting;
constexpr auto E = RowState::Encoding;
constexpr auto D = RowState::Done;
constexpr auto F = RowState::Failed;
constexpr auto N = RowState::None;

// Each case starts from fresh progress, so lines of one case never reach another. The expected
// vectors show that a start marks a waiting file Encoding and an end sets its final state, while a
// file already ended ignores later lines.
TEST(JobProgress, LinesMoveEachFileOnAndNeverBack) {
  const struct {
    const char* what;
    std::string text;
    std::vector<RowState> states;  // rows 0..4; row 2 is an album separator
  } cases[] = {
      {"nothing yet", "", {W, W, N, W, W}},
      {"a start, then its end; files name the job's rows",
       "start 1 0\nstart 3 0\nend 1 done\n",
       {D, W, N, E, W}},
      {"CR LF line ends", "start 2 0\r\nend 2 failed\r\n", {W, F, N, W, W}},
      {"every end state",
       "end 1 skipped\nend 2 up-to-date\nend 3 failed\nend 4 done\n",
       {RowState::Skipped, RowState::UpToDate, N, F, D}},
      {"a line not ended yet waits", "start 1 0\nend 1 do", {E, W, N, W, W}},
      {"a file that ended stays ended", "end 1 done\nstart 1 0\nend 1 failed\n", {D, W, N, W, W}},
      {"unknown, broken and out-of-range lines change nothing",
       "hello\nstart\nstart x 0\nstart 0 0\nstart 5 0\nend 2 maybe\nend 2 done extra\n"
       "start 2 0 extra\nstart 3start 4 0\n",
       {W, W, N, W, W}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Five rows, of which the job owns 0, 1, 3 and 4. A line's file number is its 1-based place in
    // that list, so "start 3 0" marks row 3, "end 1 done" marks row 0, and row 2 stays None.
    JobProgress progress(5, {0, 1, 3, 4});
    // Take reports how many bytes it used: everything through the last line end. That is 10 for
    // the case ending in the cut "end 1 do", whose partial line is left for the next read.
    const std::size_t used = progress.Take(c.text, Clock::now());
    EXPECT_EQ(States(progress), c.states);
    // With no line end at all, as in the empty case, nothing was used and the count is 0.
    EXPECT_EQ(used, c.text.rfind('\n') == std::string::npos ? 0 : c.text.rfind('\n') + 1);
    // The same lines again change nothing: the window may read them twice.
    (void)progress.Take(c.text, Clock::now());
    // The second pass matches the first even where a file ended and then started again, since an
    // ended row takes no later line.
    EXPECT_EQ(States(progress), c.states);
  }
}

// The job owns rows 0 to 2, and row 3 is set Skipped through MarkRow. File 1 ends done, file 2 is
// left encoding at 40 percent and file 3 never starts.
TEST(JobProgress, AJobThatEndsLeavesNoFileWaitingOrEncoding) {
  JobProgress progress(4, {0, 1, 2});
  progress.MarkRow(3, RowState::Skipped);
  (void)progress.Take("start 1 0\nend 1 done\nstart 2 0\n", Clock::now());
  progress.SetPercent(1, 40);
  EXPECT_EQ(progress.Rows()[1].percent, 40);
  // Ending the job turns the encoding row Stopped and the waiting row NotRun and drops the
  // percent, while the done and skipped rows keep their state.
  progress.JobEnded();
  EXPECT_EQ(States(progress),
            (std::vector<RowState>{D, RowState::Stopped, RowState::NotRun, RowState::Skipped}));
  EXPECT_FALSE(progress.Rows()[1].percent);
  // The Done and Skipped rows give 2 of 4 done, and the Stopped and NotRun rows are counted as the
  // 2 failed.
  EXPECT_EQ(progress.StatusText(Clock::now()), "2 of 4 done, 2 failed");
}

// The expected guesses equal the time since the first start divided by the files ended, times the
// files still to end. One file in 20 s with three left gives 1:00; two in 40 s give 20 s each and
// 0:40; 1500 s times three gives 1:15:00.
TEST(JobProgress, StatusCountsFilesAndGuessesTheTimeLeftFromTheFilesThatEnded) {
  // The clock's epoch, so each case's now is plain seconds after the first start.
  const Clock::time_point t0{};
  const struct {
    const char* what;
    std::string text;
    Clock::time_point now;
    std::string expected;
  } cases[] = {
      {"nothing ended: no guess", "start 1 1\n", t0 + seconds(30), "0 of 4 done"},
      {"ended as soon as begun: no time to tell", "start 1 1\nend 1 done\n", t0, "1 of 4 done"},
      {"one file in 20 s, three to come", "start 1 1\nend 1 done\n", t0 + seconds(20),
       "1 of 4 done, about 1:00 left"},
      {"two at once: they end sooner", "start 1 1\nstart 2 2\nend 1 done\nend 2 failed\n",
       t0 + seconds(40), "1 of 4 done, 1 failed, about 0:40 left"},
      {"an hour and more", "start 1 1\nend 1 done\n", t0 + seconds(1500),
       "1 of 4 done, about 1:15:00 left"},
      {"all ended: nothing left to guess",
       "start 1 1\nend 1 done\nstart 2 1\nend 2 done\nstart 3 1\nend 3 done\nstart 4 1\nend 4 "
       "done\n",
       t0 + seconds(9), "4 of 4 done"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JobProgress progress(4, {0, 1, 2, 3});
    // Lines are timed as the window reads them: the first start at t0.
    (void)progress.Take(c.text, t0);
    // A failed file counts as ended for the guess. No guess is made when no time has passed, none
    // has ended or none is left.
    EXPECT_EQ(progress.StatusText(c.now), c.expected);
  }
  // Rows the job left out count as done, and a gapless album counts its tracks.
  JobProgress album(5, {0, 1, 2});
  album.MarkRow(3, RowState::UpToDate);
  album.MarkRow(4, RowState::Skipped);
  (void)album.Take("start 1 1\nstart 2 1\nstart 3 1\n", t0);
  EXPECT_EQ(album.StatusText(t0 + seconds(5)), "2 of 5 done");
}

// LamePercent takes the last complete "(N%)|" counter in the log. That gives 4 from the second
// encode in LAME's own lines and 26 where the final counter is cut. A counter whose value is
// letters, or is 250, gives nothing.
TEST(LamePercent, TheLastWholeCounterOfTheLog) {
  const struct {
    const char* what;
    std::string log;
    std::optional<int> percent;
  } cases[] = {
      {"LAME's own lines",
       "LAME 3.100 64bits (http://lame.sf.net)\nEncoding a.wav to a.mp3\n"
       "    Frame          |  CPU time/estim | REAL time/estim | play/CPU |    ETA \n"
       "     0/767    ( 0%)|    0:00/    0:00|    0:00/    0:00|   0.0000x|    0:00 \r"
       "   100/767    (13%)|    0:00/    0:00|    0:00/    0:00|   112.02x|    0:00 \r"
       "   kbps      %     %\x1b[K\n"
       "   300/7658   ( 4%)|    0:00/    0:01|    0:00/    0:03|   113.78x|    0:03 \r",
       4},
      {"a counter cut short at the end of the tail", "  200/767  (26%)|  0:00/ \r  300/767  (3",
       26},
      {"no counter", "cannot read a.wav\n", std::nullopt},
      {"a counter before LAME knows the length", "     0/       ( 0%)|    0:00/     :  |", 0},
      {"not a percentage", "(abc%)| (250%)|", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LamePercent(c.log), c.percent);
  }
}

// The reader keeps its place in the file between calls. A missing file leaves every row as it was,
// and a cut line waits until the rest of it is appended.
TEST(JobProgressReader, TakesWhatWasAppendedAndWaitsForALinesEnd) {
  testing::TempDir dir;
  const std::string path = dir / "go-1.sh.progress";
  JobProgress progress(2, {0, 1});
  JobProgressReader reader(path);
  reader.Follow(progress, Clock::now());  // no file yet
  EXPECT_EQ(States(progress), (std::vector<RowState>{W, W}));
  std::ofstream out(path, std::ios::binary);
  out << "start 1 1\nend 1 do" << std::flush;
  reader.Follow(progress, Clock::now());
  EXPECT_EQ(States(progress), (std::vector<RowState>{E, W}));
  // This completes the cut end line, so file 1 is done and file 2 starts in the same read.
  out << "ne\nstart 2 2\n" << std::flush;
  reader.Follow(progress, Clock::now());
  EXPECT_EQ(States(progress), (std::vector<RowState>{D, E}));
}

// A batch job's workers each write a file of their own (two cmd processes appending to
// one file can lose a line); the reader and the job's end take them all, a worker that
// claimed nothing leaving a gap in the numbers.
TEST(JobProgressReader, TakesEachWorkersFileBesideTheJobsOwn) {
  // Worker files 1 and 3 are written and 2 is not. The job's own file is never written here, yet
  // the reader takes both workers' lines.
  testing::TempDir dir;
  const std::string path = dir / "go-1.bat.progress";
  JobProgress progress(3, {0, 1, 2});
  JobProgressReader reader(path);
  std::ofstream first(WorkerProgressFile(path, 1), std::ios::binary);
  std::ofstream third(WorkerProgressFile(path, 3), std::ios::binary);
  first << "start 1 1\n" << std::flush;
  // Its end line is cut, so file 2 stays Encoding after the first read and turns Failed once the
  // rest arrives.
  third << "start 2 2\nend 2 fail" << std::flush;
  reader.Follow(progress, Clock::now());
  EXPECT_EQ(States(progress), (std::vector<RowState>{E, E, W}));
  third << "ed\nstart 3 3\n" << std::flush;
  first << "end 1 done\n" << std::flush;
  reader.Follow(progress, Clock::now());
  EXPECT_EQ(States(progress), (std::vector<RowState>{D, F, E}));
  third << "end 3 done" << std::flush;  // the last line of a file need not end

  // ReadAllProgress joins every progress file's text. The expected Done on row 2 shows that worker
  // 3's unended last line is taken as a whole line too.
  JobProgress whole(3, {0, 1, 2});
  (void)whole.Take(ReadAllProgress(path, 1024), Clock::now());
  EXPECT_EQ(States(whole), (std::vector<RowState>{D, F, D}));
  // The list begins with the job's own path though nothing wrote it, then the worker files in
  // number order, skipping the missing 2.
  EXPECT_EQ(ProgressFiles(path), (std::vector<std::string>{path, WorkerProgressFile(path, 1),
                                                           WorkerProgressFile(path, 3)}));
}

// A log is read per unit, named after the script with the unit number before .log. Only file 3,
// alone in unit 2 and still encoding, gets a percent: 39 from go-1.sh.2.log. Files 1 and 2 share
// unit 1, file 4 is in unit 0 and file 5 has ended.
TEST(ReadPercents, OnlyAFileThatIsItsUnitsOneFileTakesItsLogsCounter) {
  testing::TempDir dir;
  const std::string script = dir / "go-1.sh";
  dir.Write("go-1.sh.1.log", "   100/767    (13%)|\r");
  dir.Write("go-1.sh.2.log", "   300/767    (39%)|\r");
  dir.Write("go-1.sh.3.log", "   500/767    (65%)|\r");
  // Files 1 and 2 are an album (unit 1); file 3 is unit 2 alone; file 4 runs without a
  // log of its own (unit 0); file 5 ended already.
  JobProgress progress(5, {0, 1, 2, 3, 4});
  (void)progress.Take("start 1 1\nstart 2 1\nstart 3 2\nstart 4 0\nstart 5 3\nend 5 done\n",
                      Clock::now());
  ReadPercents(progress, script);
  std::vector<std::optional<int>> percents;
  for (const auto& row : progress.Rows()) percents.push_back(row.percent);
  EXPECT_EQ(percents, (std::vector<std::optional<int>>{std::nullopt, std::nullopt, 39, std::nullopt,
                                                       std::nullopt}));
}

}  // namespace
}  // namespace dunefold
