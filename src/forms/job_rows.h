#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "jobs/job_files.h"
#include "jobs/job_progress.h"
#include "jobs/job_request.h"
#include "jobs/job_result.h"
#include "sources/source_list.h"

namespace dunefold {

// What the list's status column shows for one row: its state ("encoding 42%") and, for a
// row that failed, why (the last lines of its log) in its tool tip.
struct RowStatus {
  std::string text;
  std::string tip;
  bool operator==(const RowStatus&) const = default;
};

// The parts of the main window that follow the window's own job.
class JobRowsView {
 public:
  virtual ~JobRowsView() = default;
  // The status column, a status per row of the list (empty where no job touched it).
  virtual void ShowRowStatuses(const std::vector<RowStatus>& rows) = 0;
  // The progress bar: `ended` files of `files`; hidden when `files` is 0.
  virtual void ShowJobProgress(std::size_t ended, std::size_t files) = 0;
  virtual void SetWindowTitle(const std::string& title) = 0;
  // Encode turns into Stop while the job runs, and back.
  virtual void SetStopAvailable(bool available) = 0;
};

// What the list shows of a row whose file cannot be used, its reason in the tool tip.
inline constexpr std::string_view kUnusableRowText = "cannot be used";

// The widest texts of the status column, which is made as wide as they need.
inline constexpr std::string_view kWidestStatusTexts[] = {"encoding 100%", "cannot be used",
                                                          "up to date"};

// The status a row shows: what the job made of it, else why its file cannot be used
// (found when it joined the list), else nothing.
RowStatus StatusShown(const SourceEntry& row, const RowStatus& fromJob);

// The window's title, alone or after what the job it follows has come to.
inline constexpr std::string_view kWindowTitle = "DUNEFOLD";
// Shown for a failed row whose job kept no log of it (its tools wrote to the terminal).
inline constexpr std::string_view kNoLogReason = "Its tools' output is in the job's terminal.";

// The rows of the list while the window's own job runs: each file's state from the
// job's progress file (and its percentage from its log), the progress bar, the status
// text and the title, and Stop. Rows are the list's rows as the job was started.
class JobRows {
 public:
  using Clock = JobProgress::Clock;
  using StopJobFunction = std::function<Status(const JobFiles&)>;

  JobRows(JobRowsView& view, StopJobFunction stopJob);

  // A job the window started from the list's rows `listed`, built from `request` (the
  // rows it left out were skipped, or up to date when `leftOutUpToDate`, or cannot be
  // used when `problems`, one per listed row, names why).
  void Started(JobKind kind, const std::vector<SourceEntry>& listed, const JobRequest& request,
               bool leftOutUpToDate, const JobFiles& files, Clock::time_point now,
               const std::vector<std::string>& problems = {});
  bool Following() const { return job_ && running_; }
  bool Follows(const JobFiles& files) const {
    return Following() && job_->files.runScript == files.runScript;
  }
  // Reads what the job wrote since the last look; the status text ("5 of 12 done, about
  // 1:20 left"), or none when no job is followed.
  std::optional<std::string> Follow(Clock::time_point now);
  // The job has ended; `progress` is its whole progress file. The end line, when the
  // user stopped the job and it told no result of its own ("Encode stopped: 3 done, 1
  // stopped, 8 not run."); else none.
  std::optional<std::string> Ended(const std::string& progress, bool hasReport,
                                   Clock::time_point now);
  // Ends the job and its tools; the rows keep saying which files were done.
  Status Stop();
  // Rows were removed from the list or moved: its rows are no longer the job's, and the
  // status column is cleared (the progress bar and the title go on).
  void ListEdited();
  // Why a row failed, for its tool tip and a double click; empty for any other row.
  std::string Reason(std::size_t row) const;

 private:
  struct Followed {
    JobKind kind = JobKind::Encode;
    JobFiles files;
    JobProgress progress;
    JobProgressReader reader;
    bool stopRequested = false;
    std::vector<std::string> reasons{};   // of the rows that failed, read once
    std::vector<std::string> problems{};  // of the rows left out as unusable
    bool rowsShown = true;
    std::string lastStatus{};
  };
  void Show(Clock::time_point now, bool running);

  JobRowsView& view_;
  StopJobFunction stopJob_;
  // The job started last; once it ended, its rows stay for their reasons.
  std::optional<Followed> job_;
  bool running_ = false;
};

// The list rows of the job's files in the job's order: the request's sources matched, in
// order, against the rows the list held (the job leaves rows out but never reorders them).
std::vector<std::size_t> JobFileRows(const std::vector<SourceEntry>& listed,
                                     const JobRequest& request);

}  // namespace dunefold
