#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/path_style.h"
#include "forms/caption_room.h"
#include "forms/file_dialog_answers.h"
#include "forms/main_window_layout.h"
#include "jobs/tool_paths.h"
#include "settings/job_settings_model.h"

namespace dunefold {

// Row k's label, "lbl" + the tool's name.
const std::array<std::string, kToolCount>& LocationsLabelNames();

// Row k's browse button, "cmd" + the tool's name.
const std::array<std::string, kToolCount>& LocationsBrowseNames();

// Row k's status label, right of its browse button: "lbl" + the tool's name + "Status".
const std::array<std::string, kToolCount>& LocationsStatusNames();

// The widest text a status label shows. The labels are made with it, so that the
// layout makes room for it in the font the dialog got; Load puts the lookups' in.
inline constexpr std::string_view kWidestToolStatus = "not found on PATH";

// The Jobs row lines up with the tools' rows, one row below the last; OK and Cancel
// move down by a row for it, and the dialog grows from its designed 5520 twips.
inline constexpr double kJobsRowTop = 240 + 400 * static_cast<double>(kToolCount);
inline constexpr double kJobsBoxWidth = 615;
inline constexpr std::string_view kJobsToolTip =
    "How many files (or gapless albums) a job works on at once";
inline constexpr double kLocationsButtonsTop = kJobsRowTop + 285 + 135;

// The inside width of the dialog as designed, before it had a status column.
inline constexpr double kLocationsDesignedWidth = 5805;

// The inside height of the Locations dialog, in twips; only its width changes.
inline constexpr double kLocationsInsideHeight = kLocationsButtonsTop + 375 + 120;

// Where the Locations dialog's parts go, in twips: the designed places, or wider where
// a caption needs more room, with the status column added right of the browse buttons.
// The rows' tops and the boxes' width never change.
struct LocationsLayout {
  double insideWidth = 0;
  double boxLeft = 0;
  double browseLeft = 0;
  double browseWidth = 0;
  double okLeft = 0;
  double cancelLeft = 0;
  double buttonWidth = 0;  // OK and Cancel
  double statusLeft = 0;
  double statusWidth = 0;
  bool operator==(const LocationsLayout&) const = default;
};

// The layout for the measured needs of the labels (keyed by their names), the browse
// buttons ("cmd" + the tool's name, or just one of them), the status labels and
// "OKButton"/"CancelButton". A wider label moves the boxes, browse buttons and status
// labels right, a wider browse button widens them all, a wider status widens its column,
// and the dialog widens by as much, OK and Cancel keeping to its middle.
LocationsLayout LayOutLocationsDialog(const CaptionNeeds& needs = {});

// Where every control of the dialog's table (LocationsControls) goes for a layout, in
// twips inside the dialog, in the table's order: its designed place moved and widened by
// its column. A label's zero width keeps its own, sized to its text.
std::vector<ControlPlace> LocationsPlaces(const LocationsLayout& layout);

// The controls whose captions the layout takes into account: OK, Cancel, one browse
// button (all have the same caption), the labels and the status labels.
std::vector<std::string_view> LocationsCaptionedControls();

// The filter of a row's browse dialog, NUL separated: the tool's default file name as
// both description and pattern (so the dialog first lists just that file), then
// executables, then all files.
std::string ToolBrowseFilter(std::string_view defaultFileName);

// The text a row takes from its browse dialog: the folder with its separator and the
// first name the dialog reports; none after a cancel.
std::optional<std::string> BrowsedToolPath(const OpenDialogResult& result, PathStyle style);

}  // namespace dunefold
