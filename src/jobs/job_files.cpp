#include "jobs/job_files.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>
#include <thread>

#include "common/files.h"
#include "jobs/job_plan.h"
#include "jobs/script_dialect.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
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

bool YoungerThan(const fs::path& path, std::chrono::seconds age) {
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  if (ec) return false;
  return fs::file_time_type::clock::now() - written < age;
}

// Whether the job of this outputs record still runs (or is still starting).
bool RecordAlive(const fs::path& outputsFile) {
  fs::path pidFile = outputsFile;
  pidFile.replace_extension(kPidSuffix);
  if (const auto text = ReadWholeFile(NativeText(pidFile), 64)) {
    try {
      return ProcessAlive(std::stol(*text));
    } catch (...) {
      return false;
    }
  }
  return YoungerThan(outputsFile, kStartingGrace);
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
std::string RunningWriterOf(const fs::path& jobsFolder, const std::set<std::string>& keys,
                            const std::vector<std::string>& outputs) {
  std::error_code ec;
  std::vector<fs::path> records;
  for (fs::directory_iterator it(jobsFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == kOutputsSuffix) records.push_back(it->path());
  }
  for (const auto& record : records) {
    if (!RecordAlive(record)) {
      fs::path script = record;
      script.replace_extension();
      fs::path pid = record;
      pid.replace_extension(kPidSuffix);
      std::error_code ignored;
      fs::remove(record, ignored);
      fs::remove(pid, ignored);
      fs::remove(script, ignored);
      continue;
    }
    const auto text = ReadWholeFile(NativeText(record), 64 * 1024 * 1024);
    if (!text) continue;
    for (const auto& line : Lines(*text)) {
      if (keys.count(line) == 0) continue;
      for (const auto& output : outputs) {
        if (FileIdentityKey(output) == line) return output;
      }
      return line;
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

long CurrentProcessId() {
#ifdef _WIN32
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(::getpid());
#endif
}

Status CreateFileExclusively(const std::string& path, std::string_view bytes) {
#ifdef _WIN32
  // CREATE_NEW fails on anything at the path, a link included.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return Status::Failure("Cannot create the file " + path + " (error " +
                           std::to_string(GetLastError()) + ")");
  DWORD written = 0;
  const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()),
                                              &written, nullptr) &&
                                    written == bytes.size());
  const bool flushed = ok && FlushFileBuffers(file);
  CloseHandle(file);
  if (!flushed) {
    DeleteFileA(path.c_str());
    return Status::Failure("Cannot write the file " + path + " (is the disk full?)");
  }
  return {};
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0)
    return Status::Failure("Cannot create the file " + path + ": " +
                           std::generic_category().message(errno));
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(path.c_str());
    return Status::Failure("Cannot write the file " + path + ": " +
                           std::generic_category().message(error));
  }
  return {};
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

  std::set<std::string> keys;
  std::string record;
  for (const auto& output : outputs) {
    const std::string key = FileIdentityKey(output);
    keys.insert(key);
    record += key + "\n";
  }

  const FolderLock lock(NativePath(jobsFolder));
  if (!lock.held()) {
    result.status = Status::Failure("The job folder " + jobsFolder + " is locked by another job");
    return result;
  }
  if (const std::string busy = RunningWriterOf(NativePath(jobsFolder), keys, outputs);
      !busy.empty()) {
    result.status = Status::Failure(std::string(kRunningJobWrites) + busy);
    return result;
  }

  JobFiles& files = result.files;
  files.userScript = JoinPath(programFolder, scriptName, style);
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
  files.outputsFile = files.runScript + kOutputsSuffix;
  files.pidFile = files.runScript + kPidSuffix;
  files.resultFile = files.runScript + kResultSuffix;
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
