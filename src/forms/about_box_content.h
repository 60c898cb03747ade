#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "forms/caption_room.h"
#include "forms/main_window_layout.h"

namespace dunefold {

// Who made DUNEFOLD and where to find it and the encoder it drives. Every address the
// program opens is here; the Debian package and the AppStream record take the project's
// page and contact from these lines too, and the README's Contact section names them.
// The page is the one the application id (io.github.dunefold.dunefold) is built on.
inline constexpr std::string_view kLameWebPage = "https://lame.sourceforge.io/";
inline constexpr std::string_view kAuthorWebPage = "https://github.com/dunefold/dunefold";
// How to reach the developers, shown in the box's mail line. The project keeps no mail
// box of its own: its issue tracker is where questions and faults go.
inline constexpr std::string_view kAuthorContact = "https://github.com/dunefold/dunefold/issues";
inline constexpr std::string_view kAuthorName = "the DUNEFOLD team";

inline constexpr std::string_view kAboutFormName = "frmAbout";

// The tool tips of the logo and of the program's name.
inline constexpr std::string_view kLogoToolTip = "Visit the LAME website";
inline constexpr std::string_view kNameToolTip = "Visit the DUNEFOLD website";

// "version 1.9.1": major, minor and revision in plain decimal.
inline std::string AboutVersionText(int major, int minor, int revision) {
  return "version " + std::to_string(major) + "." + std::to_string(minor) + "." +
         std::to_string(revision);
}

// The version of this build.
inline std::string AboutVersionText() {
  return AboutVersionText(DUNEFOLD_VERSION_MAJOR, DUNEFOLD_VERSION_MINOR, DUNEFOLD_VERSION_PATCH);
}

// The About box's inside width and its OK button's place, in twips: as designed, or
// wider when a text needs more room.
struct AboutLayout {
  double insideWidth = 0;
  double okLeft = 0;
  double okWidth = 0;
  bool operator==(const AboutLayout&) const = default;
};

// The layout for the measured needs of the texts on the right ("name" at left 1590;
// "version", "author" and "mail" at 1597), which end at least 60 twips (4 pixels) inside
// the box, and of "cmdOK". The box widens to the right; OK keeps its designed distance
// from the right edge.
inline AboutLayout LayOutAboutBox(const CaptionNeeds& needs = {}) {
  constexpr double kInsideWidth = 3360;
  constexpr double kRightMargin = 60;
  double texts = RoomGrowth(kInsideWidth - kRightMargin - 1590, NeedOf(needs, "name"));
  for (const std::string_view text : {"version", "author", "mail"})
    texts = std::max(texts, RoomGrowth(kInsideWidth - kRightMargin - 1597, NeedOf(needs, text)));
  const double ok = RoomGrowth(900, NeedOf(needs, "cmdOK"));
  const double wider = std::max(texts, ok);
  return {kInsideWidth + wider, 2343 + wider - ok, 900 + ok};
}

// The About box's inside height, in twips.
inline constexpr double kAboutInsideHeight = 2025;

// Where its parts go for a layout, in twips, by the names the layout measures: the
// logo ("picture", its own size), the four texts (their own size) and "cmdOK".
inline std::vector<ControlPlace> AboutPlaces(const AboutLayout& layout) {
  return {{"picture", {64, 120, 0, 0}},   {"name", {1590, 240, 0, 0}},
          {"version", {1597, 480, 0, 0}}, {"author", {1597, 720, 0, 0}},
          {"mail", {1597, 960, 0, 0}},    {"cmdOK", {layout.okLeft, 1594, layout.okWidth, 345}}};
}

// What the mail line opens for a contact: a new mail to a mail address, a web address as
// it is.
inline std::string ContactLink(std::string_view contact) {
  if (contact.find("://") != std::string_view::npos) return std::string(contact);
  return "mailto:" + std::string(contact);
}

}  // namespace dunefold
