/*
 * Loads, shows and unloads the Locations, Tag and About dialogs for one main window. The Locations
 * and Tag dialogs exist only between their Load and Unload. settings_ is told when each of their
 * presenters is loaded and unloaded, and Tools, JobCount and Tags read through it. Each Show
 * method adopts a given owner as the main window and shows the dialog modally; Locations and Tag
 * are unloaded afterwards, and About is a fresh local box each time.
 */
#include "ui/dialogs/dialog_set.h"

#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/dialog_support.h"
#include "ui/dialogs/locations_dialog.h"
#include "ui/dialogs/tag_dialog.h"

namespace dunefold {

DialogSet::DialogSet(DialogSetConfig config, DialogSetServices services)
    : config_(std::move(config)),
      services_(services),
      settings_(config_.formStateFile, config_.dialect) {}

DialogSet::~DialogSet() { UnloadAll(); }

// Null when there is no main window or it is not a DialogOwner; callers then skip the owner-side
// steps.
DialogOwner* DialogSet::Owner() const { return dynamic_cast<DialogOwner*>(mainWindow_.data()); }

bool DialogSet::OnTopChecked() const {
  const DialogOwner* owner = Owner();
  return owner != nullptr && owner->OnTopChecked();
}

void DialogSet::FocusSourceList(FocusWhen when) {
  if (DialogOwner* owner = Owner()) owner->FocusSourceList(when);
}

void DialogSet::ShowModal(QDialog& dialog, QWidget* owner) {
  // Passing the current flags keeps it a dialog, since setParent alone resets the window flags.
  if (dialog.parentWidget() != owner) dialog.setParent(owner, dialog.windowFlags());
  // A dialog loaded (hidden) before "On Top" was checked must not open beneath the
  // topmost main window that it blocks.
  if (OnTopChecked()) SetAlwaysOnTop(&dialog, AlwaysOnTop::On);
  dialog.exec();
}

LocationsDialog& DialogSet::LoadLocations() {
  if (!locations_) {
    locations_ = new LocationsDialog(mainWindow_, this, config_.formStateFile, config_.dialect,
                                     *services_.fileDialogs, config_.programFolder);
    settings_.LocationsLoaded(locations_->Presenter());
    // Its owner may take it along when it goes.
    QObject::connect(locations_, &QObject::destroyed, [this] { settings_.LocationsUnloaded(); });
  }
  return *locations_;
}

TagDialog& DialogSet::LoadTag() {
  if (!tag_) {
    TagDialogContext context;
    context.formStateFile = config_.formStateFile;
    context.help.programFolder = config_.programFolder;
    context.help.dialect = config_.dialect;
    context.help.pauseWanted = config_.helpPauseWanted;
    context.help.tempFolder = config_.tempFolder;
    context.help.launcher = services_.launcher;
    // Read on each call, so the tag tool path follows later changes to the tools.
    context.help.tagToolPath = [this] { return Tools()[Tool::Tag]; };
    context.messages = services_.messages;
    context.owner = this;
    tag_ = new TagDialog(mainWindow_, std::move(context));
    settings_.TagLoaded(tag_->Presenter());
    QObject::connect(tag_, &QObject::destroyed, [this] { settings_.TagUnloaded(); });
  }
  return *tag_;
}

LocationsDialog* DialogSet::LoadedLocations() const { return locations_; }

TagDialog* DialogSet::LoadedTag() const { return tag_; }

void DialogSet::UnloadLocations() {
  // settings_ hears LocationsUnloaded here and again from the destroyed signal, and also when
  // nothing was loaded, so it must take repeated calls.
  settings_.LocationsUnloaded();
  delete locations_.data();
}

void DialogSet::UnloadTag() {
  settings_.TagUnloaded();
  delete tag_.data();
}

void DialogSet::ShowLocations(QWidget* owner) {
  if (owner != nullptr) mainWindow_ = owner;
  ShowModal(LoadLocations(), mainWindow_);
  // OK has saved by now; whichever way it closed, the next reader gets what was saved.
  UnloadLocations();
}

void DialogSet::ShowTagConfiguration(QWidget* owner) {
  if (owner != nullptr) mainWindow_ = owner;
  ShowModal(LoadTag(), mainWindow_);
  UnloadTag();
}

void DialogSet::ShowAbout(QWidget* owner) {
  if (owner != nullptr) mainWindow_ = owner;
  AboutDialog box(mainWindow_, *services_.links, this);
  box.exec();
}

ToolPaths DialogSet::Tools() { return settings_.Tools(); }

unsigned DialogSet::JobCount() { return settings_.JobCount(); }

TagSettings DialogSet::Tags() { return settings_.Tags(); }

void DialogSet::SetTags(const TagSettings& tags) { settings_.SetTags(tags); }

// Also run by the destructor; each unload still goes through when its dialog is not loaded.
void DialogSet::UnloadAll() {
  UnloadTag();
  UnloadLocations();
}

}  // namespace dunefold
