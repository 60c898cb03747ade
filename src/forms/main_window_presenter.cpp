#include "forms/main_window_presenter.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "common/diagnostics.h"
#include "common/files.h"
#include "common/host.h"
#include "forms/job_settings_source.h"
#include "forms/main_window_layout.h"
#include "jobs/job_plan.h"
#include "jobs/job_request.h"
#include "jobs/job_result.h"
#include "jobs/job_script_context.h"
#include "jobs/output_tree.h"
#include "settings/form_state.h"
#include "settings/ini_file.h"
#include "settings/job_settings_model.h"
#include "sources/folder_scan.h"
#include "sources/folder_tree.h"

namespace dunefold {

namespace {

constexpr std::string_view kBrowseTitle = "Select an output folder";
// Said after "PATH cannot be read (why)" when a settings file is in the way at start-up.
constexpr std::string_view kFormStateLeftAlone =
    "; the window starts as designed and its settings are not saved, so the file stays as "
    "it is.";
constexpr std::string_view kPresetsLeftAlone =
    "; the switch presets are neither loaded nor saved, so the file stays as it is.";
constexpr std::string_view kPresetsNotSaved = "The switch presets could not be saved.\n";

// The "Add Files" filter, description then pattern.
constexpr std::pair<std::string_view, std::string_view> kAudioFilterPairs[] = {
    {"All supported file types",
     "*.wav; *.mp3; *.ogg; *.mpc; *.mp+; *.aac; *.mp4; *.ape; *.ofr; *.pac; *.shn; *.wv; *.flac"},
    {"WAVE files (*.wav)", "*.wav"},
    {"MP3 files (*.mp3)", "*.mp3"},
    {"Ogg Vorbis files (*.ogg)", "*.ogg"},
    {"AAC files (*.aac)", "*.aac"},
    {"MP4 files (*.mp4)", "*.mp4"},
    {"MusePack files (*.mpc, *.mp+)", "*.mpc; *.mp+"},
    {"FLAC files (*.flac)", "*.flac"},
    {"Monkey's Audio files (*.ape)", "*.ape"},
    {"WavPack files (*.wv)", "*.wv"},
    {"LPAC files (*.pac)", "*.pac"},
    {"Shorten files (*.shn)", "*.shn"},
    {"OptimFrog files (*.ofr)", "*.ofr"},
    {"All files (*.*)", "*.*"},
};

// What the status line says as a job starts: its files (a gapless album counts its
// tracks), and how many of its units (a file, or an album) run at once.
std::string JobStartedText(JobKind kind, std::size_t files, std::size_t units, unsigned jobs) {
  std::string text = kind == JobKind::Encode ? "Encode started: " : "Decode started: ";
  text += std::to_string(files) + (files == 1 ? " file" : " files");
  if (jobs > 1 && units > 1)
    text += ", up to " + std::to_string(std::min<std::size_t>(jobs, units)) + " at once";
  return text + ".";
}

}  // namespace

std::string AudioFileFilter() {
  std::string filter;
  for (const auto& [description, pattern] : kAudioFilterPairs) {
    if (!filter.empty()) filter += '\0';
    filter += description;
    filter += '\0';
    filter += pattern;
  }
  return filter;
}

MainWindowPresenter::MainWindowPresenter(MainWindowView& view, FormView& form,
                                         JobSettingsSource& jobSettings, MainWindowSetup setup)
    : view_(view),
      form_(form),
      jobSettings_(jobSettings),
      setup_(std::move(setup)),
      watcher_(setup_.jobStillRuns) {
  if (setup_.jobRows != nullptr) jobRows_.emplace(*setup_.jobRows, setup_.stopJob);
}

void MainWindowPresenter::Load() {
  PresetList presets = view_.Presets();
  const Status presetsRead = LoadPresets(PresetsPathIn(setup_.programFolder), presets);
  presetsReadFailed_ = !presetsRead.ok();
  view_.ShowPresets(presets);
  // A settings file that cannot be used (a FIFO, a folder, an unreadable or oversized
  // file) is never replaced; the store leaves it alone, and the user is told why once.
  if (!presetsRead) view_.ShowMessage(presetsRead.message() + std::string(kPresetsLeftAlone));
  const std::string formStateFile = FormStatePathIn(setup_.programFolder);
  const auto formState = IniDocument::Open(formStateFile);
  formStateReadFailed_ = !formState;
  if (!formState)
    view_.ShowMessage(UnreadableFileText(formStateFile, formState.message()) +
                      std::string(kFormStateLeftAlone));
  LoadFormState(form_, formStateFile, FormStateLoad::Restore);
  view_.SetIncludeSubfolders(formState &&
                             SavedCheck(formState.value(), kSubfoldersControl).value_or(false));
  Loaded();
}

void MainWindowPresenter::Closing() {
  // The size saved is that of the designed window, without the status line.
  if (statusLineShown_) {
    statusLineShown_ = false;
    view_.SetStatusLineRoom(0);
  }
  // Neither failure is the user's to handle at closing: the old files stay as they were,
  // and the failure is told.
  ReportIfFailed(SaveFormState(form_, FormStatePathIn(setup_.programFolder), TextBoxes::Kept),
                 "the main window's settings were not saved");
  // Presets that could not be read are not replaced by what little the list holds.
  if (!presetsReadFailed_)
    ReportIfFailed(SavePresets(PresetsPathIn(setup_.programFolder), view_.Presets()),
                   "the presets were not saved");
  jobSettings_.UnloadAll();
}

void MainWindowPresenter::AddPresetClicked() {
  PresetList presets = view_.Presets();
  AddPreset(presets);
  view_.ShowPresets(presets);
  SavePresetsNow(presets);
}

void MainWindowPresenter::RemovePresetClicked() {
  PresetList presets = view_.Presets();
  const std::size_t before = presets.items.size();
  RemovePreset(presets);
  view_.ShowPresets(presets);
  if (presets.items.size() != before) SavePresetsNow(presets);
}

void MainWindowPresenter::PresetPicked(std::size_t index) {
  PresetList presets = view_.Presets();
  if (index >= presets.items.size()) return;
  PickPreset(presets, index);
  view_.SetPickedPreset(presets.picked);
}

void MainWindowPresenter::PresetTyped() {
  PresetList presets = view_.Presets();
  TypePresetText(presets, presets.text);
  view_.SetPickedPreset(presets.picked);
}

void MainWindowPresenter::SavePresetsNow(const PresetList& presets) {
  // Written at once, so that a preset outlives a program that is killed; presets that
  // could not be read are not replaced by what little the list holds.
  if (presetsReadFailed_) return;
  if (Status saved = SavePresets(PresetsPathIn(setup_.programFolder), presets); !saved)
    view_.ShowMessage(std::string(kPresetsNotSaved) + saved.message());
}

void MainWindowPresenter::RunJob(JobKind kind) {
  JobRequest request;
  request.dialect = setup_.dialect;
  request.entries = view_.SourceEntries();
  request.switchLine = view_.Presets().text;
  request.outputFolder = view_.OutputFolderText();
  request.gapless = view_.GaplessChecked();
  request.tagging = view_.TaggingChecked();
  request.programFolder = setup_.programFolder;
  request.pauseWanted = setup_.pauseWanted;
  request.followed = true;
  const std::vector<SourceEntry> listed = request.entries;
  // Each file is looked at again: one may have gone since it was added. The job is
  // built from the others, or not at all.
  std::vector<std::string> problems(listed.size());
  std::vector<std::string> named;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (listed[i].IsAlbumSeparator()) continue;
    problems[i] = setup_.sourceProblem(listed[i].SourcePath());
    if (!problems[i].empty()) named.push_back(listed[i].text + ": " + problems[i]);
  }
  if (!named.empty()) {
    if (!view_.AskToLeaveOutSources(UnusableSourcesQuestion(named))) return;
    request.entries = UsableRows(listed, problems);
  }
  const bool nothingToDo = request.entries.empty();
  const bool tagged = kind == JobKind::Encode && request.tagging;
  if (!nothingToDo) {
    request.tools = jobSettings_.Tools();
    request.jobs = jobSettings_.JobCount();
    if (tagged) request.tags = jobSettings_.Tags();
    // Before anything is asked, written or started: a job without its tools would
    // only fail file by file in its terminal.
    if (const std::string missing = MissingToolsMessage(kind, request, setup_.lookUpTool);
        !missing.empty())
      return view_.ShowMessage(missing);
  }

