#pragma once

#include <functional>
#include <string_view>

namespace dunefold {

// The one line the desktop program prints, instead of Qt's plugin error, when it is
// started where no window can open.
inline constexpr std::string_view kNoDisplayMessage =
    "DUNEFOLD needs a graphical desktop; no display was found (DISPLAY / WAYLAND_DISPLAY unset)";

// Looks up an environment variable by name; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Whether the environment names no X11 or Wayland display while nobody chose a Qt
// platform either (QT_QPA_PLATFORM=offscreen runs without a display). An empty value
// counts as unset, as it does for Qt and Xlib.
bool DisplayMissing(const EnvironmentLookup& environment);

}  // namespace dunefold
