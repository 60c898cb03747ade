#pragma once

// Outputs that keep the tree of their sources, and jobs that redo only what changed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "jobs/job_plan.h"
#include "jobs/job_request.h"

namespace dunefold {

// The cover pictures that players look for beside the tracks of an album; copied beside
// the outputs of a tree, in this order, when missing there.
inline constexpr std::string_view kCoverImageNames[] = {"folder.jpg", "cover.jpg", "cover.png",
                                                        "front.jpg"};
// Follows "2 MP3 files" in the summary of a job that redoes only what changed.
inline constexpr std::string_view kWithoutSourceAnyMore =
    " under the output folder without a source any more (left alone):";

// The folder an entry's output goes to: beside its source for the placeholder, else the
// output folder, under which a file from a folder's tree takes its place in that tree.
std::string OutputFolderFor(const JobRequest& request, const SourceEntry& entry);

// Leaves out the rows of folder trees that lie inside the job's output folder (the
// outputs of an earlier run of the same job, which would otherwise be encoded again
// into an ever deeper copy); when the output folder holds the dropped folder, only those
// in the copy of the tree made under it. Returns how many rows went.
std::size_t LeaveOutOutputTree(JobRequest& request);

// Leaves out the rows of folder trees whose file is an output of the job: the MP3s (WAVs
// of a decode) that an earlier run made beside their sources, those whose source is gone
// since, and a tree's own MP3s whose outputs would be themselves. Read as sources, they
// would stop every run of the job as outputs that replace their sources; left out, an
// update lists those without a source like any other. Returns how many rows went.
std::size_t LeaveOutOutputsOfOtherRows(JobKind kind, JobRequest& request);

// What a job that redoes only what changed finds against the files.
struct UpdatePlan {
  std::size_t files = 0;                // every output the job would make
  std::size_t fresh = 0;                // outputs that are not there yet
  std::size_t changed = 0;              // outputs older than their source (or empty)
  std::vector<PlannedOutput> upToDate;  // outputs not older than their source: left
  // Files with the outputs' extension under the output trees that no source of the job
  // maps to; listed for the user, never removed.
  std::vector<std::string> orphans;
};

// Sorts the job's outputs. An output is up to date when it exists, is not empty and is
// not older than its source. A gapless album is left only when all its tracks are up to
// date, and redone whole otherwise (its tracks come from one call).
UpdatePlan PlanUpdate(JobKind kind, const JobRequest& request);

// "1,204 files: 12 new, 3 changed, 1,189 up to date", then the orphans, one a line,
// after a line that says what they are.
std::string UpdateSummaryText(const UpdatePlan& plan, JobKind kind);

// A count as people read it: 1,204.
std::string GroupedCount(std::size_t count);

// Creates the output folder and every folder of the trees the job's outputs go to.
Status CreateOutputFolders(JobKind kind, const JobRequest& request);

// Copies the cover pictures beside the sources of folder trees beside their outputs,
// where no file of that name is yet. A copy takes its name only when it is complete and
// never replaces a file; one that cannot be made is passed over (the pictures are a
// courtesy, not part of the job).
void CopyCoverImages(const JobRequest& request);

}  // namespace dunefold
