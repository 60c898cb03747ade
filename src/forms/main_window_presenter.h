#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/host.h"
#include "forms/dialog_owner.h"
#include "forms/file_dialog_answers.h"
#include "forms/job_rows.h"
#include "jobs/job_command.h"
#include "jobs/job_watcher.h"
#include "jobs/source_check.h"
#include "jobs/tool_check.h"
#include "settings/form_view.h"
#include "settings/presets.h"
#include "sources/background_scan.h"
#include "sources/source_list.h"

namespace dunefold {

class JobSettingsSource;
class Launcher;

// The filter of the "Add Files" dialog: fourteen description/pattern pairs, NUL
// separated.
std::string AudioFileFilter();

// What the window shows while dropped folders are read: "Reading folders: 1,234 audio
// files found", then while they are checked "Checking files: 200 of 1,234".
std::string FolderScanText(const FolderScanCount& count);
// How often a window asks after a folder scan that runs.
inline constexpr int kFolderScanPollMilliseconds = 100;

// The dialogs the main window opens, each modally.
enum class MainWindowDialog { Locations, TagConfiguration, About };

// The main window's own controls as its rules see them.
class MainWindowView {
 public:
  virtual ~MainWindowView() = default;
  virtual std::string OutputFolderText() const = 0;
  virtual void SetOutputFolderText(const std::string& text) = 0;
  virtual bool GaplessChecked() const = 0;
  virtual bool TaggingChecked() const = 0;
  virtual bool OnTopChecked() const = 0;
  virtual void SetAlbumSeparatorEnabled(bool enabled) = 0;
  virtual void SetAlwaysOnTop(AlwaysOnTop mode) = 0;
  // The source list's "Include sub-folders" option: whether a dropped folder brings the
  // files of its whole tree.
  virtual bool IncludeSubfoldersChecked() const = 0;
  virtual void SetIncludeSubfolders(bool checked) = 0;

  // The platform's open-file dialog over the window, several files selectable, and its
  // folder browser (a folder with a separator, or empty text after a cancel).
  virtual OpenDialogResult AskForSourceFiles(std::string_view filterText) = 0;
  virtual std::string AskForFolder(std::string_view title) = 0;

  // The count of a folder scan that runs, with a way to cancel it (which calls
  // MainWindowPresenter::CancelFolderScan); the window polls PollFolderScan meanwhile,
  // and EndFolderScan takes the count away.
  virtual void ShowFolderScan(const FolderScanCount& count) = 0;
  virtual void EndFolderScan() = 0;

  // The source list.
  virtual void AppendSources(std::vector<SourceEntry> entries) = 0;
  virtual void RemoveSelectedSources() = 0;
  virtual void ClearSources() = 0;
  // The list's last row; none while it is empty.
  virtual std::optional<SourceEntry> LastSource() const = 0;
  virtual std::size_t SourceCount() const = 0;
  // The selected rows, in any order.
  virtual std::vector<std::size_t> SelectedSourceRows() const = 0;
  // Puts the rows in a new order; each row takes its selection and the focus along,
  // and the row that has the focus is brought into sight.
  virtual void ReorderSources(const RowOrder& order) = 0;
  // Selects or deselects the row that has the focus, when there is one.
  virtual void SetCurrentRowSelected(bool selected) = 0;
  virtual void FitLastColumn() = 0;
  virtual std::vector<SourceEntry> SourceEntries() const = 0;

  // The switch line box: its list, the item picked from it and its text.
  virtual PresetList Presets() const = 0;
  virtual void ShowPresets(const PresetList& presets) = 0;
  // Which item counts as picked; the box shows the text the user picked or typed.
  virtual void SetPickedPreset(std::optional<std::size_t> picked) = 0;

  // A message box with the program title and OK, owned by the window.
  virtual void ShowMessage(std::string_view text) = 0;
  // The question about outputs that exist already, answered Overwrite, Skip these, Only
  // changed (Update) or Cancel.
  virtual ExistingOutputs AskAboutExistingOutputs(const std::string& question) = 0;
  // The question about sources that cannot be used: true for "Leave them out", false
  // for Cancel.
  virtual bool AskToLeaveOutSources(const std::string& question) = 0;

  // The line below the designed controls that tells how the last job went.
  virtual void ShowJobStatus(const std::string& text) = 0;
  // The room (twips) below the designed controls for that line: the window grows or
  // shrinks by the difference, so every designed control keeps its place; 0 hides it.
  virtual void SetStatusLineRoom(double twips) = 0;
  // Asks PollJobs now and then until WatchingJobs turns false.
  virtual void FollowJobs() = 0;
  // Shows a dialog modally; returns when it is closed.
  virtual void ShowDialog(MainWindowDialog dialog) = 0;
  // Whether the window is the one the user works in; when not, a job that ends is also
  // told through the desktop's notifications (none where the desktop has none).
  virtual bool IsActiveWindow() const = 0;
  // A notification under the program's title.
  virtual void NotifyDesktop(const std::string& text) = 0;
};

// Where the main window keeps its files and how it starts a job.
struct MainWindowSetup {
  std::string programFolder;
  Dialect dialect = NativeDialect();
  bool pauseWanted = true;  // the job script ends with a pause
  Launcher* launcher = nullptr;
  // How the window learns whether a job it started still runs.
  JobWatcher::StillRuns jobStillRuns = JobStillRuns;
  // Where the window shows each file of its own job (none: it shows only the job's
  // start and end), and how it stops that job.
  JobRowsView* jobRows = nullptr;
  JobRows::StopJobFunction stopJob = StopJob;
  // Why a source cannot be used (empty when it can), asked as it joins the list and
  // again before a job.
  std::function<std::string(std::string_view path)> sourceProblem = SourceProblem;
  // How the window looks up the tools a job needs before it starts it.
  ToolLookupFunction lookUpTool = LookUpTool;
};

// The question before a job about the sources that cannot be used ("2 sources cannot be
// used: ..."), naming each with its reason (the first few, and how many more).
std::string UnusableSourcesQuestion(const std::vector<std::string>& namedProblems);
// The rows a job keeps when those with a problem (one per row, empty for a usable one)
// are left out: an album separator goes too when every file of the album before it does,
// so that leaving out files never makes an album of none.
std::vector<SourceEntry> UsableRows(const std::vector<SourceEntry>& rows,
                                    const std::vector<std::string>& problems);

// Every rule of the main window: its load and closing, the switch presets, Encode and
// Decode, the source list's buttons and drops, the output folder and its placeholder,
// the album separator button, "On Top", and the tag method that the start makes sure of.
class MainWindowPresenter {
 public:
  MainWindowPresenter(MainWindowView& view, FormView& form, JobSettingsSource& jobSettings,
                      MainWindowSetup setup);

