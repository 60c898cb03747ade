/*
 * Places a dialog in the middle of its owner's monitor and runs a modal window until Finish raises
 * done_, recording how the window ended.
 */
#include "win32/dialogs/modal_window.h"

namespace dunefold::win32 {

void CentreOnMonitor(HWND window, HWND owner) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTOPRIMARY),
                  &monitor);
  RECT r{};
  GetWindowRect(window, &r);
  const RECT& area = monitor.rcWork;
  SetWindowPos(window, nullptr, area.left + ((area.right - area.left) - (r.right - r.left)) / 2,
               area.top + ((area.bottom - area.top) - (r.bottom - r.top)) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ModalWindow::ShowModal(HWND owner) {
  // Cleared first, so a window shown a second time is not already marked done.
  done_ = false;
  RunModal(hwnd_, owner, done_);
}

void ModalWindow::Finish(DialogEnd end) {
  end_ = end;
  done_ = true;
}

}  // namespace dunefold::win32
