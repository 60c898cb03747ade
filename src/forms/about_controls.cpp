#include "forms/about_controls.h"

namespace dunefold {

namespace {
using P = AboutPresenter;
using enum ControlKind;
}  // namespace

const std::vector<AboutControl>& AboutControls() {
  static const std::vector<AboutControl> controls = {
      {.name = "Picture1",
       .kind = Label,
       .toolTip = kLogoToolTip,
       .rule = {.logo = true, .part = AboutPart::Picture, .place = "picture"}},
      {.name = "lblDescription",
       .index = static_cast<int>(AboutPart::Author),
       .kind = Label,
       .caption = kAuthorLine,
       .rule = {.part = AboutPart::Author, .place = "author"}},
      {.name = "lblDescription",
       .index = static_cast<int>(AboutPart::Mail),
       .kind = Label,
       .caption = kAuthorContact,
       .rule = {.part = AboutPart::Mail, .place = "mail"}},
      {.name = "lblDescription",
       .index = static_cast<int>(AboutPart::Name),
       .kind = Label,
       .caption = "DUNEFOLD",
       .toolTip = kNameToolTip,
       .face = CaptionFace::Bold,
       .rule = {.part = AboutPart::Name, .place = "name"}},
      // Its text is the presenter's, from Load on.
      {.name = "lblVersion", .kind = Label, .caption = "version", .rule = {.place = "version"}},
      {.name = "cmdOK",
       .kind = Button,
       .caption = "OK",
       .tab = 1,
       .handler = &P::OkClicked,
       .rule = {.defaultButton = true, .place = "cmdOK"}},
  };
  return controls;
}

}  // namespace dunefold
