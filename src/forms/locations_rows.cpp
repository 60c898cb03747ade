/*
 * Builds the Locations dialog's control names, its layout for the measured caption needs, and the
 * path a row takes from its browse dialog. LayOutLocationsDialog compares each caption's need with
 * its designed room in the table of LocationsControls and gives a LocationsLayout. LocationsPlaces
 * then applies that layout to each table control by its column. The name arrays are built once on
 * first use, in kLocationsRows order, so the string_views that LocationsCaptionedControls returns
 * stay valid for the program's life.
 */
#include "forms/locations_rows.h"

#include <algorithm>
#include <cmath>

#include "common/text.h"
#include "forms/locations_controls.h"

namespace dunefold {

const std::array<std::string, kToolCount>& LocationsLabelNames() {
  // Built once on first call; row k is named for the tool kLocationsRows[k].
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

namespace {

// A control's designed place, from the dialog's table.
const TwipRect& Designed(std::string_view name) {
  // The name must be in the table, since the lookup's result is dereferenced unchecked.
  return FindControl(LocationsControls(), name)->place;
}

double RightOf(const TwipRect& place) { return place.left + place.width; }

}  // namespace

std::vector<ControlPlace> LocationsPlaces(const LocationsLayout& layout) {
  // Since boxLeft is the designed box left plus the labels' growth, this is that growth, e.g. 120
  // twips.
  const double boxesMove =
      layout.boxLeft - Designed(ToolPathControl(kLocationsRows[0]).control).left;
  std::vector<ControlPlace> places;
  for (const LocationsControl& control : LocationsControls()) {
    TwipRect place = control.place;
    const auto take = [&place](double left, double width) {
      place.left = left;
      place.width = width;
    };
    // Labels keep their place and boxes only shift with their width kept; the other columns take
    // the layout's left and width outright.
    switch (control.rule.column) {
      case LocationsColumn::Labels:
        break;
      case LocationsColumn::Boxes:
        place.left += boxesMove;
        break;
      case LocationsColumn::Browse:
        take(layout.browseLeft, layout.browseWidth);
        break;
      case LocationsColumn::Status:
        take(layout.statusLeft, layout.statusWidth);
        break;
      case LocationsColumn::Ok:
        take(layout.okLeft, layout.buttonWidth);
        break;
      case LocationsColumn::Cancel:
        take(layout.cancelLeft, layout.buttonWidth);
        break;
    }
    places.push_back({control.name, place});
  }
  return places;
}

std::vector<std::string_view> LocationsCaptionedControls() {
  // One browse button stands for all, as their captions are alike.
  std::vector<std::string_view> names = {"OKButton", "CancelButton", LocationsBrowseNames()[0]};
  for (const std::string& name : LocationsLabelNames()) names.push_back(name);
  for (const std::string& name : LocationsStatusNames()) names.push_back(name);
  return names;
}

LocationsLayout LayOutLocationsDialog(const CaptionNeeds& needs) {
  // Labels end at least 60 twips (4 pixels) before the boxes.
  constexpr double kGap = 60;
  const TwipRect& label = Designed(LocationsLabelNames()[0]);
  const TwipRect& box = Designed(ToolPathControl(kLocationsRows[0]).control);
  const TwipRect& browse = Designed(LocationsBrowseNames()[0]);
  const TwipRect& status = Designed(LocationsStatusNames()[0]);
  const TwipRect& ok = Designed("OKButton");
  const TwipRect& cancel = Designed("CancelButton");
  // The designed gap between a browse button's right edge and its status label, kept however the
  // columns move.
  const double statusGap = status.left - RightOf(browse);

  double labels = 0;
  for (const std::string& name : LocationsLabelNames())
    labels = std::max(labels, RoomGrowth(box.left - label.left - kGap, NeedOf(needs, name)));
  double browses = 0;
  for (const std::string& name : LocationsBrowseNames())
    browses = std::max(browses, RoomGrowth(browse.width, NeedOf(needs, name)));
  const double buttons = std::max(RoomGrowth(ok.width, NeedOf(needs, "OKButton")),
                                  RoomGrowth(cancel.width, NeedOf(needs, "CancelButton")));
  double statusWidth = status.width;
  for (const std::string& name : LocationsStatusNames())
    statusWidth =
        std::max(statusWidth, status.width + RoomGrowth(status.width, NeedOf(needs, name)));

  LocationsLayout layout;
  // The designed dialog had no status column: it widens by that and what the rest grew.
  const double wider = std::max(labels + browses + statusGap + statusWidth, 2 * buttons);
  layout.insideWidth = kLocationsDesignedWidth + wider;
  layout.boxLeft = box.left + labels;
  layout.browseLeft = browse.left + labels;
  layout.browseWidth = browse.width + browses;
  // OK and Cancel widen alike, keeping their gap, and move right by half of what the
  // dialog widened beyond them (whole pixels), staying about its middle as designed; their
  // table places are those of the dialog at its least width, the status column added.
  const auto halfInPixels = [](double twips) {
    // Halves and rounds down to whole pixels. At 15 twips a pixel, 1000 twips gives floor(1000/30)
    // = 33, so 495.
    return std::floor(twips / (2 * kTwipsPerPixel)) * kTwipsPerPixel;
  };
  // The table's button places already include the status column at its least width, so that half
  // is taken back out.
  const double shift = halfInPixels(wider - 2 * buttons) - halfInPixels(statusGap + status.width);
  layout.buttonWidth = ok.width + buttons;
  layout.okLeft = ok.left + shift;
  // Cancel also moves by what OK widened, which keeps their gap.
  layout.cancelLeft = cancel.left + shift + buttons;
  // Status labels follow the browse buttons' new right edge.
  layout.statusLeft = layout.browseLeft + layout.browseWidth + statusGap;
  layout.statusWidth = statusWidth;
  return layout;
}

std::string ToolBrowseFilter(std::string_view defaultFileName) {
  // Pairs of description and pattern, NUL separated, with no trailing NUL.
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
  // With several names picked, only the first is used.
  if (result.Cancelled || result.FileNames.empty()) return std::nullopt;
  return EnsureTrailingSeparator(result.Folder, style) + result.FileNames.front();
}

}  // namespace dunefold
