#pragma once

#include <array>
#include <string_view>

#include "settings/form_view.h"
#include "settings/ini_file.h"

namespace dunefold {

// How the store writes and reads the value a control type keeps under ".Value".
enum class ValueKind { Number, Truth, Text, TextBox };

struct ValueRow {
  std::string_view typeName;
  std::string_view property;
  ValueKind kind;
};

// Control types that none of the program's windows make. The form state file keeps the
// format of the Windows program family it comes from, and a file that another program
// of that family wrote (or copied from one) may hold values of these types; the store
// keeps serving them so that forms that have such controls round-trip.
inline constexpr std::array<ValueRow, 7> kForeignValueRows = {{
    {"Slider", "Value", ValueKind::Number},
    {"HScrollBar", "Value", ValueKind::Number},
    {"VScrollBar", "Value", ValueKind::Number},
    {"FolderTreeview", "SelectedFolder", ValueKind::Text},
    {"DriveListBox", "Drive", ValueKind::Text},
    {"DirListBox", "Path", ValueKind::Text},
    {"FileListBox", "Path", ValueKind::Text},
}};

// The two folder views, which key their folders by name alone, without an array index.
bool IsFolderView(std::string_view typeName);
void SaveFolderView(const FormView& form, ControlView& control, IniDocument& ini);
void LoadFolderView(const FormView& form, ControlView& control, const IniDocument& ini);

}  // namespace dunefold
