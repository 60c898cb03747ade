#include "tagging/temp_cleanup.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace dunefold {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

TEST(TempFileCleanup, RemovesOnlyTheRegisteredFileAndOnlyOnce) {
  TempDir dir;
  const std::string copy = dir.Write(".dunefold-tag-1", "x");
  const std::string file = dir.Write("song.mp3", "x");

  ASSERT_TRUE(RegisterTempFile(copy));
  RemoveRegisteredTempFile();
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(file));

  // Once removed it is forgotten: a file of that name made later stays.
  dir.Write(".dunefold-tag-1", "y");
  RemoveRegisteredTempFile();
  EXPECT_TRUE(fs::exists(copy));

  // A forgotten file (the copy took the file's place) is never removed.
  ASSERT_TRUE(RegisterTempFile(file));
  ForgetTempFile();
  RemoveRegisteredTempFile();
  EXPECT_TRUE(fs::exists(file));

  // A path longer than the handler's buffer is not registered, and none stays registered.
  ASSERT_TRUE(RegisterTempFile(copy));
  EXPECT_FALSE(RegisterTempFile(dir / std::string(5000, 'a')));
  RemoveRegisteredTempFile();
  EXPECT_TRUE(fs::exists(copy));
}

#ifndef _WIN32
// The program is interrupted while its copy exists: the copy goes, and the program ends
// by that very signal, as the shell and the job script expect.
class InterruptedRun : public ::testing::TestWithParam<int> {};

TEST_P(InterruptedRun, RemovesTheCopyAndEndsByTheSignal) {
  const int sig = GetParam();
  TempDir dir;
  const std::string copy = dir.Write(".dunefold-tag-2", "half a file");
  EXPECT_EXIT(
      {
        InstallTempFileCleanup();
        RegisterTempFile(copy);
        ::raise(sig);
        ::_exit(0);  // reached only when the signal did not end the program
      },
      ::testing::KilledBySignal(sig), "");
  EXPECT_FALSE(fs::exists(copy));
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedRun, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& p) {
                           return std::string(p.param == SIGINT    ? "Interrupt"
                                              : p.param == SIGTERM ? "Terminate"
                                                                   : "HangUp");
                         });

TEST(InterruptedRunTest, ASignalIgnoredAtStartStaysIgnored) {
  TempDir dir;
  const std::string copy = dir.Write(".dunefold-tag-3", "x");
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);  // as under nohup
        InstallTempFileCleanup();
        RegisterTempFile(copy);
        ::raise(SIGHUP);
        ::_exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_TRUE(fs::exists(copy));
}

TEST(InterruptedRunTest, ASignalHeldWhileTheCopyIsMadeArrivesAfterItsRegistration) {
  TempDir dir;
  const std::string copy = dir / ".dunefold-tag-4";
  EXPECT_EXIT(
      {
        InstallTempFileCleanup();
        {
          const CleanupSignalsHeld held;
          ::raise(SIGTERM);  // held back until the copy is registered
          dir.Write(".dunefold-tag-4", "x");
          RegisterTempFile(copy);
        }
        ::_exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_FALSE(fs::exists(copy));
}
#endif

}  // namespace
}  // namespace dunefold
