#pragma once

#include <string>

#include "settings/form_view.h"

namespace dunefold {

// A property as the settings file writes it: numbers as number text, truth values as
// "True" or "False", text as it stands.
std::string PropertyText(const PropertyValue& value);
// A property as a truth value: a number is true when not 0, a text when it is "True".
bool PropertyTruth(const PropertyValue& value);
// A property as a number; none for text that is no number.
std::optional<double> PropertyNumber(const PropertyValue& value);

}  // namespace dunefold
