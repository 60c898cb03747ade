/*
 * Splits a typed line into words the way a shell would, then rewrites the line for the job script.
 * SplitSwitchWords feeds CarryWords, and CarryWords uses IsPlainWord twice: once on each character
 * of the raw line, to keep a plain line byte for byte, and once on each split word, to write it
 * bare or quoted by the dialect. An open quote, or a word the dialect cannot carry, gives an empty
 * text and a stop message instead.
 */
#include "jobs/switch_words.h"

#include "jobs/job_request.h"
#include "jobs/script_dialect.h"

namespace dunefold {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// A quoted run joins the word it touches, so -V "2 x"y gives the words -V and 2 xy. An empty pair
// "" still makes an empty word, because inWord is set before the quote is read.
std::optional<std::vector<std::string>> SplitSwitchWords(std::string_view line, Dialect dialect) {
  const bool backslashEscapes = dialect == Dialect::Sh;
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsBlank(c)) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      ++i;
      continue;
    }
    inWord = true;
    if (c == '\'' || c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char q = line[i];
        if (q == c) {
          closed = true;
          ++i;
          break;
        }
        // Escapes count only between double quotes in sh. Single quotes keep every byte, and a
        // backslash before any other character stays with it, so "a\b" gives a\b.
        if (c == '"' && backslashEscapes && q == '\\' && i + 1 < line.size()) {
          const char next = line[i + 1];
          if (next == '$' || next == '`' || next == '"' || next == '\\') {
            word += next;
            i += 2;
            continue;
          }
        }
        word += q;
        ++i;
      }
      if (!closed) return std::nullopt;
      continue;
    }
    // A backslash that ends the line has nothing to escape, so it falls through and is kept as a
    // plain character.
    if (c == '\\' && backslashEscapes && i + 1 < line.size()) {
      word += line[i + 1];
      i += 2;
      continue;
    }
    word += c;
    ++i;
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

bool IsPlainWord(std::string_view word) {
  if (word.empty()) return false;
  for (const char c : word) {
    const bool letterOrDigit =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && std::string_view("-_=.,/:+@").find(c) == std::string_view::npos)
      return false;
  }
  return true;
}

CarriedWords CarryWords(std::string_view line, const ScriptDialect& dialect, std::string_view what,
                        std::string_view unmatchedQuote) {
  const auto words = SplitSwitchWords(line, dialect.Kind());
  if (!words) return {{}, std::string(unmatchedQuote) + std::string(line)};
  // A line typed with no quote, escape or special character at all means the same to
  // every shell and to the user, so it keeps its bytes.
  bool typedPlain = true;
  // Each character is tested as a one-character word, so any quote, backslash or other special
  // byte sends the line through splitting and quoting. Blanks are allowed here, so runs of blanks
  // survive in a plain line.
  for (const char c : line) typedPlain = typedPlain && (IsBlank(c) || IsPlainWord({&c, 1}));
  if (typedPlain) return {std::string(line), {}};
  std::string text;
  for (const auto& word : *words) {
    if (!text.empty()) text += ' ';
    if (IsPlainWord(word)) {
      text += word;
      continue;
    }
    // Bare words never reach this test, so -b stays as typed while a b goes through dialect.Quote.
    if (!dialect.CarriesWhole(word))
      return {{}, std::string(what) + std::string(kCannotCarryInBatch) + ": " + std::string(line)};
    text += dialect.Quote(word);
  }
  return {std::move(text), {}};
}

}  // namespace dunefold
