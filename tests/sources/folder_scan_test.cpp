/*
 * Tests the one-level folder scan: `WildcardMatches` matching names against patterns,
 * `ListFolderFiles` listing one folder's files grouped by pattern, `AddDroppedItems` turning
 * dropped paths into rows, and `OpenedPaths` turning command-line arguments into absolute paths.
 * Each test builds fresh folders in a `TempDir` and splits them in the native style. Expected
 * folder texts are therefore the temporary path plus the native separator. The last test feeds
 * `OpenedPaths` into `AddDroppedItems`, the route that arguments take to become rows.
 */
#include "sources/folder_scan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::TempDir;
using Names = std::vector<std::string>;

// The folders below are real folders of this machine, taken apart in its own style.
constexpr PathStyle kHere = NativePathStyle();
// The separator as a one-character string, appended to folder paths because a row's folder text
// ends in one.
const std::string kSep(1, SeparatorOf(kHere));

// The cases expect matching to ignore case, to treat '+' as an ordinary character and to cover the
// whole name, so "a.mp3.txt" fails. A '*' may match nothing, as in "a?c*" against "abc", while '?'
// needs exactly one character and so fails on an empty name.
TEST(WildcardTest, Matches) {
  EXPECT_TRUE(WildcardMatches("*.mp3", "a.mp3"));
  EXPECT_TRUE(WildcardMatches("*.mp3", "A.MP3"));
  EXPECT_TRUE(WildcardMatches("*.mp+", "x.mp+"));
  EXPECT_TRUE(WildcardMatches("a?c*", "abc"));
  EXPECT_FALSE(WildcardMatches("*.mp3", "a.mp3.txt"));
  EXPECT_FALSE(WildcardMatches("*.wv", "a.wav"));
  EXPECT_TRUE(WildcardMatches("*.*.wav", "a.b.wav"));
  EXPECT_FALSE(WildcardMatches("?", ""));
}

#ifndef _WIN32
// A link to a regular file is listed under the link's own name. A dangling link, a two-link loop
// and a link to a device are left out even though each name matches "*.wav".
TEST(ListFolderFilesTest, TakesRegularFilesAndLinksToThemOnly) {
  TempDir dir;
  const std::string real = dir.Write("real.wav", "RIFF");
  namespace fs = std::filesystem;
  fs::create_symlink(real, dir.path() / "linked.wav");
  fs::create_symlink(dir.path() / "gone.wav", dir.path() / "dangling.wav");
  fs::create_symlink(dir.path() / "loop2.wav", dir.path() / "loop1.wav");
  fs::create_symlink(dir.path() / "loop1.wav", dir.path() / "loop2.wav");
  fs::create_symlink("/dev/zero", dir.path() / "device.wav");
  EXPECT_EQ(ListFolderFiles(dir.str(), kDropPatternList, kHere), (Names{"linked.wav", "real.wav"}));
}
#endif

TEST(ListFolderFilesTest, GroupsByPatternAndSkipsFoldersAndOtherFiles) {
  TempDir dir;
  dir.Write("b.wav");
  dir.Write("a.wav");
  dir.Write("song.MP3");
  dir.Write("notes.txt");
  dir.Write("sub/deep.mp3");
  dir.MakeFolder("folder.mp3");
  dir.Write("recycled");
  dir.Write(".hidden.flac");

  // With the drop pattern list, files come grouped in the list's pattern order (MP3, then WAV,
  // then FLAC here), sorted by name within a group. Case is ignored, hidden names are kept, and
  // "folder.mp3" and the file inside "sub" are not taken.
  EXPECT_EQ(ListFolderFiles(dir.str(), kDropPatternList, kHere),
            (Names{"song.MP3", "a.wav", "b.wav", ".hidden.flac"}));
  // A pattern named twice lists its files twice, and a trailing separator on the folder gives the
  // same listing.
  EXPECT_EQ(ListFolderFiles(dir.str() + kSep, "*.wav;*.wav", kHere),
            (Names{"a.wav", "b.wav", "a.wav", "b.wav"}));
  EXPECT_EQ(ListFolderFiles(dir.str(), "*", kHere),
            (Names{".hidden.flac", "a.wav", "b.wav", "notes.txt", "song.MP3"}));  // no "recycled"
}

// A folder that does not exist yields an empty list rather than an error.
TEST(ListFolderFilesTest, MissingFolderGivesNothing) {
  TempDir dir;
  EXPECT_TRUE(ListFolderFiles(dir / "absent", kDropPatternList, kHere).empty());
}

