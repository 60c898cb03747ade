#include "forms/locations_rows.h"

#include <algorithm>
#include <cmath>

#include "common/text.h"

namespace dunefold {

const std::array<std::string, kToolCount>& LocationsLabelNames() {
  static const std::array<std::string, kToolCount> names = [] {
    std::array<std::string, kToolCount> built;
    for (std::size_t row = 0; row < kToolCount; ++row)
      built[row] = "lbl" + std::string(ToolName(kLocationsRows[row]));
    return built;
  }();
  return names;
}

const std::array<std::string, kToolCount>& LocationsBrowseNames() {
  static const std::array<std::string, kToolCount> names = [] {
    std::array<std::string, kToolCount> built;
    for (std::size_t row = 0; row < kToolCount; ++row)
      built[row] = "cmd" + std::string(ToolName(kLocationsRows[row]));
    return built;
  }();
  return names;
}

const std::array<std::string, kToolCount>& LocationsStatusNames() {
  static const std::array<std::string, kToolCount> names = [] {
    std::array<std::string, kToolCount> built;
    for (std::size_t row = 0; row < kToolCount; ++row)
      built[row] = "lbl" + std::string(ToolName(kLocationsRows[row])) + "Status";
    return built;
  }();
  return names;
}

std::vector<ControlPlace> LocationsPlaces(const LocationsLayout& layout) {
  constexpr double kFirstRowTop = 240;
  constexpr double kRowPitch = 400;
  constexpr double kRowHeight = 285;
  std::vector<ControlPlace> places = {
      {"OKButton", {layout.okLeft, kLocationsButtonsTop, layout.buttonWidth, 375}},
      {"CancelButton", {layout.cancelLeft, kLocationsButtonsTop, layout.buttonWidth, 375}}};
  for (std::size_t row = 0; row < kToolCount; ++row) {
    const double top = kFirstRowTop + kRowPitch * static_cast<double>(row);
    places.push_back(
        {ToolPathControl(kLocationsRows[row]).control, {layout.boxLeft, top, 4215, kRowHeight}});
    places.push_back(
        {LocationsBrowseNames()[row], {layout.browseLeft, top, layout.browseWidth, kRowHeight}});
    places.push_back({LocationsLabelNames()[row], {120, top, 0, kRowHeight}});
    places.push_back(
        {LocationsStatusNames()[row], {layout.statusLeft, top, layout.statusWidth, kRowHeight}});
  }
  places.push_back({"lblJobs", {120, kJobsRowTop, 0, kRowHeight}});
  places.push_back(
      {kJobsControl.control, {layout.boxLeft, kJobsRowTop, kJobsBoxWidth, kRowHeight}});
  places.push_back(
      {"lblJobsNote", {layout.boxLeft + kJobsBoxWidth + 120, kJobsRowTop, 0, kRowHeight}});
  return places;
}

std::vector<std::string_view> LocationsCaptionedControls() {
  std::vector<std::string_view> names = {"OKButton", "CancelButton", LocationsBrowseNames()[0]};
  for (const std::string& name : LocationsLabelNames()) names.push_back(name);
  for (const std::string& name : LocationsStatusNames()) names.push_back(name);
  return names;
}

LocationsLayout LayOutLocationsDialog(const CaptionNeeds& needs) {
  // Labels start at 120 and end at least 60 twips (4 pixels) before the boxes at 960.
  constexpr double kLabelRoom = 960 - 120 - 60;
  double label = 0;
  for (const std::string& name : LocationsLabelNames())
    label = std::max(label, RoomGrowth(kLabelRoom, NeedOf(needs, name)));
  double browse = 0;
  for (const Tool tool : kLocationsRows)
    browse = std::max(browse, RoomGrowth(375, NeedOf(needs, "cmd" + std::string(ToolName(tool)))));
  const double button = std::max(RoomGrowth(1215, NeedOf(needs, "OKButton")),
                                 RoomGrowth(1215, NeedOf(needs, "CancelButton")));
  // The status column, 120 twips right of the browse buttons, is what the design lacks.
  constexpr double kStatusRoom = 1500;
  double status = kStatusRoom;
  for (const std::string& name : LocationsStatusNames())
    status = std::max(status, kStatusRoom + RoomGrowth(kStatusRoom, NeedOf(needs, name)));

  LocationsLayout layout;
  const double wider = std::max(label + browse + 120 + status, 2 * button);
  layout.insideWidth = 5805 + wider;
  layout.boxLeft = 960 + label;
  layout.browseLeft = 5280 + label;
  layout.browseWidth = 375 + browse;
  // OK and Cancel widen alike, keeping their gap, and move right by half of what the
  // dialog widened beyond them (whole pixels), staying about its middle as designed.
  const double shift = std::floor((wider - 2 * button) / (2 * kTwipsPerPixel)) * kTwipsPerPixel;
  layout.buttonWidth = 1215 + button;
  layout.okLeft = 1635 + shift;
  layout.cancelLeft = 3050 + shift + button;
  layout.statusLeft = layout.browseLeft + layout.browseWidth + 120;
  layout.statusWidth = status;
  return layout;
}

std::string ToolBrowseFilter(std::string_view defaultFileName) {
  std::string filter(defaultFileName);
  filter += '\0';
  filter += defaultFileName;
  filter += '\0';
  filter += "Executable files (*.exe)";
  filter += '\0';
  filter += "*.exe";
  filter += '\0';
  filter += "All files (*.*)";
  filter += '\0';
  filter += "*.*";
  return filter;
}

std::optional<std::string> BrowsedToolPath(const OpenDialogResult& result, PathStyle style) {
  if (result.Cancelled || result.FileNames.empty()) return std::nullopt;
  return EnsureTrailingSeparator(result.Folder, style) + result.FileNames.front();
}

}  // namespace dunefold
