/*
 * Checks, through a lookup the caller supplies, that none of DISPLAY, WAYLAND_DISPLAY and
 * QT_QPA_PLATFORM holds a non-empty value.
 */
#include "common/desktop_session.h"

namespace dunefold {

bool DisplayMissing(const EnvironmentLookup& environment) {
  const auto set = [&](const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
  };
  return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM");
}

}  // namespace dunefold
