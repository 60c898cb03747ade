/*
 * Tests the preset list. ParsePresets splits file bytes into preset lines. LoadPresets and
 * SavePresets move a PresetList to and from a file. AddPreset, RemovePreset, PickPreset and
 * TypePresetText keep the items, the picked index and the shown text consistent with each other.
 * PresetMeaning gives starter lines a description, and FitDropDownWidth sizes the list to its
 * items.
 */
#include "settings/presets.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::ReadFile;
using testing::TempDir;

// The bytes of a file and the presets they must yield, in order.
struct ParseCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> presets;
};

class ParsePresetsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsePresetsTest, SplitsAtCrLfAndSkipsBlankLines) {
  EXPECT_EQ(ParsePresets(GetParam().bytes), GetParam().presets);
}

// Only CRLF separates presets, so LF-only text is one preset. Lines that are empty, all spaces, a
// lone NUL or a bare CR are skipped. A tab, spaces around text and duplicate lines are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParsePresetsTest,
    ::testing::Values(
        ParseCase{"Empty", "", {}},
        ParseCase{"ThreeLines",
                  "-b 192\r\n\r\n  --preset standard  \r\n",
                  {"-b 192", "  --preset standard  "}},
        ParseCase{"LfOnlyIsOnePreset", "-b 128\n-V 2\n", {"-b 128\n-V 2\n"}},
        ParseCase{"LastLineWithoutLineEnd", "-b 128\r\n-V 2", {"-b 128", "-V 2"}},
        ParseCase{"BlankAndNulLinesSkipped", std::string("  \r\n\0\r\n\r\r\n-a\r\n", 14), {"-a"}},
        ParseCase{"TabIsText", "\t\r\n", {"\t"}},
        ParseCase{"DuplicatesKept", "x\r\nx\r\n", {"x", "x"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Loading appends the file's presets after the items already present and leaves the typed text
// alone. Saving writes every item followed by CRLF, so the file's blank line is gone.
TEST(PresetsTest, LoadAppendsAndSaveWritesBackWithoutTheEmptyLine) {
  TempDir dir;
  const std::string path = dir.Write("presets.cfg", "-b 192\r\n\r\n  --preset standard  \r\n");
  PresetList list;
  list.items = {"already"};
  list.text = "typed";
  ASSERT_TRUE(LoadPresets(path, list));
  EXPECT_EQ(list.items, (std::vector<std::string>{"already", "-b 192", "  --preset standard  "}));
  EXPECT_EQ(list.text, "typed");
  ASSERT_TRUE(SavePresets(path, list));
  EXPECT_EQ(ReadFile(path), "already\r\n-b 192\r\n  --preset standard  \r\n");
}

// A first start offers the well-known lines with their meanings; a file the user
// emptied stays empty.
TEST(PresetsTest, MissingFileGivesTheStarterLinesAndAnEmptyFileNone) {
  TempDir dir;
  PresetList list;
  EXPECT_TRUE(LoadPresets(dir / "presets.cfg", list));
  EXPECT_EQ(list.items, (std::vector<std::string>{"-V 0", "-V 2", "-V 5", "-b 320", "-b 192"}));
  for (const auto& item : list.items) EXPECT_FALSE(PresetMeaning(item).empty()) << item;
  // PresetMeaning trims blanks before the lookup, and only a whole known line has a meaning; extra
  // options give an empty string.
  EXPECT_EQ(PresetMeaning(" -b 320 "), "Constant 320 kbit/s, the largest MP3 files");
  EXPECT_EQ(PresetMeaning("-V 2 --vbr-new"), "");
  PresetList emptied;
  EXPECT_TRUE(LoadPresets(dir.Write("presets.cfg", ""), emptied));
  EXPECT_TRUE(emptied.items.empty());
}

// A 5 MiB file fails to load and adds nothing to the list.
TEST(PresetsTest, AnOversizedFileFailsToLoadSoThatItIsNotReplaced) {
  TempDir dir;
  PresetList list;
  const std::string path = dir.Write("presets.cfg", std::string(5 * 1024 * 1024, 'x'));
  EXPECT_FALSE(LoadPresets(path, list));
  EXPECT_TRUE(list.items.empty());
}

#ifndef _WIN32
// LoadPresets must not block opening a FIFO, so it fails at once with the path and the reason.
// SavePresets also fails and leaves the FIFO in place.
TEST(PresetsTest, AFifoInThePlaceOfTheFileIsNamedAndNeverReplaced) {
  TempDir dir;
  const std::string path = dir / "presets.cfg";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  PresetList list;
  const Status loaded = LoadPresets(path, list);  // must not wait for a writer
  EXPECT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.message(), path + " cannot be read (not a regular file)");
  list.items = {"-V 2"};
  EXPECT_FALSE(SavePresets(path, list));
  EXPECT_TRUE(std::filesystem::is_fifo(path));
}

// The link holds the target's full path. Saving through it rewrites the target and keeps the link
// itself.
TEST(PresetsTest, ALinkedFileIsReadAndWrittenThroughItsLink) {
  TempDir dir;
  const std::string real = dir.Write("shared/presets.cfg", "-V 2\r\n");
  const std::string link = dir / "presets.cfg";
  std::filesystem::create_symlink(real, link);
  PresetList list;
  ASSERT_TRUE(LoadPresets(link, list));
  list.items.push_back("-b 320");
  ASSERT_TRUE(SavePresets(link, list));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "-V 2\r\n-b 320\r\n");
}
#endif

// With no items the save writes an empty file. AddPreset with empty text adds nothing, and a blank
// line found in the file is skipped on the next load.
TEST(PresetsTest, NoPresetsWriteAnEmptyFileAndAnEmptyPresetIsGoneAfterRestart) {
  TempDir dir;
  const std::string path = dir / "presets.cfg";
  PresetList list;
  ASSERT_TRUE(SavePresets(path, list));
  EXPECT_EQ(ReadFile(path), "");
  AddPreset(list);  // empty box
  EXPECT_TRUE(list.items.empty()) << "an empty line is no preset";
  // One that an older version saved is gone after a restart.
  dir.Write("presets.cfg", "\r\n");
  PresetList restarted;
  ASSERT_TRUE(LoadPresets(path, restarted));
  EXPECT_TRUE(restarted.items.empty());
}

// AddPreset stores the text trimmed of blanks, and does nothing when the trimmed line is already
// an item. The second call shows that. Neither call changes the shown text or the pick.
TEST(PresetsTest, AddTrimsBlanksSkipsALineSavedAlreadyAndKeepsTextAndPick) {
  PresetList list{{"a"}, 0, "  -b 192 "};
  AddPreset(list);
  AddPreset(list);
  EXPECT_EQ(list.items, (std::vector<std::string>{"a", "-b 192"}));
  EXPECT_EQ(list.text, "  -b 192 ");
  EXPECT_EQ(list.picked, 0U);
}

// picked is the index before the removal; pickedAfter and textAfter are the pick and the text
// expected afterwards.
struct RemoveCase {
  const char* name;
  std::optional<std::size_t> picked;
  std::vector<std::string> items;
  std::optional<std::size_t> pickedAfter;
  std::string textAfter;
};

class RemovePresetTest : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemovePresetTest, RemovesThePickedItemAndShowsTheOneBefore) {
  const RemoveCase& c = GetParam();
  PresetList list{{"one", "two", "three"}, c.picked, "typed"};
  RemovePreset(list);
  EXPECT_EQ(list.items, c.items);
  EXPECT_EQ(list.picked, c.pickedAfter);
  EXPECT_EQ(list.text, c.textAfter);
}

