/*
 * Owns the job settings store and shows the main window's Locations, Tag configuration and About
 * dialogs modally. Each settings dialog is built on the stack, registered with settings_ before
 * ShowModal, and unregistered once the modal loop returns. The set also answers the DialogOwner
 * questions about On Top and focus by passing them to the main window, if one is set.
 */
#include "win32/dialogs/dialog_set.h"

#include "forms/desktop_program.h"
#include "win32/dialogs/about_box.h"
#include "win32/dialogs/locations_dialog.h"
#include "win32/dialogs/tag_dialog.h"

namespace dunefold::win32 {

DialogSet::DialogSet(DialogSetConfig config, DialogSetServices services)
    : config_(std::move(config)),
      services_(services),
      settings_(config_.formStateFile, config_.dialect) {}

DialogSet::~DialogSet() = default;

bool DialogSet::OnTopChecked() const {
  return mainWindow_ != nullptr && mainWindow_->OnTopChecked();
}

void DialogSet::FocusSourceList(FocusWhen when) {
  if (mainWindow_ != nullptr) mainWindow_->FocusSourceList(when);
}

// The store reads from this dialog's presenter only between these two calls, while the dialog
// object is still alive.
void DialogSet::ShowLocations(HWND owner) {
  LocationsDialog dialog(owner, this, config_.formStateFile, config_.dialect,
                         *services_.fileDialogs, config_.programFolder);
  settings_.LocationsLoaded(dialog.Presenter());
  dialog.ShowModal(owner);
  // OK has saved by now; whichever way it closed, the next reader gets what was saved.
  settings_.LocationsUnloaded();
}

void DialogSet::ShowTagConfiguration(HWND owner) {
  TagHelpSetup help;
  help.programFolder = config_.programFolder;
  help.dialect = config_.dialect;
  help.pauseWanted = config_.helpPauseWanted;
  help.tempFolder = config_.tempFolder;
  help.launcher = services_.launcher;
  // The tag tool's path is looked up through Tools each time help asks for it, not copied when the
  // dialog is made.
  help.tagToolPath = [this] { return Tools()[Tool::Tag]; };
  TagDialog dialog(owner, this, config_.formStateFile, std::move(help));
  settings_.TagLoaded(dialog.Presenter());
  dialog.ShowModal(owner);
  settings_.TagUnloaded();
}

// The About box edits no settings, so nothing is registered with the store.
void DialogSet::ShowAbout(HWND owner) {
  AboutBox box(owner, this, *services_.links);
  box.ShowModal(owner);
}

unsigned DialogSet::JobCount() { return settings_.JobCount(); }

ToolPaths DialogSet::Tools() { return settings_.Tools(); }

TagSettings DialogSet::Tags() { return settings_.Tags(); }

void DialogSet::SetTags(const TagSettings& tags) { settings_.SetTags(tags); }

void DialogSet::UnloadAll() { settings_.UnloadAll(); }

}  // namespace dunefold::win32
