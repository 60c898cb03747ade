#pragma once

#include <string>
#include <string_view>

namespace dunefold {

// Who made DUNEFOLD and where to find it and the encoder it drives. Every address the
// program opens is here.
inline constexpr std::string_view kLameWebPage = "https://lame.sourceforge.io/";
inline constexpr std::string_view kAuthorWebPage = "https://dunefold.example.org/";
inline constexpr std::string_view kAuthorMailAddress = "dunefold@example.org";
inline constexpr std::string_view kAuthorName = "the DUNEFOLD team";

inline constexpr std::string_view kAboutFormName = "frmAbout";

// "version 1.9.1": major, minor and revision in plain decimal.
inline std::string AboutVersionText(int major, int minor, int revision) {
  return "version " + std::to_string(major) + "." + std::to_string(minor) + "." +
         std::to_string(revision);
}

// The version of this build.
inline std::string AboutVersionText() {
  return AboutVersionText(DUNEFOLD_VERSION_MAJOR, DUNEFOLD_VERSION_MINOR, DUNEFOLD_VERSION_PATCH);
}

// The mail link of an address.
inline std::string MailLink(std::string_view address) { return "mailto:" + std::string(address); }

}  // namespace dunefold
