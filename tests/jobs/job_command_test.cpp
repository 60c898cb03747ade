/*
 * Exercises the job runner through a fake launcher and a deliver callback, so no process is ever
 * started. The RunJobScript tests check that each start writes the user-facing go script and runs
 * a private copy under the jobs folder. They also check that outputs claimed by a job still
 * counted as running block a later job naming one of them, even under another spelling. The
 * RunJobCommand tests check that the output folder is trimmed and made even when the builder then
 * stops, that the existing-outputs answer shapes the script, and that deliver runs only once a
 * script is built.
 */
#include "jobs/job_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "job_test_support.h"
#include "jobs/job_files.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::ReadFile;
using testing::TempDir;

// Starts nothing, but keeps every path it was asked to start and a snapshot of that file. Tests
// can then compare what the job ran with what go.sh holds after later jobs.
class FakeLauncher final : public Launcher {
 public:
  Status Start(const std::string& scriptPath) override {
    started.push_back(scriptPath);
    // Read at call time because the runner may later remove the copy, as it does for a finished
    // job.
    contentsAtStart = ReadFile(scriptPath);
    return result;
  }
  std::vector<std::string> started;
  std::string contentsAtStart;
  // Left default-constructed, the start counts as a success; setting a failure simulates a
  // launcher that cannot open a terminal.
  Status result;
};

using Deliver = std::function<Status(const std::string&, const std::vector<PlannedOutput>&)>;

// Built from the native path style so that expected paths match the runner's on each platform.
std::string Sep() { return std::string(1, SeparatorOf(NativePathStyle())); }

TEST(RunJobScriptTest, TheJobRunsItsOwnCopyAndGoShStaysForTheUser) {
  TempDir dir;
  FakeLauncher launcher;
  ASSERT_TRUE(RunJobScript(dir.str(), "#!/bin/sh\necho", Dialect::Sh, launcher));
  ASSERT_EQ(launcher.started.size(), 1u);
  const std::string run = launcher.started[0];
  // rfind at position 0 is a prefix test: the started path must begin with jobs/go- inside the
  // folder.
  EXPECT_EQ(run.rfind((dir / "jobs") + Sep() + "go-", 0), 0u) << run;
  // The runner appends a final newline, and the copy and go.sh get the same text.
  EXPECT_EQ(launcher.contentsAtStart, "#!/bin/sh\necho\n");
  EXPECT_EQ(ReadFile(dir / "go.sh"), "#!/bin/sh\necho\n");

  // A second job gets a copy of its own; the last one written is go.sh.
  ASSERT_TRUE(RunJobScript(dir.str(), "#!/bin/sh\necho 2", Dialect::Sh, launcher));
  ASSERT_EQ(launcher.started.size(), 2u);
  EXPECT_NE(launcher.started[1], run);
  // The second write leaves the first job's copy untouched, so a running job keeps reading its own
  // script.
  EXPECT_EQ(ReadFile(run), "#!/bin/sh\necho\n");
  EXPECT_EQ(ReadFile(dir / "go.sh"), "#!/bin/sh\necho 2\n");
}

TEST(RunJobScriptTest, ABatchCopyConvertsItselfNotGoBat) {
  TempDir dir;
  FakeLauncher launcher;
  // This script converts go.bat by name. The started copy must convert itself instead, since the
  // next job may rewrite go.bat meanwhile.
  const std::string script = "@echo off\r\nD:\r\ncd \"D:\\x\"\r\nwin2dos go.bat\r\necho.\r\npause";
  ASSERT_TRUE(RunJobScript(dir.str(), script, Dialect::Batch, launcher));
  EXPECT_EQ(ReadFile(dir / "go.bat"), script + "\r\n");
  const std::string name = std::filesystem::path(launcher.started[0]).filename().string();
  // Only the win2dos argument changes, to the copy's name quoted and relative to the script
  // folder. The CRLF endings stay, and one more is appended.
  EXPECT_EQ(launcher.contentsAtStart, "@echo off\r\nD:\r\ncd \"D:\\x\"\r\nwin2dos \"jobs\\" + name +
                                          "\"\r\necho.\r\npause\r\n");
}

