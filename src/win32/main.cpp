// dunefold.exe: the Windows desktop program, a native window over the same rules as the
// Qt program on Linux.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
// clang-format on

#include <filesystem>
#include <string>
#include <vector>

#include "command_line/desktop_arguments.h"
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

// In wide characters, so that a folder whose UTF-8 bytes outrun MAX_PATH stays whole.
std::string CurrentFolder() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return {};
  std::wstring folder(size, L'\0');
  const DWORD n = GetCurrentDirectoryW(size, folder.data());
  if (n == 0 || n >= size) return {};
  folder.resize(n);
  return dunefold::NativeText(std::filesystem::path(folder));
}

// The program's arguments: options, and the files Explorer opens with the program ("Open
// with", or a drop on its icon), in the ANSI code page as the rest of the program keeps
// paths.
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

// Writes all of a text to a file, pipe or console; false when the handle is none of them.
bool WriteAll(HANDLE to, const std::string& text) {
  if (to == nullptr || to == INVALID_HANDLE_VALUE || GetFileType(to) == FILE_TYPE_UNKNOWN)
    return false;
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    if (WriteFile(to, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
                  nullptr) == FALSE ||
        written == 0)
      return false;
    done += written;
  }
  return true;
}

// A window program has no console of its own: its answer goes to the stream it inherited
// (a redirection, "dunefold.exe --help > help.txt"), else to the console of the prompt it
// was started from, else (started from Explorer or a shortcut) into a message box.
void Tell(const dunefold::DesktopAnswer& answer) {
  if (WriteAll(GetStdHandle(answer.error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE), answer.text))
    return;
  if (AttachConsole(ATTACH_PARENT_PROCESS) != FALSE) {
    const HANDLE console =
        CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    // The prompt came back when the program started: the text begins on a line of its own.
    const bool written = WriteAll(console, "\n" + answer.text);
    if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
    FreeConsole();
    if (written) return;
  }
  MessageBoxA(nullptr, answer.text.c_str(), std::string(dunefold::kProgramTitle).c_str(),
              static_cast<UINT>(MB_OK | (answer.error ? MB_ICONERROR : MB_ICONINFORMATION)));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace dunefold;
  // --help, --version and an unknown option answer as the Qt program does, and no
  // window opens; a typo never becomes a list row.
  const DesktopArguments parsed = ParseDesktopArguments(Arguments());
  if (const auto answer = AnswerDesktopArguments(parsed)) {
    Tell(*answer);
    return answer->status;
  }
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
    window.AddOpenedItems(OpenedPaths(parsed.items, CurrentFolder()));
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