// Removing item i picks i - 1 and shows its text, so removing "three" picks and shows "two".
// Removing the first item leaves nothing picked and an empty text. With no pick, or a pick past
// the end, nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovePresetTest,
    ::testing::Values(
        RemoveCase{"NothingPicked", std::nullopt, {"one", "two", "three"}, std::nullopt, "typed"},
        RemoveCase{"First", 0, {"two", "three"}, std::nullopt, ""},
        RemoveCase{"Third", 2, {"one", "two"}, 1, "two"},
        RemoveCase{"PickBeyondTheList", 7, {"one", "two", "three"}, std::nullopt, "typed"}),
    [](const auto& p) { return std::string(p.param.name); });

// Typing clears the pick, so after adding the typed line the removal has nothing to remove and all
// three items stay.
TEST(PresetsTest, TypingForgetsThePickSoMinusRemovesNothing) {
  PresetList list{{"one", "two"}, std::nullopt, ""};
  PickPreset(list, 1);
  EXPECT_EQ(list.text, "two");
  TypePresetText(list, "-V 0");
  AddPreset(list);
  RemovePreset(list);
  EXPECT_EQ(list.items, (std::vector<std::string>{"one", "two", "-V 0"}));
}

// Adding a line that is already an item keeps the pick, so the removal takes out "two" and then
// picks and shows "one".
TEST(PresetsTest, PlusThenMinusAfterPickingRemovesThePickedItem) {
  PresetList list{{"one", "two"}, std::nullopt, ""};
  PickPreset(list, 1);
  AddPreset(list);  // "two" is there already
  RemovePreset(list);
  EXPECT_EQ(list.items, (std::vector<std::string>{"one"}));
  EXPECT_EQ(list.picked, 0U);
  EXPECT_EQ(list.text, "one");
}

// With a fake measure of 7 per character, the widest item "abcd" gives 4 * 7 + 30 = 58. The longer
// typed text is not measured, and an empty list gives 30.
TEST(PresetsTest, DropDownWidthIsTheWidestItemPlusThirty) {
  const auto measure = [](std::string_view text) { return static_cast<int>(text.size()) * 7; };
  EXPECT_EQ(FitDropDownWidth(PresetList{}, measure), 30);
  EXPECT_EQ(FitDropDownWidth(PresetList{{"ab", "abcd", "a"}, std::nullopt, "longer text"}, measure),
            4 * 7 + 30);
}

}  // namespace
}  // namespace dunefold
