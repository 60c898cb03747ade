/*
 * Holds the About box's control table and derives its layout from it: LayOutAboutBox widens the
 * box for measured text needs, and AboutPlaces turns that layout into each control's place, moving
 * only the default button.
 */
#include "forms/about_controls.h"

#include <algorithm>

namespace dunefold {

namespace {
using P = AboutPresenter;
using enum ControlKind;
}  // namespace

// Built on the first call and shared by every later one.
const std::vector<AboutControl>& AboutControls() {
  static const std::vector<AboutControl> controls = {
      {.name = "Picture1",
       .kind = Label,
       .place = {64, 120, 0, 0},
       .toolTip = kLogoToolTip,
       .rule = {.logo = true, .part = AboutPart::Picture, .place = "picture"}},
      {.name = "lblDescription",
       .index = static_cast<int>(AboutPart::Author),
       .kind = Label,
       .caption = kAuthorLine,
       .place = {1597, 720, 0, 0},
       .rule = {.part = AboutPart::Author, .place = "author"}},
      {.name = "lblDescription",
       .index = static_cast<int>(AboutPart::Mail),
       .kind = Label,
       .caption = kAuthorContact,
       .place = {1597, 960, 0, 0},
       .rule = {.part = AboutPart::Mail, .place = "mail"}},
      {.name = "lblDescription",
       .index = static_cast<int>(AboutPart::Name),
       .kind = Label,
       .caption = "DUNEFOLD",
       .place = {1590, 240, 0, 0},
       .toolTip = kNameToolTip,
       .face = CaptionFace::Bold,
       .rule = {.part = AboutPart::Name, .place = "name"}},
      // Its text is the presenter's, from Load on.
      {.name = "lblVersion",
       .kind = Label,
       .caption = "version",
       .place = {1597, 480, 0, 0},
       .rule = {.place = "version"}},
      {.name = "cmdOK",
       .kind = Button,
       .caption = "OK",
       .place = {2343, 1594, 900, 345},
       .tab = 1,
       .handler = &P::OkClicked,
       .rule = {.defaultButton = true, .place = "cmdOK"}},
  };
  return controls;
}

AboutLayout LayOutAboutBox(const CaptionNeeds& needs) {
  constexpr double kRightMargin = 60;
  double texts = 0;
  const AboutControl* ok = nullptr;
  for (const AboutControl& control : AboutControls()) {
    // The default button is picked up before the skip of the logo and of non-labels, since it is a
    // Button; the table must hold one, as cmdOK is, for the lines below.
    if (control.rule.defaultButton) ok = &control;
    if (control.rule.logo || control.kind != ControlKind::Label) continue;
    // A label's room runs from its left edge to 60 twips short of the inside width: the name at
    // 1590 has 3360 - 60 - 1590 = 1710 twips.
    texts = std::max(texts, RoomGrowth(kAboutInsideWidth - kRightMargin - control.place.left,
                                       NeedOf(needs, control.rule.place)));
  }
  const double okGrowth = RoomGrowth(ok->place.width, NeedOf(needs, ok->rule.place));
  const double wider = std::max(texts, okGrowth);
  // The box grows by wider and OK by okGrowth, so moving OK's left by their difference keeps its
  // right edge at the designed distance from the box's right edge.
  return {kAboutInsideWidth + wider, ok->place.left + wider - okGrowth, ok->place.width + okGrowth};
}

std::vector<ControlPlace> AboutPlaces(const AboutLayout& layout) {
  std::vector<ControlPlace> places;
  for (const AboutControl& control : AboutControls()) {
    TwipRect place = control.place;
    if (control.rule.defaultButton) {
      place.left = layout.okLeft;
      place.width = layout.okWidth;
    }
    places.push_back({control.rule.place, place});
  }
  return places;
}

}  // namespace dunefold
