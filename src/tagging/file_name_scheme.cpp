#include "tagging/file_name_scheme.h"

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "common/text.h"

namespace dunefold {

namespace {

// Tried in this order. Longer shapes come first, because a shorter one would also
// take their names ("01 - Band - Song" is no title "Band - Song"); shapes that need a
// track number come before the artist shapes, since N only takes digits. "T" last takes
// the whole name as the title.
constexpr std::array<std::string_view, 9> kAutoSchemes = {
    "N - A - T",      // 01 - Band - Song
    "A - L - N - T",  // Band - Album - 01 - Song
    "A - N - T",      // Band - 01 - Song
    "N - T",          // 01 - Song
    "N. T",           // 01. Song
    "N-T",            // 01-Song
    "N T",            // 01 Song
    "A - T",          // Band - Song
    "T",              // Song
};

bool IsFieldLetter(char c) {
  return std::string_view("ALNTYCGX").find(c) != std::string_view::npos;
}
bool IsDigitField(char c) { return c == 'N' || c == 'Y'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// One piece of a scheme: a field letter, or (letter 0) literal text.
struct Piece {
  char letter = 0;
  std::string_view literal;
};

std::vector<Piece> PiecesOf(std::string_view scheme) {
  std::vector<Piece> pieces;
  std::size_t literalStart = 0;
  for (std::size_t i = 0; i <= scheme.size(); ++i) {
    if (i < scheme.size() && !IsFieldLetter(scheme[i])) continue;
    if (i > literalStart) pieces.push_back({0, scheme.substr(literalStart, i - literalStart)});
    if (i < scheme.size()) pieces.push_back({scheme[i], {}});
    literalStart = i + 1;
  }
  return pieces;
}

// Track numbers and years lose their leading zeros ("07" is track 7); all zeros is 0.
std::string WithoutLeadingZeros(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
}

std::optional<std::string>& FieldOf(TagFields& fields, char letter) {
  switch (letter) {
    case 'A':
      return fields.artist;
    case 'L':
      return fields.album;
    case 'N':
      return fields.track;
    case 'T':
      return fields.title;
    case 'Y':
      return fields.year;
    case 'C':
      return fields.comment;
    default:
      return fields.genre;
  }
}

// Backtracking matcher. Positions that are known to fail for a piece are remembered,
// so that a scheme of many fields cannot take exponential time.
class Matcher {
 public:
  Matcher(std::vector<Piece> pieces, std::string_view name)
      : pieces_(std::move(pieces)), name_(name) {}

  bool Run() { return Match(0, 0); }
  const TagFields& fields() const { return fields_; }

 private:
  bool Match(std::size_t piece, std::size_t at) {
    if (piece == pieces_.size()) return at == name_.size();
    if (failed_.contains({piece, at})) return false;
    if (MatchPiece(piece, at)) return true;
    failed_.insert({piece, at});
    return false;
  }

  bool MatchPiece(std::size_t piece, std::size_t at) {
    const Piece& p = pieces_[piece];
    if (p.letter == 0) {
      return name_.substr(at).starts_with(p.literal) && Match(piece + 1, at + p.literal.size());
    }
    if (IsDigitField(p.letter)) {
      // Leading and trailing spaces are allowed round the digits, as for text fields.
      std::size_t start = at;
      while (start < name_.size() && IsSpace(name_[start])) ++start;
      std::size_t end = start;
      while (end < name_.size() && IsDigit(name_[end])) ++end;
      for (std::size_t stop = end; stop > start; --stop) {
        std::size_t after = stop;
        // Spaces after the digits belong to the field only when the next piece needs it.
        for (;;) {
          if (Match(piece + 1, after)) {
            FieldOf(fields_, p.letter) = WithoutLeadingZeros(name_.substr(start, stop - start));
            return true;
          }
          if (after < name_.size() && IsSpace(name_[after])) {
            ++after;
          } else {
            break;
          }
        }
      }
      return false;
    }
    for (std::size_t end = at + 1; end <= name_.size(); ++end) {
      const std::string_view text = Trim(name_.substr(at, end - at), kBlanks);
      if (text.empty()) continue;
      if (Match(piece + 1, end)) {
        if (p.letter != 'X') FieldOf(fields_, p.letter) = std::string(text);
        return true;
      }
    }
    return false;
  }

  std::vector<Piece> pieces_;
  std::string_view name_;
  TagFields fields_;
  std::set<std::pair<std::size_t, std::size_t>> failed_;
};

}  // namespace

std::string SchemeProblem(std::string_view scheme) {
  if (scheme.empty()) return "the file name scheme is empty";
  std::set<char> seen;
  bool namesAField = false;
  for (const char c : scheme) {
    if (!IsFieldLetter(c) || c == 'X') continue;
    namesAField = true;
    if (!seen.insert(c).second)
      return "the file name scheme \"" + std::string(scheme) + "\" names the field " +
             std::string(1, c) + " more than once";
  }
  if (!namesAField)
    return "the file name scheme \"" + std::string(scheme) +
           "\" names no field (A artist, L album, N track number, T title, Y year, C comment, "
           "G genre, X disregard)";
  return {};
}

Result<TagFields> MatchScheme(std::string_view scheme, std::string_view baseName) {
  if (std::string problem = SchemeProblem(scheme); !problem.empty())
    return Result<TagFields>::Failure(std::move(problem));
  Matcher matcher(PiecesOf(scheme), baseName);
  if (!matcher.Run())
    return Result<TagFields>::Failure("the file name \"" + std::string(baseName) +
                                      "\" does not match the scheme \"" + std::string(scheme) +
                                      "\"");
  return matcher.fields();
}

std::span<const std::string_view> AutoSchemes() { return kAutoSchemes; }

Result<TagFields> MatchAutoSchemes(std::string_view baseName) {
  for (const std::string_view scheme : kAutoSchemes) {
    Result<TagFields> match = MatchScheme(scheme, baseName);
    if (match) return match;
  }
  return Result<TagFields>::Failure("the file name \"" + std::string(baseName) +
                                    "\" matches none of the automatic schemes");
}

}  // namespace dunefold
