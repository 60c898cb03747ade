/*
 * Tests `AddDroppedItems` with `DropOptions`: `{true, false}` brings a dropped folder's whole
 * tree, `{true, true}` adds album separators between folders, and `{}` keeps the one-level scan.
 * The `Library` fixture writes a small tree in a `TempDir`. Each row then carries a `treeFolder`,
 * its place starting at the dropped folder's own name. A `ScanProgress` passed in counts files
 * found and stops the scan when cancelled. On POSIX, further tests cover links to folders and an
 * unreadable folder, the latter reported through an output list while the scan runs as a user
 * without privileges.
 */
#include "sources/folder_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "sources/folder_scan.h"
#include "support/temp_folder.h"
#ifndef _WIN32
#include "support/run_program.h"
#endif

namespace dunefold {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using Rows = std::vector<SourceEntry>;

constexpr PathStyle kHere = NativePathStyle();
const std::string kSep(1, SeparatorOf(kHere));

// A relative path written with '/' in this system's spelling.
std::string Here(std::string relative) {
  // Lets tests spell relative paths with '/' and still match the native style on Windows.
  std::replace(relative.begin(), relative.end(), '/', SeparatorOf(kHere));
  return relative;
}

// A library of two artists: files at every level, a folder without audio, and names
// that sort differently from the order the file system returns them in.
struct Library {
  // Files are written out of name order (b before a, Zed before Abba, 02 before 01), so a result
  // in name order shows that the scan sorts. "Scans" holds nothing, and "notes.txt" and
  // "folder.jpg" match no pattern.
  Library() {
    dir.Write("FLAC/b.wav");
    dir.Write("FLAC/a.flac");
    dir.Write("FLAC/notes.txt");
    dir.Write("FLAC/Zed/Live/01.flac");
    dir.Write("FLAC/Abba/Gold/02.flac");
    dir.Write("FLAC/Abba/Gold/01.flac");
    dir.Write("FLAC/Abba/Gold/folder.jpg");
    dir.Write("FLAC/Abba/Arrival/01.wav");
    dir.MakeFolder("FLAC/Abba/Scans");
  }
  // The absolute folder text with its trailing separator, as rows store it.
  std::string Folder(const std::string& relative) const { return dir / Here(relative) + kSep; }
  TempDir dir;
};

TEST(FolderTreeTest, AFolderBringsItsWholeTreeInNameOrderPerFolderWithItsPlace) {
  Library lib;
  const std::string root = lib.dir / "FLAC";
  const std::string tree = "FLAC" + kSep;
  const Rows expected = {
      // The folder's own files as the one-level scan lists them (*.wav before *.flac).
      {"b.wav", lib.Folder("FLAC"), tree},
      {"a.flac", lib.Folder("FLAC"), tree},
      {"01.wav", lib.Folder("FLAC/Abba/Arrival"), tree + "Abba" + kSep + "Arrival" + kSep},
      {"01.flac", lib.Folder("FLAC/Abba/Gold"), tree + "Abba" + kSep + "Gold" + kSep},
      {"02.flac", lib.Folder("FLAC/Abba/Gold"), tree + "Abba" + kSep + "Gold" + kSep},
      {"01.flac", lib.Folder("FLAC/Zed/Live"), tree + "Zed" + kSep + "Live" + kSep},
  };
  // The dropped folder's own files come first, then sub-folders depth-first by name: Abba/Arrival,
  // Abba/Gold, Zed/Live. "Abba", "Zed" and "Scans" give no rows, since no audio lies directly in
  // them.
  EXPECT_EQ(AddDroppedItems({root}, kHere, {true, false}), expected);
  // A trailing separator names the same folder.
  EXPECT_EQ(AddDroppedItems({root + kSep}, kHere, {true, false}), expected);
}

TEST(FolderTreeTest, WithoutSubFoldersADropIsTheOneLevelScan) {
  Library lib;
  const std::string file = lib.dir / "FLAC/Zed/Live/01.flac";
  const std::vector<std::string> items = {lib.dir / "FLAC", file};
  // Empty options must equal the two-argument call, and no row gets a tree place.
  const Rows rows = AddDroppedItems(items, kHere, {});
  EXPECT_EQ(rows, AddDroppedItems(items, kHere));
  for (const auto& row : rows) EXPECT_TRUE(row.treeFolder.empty()) << row.text;
  // A dropped file keeps a flat output with sub-folders too.
  EXPECT_EQ(AddDroppedItems({file}, kHere, {true, true}), AddDroppedItems({file}, kHere));
}

TEST(FolderTreeTest, AScanCountsWhatItFindsAndEndsWhenCancelled) {
  Library lib;
  for (const DropOptions options : {DropOptions{true, true}, DropOptions{}}) {
    ScanProgress progress;
    const Rows rows =
        AddDroppedItems({lib.dir / "FLAC", lib.dir / "FLAC/b.wav"}, kHere, options, &progress);
    // Both with sub-folders and separators and with the flat scan, the found count matches the
    // file rows, the dropped file included.
    EXPECT_EQ(progress.found.load(),
              std::count_if(rows.begin(), rows.end(),
                            [](const SourceEntry& row) { return !row.IsAlbumSeparator(); }))
        << "separators are no files found";
  }
  // A progress marked cancelled before the call gives no rows in either mode.
  ScanProgress cancelled;
  cancelled.cancelled = true;
  EXPECT_TRUE(AddDroppedItems({lib.dir / "FLAC"}, kHere, {true, false}, &cancelled).empty());
  EXPECT_TRUE(AddDroppedItems({lib.dir / "FLAC"}, kHere, {}, &cancelled).empty());
}

TEST(FolderTreeTest, AlbumPerFolderPutsASeparatorBetweenFoldersThatHoldAudio) {
  Library lib;
  std::vector<std::string> shown;
  for (const auto& row : AddDroppedItems({lib.dir / "FLAC"}, kHere, {true, true}))
    shown.push_back(row.IsAlbumSeparator() ? "|" : row.text);
  // Four folders hold audio, so three separators stand between their groups, with none before the
  // first group or after the last.
  EXPECT_EQ(shown, (std::vector<std::string>{"b.wav", "a.flac", "|", "01.wav", "|", "01.flac",
                                             "02.flac", "|", "01.flac"}));
}

#ifndef _WIN32
// "back up" links to FLAC itself, so following it would loop; the expected paths show it adds
// nothing. "Bonus" links outside the tree and its file is listed under the link's path, sorted by
// name before "Live". The dangling link and the link to a device are skipped.
TEST(FolderTreeTest, LinksToFoldersAreFollowedOnceAndLoopsAndDanglingLinksSkipped) {
  Library lib;
  TempDir elsewhere;
  elsewhere.Write("Bonus/01.wav");
  fs::create_directory_symlink(lib.dir.path() / "FLAC", lib.dir.path() / "FLAC/Zed/back up");
  fs::create_directory_symlink(elsewhere.path() / "Bonus", lib.dir.path() / "FLAC/Zed/Bonus");
  fs::create_directory_symlink(lib.dir.path() / "gone", lib.dir.path() / "FLAC/Zed/gone");
  fs::create_symlink("/dev/null", lib.dir.path() / "FLAC/Zed/device.wav");

  const Rows rows = AddDroppedItems({lib.dir / "FLAC"}, kHere, {true, false});
  std::vector<std::string> paths;
  for (const auto& row : rows) paths.push_back(row.SourcePath());
  const std::vector<std::string> expected = {lib.dir / "FLAC/b.wav",
                                             lib.dir / "FLAC/a.flac",
                                             lib.dir / "FLAC/Abba/Arrival/01.wav",
                                             lib.dir / "FLAC/Abba/Gold/01.flac",
                                             lib.dir / "FLAC/Abba/Gold/02.flac",
                                             lib.dir / "FLAC/Zed/Bonus/01.wav",
                                             lib.dir / "FLAC/Zed/Live/01.flac"};
  EXPECT_EQ(paths, expected);
  // POSIX only, so the tree place uses '/'.
  EXPECT_EQ(rows[5].treeFolder, "FLAC/Zed/Bonus/") << "a linked folder keeps the link's place";
}
#endif

#ifndef _WIN32
// A folder of the tree that cannot be read is noted with the reason, not taken for an
// empty one; the rest of the tree still comes, and fsck's lost+found passes unnoted.
TEST(FolderTreeTest, AFolderThatCannotBeReadIsNotedNotTakenForEmpty) {
  Library lib;
  // "Hidden" holds audio but will be unreadable, so its file must go missing from the rows while
  // the folder is noted.
  lib.dir.Write("FLAC/Zed/Hidden/01.flac");
  lib.dir.MakeFolder("FLAC/lost+found");
  fs::permissions(lib.dir / Here("FLAC/Zed/Hidden"), fs::perms::none);
  fs::permissions(lib.dir / Here("FLAC/lost+found"), fs::perms::none);
  // Root reads any folder: the scan runs as a user whom the permissions hold back.
  const std::string problem = testing::RunAsUnprivilegedUser(lib.dir.path(), [&]() -> std::string {
    std::vector<std::string> unreadable;
    const Rows rows =
        AddDroppedItems({lib.dir / "FLAC"}, kHere, {true, false}, nullptr, &unreadable);
    // A noted folder is its folder text followed by the reason in parentheses.
    const std::vector<std::string> expected = {lib.Folder("FLAC/Zed/Hidden") +
                                               " (Permission denied)"};
    if (unreadable != expected)
      return "noted " + std::to_string(unreadable.size()) +
             " folders: " + (unreadable.empty() ? std::string() : unreadable.front());
    // Six is the library's audio files, the unreadable folder's file not among them.
    if (rows.size() != 6) return "found " + std::to_string(rows.size()) + " files, not 6";
    return {};
  });
  // Permissions are restored whatever the child reported, since the result is checked only
  // afterwards.
  fs::permissions(lib.dir / Here("FLAC/Zed/Hidden"), fs::perms::owner_all);
  fs::permissions(lib.dir / Here("FLAC/lost+found"), fs::perms::owner_all);
  EXPECT_EQ(problem, "");
}
#endif

}  // namespace
}  // namespace dunefold
