#pragma once

#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/process.h"
#include "forms/desktop_program.h"
#include "forms/dialog_owner.h"
#include "forms/job_settings_source.h"
#include "forms/main_window_layout.h"
#include "forms/main_window_presenter.h"
#include "jobs/job_command.h"
#include "jobs/tool_check.h"
#include "settings/job_settings_model.h"
#include "settings/presets.h"
#include "ui/platform_services.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;
class QProgressDialog;
class QTimer;

namespace dunefold {

class QtFormView;
class SourceListModel;
class SourceListView;

// What the main window uses from outside; tests put fakes in every place.
struct MainWindowServices {
  FileDialogs* fileDialogs = nullptr;
  MessageBoxes* messages = nullptr;
  Launcher* launcher = nullptr;
  DialogOpener* dialogs = nullptr;
  JobSettingsSource* jobSettings = nullptr;
  DesktopNotifier* notifier = nullptr;  // none: no notifications
  // How a job's tools are looked up before it starts.
  ToolLookupFunction lookUpTool = LookUpTool;
};

// The main window (frmMain): the source list, the switch line with its presets, the
// output folder, Encode and Decode. Constructing it runs its load: presets read, its
// state restored from the form state file in the program folder, always-on-top and the
// album button applied, the tag method defaulted. Closing it saves state and presets.
class MainWindow final : public QWidget,
                         public DialogOwner,
                         private MainWindowView,
                         private JobRowsView {
  Q_OBJECT

 public:
  MainWindow(std::string programFolder, MainWindowServices services, QWidget* parent = nullptr);
  ~MainWindow() override;

  const SourceListModel& Sources() const { return *model_; }
  // Files and folders handed to the program when it starts ("Open with"), taken as a
  // drop on the list.
  void AddOpenedItems(const std::vector<std::string>& paths) { presenter_->Dropped(paths); }
  // Whether "On Top" is checked; the dialogs apply it to themselves when they load.
  bool OnTopChecked() const override;
  // A dialog closing hands the focus back to the source list.
  void FocusSourceList(FocusWhen when) override;
  // The room its captions need in the font it got, measured once when it was made.
  const CaptionNeeds& CaptionWidths() const { return captionNeeds_; }
  // Whether jobs it started are still followed; a timer asks after them meanwhile.
  bool WatchingJobs() const { return presenter_->WatchingJobs(); }
  // Whether dropped folders are still being read; their rows come when it ends.
  bool ScanningFolders() const { return presenter_->ScanningFolders(); }
  // The height the status line adds below the designed window; 0 while it is hidden.
  int StatusLineHeight() const { return statusLine_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ConnectControls();
  void ApplyLayout();

  PresetList Presets() const override;
  void ShowPresets(const PresetList& presets) override;
  void ShowMessage(std::string_view text) override;
  ExistingOutputs AskAboutExistingOutputs(const std::string& question) override;
  bool TaggingChecked() const override;
  std::vector<SourceEntry> SourceEntries() const override;
  void SetPickedPreset(std::optional<std::size_t> picked) override;
  void FitPresetDropDown();
  void ShowJobStatus(const std::string& text) override;
  void SetStatusLineRoom(double twips) override;
  void FollowJobs() override;
  void ShowDialog(MainWindowDialog dialog) override;
  bool IsActiveWindow() const override;
  void NotifyDesktop(const std::string& text) override;
  void SetMinimumForLayout();

  std::string OutputFolderText() const override;
  void SetOutputFolderText(const std::string& text) override;
  bool GaplessChecked() const override;
  void SetAlbumSeparatorEnabled(bool enabled) override;
  bool IncludeSubfoldersChecked() const override;
  void SetIncludeSubfolders(bool checked) override;
  void SetAlwaysOnTop(AlwaysOnTop mode) override;
  OpenDialogResult AskForSourceFiles(std::string_view filterText) override;
  std::string AskForFolder(std::string_view title) override;
  void AppendSources(std::vector<SourceEntry> entries) override;
  void RemoveSelectedSources() override;
  void ClearSources() override;
  std::optional<SourceEntry> LastSource() const override;
  std::size_t SourceCount() const override;
  std::vector<std::size_t> SelectedSourceRows() const override;
  void ReorderSources(const RowOrder& order) override;
  void SetCurrentRowSelected(bool selected) override;
  void FitLastColumn() override;
  void ShowFolderScan(const FolderScanCount& count) override;
  void EndFolderScan() override;
  bool AskToLeaveOutSources(const std::string& question) override;

  void ShowRowStatuses(const std::vector<RowStatus>& rows) override;
  void ShowJobProgress(std::size_t ended, std::size_t files) override;
  void SetWindowTitle(const std::string& title) override;
  void SetStopAvailable(bool available) override;
  void FitStatusColumn();

  QWidget* Control(std::string_view name) const;
  bool Checked(const SavedControl& control) const;

  MainWindowServices services_;
  SourceListModel* model_ = nullptr;
  SourceListView* lvMp3_ = nullptr;
  QAction* subfolders_ = nullptr;  // the list's "Include sub-folders"

  QComboBox* cmbPreset_ = nullptr;
  QLineEdit* txtPath_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QProgressBar* progress_ = nullptr;  // on the status line while the window's job runs
  QTimer* jobTimer_ = nullptr;
  QTimer* scanTimer_ = nullptr;
  QProgressDialog* scanDialog_ = nullptr;  // while dropped folders are read
  int statusLine_ = 0;                     // pixels below the designed client area
  std::vector<std::pair<std::string_view, QWidget*>> controls_;
  CaptionNeeds captionNeeds_;
  OuterSize minimum_;
  std::unique_ptr<QtFormView> formView_;
  std::unique_ptr<MainWindowPresenter> presenter_;
  std::optional<std::size_t> pickedPreset_;
  bool closed_ = false;
};

}  // namespace dunefold
