#include <QApplication>

#include "common/files.h"
#include "common/host.h"
#include "common/process.h"
#include "settings/form_state.h"
#include "ui/dialogs/dialog_set.h"
#include "ui/dialogs/link_opener.h"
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
  DesktopLinkOpener links;
  DialogSetConfig config;
  config.programFolder = programFolder;
  config.formStateFile = FormStatePathIn(programFolder);
  config.dialect = NativeDialect();
  config.helpPauseWanted = DesktopPauseWanted();
  config.tempFolder = TempFolder();
  // The Locations and Tag configuration dialogs hold the tool paths and tag settings
  // that every job uses.
  DialogSet dialogs(config, {&fileDialogs, &messages, &launcher, &links});
  MainWindow window(programFolder, {&fileDialogs, &messages, &launcher, &dialogs, &dialogs});
  window.show();
  return QApplication::exec();
}
