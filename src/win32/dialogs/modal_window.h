#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include "forms/dialog_owner.h"
#include "win32/win32_support.h"

namespace dunefold::win32 {

// A modal dialog window: closed when its presenter says so, or by its close box.
class ModalWindow : public Window {
 public:
  // Shows the window over its owner and returns when it is closed.
  void ShowModal(HWND owner);
  DialogEnd Ending() const { return end_; }

 protected:
  void Finish(DialogEnd end);
  bool done_ = false;
  DialogEnd end_ = DialogEnd::Rejected;
};

// The dialogs' frame: a caption and a close box, no minimise or maximise box.
inline constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
inline constexpr DWORD kDialogButton = WS_TABSTOP | BS_PUSHBUTTON;
inline constexpr DWORD kDialogDefaultButton = WS_TABSTOP | BS_DEFPUSHBUTTON;

// A box shows in the middle of its owner's monitor the first time.
void CentreOnMonitor(HWND window, HWND owner);

}  // namespace dunefold::win32
