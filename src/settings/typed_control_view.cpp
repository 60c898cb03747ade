/*
 * Implements the store's generic Property and SetProperty, which work by property name, on top of
 * the virtual accessors of each kind, so that a front end overrides only those accessors. Property
 * gives none when the widget is gone or when the kind does not expose the name. SetProperty
 * returns false and applies nothing when the name, the alternative held by the value or its range
 * does not fit the kind.
 */
#include "settings/typed_control_view.h"

namespace dunefold {

namespace {

constexpr std::string_view kValue = "Value";
constexpr std::string_view kText = "Text";
constexpr std::string_view kPasswordChar = "PasswordChar";

}  // namespace

std::optional<PropertyValue> TypedControlView::Property(std::string_view name) const {
  if (!Alive()) return std::nullopt;
  switch (kind_) {
    case ControlKind::CheckBox:
    case ControlKind::ToggleButton:
      // The check state is reported as a number rather than as a truth value, so that 2 (greyed)
      // survives a save.
      if (name == kValue) return static_cast<double>(CheckValue());
      break;
    case ControlKind::Option:
      if (name == kValue) return Chosen();
      break;
    case ControlKind::Text:
      if (name == kText) return Text();
      if (name == kPasswordChar) return PasswordChar();
      break;
    case ControlKind::Combo:
      if (name == kText) return Text();
      break;
    case ControlKind::List: {
      const int count = ColumnCount();
      // The column count is reported under the collection's count property name, which is the name
      // layout saving reads to know how many widths exist.
      if (name == CountPropertyName(kColumnHeaders)) return static_cast<double>(count);
      // Widths are reported only for columns that exist, numbered from 1 to the current count.
      if (const auto column = ColumnOfWidthProperty(name);
          column && *column >= 1 && *column <= count)
        return ColumnWidth(*column);
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

bool TypedControlView::SetProperty(std::string_view name, const PropertyValue& value) {
  if (!Alive()) return false;
  const double* number = std::get_if<double>(&value);
  const std::string* text = std::get_if<std::string>(&value);
  switch (kind_) {
    case ControlKind::CheckBox:
    case ControlKind::ToggleButton: {
      if (name != kValue || number == nullptr) return false;
      // Greyed needs a box that can show it; a toggle button cannot.
      const bool greyed = *number == 2 && kind_ == ControlKind::CheckBox;
      // A check box takes 0, 1 or 2, and a toggle button only 0 or 1; 0.5 or 3 is refused.
      if (*number != 0 && *number != 1 && !greyed) return false;
      SetCheckValue(static_cast<int>(*number));
      return true;
    }
    case ControlKind::Option: {
      const bool* on = std::get_if<bool>(&value);
      // Only a truth value sets an option button; a number such as 1 is refused.
      if (name != kValue || on == nullptr) return false;
      SetChosen(*on);
      return true;
    }
    case ControlKind::Text:
      if (name != kText || text == nullptr) return false;
      SetText(*text);
      return true;
    case ControlKind::Combo:
      // Only a box one can type into takes any text.
      if (name != kText || text == nullptr || !TakesTypedText()) return false;
      SetText(*text);
      return true;
    case ControlKind::List: {
      const auto column = ColumnOfWidthProperty(name);
      // The column is checked against the current count, and a negative width is refused; a width
      // of 0 is allowed.
      if (!column || number == nullptr || *column < 1 || *column > ColumnCount() || *number < 0)
        return false;
      SetColumnWidth(*column, *number);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace dunefold