TEST(AddDroppedItemsTest, FoldersAndFilesInDropOrder) {
  TempDir dir;
  const std::string album = dir.MakeFolder("Album 1");
  dir.Write("Album 1/02 b.ogg");
  dir.Write("Album 1/01 a.flac");
  dir.Write("Album 1/cover.jpg");
  const std::string empty = dir.MakeFolder("Empty");
  const std::string text = dir.Write("readme.txt");

  // Rows follow drop order: the file first, then the album's audio in pattern order. "cover.jpg"
  // is skipped and the empty folder adds no row. Each row holds the name and its folder with a
  // trailing separator.
  const auto rows = AddDroppedItems({text, album, empty}, kHere);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (SourceEntry{"readme.txt", dir.str() + kSep}));
  EXPECT_EQ(rows[1], (SourceEntry{"02 b.ogg", album + kSep}));  // *.ogg comes before *.flac
  EXPECT_EQ(rows[2], (SourceEntry{"01 a.flac", album + kSep}));
}

TEST(AddDroppedItemsTest, FolderTextGetsASeparatorEvenWhenItHasOne) {
  TempDir dir;
  dir.Write("a.wav");
  // The folder text is the dropped text plus a separator, not normalised, so a path that already
  // ends in a separator ends in two.
  const auto rows = AddDroppedItems({dir.str() + kSep}, kHere);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].folder, dir.str() + kSep + kSep);
}

TEST(AddDroppedItemsTest, PathsThatAreNoFolderBecomeFileRows) {
  // Windows paths on this machine are no folders: they are split as files.
  const auto rows = AddDroppedItems({"E:\\Rips\\01 Intro.flac", "track"}, PathStyle::Windows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (SourceEntry{"01 Intro.flac", "E:\\Rips\\"}));
  EXPECT_EQ(rows[1], (SourceEntry{"track", ""}));
}

// Each argument is joined to the current folder unless it is absolute, then "." and ".." are
// resolved and doubled or trailing separators dropped; the root alone stays "/". Shell-special
// characters pass through as written.
TEST(OpenedPathsTest, ArgumentsBecomeAbsolutePathsAsADropGivesThem) {
  struct Case {
    std::string argument;
    std::string expected;
  };
#ifdef _WIN32
  const std::string current = "C:\\Rips";
  const std::vector<Case> cases = {
      {"01 a.wav", "C:\\Rips\\01 a.wav"},
      {"Album 1\\", "C:\\Rips\\Album 1"},
      {"Album 1/../02 b.flac", "C:\\Rips\\02 b.flac"},
      {"..", "C:\\"},
      {"D:\\CD\\03 c.mp3", "D:\\CD\\03 c.mp3"},
      {"100% & ^x.ogg", "C:\\Rips\\100% & ^x.ogg"},
  };
#else
  const std::string current = "/home/u/rips";
  const std::vector<Case> cases = {
      {"01 a.wav", "/home/u/rips/01 a.wav"},
      {"Album 1/", "/home/u/rips/Album 1"},
      {"./Album 1/../02 b.flac", "/home/u/rips/02 b.flac"},
      {"..", "/home/u"},
      {"/mnt/cd/03 c.mp3", "/mnt/cd/03 c.mp3"},
      {"/srv//music/", "/srv/music"},
      {"/", "/"},
      {"-x & 'q' \"d\" $v 100% ^c \xC3\xBC.ogg",
       "/home/u/rips/-x & 'q' \"d\" $v 100% ^c \xC3\xBC.ogg"},
  };
#endif
  for (const auto& c : cases) {
    // Names the argument in any failure, since all cases share one loop.
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(OpenedPaths({c.argument}, current), Names{c.expected});
  }
}

TEST(OpenedPathsTest, KeepsTheOrderAndSkipsEmptyArguments) {
  TempDir dir;
  // Empty arguments are dropped while duplicates and order are kept; no arguments give no paths.
  EXPECT_EQ(OpenedPaths({"b.wav", "", "a.wav", "b.wav"}, dir.str()),
            (Names{dir / "b.wav", dir / "a.wav", dir / "b.wav"}));
  EXPECT_TRUE(OpenedPaths({}, dir.str()).empty());
}

TEST(OpenedPathsTest, RelativeFolderAndFileGiveTheRowsOfADrop) {
  TempDir dir;
  const std::string album = dir.MakeFolder("Album 1");
  dir.Write("Album 1/01 a.flac");
  dir.Write("Album 1/notes.txt");
  dir.Write("x.wav");

  // A relative folder and file given as arguments give the same rows a drop would, so "notes.txt"
  // is skipped.
  const auto rows = AddDroppedItems(OpenedPaths({"Album 1" + kSep, "x.wav"}, dir.str()), kHere);
  EXPECT_EQ(rows,
            (std::vector<SourceEntry>{{"01 a.flac", album + kSep}, {"x.wav", dir.str() + kSep}}));
}

}  // namespace
}  // namespace dunefold
