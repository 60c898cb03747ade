/*
 * Decides whether the desktop program's job script ends with a pause.
 */
#include "forms/desktop_program.h"

#include "common/host.h"

namespace dunefold {

bool DesktopPauseWanted() {
#ifdef _WIN32
  return PauseTrailerWanted(QueryOsVersion());
#else
  return true;
#endif
}

}  // namespace dunefold
