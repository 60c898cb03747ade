#include "jobs/job_watcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "common/text.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Jobs written as a front end writes them; whether each still runs is the test's say.
struct WatcherFixture {
  WatcherFixture()
      : watcher([this](const JobFiles& files) { return running.count(files.runScript) > 0; }) {}

  JobFiles Start(std::vector<std::string> labels = {"a.wav", "b.wav"}) {
    const Result<JobFiles> written =
        WriteJobFiles(program.str(), "#!/bin/sh\n", Dialect::Sh,
                      {program / ("out" + std::to_string(++count) + ".mp3")});
    EXPECT_TRUE(written) << written.message();
    if (!written) return {};
    running.insert(written.value().runScript);
    WatchedJob job;
    job.files = written.value();
    job.unitLabels = std::move(labels);
    watcher.Watch(std::move(job));
    return written.value();
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // What the terminal's wrapper does once the user closed the pause.
  void WrapperEnds(const JobFiles& files) {
    running.erase(files.runScript);
    for (const auto* path : {&files.runScript, &files.pidFile, &files.outputsFile})
      fs::remove(*path);
  }

  TempDir program;
  std::set<std::string> running;
  JobWatcher watcher;
  int count = 0;
};

TEST(JobWatcher, AJobThatEndsWellIsToldOnceAndNothingOfItStays) {
  // The terminal's pause ends as the user lets it, or its window is closed, which
  // leaves the job's files to the watcher.
  for (const bool windowClosed : {false, true}) {
    SCOPED_TRACE(windowClosed ? "window closed at the pause" : "pause ended");
    WatcherFixture f;
    const JobFiles files = f.Start();
    EXPECT_TRUE(f.watcher.Poll().empty()) << "no result yet";
    // A result being written (no status yet) is not read as the end.
    WatcherFixture::Write(files.resultFile, "dunefold-result 1\nunit 1 done 2\n");
    EXPECT_TRUE(f.watcher.Poll().empty());
    EXPECT_EQ(f.watcher.Watching(), 1u);

    WatcherFixture::Write(
        files.resultFile,
        "dunefold-result 1\nunit 1 done 2\nunit 2 done 3\nfiles 2\nfailed 0\nstatus 0\n");
    // The terminal still shows its pause: the job runs, but its result is complete.
    const std::vector<EndedJob> ended = f.watcher.Poll();
    ASSERT_EQ(ended.size(), 1u);
    ASSERT_TRUE(ended[0].report);
    EXPECT_EQ(ended[0].report->units.size(), 2u);
    EXPECT_EQ(ended[0].job.unitLabels, (std::vector<std::string>{"a.wav", "b.wav"}));
    EXPECT_FALSE(fs::exists(files.resultFile)) << "read once, then removed";
    EXPECT_TRUE(fs::exists(files.runScript)) << "the running terminal still uses its script";
    EXPECT_EQ(f.watcher.Watching(), 0u);
    EXPECT_TRUE(f.watcher.Busy());
    EXPECT_TRUE(f.watcher.Poll().empty());

    if (windowClosed)
      f.running.clear();
    else
      f.WrapperEnds(files);
    EXPECT_TRUE(f.watcher.Poll().empty()) << "told once";
    EXPECT_FALSE(f.watcher.Busy());
    EXPECT_TRUE(fs::is_empty(f.program / "jobs"));
  }
}

TEST(JobWatcher, AJobWithFailuresKeepsTheLogsOfItsFailedUnits) {
  WatcherFixture f;
  const JobFiles files = f.Start();
  const std::string log = files.runScript + ".2.log";
  WatcherFixture::Write(log, "lame: cannot read b.wav\n");
  WatcherFixture::Write(files.resultFile, "dunefold-result 1\nunit 1 done 1\nunit 2 failed 0 " +
                                              log + "\nfiles 2\nfailed 1\nstatus 1\n");
  f.WrapperEnds(files);  // ended before the poll came
  const std::vector<EndedJob> ended = f.watcher.Poll();
  ASSERT_EQ(ended.size(), 1u);
  ASSERT_TRUE(ended[0].report);
  EXPECT_EQ(ended[0].report->status, 1);
  EXPECT_EQ(ended[0].report->units[1].log, log);
  EXPECT_FALSE(fs::exists(files.resultFile));
  EXPECT_TRUE(fs::exists(log)) << "the user is pointed to it";
}

// A batch job run a unit at a time writes no result: its outputs tell, and a source of
// no known kind, which makes nothing, counts as failed.
TEST(JobWatcher, AJobWithoutAResultIsJudgedByItsOutputsAndItsUnreadableSources) {
  WatcherFixture f;
  const Result<JobFiles> written =
      WriteJobFiles(f.program.str(), "@echo off\r\n", Dialect::Batch, {});
  ASSERT_TRUE(written) << written.message();
  WatchedJob job;
  job.files = written.value();
  job.writesResult = false;
  job.startedAt = fs::file_time_type::clock::now();
  const std::string made = f.program / "a.mp3";
  WatcherFixture::Write(made, "mp3");
  job.outputs = {{0, "a.wav", made}, {1, "b.flac", f.program / "b.mp3"}};
  job.unreadableSources = {"notes.txt"};
  f.watcher.Watch(std::move(job));
  const std::vector<EndedJob> ended = f.watcher.Poll();
  ASSERT_EQ(ended.size(), 1u);
  ASSERT_TRUE(ended[0].report);
  EXPECT_EQ(ended[0].report->files, std::optional<std::size_t>(3));
  EXPECT_EQ(ended[0].report->failed, 2u);
  EXPECT_EQ(ended[0].report->failedSources, (std::vector<std::string>{"b.flac", "notes.txt"}));
  EXPECT_EQ(ended[0].report->status, 1);
}

TEST(JobWatcher, AJobKilledWithoutAResultEndsWithoutOneAndLeavesNothing) {
  for (const char* partial : {"", "dunefold-result 1\nunit 1 done 2\n"}) {
    SCOPED_TRACE(partial);
    WatcherFixture f;
    const JobFiles files = f.Start();
    WatcherFixture::Write(files.pidFile, "999999999");
    if (*partial != '\0') WatcherFixture::Write(files.resultFile, partial);
    EXPECT_TRUE(f.watcher.Poll().empty());
    f.running.clear();  // killed: the wrapper removed nothing
    const std::vector<EndedJob> ended = f.watcher.Poll();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(ended[0].report);
    EXPECT_FALSE(ended[0].problem.empty());
    EXPECT_TRUE(fs::is_empty(f.program / "jobs")) << "script, records and result removed";
    EXPECT_EQ(f.watcher.Watching(), 0u);
  }
}

// A batch job cut short (its console closed, its tree ended) leaves the part LAME was
// writing, the decoder's audio and an album's folder beside its outputs: once its end is
// seen they go, and nothing else does, not even a file or folder of such a name that
// belongs to no output of the job.
TEST(JobWatcher, WhatABatchJobCutShortLeftBesideItsOutputsGoesAndNothingElse) {
  WatcherFixture f;
  const std::string out = f.program.MakeFolder("out");
  const auto at = [&](const std::string& name) { return out + "/" + name; };
  const std::string albumFolder = at(".dunefold-album-" + HexDigest("a.mp3"));
  const std::vector<std::string> left = {at(".a.dunefold-part.mp3"), at(".a.dunefold-pcm.wav"),
                                         at(".B 100%.dunefold-part.wav")};
  const std::vector<std::string> kept = {
      at("a.mp3"),                             // an older output: the job ended before replacing it
      at(".c.dunefold-part.mp3"),              // no output of this job
      at("a.mp3.dunefold-part"),               // a user's name
      at(".dunefold-album-0123456789abcdef"),  // no album of this job
  };
  for (const auto& path : left) WatcherFixture::Write(path, "mp3 (part)");
  for (const auto& path : kept) WatcherFixture::Write(path, "the user's");
  fs::create_directory(albumFolder);
  WatcherFixture::Write(albumFolder + "/a.mp3", "mp3 (part)");
  WatcherFixture::Write(albumFolder + "/b.mp3", "mp3");
  const std::string folderNamedLikeAPart = f.program.MakeFolder("out/.b.dunefold-part.mp3");

  const Result<JobFiles> written = WriteJobFiles(f.program.str(), "@echo off\r\n", Dialect::Batch,
                                                 {at("a.mp3"), at("b.mp3"), at("B 100%.wav")});
  ASSERT_TRUE(written) << written.message();
  WatchedJob job;
  job.files = written.value();
  job.writesResult = false;
  f.watcher.Watch(std::move(job));
  ASSERT_EQ(f.watcher.Poll().size(), 1u);

  for (const auto& path : left) EXPECT_FALSE(fs::exists(path)) << path;
  EXPECT_FALSE(fs::exists(albumFolder));
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::is_directory(folderNamedLikeAPart));
}

