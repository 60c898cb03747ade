#pragma once

#include <string>
#include <string_view>

#include "common/host.h"
#include "forms/dialog_owner.h"
#include "forms/file_dialog_answers.h"
#include "jobs/tool_paths.h"
#include "settings/form_view.h"

namespace dunefold {

// The Locations dialog as its rules see it: one path text per tool.
class LocationsView {
 public:
  virtual ~LocationsView() = default;
  virtual std::string PathText(Tool tool) const = 0;
  virtual void SetPathText(Tool tool, const std::string& text) = 0;
  // The "Jobs" box at the dialog's foot: how many units a job runs at once.
  virtual std::string JobsText() const = 0;
  virtual void SetJobsText(const std::string& text) = 0;
  // The open-file dialog over this one, with the filter text as ParseFilterText takes it.
  virtual OpenDialogResult AskForToolFile(std::string_view filterText) = 0;
  virtual void SetAlwaysOnTop(AlwaysOnTop mode) = 0;
  virtual void Close(DialogEnd end) = 0;
};

// Every rule of the Locations dialog. Load puts each tool's default path in its box (and
// the default job count in the Jobs box) and then the texts the last OK saved; OK puts
// the default count back in place of one that is no whole number from 1 to 256, saves
// and closes; Cancel closes; either gives the focus back to the source list.
class LocationsPresenter {
 public:
  LocationsPresenter(LocationsView& view, FormView& form, std::string formStateFile,
                     Dialect dialect, DialogOwner* owner);

  void Load();
  ToolPaths Paths() const;
  // The count in the Jobs box, or the default while it holds no usable count.
  unsigned JobCount() const;

  void BrowseClicked(Tool tool);
  void OkClicked();
  void CancelClicked();
  // No button is bound to Esc: the dialog stays open.
  void EscPressed() {}

 private:
  LocationsView& view_;
  FormView& form_;
  std::string formStateFile_;
  Dialect dialect_;
  DialogOwner* owner_;
};

}  // namespace dunefold
