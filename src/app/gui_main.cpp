#include <QApplication>

#include "common/host.h"
#include "common/process.h"
#include "settings/form_state.h"
#include "ui/job_settings_source.h"
#include "ui/main_window.h"
#include "ui/qt_platform_services.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("DUNEFOLD"));

  using namespace dunefold;
  const std::string programFolder = ProgramFolder(true);
  QtFileDialogs fileDialogs;
  QtMessageBoxes messages;
  SystemLauncher launcher;
  NoDialogs dialogs;
  SavedDialogSettings jobSettings(FormStatePathIn(programFolder), NativeDialect());
  MainWindow window(programFolder, {&fileDialogs, &messages, &launcher, &dialogs, &jobSettings});
  window.show();
  return QApplication::exec();
}
