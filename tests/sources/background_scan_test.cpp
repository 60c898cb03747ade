#include "sources/background_scan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/temp_folder.h"

namespace dunefold {
namespace {

// A check that holds the scan's thread at its `at`th file until released, so that the
// count can be read while the files are being checked.
class HeldCheck {
 public:
  explicit HeldCheck(std::size_t at) : at_(at) {}
  void operator()(SourceEntry& row) {
    std::unique_lock lock(mutex_);
    if (++seen_ == at_) {
      held_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
    }
    row.problem = "checked";
  }
  void WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(changed_.wait_for(lock, std::chrono::seconds(30), [this] { return held_; }));
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::size_t at_;
  std::size_t seen_ = 0;
  bool held_ = false;
  bool released_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
};

// Checking the files found can take as long as reading the folders (first bytes from a
// cold disk): the count then tells how many of them are checked, not a frozen total.
TEST(BackgroundScan, CountsTheFilesItChecksAfterThoseItFound) {
  testing::TempDir music;
  for (const char* name : {"A/1.wav", "A/2.wav", "A/3.wav", "A/4.flac"})
    music.Write(name, testing::kWaveStart);
  HeldCheck check(3);
  BackgroundScan scan({music / "A"}, NativePathStyle(), DropOptions{},
                      [&check](SourceEntry& row) { check(row); });
  check.WaitUntilHeld();
  EXPECT_EQ(scan.Count(), (FolderScanCount{4, 2, true})) << "two checked, the third under way";
  EXPECT_FALSE(scan.Finished());
  check.Release();
  for (int i = 0; !scan.Finished() && i < 30000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(scan.Count(), (FolderScanCount{4, 4, true}));
  const auto rows = scan.TakeRows();
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 4u);
  for (const SourceEntry& row : *rows) EXPECT_EQ(row.problem, "checked") << row.text;
}

TEST(BackgroundScan, WithoutACheckOnlyCountsWhatItFinds) {
  testing::TempDir music;
  music.Write("A/1.wav", testing::kWaveStart);
  BackgroundScan scan({music / "A"}, NativePathStyle(), DropOptions{});
  for (int i = 0; !scan.Finished() && i < 30000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(scan.Count(), (FolderScanCount{1, 0, false}));
}

}  // namespace
}  // namespace dunefold
