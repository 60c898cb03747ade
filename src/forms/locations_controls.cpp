#include "forms/locations_controls.h"

#include "forms/locations_rows.h"
#include "settings/job_settings_model.h"

namespace dunefold {

namespace {
using P = LocationsPresenter;
using enum ControlKind;
}  // namespace

const std::vector<LocationsControl>& LocationsControls() {
  static const std::vector<LocationsControl> controls = [] {
    std::vector<LocationsControl> all = {
        {.name = "OKButton",
         .kind = Button,
         .caption = "OK",
         .tab = 1,
         .handler = &P::OkClicked,
         .rule = {.defaultButton = true}},
        {.name = "CancelButton",
         .kind = Button,
         .caption = "Cancel",
         .tab = 2,
         .handler = &P::CancelClicked},
    };
    int tab = 3;
    for (const Tool tool : kLocationsRows)
      all.push_back({.name = ToolPathControl(tool).control,
                     .kind = Text,
                     .tab = tab++,
                     .rule = {.pathOf = tool}});
    for (std::size_t row = 0; row < kToolCount; ++row) {
      all.push_back({.name = LocationsBrowseNames()[row],
                     .kind = Button,
                     .caption = "...",
                     .tab = tab++,
                     .rule = {.browses = kLocationsRows[row]}});
      all.push_back({.name = LocationsLabelNames()[row],
                     .kind = Label,
                     .caption = ToolName(kLocationsRows[row])});
      all.push_back({.name = LocationsStatusNames()[row],
                     .kind = Label,
                     .caption = kWidestToolStatus,
                     .rule = {.statusOf = kLocationsRows[row]}});
    }
    // Made last, so the store walks the designed controls first.
    all.push_back({.name = kJobsLabelName, .kind = Label, .caption = "Jobs"});
    all.push_back(
        {.name = kJobsControl.control, .kind = Text, .tab = tab++, .toolTip = kJobsToolTip});
    all.push_back({.name = "lblJobsNote", .kind = Label, .caption = "files or albums at once"});
    return all;
  }();
  return controls;
}

}  // namespace dunefold