TEST(RunJobScriptTest, FailuresNameThePathAndLeaveNoJobBehind) {
  TempDir dir;
  FakeLauncher launcher;
  // A regular file where the script folder belongs makes the write fail before any launch.
  const std::string blocker = dir.Write("missing", "a file where the folder should be");
  const Status unwritable = RunJobScript(blocker, "x", Dialect::Sh, launcher);
  ASSERT_FALSE(unwritable.ok());
  EXPECT_NE(unwritable.message().find(blocker), std::string::npos) << unwritable.message();
  EXPECT_TRUE(launcher.started.empty());

  launcher.result = Status::Failure("No terminal emulator was found");
  // The outputs are claimed before the launch. A failed launch releases them, which the repeat
  // below proves by claiming a.mp3 again.
  const Status notStarted =
      RunJobScript(dir.str(), "x", Dialect::Sh, launcher, {{0, dir / "a.wav", dir / "a.mp3"}});
  EXPECT_EQ(notStarted.message(), launcher.result.message());
  EXPECT_EQ(ReadFile(dir / "go.sh"), "x\n");  // the script stays written for the user
  // The private copy is removed after the failed launch.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "jobs"));
  // Nothing runs, so the same outputs are free for the next job.
  launcher.result = Status();
  EXPECT_TRUE(
      RunJobScript(dir.str(), "x", Dialect::Sh, launcher, {{0, dir / "a.wav", dir / "a.mp3"}}));
}

TEST(RunJobScriptTest, TwoRunningJobsNeverWriteOneOutput) {
  TempDir dir;
  FakeLauncher launcher;
  const std::vector<PlannedOutput> first = {{0, dir / "a.wav", dir / "a.mp3"},
                                            {1, dir / "b.wav", dir / "b.mp3"}};
  ASSERT_TRUE(RunJobScript(dir.str(), "x", Dialect::Sh, launcher, first));
  // The first job is starting (its process not yet recorded): it counts as running.
  const std::vector<PlannedOutput> second = {{0, dir / "c.wav", dir / "c.mp3"},
                                             {1, dir / "b.wav", dir / "." + Sep() + "b.mp3"}};
  const Status busy = RunJobScript(dir.str(), "y", Dialect::Sh, launcher, second);
  // The message names the path as the refused job spelled it.
  EXPECT_EQ(busy.message(), std::string(kRunningJobWrites) + dir / "." + Sep() + "b.mp3");
  // A refused job writes nothing, so go.sh keeps the first job's script.
  EXPECT_EQ(ReadFile(dir / "go.sh"), "x\n");
  // Other outputs are free meanwhile.
  EXPECT_TRUE(
      RunJobScript(dir.str(), "z", Dialect::Sh, launcher, {{0, dir / "c.wav", dir / "c.mp3"}}));

  // A job whose process is gone holds nothing: its record is cleared away.
  JobFiles gone;
  gone.runScript = launcher.started[0];
  gone.pidFile = gone.runScript + ".pid";
  // Once the recorded process is found gone, the next job's check clears this job's record and
  // deletes its run script.
  ASSERT_TRUE(RecordJobProcess(gone, 999999999L));
  EXPECT_TRUE(
      RunJobScript(dir.str(), "y", Dialect::Sh, launcher, {{1, dir / "b.wav", dir / "b.mp3"}}));
  EXPECT_FALSE(std::filesystem::exists(gone.runScript));
}

TEST(RunJobCommandTest, EmptyListChangesNothing) {
  JobRequest r = testing::ShRequest({});
  // The surrounding spaces show that an empty list returns before the folder is trimmed.
  r.outputFolder = "  /nowhere  ";
  bool delivered = false;
  const Deliver deliver = [&](const std::string&, const std::vector<PlannedOutput>&) {
    delivered = true;
    return Status();
  };
  const JobOutcome outcome = RunJobCommand(JobKind::Encode, r, {true, nullptr}, deliver);
  EXPECT_EQ(outcome.kind, JobOutcome::Kind::Stopped);
  EXPECT_EQ(outcome.message, "Nothing to do!");
  EXPECT_EQ(r.outputFolder, "  /nowhere  ");
  EXPECT_FALSE(delivered);

  // The check passes this list on to the script builder, whose message comes back unchanged.
  r.entries = {SourceEntry::AlbumSeparator()};  // not empty: the builder decides
  EXPECT_EQ(RunJobCommand(JobKind::Decode, r, {}, deliver).message,
            "Album seperators only allowed in NOGAP mode");
}

TEST(RunJobCommandTest, StopKeepsTheFolderWorkButDeliversNothing) {
  TempDir dir;
  dir.Write("a.flac", "fLaC");
  JobRequest r = testing::ShRequest({{"a.flac", dir.str() + Sep()}});
  r.dialect = NativeDialect();
  r.gapless = true;
  // The leading space and the trailing CRLF are trimmed and a separator appended.
  r.outputFolder = " " + (dir / "out") + Sep() + "new" + "\r\n";
  r.tagging = true;
  r.tags.album = "  Live\n";
  bool delivered = false;
  const JobOutcome outcome =
      RunJobCommand(JobKind::Encode, r, {true, nullptr},
                    [&](const std::string&, const std::vector<PlannedOutput>&) {
                      delivered = true;
                      return Status();
                    });
  // The flac source fails the gapless check, yet the folder work below has already happened.
  EXPECT_EQ(outcome.message, "'No Gap' only works with WAV files");
  EXPECT_FALSE(delivered);
  EXPECT_EQ(r.outputFolder, (dir / "out") + Sep() + "new" + Sep());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "out" / "new"));
  EXPECT_EQ(r.tags.album, "Live");
}

