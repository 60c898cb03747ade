#pragma once

#include <string>
#include <string_view>

#include "common/host.h"
#include "forms/dialog_owner.h"
#include "forms/file_dialog_answers.h"
#include "jobs/tool_check.h"
#include "jobs/tool_paths.h"
#include "settings/form_view.h"

namespace dunefold {

// What the dialog shows beside a tool's box: the lookup's verdict in a few words
// ("found", "not found", "not found on PATH", "no path given") and, as its tool tip, the
// program a bare name was found as on PATH.
struct ToolStatus {
  bool found = false;
  std::string text;
  std::string toolTip;
  bool operator==(const ToolStatus&) const = default;
};
ToolStatus ToolStatusOf(const ToolLookup& lookup);

// The Locations dialog as its rules see it: one path text per tool, each with its status.
class LocationsView {
 public:
  virtual ~LocationsView() = default;
  virtual std::string PathText(Tool tool) const = 0;
  virtual void SetPathText(Tool tool, const std::string& text) = 0;
  // The label beside the tool's box.
  virtual void ShowToolStatus(Tool tool, const ToolStatus& status) = 0;
  // The "Jobs" box below the tools' rows: how many units a job runs at once.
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
// and closes; Cancel closes; either gives the focus back to the source list. Beside each
// box the dialog tells whether a job would find the tool it names: at load, as the box
// is edited and after a browse. Tools are looked up as a job in `programFolder` would
// look for them, with `lookUp`.
class LocationsPresenter {
 public:
  LocationsPresenter(LocationsView& view, FormView& form, std::string formStateFile,
                     Dialect dialect, DialogOwner* owner, std::string programFolder,
                     ToolLookupFunction lookUp = LookUpTool);

  void Load();
  // The text of a tool's box changed, by the user or the program.
  void PathEdited(Tool tool);
  ToolPaths Paths() const;
  // The count in the Jobs box, or the default while it holds no usable count.
  unsigned JobCount() const;

  void BrowseClicked(Tool tool);
  void OkClicked();
  void CancelClicked();
  // No button is bound to Esc: the dialog stays open.
  void EscPressed() {}

 private:
  void ShowStatus(Tool tool);

  LocationsView& view_;
  FormView& form_;
  std::string formStateFile_;
  Dialect dialect_;
  DialogOwner* owner_;
  std::string programFolder_;
  ToolLookupFunction lookUp_;
  // While Load fills the boxes, their edits wait for it to mark them all once.
  bool loading_ = false;
};

}  // namespace dunefold
