#include "jobs/job_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "job_test_support.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::ReadFile;
using testing::TempDir;

class FakeLauncher final : public Launcher {
 public:
  Status Start(const std::string& scriptPath) override {
    started.push_back(scriptPath);
    contentsAtStart = ReadFile(scriptPath);
    return result;
  }
  std::vector<std::string> started;
  std::string contentsAtStart;
  Status result;
};

TEST(RunJobScriptTest, WritesTheScriptWithOneLineEndThenStartsIt) {
  TempDir dir;
  FakeLauncher launcher;
  ASSERT_TRUE(RunJobScript(dir.str(), "@echo off\r\npause", Dialect::Batch, launcher));
  ASSERT_EQ(launcher.started, std::vector<std::string>{dir / "go.bat"});
  EXPECT_EQ(launcher.contentsAtStart, "@echo off\r\npause\r\n");

  ASSERT_TRUE(RunJobScript(dir.str(), "#!/bin/sh\necho", Dialect::Sh, launcher));
  EXPECT_EQ(launcher.started.back(), dir / "go.sh");
  EXPECT_EQ(ReadFile(dir / "go.sh"), "#!/bin/sh\necho\n");
}

TEST(RunJobScriptTest, FailuresNameThePath) {
  TempDir dir;
  FakeLauncher launcher;
  const Status unwritable = RunJobScript(dir / "missing", "x", Dialect::Sh, launcher);
  ASSERT_FALSE(unwritable.ok());
  EXPECT_NE(unwritable.message().find((dir / "missing") + SeparatorOf(NativePathStyle()) + "go.sh"),
            std::string::npos);
  EXPECT_TRUE(launcher.started.empty());

  launcher.result = Status::Failure("No terminal emulator was found for " + (dir / "go.sh"));
  const Status notStarted = RunJobScript(dir.str(), "x", Dialect::Sh, launcher);
  EXPECT_EQ(notStarted.message(), launcher.result.message());
  EXPECT_EQ(ReadFile(dir / "go.sh"), "x\n");  // the script stays written
}

TEST(RunJobCommandTest, EmptyListChangesNothing) {
  JobRequest r = testing::ShRequest({});
  r.outputFolder = "  /nowhere  ";
  bool delivered = false;
  const JobOutcome outcome = RunJobCommand(JobKind::Encode, r, true, [&](const std::string&) {
    delivered = true;
    return Status();
  });
  EXPECT_EQ(outcome.kind, JobOutcome::Kind::Stopped);
  EXPECT_EQ(outcome.message, "Nothing to do!");
  EXPECT_EQ(r.outputFolder, "  /nowhere  ");
  EXPECT_FALSE(delivered);

  r.entries = {SourceEntry::AlbumSeparator()};  // not empty: the builder decides
  EXPECT_EQ(RunJobCommand(JobKind::Decode, r, false, [](const std::string&) { return Status(); })
                .message,
            "Album seperators only allowed in NOGAP mode");
}

TEST(RunJobCommandTest, StopKeepsTheFolderWorkButDeliversNothing) {
  TempDir dir;
  JobRequest r = testing::ShRequest({{"a.flac", "/r/"}});
  r.gapless = true;
  r.outputFolder = " " + (dir / "out/new") + "\r\n";
  r.tagging = true;
  r.tags.album = "  Live\n";
  bool delivered = false;
  const JobOutcome outcome = RunJobCommand(JobKind::Encode, r, true, [&](const std::string&) {
    delivered = true;
    return Status();
  });
  EXPECT_EQ(outcome.message, "'No Gap' only works with WAV files");
  EXPECT_FALSE(delivered);
  EXPECT_EQ(r.outputFolder, (dir / "out/new") + "/");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "out/new"));
  EXPECT_EQ(r.tags.album, "Live");
}

TEST(RunJobCommandTest, DeliversTheBuiltScriptAndReportsFailures) {
  JobRequest r = testing::BatchRequest({testing::Rip("a.wav")});
  r.outputFolder = "F:\\MP3";
  std::string script;
  JobOutcome outcome = RunJobCommand(JobKind::Encode, r, false, [&](const std::string& s) {
    script = s;
    return Status();
  });
  EXPECT_EQ(outcome.kind, JobOutcome::Kind::Delivered);
  EXPECT_EQ(script, BuildEncodeScript(r).script);
  EXPECT_EQ(r.outputFolder, "F:\\MP3\\");
  // Decode leaves the tag settings alone.
  r.tagging = true;
  r.tags.album = " x ";
  outcome = RunJobCommand(JobKind::Decode, r, false,
                          [](const std::string&) { return Status::Failure("cannot write /p"); });
  EXPECT_EQ(outcome.kind, JobOutcome::Kind::Failed);
  EXPECT_EQ(outcome.message, "cannot write /p");
  EXPECT_EQ(r.tags.album, " x ");
}

}  // namespace
}  // namespace dunefold
