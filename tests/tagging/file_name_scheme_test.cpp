// Taking the tag fields from a file name: the automatic schemes and schemes the user
// writes.

#include "tagging/file_name_scheme.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tag_fields_support.h"

namespace dunefold {

namespace {

// One file name and the fields the automatic schemes must give for it.
struct AutoCase {
  std::string name;
  TagFields expected;
};

void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.name; }

class AutoSchemeNames : public ::testing::TestWithParam<AutoCase> {};

// The cases show numbers losing leading zeros ("007" gives 7), spaces around fields and separators
// being trimmed, and characters such as "$", "%" and "&" staying plain text in the fields.
TEST_P(AutoSchemeNames, FirstSchemeThatFitsGivesTheFields) {
  const auto found = MatchAutoSchemes(GetParam().name);
  ASSERT_TRUE(found) << found.message();
  EXPECT_EQ(found.value(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AutoSchemeNames,
    ::testing::Values(
        AutoCase{"01 - Band - Song", Fields("1", "Band", "Song")},
        AutoCase{"Band - Album - 07 - Song", Fields("7", "Band", "Song", "Album")},
        AutoCase{"Band - 03 - Song", Fields("3", "Band", "Song")},
        AutoCase{"01 - Song", Fields("1", {}, "Song")},
        AutoCase{"12. Song", Fields("12", {}, "Song")},
        AutoCase{"01-Song", Fields("1", {}, "Song")},
        AutoCase{"007 Bond Theme", Fields("7", {}, "Bond Theme")},
        AutoCase{"Band - Song", Fields({}, "Band", "Song")},
        // The artist ends at the first " - "; the title keeps the later ones.
        AutoCase{"Band - Song - Live Mix", Fields({}, "Band", "Song - Live Mix")},
        AutoCase{"Just a Title", Fields({}, {}, "Just a Title")},
        AutoCase{"00 - Hidden Track", Fields("0", {}, "Hidden Track")},
        AutoCase{"  02  -  Spaced  ", Fields("2", {}, "Spaced")},
        AutoCase{"04 - Grüße & Co - It's 100% $HOME", Fields("4", "Grüße & Co", "It's 100% $HOME")},
        AutoCase{"Sigur Rós - Ágætis byrjun", Fields({}, "Sigur Rós", "Ágætis byrjun")}));

// Not even the last scheme, "T", fits an empty name, so the result is a failure whose message says
// that no automatic scheme matched.
TEST(AutoSchemes, AnEmptyNameMatchesNone) {
  const auto found = MatchAutoSchemes("");
  ASSERT_FALSE(found);
  EXPECT_NE(found.message().find("none of the automatic schemes"), std::string::npos);
}

// Every listed scheme must pass SchemeProblem, and the last one is a bare title; that is how "Just
// a Title" still matches when no other scheme fits.
TEST(AutoSchemes, EveryListedSchemeIsUsable) {
  ASSERT_FALSE(AutoSchemes().empty());
  for (const std::string_view scheme : AutoSchemes())
    EXPECT_EQ(SchemeProblem(scheme), "") << scheme;
  EXPECT_EQ(AutoSchemes().back(), "T");  // the fallback that takes any name
}

// A scheme the user writes, the name it is applied to, and the fields it must give.
struct CustomCase {
  std::string scheme;
  std::string name;
  TagFields expected;
};

void PrintTo(const CustomCase& c, std::ostream* os) { *os << c.scheme << " on " << c.name; }

class CustomSchemes : public ::testing::TestWithParam<CustomCase> {};

TEST_P(CustomSchemes, TheSchemeGivesTheFields) {
  const CustomCase& c = GetParam();
  const auto found = MatchScheme(c.scheme, c.name);
  ASSERT_TRUE(found) << found.message();
  EXPECT_EQ(found.value(), c.expected);
}

// Returns a copy of f with one optional string field set through a pointer to member; nesting
// calls sets several fields, as with year and album below, starting from an empty TagFields.
TagFields With(TagFields f, std::optional<std::string> TagFields::*field, std::string value) {
  f.*field = std::move(value);
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, CustomSchemes,
    ::testing::Values(
        CustomCase{"A - L - T", "Band - Album - Song", Fields({}, "Band", "Song", "Album")},
        CustomCase{"N - T", "01 - Band - Song", Fields("1", {}, "Band - Song")},
        CustomCase{"Y - L", "1999 - Album",
                   With(With({}, &TagFields::year, "1999"), &TagFields::album, "Album")},
        CustomCase{"N_T", "05_Song_Title", Fields("5", {}, "Song_Title")},
        CustomCase{"X - N - T", "Junk - 01 - Song", Fields("1", {}, "Song")},
        CustomCase{"(N) T [G]", "(04) Song [Rock]",
                   With(Fields("4", {}, "Song"), &TagFields::genre, "Rock")},
        CustomCase{"A - T (C)", "Band - Song (live)",
                   With(Fields({}, "Band", "Song"), &TagFields::comment, "live")},
        // Characters that mean something to patterns are plain text in a scheme.
        CustomCase{"A + T*", "Band + Song*", Fields({}, "Band", "Song")},
        CustomCase{"A – T", "Bänd – Sóng", Fields({}, "Bänd", "Sóng")},
        CustomCase{"NT", "12Song", Fields("12", {}, "Song")},
        // A number takes digits only, so the title gives up "2" to make the rest fit.
        CustomCase{"T N", "Song 2 12", Fields("12", {}, "Song 2")},
        CustomCase{"X - T", "Intro - Song", Fields({}, {}, "Song")}));

// A scheme and a name that MatchScheme must refuse.
struct MismatchCase {
  std::string scheme;
  std::string name;
};

void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.scheme << " on " << c.name; }

class SchemeMismatch : public ::testing::TestWithParam<MismatchCase> {};

// A refusal must quote both the name and the scheme and contain "does not match", so the user can
// see which pair failed.
TEST_P(SchemeMismatch, FailsNamingTheNameAndTheScheme) {
  const auto found = MatchScheme(GetParam().scheme, GetParam().name);
  ASSERT_FALSE(found);
  EXPECT_NE(found.message().find("\"" + GetParam().name + "\""), std::string::npos)
      << found.message();
  EXPECT_NE(found.message().find("\"" + GetParam().scheme + "\""), std::string::npos)
      << found.message();
  EXPECT_NE(found.message().find("does not match"), std::string::npos) << found.message();
}

INSTANTIATE_TEST_SUITE_P(
    Names, SchemeMismatch,
    ::testing::Values(MismatchCase{"N - T", "Song"}, MismatchCase{"A - T", "NoDashHere"},
                      MismatchCase{"N T", "Ab Song"}, MismatchCase{"A - T - X", "Band - Song"},
                      MismatchCase{"N. T", "01 Song"}, MismatchCase{"A - T", "Band -Song"},
                      MismatchCase{"A - T", " - Song"}, MismatchCase{"N - T", ""}));

// SchemeProblem returns empty text for a usable scheme and otherwise a reason; X alone names no
// field, while a real field letter may appear only once.
TEST(SchemeProblem, TellsWhyASchemeCannotBeUsed) {
  EXPECT_EQ(SchemeProblem("N - T"), "");
  EXPECT_EQ(SchemeProblem("X - X - T"), "");  // X may stand more than once
  EXPECT_NE(SchemeProblem("").find("empty"), std::string::npos);
  EXPECT_NE(SchemeProblem("track - title").find("names no field"), std::string::npos);
  EXPECT_NE(SchemeProblem("X - X").find("names no field"), std::string::npos);
  EXPECT_NE(SchemeProblem("A - A").find("more than once"), std::string::npos);
  // MatchScheme refuses such a scheme instead of matching with it.
  const auto found = MatchScheme("A - A", "x - y");
  ASSERT_FALSE(found);
  EXPECT_NE(found.message().find("more than once"), std::string::npos);
}

TEST(SchemeMatching, ManyFieldsOnALongNameThatDoesNotFitEndsAtOnce) {
  // Backtracking over every split of a long name would never end without remembering
  // the places already known to fail.
  // Six fields can split 300 letters in about 2e10 ways; the "!" is nowhere.
  const std::string name(300, 'a');
  // The literal "!" after the six field letters appears nowhere in the name, so no split can fit;
  // the test checks only that the match fails, so a slow search shows up as the run failing to
  // end.
  const auto found = MatchScheme("ALTCGX!", name);
  EXPECT_FALSE(found);
}

}  // namespace
}  // namespace dunefold
