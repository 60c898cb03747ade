// The rows of the main window's list while its own job runs: their states, the
// progress bar, the status and title, the reason a row failed, and Stop.
#include "forms/job_rows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fake_views.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

using Clock = JobRows::Clock;
using std::chrono::seconds;
using testing::FakeRowsView;

// Builds a job whose request leaves old.wav out of the listed rows, so the list has five rows (one
// a separator) while the job has three files; the left-out row still counts toward the four in the
// status and the progress bar.
struct RowsFixture {
  RowsFixture() {
    // The per-unit logs the tests write, go-1.sh.N.log, sit in the same temporary folder as this
    // script, beside the progress file that Append writes.
    files = JobFilesOf(dir / "go-1.sh");
    listed = {{"a.wav", "/m/"},
              {"b.wav", "/m/"},
              {"old.wav", "/m/"},
              SourceEntry::AlbumSeparator(),
              {"c.wav", "/m/"}};
    // The job left out old.wav (its output exists) and the separator's album is one file.
    request.entries = {
        {"a.wav", "/m/"}, {"b.wav", "/m/"}, SourceEntry::AlbumSeparator(), {"c.wav", "/m/"}};
  }
  // Opening in append mode on every call adds to what Follow has already read, the way a running
  // job's progress file grows; binary mode keeps the "\n" endings as written.
  void Append(const std::string& lines) {
    std::ofstream(files.progressFile, std::ios::binary | std::ios::app) << lines;
  }
  testing::TempDir dir;
  FakeRowsView view;
  std::vector<JobFiles> stopped;
  // The stop callback records which job it was asked to stop and always reports success, so the
  // tests can count its calls.
  JobRows rows{view, [this](const JobFiles& f) {
                 stopped.push_back(f);
                 return Status{};
               }};
  JobFiles files;
  std::vector<SourceEntry> listed;
  JobRequest request;
};

TEST(JobRows, EachRowGoesFromWaitingThroughEncodingToItsEnd) {
  RowsFixture f;
  const Clock::time_point t0{};
  // Started marks every file in the request "waiting" and the listed row the request left out
  // "skipped" (not up to date here), and gives the separator row no text.
  f.rows.Started(JobKind::Encode, f.listed, f.request, false, f.files, t0);
  EXPECT_EQ(f.view.Texts(),
            (std::vector<std::string>{"waiting", "waiting", "skipped", "", "waiting"}));
  EXPECT_TRUE(f.view.stopAvailable);
  EXPECT_EQ(f.view.files, 4u) << "the skipped file counts";
  // The skipped row already counts as ended and as done, hence "1 of 4 done" before any unit has
  // started.
  EXPECT_EQ(f.view.ended, 1u);
  EXPECT_EQ(f.view.title, "1 of 4 done - DUNEFOLD");

  f.Append("start 1 1\nstart 2 2\n");
  // Unit 1's log ends with LAME's counter after a "\r"; its percent becomes the row's "encoding
  // 50%", while unit 2, with no log yet, shows plain "encoding".
  f.dir.Write("go-1.sh.1.log", "   384/767    (50%)|\r");
  EXPECT_EQ(f.rows.Follow(t0), "1 of 4 done");
  EXPECT_EQ(f.view.Texts(),
            (std::vector<std::string>{"encoding 50%", "encoding", "skipped", "", "waiting"}));
  // Follow returns a status only when it differs from the last one it returned, so an unchanged
  // progress file gives nullopt.
  EXPECT_EQ(f.rows.Follow(t0), std::nullopt) << "the same status is told once";

  f.dir.Write("go-1.sh.2.log", "Encoding b.wav\r\n   12/767 ( 1%)|\rcannot write b.mp3\n");
  // "end 3 do" has no newline yet, so it is not read as an end and the last row stays "encoding"
  // until the line is complete.
  f.Append("end 1 done\nend 2 failed\nstart 3 3\nend 3 do");
  // The estimate fits 30 seconds over the two files the job ended, 15 seconds each, times the one
  // file still running; the same figures give 0:05 after 10 seconds in the list-edit test.
  EXPECT_EQ(f.rows.Follow(t0 + seconds(30)), "2 of 4 done, 1 failed, about 0:15 left");
  EXPECT_EQ(f.view.Texts(),
            (std::vector<std::string>{"done", "failed", "skipped", "", "encoding"}));
  // The text after each "\r" up to the line's end is LAME's counter and is dropped, leaving the
  // log's two worded lines joined by "\n".
  EXPECT_EQ(f.view.statuses[1].tip, "Encoding b.wav\ncannot write b.mp3")
      << "the log's last lines, LAME's counter left out";
  EXPECT_EQ(f.rows.Reason(1), f.view.statuses[1].tip);
  EXPECT_EQ(f.rows.Reason(0), "");
  // The skipped, done and failed rows have ended; the running row has not.
  EXPECT_EQ(f.view.ended, 3u);
  EXPECT_EQ(f.view.title, "2 of 4 done, 1 failed, about 0:15 left - DUNEFOLD");

  // The end: the last line arrives with the whole file; nothing of its own to tell.
  EXPECT_EQ(f.rows.Ended("start 1 1\nstart 2 2\nend 1 done\nend 2 failed\nstart 3 3\nend 3 done\n",
                         true, t0 + seconds(40)),
            std::nullopt);
  // Ended reads the whole progress text, so the unit whose "end 3 do" was cut off is now "done";
  // with hasReport true it returns no line of its own.
  EXPECT_EQ(f.view.Texts(), (std::vector<std::string>{"done", "failed", "skipped", "", "done"}));
  EXPECT_FALSE(f.view.stopAvailable);
  // Ending removes the progress bar, the Stop button and the title's status, while a failed row's
  // reason stays available.
  EXPECT_EQ(f.view.files, 0u) << "the progress bar goes";
  EXPECT_EQ(f.view.title, "DUNEFOLD");
  EXPECT_FALSE(f.rows.Following());
  EXPECT_EQ(f.rows.Reason(1), "Encoding b.wav\ncannot write b.mp3") << "kept after the end";
}

