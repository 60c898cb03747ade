#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/path_style.h"
#include "jobs/tool_paths.h"
#include "ui/dialog_logic.h"

namespace dunefold {

// The Locations dialog's name, as its controls are keyed in the form state file.
inline constexpr char kLocationsFormName[] = "dlgLocations";

// The dialog's rows from top to bottom. Row k's text box is "txt" + name and its
// browse button "cmd" + name; the label shows the name.
inline constexpr std::array<Tool, kToolCount> kLocationsRows = {
    Tool::Lame, Tool::Tag,  Tool::Faad, Tool::Mppdec,    Tool::Oggdec,  Tool::Flac,
    Tool::La,   Tool::Lpac, Tool::Mac,  Tool::Optimfrog, Tool::Shorten, Tool::Wvunpack};

// The filter of a row's browse dialog, NUL separated: the tool's default file name as
// both description and pattern (so the dialog first lists just that file), then
// executables, then all files.
std::string ToolBrowseFilter(std::string_view defaultFileName);

// The text a row takes from its browse dialog: the folder with its separator and the
// first name the dialog reports; none after a cancel.
std::optional<std::string> BrowsedToolPath(const OpenDialogResult& result, PathStyle style);

}  // namespace dunefold