// An sh job's parts are its own trap's: a name of the batch kind beside them stays.
TEST(JobWatcher, AnShJobsEndTouchesNoFileBesideItsOutputs) {
  WatcherFixture f;
  const std::string part = f.program / ".out1.dunefold-part.mp3";
  WatcherFixture::Write(part, "mp3 (part)");
  const JobFiles files = f.Start();
  f.running.clear();
  ASSERT_EQ(f.watcher.Poll().size(), 1u);
  EXPECT_FALSE(fs::exists(files.outputsFile));
  EXPECT_TRUE(fs::exists(part));
}

TEST(JobWatcher, SeveralJobsEndEachInTheirOwnTime) {
  WatcherFixture f;
  const JobFiles first = f.Start({"1.wav"});
  const JobFiles second = f.Start({"2.wav"});
  const JobFiles third = f.Start({"3.wav"});
  WatcherFixture::Write(third.resultFile, "dunefold-result 1\nfiles 1\nfailed 0\nstatus 0\n");
  f.running.erase(first.runScript);
  const std::vector<EndedJob> ended = f.watcher.Poll();
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[0].job.unitLabels.front(), "1.wav") << "in the order they were started";
  EXPECT_FALSE(ended[0].report);
  EXPECT_EQ(ended[1].job.unitLabels.front(), "3.wav");
  EXPECT_TRUE(ended[1].report);
  EXPECT_EQ(f.watcher.Watching(), 1u);
  EXPECT_TRUE(fs::exists(second.runScript));
}

