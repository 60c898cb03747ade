/*
 * Tests the two number conversions used for stored control values. FormatNumber writes whole
 * doubles as plain digits and other values with up to seven significant digits. ToInt16 reads
 * decimal text into a 16-bit integer or returns nothing.
 */
#include "settings/number_text.h"

#include <gtest/gtest.h>

namespace dunefold {
namespace {

struct FormatCase {
  double value;
  const char* text;
};

// Negative zero prints as 0. 123456.78 rounds to seven significant digits as 123456.8. A float
// widened to double still prints as 4800.123 rather than showing the float's extra binary digits.
TEST(NumberTextTest, FormatsWholeNumbersAsDigitsAndFractionsToSevenDigits) {
  const FormatCase cases[] = {
      {1200, "1200"},
      {0, "0"},
      {-0.0, "0"},
      {-15, "-15"},
      {4800.5, "4800.5"},
      {1.0 / 3, "0.3333333"},
      {-2.25, "-2.25"},
      {123456.78, "123456.8"},
      {static_cast<double>(4800.123f), "4800.123"},
      {32768, "32768"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

struct ParseCase {
  const char* text;
  std::optional<std::int16_t> value;
};

// Rounding to even happens before the range check. 32767.5 rounds to 32768 and is refused, while
// -32768.5 rounds to -32768 and is kept. Exponents, a leading plus and surrounding blanks are
// accepted; hex, inf, nan, commas, inner blanks and a bare sign, point or exponent are not.
TEST(NumberTextTest, ReadsSixteenBitIntegersRoundingHalvesToEven) {
  const ParseCase cases[] = {
      {"0", 0},
      {"1200", 1200},
      {"-15", -15},
      {"+7", 7},
      {"  42\t", 42},
      {"32767", 32767},
      {"-32768", -32768},
      {"32768", std::nullopt},
      {"-32769", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"0.5", 0},
      {"1.5", 2},
      {"2.5", 2},
      {"-2.5", -2},
      {"-3.5", -4},
      {"2.51", 3},
      {"4800.4999", 4800},
      {"32767.5", std::nullopt},
      {"32767.49", 32767},
      {"-32768.5", -32768},
      {".5", 0},
      {"3.", 3},
      {"1e3", 1000},
      {"1E+2", 100},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1,5", std::nullopt},
      {"1 2", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x10", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"True", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInt16(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace dunefold
