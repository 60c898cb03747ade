#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/host.h"
#include "common/result.h"

namespace dunefold {

// The files of one job while it runs, in the "jobs" folder of the program folder: the
// script it runs (a copy of go.sh / go.bat under a name of its own, so that two jobs
// started at once each run their own), the list of the files it writes, and the id of
// the process that runs it. A job whose process is gone leaves nothing that counts.
struct JobFiles {
  std::string runScript;   // the script this job runs
  std::string userScript;  // go.sh / go.bat, the last job's script for the user to read
  std::string outputsFile;
  std::string pidFile;
  // How the job went, for a front end to read once it has ended; written by a job whose
  // units run several at a time. Lines of text:
  //   dunefold-result 1
  //   unit I done SECONDS            (one line per unit, in list order, I from 1)
  //   unit I failed SECONDS LOGPATH  (the log of a failed unit stays)
  //   unit I not-run                 (a unit no worker finished)
  //   files N / failed N / status S  (files made or tried, those that failed, exit status)
  // A batch job writes "-" for SECONDS, a LOGPATH from the program folder, and
  // "units N" in place of "files N".
  std::string resultFile;
  // Each file's start and end while the job runs, a line each, appended as they come,
  // for a front end to follow (see job_progress.h); written by a job that a front end
  // started.
  std::string progressFile;
  // The job's note in the folder of running jobs that every job of this user looks
  // into, wherever its program folder is: the path of the script it runs.
  std::string runningNote;
};

// Writes go.sh / go.bat (replaced whole; `userScriptBytes` when given, else the same
// bytes) and this job's own copy and outputs list. The copy of a batch script converts
// itself with win2dos rather than go.bat. Fails with "A running job is writing <path>"
// when a job that still runs writes one of the outputs, whichever program folder it was
// started from; records of jobs whose process is gone are removed on the way.
Result<JobFiles> WriteJobFiles(const std::string& programFolder, const std::string& scriptBytes,
                               Dialect dialect, const std::vector<std::string>& outputs,
                               const std::string& userScriptBytes = {});

// Records the process that runs the job (the caller itself when it waits for the job).
Status RecordJobProcess(const JobFiles& files, long processId);

// Ends a running job and every tool it started, as an interruption does: on POSIX the
// process group that its recorded process leads (SIGTERM, so that the job removes the
// file it was making), on Windows the recorded process's tree.
Status StopJob(const JobFiles& files);

// Removes the job's own files (not go.sh / go.bat, nor the logs of its failed units),
// and what a batch job cut short left beside its outputs (see RemoveJobParts). Called
// once the job has ended.
void RemoveJobFiles(const JobFiles& files);

// Removes the files that a batch job, ended before it finished them, left under the
// names it makes its outputs under (see BatchPartPath): the part and the decoder's
// audio of each output its list names, and the album folder an output would begin,
// with the tracks in it. Only names made from the job's own outputs are touched, only
// files (a folder or link of such a name stays), and nothing of an sh job, whose own
// trap removes its parts. Called once the job has ended.
void RemoveJobParts(const JobFiles& files);

// The files of the job that runs this copy of the script.
JobFiles JobFilesOf(const std::string& runScript);

// Whether the job still runs: its recorded process lives, or it has not recorded one
// yet and was written moments ago (a terminal takes a while to come up).
bool JobStillRuns(const JobFiles& files);

// Removes what ended jobs left in the jobs folder that nobody came for: a result no
// program read within a day, the logs of failed units after a week, and a unit state
// folder a killed job left. Files of jobs whose script is still there stay.
void SweepEndedJobs(const std::string& jobsFolder);

// The folder where every job of this user notes itself while it runs, so that jobs
// started from different program folders see each other's outputs:
// $XDG_RUNTIME_DIR/dunefold, else dunefold-UID in the temporary folder (private to the
// user; on Windows the user's own temporary folder). Empty when there is none that is
// safe to use; then each program folder's jobs folder serves alone.
std::string RunningJobsFolder();

// The current process's id.
long CurrentProcessId();

}  // namespace dunefold
