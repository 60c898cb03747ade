#include "jobs/job_files.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <system_error>
#include <thread>

#include "common/files.h"
#include "common/process.h"
#include "common/text.h"
#include "jobs/job_plan.h"
#include "jobs/script_dialect.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif

namespace dunefold {

namespace fs = std::filesystem;

namespace {

constexpr char kJobsFolder[] = "jobs";
constexpr char kLockName[] = ".lock";
constexpr char kOutputsSuffix[] = ".outputs";
constexpr char kPidSuffix[] = ".pid";
constexpr char kResultSuffix[] = ".result";
constexpr char kProgressSuffix[] = ".progress";
constexpr char kNoteSuffix[] = ".job";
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
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  // A job that ended after its starter died waits as a zombie until someone reaps it,
  // which in some containers nobody does.
  if (const auto stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", 4096)) {
    const auto close = stat->rfind(')');
    if (close != std::string::npos && close + 2 < stat->size() && (*stat)[close + 2] == 'Z')
      return false;
  }
  return true;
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

// A short critical section over the folder where jobs note their outputs, so that two
// jobs started at the same moment cannot both find the other's outputs free. On POSIX
// the lock goes with its holder: a program that crashed holding it leaves no lock.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder) : path_(folder / kLockName) {
#ifdef _WIN32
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
#else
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
#endif
    problem_ = "The job folder " + NativeText(folder) + " is locked by another job";
  }
  ~FolderLock() {
#ifdef _WIN32
    if (!held_) return;
    std::error_code ignored;
    fs::remove(path_, ignored);
#else
    if (fd_ >= 0) ::close(fd_);
#endif
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }
  // Why the lock is not held.
  const std::string& problem() const { return problem_; }

 private:
  fs::path path_;
  bool held_ = false;
  std::string problem_;
#ifndef _WIN32
  int fd_ = -1;
#endif
};

// The name of a job's note among the running jobs: its script's name and a digest of
// its whole path, so that jobs of different program folders never share one.
std::string NoteNameOf(const std::string& runScript) {
  return SplitPath(runScript, SplitMode::FileName, NativePathStyle()) + "-" + HexDigest(runScript) +
         kNoteSuffix;
}

