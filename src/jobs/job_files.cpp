#include "jobs/job_files.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <system_error>

#include "common/files.h"
#include "common/process.h"
#include "common/text.h"
#include "jobs/job_files_system.h"
#include "jobs/job_plan.h"
#include "jobs/job_progress.h"
#include "jobs/script_dialect.h"

// What is the same on every system; the rest is in job_files_posix.cpp and
// job_files_win32.cpp.

namespace dunefold {

namespace fs = std::filesystem;
using job_files_system::FolderLock;
using job_files_system::ProcessAlive;
using job_files_system::YoungerThan;

namespace {

constexpr char kJobsFolder[] = "jobs";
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

std::string RandomHex() {
  static std::mt19937_64 engine{std::random_device{}()};
  const auto value = engine();
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 10; ++i) out += kDigits[(value >> (4 * i)) & 0xF];
  return out;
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

Result<JobFiles> WriteJobFiles(const std::string& programFolder, const std::string& scriptBytes,
                               Dialect dialect, const std::vector<std::string>& outputs,
                               const std::string& userScriptBytes) {
  using Written = Result<JobFiles>;
  const PathStyle style = NativePathStyle();
  const std::string scriptName(DialectFor(dialect).ScriptFileName());
  const std::string jobsFolder = JoinPath(programFolder, kJobsFolder, style);
  std::error_code ec;
  fs::create_directories(NativePath(jobsFolder), ec);
  if (!fs::is_directory(NativePath(jobsFolder), ec))
    return Written::Failure("The job folder " + jobsFolder + " cannot be created");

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
  if (!lock.held()) return Written::Failure(lock.problem());
  if (const std::string busy = RunningWriterOf(NativePath(jobsFolder), runningFolder, outputByKey);
      !busy.empty())
    return Written::Failure(std::string(kRunningJobWrites) + busy);
  SweepEndedJobs(jobsFolder);

  JobFiles files;
  const auto dot = scriptName.rfind('.');
  Status created = Status::Failure("No free name for the job script in " + jobsFolder);
  for (int attempt = 0; attempt < 20 && !created; ++attempt) {
    const std::string name = scriptName.substr(0, dot) + "-" + RandomHex() + scriptName.substr(dot);
    files.runScript = JoinPath(jobsFolder, name, style);
    created = CreateFileExclusively(
        files.runScript,
        RunCopyBytes(scriptBytes, dialect, std::string(kJobsFolder) + "\\" + name));
  }
  if (!created) return Written::Failure(created.message());
  files = JobFilesOf(files.runScript);
  files.userScript = JoinPath(programFolder, scriptName, style);
  const auto failed = [&](std::string message) {
    RemoveJobFiles(files);
    return Written::Failure(std::move(message));
  };
  if (Status written = CreateFileExclusively(files.outputsFile, record); !written)
    return failed(written.message());
  if (!files.runningNote.empty()) {
    if (Status noted = CreateFileExclusively(files.runningNote, files.runScript); !noted)
      return failed(noted.message());
  }
  // The copy for the user to read; the job does not depend on it.
  if (Status written = WriteFileAtomically(files.userScript,
                                           userScriptBytes.empty() ? scriptBytes : userScriptBytes);
      !written)
    return failed("The job script could not be written to " + files.userScript + ".\n" +
                  written.message());
  return files;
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
  Status stopped = job_files_system::StopProcessTree(pid);
  // Its tools are gone: a batch job's half-made files go at once.
  if (stopped) RemoveJobParts(files);
  return stopped;
}

Status RecordJobProcess(const JobFiles& files, long processId) {
  return CreateFileExclusively(files.pidFile, std::to_string(processId));
}

void RemoveJobParts(const JobFiles& files) {
  if (!files.runScript.ends_with(".bat")) return;
  const auto text = ReadWholeFile(files.outputsFile, 64 * 1024 * 1024);
  if (!text) return;
  std::error_code ec;
  const auto removeFile = [&ec](const fs::path& path) {
    if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
  };
  for (const std::string& output : Lines(*text)) {
    if (output.empty()) continue;
    removeFile(NativePath(BatchPartPath(output)));
    removeFile(NativePath(BatchDecodedAudio(output)));
    const fs::path stage = NativePath(BatchAlbumStage(output));
    if (!fs::is_directory(fs::symlink_status(stage, ec))) continue;
    std::vector<fs::path> tracks;
    for (fs::directory_iterator it(stage, ec), end; !ec && it != end; it.increment(ec))
      tracks.push_back(it->path());
    for (const auto& track : tracks) removeFile(track);
    // Only when empty: what the job did not put there stays.
    fs::remove(stage, ec);
  }
}

void RemoveJobFiles(const JobFiles& files) {
  RemoveJobParts(files);
  std::error_code ignored;
  for (const auto* path : {&files.pidFile, &files.outputsFile, &files.runScript, &files.resultFile,
                           &files.progressFile, &files.runningNote}) {
    if (!path->empty()) fs::remove(NativePath(*path), ignored);
  }
  if (!files.progressFile.empty())
    for (const std::string& worker : ProgressFiles(files.progressFile))
      fs::remove(NativePath(worker), ignored);
}

}  // namespace dunefold
