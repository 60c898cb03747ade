/*
 * Tests a queried OsVersion against the NT family (platform 2) by major and minor version; a
 * failed query or a 9x system makes every test false. JoinPath adds a separator only when the
 * folder lacks one.
 */
#include "common/host.h"

// What is the same on every system; the rest is in host_posix.cpp and host_win32.cpp.

namespace dunefold {

bool IsWinNT4(const OsVersion& v) { return v.queried && v.platform == 2 && v.major == 4; }
bool IsWin2000(const OsVersion& v) {
  return v.queried && v.platform == 2 && v.major == 5 && v.minor == 0;
}
bool IsWinXP(const OsVersion& v) {
  return v.queried && v.platform == 2 && v.major == 5 && v.minor == 1;
}
bool IsWinAfterXP(const OsVersion& v) {
  // Major 5 minor 2, and every major above 5, count as after XP.
  return v.queried && v.platform == 2 && (v.major > 5 || (v.major == 5 && v.minor >= 2));
}

bool PauseTrailerWanted(const OsVersion& v) {
  return IsWin2000(v) || IsWinXP(v) || IsWinNT4(v) || IsWinAfterXP(v);
}

// Windows style: "C:\a\" with "b" gives "C:\a\b", and a folder ending in '/' also gets none added.
// POSIX style: "dir" with "f" gives "dir/f". An empty folder gives the name alone.
std::string JoinPath(const std::string& folder, const std::string& name, PathStyle style) {
  if (folder.empty()) return name;
  if (IsSeparator(folder.back(), style)) return folder + name;
  return folder + SeparatorOf(style) + name;
}

}  // namespace dunefold
