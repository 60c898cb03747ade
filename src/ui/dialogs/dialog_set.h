#pragma once

#include <QPointer>
#include <string>

#include "common/host.h"
#include "ui/job_settings_source.h"
#include "ui/platform_services.h"

class QWidget;

namespace dunefold {

class Launcher;
class LinkOpener;
class LocationsDialog;
class TagDialog;

struct DialogSetConfig {
  std::string programFolder;
  std::string formStateFile;  // where the dialogs keep their state
  Dialect dialect = NativeDialect();
  bool helpPauseWanted = true;  // the tag help script ends with a pause
  std::string tempFolder;       // ends in a separator; the tag help script goes there
};

struct DialogSetServices {
  FileDialogs* fileDialogs = nullptr;
  MessageBoxes* messages = nullptr;
  Launcher* launcher = nullptr;
  LinkOpener* links = nullptr;
};

// The main window's three dialogs, and the settings two of them hold. The Locations and
// Tag configuration dialogs are loaded when they are shown or their settings are read
// (hidden then, restoring the last OK from the form state file) and unloaded whenever
// they close, saved by OK only; so the job settings are always those of the last OK,
// or the edits a job wrote back since. The About box is made anew for every showing.
class DialogSet final : public DialogOpener, public JobSettingsSource {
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
  TagSettings Tags() override;
  void SetTags(const TagSettings& tags) override;
  // The Tag configuration dialog, then the Locations dialog, without saving.
  void UnloadAll() override;

  // The loaded dialogs; none while unloaded.
  LocationsDialog* LoadedLocations() const;
  TagDialog* LoadedTag() const;

 private:
  QWidget* MainWindow(QWidget* owner);
  LocationsDialog& LoadLocations(QWidget* owner);
  TagDialog& LoadTag(QWidget* owner);
  void UnloadLocations();
  void UnloadTag();

  DialogSetConfig config_;
  DialogSetServices services_;
  QPointer<QWidget> mainWindow_;
  QPointer<LocationsDialog> locations_;
  QPointer<TagDialog> tag_;
};

}  // namespace dunefold
