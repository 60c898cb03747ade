#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dunefold {

// The progress file of a job (see JobFiles::progressFile): a line as each file starts
// and as it ends, appended as they come, each written in one piece and ended by a line
// end (CR LF taken too). A file is named by its number in the job's list, from 1:
//   start FILE UNIT    (UNIT: the unit whose log holds its tools' output; 0 for none)
//   end FILE STATE     (STATE: done, failed, skipped or up-to-date)
// Lines of a kind this reader does not know are skipped.

// Where one row of the list stands in a job.
enum class RowState {
  None,  // not a file of the job (an album separator)
  Waiting,
  Encoding,
  Done,
  Failed,
  Skipped,   // left out of the job: its output exists already and stays
  UpToDate,  // left out of the job: its output is newer than its source
  Stopped,   // begun, and cut short when the job ended or was stopped
  NotRun,    // the job ended before it came to the file
};

// The text of the status column for the state (empty for None).
std::string_view RowStateText(RowState state);

// The share of a file LAME has encoded, in percent, from its frame counter in the text
// it writes ("  1500/8000   (19%)|..."), the last one the text holds; none when it holds
// none.
std::optional<int> LamePercent(std::string_view logText);

class JobProgress {
 public:
  using Clock = std::chrono::steady_clock;

  struct Row {
    RowState state = RowState::None;
    std::optional<int> percent;  // while encoding, when its tool tells it
    std::size_t unit = 0;        // the unit whose log holds its tools' output; 0 for none
    bool unitOfItsOwn = false;   // the unit makes this file alone
  };

  // `rowCount` rows, of which the job's files are `jobRows` (the row of file 1 first);
  // rows of neither stay None until marked.
  JobProgress(std::size_t rowCount, std::vector<std::size_t> jobRows);

  // A row left out of the job (Skipped or UpToDate).
  void MarkRow(std::size_t row, RowState state);
  // Takes the complete lines at the start of the text and returns the bytes they take,
  // so that the caller keeps a line being written for later.
  std::size_t Take(std::string_view text, Clock::time_point now);
  void SetPercent(std::size_t row, int percent);
  // The job has ended: a file begun and not ended was stopped, one not begun was not run.
  void JobEnded();

  const std::vector<Row>& Rows() const { return rows_; }
  std::size_t Files() const;   // rows that are files of the list
  std::size_t Ended() const;   // files that reached an end (every state but the waiting ones)
  std::size_t Failed() const;  // failed, stopped or not run
  // "5 of 12 done, about 1:20 left": the files done (skipped and up to date ones too),
  // those that failed when there are any, and the time left as the files ended so far
  // took (told once one has ended and some are left).
  std::string StatusText(Clock::time_point now) const;

 private:
  void Apply(std::string_view line, Clock::time_point now);

  std::vector<Row> rows_;
  std::vector<std::size_t> jobRows_;
  std::optional<Clock::time_point> firstStart_;
  std::size_t endedByJob_ = 0;
};

// Where the worker numbered `worker` of a batch job that runs units several at a time
// writes its files' starts and ends. cmd's >> is no atomic append: two workers writing
// one file at once can lose a line, so each writes a file of its own beside the job's.
std::string WorkerProgressFile(const std::string& progressFile, unsigned worker);
// The job's progress file and those of its workers that exist.
std::vector<std::string> ProgressFiles(const std::string& progressFile);
// All that the job's progress files hold, the job's own first (at most `maxBytes` of
// each).
std::string ReadAllProgress(const std::string& progressFile, std::uintmax_t maxBytes);

// Reads a job's progress files as they grow: each Follow takes what was appended since
// the last one, keeping a line not ended yet for the next.
class JobProgressReader {
 public:
  explicit JobProgressReader(std::string path) : path_(std::move(path)) {}
  void Follow(JobProgress& progress, JobProgress::Clock::time_point now);

 private:
  struct Followed {
    std::uintmax_t offset = 0;
    std::string pending;
  };
  std::string path_;
  std::map<std::string, Followed> files_;
};

// The percentages of the files being encoded alone in a unit, from the end of the unit's
// log (RUNSCRIPT.UNIT.log); a file whose log tells none keeps what it had.
void ReadPercents(JobProgress& progress, const std::string& runScript);

}  // namespace dunefold
