#pragma once

#include <string_view>

namespace dunefold {

// What a control of the program's own windows is. Both front ends make their widget
// for it, and the form state store keys its value by the type name of its kind.
enum class ControlKind { Button, CheckBox, ToggleButton, Option, Text, Combo, List, Label, Frame };

// The type name the store knows a kind by: a toggle button is a check box drawn as a
// button, so it is stored as one.
constexpr std::string_view TypeNameOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
      return "CommandButton";
    case ControlKind::CheckBox:
    case ControlKind::ToggleButton:
      return "CheckBox";
    case ControlKind::Option:
      return "OptionButton";
    case ControlKind::Text:
      return "TextBox";
    case ControlKind::Combo:
      return "ComboBox";
    case ControlKind::List:
      return "ListView";
    case ControlKind::Label:
      return "Label";
    case ControlKind::Frame:
      return "Frame";
  }
  return {};
}

}  // namespace dunefold
