#include <cstdio>
#include <string>

#include "common/diagnostics.h"

namespace dunefold {

void WriteSystemDiagnostic(std::string_view what) {
  std::string line = "dunefold: ";
  line += what;
  line += '\n';
  // One write, so that lines of several threads do not mix.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace dunefold
