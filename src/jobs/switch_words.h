#pragma once

// The switch line (and the tag tool's other options) as the user reads it: words
// separated by blanks, grouped by quotes. Each word reaches its tool as one argument,
// so nothing typed, saved or shared as a preset runs as a command.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/host.h"

namespace dunefold {

class ScriptDialect;

// Stop a job whose switch line, or tag options, cannot be split; the line follows.
inline constexpr std::string_view kUnmatchedQuote = "The switch line has an unmatched quote: ";
inline constexpr std::string_view kTagOptionsUnmatchedQuote =
    "The other tag options have an unmatched quote: ";

// The words of a line: blanks (space, tab) separate words; single and double quotes
// group and are taken away; in the sh dialect a backslash escapes the next character
// (outside quotes; between double quotes before $ ` " and \ only), in batch it is a
// plain character, as in Windows paths. nullopt when a quote is left open.
std::optional<std::vector<std::string>> SplitSwitchWords(std::string_view line, Dialect dialect);

// Whether a word passes through either shell unchanged when written as it is.
bool IsPlainWord(std::string_view word);

// The line as the script carries it, or a stop message. A line of plain words stays
// exactly as typed, its blanks included; otherwise each word is written plain when it
// is, else quoted for the dialect, one blank between words. `what` names the text in a
// stop message when the dialect cannot carry a word ("The switch line"); a quote left
// open stops with `unmatchedQuote` and the line.
struct CarriedWords {
  std::string text;
  std::string stopMessage;
};
CarriedWords CarryWords(std::string_view line, const ScriptDialect& dialect, std::string_view what,
                        std::string_view unmatchedQuote);

}  // namespace dunefold
