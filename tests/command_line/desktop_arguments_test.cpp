/*
 * These tests check how the desktop program reads its own arguments. ParseDesktopArguments sorts
 * them into one action, the items to open, and any unknown option. DesktopUsage builds the help
 * text from the DesktopOptions table. AnswerDesktopArguments turns an action into the text, exit
 * status and output stream the program uses before any window opens.
 */
#include "command_line/desktop_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dunefold {
namespace {

TEST(DesktopArgumentsTest, OptionsAnswerOrStopAndTheRestAreItems) {
  using Action = DesktopArguments::Action;
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::vector<std::string> items;
    std::string unknown;
  };
  // Help or version wins even when files come first, and the items are then dropped. With
  // --version before an unknown option, the result is still Version. A lone "-" is an item. After
  // "--", names that start with dashes are items too.
  const std::vector<Case> cases = {
      {{"a.wav", "music/", "-"}, Action::Open, {"a.wav", "music/", "-"}, ""},
      {{"a.wav", "--help"}, Action::Help, {}, ""},
      {{"-h"}, Action::Help, {}, ""},
      {{"--version", "--nonsense"}, Action::Version, {}, ""},
      {{"a.wav", "--nonsense"}, Action::Unknown, {}, "--nonsense"},
      {{"-x"}, Action::Unknown, {}, "-x"},
      {{"a.wav", "--", "--help", "-x.wav"}, Action::Open, {"a.wav", "--help", "-x.wav"}, ""},
  };
  for (const auto& c : cases) {
    const DesktopArguments parsed = ParseDesktopArguments(c.args);
    EXPECT_EQ(parsed.action, c.action) << c.args.front();
    EXPECT_EQ(parsed.items, c.items) << c.args.front();
    EXPECT_EQ(parsed.unknown, c.unknown) << c.args.front();
  }
}

// The text the Qt program has always printed, now made from the table.
TEST(DesktopArgumentsTest, HelpListsTheTablesOptionsInTheirColumn) {
  EXPECT_EQ(DesktopUsage(),
            "Usage: dunefold [OPTION]... [--] [FILE|FOLDER]...\n"
            "A batch front end for the LAME MP3 encoder: the window that gathers audio files,\n"
            "LAME switches and an output folder, and runs the job.\n"
            "\n"
            "The files and folders named join the list as a drop would.\n"
            "\n"
            "  -h, --help     show this text and end\n"
            "      --version  show the version and end\n"
            "      --         what follows names files, even when it starts with -\n"
            "\n"
            "dunefold-cli runs the same jobs from a shell (see dunefold-cli --help).\n");
  // Each help text in the table must appear somewhere in the usage text. An option that is added
  // to the table but never printed would fail here.
  for (const OptionDeclaration& row : DesktopOptions())
    EXPECT_NE(DesktopUsage().find(row.help), std::string::npos) << row.names;
}

TEST(DesktopArgumentsTest, EachAnswerHasItsTextStreamAndStatus) {
  using Action = DesktopArguments::Action;
  // A DesktopAnswer holds the text, the exit status, and a flag that is true only for the
  // unknown-option case. The GUI start test shows that answer arriving on standard error with
  // status 2. Open gets no answer (nullopt), so the program goes on to its window.
  EXPECT_EQ(AnswerDesktopArguments({Action::Help, {}, {}}),
            (DesktopAnswer{DesktopUsage(), 0, false}));
  EXPECT_EQ(AnswerDesktopArguments({Action::Version, {}, {}}),
            (DesktopAnswer{std::string("dunefold ") + DUNEFOLD_VERSION_TEXT + "\n", 0, false}));
  EXPECT_EQ(
      AnswerDesktopArguments({Action::Unknown, {}, "--nonsense"}),
      (DesktopAnswer{"dunefold: unknown option --nonsense (see dunefold --help)\n", 2, true}));
  EXPECT_EQ(AnswerDesktopArguments({Action::Open, {"a.wav"}, {}}), std::nullopt);
}

}  // namespace
}  // namespace dunefold
