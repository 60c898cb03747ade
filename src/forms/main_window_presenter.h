#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/dialog_owner.h"
#include "forms/file_dialog_answers.h"
#include "sources/source_list.h"

namespace dunefold {

class JobSettingsSource;

// The filter of the "Add Files" dialog: fourteen description/pattern pairs, NUL
// separated.
std::string AudioFileFilter();

// The main window's own controls as its rules see them.
class MainWindowView {
 public:
  virtual ~MainWindowView() = default;
  virtual std::string OutputFolderText() const = 0;
  virtual void SetOutputFolderText(const std::string& text) = 0;
  virtual bool GaplessChecked() const = 0;
  virtual bool OnTopChecked() const = 0;
  virtual void SetAlbumSeparatorEnabled(bool enabled) = 0;
  virtual void SetAlwaysOnTop(AlwaysOnTop mode) = 0;

  // The platform's open-file dialog over the window, several files selectable, and its
  // folder browser (a folder with a separator, or empty text after a cancel).
  virtual OpenDialogResult AskForSourceFiles(std::string_view filterText) = 0;
  virtual std::string AskForFolder(std::string_view title) = 0;

  // The source list.
  virtual void AppendSources(std::vector<SourceEntry> entries) = 0;
  virtual void RemoveSelectedSources() = 0;
  virtual void ClearSources() = 0;
  // False when the list is empty or ends in a separator already.
  virtual bool AppendAlbumSeparator() = 0;
  // Selects or deselects the row that has the focus, when there is one.
  virtual void SetCurrentRowSelected(bool selected) = 0;
  virtual void FitLastColumn() = 0;
};

// The main window's rules that are not jobs or presets: the source list's buttons and
// drops, the output folder and its placeholder, the album separator button, "On Top",
// and the tag method that the start makes sure of.
class MainWindowPresenter {
 public:
  MainWindowPresenter(MainWindowView& view, JobSettingsSource& jobSettings);

  // After the window's state came back from the form state file.
  void Loaded();

  // Only a click takes the placeholder out; moving in with the keyboard leaves it.
  void OutputFolderClicked();
  // An exactly empty box gets the placeholder back; blanks stay.
  void OutputFolderLeft();
  void GaplessToggled(bool checked);
  void OnTopToggled(bool checked);
  void BrowseOutputFolderClicked();

  // New rows leave the focused row unselected; after a removal the row that takes the
  // focus is selected, so the Delete key can go on.
  void AddFilesClicked();
  void RemoveClicked();
  void ClearClicked();
  void AlbumSeparatorClicked();
  void Dropped(const std::vector<std::string>& paths);

 private:
  MainWindowView& view_;
  JobSettingsSource& jobSettings_;
};

}  // namespace dunefold
