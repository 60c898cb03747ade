#pragma once

#include <string>
#include <string_view>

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

// What the mail line opens for a contact: a new mail to a mail address, a web address as
// it is.
inline std::string ContactLink(std::string_view contact) {
  if (contact.find("://") != std::string_view::npos) return std::string(contact);
  return "mailto:" + std::string(contact);
}

}  // namespace dunefold
