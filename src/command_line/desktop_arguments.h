#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "command_line/command_line.h"

namespace dunefold {

// The desktop program's options, the one table that both its windows (Qt, Win32) parse
// with and that --help lists.
std::span<const OptionDeclaration> DesktopOptions();

// What the desktop program's command line asks for, read as dunefold-cli reads its
// own: --help and --version answer and end; any other argument that starts with "-"
// (but "-" itself) is an unknown option, so that a typo never becomes a list row; "--"
// ends the options, and everything else names files and folders to open.
struct DesktopArguments {
  enum class Action { Open, Help, Version, Unknown };
  Action action = Action::Open;
  std::vector<std::string> items;  // for Open
  std::string unknown;             // the first unknown option
};
DesktopArguments ParseDesktopArguments(const std::vector<std::string>& arguments);

// The text of `dunefold --help`.
const std::string& DesktopUsage();

// What the program says instead of opening its window, and how it ends.
struct DesktopAnswer {
  std::string text;
  int status = 0;
  bool error = false;  // for the standard error stream
  bool operator==(const DesktopAnswer&) const = default;
};
// --help's text, the version line, or an unknown option's message (status 2); none
// when the window opens.
std::optional<DesktopAnswer> AnswerDesktopArguments(const DesktopArguments& parsed);

}  // namespace dunefold
