/*
 * Reads the text a job leaves in its result file into a JobReport, and turns a report into the
 * one-line summary the window shows. ParseJobResult walks the text line by line. It checks the
 * header and the order of the unit lines, and it stops at the status line, so a result still being
 * written comes back as a problem rather than a report. JobEndSummary counts files per unit, or
 * from the counts of a job without unit lines. It then names the first few failures and points at
 * their logs.
 */
#include "jobs/job_result.h"

#include <algorithm>
#include <charconv>

#include "common/host.h"
#include "common/text.h"

namespace dunefold {

namespace {

// The first line must match this exactly; any other header makes the whole text unreadable.
constexpr std::string_view kResultHeader = "dunefold-result 1";
// Failed units named one by one in a summary; the rest are counted.
constexpr std::size_t kNamedFailures = 5;

template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Takes the whole text as one number and nothing else: "12" gives 12, while "12 ", "+3", "" or,
  // for an unsigned type, "-1" give none.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The first word of `rest`, which loses it and the one space after it.
std::string_view TakeWord(std::string_view& rest) {
  // Example: "unit 3 done" gives "unit" and leaves "3 done"; with no space the whole text is the
  // word and the rest becomes empty; two spaces in a row make the next word empty.
  const auto space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  return word;
}

JobReportRead Broken(std::size_t lineNumber, std::string_view why) {
  return {std::nullopt, "line " + std::to_string(lineNumber) + ": " + std::string(why)};
}

}  // namespace

JobReportRead ParseJobResult(std::string_view text) {
  JobReport report;
  std::size_t lineNumber = 0;
  bool ended = false;
  while (!text.empty()) {
    const auto newline = text.find('\n');
    // Every line, the last one too, must end in a line feed, so a text whose writer is mid-line is
    // refused; the number given is that of the unfinished line.
    if (newline == std::string_view::npos) return Broken(lineNumber + 1, "the file is cut short");
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNumber;
    // The status line must be the last; anything after it, even an empty line, makes the text
    // broken.
    if (ended) return Broken(lineNumber, "text after the status");
    if (lineNumber == 1) {
      if (line != kResultHeader) return Broken(1, "not a job result of this version");
      continue;
    }
    std::string_view rest = line;
    const std::string_view kind = TakeWord(rest);
    if (kind == "unit") {
      UnitResult unit;
      const auto index = NumberOf<std::size_t>(TakeWord(rest));
      // Units must come numbered 1, 2, 3 in turn, with none skipped or repeated, so each index is
      // also the unit's place in the list.
      if (!index || *index != report.units.size() + 1)
        return Broken(lineNumber, "units out of order");
      unit.index = *index;
      const std::string_view state = TakeWord(rest);
      if (state == "done" || state == "failed") {
        unit.state = state == "done" ? UnitResult::State::Done : UnitResult::State::Failed;
        unit.seconds = TakeWord(rest);
        if (unit.seconds.empty()) return Broken(lineNumber, "a unit without its time");
        // The log path is the rest of the line, spaces and all.
        if (unit.state == UnitResult::State::Failed) unit.log = rest;
      } else if (state == "not-run") {
        unit.state = UnitResult::State::NotRun;
      } else {
        return Broken(lineNumber, "a unit in no known state");
      }
      report.units.push_back(std::move(unit));
    } else if (kind == "failed-source") {
      report.failedSources.emplace_back(rest);
    } else if (kind == "files" || kind == "units" || kind == "failed") {
      // The count is the whole rest of the line, as in "files 12"; a repeated line of one kind
      // replaces the earlier value.
      const auto count = NumberOf<std::size_t>(rest);
      if (!count) return Broken(lineNumber, "a count that is no number");
      if (kind == "files") report.files = count;
      if (kind == "units") report.unitCount = count;
      if (kind == "failed") report.failed = *count;
    } else if (kind == "status") {
      const auto status = NumberOf<int>(rest);
      if (!status) return Broken(lineNumber, "a status that is no number");
      report.status = *status;
      ended = true;
    }
    // Any other line is one a later version writes; it changes nothing here.
  }
  // A text with no line at all is told apart from one that was cut short.
  if (lineNumber == 0) return {std::nullopt, "the file is empty"};
  if (!ended) return Broken(lineNumber, "the job has not written its status yet");
  // This check runs only when both a "units" count and unit lines are given.
  if (report.unitCount && !report.units.empty() && *report.unitCount != report.units.size())
    return Broken(lineNumber, "the unit count does not match the units");
  return {std::move(report), {}};
}

std::string JobEndSummary(JobKind kind, const std::vector<std::string>& labels,
                          const std::optional<JobReport>& report, const std::string& programFolder,
                          const std::vector<std::size_t>& unitFiles) {
  const std::string what = kind == JobKind::Encode ? "Encode" : "Decode";
  if (!report)
    return what + " ended without a result: its terminal was closed or the job was stopped.";

  std::size_t done = 0;
  std::size_t notRun = 0;
  std::vector<std::string> failedNames;
  std::vector<std::string> logs;
  const PathStyle style = NativePathStyle();
  std::size_t failedFiles = 0;
  if (!report->units.empty()) {
    for (const UnitResult& unit : report->units) {
      // Each unit is named by its label, or "unit N" beyond the labels, and counts as many files
      // as unitFiles gives for it (one when that list is shorter).
      const std::string label = unit.index <= labels.size() ? labels[unit.index - 1]
                                                            : "unit " + std::to_string(unit.index);
      const std::size_t files = unit.index <= unitFiles.size() ? unitFiles[unit.index - 1] : 1;
      switch (unit.state) {
        case UnitResult::State::Done:
          done += files;
          break;
        case UnitResult::State::NotRun:
          notRun += files;
          break;
        case UnitResult::State::Failed:
          failedFiles += files;
          failedNames.push_back(label);
          if (!unit.log.empty()) {
            // A batch job names its logs from the program folder, where it runs.
            const bool relative =
                unit.log.front() != '/' && unit.log.find(':') == std::string::npos;
            logs.push_back(relative ? JoinPath(programFolder, unit.log, style) : unit.log);
          }
          break;
      }
    }
    // A sh job counts the files of the units it ran, those that failed alone too (a
    // track of an album that came out empty).
    if (report->files) {
      // Example: files 12 with failed 3 give 9 done and 3 failed, whatever the unit lines added up
      // to; min keeps done at zero when failed exceeds files.
      done = *report->files - std::min(*report->files, report->failed);
      failedFiles = report->failed;
    }
  } else {
    // Without unit lines, the file count falls back to the number of labels.
    const std::size_t files = report->files.value_or(labels.size());
    done = files - std::min(files, report->failed);
    // The names are the sources' file names; std::unique below drops only repeats that stand next
    // to each other.
    for (const std::string& source : report->failedSources)
      failedNames.push_back(SplitPath(source, SplitMode::FileName, style));
    // A source that failed twice (its tag too) is one file that failed.
    failedNames.erase(std::unique(failedNames.begin(), failedNames.end()), failedNames.end());
  }

  // A status of 128 or more is told as stopped rather than finished.
  std::string text = what + (report->status >= 128 ? " stopped: " : " finished: ");
  text += std::to_string(done) + " done";
  const std::size_t failed = report->units.empty() ? report->failed : failedFiles;
  if (failed > 0) {
    text += ", " + std::to_string(failed) + " failed";
    if (!failedNames.empty()) {
      text += " (";
      // With seven failed names the text reads "(a, b, c, d, e and 2 more)".
      for (std::size_t i = 0; i < failedNames.size() && i < kNamedFailures; ++i)
        text += (i > 0 ? ", " : "") + failedNames[i];
      if (failedNames.size() > kNamedFailures)
        text += " and " + std::to_string(failedNames.size() - kNamedFailures) + " more";
      text += ")";
    }
  }
  if (notRun > 0) text += ", " + std::to_string(notRun) + " not run";
  text += ".";
  if (logs.size() == 1) text += " Log: " + logs.front();
  // Several logs are pointed to by the folder of the first one rather than listed.
  if (logs.size() > 1) text += " Logs in " + FolderOfPath(logs.front(), style);
  return text;
}

}  // namespace dunefold
