#pragma once

#include <QPointer>
#include <optional>
#include <string>

#include "common/host.h"
#include "forms/desktop_program.h"
#include "forms/dialog_job_settings.h"
#include "forms/dialog_owner.h"
#include "forms/job_settings_source.h"
#include "ui/platform_services.h"

class QDialog;
class QWidget;

namespace dunefold {

class Launcher;
class LinkOpener;
class LocationsDialog;
class TagDialog;

struct DialogSetServices {
  FileDialogs* fileDialogs = nullptr;
  MessageBoxes* messages = nullptr;
  Launcher* launcher = nullptr;
  LinkOpener* links = nullptr;
};

// The main window's three dialogs, and the job settings two of them edit. The settings
// are read from the form state file through the job settings model, where the last OK
// left them; tag settings a job wrote back are held until the next showing of the Tag
// configuration dialog, which starts from them, or until everything is unloaded. A
// dialog is loaded when it is shown and unloaded whenever it closes, saved by OK only.
// The About box is made anew for every showing.
class DialogSet final : public DialogOpener, public JobSettingsSource, private DialogOwner {
 public:
  DialogSet(DialogSetConfig config, DialogSetServices services);
  ~DialogSet() override;
  DialogSet(const DialogSet&) = delete;
  DialogSet& operator=(const DialogSet&) = delete;

  // Modal: each returns when the dialog is closed.
  void ShowLocations(QWidget* owner) override;
  void ShowTagConfiguration(QWidget* owner) override;
  void ShowAbout(QWidget* owner) override;

  ToolPaths Tools() override;
  unsigned JobCount() override;
  TagSettings Tags() override;
  void SetTags(const TagSettings& tags) override;
  // The Tag configuration dialog, then the Locations dialog, without saving.
  void UnloadAll() override;

  // Loads a dialog without showing it, as its showing would; while it is loaded, the
  // settings are those its controls hold.
  LocationsDialog& LoadLocations();
  TagDialog& LoadTag();
  // The loaded dialogs; none while unloaded.
  LocationsDialog* LoadedLocations() const;
  TagDialog* LoadedTag() const;

 private:
  // The dialogs' owner is whichever main window showed one last.
  bool OnTopChecked() const override;
  void FocusSourceList(FocusWhen when) override;
  DialogOwner* Owner() const;
  void ShowModal(QDialog& dialog, QWidget* owner);
  void UnloadLocations();
  void UnloadTag();

  DialogSetConfig config_;
  DialogSetServices services_;
  QPointer<QWidget> mainWindow_;
  DialogJobSettings settings_;
  QPointer<LocationsDialog> locations_;
  QPointer<TagDialog> tag_;
};

}  // namespace dunefold
