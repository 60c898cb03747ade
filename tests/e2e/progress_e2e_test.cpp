// A job that a front end follows tells it each file's start and end, whatever its kind
// and however many of its units run at once; its closing pause holds none of its outputs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "jobs/job_files.h"
#include "jobs/job_progress.h"
#include "jobs/job_request.h"
#include "support/temp_folder.h"

namespace dunefold::testing {
namespace {

namespace fs = std::filesystem;

// Stands in for LAME: copies a source to its output, one by one (decoding too) or as a
// gapless call (--nogap SOURCE... --nogapout FOLDER); a source named "broken" fails the
// call.
constexpr char kStandInLame[] =
    "#!/bin/sh\n"
    "case \"$*\" in *broken*) echo \"cannot read a broken file\" >&2; exit 1 ;; esac\n"
    "if [ \"$1\" = --nogap ]; then\n"
    "  shift\n"
    "  eval \"dir=\\${$#}\"\n"
    "  while [ \"$1\" != --nogapout ]; do n=${1##*/}; cp -- \"$1\" \"$dir/${n%.wav}.mp3\"; shift; "
    "done\n"
    "  exit 0\n"
    "fi\n"
    "[ \"$1\" != --decode ] || shift\n"
    "printf '  100/200   (50%%)|\\r' >&2\n"
    "cp -- \"$1\" \"$2\"\n";

std::vector<RowState> States(const JobProgress& progress) {
  std::vector<RowState> states;
  for (const auto& row : progress.Rows()) states.push_back(row.state);
  return states;
}

TEST(JobProgressE2e, EveryKindOfShJobTellsEachFilesStartAndEnd) {
  constexpr auto D = RowState::Done;
  constexpr auto F = RowState::Failed;
  constexpr auto N = RowState::None;
  const struct {
    const char* what;
    JobKind kind;
    bool gapless;
    std::vector<std::string> rows;  // "|" is an album separator
    std::vector<RowState> states;
  } cases[] = {
      {"encode", JobKind::Encode, false, {"a.wav", "broken.wav", "c.wav", "d.xyz"}, {D, F, D, F}},
      {"gapless albums, a failed one fails its tracks",
       JobKind::Encode,
       true,
       {"a.wav", "b.wav", "|", "broken.wav", "e.wav", "|", "f.wav"},
       {D, D, N, F, F, N, D}},
      {"decode", JobKind::Decode, false, {"a.mp3", "broken.mp3"}, {D, F}},
  };
  for (const auto& c : cases) {
    for (const unsigned jobs : {1u, 3u}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(jobs) + " at once");
      TempDir dir;
      const std::string lame = dir.Write("lame", kStandInLame);
      fs::permissions(lame, fs::perms::owner_all);
      JobRequest request;
      request.dialect = Dialect::Sh;
      request.tools = DefaultToolPaths(Dialect::Sh);
      request.tools[Tool::Lame] = lame;
      request.outputFolder = dir.MakeFolder("out") + "/";
      request.programFolder = dir.str();
      request.gapless = c.gapless;
      request.jobs = jobs;
      std::vector<std::size_t> fileRows;
      for (std::size_t i = 0; i < c.rows.size(); ++i) {
        if (c.rows[i] == "|") {
          request.entries.push_back(SourceEntry::AlbumSeparator());
          continue;
        }
        dir.Write("in/" + c.rows[i], "RIFF");
        request.entries.push_back({c.rows[i], dir / "in/"});
        fileRows.push_back(i);
      }
      const JobResult built =
          c.kind == JobKind::Encode ? BuildEncodeScript(request) : BuildDecodeScript(request);
      ASSERT_FALSE(built.IsStop()) << built.stopMessage;
      const std::string script = dir.Write("jobs/go-1.sh", built.script + "\n");
      const JobFiles files = JobFilesOf(script);
      RunLogged({"env", "DUNEFOLD_RESULT=" + files.resultFile, "sh", script}, dir / "job.log");

      JobProgress progress(c.rows.size(), fileRows);
      JobProgressReader(files.progressFile).Follow(progress, JobProgress::Clock::now());
      EXPECT_EQ(States(progress), c.states)
          << ReadFile(files.progressFile) << LogText(dir / "job.log");
      // No line is left half written, and each file starts once and ends once.
      const std::string text = ReadFile(files.progressFile);
      EXPECT_TRUE(text.ends_with("\n"));
      std::size_t lines = 0;
      for (const char ch : text) lines += ch == '\n' ? 1u : 0u;
      EXPECT_EQ(lines, 2 * fileRows.size()) << text;
    }
  }
}

TEST(JobProgressE2e, AJobRunByHandWritesNoProgress) {
  TempDir dir;
  JobRequest request;
  request.dialect = Dialect::Sh;
  request.tools = DefaultToolPaths(Dialect::Sh);
  request.tools[Tool::Lame] = dir.Write("lame", kStandInLame);
  fs::permissions(request.tools[Tool::Lame], fs::perms::owner_all);
  request.outputFolder = dir.MakeFolder("out") + "/";
  request.programFolder = dir.str();
  dir.Write("in/a.wav", "RIFF");
  request.entries.push_back({"a.wav", dir / "in/"});
  const std::string script = dir.Write("jobs/go-1.sh", BuildEncodeScript(request).script + "\n");
  // A result file named for another script does not count either.
  EXPECT_EQ(RunLogged({"env", "DUNEFOLD_RESULT=" + (dir / "other.result"), "sh", script},
                      dir / "job.log"),
            0)
      << LogText(dir / "job.log");
  EXPECT_TRUE(fs::exists(dir / "out/a.mp3"));
  EXPECT_FALSE(fs::exists(script + ".progress"));
}

// While the job's terminal waits for Enter, another job may write the same outputs.
TEST(JobProgressE2e, TheClosingPauseHoldsNoneOfTheOutputs) {
  for (const unsigned jobs : {1u, 2u}) {
    SCOPED_TRACE(std::to_string(jobs) + " at once");
    TempDir dir;
    JobRequest request;
    request.dialect = Dialect::Sh;
    request.tools = DefaultToolPaths(Dialect::Sh);
    request.tools[Tool::Lame] = dir.Write("lame", kStandInLame);
    fs::permissions(request.tools[Tool::Lame], fs::perms::owner_all);
    request.outputFolder = dir.MakeFolder("out") + "/";
    request.programFolder = dir.MakeFolder("program");
    request.pauseWanted = true;
    request.jobs = jobs;
    for (const char* name : {"a.wav", "b.wav"}) {
      dir.Write(std::string("in/") + name, "RIFF");
      request.entries.push_back({name, dir / "in/"});
    }
    const std::string script = BuildEncodeScript(request).script + "\n";
    const std::vector<std::string> outputs = {dir / "out/a.mp3", dir / "out/b.mp3"};
    const Result<JobFiles> written =
        WriteJobFiles(request.programFolder, script, Dialect::Sh, outputs);
    ASSERT_TRUE(written.ok()) << written.message();
    const JobFiles& files = written.value();
    // As the terminal's command does, with an input that gives Enter only when the test
    // has looked (opened for reading and writing, so that opening it never waits).
    const std::string enter = dir / "enter";
    ASSERT_EQ(::mkfifo(enter.c_str(), 0600), 0);
    const int pid = StartInOwnGroup(
        {"sh", "-c",
         "echo $$ >\"$1.pid\"; DUNEFOLD_RESULT=\"$1.result\" sh \"$1\" 0<>\"$2\"; rm -f -- \"$1\" "
         "\"$1.pid\" \"$1.outputs\"",
         "job", files.runScript, enter},
        dir / "job.log");
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 500 && fs::exists(files.outputsFile); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(fs::exists(files.outputsFile)) << LogText(dir / "job.log");
    EXPECT_TRUE(JobStillRuns(files)) << "the job waits at its pause";
    const Result<JobFiles> again =
        WriteJobFiles(request.programFolder, script, Dialect::Sh, outputs);
    EXPECT_TRUE(again.ok()) << again.message();
    std::ofstream(enter) << "\n";
    EXPECT_EQ(WaitForExit(pid), 0) << LogText(dir / "job.log");
    if (again.ok()) RemoveJobFiles(again.value());
  }
}

}  // namespace
}  // namespace dunefold::testing
