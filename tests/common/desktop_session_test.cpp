/*
 * These tests check DisplayMissing, which decides whether the desktop program has anywhere to show
 * windows. It reads variables through a lookup function rather than the real environment, so each
 * case feeds it a map. It reports missing only when DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM
 * are all unset or empty.
 */
#include "common/desktop_session.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace dunefold {
namespace {

struct SessionCase {
  const char* label;
  std::map<std::string, std::string> environment;
  bool missing;
};

TEST(DisplayMissingTest, OnlyWithoutDisplayWaylandAndChosenPlatform) {
  const SessionCase cases[] = {
      {"nothing set", {}, true},
      {"all three empty",
       {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
       true},
      {"other variables only", {{"HOME", "/root"}, {"XDG_SESSION_TYPE", "x11"}}, true},
      {"X11", {{"DISPLAY", ":0"}}, false},
      {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
      {"both displays", {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, false},
      {"headless platform", {{"QT_QPA_PLATFORM", "offscreen"}}, false},
      {"platform beside an empty display", {{"DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"}}, false},
      {"Wayland beside an empty DISPLAY", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "w"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // This mimics getenv: an absent name gives nullptr, while a name set to "" gives an empty
    // string. The test thus covers both kinds of "not set".
    const auto lookup = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(DisplayMissing(lookup), c.missing);
  }
}

}  // namespace
}  // namespace dunefold
