/*
 * Builds the folder-scan window: a popup sized in twips that holds a label and a default Cancel
 * button, centred over its owner. The owner replaces the label's text as the count grows, and
 * every way of cancelling only calls the owner's function.
 */
#include "win32/win32_folder_scan.h"

// clang-format off
#include <windows.h>
// clang-format on

#include <utility>

#include "forms/desktop_program.h"
#include "forms/main_window_layout.h"

namespace dunefold::win32 {

namespace {

// Sizes are in twips, and the places below are worked out from them. The label keeps 120 twips on
// each side, so it is 4800 − 240 = 4560 wide. The button is 1215 wide and starts at 4800 − 1335 =
// 3465, so it also ends 120 short of the right edge.
constexpr double kInsideWidth = 4800;
constexpr double kInsideHeight = 1080;

}  // namespace

FolderScanWindow::FolderScanWindow(HWND owner, std::function<void()> cancel)
    : cancel_(std::move(cancel)) {
  Create("DunefoldFolderScan", std::string(kProgramTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU,
         WS_EX_DLGMODALFRAME, owner, kInsideWidth, kInsideHeight);
  font_ = CreateDesignedFont(dpi_);
  Add("lblFound", ControlKind::Label, "STATIC", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX);
  Add("cmdCancel", ControlKind::Button, "BUTTON", "Cancel", WS_TABSTOP | BS_DEFPUSHBUTTON);
  SetFonts(font_);
  PlaceAll({{"lblFound", {120, 120, kInsideWidth - 240, 300}},
            {"cmdCancel", {kInsideWidth - 1335, 600, 1215, 360}}});
  // Over the middle of its owner.
  RECT ownerPlace{};
  RECT place{};
  // Without an owner, or when either rectangle cannot be read, the window stays where Create put
  // it. Example: an owner 1000 pixels wide at x 100 and a window 400 wide give x = 100 + (1000 −
  // 400) / 2 = 400.
  if (owner != nullptr && GetWindowRect(owner, &ownerPlace) && GetWindowRect(hwnd_, &place)) {
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    SetWindowPos(hwnd_, nullptr,
                 ownerPlace.left + ((ownerPlace.right - ownerPlace.left) - width) / 2,
                 ownerPlace.top + ((ownerPlace.bottom - ownerPlace.top) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void FolderScanWindow::SetText(const std::string& text) {
  SetWindowTextA(ControlHandle("lblFound"), text.c_str());
}

LRESULT FolderScanWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // The button, and Esc (IDCANCEL) or Enter (IDOK) through the dialog keys.
      if (HIWORD(wParam) == BN_CLICKED) cancel_();
      return 0;
    // The close box does not destroy the window here; it only asks for the cancel, and the owner
    // removes the window once the scan has ended.
    case WM_CLOSE:
      cancel_();
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace dunefold::win32
