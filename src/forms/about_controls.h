#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "forms/about_box_content.h"
#include "forms/about_presenter.h"
#include "forms/form_controls.h"

namespace dunefold {

// What the About box's own window needs to know of a control beyond the common table:
// whether it is the button Enter presses, whether it shows the logo, the part of the box
// it is to the mouse, and the name its place goes by in AboutPlaces.
struct AboutRule {
  bool defaultButton = false;
  bool logo = false;
  std::optional<AboutPart> part{};
  std::string_view place{};
};

using AboutControl = FormControl<AboutPresenter, AboutRule>;

// The author line as the box shows it.
inline constexpr std::string_view kAuthorLine = "by the DUNEFOLD team";
static_assert(kAuthorLine.ends_with(kAuthorName), "the author line names the author");

// Every control of the About box in the order the box makes them, at its designed place
// (a zero width or height keeps its own, sized to its text or picture): the logo, the
// three entries of the lblDescription array (author, mail, name) by their index, the
// version and OK. AboutPlaces moves OK as wider texts widen the box.
const std::vector<AboutControl>& AboutControls();

// The About box's inside width and its OK button's place, in twips: as designed, or
// wider when a text needs more room.
struct AboutLayout {
  double insideWidth = 0;
  double okLeft = 0;
  double okWidth = 0;
  bool operator==(const AboutLayout&) const = default;
};

// The About box's inside width and height as designed, in twips.
inline constexpr double kAboutInsideWidth = 3360;
inline constexpr double kAboutInsideHeight = 2025;

// The layout for the measured needs of the texts right of the logo (by their place
// names: "name", "version", "author", "mail"), which end at least 60 twips (4 pixels)
// inside the box, and of "cmdOK". The box widens to the right; OK keeps its designed
// distance from the right edge.
AboutLayout LayOutAboutBox(const CaptionNeeds& needs = {});

// Where the table's controls go for a layout, in twips, in the table's order and by
// their place names: each at its designed place, OK moved and widened with the box.
std::vector<ControlPlace> AboutPlaces(const AboutLayout& layout);

}  // namespace dunefold
