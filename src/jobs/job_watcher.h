#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "jobs/job_files.h"
#include "jobs/job_request.h"
#include "jobs/job_result.h"

namespace dunefold {

// A job that a front end started and waits to hear from.
struct WatchedJob {
  JobFiles files;
  JobKind kind = JobKind::Encode;
  std::vector<std::string> unitLabels;  // the job's units in list order
};

// A job that ended: its report, or none when it ended without writing one (killed, or
// its terminal closed), with why the result could not be read.
struct EndedJob {
  WatchedJob job;
  std::optional<JobReport> report;
  std::string problem;
};

// Follows the jobs a front end started, without a thread of its own: the window polls
// it now and then (a timer), so it stays usable meanwhile. A job has ended once its
// result is complete, or once its process is gone. The result file is removed once
// read, and the job's other files too when its process is gone; what a terminal still
// shows (the pause at the end) then cleans up after itself.
class JobWatcher {
 public:
  // How the watcher learns whether a job's process still runs; the real test by
  // default, a fake in tests.
  using StillRuns = std::function<bool(const JobFiles&)>;
  explicit JobWatcher(StillRuns stillRuns = JobStillRuns);

  void Watch(WatchedJob job);
  // The jobs that ended since the last poll, in the order they were started.
  std::vector<EndedJob> Poll();
  std::size_t Watching() const { return jobs_.size(); }

 private:
  StillRuns stillRuns_;
  std::vector<WatchedJob> jobs_;
};

}  // namespace dunefold
