#pragma once

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
// clang-format on

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/dialog_owner.h"
#include "forms/job_settings_source.h"
#include "forms/main_window_presenter.h"
#include "jobs/tool_check.h"
#include "sources/source_list.h"
#include "win32/win32_folder_scan.h"
#include "win32/win32_form_view.h"
#include "win32/win32_services.h"
#include "win32/win32_support.h"

namespace dunefold {
class Launcher;
}

namespace dunefold::win32 {

// The Locations, Tag configuration and About dialogs, opened modally over a window.
class DialogOpener {
 public:
  virtual ~DialogOpener() = default;
  virtual void ShowLocations(HWND owner) = 0;
  virtual void ShowTagConfiguration(HWND owner) = 0;
  virtual void ShowAbout(HWND owner) = 0;
};

// The command of the source list menu's "Include sub-folders" (a WM_COMMAND with it
// toggles the option, as choosing it does).
inline constexpr unsigned kIncludeSubfoldersCommand = 40001;

// What the main window uses from outside; tests put stand-ins in some places.
struct MainWindowServices {
  FileDialogs* fileDialogs = nullptr;
  Launcher* launcher = nullptr;
  DialogOpener* dialogs = nullptr;
  JobSettingsSource* jobSettings = nullptr;
  // How the window learns whether a job it started still runs.
  JobWatcher::StillRuns jobStillRuns = JobStillRuns;
  // How a job's tools are looked up before it starts.
  ToolLookupFunction lookUpTool = LookUpTool;
};

// The main window (frmMain) on the Win32 API: the source list, the switch line with its
// presets, the output folder, Encode and Decode, over MainWindowPresenter. Constructing
// it runs its load (state restored from the form state file in the program folder);
// closing it saves state and presets.
class MainWindow final : public Window,
                         public DialogOwner,
                         private MainWindowView,
                         private JobRowsView {
 public:
  MainWindow(std::string programFolder, MainWindowServices services);
  ~MainWindow() override;

  // Shows the window in the state its load restored.
  void Show();
  // Whether jobs it started are still followed; a timer asks after them meanwhile.
  bool WatchingJobs() const { return presenter_->WatchingJobs(); }
  // Whether dropped folders are still being read; their rows come when it ends.
  bool ScanningFolders() const { return presenter_->ScanningFolders(); }
  // The height the status line adds below the designed window; 0 while it is hidden.
  int StatusLineHeight() const { return statusLine_; }
  // Whether closing the window ends the message loop (the program's one window).
  void QuitOnClose(bool quit) { quitOnClose_ = quit; }
  // Files and folders handed to the program when it starts, taken as a drop.
  void AddOpenedItems(const std::vector<std::string>& paths) { presenter_->Dropped(paths); }
  const SourceList& Sources() const { return list_; }
  // Whether the notification area shows the program's notice of a job that ended.
  bool ShowsJobNotice() const { return noticeShown_; }
  const CaptionNeeds& CaptionWidths() const { return captionNeeds_; }

  bool OnTopChecked() const override;
  void FocusSourceList(FocusWhen when) override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DpiChanged() override;

 private:
  void BuildControls();
  void MakeFonts();
  void ApplyFonts();
  void MeasureAndLimit();
  void ApplyLayout();
  void Clicked(const Control& control);
  // The inside height the layout rules see: the window's less the status line.
  int DesignedInsideHeight() const;
  void Command(const Control& control, int code);
  void DropFiles(HDROP drop);
  // A drag of the list's selected rows: begun by the list, followed with the mouse
  // captured, dropped before the row under the button's release.
  void BeginRowDrag();
  // A row's tool tip, asked for by the list.
  void ShowRowTip(NMLVGETINFOTIPA& tip) const;
  void FollowRowDrag();
  void EndRowDrag(bool dropped);
  // Where rows dropped at a point of the screen go (the count: to the end); none
  // outside the list.
  std::optional<std::size_t> DropRowAt(POINT screen) const;
  static LRESULT CALLBACK ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR self);
  void FitPresetDropDown();

  std::string OutputFolderText() const override;
  void SetOutputFolderText(const std::string& text) override;
  bool GaplessChecked() const override;
  bool TaggingChecked() const override;
  void SetAlbumSeparatorEnabled(bool enabled) override;
  bool IncludeSubfoldersChecked() const override { return subfolders_; }
  void SetIncludeSubfolders(bool checked) override { subfolders_ = checked; }
  void ShowListMenu(LPARAM at);
  void SetAlwaysOnTop(AlwaysOnTop mode) override;
  OpenDialogResult AskForSourceFiles(std::string_view filterText) override;
  std::string AskForFolder(std::string_view title) override;
  void AppendSources(std::vector<SourceEntry> entries) override;
  void RemoveSelectedSources() override;
  void ClearSources() override;
  std::optional<SourceEntry> LastSource() const override;
  std::size_t SourceCount() const override { return list_.Count(); }
  std::vector<std::size_t> SelectedSourceRows() const override;
  void ReorderSources(const RowOrder& order) override;
  void SetCurrentRowSelected(bool selected) override;
  void FitLastColumn() override;
  std::vector<SourceEntry> SourceEntries() const override;
  PresetList Presets() const override;
  void ShowPresets(const PresetList& presets) override;
  void SetPickedPreset(std::optional<std::size_t> picked) override;
  void ShowMessage(std::string_view text) override;
  ExistingOutputs AskAboutExistingOutputs(const std::string& question) override;
  void ShowJobStatus(const std::string& text) override;
  void SetStatusLineRoom(double twips) override;
  void FollowJobs() override;
  void ShowDialog(MainWindowDialog dialog) override;
  bool IsActiveWindow() const override;
  void NotifyDesktop(const std::string& text) override;
  void ShowFolderScan(const FolderScanCount& count) override;
  void EndFolderScan() override;
  bool AskToLeaveOutSources(const std::string& question) override;
  void RemoveJobNotice();

  void ShowRowStatuses(const std::vector<RowStatus>& rows) override;
  void ShowJobProgress(std::size_t ended, std::size_t files) override;
  void SetWindowTitle(const std::string& title) override;
  void SetStopAvailable(bool available) override;
  // Puts each row's status in the status column, shown while any row has one; only the
  // rows whose text changed are touched.
  void ShowStatuses();
  int StatusColumnWidth() const;

  MainWindowServices services_;
  HWND listView_ = nullptr;
  HWND status_ = nullptr;
  HWND progress_ = nullptr;  // on the status line while the window's job runs
  bool statusColumn_ = false;
  std::vector<RowStatus> jobStatuses_;      // what the window's job made of each row
  std::vector<std::string> shownStatuses_;  // the status column's text of each row
  int statusLine_ = 0;  // device pixels below the designed inside; 0 while it is hidden
  HFONT bold_ = nullptr;
  HFONT courier_ = nullptr;
  HFONT times_ = nullptr;
  SourceList list_;
  CaptionNeeds captionNeeds_;
  OuterSize minimum_{kMinOuterWidth, kMinOuterHeight};
  std::unique_ptr<Win32FormView> formView_;
  std::unique_ptr<MainWindowPresenter> presenter_;
  // While dropped folders are read: the polls so far, and the count's window, shown
  // only when the reading takes a moment.
  int scanPolls_ = 0;
  std::unique_ptr<FolderScanWindow> scanWindow_;
  std::optional<std::size_t> pickedPreset_;
  bool closed_ = false;
  bool quitOnClose_ = false;
  bool noticeShown_ = false;
  bool subfolders_ = false;  // the list menu's "Include sub-folders"
  bool draggingRows_ = false;
};

}  // namespace dunefold::win32
