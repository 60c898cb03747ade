#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <chrono>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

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

std::vector<long> ProcessTreeOf(long pid) {
  std::multimap<DWORD, DWORD> children;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot != INVALID_HANDLE_VALUE) {
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more != FALSE;
         more = Process32Next(snapshot, &entry))
      if (entry.th32ProcessID != entry.th32ParentProcessID)
        children.emplace(entry.th32ParentProcessID, entry.th32ProcessID);
    CloseHandle(snapshot);
  }
  std::vector<long> tree{pid};
  std::set<DWORD> seen{static_cast<DWORD>(pid)};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const auto [first, last] = children.equal_range(static_cast<DWORD>(tree[i]));
    for (auto child = first; child != last; ++child)
      if (seen.insert(child->second).second) tree.push_back(static_cast<long>(child->second));
  }
  return tree;
}

Status StopProcessTree(long pid) {
  // The job's tree: its console's command interpreter, the workers it started, and their
  // tools. Ended from the leaves up, so that no interpreter sees its tool fail and starts
  // the next; the system's taskkill /T does the same, but not every one takes /T.
  const std::vector<long> tree = ProcessTreeOf(pid);
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    const HANDLE process =
        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(*it));
    if (process == nullptr) continue;
    if (TerminateProcess(process, 1) != FALSE) WaitForSingleObject(process, 2000);
    CloseHandle(process);
  }
  if (ProcessAlive(pid))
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
