#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/result.h"
#include "jobs/job_files.h"
#include "jobs/job_plan.h"
#include "jobs/job_request.h"

namespace dunefold {

// The path of the job script in the program folder (go.bat or go.sh).
std::string JobScriptPath(const std::string& programFolder, Dialect dialect);

// The bytes of the script file: the text and one line end. A batch script is in the
// system's ANSI code page when its text fits it; any other is UTF-8 and starts with
// kBatchUtf8Start.
std::string JobScriptBytes(const std::string& scriptText, Dialect dialect);

// The stop for a batch script that only UTF-8 can hold, on a system whose command
// interpreter does not read UTF-8: kNameNotCarried and the first name it cannot carry.
Status CheckScriptCarried(const std::string& scriptText, Dialect dialect);

// How a job command ended.
struct JobOutcome {
  // UpToDate: a job that redoes only what changed found every output up to date, and
  // started nothing.
  enum class Kind { Delivered, Stopped, Failed, Cancelled, UpToDate };
  Kind kind = Kind::Delivered;
  std::string message;  // the stop message or the failure text
  // For a job that redoes only what changed: what it found (see UpdateSummaryText).
  std::string updateSummary{};
};

// What to do with outputs that exist already.
enum class ExistingOutputs {
  Stop,       // stop with "The output file exists already: <path>"
  Overwrite,  // replace them
  Skip,       // leave them and their sources out of the job
  Cancel,     // do nothing, say nothing (the user answered Cancel)
  Update,     // redo those older than their source, leave the others
};

// The checks a job that runs here makes against the files before it starts. A printed
// script gets none: its paths may belong to another machine.
struct JobChecks {
  bool againstFiles = false;
  // Asked once with every output that exists already; without it they stop the job.
  std::function<ExistingOutputs(const std::vector<PlannedOutput>& existing)> existing;
  // Redo only what changed, without asking (dunefold-cli --update); a job that does so
  // tells what it found also when no output exists yet.
  bool update = false;
};

// The steps both commands share, in their order: the empty-list test, the output
// folder normalised, the tag settings cleaned (Encode with tagging), the checks against
// the files (sources, outputs that are sources or shared, paths too long, outputs that
// exist already) and the output folder created, the builder, then the script handed to
// `deliver` with the outputs it writes (which writes and starts it, or prints it). The
// request is updated in place so the caller can show the normalised folder and the
// cleaned tag settings.
JobOutcome RunJobCommand(
    JobKind kind, JobRequest& request, const JobChecks& checks,
    const std::function<Status(const std::string& script,
                               const std::vector<PlannedOutput>& outputs)>& deliver);

// Writes the job's files (go.sh / go.bat, whole or not at all, and the job's own copy:
// see WriteJobFiles) and starts the job's copy; when it cannot start, the copy goes
// again. The failure text names the path. A started job's files go to `started`, for
// a caller that follows the job. go.sh / go.bat gets `userScriptText` when one is given
// (the same job without what only its follower reads).
Status RunJobScript(const std::string& programFolder, const std::string& scriptText,
                    Dialect dialect, Launcher& launcher,
                    const std::vector<PlannedOutput>& outputs = {}, JobFiles* started = nullptr,
                    const std::string& userScriptText = {});

}  // namespace dunefold
