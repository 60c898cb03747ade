#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "jobs/job_request.h"

namespace dunefold {

// Stop messages of the checks made against the files themselves before a job runs.
inline constexpr std::string_view kSourceMissing = "The source file is missing: ";
inline constexpr std::string_view kSourceNotRegular = "The source is not a regular file: ";
inline constexpr std::string_view kTwoSourcesOneOutput =
    "Two sources would write the same output file: ";
inline constexpr std::string_view kOutputExists = "The output file exists already: ";
inline constexpr std::string_view kPathTooLong = "The output path is too long for this system: ";
inline constexpr std::string_view kSourcePathTooLongForLame =
    "The source path is too long for LAME in a gapless job: ";
inline constexpr std::string_view kOutputIsFolder = "The output file is a folder: ";
inline constexpr std::string_view kOutputFolderNotCreated = "The output folder cannot be created: ";
inline constexpr std::string_view kRunningJobWrites = "A running job is writing ";

// One file that a job writes, with the row it comes from.
struct PlannedOutput {
  std::size_t entry = 0;  // index into the request's entries
  std::string source;
  std::string output;
};

// Whether the encode builder has a line for a source of this name: its extension is one
// of the known formats, whatever the letter case.
bool IsEncodableName(std::string_view fileName);

// The files the job will write, in list order: an encode writes an MP3 for every
// encodable source (gapless albums too: LAME names each after its track), a decode a
// WAV for every source. The request's output folder is normalised already.
std::vector<PlannedOutput> PlanOutputs(JobKind kind, const JobRequest& request);

// What the checks found: a stop message, or the outputs that exist already.
struct FileCheckReport {
  std::string stopMessage;
  std::vector<PlannedOutput> existing;
};

// The checks that need the files themselves (so not for a printed script, which may
// belong to another machine): every source is an existing regular file, no output is
// its source or another source's output (compared by what the names lead to, not by
// their spelling), no output path is longer than the system takes, and which outputs
// exist already. Only the native dialect is checked against this system's files.
FileCheckReport CheckJobFiles(JobKind kind, const JobRequest& request);

// Takes out the rows whose outputs are listed (the user chose to keep those files); an
// album separator left with no track before it goes too.
void DropEntriesOf(const std::vector<PlannedOutput>& outputs, JobRequest& request);

// Creates the output folder with its missing parents; the failure names the folder and
// the reason.
Status CreateOutputFolderReporting(const std::string& folder);

// The form of a path that two spellings of one file share: absolute, with "." and ".."
// and the symbolic links of its existing part resolved; letter case folded on Windows.
std::string FileIdentityKey(const std::string& path);

// The path a sh job makes an output under when the usual hidden .NAME.part-PID beside
// it would be longer than this system takes: a hidden name no longer than the output's
// own, told apart from every other by a digest of the output's name. Empty when the
// usual name fits.
std::string ShortWorkingPath(const std::string& outputPath);

// FileIdentityKey for many paths at once, with the same keys: each folder is resolved
// once, so a file in a folder seen before costs one look at the file itself (a library
// of many files in few folders is checked many times faster).
class FileIdentityKeys {
 public:
  std::string Of(const std::string& path);

 private:
  std::map<std::string, std::string> folders_;
};

// The question put to the user before outputs that exist already are touched: how
// many, and the first few of them.
std::string ExistingOutputsQuestion(const std::vector<PlannedOutput>& existing);

// What the end of a job reports: "12 files: 11 done, 1 failed", then each failed
// source on a line of its own.
std::string JobSummaryText(std::size_t files, const std::vector<std::string>& failedSources);

// The outputs a finished job did not make: missing, empty, or not written since the
// job started (the time as the file system keeps it). Used where the script itself
// cannot report (the batch dialect keeps its plain lines).
std::vector<PlannedOutput> OutputsNotMade(const std::vector<PlannedOutput>& outputs,
                                          std::filesystem::file_time_type jobStart);

}  // namespace dunefold
