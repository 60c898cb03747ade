#pragma once

#include <string>
#include <vector>

// Runs programs as separate processes for the tests that use the real tools (POSIX).
namespace dunefold::testing {

// Runs a program (looked up on PATH when the name has no slash) with empty standard
// input and waits for it. Standard output goes to outPath and standard error to
// errPath; when both name one file they share it. Appending keeps what the files held,
// otherwise they start empty. Returns the exit status, 128 + the signal for a program
// killed by one, or -1 when it could not be started.
int RunRedirected(const std::vector<std::string>& argv, const std::string& outPath,
                  const std::string& errPath, bool append);

}  // namespace dunefold::testing
