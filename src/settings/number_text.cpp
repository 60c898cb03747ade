/*
 * Converts between doubles and the locale-independent number text of the settings files.
 * FormatNumber writes whole numbers as integer digits and fractions with seven significant digits.
 * ToInt16 first trims blanks and checks the text's shape with IsPlainNumber, then parses the
 * unsigned part with from_chars, puts the sign back, rounds and checks the 16-bit range.
 */
#include "settings/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "common/text.h"

namespace dunefold {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the text is [sign] digits [. digits] [e [sign] digits] with at least one
// mantissa digit; from_chars alone would also take "inf", "nan" and hex.
bool IsPlainNumber(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  // The digits on both sides of the point are counted together, so ".5" and "5." pass, while "."
  // and "e3" fail.
  std::size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

}  // namespace

std::string FormatNumber(double value) {
  // Infinity and NaN are written as "0" rather than as text that ToInt16 would refuse.
  if (!std::isfinite(value)) return "0";
  // Whole values below 1e15 print as integers: 3.0 gives "3" and -1440 gives "-1440". Larger ones
  // go to to_chars, where 1e20 gives "1e+20".
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::general, 7);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer.data(), result.ptr);
}

std::optional<std::int16_t> ToInt16(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!IsPlainNumber(text)) return std::nullopt;
  const bool negative = text.front() == '-';
  // from_chars does not accept a leading '+', so the sign is stripped here and applied again after
  // parsing.
  if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Out of range for a double is out of range for 16 bits too.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (negative) value = -value;
  // 2.5 gives 2 and 3.5 gives 4; 32767.5 rounds to 32768 and is refused, while -32768.4 gives
  // -32768.
  const double rounded = RoundHalfToEven(value);
  if (rounded < std::numeric_limits<std::int16_t>::min() ||
      rounded > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

}  // namespace dunefold
