#include "jobs/job_watcher.h"

#include <filesystem>
#include <system_error>

#include "common/files.h"
#include "jobs/job_progress.h"

namespace dunefold {

namespace {

// Far more than any result holds: a line per unit.
constexpr std::size_t kMaxResultBytes = 16 * 1024 * 1024;
// Two lines per file.
constexpr std::size_t kMaxProgressBytes = 64 * 1024 * 1024;

JobReportRead ReadResult(const JobFiles& files) {
  const auto text = ReadWholeFile(files.resultFile, kMaxResultBytes);
  if (!text) return {std::nullopt, "no result was written"};
  return ParseJobResult(*text);
}

// What the outputs of a job that writes no result tell of it.
JobReport ReportFromOutputs(const WatchedJob& job) {
  JobReport report;
  for (const PlannedOutput& missing : OutputsNotMade(job.outputs, job.startedAt))
    report.failedSources.push_back(missing.source);
  report.failedSources.insert(report.failedSources.end(), job.unreadableSources.begin(),
                              job.unreadableSources.end());
  report.files = job.outputs.size() + job.unreadableSources.size();
  report.failed = report.failedSources.size();
  report.status = report.failed == 0 ? 0 : 1;
  return report;
}

void RemoveResult(const JobFiles& files) {
  std::error_code ignored;
  std::filesystem::remove(NativePath(files.resultFile), ignored);
}

}  // namespace

JobWatcher::JobWatcher(StillRuns stillRuns) : stillRuns_(std::move(stillRuns)) {}

void JobWatcher::Watch(WatchedJob job) { jobs_.push_back(std::move(job)); }

std::vector<EndedJob> JobWatcher::Poll() {
  std::erase_if(lingering_, [this](const JobFiles& files) {
    if (stillRuns_(files)) return false;
    RemoveJobFiles(files);
    return true;
  });
  std::vector<EndedJob> ended;
  std::vector<WatchedJob> running;
  for (WatchedJob& job : jobs_) {
    // Whether it runs is asked before the result is read: a job writes its result
    // before it ends, so a job found gone has written all it ever will.
    const bool runs = stillRuns_(job.files);
    JobReportRead read = ReadResult(job.files);
    if (!read.report && !runs && !job.writesResult) read = {ReportFromOutputs(job), {}};
    if (!read.report && runs) {
      running.push_back(std::move(job));
      continue;
    }
    std::string progress = ReadAllProgress(job.files.progressFile, kMaxProgressBytes);
    if (runs) {
      RemoveResult(job.files);
      lingering_.push_back(job.files);
    } else {
      RemoveJobFiles(job.files);
    }
    ended.push_back(
        {std::move(job), std::move(read.report), std::move(read.problem), std::move(progress)});
  }
  jobs_ = std::move(running);
  return ended;
}

}  // namespace dunefold
