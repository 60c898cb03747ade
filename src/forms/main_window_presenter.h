#pragma once

#include <string>

#include "forms/dialog_owner.h"

namespace dunefold {

class JobSettingsSource;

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
};

// The main window's rules that are not jobs, presets or the source list: the output
// folder placeholder, the album separator button, "On Top", and the tag method that
// the start makes sure of.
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

 private:
  MainWindowView& view_;
  JobSettingsSource& jobSettings_;
};

}  // namespace dunefold
