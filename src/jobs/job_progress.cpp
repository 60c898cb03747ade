/*
 * Follows a running job through the lines its script appends to progress files, "start FILE UNIT"
 * and "end FILE STATE", and keeps one state per list row. JobProgressReader::Follow reads the main
 * progress file and each worker's numbered file from where it last stopped. It passes the text to
 * JobProgress::Take, which applies only whole lines and leaves an unfinished line for the next
 * call. ReadPercents adds a percentage from the end of a unit's LAME log, but only for a row that
 * is the sole file encoding in its unit. JobEnded settles rows that never ended, and StatusText
 * builds the counts and time estimate from all of this.
 */
#include "jobs/job_progress.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/files.h"
#include "jobs/job_request.h"

namespace dunefold {

namespace {

// A log's end holds LAME's last frame counter many times over.
constexpr std::size_t kLogTailBytes = 4096;
// Read at most this much of a progress file at a time; the rest comes at the next look.
constexpr std::size_t kMaxProgressRead = 1024 * 1024;

// The whole text must be digits: "12" gives 12, while "12a", "", "-1" or a value too big for
// size_t give nullopt.
std::optional<std::size_t> NumberOf(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The first word of `rest`, which loses it and the one space after it.
std::string_view TakeWord(std::string_view& rest) {
  // "end 3 done" gives "end" and leaves "3 done"; with no space the whole rest is the word and
  // rest becomes empty.
  const auto space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  return word;
}

std::optional<RowState> EndStateOf(std::string_view word) {
  if (word == "done") return RowState::Done;
  if (word == "failed") return RowState::Failed;
  if (word == "skipped") return RowState::Skipped;
  if (word == "up-to-date") return RowState::UpToDate;
  return std::nullopt;
}

// Every row but None is one of the job's files; the constructor marks job rows Waiting.
bool IsFile(RowState state) { return state != RowState::None; }
// Done, Failed, Skipped, UpToDate, Stopped and NotRun all count as ended.
bool HasEnded(RowState state) {
  return state != RowState::None && state != RowState::Waiting && state != RowState::Encoding;
}

// "m:ss", or "h:mm:ss" from an hour on.
std::string ClockText(long long seconds) {
  // 3725 seconds give "1:02:05", 65 give "1:05".
  const auto two = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  if (seconds >= 3600)
    return std::to_string(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
  return std::to_string(seconds / 60) + ":" + two(seconds % 60);
}

}  // namespace

std::string_view RowStateText(RowState state) {
  switch (state) {
    case RowState::None:
      return {};
    case RowState::Waiting:
      return "waiting";
    case RowState::Encoding:
      return "encoding";
    case RowState::Done:
      return "done";
    case RowState::Failed:
      return "failed";
    case RowState::Skipped:
      return "skipped";
    case RowState::UpToDate:
      return "up to date";
    case RowState::Stopped:
      return "stopped";
    case RowState::NotRun:
      return "not run";
  }
  return {};
}

// Searches back from the end for "%)|" and takes what lies between it and the nearest '(' before
// it, without leading spaces. "( 19%)|" gives 19. A match that is not a number up to 100 is passed
// over for the one before it. A match with no '(' before it ends the search with nullopt.
std::optional<int> LamePercent(std::string_view logText) {
  // The counter's end, "(19%)|"; the last whole one counts.
  for (auto close = logText.rfind("%)|"); close != std::string_view::npos;
       close = close == 0 ? std::string_view::npos : logText.rfind("%)|", close - 1)) {
    const auto open = logText.rfind('(', close);
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view number = logText.substr(open + 1, close - open - 1);
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    if (const auto percent = NumberOf(number); percent && *percent <= 100)
      return static_cast<int>(*percent);
  }
  return std::nullopt;
}

// Rows outside jobRows_ stay None, and indices past rowCount are ignored.
JobProgress::JobProgress(std::size_t rowCount, std::vector<std::size_t> jobRows)
    : rows_(rowCount), jobRows_(std::move(jobRows)) {
  for (const std::size_t row : jobRows_)
    if (row < rows_.size()) rows_[row].state = RowState::Waiting;
}

void JobProgress::MarkRow(std::size_t row, RowState state) {
  if (row < rows_.size()) rows_[row] = Row{state, std::nullopt, 0, false};
}

// Returns the bytes used, up to and including the last newline. For "start 1 0\nend 1 d" it
// returns 10, and the caller keeps "end 1 d" for later.
std::size_t JobProgress::Take(std::string_view text, Clock::time_point now) {
  std::size_t used = 0;
  while (used < text.size()) {
    const auto newline = text.find('\n', used);
    // A line not ended yet is being written: it waits for its end.
    if (newline == std::string_view::npos) break;
    std::string_view line = text.substr(used, newline - used);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Apply(line, now);
    used = newline + 1;
  }
  return used;
}

void JobProgress::Apply(std::string_view line, Clock::time_point now) {
  std::string_view rest = line;
  const std::string_view kind = TakeWord(rest);
  const auto file = NumberOf(TakeWord(rest));
  // FILE counts from 1 into jobRows_: file 1 is jobRows_[0]. File 0, a missing number or one past
  // the end drops the line.
  if (!file || *file == 0 || *file > jobRows_.size()) return;
  const std::size_t rowIndex = jobRows_[*file - 1];
  if (rowIndex >= rows_.size()) return;
  Row& row = rows_[rowIndex];
  if (kind == "start") {
    const auto unit = NumberOf(TakeWord(rest));
    // A start applies only to a Waiting row and only with exactly one unit word, so a repeated
    // start changes nothing.
    if (!unit || !rest.empty() || row.state != RowState::Waiting) return;
    row.state = RowState::Encoding;
    row.unit = *unit;
    // A unit that makes several files (a gapless album) starts them all at once; its
    // log tells of no one of them alone.
    row.unitOfItsOwn = *unit != 0;
    // Unit 0 has no log of its own. For any other unit, a second row encoding in the same unit
    // marks both as shared, and ReadPercents then skips them.
    if (*unit != 0) {
      for (std::size_t other : jobRows_) {
        if (other != rowIndex && other < rows_.size() && rows_[other].unit == *unit &&
            rows_[other].state == RowState::Encoding) {
          rows_[other].unitOfItsOwn = false;
          row.unitOfItsOwn = false;
        }
      }
    }
    // The first start line alone sets the time base of the estimate.
    if (!firstStart_) firstStart_ = now;
  } else if (kind == "end") {
    const auto state = EndStateOf(TakeWord(rest));
    // An end on a row that has already ended is ignored, so endedByJob_ counts each row at most
    // once.
    if (!state || !rest.empty() || HasEnded(row.state)) return;
    row.state = *state;
    row.percent.reset();
    ++endedByJob_;
  }
}

void JobProgress::SetPercent(std::size_t row, int percent) {
  // Only an encoding row takes a percentage, so a log read late cannot put one on an ended row.
  if (row < rows_.size() && rows_[row].state == RowState::Encoding) rows_[row].percent = percent;
}

void JobProgress::JobEnded() {
  for (Row& row : rows_) {
    if (row.state == RowState::Encoding) row.state = RowState::Stopped;
    if (row.state == RowState::Waiting) row.state = RowState::NotRun;
    row.percent.reset();
  }
}

std::size_t JobProgress::Files() const {
  std::size_t n = 0;
  for (const Row& row : rows_) n += IsFile(row.state) ? 1u : 0u;
  return n;
}

std::size_t JobProgress::Ended() const {
  std::size_t n = 0;
  for (const Row& row : rows_) n += HasEnded(row.state) ? 1u : 0u;
  return n;
}

// Stopped and NotRun count as failed, so "done" in StatusText also covers Skipped and UpToDate
// rows.
std::size_t JobProgress::Failed() const {
  std::size_t n = 0;
  for (const Row& row : rows_)
    n += row.state == RowState::Failed || row.state == RowState::Stopped ||
                 row.state == RowState::NotRun
             ? 1u
             : 0u;
  return n;
}

std::string JobProgress::StatusText(Clock::time_point now) const {
  const std::size_t files = Files();
  const std::size_t ended = Ended();
  const std::size_t failed = Failed();
  // 10 files, 4 ended and 1 failed give "3 of 10 done, 1 failed".
  std::string text = std::to_string(ended - failed) + " of " + std::to_string(files) + " done";
  if (failed > 0) text += ", " + std::to_string(failed) + " failed";
  const std::size_t left = files - ended;
  if (left > 0 && endedByJob_ > 0 && firstStart_) {
    // The files still to come take as long as those the job ended so far, whichever
    // way they were spread over its workers.
    const auto elapsed = std::chrono::duration<double>(now - *firstStart_).count();
    // endedByJob_ counts end lines only, not rows set by MarkRow. For example, 120 s elapsed over
    // 4 ended files with 6 left gives 30 × 6 = 180 s, shown as "about 3:00 left".
    const double perFile = elapsed / static_cast<double>(endedByJob_);
    const long long seconds = std::llround(perFile * static_cast<double>(left));
    // Lines read in one look tell no time at all.
    if (seconds > 0) text += ", about " + ClockText(seconds) + " left";
  }
  return text;
}

std::string WorkerProgressFile(const std::string& progressFile, unsigned worker) {
  // "job.progress" and worker 2 give "job.progress.2".
  return progressFile + "." + std::to_string(worker);
}

std::vector<std::string> ProgressFiles(const std::string& progressFile) {
  std::vector<std::string> files{progressFile};
  std::error_code ec;
  // A worker that claimed no unit writes none, so a gap ends nothing.
  for (unsigned worker = 1; worker <= kMaxJobCount; ++worker) {
    std::string file = WorkerProgressFile(progressFile, worker);
    if (std::filesystem::exists(NativePath(file), ec)) files.push_back(std::move(file));
  }
  return files;
}

std::string ReadAllProgress(const std::string& progressFile, std::uintmax_t maxBytes) {
  std::string all;
  for (const std::string& file : ProgressFiles(progressFile)) {
    std::string text = ReadWholeFile(file, maxBytes).value_or("");
    // A missing final newline is added so that one file's last line does not run into the next
    // file's first.
    if (!text.empty() && text.back() != '\n') text += '\n';
    all += text;
  }
  return all;
}

void JobProgressReader::Follow(JobProgress& progress, JobProgress::Clock::time_point now) {
  for (const std::string& path : ProgressFiles(path_)) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) continue;
    // files_ keeps, per path, the read offset and the unfinished text between calls.
    Followed& file = files_[path];
    in.seekg(static_cast<std::streamoff>(file.offset));
    if (!in) continue;
    // Reads at most kMaxProgressRead bytes per file per call; the offset advances only by what was
    // read, so the rest comes next time.
    std::string chunk(kMaxProgressRead, '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    chunk.resize(static_cast<std::size_t>(in.gcount()));
    file.offset += chunk.size();
    file.pending += chunk;
    // Text that Take did not use, an unended line, stays pending for the next read.
    file.pending.erase(0, progress.Take(file.pending, now));
  }
}

void ReadPercents(JobProgress& progress, const std::string& runScript) {
  const auto& rows = progress.Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Shared units and unit 0 have no log that speaks for this one row.
    if (rows[i].state != RowState::Encoding || !rows[i].unitOfItsOwn) continue;
    std::ifstream log(NativePath(runScript + "." + std::to_string(rows[i].unit) + ".log"),
                      std::ios::binary | std::ios::ate);
    if (!log) continue;
    const std::streamoff size = log.tellg();
    const auto tailBytes = static_cast<std::streamoff>(kLogTailBytes);
    // Only the last kLogTailBytes bytes are read, or the whole log when it is shorter.
    const std::streamoff from = size > tailBytes ? size - tailBytes : 0;
    log.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    log.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(log.gcount()));
    if (const auto percent = LamePercent(tail)) progress.SetPercent(i, *percent);
  }
}

}  // namespace dunefold