  // Presets read, the window's state restored, then the rules that follow from it. A
  // settings file that cannot be used is named once and left alone from then on.
  void Load();
  // State and presets saved, the dialogs' settings dropped. Closing is never refused.
  void Closing();

  void AddPresetClicked();
  void RemovePresetClicked();
  // An item picked from the switch line box's list, or a text typed into the box.
  void PresetPicked(std::size_t index);
  void PresetTyped();
  // While the window's own job runs, Encode is Stop.
  void EncodeClicked();
  void DecodeClicked() { RunJob(JobKind::Decode); }
  void LocationsClicked() { view_.ShowDialog(MainWindowDialog::Locations); }
  void TagConfigurationClicked() { view_.ShowDialog(MainWindowDialog::TagConfiguration); }
  void AboutClicked() { view_.ShowDialog(MainWindowDialog::About); }
  // Starts the job and follows it (an sh job, whose terminal records its process and
  // asks for its result): when it ends, PollJobs tells how it went. A job that needs a
  // tool that cannot be found is not started: a message names each such tool first.
  void RunJob(JobKind kind);
  // Asked now and then (a timer) while jobs run: the summary of each job that ended
  // goes to the status line, and to the desktop when the window is not active. The
  // window is asked to follow the jobs (FollowJobs) while any is watched.
  void PollJobs();
  // Whether a job it started is yet to be told, or to be cleaned up after.
  bool WatchingJobs() const { return watcher_.Busy(); }
  // Stop: ends the window's own job and its tools.
  void StopClicked();
  // A double click on a row that failed, or whose file cannot be used, tells why.
  void RowDoubleClicked(std::size_t row);

  // Only a click takes the placeholder out; moving in with the keyboard leaves it.
  void OutputFolderClicked();
  // An exactly empty box gets the placeholder back; blanks stay.
  void OutputFolderLeft();
  void GaplessToggled(bool checked);
  void GaplessClicked() { GaplessToggled(view_.GaplessChecked()); }
  // The option is saved at once under its own key (unless the settings file is left
  // alone), so that it outlives a program that is killed.
  void IncludeSubfoldersToggled(bool checked);
  void OnTopToggled(bool checked);
  void OnTopClicked() { OnTopToggled(view_.OnTopChecked()); }
  void BrowseOutputFolderClicked();

  // New rows leave the focused row unselected; after a removal the row that takes the
  // focus is selected, so the Delete key can go on. With "Include sub-folders" a dropped
  // folder brings its whole tree, and with "No Gap" too each folder of it is an album.
  void AddFilesClicked();
  void RemoveClicked();
  void ClearClicked();
  void AlbumSeparatorClicked();
  // Alt+Up and Alt+Down: the selected rows one place up or down, a block together,
  // stopping at the ends. Only the user reorders the list, never the program.
  void SourcesStepped(RowStep step);
  // The selected rows dragged inside the list and dropped on the row `before` go before
  // it; dropped below the last row (`before` at the count), to the end.
  void SourcesDraggedBefore(std::size_t before);
  // Folders are read on a thread of their own, their rows added once all are read:
  // the window polls PollFolderScan (often, a timer) while it returns true, and a
  // cancelled scan adds nothing. Paths dropped meanwhile wait for their turn, so rows
  // keep the order of the drops.
  void Dropped(const std::vector<std::string>& paths);
  bool PollFolderScan();
  void CancelFolderScan();
  bool ScanningFolders() const { return scan_ != nullptr; }

 private:
  void Loaded();
  void SavePresetsNow(const PresetList& presets);
  void TellUpdate(const JobOutcome& outcome, std::string statusStart);
  void ShowStatus(const std::string& text);
  // Marks each file of the rows that cannot be used, with the reason.
  void CheckSources(std::vector<SourceEntry>& rows) const;
  void ReorderSources(const RowOrder& order);

  MainWindowView& view_;
  FormView& form_;
  JobSettingsSource& jobSettings_;
  MainWindowSetup setup_;
  bool presetsReadFailed_ = false;
  bool formStateReadFailed_ = false;
  bool statusLineShown_ = false;
  JobWatcher watcher_;
  std::unique_ptr<BackgroundScan> scan_;
  std::deque<std::vector<std::string>> waitingDrops_;
  std::optional<JobRows> jobRows_;
};

}  // namespace dunefold