TEST(RunJobCommandTest, DeliversTheBuiltScriptWithItsOutputsAndReportsFailures) {
  JobRequest r = testing::BatchRequest({testing::Rip("a.wav")});
  r.outputFolder = "F:\\MP3";
  std::string script;
  std::vector<PlannedOutput> outputs;
  JobOutcome outcome = RunJobCommand(
      JobKind::Encode, r, {}, [&](const std::string& s, const std::vector<PlannedOutput>& o) {
        script = s;
        outputs = o;
        return Status();
      });
  EXPECT_EQ(outcome.kind, JobOutcome::Kind::Delivered);
  // The script equals a fresh build from the request as RunJobCommand left it, trailing backslash
  // included.
  EXPECT_EQ(script, BuildEncodeScript(r).script);
  EXPECT_EQ(r.outputFolder, "F:\\MP3\\");
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_EQ(outputs[0].output, "F:\\MP3\\a.mp3");
  // Decode leaves the tag settings alone.
  r.tagging = true;
  r.tags.album = " x ";
  outcome = RunJobCommand(JobKind::Decode, r, {},
                          [](const std::string&, const std::vector<PlannedOutput>&) {
                            return Status::Failure("cannot write /p");
                          });
  // A failing deliver becomes Failed, with deliver's own message.
  EXPECT_EQ(outcome.kind, JobOutcome::Kind::Failed);
  EXPECT_EQ(outcome.message, "cannot write /p");
  EXPECT_EQ(r.tags.album, " x ");
}

// What each answer about outputs that exist already does to the job.
struct ExistingCase {
  const char* name;
  ExistingOutputs answer;
  JobOutcome::Kind kind;
  bool firstInScript;
  bool secondInScript;
};

void PrintTo(const ExistingCase& c, std::ostream* os) { *os << c.name; }

class ExistingOutputsTest : public ::testing::TestWithParam<ExistingCase> {};

TEST_P(ExistingOutputsTest, TheAnswerDecides) {
  TempDir dir;
  const std::string folder = dir.str() + Sep();
  dir.Write("one.wav", "RIFF");
  dir.Write("two.wav", "RIFF");
  const std::string mine = dir.Write("one.mp3", "the user's own");
  JobRequest r = testing::ShRequest({{"one.wav", folder}, {"two.wav", folder}});
  r.dialect = NativeDialect();
  // With the placeholder, each output goes beside its source, so one.wav maps to the existing
  // one.mp3.
  r.outputFolder = std::string(kOutputFolderPlaceholder);
  std::vector<std::string> asked;
  std::string script;
  JobChecks checks{true, [&](const std::vector<PlannedOutput>& existing) {
                     for (const auto& e : existing) asked.push_back(e.output);
                     return GetParam().answer;
                   }};
  const JobOutcome outcome = RunJobCommand(
      JobKind::Encode, r, checks, [&](const std::string& s, const std::vector<PlannedOutput>&) {
        script = s;
        return Status();
      });
  // The callback is shown only outputs that already exist, and here that is just one.mp3.
  EXPECT_EQ(asked, std::vector<std::string>{mine});
  EXPECT_EQ(outcome.kind, GetParam().kind);
  if (GetParam().answer == ExistingOutputs::Stop) {
    EXPECT_EQ(outcome.message, std::string(kOutputExists) + mine);
  }
  // For Stop and Cancel, deliver never runs and the script stays empty.
  EXPECT_EQ(script.find("one.wav") != std::string::npos, GetParam().firstInScript) << script;
  EXPECT_EQ(script.find("two.wav") != std::string::npos, GetParam().secondInScript) << script;
  // No answer, Overwrite included, touches the file: the check only shapes the script, and nothing
  // runs.
  EXPECT_EQ(ReadFile(mine), "the user's own");
}

// The last lambda names each instance after its case, so failures report Stop, Skip and so on.
INSTANTIATE_TEST_SUITE_P(
    Answers, ExistingOutputsTest,
    ::testing::Values(
        ExistingCase{"Stop", ExistingOutputs::Stop, JobOutcome::Kind::Stopped, false, false},
        ExistingCase{"Cancel", ExistingOutputs::Cancel, JobOutcome::Kind::Cancelled, false, false},
        ExistingCase{"Skip", ExistingOutputs::Skip, JobOutcome::Kind::Delivered, false, true},
        ExistingCase{"Overwrite", ExistingOutputs::Overwrite, JobOutcome::Kind::Delivered, true,
                     true},
        // one.mp3 is newer than one.wav: up to date.
        ExistingCase{"Update", ExistingOutputs::Update, JobOutcome::Kind::Delivered, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace dunefold