// What ended jobs left and nobody came for goes when the next job is written; what
// belongs to a job whose script is still there, or is recent, stays.
TEST(SweepEndedJobs, RemovesOldLeftoversOfEndedJobsOnly) {
  TempDir program;
  const fs::path jobs = program.path() / "jobs";
  fs::create_directories(jobs);
  const auto make = [&](const std::string& name, std::chrono::hours age) {
    const fs::path path = jobs / name;
    // A killed job's unit state is a folder, whose time not every system lets a
    // program set (Wine does not); a file stands in for it there.
    const auto then = fs::file_time_type::clock::now() - age;
    if (name.find(".units") != std::string::npos) {
      std::error_code ec;
      fs::create_directories(path / "state");
      fs::last_write_time(path, then, ec);
      if (!ec) return path;
      fs::remove_all(path);
    }
    std::ofstream(path) << "x";
    fs::last_write_time(path, then);
    return path;
  };
  using std::chrono::hours;
  const fs::path oldResult = make("go-0aa.sh.result", hours(25));
  const fs::path freshResult = make("go-0bb.sh.result", hours(1));
  const fs::path oldLog = make("go-0cc.sh.3.log", hours(24 * 8));
  const fs::path weekOldLog = make("go-0dd.sh.3.log", hours(24 * 6));
  const fs::path oldState = make("go-0ee.sh.units-123", hours(30));
  make("go-0ff.sh", hours(0));
  const fs::path runningJobsLog = make("go-0ff.sh.2.log", hours(24 * 30));
  const fs::path notOurs = make("notes.txt", hours(24 * 30));

  const Result<JobFiles> written = WriteJobFiles(program.str(), "#!/bin/sh\n", Dialect::Sh, {});
  ASSERT_TRUE(written) << written.message();
  EXPECT_FALSE(fs::exists(oldResult));
  EXPECT_TRUE(fs::exists(freshResult));
  EXPECT_FALSE(fs::exists(oldLog));
  EXPECT_TRUE(fs::exists(weekOldLog));
  EXPECT_FALSE(fs::exists(oldState));
  EXPECT_TRUE(fs::exists(runningJobsLog));
  EXPECT_TRUE(fs::exists(notOurs));
}

}  // namespace
}  // namespace dunefold
