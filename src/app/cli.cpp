#include "app/cli.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

#include "command_line/command_line.h"
#include "common/diagnostics.h"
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
#include "jobs/tool_check.h"
#include "settings/form_state.h"
#include "settings/job_settings_model.h"
#include "settings/saved_job_settings.h"
#include "sources/folder_scan.h"
#include "sources/folder_tree.h"

namespace dunefold {

namespace {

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
  std::vector<std::optional<std::string>> items;  // paths; none for an album separator
};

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

// What the options say, taken in the order given; the tool paths wait for the dialect.
struct CliParse {
  CliOptions& o;
  std::vector<std::pair<Tool, std::string>> tools;
};

// One row per option: what --help says of it beside what it does. An action throws
// UsageError for a value it cannot take.
struct CliOption {
  OptionDeclaration declared;
  void (*apply)(CliParse& p, const GivenArgument& a);
};

constexpr std::string_view kOptionsSection = "Options";

constexpr std::array kCliOptions = {
    CliOption{{"--switches", "TEXT", "LAME switches for every encode line (default: none)",
               kOptionsSection},
              [](CliParse& p, const GivenArgument& a) { p.o.request.switchLine = a.value; }},
    CliOption{{"--output-folder", "TEXT",
               "output folder (default: \"<< same as input folder >>\",\nnext to each source)",
               kOptionsSection},
              [](CliParse& p, const GivenArgument& a) { p.o.request.outputFolder = a.value; }},
    CliOption{{"--tool", "NAME=PATH",
               "path of a back-end tool; NAME is one of lame tag oggdec\nfaad mppdec flac mac "
               "lpac shorten optimfrog la wvunpack",
               kOptionsSection},
              [](CliParse& p, const GivenArgument& a) {
                const auto eq = a.value.find('=');
                const auto tool =
                    eq == std::string::npos ? std::nullopt : ToolFromName(a.value.substr(0, eq));
                if (!tool)
                  throw UsageError("--tool wants NAME=PATH with a known tool name, not '" +
                                   a.value + "'");
                p.tools.emplace_back(*tool, a.value.substr(eq + 1));
              }},
    CliOption{{"--dialect", "batch|sh", "script dialect and path style (default: this system's)",
               kOptionsSection},
              [](CliParse& p, const GivenArgument& a) {
                if (a.value == "batch")
                  p.o.request.dialect = Dialect::Batch;
                else if (a.value == "sh")
                  p.o.request.dialect = Dialect::Sh;
                else
                  throw UsageError("--dialect wants batch or sh, not '" + a.value + "'");
                p.o.dialectSet = true;
              }},
    CliOption{{"--program-folder", "DIR",
               "where the script is written and run (default: the\nprogram's settings folder)",
               kOptionsSection},
              [](CliParse& p, const GivenArgument& a) {
                p.o.request.programFolder = a.value;
                p.o.programFolderSet = true;
              }},
    CliOption{{"--pause,!--no-pause", "", "end the script with a pause (default: no pause)",
               kOptionsSection},
              [](CliParse& p, const GivenArgument& a) { p.o.request.pauseWanted = !a.negated; }},
    CliOption{{"--jobs", "N",
               "run up to N sources (or gapless albums) at once, each\ntool's output in a log "
               "beside the job script (default:\nthe saved Jobs setting, else the number of "
               "processors\nfor sh, 1 for batch)",
               kOptionsSection},
              [](CliParse& p, const GivenArgument& a) {
                const std::string& n = a.value;
                const bool digits = !n.empty() && n.size() <= 4 &&
                                    n.find_first_not_of("0123456789") == std::string::npos;
                const unsigned count = digits ? static_cast<unsigned>(std::stoul(n)) : 0;
                if (count < 1 || count > kMaxJobs)
                  throw UsageError("--jobs wants a whole number from 1 to " +
                                   std::to_string(kMaxJobs) + ", not '" + n + "'");
                p.o.request.jobs = count;
                p.o.jobsSet = true;
              }},
    CliOption{{"--nogap,!--no-nogap", "", "encode each album of WAV files gaplessly, or not",
               kOptionsSection},
              [](CliParse& p, const GivenArgument& a) { p.o.request.gapless = !a.negated; }},
    CliOption{{"--tag,!--no-tag", "", "add ID3 tag lines after encoding, or not", kOptionsSection},
              [](CliParse& p, const GivenArgument& a) { p.o.request.tagging = !a.negated; }},
    CliOption{{"--tag-method", "auto|custom|copy|none", "how tags are found (default: auto)",
               kOptionsSection},
              [](CliParse& p, const GivenArgument& a) {
                const auto method = TagMethodFromName(a.value);
                if (!method)
                  throw UsageError("--tag-method wants auto, custom, copy or none, not '" +
                                   a.value + "'");
                p.o.request.tags.method = *method;
              }},
    CliOption{{"--scheme", "TEXT", "the custom file name scheme", kOptionsSection},
              [](CliParse& p, const GivenArgument& a) { p.o.request.tags.scheme = a.value; }},
    CliOption{{"--tag-options", "TEXT", "other options for the tagging tool", kOptionsSection},
              [](CliParse& p, const GivenArgument& a) {
                p.o.request.tags.otherOptionsWanted = true;
                p.o.request.tags.otherOptions = a.value;
              }},
    CliOption{{"--album", "TEXT", "tag field: the album", kOptionsSection},
              [](CliParse& p, const GivenArgument& a) { p.o.request.tags.album = a.value; }},
    CliOption{{"--artist", "TEXT", "tag field: the artist", kOptionsSection},
              [](CliParse& p, const GivenArgument& a) { p.o.request.tags.artist = a.value; }},
    CliOption{{"--year", "TEXT", "tag field: the year", kOptionsSection},
              [](CliParse& p, const GivenArgument& a) { p.o.request.tags.year = a.value; }},
    CliOption{{"--genre", "TEXT", "tag field: the genre", kOptionsSection},
              [](CliParse& p, const GivenArgument& a) { p.o.request.tags.genre = a.value; }},
    CliOption{{"--comment", "TEXT", "tag field: the comment", kOptionsSection},
              [](CliParse& p, const GivenArgument& a) { p.o.request.tags.comment = a.value; }},
    CliOption{{"--recursive", "",
               "a folder brings the audio files of its whole tree;\nwith an output folder, each "
               "output takes its source's\nplace in the tree under it (the folder's own name\n"
               "first), and cover pictures are copied beside them",
               kOptionsSection},
              [](CliParse& p, const GivenArgument&) { p.o.drop.subfolders = true; }},
    CliOption{{"--album-per-folder", "",
               "with --recursive: an album separator between the\nfiles of two folders (for "
               "--nogap)",
               kOptionsSection},
              [](CliParse& p, const GivenArgument&) { p.o.drop.albumPerFolder = true; }},
    CliOption{
        {"--separator", "", "an album separator at this place among the items", kOptionsSection},
        [](CliParse& p, const GivenArgument&) { p.o.items.emplace_back(std::nullopt); }},
    CliOption{{"--overwrite", "", "replace output files that exist already", kOptionsSection},
              [](CliParse& p, const GivenArgument&) { p.o.existing = ExistingOutputs::Overwrite; }},
    CliOption{{"--skip-existing", "",
               "leave output files that exist already, with their\nsources out of the job "
               "(default: stop when one exists)",
               kOptionsSection},
              [](CliParse& p, const GivenArgument&) { p.o.existing = ExistingOutputs::Skip; }},
    CliOption{{"--update", "",
               "redo only what changed: a source whose output is\nmissing or older than it; "
               "tells how many were new,\nchanged and up to date, and which files under the\n"
               "output folder no source leads to any more",
               kOptionsSection},
              [](CliParse& p, const GivenArgument&) { p.o.existing = ExistingOutputs::Update; }},
    CliOption{
        {"--print", "", "print the script instead of writing and running it", kOptionsSection},
        [](CliParse& p, const GivenArgument&) { p.o.print = true; }},
    CliOption{{"--units", "FILE",
               "write the job's units (a source, or a gapless album)\nto FILE instead of running "
               "them: one self-contained sh\ncommand line each, for GNU parallel or a batch\n"
               "system's array jobs; with --update a unit whose\noutputs are up to date exits at "
               "once (sh jobs only)",
               kOptionsSection},
              [](CliParse& p, const GivenArgument& a) {
                if (a.value.empty()) throw UsageError("--units wants a file name");
                p.o.unitsFile = a.value;
              }},
    // Help and version are answered before any other option is looked at.
    CliOption{{"--help,-h", "", "show this help", kOptionsSection},
              [](CliParse&, const GivenArgument&) {}},
    CliOption{{"--version", "", "show the version", kOptionsSection},
              [](CliParse&, const GivenArgument&) {}},
};

constexpr std::size_t kHelpRow = kCliOptions.size() - 2;
constexpr std::size_t kVersionRow = kCliOptions.size() - 1;
static_assert(kCliOptions[kHelpRow].declared.names == "--help,-h");
static_assert(kCliOptions[kVersionRow].declared.names == "--version");

constexpr std::string_view kHelpHead = R"(Usage: dunefold-cli encode|decode [OPTION]... ITEM...
Writes a DUNEFOLD job script for the items and runs it (or prints it).
Exits 0 when every file was made, 1 when something failed or stopped the job.
The defaults are the settings the desktop program saved in dunefold.ini in the
program folder; the options override them.

An ITEM is a file (one source), a folder (its audio files, one level deep, or
its whole tree with --recursive) or --separator (an album separator at that
place in the list).
)";

