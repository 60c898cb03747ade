#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dunefold {

// Numbers in the settings files always use '.' as the decimal separator, whatever the
// user's locale, so that a file reads the same on every machine.

// Whole numbers as digits (a leading '-' when negative, no point); a fraction keeps up
// to seven significant digits.
std::string FormatNumber(double value);

// The text as a 16-bit signed integer: blanks around it allowed, an optional sign,
// digits with an optional fraction and exponent; a fraction rounds to the nearest whole
// number, a half to the even neighbour. None for empty text, text that is no number or
// a result outside -32768..32767.
std::optional<std::int16_t> ToInt16(std::string_view text);

// "True" and "False", as the settings files write truth values.
inline constexpr std::string_view kTrueText = "True";
inline constexpr std::string_view kFalseText = "False";
inline std::string FormatBool(bool value) { return std::string(value ? kTrueText : kFalseText); }

}  // namespace dunefold
