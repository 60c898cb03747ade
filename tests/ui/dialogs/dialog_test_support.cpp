/*
 * Builds a DialogSet over fakes in a temporary folder, and provides helpers that drive a modal
 * dialog from the event loop. The constructor fills in the paths, then Restart makes a new
 * DialogSet over the same form state file, as a new run of the program would. WhenModal must be
 * called before the call that opens the dialog, because its timer fires only once that dialog's
 * event loop is running.
 */
#include "dialog_test_support.h"

#include <QAbstractButton>
#include <QTest>

#include "settings/form_state.h"

namespace dunefold::testing {

DialogFixture::DialogFixture(Dialect d, std::string folderOfProgram)
    : dialect(d),
      programFolder(folderOfProgram.empty() ? folder.str() : std::move(folderOfProgram)),
      formStateFile(FormStatePathIn(folder.str())),
      tempFolder(folder.MakeFolder("temp") + std::string(1, SeparatorOf(NativePathStyle()))) {
  Restart();
}

// The dialog set is dropped before any other member is destroyed, so it never outlives the fakes
// and the folder it holds pointers to.
DialogFixture::~DialogFixture() { dialogs.reset(); }

DialogSetConfig DialogFixture::Config() const {
  DialogSetConfig config;
  config.programFolder = programFolder;
  config.formStateFile = formStateFile;
  config.dialect = dialect;
  config.helpPauseWanted = true;
  config.tempFolder = tempFolder;
  return config;
}

void DialogFixture::Restart() {
  // The old set goes before the new one is built, so two sets never stand over the same files at
  // once.
  dialogs.reset();
  dialogs = std::make_unique<DialogSet>(
      Config(), DialogSetServices{&fileDialogs, &messages, &launcher, &links});
}

std::string DialogFixture::Ini() const {
  return std::filesystem::exists(formStateFile) ? ReadFile(formStateFile) : std::string();
}

void WhenModal(std::function<void(QDialog&)> act, bool mustClose) {
  // A zero timeout runs on the next pass of the event loop, which is the modal dialog's own loop
  // once its exec has started.
  QTimer::singleShot(0, [act = std::move(act), mustClose] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ADD_FAILURE() << "no modal dialog is up";
      return;
    }
    act(*dialog);
    // A dialog that is still visible is rejected so that its blocking exec returns and the test
    // can go on.
    if (dialog->isVisible()) {
      if (mustClose) ADD_FAILURE() << dialog->objectName().toStdString() << " is still open";
      dialog->reject();
    }
  });
}

void Click(QWidget& dialog, const char* name) {
  if (auto* button = Child<QAbstractButton>(dialog, name)) button->click();
}

void Press(QWidget& dialog, Qt::Key key) {
  // With no focus widget in the dialog, the key goes to the dialog itself.
  QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
  QTest::keyClick(target, key);
}

}  // namespace dunefold::testing
