#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/host.h"
#include "forms/dialog_owner.h"
#include "jobs/tag_settings.h"
#include "settings/form_view.h"
#include "settings/job_settings_model.h"

namespace dunefold {

class Launcher;

// The Tag configuration dialog as its rules see it: its saved controls by name (which
// option stands for which method is the rules' to know), and the rest.
class TagDialogView {
 public:
  virtual ~TagDialogView() = default;
  // A check box checked or an option button chosen; unchoosing an option button leaves
  // the others as they are, so that none may be chosen.
  virtual bool IsOn(const SavedControl& control) const = 0;
  virtual void SetOn(const SavedControl& control, bool on) = 0;
  // A text box's or the genre box's text.
  virtual std::string TextOf(const SavedControl& control) const = 0;
  virtual void SetTextOf(const SavedControl& control, const std::string& text) = 0;
  // Enabled on the text background, or disabled on the button face.
  virtual void SetSchemeEditable(bool editable) = 0;
  virtual void SetOptionsEditable(bool editable) = 0;
  virtual void SetAlwaysOnTop(AlwaysOnTop mode) = 0;
  // A message box with the program title and OK, owned by the dialog.
  virtual void ShowMessage(std::string_view text) = 0;
  virtual void Close(DialogEnd end) = 0;
};

// Where the tag tool's help script is written and how it is started.
struct TagHelpSetup {
  std::string programFolder;  // the help script changes into it first
  Dialect dialect = NativeDialect();
  bool pauseWanted = true;
  std::string tempFolder;  // ends in a separator; the help script is written there
  Launcher* launcher = nullptr;
  std::function<std::string()> tagToolPath;  // read when the help is asked for
};

// Every rule of the Tag configuration dialog: the scheme box follows the custom method,
// the options box its check box, OK refuses a custom method without a scheme, saves and
// closes; Cancel closes without saving. Either gives the focus back to the source list
// when it is enabled.
class TagDialogPresenter {
 public:
  TagDialogPresenter(TagDialogView& view, FormView& form, std::string formStateFile,
                     TagHelpSetup help, DialogOwner* owner);

  // Restores the last OK (a restored option reports MethodChosen), makes sure one
  // method is chosen, applies "On Top" and the options rule.
  void Load();
  // What the controls hold; the method None when no option is chosen.
  TagSettings Settings() const;
  // Settings from elsewhere (a job's cleaned texts), not saved; the scheme rule follows
  // the method, as a click on its option would.
  void SetSettings(const TagSettings& settings);

  void MethodChosen(TagMethod method);
  // An option button became chosen: the rule of the method it stands for.
  void MethodClicked() { MethodChosen(Settings().method); }
  void OtherOptionsClicked();
  void ClearClicked();
  void HelpClicked();
  void OkClicked();
  void CancelClicked();
  // Esc is the Cancel button, focus step included.
  void EscPressed() { CancelClicked(); }

 private:
  TagDialogView& view_;
  FormView& form_;
  std::string formStateFile_;
  TagHelpSetup help_;
  DialogOwner* owner_;
};

}  // namespace dunefold
