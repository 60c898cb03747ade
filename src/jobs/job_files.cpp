#include "jobs/job_files.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <system_error>
#include <thread>

#include "common/files.h"
#include "jobs/job_plan.h"
#include "jobs/script_dialect.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace dunefold {

namespace fs = std::filesystem;

namespace {

constexpr char kJobsFolder[] = "jobs";
constexpr char kLockName[] = ".lock";
constexpr char kOutputsSuffix[] = ".outputs";
constexpr char kPidSuffix[] = ".pid";
constexpr char kResultSuffix[] = ".result";
// A job whose process has not recorded itself yet is starting; a terminal takes a
// moment to come up, but not this long.
constexpr auto kStartingGrace = std::chrono::seconds(60);
// What ended jobs leave stays this long for the user or a program to read.
constexpr auto kUnreadResultAge = std::chrono::hours(24);
constexpr auto kLogAge = std::chrono::hours(24 * 7);
// A lock left by a crashed program is taken over after this time.
constexpr auto kStaleLock = std::chrono::seconds(10);

std::string RandomHex() {
  static std::mt19937_64 engine{std::random_device{}()};
  const auto value = engine();
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 10; ++i) out += kDigits[(value >> (4 * i)) & 0xF];
  return out;
}

bool ProcessAlive(long pid) {
  if (pid <= 0) return false;
#ifdef _WIN32
  const HANDLE process =
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return alive;
#else
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

template <typename Duration>
bool YoungerThan(const fs::path& path, Duration age) {
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  if (ec) return false;
  return fs::file_time_type::clock::now() - written < age;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// A short critical section over the jobs folder, so that two jobs started at the same
// moment cannot both find the other's outputs free.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder) : path_(folder / kLockName) {
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (CreateFileExclusively(NativeText(path_), std::to_string(CurrentProcessId()))) {
        held_ = true;
        return;
      }
      if (!YoungerThan(path_, kStaleLock)) {
        std::error_code ignored;
        fs::remove(path_, ignored);
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~FolderLock() {
    if (!held_) return;
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }

 private:
  fs::path path_;
  bool held_ = false;
};

// The output of a running job that this job would write too; empty when none. Records of
// jobs that are gone are removed.
std::string RunningWriterOf(const fs::path& jobsFolder,
                            const std::map<std::string, std::string>& outputByKey) {
  std::error_code ec;
  std::vector<fs::path> records;
  for (fs::directory_iterator it(jobsFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == kOutputsSuffix) records.push_back(it->path());
  }
  for (const auto& record : records) {
    fs::path script = record;
    script.replace_extension();
    const JobFiles files = JobFilesOf(NativeText(script));
    if (!JobStillRuns(files)) {
      RemoveJobFiles(files);
      continue;
    }
    const auto text = ReadWholeFile(NativeText(record), 64 * 1024 * 1024);
    if (!text) continue;
    for (const auto& line : Lines(*text)) {
      if (const auto hit = outputByKey.find(line); hit != outputByKey.end()) return hit->second;
    }
  }
  return {};
}

// The run copy of a batch script converts its own file, not go.bat.
std::string RunCopyBytes(const std::string& scriptBytes, Dialect dialect,
                         const std::string& relativeName) {
  if (dialect != Dialect::Batch) return scriptBytes;
  const std::string line = DialectFor(dialect).Win2dosLine();
  const auto at = scriptBytes.find(line);
  if (line.empty() || at == std::string::npos) return scriptBytes;
  std::string bytes = scriptBytes;
  bytes.replace(at, line.size(), "win2dos \"" + relativeName + "\"\r\n");
  return bytes;
}

}  // namespace

JobFiles JobFilesOf(const std::string& runScript) {
  JobFiles files;
  files.runScript = runScript;
  files.outputsFile = runScript + kOutputsSuffix;
  files.pidFile = runScript + kPidSuffix;
  files.resultFile = runScript + kResultSuffix;
  return files;
}

bool JobStillRuns(const JobFiles& files) {
  if (const auto text = ReadWholeFile(files.pidFile, 64)) {
    try {
      return ProcessAlive(std::stol(*text));
    } catch (...) {
      return false;
    }
  }
  return YoungerThan(NativePath(files.outputsFile), kStartingGrace);
}

void SweepEndedJobs(const std::string& jobsFolder) {
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (fs::directory_iterator it(NativePath(jobsFolder), ec), end; !ec && it != end;
       it.increment(ec)) {
    // A job's files are named after its script, "go-HEX.sh" or "go-HEX.bat", plus a tail.
    const std::string name = NativeText(it->path().filename());
    const auto firstDot = name.find('.');
    const auto secondDot = firstDot == std::string::npos ? firstDot : name.find('.', firstDot + 1);
    if (!name.starts_with("go-") || secondDot == std::string::npos) continue;
    const fs::path script = it->path().parent_path() / NativePath(name.substr(0, secondDot));
    if (fs::exists(script, ec)) continue;
    const bool log = name.ends_with(".log");
    const bool young =
        log ? YoungerThan(it->path(), kLogAge) : YoungerThan(it->path(), kUnreadResultAge);
    if (!young) leftovers.push_back(it->path());
  }
  for (const auto& path : leftovers) fs::remove_all(path, ec);
}

long CurrentProcessId() {
#ifdef _WIN32
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(::getpid());
#endif
}

JobFilesResult WriteJobFiles(const std::string& programFolder, const std::string& scriptBytes,
                             Dialect dialect, const std::vector<std::string>& outputs) {
  JobFilesResult result;
  const PathStyle style = NativePathStyle();
  const std::string scriptName(DialectFor(dialect).ScriptFileName());
  const std::string jobsFolder = JoinPath(programFolder, kJobsFolder, style);
  std::error_code ec;
  fs::create_directories(NativePath(jobsFolder), ec);
  if (!fs::is_directory(NativePath(jobsFolder), ec)) {
    result.status = Status::Failure("The job folder " + jobsFolder + " cannot be created");
    return result;
  }

  std::map<std::string, std::string> outputByKey;
  std::string record;
  for (const auto& output : outputs) {
    const std::string key = FileIdentityKey(output);
    outputByKey.emplace(key, output);
    record += key + "\n";
  }

  const FolderLock lock(NativePath(jobsFolder));
  if (!lock.held()) {
    result.status = Status::Failure("The job folder " + jobsFolder + " is locked by another job");
    return result;
  }
  if (const std::string busy = RunningWriterOf(NativePath(jobsFolder), outputByKey);
      !busy.empty()) {
    result.status = Status::Failure(std::string(kRunningJobWrites) + busy);
    return result;
  }
  SweepEndedJobs(jobsFolder);

  JobFiles& files = result.files;
  const auto dot = scriptName.rfind('.');
  Status created = Status::Failure("No free name for the job script in " + jobsFolder);
  for (int attempt = 0; attempt < 20 && !created; ++attempt) {
    const std::string name = scriptName.substr(0, dot) + "-" + RandomHex() + scriptName.substr(dot);
    files.runScript = JoinPath(jobsFolder, name, style);
    created = CreateFileExclusively(
        files.runScript,
        RunCopyBytes(scriptBytes, dialect, std::string(kJobsFolder) + "\\" + name));
  }
  if (!created) {
    result.status = created;
    return result;
  }
  files = JobFilesOf(files.runScript);
  files.userScript = JoinPath(programFolder, scriptName, style);
  if (Status written = CreateFileExclusively(files.outputsFile, record); !written) {
    RemoveJobFiles(files);
    result.status = written;
    return result;
  }
  // The copy for the user to read; the job does not depend on it.
  if (Status written = WriteFileAtomically(files.userScript, scriptBytes); !written) {
    RemoveJobFiles(files);
    result.status = Status::Failure("The job script could not be written to " + files.userScript +
                                    ".\n" + written.message());
  }
  return result;
}

Status RecordJobProcess(const JobFiles& files, long processId) {
  return CreateFileExclusively(files.pidFile, std::to_string(processId));
}

void RemoveJobFiles(const JobFiles& files) {
  std::error_code ignored;
  for (const auto* path :
       {&files.pidFile, &files.outputsFile, &files.runScript, &files.resultFile}) {
    if (!path->empty()) fs::remove(NativePath(*path), ignored);
  }
}

}  // namespace dunefold