  ExistingOutputs answer = ExistingOutputs::Stop;
  JobChecks checks;
  checks.againstFiles = true;
  checks.existing = [this, &answer](const std::vector<PlannedOutput>& existing) {
    answer = view_.AskAboutExistingOutputs(ExistingOutputsQuestion(existing));
    return answer;
  };
  WatchedJob started;
  started.kind = kind;
  const JobOutcome outcome =
      RunJobCommand(kind, request, checks,
                    [&](const std::string& script, const std::vector<PlannedOutput>& outputs) {
                      if (setup_.launcher == nullptr)
                        return Status::Failure("No job can be started here.");
                      started.outputs = outputs;
                      started.startedAt = std::filesystem::file_time_type::clock::now();
                      // go.bat, for the user to read and run again, keeps the plain lines
                      // of a job that nothing follows.
                      JobRequest plain = request;
                      plain.followed = false;
                      const JobResult user = kind == JobKind::Encode ? BuildEncodeScript(plain)
                                                                     : BuildDecodeScript(plain);
                      return RunJobScript(setup_.programFolder, script, request.dialect,
                                          *setup_.launcher, outputs, &started.files,
                                          user.script == script ? std::string() : user.script);
                    });
  if (!nothingToDo) {
    // The normalised folder and the cleaned tag settings stay, whatever the builder said.
    view_.SetOutputFolderText(request.outputFolder);
    if (tagged) jobSettings_.SetTags(request.tags);
  }
  if (outcome.kind == JobOutcome::Kind::Stopped || outcome.kind == JobOutcome::Kind::Failed)
    view_.ShowMessage(outcome.message);
  if (outcome.kind == JobOutcome::Kind::UpToDate)
    return TellUpdate(outcome, kind == JobKind::Encode ? "Encode: " : "Decode: ");
  if (outcome.kind != JobOutcome::Kind::Delivered || started.files.runScript.empty()) return;
  // A batch job is followed only when its launcher recorded the process that runs it
  // (a sh job's terminal records its own, a moment later): without it, its end could
  // not be told apart from a long run. One run a unit at a time writes no result; its
  // outputs tell how it went.
  std::error_code ec;
  if (request.dialect == Dialect::Batch &&
      !std::filesystem::exists(NativePath(started.files.pidFile), ec))
    return TellUpdate(outcome, {});
  started.writesResult = request.dialect == Dialect::Sh || request.jobs > 1;
  if (!started.writesResult && kind == JobKind::Encode && !request.gapless) {
    for (const SourceEntry& entry : request.entries)
      if (!entry.IsAlbumSeparator() && !FormatOf(entry.text))
        started.unreadableSources.push_back(entry.SourcePath());
  }
  // The units as the job holds them: after a skip, only those left in the request.
  started.unitLabels = JobUnitLabels(kind, request);
  started.unitFiles = JobUnitFiles(kind, request);
  std::size_t files = 0;
  for (const std::size_t n : started.unitFiles) files += n;
  const std::string startedText =
      JobStartedText(kind, files, started.unitLabels.size(), request.jobs);
  if (outcome.updateSummary.empty())
    ShowStatus(startedText);
  else
    TellUpdate(outcome, startedText + " ");
  if (jobRows_)
    jobRows_->Started(kind, listed, request, answer == ExistingOutputs::Update, started.files,
                      JobRows::Clock::now(), problems);
  watcher_.Watch(std::move(started));
  view_.FollowJobs();
}

