/*
 * Converts a form property value, which holds text, a number or a truth value, into the settings
 * file's text, a truth value or a number, for writing layout values and reading item counts.
 */
#include "settings/property_text.h"

#include "settings/number_text.h"

namespace dunefold {

std::string PropertyText(const PropertyValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<double>(&value)) return FormatNumber(*number);
  return FormatBool(std::get<bool>(value));
}

bool PropertyTruth(const PropertyValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text == kTrueText;
  if (const auto* number = std::get_if<double>(&value)) return *number != 0.0;
  return std::get<bool>(value);
}

std::optional<double> PropertyNumber(const PropertyValue& value) {
  if (const auto* number = std::get_if<double>(&value)) return *number;
  if (const auto* truth = std::get_if<bool>(&value)) return *truth ? 1.0 : 0.0;
  // Text goes through ToInt16, so "12.5" gives 12, while "40000" and "True" give none.
  if (const auto n = ToInt16(std::get<std::string>(value))) return static_cast<double>(*n);
  return std::nullopt;
}

}  // namespace dunefold
