#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "common/files.h"
#include "jobs/job_files.h"
#include "jobs/job_files_system.h"

namespace dunefold {

namespace fs = std::filesystem;

namespace job_files_system {

bool ProcessAlive(long pid) {
  if (pid <= 0) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  // A job that ended after its starter died waits as a zombie until someone reaps it,
  // which in some containers nobody does.
  if (const auto stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", 4096)) {
    const auto close = stat->rfind(')');
    if (close != std::string::npos && close + 2 < stat->size() && (*stat)[close + 2] == 'Z')
      return false;
  }
  return true;
}

FolderLock::FolderLock(const fs::path& folder) : path_(folder / kLockName) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    problem_ =
        "The job folder " + NativeText(folder) + " cannot be written: " + std::strerror(errno);
    return;
  }
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      held_ = true;
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  problem_ = "The job folder " + NativeText(folder) + " is locked by another job";
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

Status StopProcessTree(long pid) {
  const auto target = static_cast<pid_t>(pid);
  const int sent = ::getpgid(target) == target ? ::kill(-target, SIGTERM) : ::kill(target, SIGTERM);
  if (sent != 0 && errno != ESRCH)
    return Status::Failure("The job (process " + std::to_string(pid) +
                           ") could not be stopped: " + std::strerror(errno));
  return {};
}

}  // namespace job_files_system

std::string RunningJobsFolder() {
  const uid_t uid = ::getuid();
  std::string folder;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
    folder = std::string(runtime) + "/dunefold";
  else if (const std::string temp = TempFolder(); !temp.empty())
    folder = temp + "dunefold-" + std::to_string(uid);
  else
    return {};
  ::mkdir(folder.c_str(), 0700);
  // A folder that another user made, or that others may write, could hide or fake
  // running jobs: then every program folder keeps to its own jobs folder.
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid ||
      (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return {};
  return folder;
}

long CurrentProcessId() { return static_cast<long>(::getpid()); }

}  // namespace dunefold
