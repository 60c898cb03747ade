// The one syntax of dunefold-cli and dunefold-tag, on a small table of its own.

#include "command_line/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace dunefold {
namespace {

using Args = std::vector<std::string>;

// Each constant is a row index into kTable. Said prints that index for every option it finds, so
// "0:x" means --name with the value x. kOperand is the value GivenArgument uses instead of a row
// index for an operand.
constexpr std::size_t kName = 0;
constexpr std::size_t kPause = 1;
constexpr std::size_t kHelp = 2;
constexpr std::size_t kOperand = GivenArgument::kOperand;

// Each row holds the names (comma separated, with "!" before a negated form), the name of the
// value (empty for a switch), the help text (which may span lines), and the section heading. The
// cases below show --no-pause read as a negated --pause, and a switch refusing any "=value".
const std::array<OptionDeclaration, 3> kTable = {{
    {"--name", "TEXT", "a name\nover two lines", "Values"},
    {"--pause,!--no-pause", "", "pause, or not", "Switches"},
    {"--help,-h", "", "show this help", "Switches"},
}};

// What was given, as "row:value" (an operand as ":value", a negated switch as "row!").
std::vector<std::string> Said(const std::vector<GivenArgument>& given) {
  // Example: --name x, then an operand b, then --no-pause. These give "0:x", ":b" and "1!". A
  // negated switch never shows a value after its "!".
  std::vector<std::string> said;
  for (const GivenArgument& a : given) {
    said.push_back(a.option == kOperand
                       ? ":" + a.value
                       : std::to_string(a.option) + (a.negated ? "!" : ":") + a.value);
  }
  return said;
}

struct GoodCase {
  std::string what;
  Args args;
  std::vector<std::string> said;
};

// gtest prints a failing parameter through PrintTo, so a failure names the case by its description
// rather than dumping its bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.what; }

class CommandLineParses : public ::testing::TestWithParam<GoodCase> {};

// The whole sequence is compared, so the parser must keep each repeat (two --name) and keep
// options and operands in argument order.
TEST_P(CommandLineParses, WhatWasGivenInTheOrderGiven) {
  const auto given = ParseCommandLine(kTable, GetParam().args);
  ASSERT_TRUE(given) << given.message();
  EXPECT_EQ(Said(given.value()), GetParam().said);
}

// gtest accepts only letters, digits and underscores in test names, and the descriptions contain
// spaces. The name generator therefore numbers the cases instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParses,
    ::testing::Values(GoodCase{"options and operands interleaved, each occurrence kept",
                               {"a", "--name", "x", "b", "--pause", "--name", "y", "--no-pause",
                                "-h"},
                               {":a", "0:x", ":b", "1:", "0:y", "1!", "2:"}},
                      GoodCase{"a value joined by = is the same, and = inside it stays",
                               {"--name=x=y", "--name", "p=q"},
                               {"0:x=y", "0:p=q"}},
                      // The library alone would take the next argument for the value of "--name=".
                      GoodCase{"--name= is an empty value", {"--name=", "a"}, {"0:", ":a"}},
                      GoodCase{"a value is the next argument, even a dash or an empty one",
                               {"--name", "--pause", "--name", "", "--name", "-h"},
                               {"0:--pause", "0:", "0:-h"}},
                      GoodCase{"after -- everything is an operand",
                               {"--", "--name=x", "--pause", "--", "-h"},
                               {":--name=x", ":--pause", ":--", ":-h"}},
                      // The library reads "[a,b]" as a list where it takes many values.
                      GoodCase{"operands stand as they are",
                               {"-", "", "[a,b]", "{}", "a=b", "-2"},
                               {":-", ":", ":[a,b]", ":{}", ":a=b", ":-2"}},
                      // On Windows the library would read "/name" as an option.
                      GoodCase{"a slash begins no option, on any system",
                               {"/name", "x", "/name:y", "/mp3/a.mp3"},
                               {":/name", ":x", ":/name:y", ":/mp3/a.mp3"}}),
    [](const auto& c) { return "Case" + std::to_string(c.index); });

struct BadCase {
  Args args;
  std::string message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.message; }

class CommandLineRefuses : public ::testing::TestWithParam<BadCase> {};

// The message is compared whole. It is the bare fault, without the "dunefold:" prefix or the "see
// --help" hint that the programs add around it.
TEST_P(CommandLineRefuses, WithOneLineThatNamesTheFault) {
  const auto given = ParseCommandLine(kTable, GetParam().args);
  ASSERT_FALSE(given);
  EXPECT_EQ(given.message(), GetParam().message);
}

// The option names are case-sensitive, and a long name given with one dash is unknown. The last
// case builds a three-byte string through the length constructor; a plain literal would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefuses,
    ::testing::Values(BadCase{{"a", "--bogus", "b"}, "unknown option --bogus"},
                      BadCase{{"--bogus=1"}, "unknown option --bogus"},
                      BadCase{{"-x"}, "unknown option -x"},
                      BadCase{{"-name", "x"}, "unknown option -name"},
                      BadCase{{"--Name", "x"}, "unknown option --Name"},
                      BadCase{{"a", "--name"}, "the option --name needs a value"},
                      BadCase{{"--pause=yes"}, "the option --pause takes no value"},
                      BadCase{{"--pause=true"}, "the option --pause takes no value"},
                      BadCase{{"--no-pause="}, "the option --no-pause takes no value"},
                      BadCase{{std::string("a\0b", 3)}, "an argument holds a NUL character"}));

TEST(CommandLineHelp, ListsEachSectionWithItsOptionsBetweenHeadAndFoot) {
  // The third field, 20, is the column where the help text starts. "  --name TEXT" takes 13
  // characters, so 7 spaces pad it to 20. "  --pause, --no-pause" takes 21, which passes that
  // column, so its help starts on the next line, indented 20. A second help line is indented the
  // same way. The "!" from the table is not shown.
  EXPECT_EQ(CommandLineHelp(kTable, {"Usage: x [OPTION]...\n", "Foot.\n", 20}),
            "Usage: x [OPTION]...\n"
            "\n"
            "Values:\n"
            "  --name TEXT       a name\n"
            "                    over two lines\n"
            "\n"
            "Switches:\n"
            "  --pause, --no-pause\n"
            "                    pause, or not\n"
            "  --help, -h        show this help\n"
            "\n"
            "Foot.\n");
}

}  // namespace
}  // namespace dunefold
