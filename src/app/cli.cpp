#include "app/cli.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <system_error>

#include "common/files.h"
#include "common/host.h"
#include "common/process.h"
#include "common/text.h"
#include "jobs/job_command.h"
#include "jobs/job_files.h"
#include "jobs/job_plan.h"
#include "jobs/job_request.h"
#include "jobs/job_script_context.h"
#include "jobs/job_units.h"
#include "jobs/script_dialect.h"
#include "settings/form_state.h"
#include "settings/job_settings_model.h"
#include "settings/saved_job_settings.h"
#include "sources/folder_scan.h"
#include "sources/folder_tree.h"

namespace dunefold {

namespace {

constexpr std::string_view kUsage = R"(Usage: dunefold-cli encode|decode [OPTION]... ITEM...
Writes a DUNEFOLD job script for the items and runs it (or prints it).
Exits 0 when every file was made, 1 when something failed or stopped the job.
The defaults are the settings the desktop program saved in dunefold.ini in the
program folder; the options override them.

An ITEM is a file (one source), a folder (its audio files, one level deep, or
its whole tree with --recursive) or --separator (an album separator at that
place in the list).

Options:
  --switches TEXT         LAME switches for every encode line (default: none)
  --output-folder TEXT    output folder (default: "<< same as input folder >>",
                          next to each source)
  --tool NAME=PATH        path of a back-end tool; NAME is one of lame tag oggdec
                          faad mppdec flac mac lpac shorten optimfrog la wvunpack
  --dialect batch|sh      script dialect and path style (default: this system's)
  --program-folder DIR    where the script is written and run (default: the
                          program's settings folder)
  --pause, --no-pause     end the script with a pause (default: no pause)
  --jobs N                run up to N sources (or gapless albums) at once, each
                          tool's output in a log beside the job script (default:
                          the saved Jobs setting, else the number of processors
                          for sh, 1 for batch)
  --nogap, --no-nogap     encode each album of WAV files gaplessly, or not
  --tag, --no-tag         add ID3 tag lines after encoding, or not
  --tag-method auto|custom|copy|none   how tags are found (default: auto)
  --scheme TEXT           the custom file name scheme
  --tag-options TEXT      other options for the tagging tool
  --album, --artist, --year, --genre, --comment TEXT   tag fields
  --recursive             a folder brings the audio files of its whole tree;
                          with an output folder, each output takes its source's
                          place in the tree under it (the folder's own name
                          first), and cover pictures are copied beside them
  --album-per-folder      with --recursive: an album separator between the
                          files of two folders (for --nogap)
  --overwrite             replace output files that exist already
  --skip-existing         leave output files that exist already, with their
                          sources out of the job (default: stop when one exists)
  --update                redo only what changed: a source whose output is
                          missing or older than it; tells how many were new,
                          changed and up to date, and which files under the
                          output folder no source leads to any more
  --print                 print the script instead of writing and running it
  --units FILE            write the job's units (a source, or a gapless album)
                          to FILE instead of running them: one self-contained sh
                          command line each, for GNU parallel or a batch
                          system's array jobs; with --update a unit whose
                          outputs are up to date exits at once (sh jobs only)
  --help                  show this help
  --version               show the version
)";

struct CliOptions {
  JobKind kind = JobKind::Encode;
  JobRequest request;
  bool dialectSet = false;
  bool programFolderSet = false;
  bool jobsSet = false;
  bool print = false;
  std::string unitsFile;  // --units: where the unit lines go
  DropOptions drop;
  ExistingOutputs existing = ExistingOutputs::Stop;
  std::vector<std::string> items;  // paths, or the separator marker below
};

constexpr std::string_view kSeparatorItem = "--separator";
// More workers than this only crowd the machine.
constexpr unsigned kMaxJobs = kMaxJobCount;

class UsageError {
 public:
  explicit UsageError(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

std::optional<TagMethod> TagMethodFromName(std::string_view name) {
  if (name == "auto") return TagMethod::Auto;
  if (name == "custom") return TagMethod::Custom;
  if (name == "copy") return TagMethod::Copy;
  if (name == "none") return TagMethod::None;
  return std::nullopt;
}

// The script first changes into the program folder, so a relative path given on this
// system's command line is made absolute against the current folder.
std::string Absolute(const std::string& path, Dialect dialect) {
  if (dialect != NativeDialect() || path.empty()) return path;
  std::error_code ec;
  const std::filesystem::path p = NativePath(path);
  if (p.is_absolute()) return path;
  // A plain relative path is joined to the current folder as it is written: Windows's own
  // completion would drop a trailing dot or space and turn CON into the device.
  const auto absolute = p.has_root_name() || p.has_root_directory()
                            ? std::filesystem::absolute(p, ec)
                            : std::filesystem::current_path(ec) / p;
  return ec ? path : NativeText(absolute);
}

// A tool path with a folder in it is taken from the current folder, as items are; a
// bare name stays a name that the shell looks up on PATH.
std::string ToolPathFromHere(const std::string& path, Dialect dialect) {
  const bool hasFolder =
      path.find('/') != std::string::npos ||
      (StyleOf(dialect) == PathStyle::Windows &&
       (path.find('\\') != std::string::npos || path.find(':') != std::string::npos));
  return hasFolder ? Absolute(path, dialect) : path;
}

// Parses everything after the command word. Throws UsageError (caught in RunCli).
void ParseOptions(const std::vector<std::string>& args, std::size_t first, CliOptions& o,
                  const SavedJobSettings& saved) {
  std::vector<std::pair<Tool, std::string>> tools;
  auto& req = o.request;
  bool optionsEnded = false;
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError("option " + a + " needs a value");
      return args[++i];
    };
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      o.items.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (a == kSeparatorItem) {
      o.items.emplace_back(kSeparatorItem);
    } else if (a == "--switches") {
      req.switchLine = value();
    } else if (a == "--output-folder") {
      req.outputFolder = value();
    } else if (a == "--tool") {
      const std::string& assignment = value();
      const auto eq = assignment.find('=');
      const auto tool =
          eq == std::string::npos ? std::nullopt : ToolFromName(assignment.substr(0, eq));
      if (!tool)
        throw UsageError("--tool wants NAME=PATH with a known tool name, not '" + assignment + "'");
      tools.emplace_back(*tool, assignment.substr(eq + 1));
    } else if (a == "--dialect") {
      const std::string& d = value();
      if (d == "batch")
        req.dialect = Dialect::Batch;
      else if (d == "sh")
        req.dialect = Dialect::Sh;
      else
        throw UsageError("--dialect wants batch or sh, not '" + d + "'");
      o.dialectSet = true;
    } else if (a == "--program-folder") {
      req.programFolder = value();
      o.programFolderSet = true;
    } else if (a == "--jobs") {
      const std::string& n = value();
      const bool digits =
          !n.empty() && n.size() <= 4 && n.find_first_not_of("0123456789") == std::string::npos;
      const unsigned count = digits ? static_cast<unsigned>(std::stoul(n)) : 0;
      if (count < 1 || count > kMaxJobs)
        throw UsageError("--jobs wants a whole number from 1 to " + std::to_string(kMaxJobs) +
                         ", not '" + n + "'");
      req.jobs = count;
      o.jobsSet = true;
    } else if (a == "--pause") {
      req.pauseWanted = true;
    } else if (a == "--no-pause") {
      req.pauseWanted = false;
    } else if (a == "--print") {
      o.print = true;
    } else if (a == "--units") {
      o.unitsFile = value();
      if (o.unitsFile.empty()) throw UsageError("--units wants a file name");
    } else if (a == "--overwrite") {
      o.existing = ExistingOutputs::Overwrite;
    } else if (a == "--skip-existing") {
      o.existing = ExistingOutputs::Skip;
    } else if (a == "--update") {
      o.existing = ExistingOutputs::Update;
    } else if (a == "--recursive") {
      o.drop.subfolders = true;
    } else if (a == "--album-per-folder") {
      o.drop.albumPerFolder = true;
    } else if (a == "--nogap") {
      req.gapless = true;
    } else if (a == "--no-nogap") {
      req.gapless = false;
    } else if (a == "--tag") {
      req.tagging = true;
    } else if (a == "--no-tag") {
      req.tagging = false;
    } else if (a == "--tag-method") {
      const std::string& m = value();
      const auto method = TagMethodFromName(m);
      if (!method)
        throw UsageError("--tag-method wants auto, custom, copy or none, not '" + m + "'");
      req.tags.method = *method;
    } else if (a == "--scheme") {
      req.tags.scheme = value();
    } else if (a == "--tag-options") {
      req.tags.otherOptionsWanted = true;
      req.tags.otherOptions = value();
    } else if (a == "--album") {
      req.tags.album = value();
    } else if (a == "--artist") {
      req.tags.artist = value();
    } else if (a == "--year") {
      req.tags.year = value();
    } else if (a == "--genre") {
      req.tags.genre = value();
    } else if (a == "--comment") {
      req.tags.comment = value();
    } else {
      throw UsageError("unknown option " + a + " (see dunefold-cli --help)");
    }
  }
  // The tool defaults follow the dialect, which may come after a --tool; saved paths
  // replace the defaults and --tool replaces both.
  req.tools = DefaultToolPaths(req.dialect);
  for (const auto& [name, path] : saved.toolPaths) {
    if (const auto tool = ToolFromName(name)) req.tools[*tool] = path;
  }
  for (auto& [tool, path] : tools) req.tools[tool] = ToolPathFromHere(path, req.dialect);
}

// What the desktop program saved becomes the request's starting point.
void ApplySavedSettings(const SavedJobSettings& saved, JobRequest& req) {
  const auto take = [](const std::optional<std::string>& value, std::string& field) {
    if (value) field = *value;
  };
  take(saved.switchLine, req.switchLine);
  take(saved.outputFolder, req.outputFolder);
  req.gapless = saved.gapless.value_or(req.gapless);
  req.tagging = saved.tagging.value_or(req.tagging);
  req.tags.method = saved.tagMethod;
  take(saved.scheme, req.tags.scheme);
  req.tags.otherOptionsWanted = saved.otherOptionsWanted.value_or(req.tags.otherOptionsWanted);
  take(saved.otherOptions, req.tags.otherOptions);
  take(saved.album, req.tags.album);
  take(saved.artist, req.tags.artist);
  take(saved.year, req.tags.year);
  take(saved.genre, req.tags.genre);
  take(saved.comment, req.tags.comment);
}

std::vector<SourceEntry> EntriesOf(const std::vector<std::string>& items, Dialect dialect,
                                   const DropOptions& drop) {
  std::vector<SourceEntry> entries;
  for (const auto& item : items) {
    if (item == kSeparatorItem) {
      entries.push_back(SourceEntry::AlbumSeparator());
    } else {
      auto dropped = AddDroppedItems({Absolute(item, dialect)}, StyleOf(dialect), drop);
      entries.insert(entries.end(), std::make_move_iterator(dropped.begin()),
                     std::make_move_iterator(dropped.end()));
    }
  }
  return entries;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "dunefold-cli: a command is needed: encode or decode (see dunefold-cli --help)\n";
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h") {
    out << kUsage;
    return 0;
  }
  if (args[0] == "--version") {
    out << "dunefold-cli " << DUNEFOLD_VERSION_TEXT << "\n";
    return 0;
  }
  CliOptions o;
  if (args[0] == "encode") {
    o.kind = JobKind::Encode;
  } else if (args[0] == "decode") {
    o.kind = JobKind::Decode;
  } else {
    err << "dunefold-cli: unknown command '" << args[0] << "': use encode or decode\n";
    return 2;
  }
  o.request.dialect = NativeDialect();
  o.request.outputFolder = std::string(kOutputFolderPlaceholder);
  std::string formStateFile;
  try {
    // A first pass finds the program folder whose saved settings are the defaults; the
    // second applies the options over them.
    CliOptions probe = o;
    ParseOptions(args, 1, probe, {});
    formStateFile = FormStatePathIn(probe.programFolderSet ? probe.request.programFolder
                                                           : ProgramFolder(false));
    const SavedJobSettings saved = ReadSavedJobSettings(formStateFile);
    // A settings file in the way is left alone, but the user should know that the job
    // does not start from it.
    if (!saved.fileProblem.empty())
      err << "dunefold-cli: " << UnreadableFileText(formStateFile, saved.fileProblem)
          << "; using the built-in defaults\n";
    ApplySavedSettings(saved, o.request);
    ParseOptions(args, 1, o, saved);
  } catch (const UsageError& e) {
    err << "dunefold-cli: " << e.text() << "\n";
    return 2;
  }
  auto& req = o.request;
  if (!o.print && req.dialect != NativeDialect()) {
    err << "dunefold-cli: a " << (req.dialect == Dialect::Batch ? "batch" : "sh")
        << " script cannot run on this system; add --print to see it\n";
    return 2;
  }
  if (!o.programFolderSet) req.programFolder = ProgramFolder(!o.print);
  // The desktop program's Jobs box, where the user set one; else the dialect's default.
  if (!o.jobsSet) req.jobs = SavedJobCount(formStateFile, req.dialect);
  if (!o.unitsFile.empty() && (o.print || req.dialect != Dialect::Sh)) {
    err << "dunefold-cli: --units writes sh command lines for this system's files; it "
           "goes with neither --print nor --dialect batch\n";
    return 2;
  }
  if (o.drop.albumPerFolder && !o.drop.subfolders) {
    err << "dunefold-cli: --album-per-folder goes with --recursive\n";
    return 2;
  }
  req.entries = EntriesOf(o.items, req.dialect, o.drop);
  if (const std::string cleaned = CleanText(req.outputFolder);
      !cleaned.empty() && cleaned != kOutputFolderPlaceholder)
    req.outputFolder = Absolute(cleaned, req.dialect);
  if (o.kind == JobKind::Decode) req.tagging = false;

