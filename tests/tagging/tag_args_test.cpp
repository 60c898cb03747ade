// The dunefold-tag command line, as the job scripts' tag lines write it.

#include "tagging/tag_args.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace dunefold {
namespace {

using Args = std::vector<std::string>;

// The three forms a tag line takes: the automatic scheme, a given scheme, and copying from a
// source file. Each carries field options and puts the MP3 last.
TEST(TagArgs, TheThreeTagLineShapes) {
  {
    const auto a = ParseTagArgs(
        {"--auto", "--autoscheme", "--album", "Live", "--artist", "The Band", "/mp3/01 Intro.mp3"});
    // The parse result tests true on success and otherwise carries a message, which is printed if
    // this assertion stops the test.
    ASSERT_TRUE(a) << a.message();
    EXPECT_EQ(a.value().source, TagFieldSource::AutoScheme);
    EXPECT_EQ(a.value().overrides.album, "Live");
    EXPECT_EQ(a.value().overrides.artist, "The Band");
    // A field that is not given stays unset rather than becoming an empty text.
    EXPECT_FALSE(a.value().overrides.year);
    EXPECT_EQ(a.value().target, "/mp3/01 Intro.mp3");
  }
  {
    const auto a = ParseTagArgs({"--auto", "--scheme", "N - T", "/mp3/01 Intro.mp3"});
    ASSERT_TRUE(a) << a.message();
    EXPECT_EQ(a.value().source, TagFieldSource::Scheme);
    EXPECT_EQ(a.value().scheme, "N - T");
    // A scheme alone sets no overrides, so the whole field set equals a default TagFields.
    EXPECT_EQ(a.value().overrides, TagFields{});
  }
  {
    const auto a = ParseTagArgs({"--fromfile", "/rips/01 Intro.flac", "--year", "1999", "--genre",
                                 "Rock", "--comment", "c", "/mp3/01 Intro.mp3"});
    ASSERT_TRUE(a) << a.message();
    EXPECT_EQ(a.value().source, TagFieldSource::SourceFile);
    EXPECT_EQ(a.value().sourceFile, "/rips/01 Intro.flac");
    EXPECT_EQ(a.value().overrides.year, "1999");
    EXPECT_EQ(a.value().overrides.genre, "Rock");
    EXPECT_EQ(a.value().overrides.comment, "c");
    EXPECT_EQ(a.value().target, "/mp3/01 Intro.mp3");
  }
}

// A value is never read as an option. "--name=value" splits at the first '=' only, so
// "--title=a=b" gives "a=b". "--" ends the options, so the file name may begin with '-'. Without
// --auto or --fromfile, the source is the file's own tags.
TEST(TagArgs, ValuesAreTakenAsTheyStand) {
  // A field text may begin with dashes or be empty; the next argument is always its value.
  const auto a = ParseTagArgs({"--comment", "--not an option", "--album", "", "--title=a=b",
                               "--track=07", "--genre=", "--", "-odd name.mp3"});
  ASSERT_TRUE(a) << a.message();
  EXPECT_EQ(a.value().source, TagFieldSource::OwnTags);
  EXPECT_EQ(a.value().overrides.comment, "--not an option");
  EXPECT_EQ(a.value().overrides.album, "");
  EXPECT_EQ(a.value().overrides.genre, "");
  EXPECT_EQ(a.value().overrides.title, "a=b");
  EXPECT_EQ(a.value().overrides.track, "07");
  EXPECT_EQ(a.value().target, "-odd name.mp3");
}

// Help and version parse successfully with no MP3 argument, whereas "--auto --autoscheme" without
// a file fails below.
TEST(TagArgs, HelpAndVersionNeedNoFile) {
  const auto help = ParseTagArgs({"--help"});
  ASSERT_TRUE(help);
  EXPECT_TRUE(help.value().help);
  const auto version = ParseTagArgs({"--version"});
  ASSERT_TRUE(version);
  EXPECT_TRUE(version.value().version);
  // The help names every option the tag lines use, and the scheme letters.
  for (const char* word :
       {"--auto", "--autoscheme", "--scheme", "--fromfile", "--album", "--artist", "--year",
        "--genre", "--comment", "A = artist", "L = album", "N = track number", "T = title",
        "Y = year", "C = comment", "G = genre", "X = disregard"})
    EXPECT_NE(TagHelpText().find(word), std::string_view::npos) << word;
}

// message need only be a part of the error text; it is looked up with find.
struct BadCase {
  Args args;
  std::string message;
};

// GoogleTest prints the expected message to name a failing case.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.message; }

class BadTagArgs : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadTagArgs, FailWithAMessage) {
  const auto a = ParseTagArgs(GetParam().args);
  ASSERT_FALSE(a);
  EXPECT_NE(a.message().find(GetParam().message), std::string::npos) << a.message();
}

// --autoscheme and --scheme exclude each other, as do --auto and --fromfile. A value glued on with
// '=' still counts as the option's value, so "--album=" leaves two file arguments. A flag such as
// --auto refuses an '=' value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTagArgs,
    ::testing::Values(BadCase{{"--v2", "a.mp3"}, "unknown option --v2"},
                      BadCase{{"-x", "a.mp3"}, "unknown option -x"},
                      BadCase{{"a.mp3", "--album"}, "--album needs a value"},
                      BadCase{{"--auto", "--scheme"}, "--scheme needs a value"},
                      BadCase{{"--autoscheme", "--scheme", "N - T", "a.mp3"}, "exclude each other"},
                      BadCase{{"--auto", "--fromfile", "s.flac", "a.mp3"}, "exclude each other"},
                      BadCase{{"--fromfile", "", "a.mp3"}, "--fromfile needs a file name"},
                      BadCase{{"--auto", "--autoscheme"}, "no MP3 file given"},
                      BadCase{{"a.mp3", "b.mp3"}, "one MP3 file at a time"},
                      BadCase{{"--year", "1999a", "a.mp3"}, "wants a number"},
                      BadCase{{"--track", "-3", "a.mp3"}, "wants a number"},
                      BadCase{{"--auto=yes", "a.mp3"}, "takes no value"},
                      BadCase{{"--autoscheme=true", "a.mp3"}, "--autoscheme takes no value"},
                      BadCase{{"--album=", "a.mp3", "b.mp3"}, "one MP3 file at a time"},
                      BadCase{{"--auto", "--scheme", "", "a.mp3"}, "scheme is empty"},
                      BadCase{{"--auto", "--scheme", "track - title", "a.mp3"}, "names no field"}));

}  // namespace
}  // namespace dunefold
