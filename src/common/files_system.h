#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Between files.cpp, which holds what is the same on every system, and its halves
// files_posix.cpp and files_win32.cpp.

namespace dunefold::files_system {

// Whether a normal file (not hidden, not a folder) matches the pattern, which may hold
// the wildcards '*' and '?' in its last component.
bool NormalFileMatches(const std::string& pattern);

// Creates a new, empty file at the path, never opening one that is there (a file or a
// link); 0, or the system error (EEXIST when the name is taken).
int CreateNewFile(const std::filesystem::path& path);

// "Cannot ..." for the messages that stand as a sentence of their own.
std::string AsSentence(std::string_view text);

}  // namespace dunefold::files_system