// The records of jobs to look into: the running-jobs notes (each names a script) and
// the outputs lists of the program folder's own jobs folder.
std::vector<JobFiles> RecordedJobs(const fs::path& jobsFolder, const std::string& runningFolder) {
  std::vector<JobFiles> jobs;
  std::error_code ec;
  if (!runningFolder.empty()) {
    std::vector<fs::path> notes;
    for (fs::directory_iterator it(NativePath(runningFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->path().extension() == kNoteSuffix) notes.push_back(it->path());
    }
    for (const auto& note : notes) {
      const auto script = ReadWholeFile(NativeText(note), 64 * 1024);
      if (!script || script->empty()) {
        // A note being written is never empty for long; an old empty one is debris.
        if (!YoungerThan(note, kStartingGrace)) fs::remove(note, ec);
        continue;
      }
      JobFiles files = JobFilesOf(*script);
      files.runningNote = NativeText(note);
      jobs.push_back(std::move(files));
    }
  }
  for (fs::directory_iterator it(jobsFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != kOutputsSuffix) continue;
    fs::path script = it->path();
    script.replace_extension();
    jobs.push_back(JobFilesOf(NativeText(script)));
  }
  return jobs;
}

// The output of a running job that this job would write too; empty when none. Records of
// jobs that are gone are removed.
std::string RunningWriterOf(const fs::path& jobsFolder, const std::string& runningFolder,
                            const std::map<std::string, std::string>& outputByKey) {
  for (const JobFiles& files : RecordedJobs(jobsFolder, runningFolder)) {
    if (!JobStillRuns(files)) {
      // A job that ended well took its records with it and may have left a result for
      // its program to read; only one that was cut short leaves its outputs list.
      std::error_code ec;
      if (fs::exists(NativePath(files.outputsFile), ec))
        RemoveJobFiles(files);
      else if (!files.runningNote.empty())
        fs::remove(NativePath(files.runningNote), ec);
      continue;
    }
    const auto text = ReadWholeFile(files.outputsFile, 64 * 1024 * 1024);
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
  files.progressFile = runScript + kProgressSuffix;
  if (const std::string running = RunningJobsFolder(); !running.empty())
    files.runningNote = JoinPath(running, NoteNameOf(runScript), NativePathStyle());
  return files;
}

std::string RunningJobsFolder() {
  std::error_code ec;
#ifdef _WIN32
  // The temporary folder is the user's own on Windows.
  const std::string temp = TempFolder();
  if (temp.empty()) return {};
  const std::string folder = JoinPath(temp, "dunefold-running", PathStyle::Windows);
  fs::create_directories(NativePath(folder), ec);
  return fs::is_directory(NativePath(folder), ec) ? folder : std::string();
#else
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
#endif
}

bool JobStillRuns(const JobFiles& files) {
  // A job's script is there until its end.
  std::error_code ec;
  if (!fs::exists(NativePath(files.runScript), ec)) return false;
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
                             Dialect dialect, const std::vector<std::string>& outputs,
                             const std::string& userScriptBytes) {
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
  FileIdentityKeys keys;
  for (const auto& output : outputs) {
    const std::string key = keys.Of(output);
    outputByKey.emplace(key, output);
    record += key + "\n";
  }

  const std::string runningFolder = RunningJobsFolder();
  const FolderLock lock(NativePath(runningFolder.empty() ? jobsFolder : runningFolder));
  if (!lock.held()) {
    result.status = Status::Failure(lock.problem());
    return result;
  }
  if (const std::string busy = RunningWriterOf(NativePath(jobsFolder), runningFolder, outputByKey);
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
  if (!files.runningNote.empty()) {
    if (Status noted = CreateFileExclusively(files.runningNote, files.runScript); !noted) {
      RemoveJobFiles(files);
      result.status = noted;
      return result;
    }
  }
  // The copy for the user to read; the job does not depend on it.
  if (Status written = WriteFileAtomically(files.userScript,
                                           userScriptBytes.empty() ? scriptBytes : userScriptBytes);
      !written) {
    RemoveJobFiles(files);
    result.status = Status::Failure("The job script could not be written to " + files.userScript +
                                    ".\n" + written.message());
  }
  return result;
}

Status StopJob(const JobFiles& files) {
  const auto text = ReadWholeFile(files.pidFile, 64);
  long pid = 0;
  try {
    pid = text ? std::stol(*text) : 0;
  } catch (...) {
    pid = 0;
  }
  if (pid <= 0) return Status::Failure("The job's process is not known: " + files.pidFile);
#ifdef _WIN32
  // cmd passes no signal on to the tools it runs: the whole tree ends.
  const int status = RunAndWait({"taskkill", "/T", "/F", "/PID", std::to_string(pid)});
  if (status != 0 && ProcessAlive(pid))
    return Status::Failure("The job (process " + std::to_string(pid) + ") could not be stopped");
  return {};
#else
  // The terminal's command leads the job's process group; a process that leads none
  // (started some other way) is ended alone, never its starter's group.
  const auto target = static_cast<pid_t>(pid);
  const int sent = ::getpgid(target) == target ? ::kill(-target, SIGTERM) : ::kill(target, SIGTERM);
  if (sent != 0 && errno != ESRCH)
    return Status::Failure("The job (process " + std::to_string(pid) +
                           ") could not be stopped: " + std::strerror(errno));
  return {};
#endif
}

Status RecordJobProcess(const JobFiles& files, long processId) {
  return CreateFileExclusively(files.pidFile, std::to_string(processId));
}

void RemoveJobFiles(const JobFiles& files) {
  std::error_code ignored;
  for (const auto* path : {&files.pidFile, &files.outputsFile, &files.runScript, &files.resultFile,
                           &files.progressFile, &files.runningNote}) {
    if (!path->empty()) fs::remove(NativePath(*path), ignored);
  }
}

}  // namespace dunefold
