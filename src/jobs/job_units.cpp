#include "jobs/job_units.h"

#include <set>
#include <string>
#include <vector>

#include "jobs/job_plan.h"
#include "jobs/output_tree.h"
#include "jobs/script_dialect.h"

namespace dunefold {

namespace {

// The rows of each unit: one source each, or the tracks of a gapless album.
std::vector<std::vector<SourceEntry>> UnitsOf(JobKind kind, const JobRequest& request) {
  std::vector<std::vector<SourceEntry>> units;
  if (kind == JobKind::Encode && request.gapless) {
    units.emplace_back();
    for (const auto& entry : request.entries) {
      if (entry.IsAlbumSeparator()) {
        if (!units.back().empty()) units.emplace_back();
      } else {
        units.back().push_back(entry);
      }
    }
    if (units.back().empty()) units.pop_back();
    return units;
  }
  for (const auto& entry : request.entries)
    if (!entry.IsAlbumSeparator()) units.push_back({entry});
  return units;
}

// The lines before the unit's own script: its output folders made, and, when wanted,
// an end at once when every output is up to date.
std::string UnitPrelude(JobKind kind, const JobRequest& unit, bool skipUpToDate) {
  const ScriptDialect& sh = DialectFor(Dialect::Sh);
  const std::vector<PlannedOutput> outputs = PlanOutputs(kind, unit);
  std::string text;
  std::set<std::string> folders;
  for (const auto& entry : unit.entries) folders.insert(OutputFolderFor(unit, entry));
  for (const auto& folder : folders) text += "mkdir -p -- " + sh.Quote(folder) + " || exit 1\n";
  if (skipUpToDate && !outputs.empty()) {
    text += "up=1\n";
    for (const auto& planned : outputs) {
      const std::string source = sh.Quote(planned.source);
      const std::string output = sh.Quote(planned.output);
      text += "{ [ -s " + output + " ] && ! [ " + source + " -nt " + output + " ]; } || up=\n";
    }
    text += "[ -z \"$up\" ] || exit 0\n";
  }
  return text;
}

// A script as one line that sh runs whole: printf %b turns each \n back into a line end
// and each doubled backslash into one; a single quote leaves the quotes for a moment.
std::string OneLine(const std::string& script) {
  std::string line = "sh -c \"$(printf %b '";
  for (const char c : script) {
    if (c == '\\')
      line += "\\\\";
    else if (c == '\n')
      line += "\\n";
    else if (c == '\'')
      line += "'\\''";
    else
      line += c;
  }
  return line + "')\"\n";
}

}  // namespace

JobResult BuildUnitLines(JobKind kind, const JobRequest& request, bool skipUpToDate) {
  if (request.dialect != Dialect::Sh) return JobResult::Stop(kUnitsNeedSh);
  if (request.entries.empty()) return JobResult::Stop(kNothingToDo);
  if (kind == JobKind::Encode && !request.gapless) {
    for (const auto& entry : request.entries)
      if (entry.IsAlbumSeparator()) return JobResult::Stop(kAlbumSeparatorsOnlyInNogap);
  }
  std::string lines;
  for (auto& rows : UnitsOf(kind, request)) {
    JobRequest unit = request;
    unit.entries = std::move(rows);
    unit.jobs = 1;
    unit.pauseWanted = false;
    // The program folder may not exist where the unit runs.
    unit.programFolder = "/";
    JobResult built = kind == JobKind::Encode ? BuildEncodeScript(unit) : BuildDecodeScript(unit);
    if (built.IsStop()) return built;
    lines += OneLine(UnitPrelude(kind, unit, skipUpToDate) + built.script);
  }
  return {lines, {}};
}

}  // namespace dunefold
