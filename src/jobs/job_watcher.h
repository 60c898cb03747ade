#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jobs/job_files.h"
#include "jobs/job_plan.h"
#include "jobs/job_request.h"
#include "jobs/job_result.h"

namespace dunefold {

// A job that a front end started and waits to hear from.
struct WatchedJob {
  JobFiles files;
  JobKind kind = JobKind::Encode;
  std::vector<std::string> unitLabels;  // the job's units in list order
  std::vector<std::size_t> unitFiles;   // how many files each makes (empty: one each)
  // A job that writes no result (a batch job run a unit at a time keeps its plain
  // lines) is judged by its outputs once its process is gone: each must be there, hold
  // bytes and have been written since the job started.
  bool writesResult = true;
  std::vector<PlannedOutput> outputs;
  // Sources of no known kind in such a job: they make nothing, so they failed.
  std::vector<std::string> unreadableSources;
  std::filesystem::file_time_type startedAt{};
};

// A job that ended: its report, or none when it ended without writing one (killed, or
// its terminal closed), with why the result could not be read.
struct EndedJob {
  WatchedJob job;
  std::optional<JobReport> report;
  std::string problem;
  // The job's progress file as it was when its end was told (see job_progress.h).
  std::string progress{};
};

// Follows the jobs a front end started, without a thread of its own: the window polls
// it now and then (a timer), so it stays usable meanwhile. A job has ended once its
// result is complete, or once its process is gone. The result file is removed once
// read, and the job's other files once its process is gone: a terminal that still shows
// its pause removes them itself when the user lets it end, but not when its window is
// closed, so such a job is kept an eye on until then.
class JobWatcher {
 public:
  // How the watcher learns whether a job's process still runs; the real test by
  // default, a fake in tests.
  using StillRuns = std::function<bool(const JobFiles&)>;
  explicit JobWatcher(StillRuns stillRuns = JobStillRuns);

  void Watch(WatchedJob job);
  // The jobs that ended since the last poll, in the order they were started.
  std::vector<EndedJob> Poll();
  // Jobs whose end is still to be told.
  std::size_t Watching() const { return jobs_.size(); }
  // Whether polling still has work: jobs to tell, or told ones whose process lingers.
  bool Busy() const { return !jobs_.empty() || !lingering_.empty(); }

 private:
  StillRuns stillRuns_;
  std::vector<WatchedJob> jobs_;
  std::vector<JobFiles> lingering_;
};

}  // namespace dunefold
