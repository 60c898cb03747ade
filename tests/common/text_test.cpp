/*
 * Checks the text and path helpers against tables of inputs and expected outputs. The tables cover
 * CleanText, trailing separators, folder and name splitting under Windows and POSIX styles, path
 * comparison, taking a tail, half-to-even rounding, ASCII lowering and Trim. Each parameterized
 * suite runs one assertion per table row, so a new case needs only a new row. The rows pin
 * behaviour at the edges: empty input, input made wholly of trimmed characters, forward slashes
 * under Windows style, and URLs.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <string>

namespace dunefold {
namespace {

using namespace std::string_literals;

struct CleanCase {
  std::string input;
  std::string expected;
};

class CleanTextTest : public ::testing::TestWithParam<CleanCase> {};

// The rows below expect spaces, carriage returns, line feeds and NUL bytes to be cut from both
// ends, while tabs and inner characters stay.
TEST_P(CleanTextTest, Cleans) { EXPECT_EQ(CleanText(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, CleanTextTest,
                         ::testing::Values(CleanCase{"  abc  ", "abc"},
                                           CleanCase{"\r\n abc", "abc"},
                                           CleanCase{"abc \r\n ", "abc"},
                                           // Step 2 stops at the space; the second trim removes it.
                                           CleanCase{"\0 \0x"s, "\0x"s}, CleanCase{"", ""},
                                           CleanCase{"\tabc\t", "\tabc\t"},
                                           CleanCase{"a \r\n b", "a \r\n b"},
                                           CleanCase{"\0\0"s, ""}, CleanCase{"   ", ""}));

TEST(EnsureTrailingSeparatorTest, WindowsAndPosix) {
  EXPECT_EQ(EnsureTrailingBackslash("C:\\Music"), "C:\\Music\\");
  EXPECT_EQ(EnsureTrailingBackslash("C:\\Music\\"), "C:\\Music\\");
  // An empty path still gets one backslash. A path ending in a forward slash gets a backslash as
  // well, because only a backslash counts as already there.
  EXPECT_EQ(EnsureTrailingBackslash(""), "\\");
  EXPECT_EQ(EnsureTrailingBackslash("C:/Music/"), "C:/Music/\\");
  EXPECT_EQ(EnsureTrailingSeparator("/home/u", PathStyle::Posix), "/home/u/");
  EXPECT_EQ(EnsureTrailingSeparator("/", PathStyle::Posix), "/");
  // Under POSIX style only a slash counts, so a trailing backslash is kept and a slash is added
  // after it.
  EXPECT_EQ(EnsureTrailingSeparator("a\\", PathStyle::Posix), "a\\/");
}

struct FolderCase {
  std::string path;
  PathStyle style;
  std::string expected;
};

class FolderOfPathTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderOfPathTest, Splits) {
  EXPECT_EQ(FolderOfPath(GetParam().path, GetParam().style), GetParam().expected);
}

// The rows expect the folder to keep its trailing separator and a bare name to have an empty
// folder. A URL is cut after its last slash, and a host-only URL gains a slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderOfPathTest,
    ::testing::Values(FolderCase{"C:\\Music\\a.flac", PathStyle::Windows, "C:\\Music\\"},
                      FolderCase{"a.flac", PathStyle::Windows, ""},
                      FolderCase{"C:/Music/a.flac", PathStyle::Windows, "C:/Music/\\"},
                      FolderCase{"http://host/dir/a.mp3", PathStyle::Windows, "http://host/dir/"},
                      FolderCase{"http://host", PathStyle::Windows, "http://host/"},
                      FolderCase{"/home/u/a b.wav", PathStyle::Posix, "/home/u/"},
                      FolderCase{"/a.wav", PathStyle::Posix, "/"},
                      // A backslash is an ordinary character in a POSIX name.
                      FolderCase{"/home/u/x\\y.wav", PathStyle::Posix, "/home/u/"}));

struct SplitCase {
  std::string path;
  PathStyle style;
  std::string mode1, mode2, mode3, mode4;
};

class SplitPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathTest, EveryMode) {
  const auto& c = GetParam();
  EXPECT_EQ(SplitPath(c.path, SplitMode::FileName, c.style), c.mode1);
  EXPECT_EQ(SplitPath(c.path, SplitMode::BaseName, c.style), c.mode2);
  EXPECT_EQ(SplitPath(c.path, SplitMode::Extension, c.style), c.mode3);
  EXPECT_EQ(SplitPath(c.path, SplitMode::DotExtension, c.style), c.mode4);
  // SplitPath is expected to give an empty string when handed the numeric modes 0 and 5.
  EXPECT_EQ(SplitPath(c.path, static_cast<SplitMode>(5), c.style), "");
  EXPECT_EQ(SplitPath(c.path, static_cast<SplitMode>(0), c.style), "");
}

// For a.b.flac only the last dot splits, giving base a.b and extension flac. A name with no dot
// still gets "." as its dotted extension, and a leading-dot name has an empty base. The same
// x\y.wav splits at the backslash only under Windows style.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPathTest,
    ::testing::Values(SplitCase{"C:\\Music\\a.b.flac", PathStyle::Windows, "a.b.flac", "a.b",
                                "flac", ".flac"},
                      SplitCase{"C:\\Music\\track", PathStyle::Windows, "track", "track", "", "."},
                      SplitCase{".hidden", PathStyle::Windows, ".hidden", "", "hidden", ".hidden"},
                      SplitCase{"http://host", PathStyle::Windows, "", "", "", "."},
                      SplitCase{"C:/Music/a.wav", PathStyle::Windows, "a.wav", "a", "wav", ".wav"},
                      SplitCase{"/m/x\\y.wav", PathStyle::Posix, "x\\y.wav", "x\\y", "wav", ".wav"},
                      SplitCase{"/m/x\\y.wav", PathStyle::Windows, "y.wav", "y", "wav", ".wav"}));

TEST(SamePathTest, LetterCaseOnlyMattersForPosix) {
  EXPECT_TRUE(SamePath("E:\\Rips\\A.MP3", "e:\\rips\\a.mp3", PathStyle::Windows));
  EXPECT_FALSE(SamePath("E:\\Rips\\a.mp3", "E:\\Rips\\a.mp2", PathStyle::Windows));
  EXPECT_FALSE(SamePath("/r/A.mp3", "/r/a.mp3", PathStyle::Posix));
  EXPECT_TRUE(SamePath("/r/a.mp3", "/r/a.mp3", PathStyle::Posix));
  EXPECT_FALSE(SamePath("/r/a.mp3", "/r/a.mp3x", PathStyle::Posix));
}

TEST(LastCharsTest, ShortTextsComeWhole) {
  EXPECT_EQ(LastChars("a.flac", 3), "lac");
  EXPECT_EQ(LastChars("wv", 3), "wv");
  EXPECT_EQ(LastChars("", 3), "");
}

}  // namespace
}  // namespace dunefold

namespace dunefold {
namespace {

// Exact halves go to the even neighbour: 2.5 gives 2 and -1.5 gives -2. 1e9 + 0.5 is exactly
// representable as a double, so it is a true half and goes down to the even 1e9.
TEST(RoundHalfToEven, HalvesGoToTheEvenNeighbourEverythingElseToTheNearest) {
  const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2},        {2.5, 2},  {-0.5, 0},
                                             {-1.5, -2}, {2.49, 2},       {2.51, 3}, {-2.51, -3},
                                             {7, 7},     {1e9 + 0.5, 1e9}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfToEven(value), rounded) << value;
}

TEST(AsciiLower, LowersAsciiCapitalsOnly) {
  EXPECT_EQ(AsciiLower("RECYCLED Bin.WAV"), "recycled bin.wav");
  // Bytes at or above 0x80 must pass through unchanged, so multi-byte UTF-8 text is not altered.
  EXPECT_EQ(AsciiLower("\xC3\x89t\xC3\xA9"), "\xC3\x89t\xC3\xA9") << "bytes above ASCII stay";
  // These four sit just outside A-Z and a-z in ASCII, so they catch an off-by-one in the range
  // test.
  EXPECT_EQ(AsciiLower("@[`{"), "@[`{") << "the neighbours of the letters stay";
  EXPECT_EQ(AsciiLower('Z'), 'z');
}

}  // namespace
}  // namespace dunefold

namespace dunefold {
namespace {

TEST(Trim, TakesTheGivenCharactersOffBothEndsOnly) {
  const struct {
    std::string_view text, characters, trimmed;
  } cases[] = {
      {"  a b  ", kSpaces, "a b"},
      {"\t a\tb \t", kSpaces, "\t a\tb \t"},
      {"\t a\tb \t", kBlanks, "a\tb"},
      {"   ", kSpaces, ""},
      {"", kBlanks, ""},
      {"x", kBlanks, "x"},
  };
  // The tab rows show that kSpaces leaves tabs at the ends while kBlanks removes them; inner tabs
  // stay with either set.
  for (const auto& c : cases) EXPECT_EQ(Trim(c.text, c.characters), c.trimmed) << c.text;
}

}  // namespace
}  // namespace dunefold
