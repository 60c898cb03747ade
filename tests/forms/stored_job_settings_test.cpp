/*
 * Checks that StoredJobSettings reads tool paths and tag settings from the ini file the dialog
 * saves, and starts from the dialect's defaults when nothing is saved. Tags passed to SetTags are
 * held and win over whatever the file says afterwards until Drop, after which Tags reads the file
 * again. Tool paths are never held, so Tools always follows the file.
 */
#include "forms/stored_job_settings.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::TempDir;

TEST(StoredJobSettings, ReadsWhatTheLastOkSavedAndHoldsWhatAJobWroteBackUntilDropped) {
  TempDir dir;
  // Saved values sit under the Control Data section as control.property=value lines with CRLF
  // ends; only the lame path differs from the defaults.
  dir.Write("dunefold.ini",
            "[Control Data]\r\ndlgLocations.txtlame.Value=/opt/lame\r\n"
            "frmTag.optCopyTags.Value=True\r\nfrmTag.txtArtist.Value=the band\r\n");
  StoredJobSettings stored(dir / "dunefold.ini", Dialect::Sh);
  ToolPaths tools = DefaultToolPaths(Dialect::Sh);
  tools[Tool::Lame] = "/opt/lame";
  EXPECT_EQ(stored.Tools(), tools);
  // Reading tags does not hold them; only SetTags does.
  EXPECT_FALSE(stored.HeldTags());

  TagSettings tags = stored.Tags();
  EXPECT_EQ(tags.method, TagMethod::Copy);
  EXPECT_EQ(tags.artist, "the band");
  tags.artist = "The Band";
  stored.SetTags(tags);
  EXPECT_EQ(stored.Tags().artist, "The Band");
  ASSERT_TRUE(stored.HeldTags());
  EXPECT_EQ(*stored.HeldTags(), tags);

  // Changed on disk meanwhile (another OK): what is held still stands until dropped.
  dir.Write("dunefold.ini", "[Control Data]\r\nfrmTag.optCustom.Value=True\r\n");
  EXPECT_EQ(stored.Tags().method, TagMethod::Copy);
  stored.Drop();
  EXPECT_EQ(stored.Tags().method, TagMethod::Custom);
  EXPECT_EQ(stored.Tags().artist, "");
  EXPECT_EQ(stored.Tools(), DefaultToolPaths(Dialect::Sh)) << "tool paths are never held";
}

// The temporary folder is empty, so there is no file to read.
TEST(StoredJobSettings, NothingSavedMeansTheDefaultsWithAutoDetection) {
  TempDir dir;
  StoredJobSettings stored(dir / "dunefold.ini", Dialect::Batch);
  EXPECT_EQ(stored.Tools(), DefaultToolPaths(Dialect::Batch));
  EXPECT_EQ(stored.Tags(), TagSettings{});
  EXPECT_EQ(stored.Tags().method, TagMethod::Auto);
}

}  // namespace
}  // namespace dunefold
