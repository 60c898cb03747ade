#pragma once

#include <optional>
#include <vector>

#include "forms/form_controls.h"
#include "forms/locations_presenter.h"

namespace dunefold {

// The column of the dialog a control stands in, which says how the layout moves and
// widens it (LocationsLayout): the labels stay, the boxes (and the Jobs note after its
// box) move right with the labels' growth, the other columns take the layout's places.
enum class LocationsColumn { Labels, Boxes, Browse, Status, Ok, Cancel };

// What the Locations dialog's own window needs to know of a control beyond the common
// table: whether it is the button Enter presses, its column, and the tool a browse
// button, a path box or a status label is for.
struct LocationsRule {
  bool defaultButton = false;
  LocationsColumn column = LocationsColumn::Labels;
  std::optional<Tool> browses{};
  std::optional<Tool> pathOf{};
  std::optional<Tool> statusOf{};
};

using LocationsControl = FormControl<LocationsPresenter, LocationsRule>;

// The label of the Jobs box, which names the box to assistive tools.
inline constexpr std::string_view kJobsLabelName = "lblJobs";

// Every control of the Locations dialog in the order the dialog makes them: OK, Cancel,
// the text boxes from top to bottom, each row's browse button, label and status label,
// then the Jobs row; each at its designed place (a
// label's zero width keeps its own, sized to its text). LocationsPlaces moves and widens
// them by their columns for the captions the font needs.
const std::vector<LocationsControl>& LocationsControls();

// The controls in keyboard order: OK, Cancel, the path boxes from top to bottom, the Jobs
// box below them, then the browse buttons.
const std::vector<std::string_view>& LocationsTabOrder();

}  // namespace dunefold
