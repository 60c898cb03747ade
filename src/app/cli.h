#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace dunefold {

// dunefold-cli: the job commands of the desktop program, from a shell. Returns the
// process exit status: the job's own, 1 for a stop message, 2 for a usage error.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dunefold
