/*
 * Wraps the system dialogs the program uses: the multi-select open dialog, the folder browser, the
 * shell's handler for addresses, a plain message box, and two questions. SystemFileDialogs builds
 * the NUL-separated filter list from ParseFilterText's pairs. It remembers the filter the user
 * last confirmed, so the next open dialog preselects it. It splits the returned names into full
 * paths before ShapeOpenDialogResult shapes them. The questions use the task dialog where comctl32
 * exports it and fall back to a message box otherwise, mapping the pressed button to a result and
 * anything unknown to Cancel.
 */
#include "win32/win32_services.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
// clang-format on

#include <filesystem>
#include <optional>
#include <vector>

#include "common/files.h"
#include "common/path_style.h"
#include "forms/desktop_program.h"

namespace dunefold::win32 {

namespace {

// Task dialog button ids, kept well above IDCANCEL, which the dialog returns for its own Cancel
// button, Esc and the close box.
constexpr int kOverwriteButton = 100;
constexpr int kSkipButton = 101;
constexpr int kUpdateButton = 102;

// Converts ANSI code page text to UTF-16 in two passes: the first call with no buffer returns the
// length in wide characters, and the second fills a string of exactly that length, so no
// terminator is stored in it. Empty text returns at once without calling the conversion.
std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

}  // namespace

OpenDialogResult SystemFileDialogs::ShowOpenDialog(HWND owner, std::string_view filterText) {
  // GetOpenFileName wants each description and pattern ended by NUL and one more NUL closing the
  // list; std::string keeps the embedded NULs, e.g. {"Text", "*.txt"} becomes "Text\0*.txt\0" and
  // then "\0", with c_str's terminator after that.
  const std::vector<FilterPair> pairs = ParseFilterText(filterText);
  std::string filter;
  for (const FilterPair& pair : pairs) {
    filter += pair.description;
    filter += '\0';
    filter += pair.pattern;
    filter += '\0';
  }
  filter += '\0';
  // Room for many selected names at once; nMaxFile below is its size in characters.
  std::vector<char> names(64 * 1024, '\0');
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  // The dialog's index is 1-based; PreselectedFilter gets the remembered index (0 before any
  // confirmed dialog) and the number of pairs, and its result is shifted by one into the dialog's
  // numbering.
  ofn.nFilterIndex =
      static_cast<DWORD>(PreselectedFilter(rememberedFilter_, static_cast<int>(pairs.size())) + 1);
  ofn.lpstrFile = names.data();
  ofn.nMaxFile = static_cast<DWORD>(names.size());
  ofn.lpstrTitle = "Open";
  // A link is returned as itself, not as its target.
  ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
              OFN_HIDEREADONLY | OFN_NODEREFERENCELINKS;
  // Cancel or an error gives an empty result and leaves the remembered filter as it was.
  if (!GetOpenFileNameA(&ofn)) return {};
  rememberedFilter_ = static_cast<int>(ofn.nFilterIndex);

  // One file: its full path. Several: the folder, then each name, NUL separated.
  std::vector<std::string> parts;
  // Walks the NUL-separated strings until the empty one that ends the list, e.g.
  // "C:\dir\0a.txt\0b.txt\0\0" gives {"C:\dir", "a.txt", "b.txt"}, which are joined below into
  // "C:\dir\a.txt" and "C:\dir\b.txt".
  for (const char* p = names.data(); *p != '\0'; p += lstrlenA(p) + 1) parts.emplace_back(p);
  std::vector<std::string> paths;
  if (parts.size() == 1) {
    paths = parts;
  } else if (parts.size() > 1) {
    std::string folder = parts.front();
    // A drive root such as "C:\" already ends in a separator, so none is added twice.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    for (std::size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + parts[i]);
  }
  return ShapeOpenDialogResult(paths, PathStyle::Windows);
}

std::string SystemFileDialogs::BrowseForFolder(HWND owner, std::string_view title) {
  const std::string caption(title);
  BROWSEINFOA info{};
  info.hwndOwner = owner;
  info.lpszTitle = caption.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  // Null when the user cancels; otherwise the item list is freed with CoTaskMemFree once its path
  // is read, whether or not a path was found.
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&info);
  if (chosen == nullptr) return {};
  // In wide characters: a folder of MAX_PATH characters takes more bytes than that in
  // the UTF-8 code page.
  wchar_t folder[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDListW(chosen, folder) != 0;
  CoTaskMemFree(chosen);
  return ok ? ShapeBrowsedFolder(NativeText(std::filesystem::path(folder)), PathStyle::Windows)
            : std::string();
}

void ShellLinkOpener::Open(HWND owner, std::string_view address) {
  // The returned instance value is not checked, so an address that cannot be opened shows nothing.
  ShellExecuteA(owner, "open", std::string(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void ShowProgramMessage(HWND owner, std::string_view text) {
  MessageBoxA(owner, std::string(text).c_str(), std::string(kProgramTitle).c_str(), MB_OK);
}

namespace {

constexpr int kLeaveOutButton = 103;

// A question in the task dialog of comctl32 6, which the program's manifest asks for,
// with the buttons given and Cancel, Cancel the default (Enter changes nothing the user
// has not looked at); the button pressed, IDCANCEL for Esc and the close box. None where
// an older comctl32 is loaded, which has no task dialog: the caller asks otherwise.
std::optional<int> AskInTaskDialog(HWND owner, const std::string& question,
                                   const std::vector<TASKDIALOG_BUTTON>& buttons) {
  using TaskDialogIndirectFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
  // Only a comctl32 already loaded in the process is found, and TaskDialogIndirect is looked up by
  // name, so a comctl32 without that export gives nullopt.
  const HMODULE comctl = GetModuleHandleA("comctl32.dll");
  const auto taskDialog = comctl == nullptr
                              ? nullptr
                              : reinterpret_cast<TaskDialogIndirectFn>(reinterpret_cast<void*>(
                                    GetProcAddress(comctl, "TaskDialogIndirect")));
  if (taskDialog == nullptr) return std::nullopt;
  const std::wstring title = Wide(kProgramTitle);
  const std::wstring text = Wide(question);
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
  config.pszWindowTitle = title.c_str();
  config.pszContent = text.c_str();
  config.cButtons = static_cast<UINT>(buttons.size());
  config.pButtons = buttons.data();
  config.nDefaultButton = IDCANCEL;
  int pressed = IDCANCEL;
  // A failing call also gives nullopt, so the caller falls back to the message box.
  if (FAILED(taskDialog(&config, &pressed, nullptr, nullptr))) return std::nullopt;
  return pressed;
}

}  // namespace

// In the task dialog, "Only changed" gives Update and every other id, including IDCANCEL, gives
// Cancel. The message box fallback has no Update choice, and MB_DEFBUTTON3 makes its Cancel the
// default.
ExistingOutputs AskAboutExistingOutputs(HWND owner, const std::string& question) {
  if (const auto pressed = AskInTaskDialog(owner, question,
                                           {{kOverwriteButton, L"Overwrite"},
                                            {kSkipButton, L"Skip these"},
                                            {kUpdateButton, L"Only changed"}})) {
    if (*pressed == kOverwriteButton) return ExistingOutputs::Overwrite;
    if (*pressed == kSkipButton) return ExistingOutputs::Skip;
    if (*pressed == kUpdateButton) return ExistingOutputs::Update;
    return ExistingOutputs::Cancel;
  }
  const std::string text = question + "\n\nYes: Overwrite    No: Skip these";
  switch (MessageBoxA(owner, text.c_str(), std::string(kProgramTitle).c_str(),
                      MB_YESNOCANCEL | MB_DEFBUTTON3)) {
    case IDYES:
      return ExistingOutputs::Overwrite;
    case IDNO:
      return ExistingOutputs::Skip;
    default:
      return ExistingOutputs::Cancel;
  }
}

// Only the "Leave them out" button or OK in the fallback gives true; MB_DEFBUTTON2 makes Cancel
// the box's default.
bool AskToLeaveOutSources(HWND owner, const std::string& question) {
  if (const auto pressed = AskInTaskDialog(owner, question, {{kLeaveOutButton, L"Leave them out"}}))
    return *pressed == kLeaveOutButton;
  const std::string text = question + "\n\nOK: Leave them out";
  return MessageBoxA(owner, text.c_str(), std::string(kProgramTitle).c_str(),
                     MB_OKCANCEL | MB_DEFBUTTON2) == IDOK;
}

}  // namespace dunefold::win32