void MainWindowPresenter::ShowStatus(const std::string& text) {
  // The window grows by the line the first time, so every designed control keeps its
  // place.
  if (!statusLineShown_) {
    statusLineShown_ = true;
    view_.SetStatusLineRoom(kStatusLineTwips);
  }
  view_.ShowJobStatus(text);
}

void MainWindowPresenter::CheckSources(std::vector<SourceEntry>& rows) const {
  for (SourceEntry& row : rows)
    if (!row.IsAlbumSeparator()) row.problem = setup_.sourceProblem(row.SourcePath());
}

std::vector<SourceEntry> UsableRows(const std::vector<SourceEntry>& rows,
                                    const std::vector<std::string>& problems) {
  std::vector<SourceEntry> usable;
  bool albumHadFiles = false;  // the album that ends at the next separator
  bool albumKeepsFiles = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].IsAlbumSeparator()) {
      albumHadFiles = true;
      if (problems[i].empty()) {
        albumKeepsFiles = true;
        usable.push_back(rows[i]);
      }
      continue;
    }
    // An album whose every file is left out goes with its separator, rather than
    // becoming a gapless call with no sources.
    if (!albumHadFiles || albumKeepsFiles) usable.push_back(rows[i]);
    albumHadFiles = false;
    albumKeepsFiles = false;
  }
  return usable;
}

