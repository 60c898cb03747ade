#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "command_line/desktop_arguments.h"
#include "common/desktop_session.h"
#include "common/files.h"
#include "common/host.h"
#include "common/process.h"
#include "settings/form_state.h"
#include "sources/folder_scan.h"
#include "ui/dialogs/dialog_set.h"
#include "ui/dialogs/link_opener.h"
#include "ui/main_window.h"
#include "ui/qt_platform_services.h"

namespace {

std::string CurrentFolder() {
  std::error_code ec;
  const auto folder = std::filesystem::current_path(ec);
  return ec ? std::string() : dunefold::NativeText(folder);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace dunefold;
  // Answered before any window or display is needed. Qt's own options (-platform,
  // -style ...) have one dash and are read by QApplication first.
  {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
      const std::string argument = argv[i];
      if (argument == "--") break;
      if (argument.starts_with("--") || argument == "-h") arguments.push_back(argument);
    }
    if (const auto answer = AnswerDesktopArguments(ParseDesktopArguments(arguments))) {
      (answer->error ? std::cerr : std::cout) << answer->text;
      return answer->status;
    }
  }
#if !defined(_WIN32) && !defined(__APPLE__)
  // Without a display Qt aborts with a message about its xcb plugin, which tells a user
  // nothing about what is missing.
  if (DisplayMissing([](const char* name) -> const char* { return std::getenv(name); })) {
    std::cerr << kNoDisplayMessage << '\n';
    return 1;
  }
#endif
  // QApplication takes its own options (-platform, -style ...) out of argv.
  QApplication app(argc, argv);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  const DesktopArguments opened = ParseDesktopArguments(arguments);
  // What is left after Qt took its own options: a one-dash option neither knows.
  if (const auto answer = AnswerDesktopArguments(opened)) {
    (answer->error ? std::cerr : std::cout) << answer->text;
    return answer->status;
  }
  QApplication::setApplicationName(QStringLiteral("DUNEFOLD"));
  // Lets the desktop pair the windows with the menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(DUNEFOLD_APP_ID));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(DUNEFOLD_APP_ID)));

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
  DBusNotifier notifier;
  MainWindow window(programFolder,
                    {&fileDialogs, &messages, &launcher, &dialogs, &dialogs, &notifier});
  // The files a file manager opens with DUNEFOLD (the %F of its menu entry), or that a
  // shell names, join the list as a drop would.
  window.AddOpenedItems(OpenedPaths(opened.items, CurrentFolder()));
  window.show();
  return QApplication::exec();
}