TEST(JobRows, StopEndsTheJobAndTheRowsSayWhichFilesWereDone) {
  const struct {
    const char* what;
    bool hasReport;
    bool upToDate;
    std::optional<std::string> endLine;
  } cases[] = {
      {"the job told nothing", false, true, "Encode stopped: 2 done, 1 stopped, 1 not run."},
      {"the job told its own end", true, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RowsFixture f;
    // Before Started there is no job, so Stop succeeds without calling the stop callback.
    EXPECT_TRUE(f.rows.Stop().ok()) << "no job, nothing to stop";
    EXPECT_TRUE(f.stopped.empty());
    // upToDate changes only the left-out row's text, "up to date" instead of "skipped".
    f.rows.Started(JobKind::Encode, f.listed, f.request, c.upToDate, f.files, Clock::now());
    f.Append("start 1 0\nend 1 done\nstart 2 0\n");
    (void)f.rows.Follow(Clock::now());
    EXPECT_TRUE(f.rows.Stop().ok());
    ASSERT_EQ(f.stopped.size(), 1u);
    EXPECT_EQ(f.stopped[0].runScript, f.files.runScript);
    // Unit 1 ended, unit 2 started without an end and becomes "stopped", and the last file never
    // started and becomes "not run"; without the job's own report Ended writes the summary,
    // counting the left-out row among the two done.
    EXPECT_EQ(f.rows.Ended("start 1 0\nend 1 done\nstart 2 0\n", c.hasReport, Clock::now()),
              c.endLine);
    EXPECT_EQ(f.view.Texts(),
              (std::vector<std::string>{"done", "stopped", c.upToDate ? "up to date" : "skipped",
                                        "", "not run"}));
    EXPECT_TRUE(f.rows.Stop().ok());
    // Ended clears the job, so a later Stop finds nothing to stop.
    EXPECT_EQ(f.stopped.size(), 1u) << "an ended job is not stopped again";
  }
}

// A unit's log ends with the line of dashes the job draws between files, and a tool's
// words can end with one too: the reason is the words, not the drawing.
TEST(JobRows, AFailedRowsReasonLeavesOutTheJobsDashLines) {
  // The job's line between files is 79 dashes; a line that only begins with "-" (the third case)
  // is kept as words.
  const std::string dashes(79, '-');
  const struct {
    const char* what;
    std::string log;
    std::string reason;
  } cases[] = {
      {"the job's line at the end", "No decoder for this kind of file: /m/a.m4a\n" + dashes + "\n",
       "No decoder for this kind of file: /m/a.m4a"},
      {"lines between the words", "Encoding a.wav\n" + dashes + "\r\ncannot write a.mp3\n" + dashes,
       "Encoding a.wav\ncannot write a.mp3"},
      {"a line that only starts with a dash", "-V 2: bad switch\n" + dashes + "\n",
       "-V 2: bad switch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RowsFixture f;
    f.rows.Started(JobKind::Encode, f.listed, f.request, false, f.files, Clock::now());
    f.dir.Write("go-1.sh.1.log", c.log);
    // "end 1 failed" is what makes Follow read unit 1's log into the row's reason.
    f.Append("start 1 1\nend 1 failed\n");
    (void)f.rows.Follow(Clock::now());
    EXPECT_EQ(f.rows.Reason(0), c.reason);
    EXPECT_EQ(f.view.statuses[0].tip, c.reason);
  }
}

TEST(JobRows, AFailedRowWithoutALogOfItsOwnPointsToTheTerminal) {
  RowsFixture f;
  // This decode job has no log file for unit 1, so the failed row's reason points to the terminal
  // instead of holding log text.
  f.rows.Started(JobKind::Decode, f.listed, f.request, false, f.files, Clock::now());
  f.Append("start 1 0\nend 1 failed\n");
  (void)f.rows.Follow(Clock::now());
  EXPECT_EQ(f.view.statuses[0].tip, kNoLogReason);
  EXPECT_EQ(f.rows.Reason(0), kNoLogReason);
}

TEST(JobRows, RowsRemovedFromTheListAreNoLongerTheJobs) {
  RowsFixture f;
  const Clock::time_point t0{};
  f.rows.Started(JobKind::Encode, f.listed, f.request, false, f.files, t0);
  f.Append("start 1 0\nend 1 failed\n");
  (void)f.rows.Follow(t0);
  // After ListEdited the row statuses are dropped and Follow shows no more rows, but it still
  // works out the job's status from the progress file.
  f.rows.ListEdited();
  EXPECT_TRUE(f.view.statuses.empty());
  const int shown = f.view.shown;
  f.Append("start 2 0\nend 2 done\n");
  EXPECT_EQ(f.rows.Follow(t0 + seconds(10)), "2 of 4 done, 1 failed, about 0:05 left")
      << "the status goes on";
  EXPECT_EQ(f.view.shown, shown);
  // The edited list's rows are no longer tied to the job, so row 0 gives no reason.
  EXPECT_EQ(f.rows.Reason(0), "");
}

TEST(JobFileRows, TheJobsFilesAreTheListsRowsInOrderWithRowsLeftOut) {
  // The two a.wav rows differ only by folder, so a request's a.wav in /n/ maps to row 2, not row
  // 0.
  const std::vector<SourceEntry> listed = {
      {"a.wav", "/m/"}, SourceEntry::AlbumSeparator(), {"a.wav", "/n/"},
      {"b.wav", "/m/"}, SourceEntry::AlbumSeparator(), {"c.wav", "/m/"}};
  const struct {
    std::vector<SourceEntry> entries;
    std::vector<std::size_t> rows;
  } cases[] = {
      {listed, {0, 2, 3, 5}},
      {{{"a.wav", "/n/"}, {"c.wav", "/m/"}}, {2, 5}},
      {{{"a.wav", "/m/"}, SourceEntry::AlbumSeparator(), {"b.wav", "/m/"}}, {0, 3}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    JobRequest request;
    request.entries = c.entries;
    // Separator rows never map to a job file, whether or not the request holds separators, rows
    // the request leaves out are skipped, and an empty request gives no rows.
    EXPECT_EQ(JobFileRows(listed, request), c.rows);
  }
}

}  // namespace
}  // namespace dunefold