constexpr std::string_view kHelpFoot =
    R"(An option's value may also be joined to it: --option=VALUE. After --, every
argument is an ITEM, even one that begins with a dash.
)";

std::vector<OptionDeclaration> CliOptionDeclarations() {
  std::vector<OptionDeclaration> declarations;
  declarations.reserve(kCliOptions.size());
  for (const CliOption& option : kCliOptions) declarations.push_back(option.declared);
  return declarations;
}

// Applies the options and items after the command word, in the order given. Throws
// UsageError (caught in RunCli).
void ApplyOptions(const std::vector<GivenArgument>& given, CliOptions& o,
                  const SavedJobSettings& saved) {
  CliParse p{o, {}};
  for (const GivenArgument& a : given) {
    if (a.option == GivenArgument::kOperand)
      o.items.emplace_back(a.value);
    else
      kCliOptions[a.option].apply(p, a);
  }
  auto& req = o.request;
  // The tool defaults follow the dialect, which may come after a --tool; saved paths
  // replace the defaults and --tool replaces both.
  req.tools = DefaultToolPaths(req.dialect);
  for (const auto& [name, path] : saved.toolPaths) {
    if (const auto tool = ToolFromName(name)) req.tools[*tool] = path;
  }
  for (auto& [tool, path] : p.tools) req.tools[tool] = ToolPathFromHere(path, req.dialect);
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

std::vector<SourceEntry> EntriesOf(const std::vector<std::optional<std::string>>& items,
                                   Dialect dialect, const DropOptions& drop,
                                   std::vector<std::string>& unreadable) {
  std::vector<SourceEntry> entries;
  for (const auto& item : items) {
    if (!item) {
      entries.push_back(SourceEntry::AlbumSeparator());
    } else {
      auto dropped =
          AddDroppedItems({Absolute(*item, dialect)}, StyleOf(dialect), drop, nullptr, &unreadable);
      entries.insert(entries.end(), std::make_move_iterator(dropped.begin()),
                     std::make_move_iterator(dropped.end()));
    }
  }
  return entries;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::vector<OptionDeclaration> declarations = CliOptionDeclarations();
  Result<std::vector<GivenArgument>> parsed = ParseCommandLine(declarations, args);
  if (!parsed) {
    err << "dunefold-cli: " << parsed.message() << " (see dunefold-cli --help)\n";
    return 2;
  }
  std::vector<GivenArgument>& given = parsed.value();
  for (const GivenArgument& a : given) {
    if (a.option == kHelpRow) {
      out << CommandLineHelp(declarations, {kHelpHead, kHelpFoot, 26});
      return 0;
    }
    if (a.option == kVersionRow) {
      out << "dunefold-cli " << DUNEFOLD_VERSION_TEXT << "\n";
      return 0;
    }
  }
  // The first item is the command word.
  const auto command = std::find_if(given.begin(), given.end(), [](const GivenArgument& a) {
    return a.option == GivenArgument::kOperand;
  });
  if (command == given.end()) {
    err << "dunefold-cli: a command is needed: encode or decode (see dunefold-cli --help)\n";
    return 2;
  }
  CliOptions o;
  if (command->value == "encode") {
    o.kind = JobKind::Encode;
  } else if (command->value == "decode") {
    o.kind = JobKind::Decode;
  } else {
    err << "dunefold-cli: unknown command '" << command->value << "': use encode or decode\n";
    return 2;
  }
  given.erase(command);
  o.request.dialect = NativeDialect();
  o.request.outputFolder = std::string(kOutputFolderPlaceholder);
  std::string formStateFile;
  try {
    // A first pass finds the program folder whose saved settings are the defaults; the
    // second applies the options over them.
    CliOptions probe = o;
    ApplyOptions(given, probe, {});
    formStateFile = FormStatePathIn(probe.programFolderSet ? probe.request.programFolder
                                                           : ProgramFolder(false));
    const SavedJobSettings saved = ReadSavedJobSettings(formStateFile);
    // A settings file in the way is left alone, but the user should know that the job
    // does not start from it.
    if (!saved.fileProblem.empty())
      err << "dunefold-cli: " << UnreadableFileText(formStateFile, saved.fileProblem)
          << "; using the built-in defaults\n";
    ApplySavedSettings(saved, o.request);
    ApplyOptions(given, o, saved);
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
  std::vector<std::string> unreadable;
  req.entries = EntriesOf(o.items, req.dialect, o.drop, unreadable);
  if (!unreadable.empty()) {
    err << kFolderUnreadable << unreadable.front() << "\n";
    return 1;
  }
  if (const std::string cleaned = CleanText(req.outputFolder);
      !cleaned.empty() && cleaned != kOutputFolderPlaceholder)
    req.outputFolder = Absolute(cleaned, req.dialect);
  if (o.kind == JobKind::Decode) req.tagging = false;
  // A job that runs here stops before anything is written when a tool it needs is not
  // there, as the desktop program's does; a printed or unit-line job may run elsewhere.
  if (!o.print && o.unitsFile.empty()) {
    if (const std::string missing = MissingToolsMessage(o.kind, req); !missing.empty()) {
      err << missing << "\n";
      return 1;
    }
  }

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
    paths.reserve(outputs.size());
    for (const auto& planned : outputs) paths.push_back(planned.output);
    const Result<JobFiles> writtenFiles =
        WriteJobFiles(req.programFolder, JobScriptBytes(script, req.dialect), req.dialect, paths);
    if (!writtenFiles) return writtenFiles.status();
    const JobFiles& jobFiles = writtenFiles.value();
    out.flush();
    const auto started = std::filesystem::file_time_type::clock::now();
    // The process that runs the job is the one other jobs ask after: it may outlive
    // this program for the moment it takes to stop. The job runs already when it is
    // recorded, so a record that fails is told, and the job goes on.
    const int status = RunScriptInForeground(jobFiles.runScript, [&](long job) {
      ReportIfFailed(RecordJobProcess(jobFiles, job), "the job's process was not recorded");
    });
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
  bool skipped = false;
  checks.existing = [&](const std::vector<PlannedOutput>&) {
    skipped = o.unitsFile.empty() && o.existing == ExistingOutputs::Skip;
    return unitsUpdate ? ExistingOutputs::Overwrite : o.existing;
  };
  const JobOutcome outcome = RunJobCommand(o.kind, req, checks, deliver);
  err << outcome.updateSummary;
  // Every output was there and skipped, as asked: like an update that finds everything
  // up to date, that is no failure (a units file it would not write is still one).
  if (skipped && outcome.kind == JobOutcome::Kind::Stopped && outcome.message == kNothingToDo) {
    err << outcome.message << "\n";
    return 0;
  }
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
