// The rules of what --fromfile copies, on their own: numbers with totals, dates,
// the compilation flag, and which cover is taken and when it is refused.

#include "tagging/copied_tags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace dunefold {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// One input text, with the number and total SplitNumberAndTotal must give for it; nullopt means
// that part is absent.
struct NumberCase {
  std::string text;
  std::optional<std::string> number;
  std::optional<std::string> total;
};

TEST(CopiedTags, NumbersAndTotals) {
  // The cases show that leading zeros drop ("00012/0040" gives 12 and 40), spaces around either
  // part are ignored, a zero is still a number, and a part that is not digits is absent while the
  // other part stays ("3/x" keeps 3).
  const std::vector<NumberCase> cases = {
      {"3", "3", std::nullopt},         {"03/12", "3", "12"},
      {" 3 / 12 ", "3", "12"},          {"0", "0", std::nullopt},
      {"3/", "3", std::nullopt},        {"/12", std::nullopt, "12"},
      {"", std::nullopt, std::nullopt}, {"A1", std::nullopt, std::nullopt},
      {"3/x", "3", std::nullopt},       {"00012/0040", "12", "40"},
  };
  for (const NumberCase& c : cases) {
    const NumberAndTotal split = SplitNumberAndTotal(c.text);
    EXPECT_EQ(split.number, c.number) << c.text;
    EXPECT_EQ(split.total, c.total) << c.text;
  }
}

TEST(CopiedTags, DatesFinerThanTheYear) {
  // CalendarDate keeps only a year-month or year-month-day in zero-padded form, cuts off a time
  // after it, and gives nothing for a bare year, a month or day out of range, an extra digit or
  // another layout.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"1999-05-01", "1999-05-01"},
      {"1999-05-01T10:30:00", "1999-05-01"},
      {" 1999-05 ", "1999-05"},
      {"1999", std::nullopt},  // the year alone goes in the year field
      {"1999-13-01", std::nullopt},
      {"1999-05-00", std::nullopt},
      {"1999-05-011", std::nullopt},
      {"1999-5-1", std::nullopt},
      {"05/01/1999", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, date] : cases) EXPECT_EQ(CalendarDate(text), date) << text;
}

TEST(CopiedTags, CompilationFlag) {
  // Among these cases, nonzero counts and "true" or "Yes" in any letter case set the flag, and
  // spaces around the text are allowed; zero, empty text and other words leave it unset.
  for (const char* set : {"1", "01", "2", "true", "Yes", " 1 "})
    EXPECT_TRUE(CompilationSet(set)) << set;
  for (const char* unset : {"0", "00", "", "false", "no", "compilation"})
    EXPECT_FALSE(CompilationSet(unset)) << unset;
}

// Small images as their formats begin and end; only the markers matter here.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(40, 'j') + "\xFF\xD9";
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(13, 'p') +
                         std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
const std::string kGif = "GIF89a" + std::string(20, 'g') + ";";

// One cover candidate: a label for the test name, its bytes, the MIME type it must be taken as,
// and the refusal message when that type is empty.
struct CoverCase {
  std::string what;
  std::string bytes;
  std::string mimeType;  // empty: refused
  std::string message;
};

// Lets gtest print a failing case by its label instead of dumping its bytes.
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.what; }

class CheckedCoverTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(CheckedCoverTest, TakesWholeImagesOnly) {
  const CoverCase& c = GetParam();
  // "the cover X" is the name CheckedCover puts into its messages, which is why every expected
  // message begins with it.
  const Result<CoverImage> cover = CheckedCover(c.bytes, "the cover X");
  if (c.mimeType.empty()) {
    ASSERT_FALSE(cover);
    EXPECT_EQ(cover.message(), c.message);
  } else {
    ASSERT_TRUE(cover) << cover.message();
    EXPECT_EQ(cover.value().mimeType, c.mimeType);
    // An accepted cover keeps its bytes as given, including the three trailing zero bytes of the
    // "jpeg padded" case.
    EXPECT_EQ(cover.value().bytes, c.bytes);
  }
}

