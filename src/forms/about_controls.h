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

// Every control of the About box in the order the box makes them: the logo, the three
// entries of the lblDescription array (author, mail, name) by their index, the version
// and OK. Their places come from AboutPlaces, by the rule's place names.
const std::vector<AboutControl>& AboutControls();

}  // namespace dunefold
