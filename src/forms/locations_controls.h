#pragma once

#include <optional>
#include <vector>

#include "forms/form_controls.h"
#include "forms/locations_presenter.h"

namespace dunefold {

// What the Locations dialog's own window needs to know of a control beyond the common
// table: whether it is the button Enter presses, and the tool a browse button, a path
// box or a status label is for.
struct LocationsRule {
  bool defaultButton = false;
  std::optional<Tool> browses{};
  std::optional<Tool> pathOf{};
  std::optional<Tool> statusOf{};
};

using LocationsControl = FormControl<LocationsPresenter, LocationsRule>;

// The label of the Jobs box, which names the box to assistive tools.
inline constexpr std::string_view kJobsLabelName = "lblJobs";

// Every control of the Locations dialog in the order the dialog makes them, which is
// its keyboard order: OK, Cancel, the text boxes from top to bottom, each row's browse
// button, label and status label, then the Jobs row. Their places come from LocationsPlaces, which
// widens them for the captions the font needs.
const std::vector<LocationsControl>& LocationsControls();

}  // namespace dunefold