  int exitStatus = 0;
  const auto deliver = [&](const std::string& script,
                           const std::vector<PlannedOutput>& outputs) -> Status {
    if (o.print) {
      out << JobScriptBytes(script, req.dialect);
      return {};
    }
    if (!o.unitsFile.empty()) {
      const JobResult units = BuildUnitLines(o.kind, req, o.existing == ExistingOutputs::Update);
      if (units.IsStop()) return Status::Failure(units.stopMessage);
      const std::string file = Absolute(o.unitsFile, req.dialect);
      if (Status written = WriteFileAtomically(file, units.script); !written) return written;
      const auto count = std::count(units.script.begin(), units.script.end(), '\n');
      out << count << (count == 1 ? " unit" : " units") << " written to " << file << "\n";
      return {};
    }
    if (Status carried = CheckScriptCarried(script, req.dialect); !carried) return carried;
    std::vector<std::string> paths;
    for (const auto& planned : outputs) paths.push_back(planned.output);
    const Result<JobFiles> writtenFiles =
        WriteJobFiles(req.programFolder, JobScriptBytes(script, req.dialect), req.dialect, paths);
    if (!writtenFiles) return writtenFiles.status();
    const JobFiles& jobFiles = writtenFiles.value();
    out.flush();
    const auto started = std::filesystem::file_time_type::clock::now();
    // The process that runs the job is the one other jobs ask after: it may outlive
    // this program for the moment it takes to stop.
    const int status = RunScriptInForeground(
        jobFiles.runScript, [&](long job) { (void)RecordJobProcess(jobFiles, job); });
    RemoveJobFiles(jobFiles);
    if (status < 0) return Status::Failure("cannot run the job script " + jobFiles.runScript);
    exitStatus = status;
#ifdef _WIN32
    // A batch job says nothing of its results, so the files it was to make tell.
    // (cmd's own status is that of the script's last line, which says nothing.)
    std::vector<std::string> failed;
    for (const auto& planned : OutputsNotMade(outputs, started)) failed.push_back(planned.source);
    // A source of no known kind became nothing: it failed, as a sh job says too.
    std::size_t files = outputs.size();
    if (o.kind == JobKind::Encode && !req.gapless) {
      for (const auto& entry : req.entries) {
        if (entry.IsAlbumSeparator() || FormatOf(entry.text)) continue;
        failed.push_back(entry.SourcePath());
        ++files;
      }
    }
    // Units run several at a time tell their own results, from the job's own checks.
    if (req.jobs <= 1) err << JobSummaryText(files, failed);
    exitStatus = failed.empty() && (req.jobs <= 1 || status == 0) ? 0 : 1;
#else
    (void)started;
#endif
    return {};
  };
  JobChecks checks;
  checks.againstFiles = !o.print;
  // Units redo only what changed by themselves, when they run: they are all written.
  const bool unitsUpdate = !o.unitsFile.empty() && o.existing == ExistingOutputs::Update;
  checks.update = o.existing == ExistingOutputs::Update && !unitsUpdate;
  checks.existing = [&](const std::vector<PlannedOutput>&) {
    return unitsUpdate ? ExistingOutputs::Overwrite : o.existing;
  };
  const JobOutcome outcome = RunJobCommand(o.kind, req, checks, deliver);
  err << outcome.updateSummary;
  switch (outcome.kind) {
    case JobOutcome::Kind::UpToDate:
      return 0;
    case JobOutcome::Kind::Delivered:
      // The script printed its summary; an interruption keeps its own status.
      if (exitStatus == 0 || exitStatus >= 128) return exitStatus;
      return 1;
    case JobOutcome::Kind::Stopped:
      err << outcome.message << "\n";
      return 1;
    case JobOutcome::Kind::Failed:
      err << "dunefold-cli: " << outcome.message << "\n";
      return 1;
    case JobOutcome::Kind::Cancelled:
      return 1;
  }
  return 1;
}

}  // namespace dunefold
