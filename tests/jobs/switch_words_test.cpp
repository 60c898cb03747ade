// The switch line split into words as a user reads it, and carried to LAME word by
// word in both dialects: a typed, saved or shared line never runs as a command.

#include "jobs/switch_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "job_test_support.h"
#include "jobs/job_request.h"
#include "jobs/script_dialect.h"

namespace dunefold::testing {
namespace {

using Words = std::vector<std::string>;

// One row of the split table; words holds nullopt where the line leaves a quote open and
// SplitSwitchWords is expected to return none.
struct SplitCase {
  const char* line;
  Dialect dialect;
  std::optional<Words> words;  // nullopt: a quote is left open
};

class SplitSwitchWordsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitSwitchWordsTest, WordsAsTheUserReadsThem) {
  const auto& c = GetParam();
  EXPECT_EQ(SplitSwitchWords(c.line, c.dialect), c.words) << c.line;
}

// Operators such as | and ; come back as ordinary words. In sh a backslash inside single quotes
// stays literal, while inside double quotes it escapes only some characters, so \n keeps its
// backslash. An escaped closing quote leaves the quote open.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitSwitchWordsTest,
    ::testing::Values(SplitCase{"-V 2 --vbr-new", Dialect::Sh, Words{"-V", "2", "--vbr-new"}},
                      SplitCase{"  -V\t0  ", Dialect::Batch, Words{"-V", "0"}},
                      SplitCase{"", Dialect::Sh, Words{}},
                      SplitCase{"--tt \"My Song\" --ta 'The Band'", Dialect::Sh,
                                Words{"--tt", "My Song", "--ta", "The Band"}},
                      SplitCase{"--tt \"My Song\" --ta 'The Band'", Dialect::Batch,
                                Words{"--tt", "My Song", "--ta", "The Band"}},
                      SplitCase{"a\"b c\"d", Dialect::Sh, Words{"ab cd"}},
                      SplitCase{"'' \"\"", Dialect::Sh, Words{"", ""}},
                      SplitCase{"it\\'s a\\ b", Dialect::Sh, Words{"it's", "a b"}},
                      SplitCase{"\"x\\\"y\\$z\\n\"", Dialect::Sh, Words{"x\"y$z\\n"}},
                      SplitCase{"'a\\'", Dialect::Sh, Words{"a\\"}},
                      SplitCase{"C:\\music\\x", Dialect::Batch, Words{"C:\\music\\x"}},
                      SplitCase{"-V 2 | tee", Dialect::Sh, Words{"-V", "2", "|", "tee"}},
                      SplitCase{"-V 2; touch x", Dialect::Sh, Words{"-V", "2;", "touch", "x"}},
                      SplitCase{"--tt \"open", Dialect::Sh, std::nullopt},
                      SplitCase{"--tt 'open", Dialect::Batch, std::nullopt},
                      SplitCase{"\"x\\\"", Dialect::Sh, std::nullopt}));

// These lists decide when CarryWords may leave a word bare. The empty word, blanks, non-ASCII
// letters and each character either sh or cmd treats specially must all count as not plain.
TEST(PlainWordTest, OnlyCharactersNoShellTreatsSpecially) {
  for (const char* plain :
       {"-V", "2", "--vbr-new", "-b", "320", "--resample=44.1", "a,b", "x/y:z+@_"})
    EXPECT_TRUE(IsPlainWord(plain)) << plain;
  for (const char* special : {"", "|", "a;b", "$(x)", "`x`", "%PATH%", "a&b", "x>y", "a b", "#",
                              "*", "~", "é", "(", "!", "^", "\"", "'"})
    EXPECT_FALSE(IsPlainWord(special)) << special;
}

// One row carried in both dialects; each field holds the expected carried text, or STOP followed
// by the stop message.
struct CarryCase {
  const char* line;
  const char* batch;  // the carried text, or the stop message
  const char* sh;
};

class CarryWordsTest : public ::testing::TestWithParam<CarryCase> {};

// Folds a CarryWords result into one string that can be compared: the carried text, or STOP plus
// the message, after checking that a result never holds both.
std::string Carried(std::string_view line, Dialect dialect) {
  // The subject text starts any stop message, as in "The switch line has an unmatched quote: ...".
  const auto c = CarryWords(line, DialectFor(dialect), "The switch line", kUnmatchedQuote);
  EXPECT_TRUE(c.text.empty() || c.stopMessage.empty());
  return c.stopMessage.empty() ? c.text : "STOP " + c.stopMessage;
}

