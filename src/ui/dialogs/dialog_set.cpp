#include "ui/dialogs/dialog_set.h"

#include <QApplication>

#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/dialog_support.h"
#include "ui/dialogs/locations_dialog.h"
#include "ui/dialogs/tag_dialog.h"

namespace dunefold {

namespace {

// Shows a loaded dialog modally over its owner.
void ShowModal(QDialog& dialog, QWidget* owner) {
  if (dialog.parentWidget() != owner) dialog.setParent(owner, dialog.windowFlags());
  // A dialog loaded (hidden) before "On Top" was checked must not open beneath the
  // topmost main window that it blocks.
  if (MainWindowOnTop(owner)) SetAlwaysOnTop(&dialog, 1);
  dialog.exec();
}

}  // namespace

DialogSet::DialogSet(DialogSetConfig config, DialogSetServices services)
    : config_(std::move(config)), services_(services) {}

DialogSet::~DialogSet() { UnloadAll(); }

QWidget* DialogSet::MainWindow(QWidget* owner) {
  if (owner != nullptr) mainWindow_ = owner;
  if (mainWindow_) return mainWindow_;
  // Read before any dialog was shown (the main window reads the tag method while it
  // loads): the dialogs belong to the main window all the same.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QLatin1String("frmMain")) return mainWindow_ = window;
  return nullptr;
}

LocationsDialog& DialogSet::LoadLocations(QWidget* owner) {
  if (!locations_)
    locations_ = new LocationsDialog(MainWindow(owner), config_.formStateFile, config_.dialect,
                                     *services_.fileDialogs);
  return *locations_;
}

TagDialog& DialogSet::LoadTag(QWidget* owner) {
  if (!tag_) {
    TagDialogContext context;
    context.formStateFile = config_.formStateFile;
    context.programFolder = config_.programFolder;
    context.dialect = config_.dialect;
    context.helpPauseWanted = config_.helpPauseWanted;
    context.tempFolder = config_.tempFolder;
    context.messages = services_.messages;
    context.launcher = services_.launcher;
    context.tagToolPath = [this] { return Tools()[Tool::Tag]; };
    tag_ = new TagDialog(MainWindow(owner), std::move(context));
  }
  return *tag_;
}

LocationsDialog* DialogSet::LoadedLocations() const { return locations_; }

TagDialog* DialogSet::LoadedTag() const { return tag_; }

void DialogSet::UnloadLocations() { delete locations_.data(); }

void DialogSet::UnloadTag() { delete tag_.data(); }

void DialogSet::ShowLocations(QWidget* owner) {
  ShowModal(LoadLocations(owner), MainWindow(owner));
  // OK has saved by now; whichever way it closed, the next reader loads it afresh.
  UnloadLocations();
}

void DialogSet::ShowTagConfiguration(QWidget* owner) {
  ShowModal(LoadTag(owner), MainWindow(owner));
  UnloadTag();
}

void DialogSet::ShowAbout(QWidget* owner) {
  AboutDialog box(MainWindow(owner), *services_.links);
  box.exec();
}

ToolPaths DialogSet::Tools() { return LoadLocations(nullptr).Paths(); }

TagSettings DialogSet::Tags() { return LoadTag(nullptr).Settings(); }

void DialogSet::SetTags(const TagSettings& tags) { LoadTag(nullptr).SetSettings(tags); }

void DialogSet::UnloadAll() {
  UnloadTag();
  UnloadLocations();
}

}  // namespace dunefold