std::string UnusableSourcesQuestion(const std::vector<std::string>& namedProblems) {
  // Enough names to recognise the files by; the rest are counted.
  constexpr std::size_t kNamed = 10;
  const std::size_t count = namedProblems.size();
  std::string text =
      std::to_string(count) + (count == 1 ? " source cannot" : " sources cannot") + " be used:\n";
  for (std::size_t i = 0; i < count && i < kNamed; ++i) text += "\n" + namedProblems[i];
  if (count > kNamed) text += "\nand " + std::to_string(count - kNamed) + " more";
  return text + "\n\nLeave them out of the job?";
}

void MainWindowPresenter::EncodeClicked() {
  if (jobRows_ && jobRows_->Following())
    StopClicked();
  else
    RunJob(JobKind::Encode);
}

void MainWindowPresenter::StopClicked() {
  if (!jobRows_) return;
  if (Status stopped = jobRows_->Stop(); !stopped) view_.ShowMessage(stopped.message());
}

void MainWindowPresenter::RowDoubleClicked(std::size_t row) {
  std::string reason = jobRows_ ? jobRows_->Reason(row) : std::string();
  if (reason.empty()) {
    const std::vector<SourceEntry> rows = view_.SourceEntries();
    if (row < rows.size()) reason = rows[row].problem;
  }
  if (!reason.empty()) view_.ShowMessage(reason);
}

void MainWindowPresenter::TellUpdate(const JobOutcome& outcome, std::string statusStart) {
  const std::string& summary = outcome.updateSummary;
  if (summary.empty()) return;
  // The counts on the status line; outputs left without a source in a message, since
  // the user may want to remove them by hand.
  const auto lineEnd = summary.find('\n');
  statusStart += summary.substr(0, lineEnd) + ".";
  ShowStatus(statusStart);
  if (lineEnd != std::string::npos && lineEnd + 1 < summary.size())
    view_.ShowMessage(summary.substr(lineEnd + 1));
}

void MainWindowPresenter::PollJobs() {
  const auto now = JobRows::Clock::now();
  if (jobRows_) {
    if (const auto status = jobRows_->Follow(now)) ShowStatus(*status);
  }
  for (const EndedJob& ended : watcher_.Poll()) {
    std::string text = JobEndSummary(ended.job.kind, ended.job.unitLabels, ended.report,
                                     setup_.programFolder, ended.job.unitFiles);
    if (jobRows_ && jobRows_->Follows(ended.job.files)) {
      if (auto stopped = jobRows_->Ended(ended.progress, ended.report.has_value(), now))
        text = std::move(*stopped);
    }
    ShowStatus(text);
    if (!view_.IsActiveWindow()) view_.NotifyDesktop(text);
  }
}

void MainWindowPresenter::Loaded() {
  OnTopToggled(view_.OnTopChecked());
  GaplessToggled(view_.GaplessChecked());
  // Reading the tag method loads the tag settings; with no method chosen, auto
  // detection is, and the settings hold it from now on.
  TagSettings tags = jobSettings_.Tags();
  if (const TagMethod method = ChosenOrAuto(tags.method); method != tags.method) {
    tags.method = method;
    jobSettings_.SetTags(tags);
  }
}

void MainWindowPresenter::OutputFolderClicked() {
  if (view_.OutputFolderText() == kOutputFolderPlaceholder) view_.SetOutputFolderText({});
}

void MainWindowPresenter::OutputFolderLeft() {
  if (view_.OutputFolderText().empty())
    view_.SetOutputFolderText(std::string(kOutputFolderPlaceholder));
}

void MainWindowPresenter::GaplessToggled(bool checked) { view_.SetAlbumSeparatorEnabled(checked); }

void MainWindowPresenter::IncludeSubfoldersToggled(bool checked) {
  view_.SetIncludeSubfolders(checked);
  if (formStateReadFailed_) return;
  const Status saved = EditIniFile(FormStatePathIn(setup_.programFolder), [&](IniDocument& ini) {
    ini.SetValue(kControlDataSection, kSubfoldersControl.Key(), checked ? "1" : "0");
  });
  if (!saved) view_.ShowMessage(saved.message());
}

void MainWindowPresenter::OnTopToggled(bool checked) {
  view_.SetAlwaysOnTop(checked ? AlwaysOnTop::On : AlwaysOnTop::Off);
}

void MainWindowPresenter::BrowseOutputFolderClicked() {
  // A cancel keeps the text.
  const std::string folder = view_.AskForFolder(kBrowseTitle);
  if (!folder.empty()) view_.SetOutputFolderText(folder);
}

