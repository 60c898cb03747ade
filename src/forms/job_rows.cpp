/*
 * Follows the main window's own job row by row: Started maps the request's entries onto list rows
 * and marks the rows left out, Follow reads progress on each poll, Ended takes the whole progress
 * file and builds the stop summary, and Show pushes row statuses, the progress bar and the title
 * to the view. The job stays after it ends, so Reason serves failed rows' log tails until
 * ListEdited hides the rows or another job starts.
 */
#include "forms/job_rows.h"

#include <fstream>

#include "common/files.h"
#include "jobs/job_script_context.h"

namespace dunefold {

namespace {

// The lines of a failed file's log that its tool tip shows.
constexpr std::size_t kReasonLines = 8;
// Only the last kReasonBytes of a log are read, so a long log costs no more than that to scan.
constexpr std::size_t kReasonBytes = 4096;

std::string StatusOf(const JobProgress::Row& row) {
  std::string text(RowStateText(row.state));
  if (row.percent) text += " " + std::to_string(*row.percent) + "%";
  return text;
}

// The last lines of a file, at most kReasonLines of them, empty ones and the lines of
// dashes that the job draws between files left out.
std::string LastLines(const std::string& path) {
  // Opened at the end so tellg gives the file size; a log that cannot be opened gives no reason.
  std::ifstream in(NativePath(path), std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  const auto tailBytes = static_cast<std::streamoff>(kReasonBytes);
  const std::streamoff from = size > tailBytes ? size - tailBytes : 0;
  in.seekg(from);
  std::string text(static_cast<std::size_t>(size - from), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line that a counter kept writing over shows what was written last.
    if (const auto cr = line.rfind('\r'); cr != std::string::npos) line.erase(0, cr + 1);
    // Empty lines and lines of only dashes have no non-dash character and are dropped.
    if (line.find_first_not_of('-') != std::string::npos) lines.push_back(std::move(line));
    start = end + 1;
  }
  if (from > 0 && !lines.empty()) lines.erase(lines.begin());  // cut at its start
  std::string reason;
  // Example: with 11 kept lines the loop starts at index 3 and joins the last 8 with newlines.
  for (std::size_t i = lines.size() > kReasonLines ? lines.size() - kReasonLines : 0;
       i < lines.size(); ++i)
    reason += (reason.empty() ? "" : "\n") + lines[i];
  return reason;
}

}  // namespace

std::vector<std::size_t> JobFileRows(const std::vector<SourceEntry>& listed,
                                     const JobRequest& request) {
  std::vector<std::size_t> rows;
  std::size_t next = 0;
  for (const SourceEntry& entry : request.entries) {
    if (entry.IsAlbumSeparator()) continue;
    // The scan only moves forward, so a repeated entry matches the next listed row with the same
    // text and folder.
    while (next < listed.size() &&
           !(listed[next].text == entry.text && listed[next].folder == entry.folder))
      ++next;
    // An entry not found after the previous match stops the mapping, so later entries get no rows.
    if (next == listed.size()) break;
    rows.push_back(next++);
  }
  return rows;
}

JobRows::JobRows(JobRowsView& view, StopJobFunction stopJob)
    : view_(view), stopJob_(std::move(stopJob)) {}

void JobRows::Started(JobKind kind, const std::vector<SourceEntry>& listed,
                      const JobRequest& request, bool leftOutUpToDate, const JobFiles& files,
                      Clock::time_point now, const std::vector<std::string>& problems) {
  const std::vector<std::size_t> rows = JobFileRows(listed, request);
  JobProgress progress(listed.size(), rows);
  std::vector<bool> inJob(listed.size(), false);
  for (const std::size_t row : rows) inJob[row] = true;
  std::vector<std::string> leftOut(listed.size());
  for (std::size_t row = 0; row < listed.size(); ++row) {
    // Only rows the job left out are marked; album separators get no state, and rows beyond the
    // end of problems count as usable.
    if (inJob[row] || listed[row].IsAlbumSeparator()) continue;
    // An unusable file is no file of the job: it neither counts nor waits.
    if (row < problems.size() && !problems[row].empty())
      leftOut[row] = problems[row];
    else
      progress.MarkRow(row, leftOutUpToDate ? RowState::UpToDate : RowState::Skipped);
  }
  // Starting a job replaces any earlier followed job, its reasons and problems included.
  job_.emplace(Followed{kind, files, std::move(progress), JobProgressReader(files.progressFile)});
  job_->reasons.resize(listed.size());
  job_->problems = std::move(leftOut);
  running_ = true;
  view_.SetStopAvailable(true);
  Show(now, true);
}

std::optional<std::string> JobRows::Follow(Clock::time_point now) {
  if (!Following()) return std::nullopt;
  job_->reader.Follow(job_->progress, now);
  ReadPercents(job_->progress, job_->files.runScript);
  Show(now, true);
  std::string status = job_->progress.StatusText(now);
  // Only a changed status text is returned, so callers touch the status line just when it differs.
  if (status == job_->lastStatus) return std::nullopt;
  job_->lastStatus = status;
  return status;
}

void JobRows::ListEdited() {
  // Clearing once is enough: later Show calls skip ShowRowStatuses while rowsShown is false.
  if (!job_ || !job_->rowsShown) return;
  job_->rowsShown = false;
  view_.ShowRowStatuses({});
}

std::optional<std::string> JobRows::Ended(const std::string& progress, bool hasReport,
                                          Clock::time_point now) {
  if (!Following()) return std::nullopt;
  // Lines read before are taken again without effect: a file moves on, never back.
  (void)job_->progress.Take(progress, now);
  job_->progress.JobEnded();
  // Clearing running_ makes Following false, so later Follow, Stop and Ended calls do nothing,
  // while job_ stays for Reason.
  running_ = false;
  view_.SetStopAvailable(false);
  Show(now, false);
  // No summary when the job was not stopped by the user or wrote a report of its own.
  if (!job_->stopRequested || hasReport) return std::nullopt;
  std::size_t done = 0;
  std::size_t failed = 0;
  std::size_t stopped = 0;
  std::size_t notRun = 0;
  // Skipped and up-to-date rows count as done; rows in any other state count toward none of the
  // four.
  for (const auto& row : job_->progress.Rows()) {
    switch (row.state) {
      case RowState::Done:
      case RowState::Skipped:
      case RowState::UpToDate:
        ++done;
        break;
      case RowState::Failed:
        ++failed;
        break;
      case RowState::Stopped:
        ++stopped;
        break;
      case RowState::NotRun:
        ++notRun;
        break;
      default:
        break;
    }
  }
  std::string text = job_->kind == JobKind::Encode ? "Encode stopped: " : "Decode stopped: ";
  text += std::to_string(done) + " done";
  if (failed > 0) text += ", " + std::to_string(failed) + " failed";
  if (stopped > 0) text += ", " + std::to_string(stopped) + " stopped";
  if (notRun > 0) text += ", " + std::to_string(notRun) + " not run";
  return text + ".";
}

Status JobRows::Stop() {
  if (!Following()) return {};
  // The flag is set even when the stop call fails, so Ended still gives the stopped summary.
  job_->stopRequested = true;
  return stopJob_(job_->files);
}

std::string JobRows::Reason(std::size_t row) const {
  if (!job_ || !job_->rowsShown || row >= job_->reasons.size()) return {};
  // A failed row's log tail comes first; otherwise the row's unusable reason, which is empty for
  // other rows.
  return job_->reasons[row].empty() ? job_->problems[row] : job_->reasons[row];
}

RowStatus StatusShown(const SourceEntry& row, const RowStatus& fromJob) {
  if (!fromJob.text.empty()) return fromJob;
  // A file found unusable when it joined the list shows as such until a job says more of it.
  if (!row.problem.empty()) return {std::string(kUnusableRowText), row.problem};
  return {};
}

void JobRows::Show(Clock::time_point now, bool running) {
  const JobProgress& progress = job_->progress;
  std::vector<RowStatus> statuses;
  statuses.reserve(progress.Rows().size());
  for (std::size_t i = 0; i < progress.Rows().size(); ++i) {
    const auto& row = progress.Rows()[i];
    std::string& reason = job_->reasons[i];
    // A unit's log is kept when it failed; a job run one file at a time keeps none.
    if (row.state == RowState::Failed && reason.empty()) {
      // The log is named from the run script and unit, e.g. run script R and unit 3 give
      // "R.3.log"; an empty or unreadable log falls back to kNoLogReason, so each failed row is
      // read once.
      if (row.unit != 0)
        reason = LastLines(job_->files.runScript + "." + std::to_string(row.unit) + ".log");
      if (reason.empty()) reason = kNoLogReason;
    }
    // Rows left out as unusable stay in state None and show the unusable text with their problem.
    if (row.state == RowState::None && !job_->problems[i].empty())
      statuses.push_back({std::string(kUnusableRowText), job_->problems[i]});
    else
      statuses.push_back({StatusOf(row), reason});
  }
  // Reasons are still read while the rows are hidden, but only the progress bar and the title
  // reach the view.
  if (job_->rowsShown) view_.ShowRowStatuses(statuses);
  if (running) {
    view_.ShowJobProgress(progress.Ended(), progress.Files());
    view_.SetWindowTitle(progress.StatusText(now) + " - " + std::string(kWindowTitle));
  } else {
    view_.ShowJobProgress(0, 0);
    view_.SetWindowTitle(std::string(kWindowTitle));
  }
}

}  // namespace dunefold
