#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "ui/dialogs/dialog_set.h"
#include "ui/dialogs/link_opener.h"
#include "ui_fakes.h"

namespace dunefold::testing {

class RecordingLinkOpener final : public LinkOpener {
 public:
  void Open(QWidget* owner, std::string_view address) override {
    owners.push_back(owner);
    opened.emplace_back(address);
  }
  std::vector<QWidget*> owners;
  std::vector<std::string> opened;
};

// The three dialogs over fakes, keeping their state in a folder of their own. Restart()
// is a new run of the program over the same files.
struct DialogFixture {
  explicit DialogFixture(Dialect dialect = NativeDialect(), std::string programFolder = {});
  ~DialogFixture();

  void Restart();
  DialogSetConfig Config() const;
  std::string Ini() const;  // the form state file's text, empty when absent

  TempDir folder;
  Dialect dialect;
  std::string programFolder;  // the folder the help script changes into
  std::string formStateFile;
  std::string tempFolder;
  FakeFileDialogs fileDialogs;
  FakeMessageBoxes messages;
  FakeLauncher launcher;
  RecordingLinkOpener links;
  std::unique_ptr<DialogSet> dialogs;
};

// Runs `act` on the modal dialog as soon as it is up. A dialog that `act` leaves open
// is reported (when `mustClose`) and then closed, so a failing test cannot hang.
void WhenModal(std::function<void(QDialog&)> act, bool mustClose = true);

template <typename T>
T* Child(QWidget& dialog, const char* name) {
  T* child = dialog.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) ADD_FAILURE() << "no control " << name;
  return child;
}

// Clicks a button of the dialog by its control name.
void Click(QWidget& dialog, const char* name);
// Presses a key on the widget that has the focus in the dialog (or the dialog).
void Press(QWidget& dialog, Qt::Key key);

}  // namespace dunefold::testing
