#include <windows.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "common/files.h"
#include "common/host.h"
#include "common/process.h"
#include "jobs/job_files.h"
#include "jobs/job_files_system.h"

namespace dunefold {

namespace fs = std::filesystem;

namespace job_files_system {

namespace {

// A lock left by a crashed program is taken over after this time.
constexpr auto kStaleLock = std::chrono::seconds(10);

}  // namespace

bool ProcessAlive(long pid) {
  if (pid <= 0) return false;
  const HANDLE process =
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return alive;
}

FolderLock::FolderLock(const fs::path& folder) : path_(folder / kLockName) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    const Status created =
        CreateFileExclusively(NativeText(path_), std::to_string(CurrentProcessId()));
    if (created) {
      held_ = true;
      return;
    }
    std::error_code ec;
    if (!fs::exists(path_, ec)) {
      problem_ =
          "The job folder " + NativeText(folder) + " cannot be written: " + created.message();
      return;
    }
    if (!YoungerThan(path_, kStaleLock)) {
      fs::remove(path_, ec);
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  problem_ = "The job folder " + NativeText(folder) + " is locked by another job";
}

FolderLock::~FolderLock() {
  if (!held_) return;
  std::error_code ignored;
  fs::remove(path_, ignored);
}

Status StopProcessTree(long pid) {
  const int status = RunAndWait({"taskkill", "/T", "/F", "/PID", std::to_string(pid)});
  if (status != 0 && ProcessAlive(pid))
    return Status::Failure("The job (process " + std::to_string(pid) + ") could not be stopped");
  return {};
}

}  // namespace job_files_system

std::string RunningJobsFolder() {
  std::error_code ec;
  // The temporary folder is the user's own on Windows.
  const std::string temp = TempFolder();
  if (temp.empty()) return {};
  const std::string folder = JoinPath(temp, "dunefold-running", PathStyle::Windows);
  fs::create_directories(NativePath(folder), ec);
  return fs::is_directory(NativePath(folder), ec) ? folder : std::string();
}

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

}  // namespace dunefold
