/*
 * Builds, once, the Locations dialog's control table: OK and Cancel, then for each tool row a path
 * box, a browse button, a name label and a status label, then the Jobs row. The table's order is
 * the order controls are made and stored, while LocationsTabOrder derives keyboard order from the
 * tab numbers.
 */
#include "forms/locations_controls.h"

#include "forms/locations_rows.h"
#include "settings/job_settings_model.h"

namespace dunefold {

namespace {
using P = LocationsPresenter;
using enum ControlKind;
}  // namespace

const std::vector<LocationsControl>& LocationsControls() {
  // The table is built on the first call and shared, so the returned reference stays valid for the
  // whole run.
  static const std::vector<LocationsControl> controls = [] {
    using enum LocationsColumn;
    constexpr double kFirstRowTop = 240;
    constexpr double kRowPitch = 400;
    constexpr double kRowHeight = 285;
    constexpr double kButtonHeight = 375;
    constexpr double kBoxLeft = 960;
    constexpr double kLabelLeft = 120;
    // OK and Cancel come first with tabs 1 and 2, so they lead both the made order and the
    // keyboard order.
    std::vector<LocationsControl> all = {
        {.name = "OKButton",
         .kind = Button,
         .caption = "OK",
         .place = {2445, kLocationsButtonsTop, 1215, kButtonHeight},
         .tab = 1,
         .handler = &P::OkClicked,
         .rule = {.defaultButton = true, .column = Ok}},
        {.name = "CancelButton",
         .kind = Button,
         .caption = "Cancel",
         .place = {3860, kLocationsButtonsTop, 1215, kButtonHeight},
         .tab = 2,
         .handler = &P::CancelClicked,
         .rule = {.column = Cancel}},
    };
    // Example: row 2 sits at 240 + 400 × 2 = 1040 twips.
    const auto rowTop = [](std::size_t row) {
      return kFirstRowTop + kRowPitch * static_cast<double>(row);
    };
    // The keyboard goes down the path boxes and on to the Jobs box below them, then
    // through the browse buttons.
    int tab = 3;
    // Path boxes take tabs from 3, one per tool; with N tools the Jobs box gets tab 3 + N and the
    // browse buttons take 4 + N onward.
    for (std::size_t row = 0; row < kToolCount; ++row)
      all.push_back({.name = ToolPathControl(kLocationsRows[row]).control,
                     .kind = Text,
                     .place = {kBoxLeft, rowTop(row), 4215, kRowHeight},
                     .tab = tab++,
                     .rule = {.column = Boxes, .pathOf = kLocationsRows[row]}});
    // The Jobs box's tab is reserved here though the box is made last, so made order and keyboard
    // order differ.
    const int jobsTab = tab++;
    for (std::size_t row = 0; row < kToolCount; ++row) {
      all.push_back({.name = LocationsBrowseNames()[row],
                     .kind = Button,
                     .caption = "...",
                     .place = {5280, rowTop(row), 375, kRowHeight},
                     .tab = tab++,
                     .rule = {.column = Browse, .browses = kLocationsRows[row]}});
      // A designed width of 0 leaves the label's room to its caption need, grown by RoomGrowth in
      // whole pixels.
      all.push_back({.name = LocationsLabelNames()[row],
                     .kind = Label,
                     .caption = ToolName(kLocationsRows[row]),
                     .place = {kLabelLeft, rowTop(row), 0, kRowHeight}});
      // The status column, 120 twips right of the browse buttons, is what the design lacks.
      all.push_back({.name = LocationsStatusNames()[row],
                     .kind = Label,
                     .caption = kWidestToolStatus,
                     .place = {5775, rowTop(row), 1500, kRowHeight},
                     .rule = {.column = Status, .statusOf = kLocationsRows[row]}});
    }
    // Made last, so the store walks the designed controls first. The Jobs row lines up
    // with the tools' rows, one row below the last.
    all.push_back({.name = kJobsLabelName,
                   .kind = Label,
                   .caption = "Jobs",
                   .place = {kLabelLeft, kJobsRowTop, 0, kRowHeight}});
    all.push_back({.name = kJobsControl.control,
                   .kind = Text,
                   .place = {kBoxLeft, kJobsRowTop, kJobsBoxWidth, kRowHeight},
                   .tab = jobsTab,
                   .toolTip = kJobsToolTip,
                   .rule = {.column = Boxes}});
    // The note starts 120 twips right of the Jobs box, whatever width kJobsBoxWidth has.
    all.push_back({.name = "lblJobsNote",
                   .kind = Label,
                   .caption = "files or albums at once",
                   .place = {kBoxLeft + kJobsBoxWidth + 120, kJobsRowTop, 0, kRowHeight},
                   .rule = {.column = Boxes}});
    return all;
  }();
  return controls;
}

const std::vector<std::string_view>& LocationsTabOrder() {
  // Tab order is computed once from the finished table; equal tab numbers keep table order through
  // stable_sort.
  static const std::vector<std::string_view> order = TabOrderOf(LocationsControls());
  return order;
}

}  // namespace dunefold
