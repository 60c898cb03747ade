#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace dunefold {

// One option of a command line, declared once together with its help. `names` are
// written as the argument library takes them: "--switches", "--help,-h", and a "!"
// before a name that says the opposite ("--pause,!--no-pause"). An option with a value
// placeholder takes exactly one value; one without is a switch and takes none.
struct OptionDeclaration {
  std::string_view names;
  std::string_view value;    // "TEXT", "NAME=PATH"; empty for a switch
  std::string_view help;     // a line break goes on in the help column
  std::string_view section;  // the heading it is listed under in --help
};

// An option or an operand of a parsed command line.
struct GivenArgument {
  static constexpr std::size_t kOperand = static_cast<std::size_t>(-1);
  std::size_t option = kOperand;  // its row in the table, or kOperand
  std::string value;              // the option's value, or the operand itself
  bool negated = false;           // a switch given by its "!" name
};

// The syntax that dunefold-cli and dunefold-tag share. Options and operands come in any
// order; a value is the next argument, taken as it stands even when it begins with a
// dash, or follows "=" (`--name=value`; `--name=` is an empty value); after "--" every
// argument is an operand. Returns what was given in the order given, or one line for
// the user: an unknown option, a value missing at the end, a switch given a value.
Result<std::vector<GivenArgument>> ParseCommandLine(std::span<const OptionDeclaration> table,
                                                    const std::vector<std::string>& args);

// What --help shows around the options.
struct HelpLayout {
  std::string_view head;  // usage and description, each line ended
  std::string_view foot;  // after the options, each line ended; may be empty
  std::size_t column;     // where the help of every option starts
};

// The --help text: the head, then each section's heading and its options in table order,
// then the foot.
std::string CommandLineHelp(std::span<const OptionDeclaration> table, const HelpLayout& layout);

}  // namespace dunefold
