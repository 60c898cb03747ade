// dunefold.exe: the Windows desktop program, a native window over the same rules as the
// Qt program on Linux.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
// clang-format on

#include <string>
#include <vector>

#include "common/files.h"
#include "common/host.h"
#include "common/process.h"
#include "common/text.h"
#include "forms/desktop_program.h"
#include "settings/form_state.h"
#include "sources/folder_scan.h"
#include "win32/dialogs/dialog_set.h"
#include "win32/win32_main_window.h"

namespace {

std::string CurrentFolder() {
  char folder[MAX_PATH] = {};
  const DWORD n = GetCurrentDirectoryA(MAX_PATH, folder);
  return n > 0 && n < MAX_PATH ? std::string(folder, n) : std::string();
}

// The files Explorer opens with the program ("Open with", or a drop on its icon), in
// the ANSI code page as the rest of the program keeps paths.
std::vector<std::string> Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) {
    const int n = WideCharToMultiByte(CP_ACP, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide[i], -1, text.data(), n, nullptr, nullptr);
    text.resize(text.size() - 1);
    arguments.push_back(std::move(text));
  }
  LocalFree(wide);
  return arguments;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace dunefold;
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  // The folder browser's new style and the shell's drag and drop want OLE.
  const HRESULT ole = OleInitialize(nullptr);

  const std::string programFolder = ProgramFolder(true);
  win32::SystemFileDialogs fileDialogs;
  SystemLauncher launcher;
  win32::ShellLinkOpener links;
  DialogSetConfig config;
  config.programFolder = programFolder;
  config.formStateFile = FormStatePathIn(programFolder);
  config.dialect = Dialect::Batch;
  config.helpPauseWanted = DesktopPauseWanted();
  config.tempFolder = TempFolder();
  int status = 0;
  {
    // The Locations and Tag configuration dialogs hold the tool paths and tag settings
    // that every job uses.
    win32::DialogSet dialogs(config, {&fileDialogs, &launcher, &links});
    win32::MainWindow window(programFolder, {&fileDialogs, &launcher, &dialogs, &dialogs});
    if (window.Handle() == nullptr) {
      MessageBoxA(nullptr, "The main window cannot be created.", std::string(kProgramTitle).c_str(),
                  MB_OK | MB_ICONERROR);
      return 1;
    }
    dialogs.SetMainWindow(&window);
    window.QuitOnClose(true);
    window.AddOpenedItems(OpenedPaths(Arguments(), CurrentFolder()));
    window.Show();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      if (win32::HandleDialogKeys(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    status = static_cast<int>(msg.wParam);
  }
  if (SUCCEEDED(ole)) OleUninitialize();
  return status;
}
