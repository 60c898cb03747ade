#pragma once

#include <filesystem>
#include <functional>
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

// Starts a program (looked up on PATH) with empty standard input, its output and errors
// appended to logPath, and does not wait: alone in a process group of its own, in a
// session of its own (as a terminal runs its command), or neither. Returns its process
// id, or -1 when it could not be started.
enum class Detached { No, OwnGroup, OwnSession };
int StartLogged(const std::vector<std::string>& argv, const std::string& logPath,
                Detached detached);
// Waits for a process started so; its exit status, 128 + the signal for one killed by
// one, or -1.
int WaitForProcess(int pid);

// Runs the body in a child process as a user without privileges: "nobody" when the
// tests run as root (root reads every file whatever its permissions, so a file made
// unreadable would be read after all), the same user elsewhere. The folder is handed to
// that user first, so the body may write there; what is inside keeps its owner. Returns
// what the body returned (empty when all went well, else what went wrong), or why the
// child could not run it.
std::string RunAsUnprivilegedUser(const std::filesystem::path& folder,
                                  const std::function<std::string()>& body);

}  // namespace dunefold::testing