TEST_P(CarryWordsTest, EachWordOneArgumentInEachDialect) {
  const auto& c = GetParam();
  EXPECT_EQ(Carried(c.line, Dialect::Batch), c.batch) << c.line;
  EXPECT_EQ(Carried(c.line, Dialect::Sh), c.sh) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CarryWordsTest,
    ::testing::Values(
        // Everyday lines keep their bytes, blanks included.
        CarryCase{"-V 2 --vbr-new", "-V 2 --vbr-new", "-V 2 --vbr-new"},
        CarryCase{"  -V 0  ", "  -V 0  ", "  -V 0  "}, CarryCase{"", "", ""},
        // Operators become arguments, not commands.
        CarryCase{"-V 2 | tee", "-V 2 \"|\" tee", "-V 2 '|' tee"},
        CarryCase{"-V 2; touch x", "-V \"2;\" touch x", "-V '2;' touch x"},
        CarryCase{"$(touch y)", "\"$(touch\" \"y)\"", "'$(touch' 'y)'"},
        CarryCase{"-V 2 > z", "-V 2 \">\" z", "-V 2 '>' z"},
        CarryCase{"-V 2 # x", "-V 2 \"#\" x", "-V 2 '#' x"},
        CarryCase{"-V 2 & calc", "-V 2 \"&\" calc", "-V 2 '&' calc"},
        // cmd expands % even between quotes.
        CarryCase{"--tc 100%", "--tc \"100%%\"", "--tc '100%'"},
        CarryCase{"--tt \"it's me\"", "--tt \"it's me\"", "--tt 'it'\\''s me'"},
        CarryCase{"--tt ''", "--tt \"\"", "--tt ''"},
        // cmd cannot carry a double quote inside a word.
        CarryCase{"--tt 'say \"hi\"'",
                  "STOP The switch line cannot hold a double quote, a line break or a trailing "
                  "backslash in a batch job: --tt 'say \"hi\"'",
                  "--tt 'say \"hi\"'"},
        CarryCase{"-V 2 --tt \"x", "STOP The switch line has an unmatched quote: -V 2 --tt \"x",
                  "STOP The switch line has an unmatched quote: -V 2 --tt \"x"}));

// Replace the quoted pieces by "Q" and check that no shell operator stays outside them.
TEST(CarryWordsTest, SplittingTheCarriedTextGivesTheSameWords) {
  // For a sample of lines, the carried text must split back into the words of the original line in
  // both dialects. This shows that every quote CarryWords adds is one the splitter also undoes.
  for (const char* line : {"-V 2 | tee", "--tt \"a b\" --ta 'x;y' 100%", "a\\b $HOME", "''"}) {
    for (Dialect d : {Dialect::Sh, Dialect::Batch}) {
      const auto carried = CarryWords(line, DialectFor(d), "The switch line", kUnmatchedQuote);
      ASSERT_TRUE(carried.stopMessage.empty()) << line;
      auto words = SplitSwitchWords(line, d);
      auto again = SplitSwitchWords(carried.text, d);
      ASSERT_TRUE(words && again) << line;
      if (d == Dialect::Batch) {
        // The batch text holds each % doubled for cmd, which takes one away.
        for (auto& w : *again) {
          std::string undoubled;
          for (std::size_t i = 0; i < w.size(); ++i) {
            undoubled += w[i];
            // Skipping the second % of a pair turns 100%% back into 100%, as cmd would, while a
            // lone % is kept.
            if (w[i] == '%' && i + 1 < w.size() && w[i + 1] == '%') ++i;
          }
          w = undoubled;
        }
      }
      EXPECT_EQ(*again, *words) << line;
    }
  }
}

// Builds the encode script with gapless off and on, since both paths must carry the switch line
// the same way. The sh script must hold the words after the quoted lame with the pipe quoted, and
// the batch script must hold them with the & quoted.
TEST(SwitchLineInJobsTest, EncodeAndGaplessCarryWordsAndStopOnAnOpenQuote) {
  for (bool gapless : {false, true}) {
    JobRequest r = ShRequest({SourceEntry{"a.wav", "/m/"}});
    r.gapless = gapless;
    // The line mixes a quoted title with a pipe, so one script shows both a kept quote and an
    // operator turned into an argument.
    r.switchLine = "-V 2 --tt 'My Song' | tee";
    const auto script = BuildEncodeScript(r);
    ASSERT_FALSE(script.IsStop()) << script.stopMessage;
    EXPECT_NE(script.script.find("'lame' -V 2 --tt 'My Song' '|' tee "), std::string::npos)
        << script.script;
    // The same request with an open quote stops the build, and the message names the switch line.
    r.switchLine = "-V 2 --tt 'My Song";
    EXPECT_EQ(BuildEncodeScript(r).stopMessage,
              "The switch line has an unmatched quote: -V 2 --tt 'My Song");
    JobRequest b = BatchRequest({SourceEntry{"a.wav", "C:\\m\\"}});
    b.gapless = gapless;
    b.switchLine = "-V 2 & del x";
    const auto batch = BuildEncodeScript(b);
    ASSERT_FALSE(batch.IsStop()) << batch.stopMessage;
    EXPECT_NE(batch.script.find("\"lame.exe\" -V 2 \"&\" del x "), std::string::npos)
        << batch.script;
  }
}

// The tag tool's extra options go through the same carrying, so $(id) is quoted as one word, and
// an open quote stops the build under its own subject.
TEST(SwitchLineInJobsTest, OtherTagOptionsAreWordsToo) {
  JobRequest r = ShRequest({SourceEntry{"a.wav", "/m/"}});
  r.tagging = true;
  r.tags.otherOptionsWanted = true;
  r.tags.otherOptions = "--force $(id)";
  const auto script = BuildEncodeScript(r);
  ASSERT_FALSE(script.IsStop()) << script.stopMessage;
  EXPECT_NE(script.script.find(" --force '$(id)' "), std::string::npos) << script.script;
  r.tags.otherOptions = "--x \"y";
  EXPECT_EQ(BuildEncodeScript(r).stopMessage,
            "The other tag options have an unmatched quote: --x \"y");
}

}  // namespace
}  // namespace dunefold::testing
