#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/job_request.h"

namespace dunefold {

// How one unit of a job went, as its result file tells.
struct UnitResult {
  enum class State { Done, Failed, NotRun };
  std::size_t index = 0;  // from 1, in list order
  State state = State::Done;
  std::string seconds;  // as written; "-" where the job could not time it
  std::string log;      // the log a failed unit leaves
  bool operator==(const UnitResult&) const = default;
};

// The result file of a job (see JobFiles::resultFile). A job whose units run one after
// another has no unit lines; it names the sources that failed instead
// ("failed-source PATH", in list order).
struct JobReport {
  std::vector<UnitResult> units;
  std::vector<std::string> failedSources;
  std::optional<std::size_t> files;      // files made or tried (sh jobs)
  std::optional<std::size_t> unitCount;  // "units N" (batch jobs)
  std::size_t failed = 0;
  int status = 0;
  bool operator==(const JobReport&) const = default;
};

// The report, or why the text is none: a job writes "status" last, so a text without it
// is one still being written (or cut short). Lines ending in CR LF are taken too, and
// lines of a kind this reader does not know are skipped.
struct JobReportRead {
  std::optional<JobReport> report;
  std::string problem;
};
JobReportRead ParseJobResult(std::string_view text);

// What the window tells of a job that ended: how many files were done (a gapless album
// counts its tracks), which failed in list order (by the labels the job's terminal gave
// their units), and where their logs are. `labels` are the job's units in list order and
// `unitFiles` how many files each makes (empty: one each); `programFolder` completes a
// log path a batch job wrote from there. Without a report, the job ended without telling.
std::string JobEndSummary(JobKind kind, const std::vector<std::string>& labels,
                          const std::optional<JobReport>& report, const std::string& programFolder,
                          const std::vector<std::size_t>& unitFiles = {});

// How many files each unit of a job makes, in list order: one per source, or an album's
// tracks.
std::vector<std::size_t> JobUnitFiles(JobKind kind, const JobRequest& request);

// The labels of a job's units in list order, as its terminal names them: each source's
// name, or for a gapless job each album's first track and how many follow.
std::vector<std::string> JobUnitLabels(JobKind kind, const JobRequest& request);

}  // namespace dunefold