void MainWindowPresenter::AddFilesClicked() {
  const OpenDialogResult result = view_.AskForSourceFiles(AudioFileFilter());
  if (!result.Cancelled) {
    std::vector<SourceEntry> rows =
        EntriesFromDialog(result.FileNames, result.Folder, NativePathStyle());
    CheckSources(rows);
    view_.AppendSources(std::move(rows));
  }
  view_.FitLastColumn();
  view_.SetCurrentRowSelected(false);
}

void MainWindowPresenter::RemoveClicked() {
  if (jobRows_) jobRows_->ListEdited();
  view_.RemoveSelectedSources();
  view_.SetCurrentRowSelected(true);
  view_.FitLastColumn();
}

void MainWindowPresenter::ClearClicked() {
  if (jobRows_) jobRows_->ListEdited();
  view_.ClearSources();
  view_.FitLastColumn();
}

void MainWindowPresenter::AlbumSeparatorClicked() {
  const std::optional<SourceEntry> last = view_.LastSource();
  if (!AlbumSeparatorMayFollow(last ? &*last : nullptr)) return;
  view_.AppendSources({SourceEntry::AlbumSeparator()});
  view_.FitLastColumn();
  view_.SetCurrentRowSelected(false);
}

void MainWindowPresenter::SourcesStepped(RowStep step) {
  ReorderSources(SteppedRowsOrder(view_.SourceCount(), view_.SelectedSourceRows(), step));
}

void MainWindowPresenter::SourcesDraggedBefore(std::size_t before) {
  ReorderSources(MovedRowsOrder(view_.SourceCount(), view_.SelectedSourceRows(), before));
}

void MainWindowPresenter::ReorderSources(const RowOrder& order) {
  if (KeepsEveryRow(order)) return;
  // The job's rows are no longer the list's: its status column goes, as after a removal.
  if (jobRows_) jobRows_->ListEdited();
  view_.ReorderSources(order);
}

std::string FolderScanText(const FolderScanCount& count) {
  if (count.checking)
    return "Checking files: " + GroupedCount(count.checked) + " of " + GroupedCount(count.found);
  return "Reading folders: " + GroupedCount(count.found) +
         (count.found == 1 ? " audio file" : " audio files") + " found";
}

void MainWindowPresenter::Dropped(const std::vector<std::string>& paths) {
  if (scan_) {
    waitingDrops_.push_back(paths);
    return;
  }
  const bool subfolders = view_.IncludeSubfoldersChecked();
  const DropOptions options{subfolders, subfolders && view_.GaplessChecked()};
  // Files alone are taken at once; a folder may hold a library.
  if (std::none_of(paths.begin(), paths.end(), [](const auto& p) { return IsFolder(p); })) {
    std::vector<SourceEntry> rows = AddDroppedItems(paths, NativePathStyle(), options);
    CheckSources(rows);
    view_.AppendSources(std::move(rows));
    view_.FitLastColumn();
    return;
  }
  scan_ = std::make_unique<BackgroundScan>(paths, NativePathStyle(), options,
                                           [check = setup_.sourceProblem](SourceEntry& row) {
                                             if (!row.IsAlbumSeparator())
                                               row.problem = check(row.SourcePath());
                                           });
  view_.ShowFolderScan({});
}

bool MainWindowPresenter::PollFolderScan() {
  if (!scan_) return false;
  if (!scan_->Finished()) {
    view_.ShowFolderScan(scan_->Count());
    return true;
  }
  std::optional<std::vector<SourceEntry>> rows = scan_->TakeRows();
  if (rows) {
    view_.AppendSources(std::move(*rows));
    view_.FitLastColumn();
    // The rows of the folders that were read came; the user learns which did not.
    if (const auto& unreadable = scan_->Unreadable(); !unreadable.empty()) {
      std::string text;
      for (const auto& folder : unreadable)
        text += std::string(text.empty() ? kFolderUnreadable : "\n") + folder;
      view_.ShowMessage(text);
    }
  }
  scan_.reset();
  while (!scan_ && !waitingDrops_.empty()) {
    std::vector<std::string> next = std::move(waitingDrops_.front());
    waitingDrops_.pop_front();
    Dropped(next);
  }
  if (scan_) return true;
  view_.EndFolderScan();
  return false;
}

void MainWindowPresenter::CancelFolderScan() {
  // A cancel ends what the user waits for: the scan and the drops behind it.
  waitingDrops_.clear();
  if (scan_) scan_->Cancel();
}

}  // namespace dunefold
