#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include "common/host.h"
#include "forms/desktop_program.h"
#include "forms/dialog_job_settings.h"
#include "forms/dialog_owner.h"
#include "forms/job_settings_source.h"
#include "win32/win32_main_window.h"
#include "win32/win32_services.h"

namespace dunefold {
class Launcher;
}

namespace dunefold::win32 {

struct DialogSetServices {
  FileDialogs* fileDialogs = nullptr;
  Launcher* launcher = nullptr;
  LinkOpener* links = nullptr;
};

// The main window's three dialogs, and the job settings two of them edit: read from the
// form state file, where the last OK left them, while the dialogs are closed. A dialog
// is loaded when it is shown and unloaded whenever it closes, saved by OK only; tag
// settings a job wrote back are held until the Tag configuration dialog next shows them.
class DialogSet final : public DialogOpener, public JobSettingsSource, private DialogOwner {
 public:
  DialogSet(DialogSetConfig config, DialogSetServices services);
  ~DialogSet() override;

  // The window whose "On Top" the dialogs follow and which gets the focus back.
  void SetMainWindow(DialogOwner* owner) { mainWindow_ = owner; }

  void ShowLocations(HWND owner) override;
  void ShowTagConfiguration(HWND owner) override;
  void ShowAbout(HWND owner) override;

  ToolPaths Tools() override;
  TagSettings Tags() override;
  unsigned JobCount() override;
  void SetTags(const TagSettings& tags) override;
  void UnloadAll() override;

 private:
  bool OnTopChecked() const override;
  void FocusSourceList(FocusWhen when) override;

  DialogSetConfig config_;
  DialogSetServices services_;
  DialogOwner* mainWindow_ = nullptr;
  DialogJobSettings settings_;
};
}  // namespace dunefold::win32