// For "too big", kJpeg is 4 + 40 + 2 = 46 bytes; adding kMaxCoverBytes (16777216) and 2 more gives
// 16777264, which the message reports against that limit.
INSTANTIATE_TEST_SUITE_P(
    Images, CheckedCoverTest,
    ::testing::Values(
        CoverCase{"jpeg", kJpeg, "image/jpeg", ""},
        CoverCase{"jpeg padded", kJpeg + std::string(3, '\0'), "image/jpeg", ""},
        CoverCase{"png", kPng, "image/png", ""}, CoverCase{"gif", kGif, "image/gif", ""},
        CoverCase{"jpeg cut short", kJpeg.substr(0, 30), "",
                  "the cover X is not a whole JPEG image: it is cut short or damaged"},
        CoverCase{"png cut short", kPng.substr(0, kPng.size() - 1), "",
                  "the cover X is not a whole PNG image: it is cut short or damaged"},
        CoverCase{"bitmap", "BM" + std::string(60, 'b'), "",
                  "the cover X is not a JPEG, PNG or GIF image"},
        CoverCase{"text", "not a picture\n", "", "the cover X is not a JPEG, PNG or GIF image"},
        CoverCase{"empty", "", "", "the cover X is not a JPEG, PNG or GIF image (it is empty)"},
        CoverCase{"too big", kJpeg + std::string(kMaxCoverBytes, 'x') + "\xFF\xD9", "",
                  "the cover X is too big for a tag: 16777264 bytes, where 16777216 are the "
                  "most a cover may have"}),
    [](const ::testing::TestParamInfo<CoverCase>& param) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "jpeg cut short" becomes
      // "jpeg_cut_short".
      for (const char c : param.param.what) name += c == ' ' ? '_' : c;
      return name;
    });

// With no image beside the source, the lookup succeeds with nullopt instead of failing; once
// images appear, Cover.PNG wins over front.jpg, other.jpg is never chosen, and the case of a name
// does not matter.
TEST(CoverBesideTheSource, TheFirstNameInOrderInAnyLetterCase) {
  const TempDir dir;
  const std::string source = dir.Write("01 Song.flac", "audio");
  EXPECT_EQ(CoverBeside(source).value(), std::nullopt);  // none yet

  dir.Write("front.jpg", kJpeg + "front");
  dir.Write("Cover.PNG", kPng);
  // A directory with a cover's name is skipped, so the search goes on to the next name in the
  // order.
  dir.MakeFolder("folder.jpg");  // a folder of that name is no cover
  dir.Write("other.jpg", kGif);
  const auto found = CoverBeside(source);
  ASSERT_TRUE(found) << found.message();
  ASSERT_TRUE(found.value());
  EXPECT_EQ(found.value()->mimeType, "image/png");
  EXPECT_EQ(found.value()->bytes, kPng);

  // "cover.jpg" comes before "cover.png", "FOLDER.JPG" before both.
  dir.Write("cover.jpg", kJpeg);
  EXPECT_EQ(CoverBeside(source).value()->bytes, kJpeg);
  // The folder is removed first so that FOLDER.JPG, a plain file, can take that first place in the
  // order.
  fs::remove(dir.path() / "folder.jpg");
  dir.Write("FOLDER.JPG", kGif);
  EXPECT_EQ(CoverBeside(source).value()->bytes, kGif);
}

// A broken cover that comes first in the order fails the whole lookup; the lookup does not fall
// back to the whole cover.jpg after it.
TEST(CoverBesideTheSource, ABrokenCoverIsNamed) {
  const TempDir dir;
  const std::string source = dir.Write("01 Song.flac", "audio");
  dir.Write("folder.jpg", kJpeg.substr(0, 20));
  dir.Write("cover.jpg", kJpeg);  // not taken in place of the broken one
  const auto found = CoverBeside(source);
  ASSERT_FALSE(found);
  // The message carries the full path built by TempDir's operator/, not just the file name.
  EXPECT_EQ(found.message(), "the cover " + (dir / "folder.jpg") +
                                 " is not a whole JPEG image: it is cut short or damaged");
}

}  // namespace
}  // namespace dunefold
