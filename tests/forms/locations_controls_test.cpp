// The Locations dialog's control table, which both front ends build it from.
#include "forms/locations_controls.h"

#include <gtest/gtest.h>

#include <set>

#include "forms/locations_rows.h"
#include "settings/job_settings_model.h"

namespace dunefold {
namespace {

TEST(LocationsControls, KeyboardGoesDownTheBoxesAndEveryRowBrowsesItsTool) {
  const auto& controls = LocationsControls();
  std::set<std::string_view> names;
  std::set<int> tabs;
  std::vector<Tool> browsed;
  std::vector<Tool> paths;
  std::vector<Tool> statuses;
  for (const LocationsControl& c : controls) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(names.insert(c.name).second) << "named once";
    EXPECT_EQ(c.tab == 0, c.kind == ControlKind::Label);
    if (c.tab > 0) {
      EXPECT_TRUE(tabs.insert(c.tab).second) << "one place in keyboard order";
    }
    if (c.kind == ControlKind::Button) {
      EXPECT_TRUE(c.handler != nullptr || c.rule.browses) << "every button does something";
    }
    if (c.rule.browses) browsed.push_back(*c.rule.browses);
    if (c.rule.pathOf) {
      EXPECT_EQ(c.name, ToolPathControl(*c.rule.pathOf).control) << "the box the model reads";
      paths.push_back(*c.rule.pathOf);
    }
    if (c.rule.statusOf) {
      EXPECT_EQ(c.kind, ControlKind::Label);
      EXPECT_EQ(c.caption, kWidestToolStatus) << "made with room for the widest";
      statuses.push_back(*c.rule.statusOf);
    }
  }
  const std::vector<Tool> rows(kLocationsRows.begin(), kLocationsRows.end());
  EXPECT_EQ(browsed, rows);
  EXPECT_EQ(paths, rows);
  EXPECT_EQ(statuses, rows);
  // OK and Cancel, down the path boxes to the Jobs box below them, then the browse
  // buttons; every stop from 1 on, none missing.
  std::vector<std::string_view> keyboard = {"OKButton", "CancelButton"};
  for (const Tool tool : kLocationsRows) keyboard.push_back(ToolPathControl(tool).control);
  keyboard.push_back(kJobsControl.control);
  for (const std::string& browse : LocationsBrowseNames()) keyboard.push_back(browse);
  EXPECT_EQ(LocationsTabOrder(), keyboard);
  EXPECT_EQ(*tabs.rbegin(), static_cast<int>(tabs.size()));
  EXPECT_EQ(controls.front().name, "OKButton");
  EXPECT_TRUE(controls.front().rule.defaultButton);
  // The saved boxes are the model's, and the places cover every control.
  for (const Tool tool : kLocationsRows)
    EXPECT_EQ(FindControl(controls, ToolPathControl(tool).control)->kind, ControlKind::Text);
  EXPECT_EQ(FindControl(controls, kJobsControl.control)->toolTip, kJobsToolTip);
  std::set<std::string_view> placed;
  for (const ControlPlace& place : LocationsPlaces(LayOutLocationsDialog()))
    placed.insert(place.name);
  EXPECT_EQ(placed, names);
}

}  // namespace
}  // namespace dunefold
