#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dunefold {

// Exit statuses of dunefold-tag.
inline constexpr int kTagDone = 0;
inline constexpr int kTagFailed = 1;      // the file could not be tagged; it is unchanged
inline constexpr int kTagBadCommand = 2;  // a wrong command line; nothing was touched

// dunefold-tag itself: takes the arguments after the program name, tags the file, and
// returns the exit status. Help and a line of what was written go to `out`; every
// problem goes to `err`, one line beginning with the program name.
int RunTagTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dunefold
