// Prints what the version tests say for this process: "queried platform major minor"
// and then the letters of the tests that hold (N: NT 4, 2: 2000, X: XP, P: pause).
#include <cstdio>

#include "common/host.h"

int main() {
  using namespace dunefold;
  const OsVersion v = QueryOsVersion();
  std::printf("%d %d %d %d %s%s%s%s\n", v.queried ? 1 : 0, v.platform, v.major, v.minor,
              IsWinNT4(v) ? "N" : "", IsWin2000(v) ? "2" : "", IsWinXP(v) ? "X" : "",
              PauseTrailerWanted(v) ? "P" : "");
  return 0;
}
