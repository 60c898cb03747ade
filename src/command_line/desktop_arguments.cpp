/*
 * Reads the desktop program's arguments by hand against a two-row table, and builds its --help
 * text from the same table. ParseDesktopArguments walks the arguments once and collects items. The
 * first option it meets ends the walk: a known one gives Help or Version, and any other gives
 * Unknown. AnswerDesktopArguments then turns that result into a text, an exit status and a stream,
 * or into nullopt when the window should open. DesktopUsage builds the help text on its first call
 * and keeps it for the rest of the run.
 */
#include "command_line/desktop_arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace dunefold {

namespace {

// These enumerators must stay in the order of kDesktopOptions, because RowNamed returns an index
// into that array and the parser compares it with them.
enum DesktopOptionRow : std::size_t { kHelpRow, kVersionRow };

constexpr std::array<OptionDeclaration, 2> kDesktopOptions{{
    {"--help,-h", "", "show this text and end", ""},
    {"--version", "", "show the version and end", ""},
}};
// Not an option but the end of them; --help lists it with the options.
constexpr OptionDeclaration kEndOfOptions{
    "--", "", "what follows names files, even when it starts with -", ""};

constexpr std::string_view kUsageHead =
    "Usage: dunefold [OPTION]... [--] [FILE|FOLDER]...\n"
    "A batch front end for the LAME MP3 encoder: the window that gathers audio files,\n"
    "LAME switches and an output folder, and runs the job.\n"
    "\n"
    "The files and folders named join the list as a drop would.\n"
    "\n";
constexpr std::string_view kUsageFoot =
    "\n"
    "dunefold-cli runs the same jobs from a shell (see dunefold-cli --help).\n";
// Where each option's help starts.
constexpr std::size_t kHelpColumn = 17;

// Splits the names at commas exactly as written: "--help,-h" gives "--help" and "-h", and "--"
// gives the single name "--".
std::vector<std::string_view> NamesOf(const OptionDeclaration& row) {
  std::vector<std::string_view> names;
  std::string_view rest = row.names;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    names.push_back(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return names;
}

// "  -h, --help     show ...": the one-dash name first, long names lined up after it.
std::string HelpLine(const OptionDeclaration& row) {
  std::string shortNames;
  std::string longNames;
  for (const std::string_view name : NamesOf(row)) {
    std::string& to = name.starts_with("--") ? longNames : shortNames;
    to += to.empty() ? "" : ", ";
    to += name;
  }
  std::string line =
      "  " + (shortNames.empty() ? std::string(4, ' ') : shortNames + ", ") + longNames;
  // The help starts at column 17 unless the names run past it, in which case one space follows
  // them. "  -h, --help" is 12 characters and gets 5 spaces. "--version" has no short name, so 4
  // blanks stand in its place: "      --version" is 15 characters.
  line.resize(std::max(kHelpColumn, line.size() + 1), ' ');
  return line + std::string(row.help) + "\n";
}

// Only an exact match counts, so "--help=x" or "-hx" names no row and becomes an unknown option.
std::optional<std::size_t> RowNamed(std::string_view argument) {
  for (std::size_t row = 0; row < kDesktopOptions.size(); ++row) {
    const auto names = NamesOf(kDesktopOptions[row]);
    if (std::find(names.begin(), names.end(), argument) != names.end()) return row;
  }
  return std::nullopt;
}

}  // namespace

std::span<const OptionDeclaration> DesktopOptions() { return kDesktopOptions; }

DesktopArguments ParseDesktopArguments(const std::vector<std::string>& arguments) {
  DesktopArguments parsed;
  bool optionsEnded = false;
  for (const auto& argument : arguments) {
    // An argument of fewer than two characters, or one not starting with a dash, is an item. So ""
    // and "-" join the list, as does everything after "--".
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      parsed.items.push_back(argument);
    } else if (argument == kEndOfOptions.names) {
      optionsEnded = true;
    } else if (const auto row = RowNamed(argument); row == kHelpRow) {
      return {DesktopArguments::Action::Help, {}, {}};
    } else if (row == kVersionRow) {
      return {DesktopArguments::Action::Version, {}, {}};
    } else {
      return {DesktopArguments::Action::Unknown, {}, argument};
    }
  }
  return parsed;
}

const std::string& DesktopUsage() {
  static const std::string usage = [] {
    std::string text(kUsageHead);
    for (const OptionDeclaration& row : kDesktopOptions) text += HelpLine(row);
    text += HelpLine(kEndOfOptions);
    return text + std::string(kUsageFoot);
  }();
  return usage;
}

// Help and Version go to standard output with status 0, and Unknown goes to standard error with
// status 2. Open gives no answer, and the window opens.
std::optional<DesktopAnswer> AnswerDesktopArguments(const DesktopArguments& parsed) {
  switch (parsed.action) {
    case DesktopArguments::Action::Help:
      return DesktopAnswer{DesktopUsage(), 0, false};
    case DesktopArguments::Action::Version:
      return DesktopAnswer{std::string("dunefold ") + DUNEFOLD_VERSION_TEXT + "\n", 0, false};
    case DesktopArguments::Action::Unknown:
      return DesktopAnswer{
          "dunefold: unknown option " + parsed.unknown + " (see dunefold --help)\n", 2, true};
    case DesktopArguments::Action::Open:
      break;
  }
  return std::nullopt;
}

}  // namespace dunefold
