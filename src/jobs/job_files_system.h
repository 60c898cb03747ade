#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/result.h"

// Between job_files.cpp, which holds what is the same on every system, and its halves
// job_files_posix.cpp and job_files_win32.cpp.

namespace dunefold::job_files_system {

inline constexpr char kLockName[] = ".lock";

// Whether the file was written less than `age` ago; false when that cannot be told.
template <typename Duration>
bool YoungerThan(const std::filesystem::path& path, Duration age) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return false;
  return std::filesystem::file_time_type::clock::now() - written < age;
}

// Whether the process with this id lives; one that has ended (a zombie too) does not.
bool ProcessAlive(long pid);

// Ends a job's process and every tool it started: on POSIX its process group, when it
// leads one (one that leads none, started some other way, is ended alone, never its
// starter's group); on Windows its process tree, as cmd passes no signal on.
Status StopProcessTree(long pid);

// Windows: the process and every process it started, and theirs, from a snapshot of
// every process; the process first, then its descendants level by level.
std::vector<long> ProcessTreeOf(long pid);

// A short critical section over the folder where jobs note their outputs, so that two
// jobs started at the same moment cannot both find the other's outputs free. On POSIX
// the lock goes with its holder: a program that crashed holding it leaves no lock.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }
  // Why the lock is not held.
  const std::string& problem() const { return problem_; }

 private:
  std::filesystem::path path_;
  bool held_ = false;
  std::string problem_;
  int fd_ = -1;  // POSIX: the open lock file, which holds the lock
};

}  // namespace dunefold::job_files_system
