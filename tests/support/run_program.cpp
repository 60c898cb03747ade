/*
 * POSIX helpers that run programs for tests. `StartLogged` and `RunRedirected` launch with
 * `posix_spawnp`, standard input from /dev/null and output to files. `WaitForProcess` and
 * `RunRedirected` reap with `waitpid`, retrying on EINTR, and fold the status into one integer.
 * `RunAsUnprivilegedUser` forks a child, which drops root if needed, runs the body and writes its
 * text into a pipe. The parent reads that pipe to end of file before reaping the child.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

// Passed to each spawn so children inherit the test's environment.
extern char** environ;

namespace dunefold::testing {

int StartLogged(const std::vector<std::string>& argv, const std::string& logPath,
                Detached detached) {
  // The argument array must end in a null pointer; its pointers borrow the strings of `argv`, used
  // only within this call.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the child in order: fd 0 is opened, then fd 1 on the log, then fd 2 copies
  // fd 1, so both streams append to one log.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // With OwnGroup, a group id of 0 makes a new group whose id is the child's pid.
  if (detached == Detached::OwnSession) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  if (detached == Detached::OwnGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = 0;
  // `posix_spawnp` returns 0 on success, else an error number, and searches PATH for the program.
  const int spawned = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// The status is folded the same way as in `RunRedirected`: a normal exit gives its code, and a
// kill by signal 9 gives 137.
int WaitForProcess(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

int RunRedirected(const std::vector<std::string>& argv, const std::string& outPath,
                  const std::string& errPath, bool append) {
  // Checked first, because `ptrs[0]` below must name a program.
  if (argv.empty()) return -1;
  std::vector<char*> ptrs;
  for (const auto& a : argv) ptrs.push_back(const_cast<char*>(a.c_str()));
  ptrs.push_back(nullptr);

  // Append or truncate applies to both files alike.
  const int flags = O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), flags, 0644);
  // When both paths are one file, a copied descriptor shares one offset; two separate opens with
  // truncation would overwrite each other's output.
  if (errPath == outPath) {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), flags, 0644);
  }
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, ptrs[0], &actions, nullptr, ptrs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A spawn failure returns -1 without waiting for anything.
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string RunAsUnprivilegedUser(const std::filesystem::path& folder,
                                  const std::function<std::string()>& body) {
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
  // As root, the ids become those of "nobody", or fixed fallbacks when no such user exists; any
  // other user keeps its own ids.
  if (uid == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    uid = nobody != nullptr ? nobody->pw_uid : 65534;
    gid = nobody != nullptr ? nobody->pw_gid : 65534;
    // Only the folder itself changes owner, not its contents.
    if (::chown(folder.c_str(), uid, gid) != 0)
      return "cannot hand " + folder.string() + " to user " + std::to_string(uid) + ": " +
             std::strerror(errno);
  }
  // The pipe is made before the fork, so parent and child both hold its ends.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::string("no pipe: ") + std::strerror(errno);
  const pid_t pid = ::fork();
  if (pid < 0) return std::string("no child process: ") + std::strerror(errno);
  if (pid == 0) {
    ::close(pipeEnds[0]);
    std::string answer;
    // Groups, then group id, then user id: once `setuid` drops root, the other two calls would be
    // refused.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
      answer =
          std::string("cannot become user ") + std::to_string(uid) + ": " + std::strerror(errno);
    } else {
      // Nothing may leave the body: the child would go on with the parent's tests.
      try {
        answer = body();
      } catch (const std::exception& e) {
        answer = std::string("the body threw: ") + e.what();
      } catch (...) {
        answer = "the body threw";
      }
    }
    // Writes in a loop because a write may take only part. On an error it stops, and the parent
    // gets what arrived.
    for (std::size_t done = 0; done < answer.size();) {
      const ssize_t n = ::write(pipeEnds[1], answer.data() + done, answer.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // No destructors, no exit handlers: they belong to the parent's test program.
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  // The parent has closed its write end just above; otherwise this read would never see end of
  // file.
  std::string answer;
  char buffer[4096];
  // A read of 0 is end of file, reached when the child exits. EINTR is retried and any other error
  // ends the reading.
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeEnds[0]);
  // Reaping comes after reading, since a child with a long answer could block on a full pipe and
  // never exit.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::string("lost the child: ") + std::strerror(errno);
  }
  // A child that did not exit with 0 adds its raw wait status to whatever answer arrived.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return answer + "\n(the child ended with status " + std::to_string(status) + ")";
  return answer;
}

}  // namespace dunefold::testing
