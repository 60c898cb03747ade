/*
 * Adapts Win32 windows and controls to the form state store's view interfaces, converting between
 * device pixels at the window's DPI and twips. Win32FormView builds one Win32ControlView per
 * control when it is constructed and hands them out in that order. The control views read and
 * write check, option, text and list-column state directly through window messages. The form view
 * keeps the tag and the state of a still-hidden window itself, and reports a placement whose size
 * does not depend on the real frame.
 */
#include "win32/win32_form_view.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>

namespace dunefold::win32 {

// The control is copied, and its handle is kept for every later message; the click callback is
// shared with the owning form view.
Win32ControlView::Win32ControlView(Control control, std::function<void(const Control&)> clicked)
    : TypedControlView(control.name, control.index, control.kind),
      control_(std::move(control)),
      clicked_(std::move(clicked)) {}

// Maps the button's check state to the store's values: 1 checked, 2 indeterminate, and 0 for
// anything else.
int Win32ControlView::CheckValue() const {
  switch (SendMessageA(control_.hwnd, BM_GETCHECK, 0, 0)) {
    case BST_CHECKED:
      return 1;
    case BST_INDETERMINATE:
      return 2;
    default:
      return 0;
  }
}

// Any value other than 1 or 2 unchecks the box.
void Win32ControlView::SetCheckValue(int value) {
  const HWND h = control_.hwnd;
  WPARAM state = value == 1 ? BST_CHECKED : BST_UNCHECKED;
  if (value == 2) {
    // A third state needs a three-state box.
    SetWindowLongPtrA(h, GWL_STYLE,
                      (GetWindowLongPtrA(h, GWL_STYLE) & ~LONG_PTR{0xF}) | BS_AUTO3STATE);
    state = BST_INDETERMINATE;
  }
  // Whether the state changed is read before it is set, so the click callback runs only on a real
  // change, the same as a user click would.
  const bool changed = static_cast<WPARAM>(SendMessageA(h, BM_GETCHECK, 0, 0)) != state;
  SendMessageA(h, BM_SETCHECK, state, 0);
  if (changed && clicked_) clicked_(control_);
}

// Only a button that becomes chosen reports a click; one that is unchosen stays silent, as happens
// when another option in its group is picked.
void Win32ControlView::SetChosen(bool chosen) {
  const bool changed = Checked(control_.hwnd) != chosen;
  SetChecked(control_.hwnd, chosen);
  if (changed && chosen && clicked_) clicked_(control_);
}

// A zero password character (no masking) gives an empty string; otherwise the result is that
// single character.
std::string Win32ControlView::PasswordChar() const {
  const auto mark = static_cast<char>(SendMessageA(control_.hwnd, EM_GETPASSWORDCHAR, 0, 0));
  return mark == 0 ? std::string() : std::string(1, mark);
}

// The low two style bits tell the combo box kinds apart; only the drop-down kind with an edit
// field takes typed text.
bool Win32ControlView::TakesTypedText() const {
  return (GetWindowLongPtrA(control_.hwnd, GWL_STYLE) & 3) == CBS_DROPDOWN;
}

// Counts the header's items, or 0 when there is no header. A saved-columns property caps the
// count: with the property at 1 and a status column shown, 2 columns report as 1.
int Win32ControlView::ColumnCount() const {
  const auto header = reinterpret_cast<HWND>(SendMessageA(control_.hwnd, LVM_GETHEADER, 0, 0));
  const int count =
      header != nullptr ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
  // A column the program shows only for a while (a job's status) is no saved one.
  if (const HANDLE saved = GetPropA(control_.hwnd, kSavedColumnsProp); saved != nullptr)
    return std::min(count, static_cast<int>(reinterpret_cast<INT_PTR>(saved)));
  return count;
}

// Columns are counted from 1 here, while the list view counts from 0: column 1 is list view column
// 0.
double Win32ControlView::ColumnWidth(int column) const {
  const auto width = static_cast<int>(
      SendMessageA(control_.hwnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column - 1), 0));
  return DeviceToTwips(width, DpiOf(control_.hwnd));
}

// The twips are converted at the control's own DPI, so the width stays the same physical size on
// another monitor.
void Win32ControlView::SetColumnWidth(int column, double twips) {
  SendMessageA(control_.hwnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column - 1),
               MAKELPARAM(TwipsToDevice(twips, DpiOf(control_.hwnd)), 0));
}

Win32FormView::Win32FormView(HWND window, std::string name, const std::vector<Control>& controls,
                             double frameExtraWidth, double frameExtraHeight,
                             std::function<void(const Control&)> clicked)
    : window_(window),
      name_(std::move(name)),
      frameExtraWidth_(frameExtraWidth),
      frameExtraHeight_(frameExtraHeight) {
  for (const Control& control : controls)
    controls_.push_back(std::make_unique<Win32ControlView>(control, clicked));
}

// Left and Top are the outer corner. Width and Height are the inside size plus the designed frame
// extra, not the real frame, so a saved size does not depend on the system's border widths.
double Win32FormView::Placement(PlacementPart part) const {
  RECT outer{};
  GetWindowRect(window_, &outer);
  RECT inside{};
  GetClientRect(window_, &inside);
  const int dpi = DpiOf(window_);
  switch (part) {
    case PlacementPart::Left:
      return DeviceToTwips(outer.left, dpi);
    case PlacementPart::Top:
      return DeviceToTwips(outer.top, dpi);
    case PlacementPart::Width:
      return DeviceToTwips(inside.right, dpi) + frameExtraWidth_;
    case PlacementPart::Height:
      return DeviceToTwips(inside.bottom, dpi) + frameExtraHeight_;
  }
  return 0;
}

// Changes one part and keeps the other three as they are. A size is turned back into an inside
// size and then gets the window's real frame added. A saved width therefore restores the same
// inside width whatever the frame is.
bool Win32FormView::SetPlacement(PlacementPart part, double twips) {
  RECT outer{};
  GetWindowRect(window_, &outer);
  RECT inside{};
  GetClientRect(window_, &inside);
  const int dpi = DpiOf(window_);
  const int frameWidth = (outer.right - outer.left) - inside.right;
  const int frameHeight = (outer.bottom - outer.top) - inside.bottom;
  int x = outer.left;
  int y = outer.top;
  int w = outer.right - outer.left;
  int h = outer.bottom - outer.top;
  switch (part) {
    case PlacementPart::Left:
      x = TwipsToDevice(twips, dpi);
      break;
    case PlacementPart::Top:
      y = TwipsToDevice(twips, dpi);
      break;
    case PlacementPart::Width:
      // The inside size is never less than 1 pixel, even when the stored twips are smaller than
      // the frame extra.
      w = std::max(1, TwipsToDevice(twips - frameExtraWidth_, dpi)) + frameWidth;
      break;
    case PlacementPart::Height:
      h = std::max(1, TwipsToDevice(twips - frameExtraHeight_, dpi)) + frameHeight;
      break;
  }
  return SetWindowPos(window_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

bool Win32FormView::SetTag(const std::string& tag) {
  tag_ = tag;
  return true;
}

// A window that is not yet visible reports the state it will take when shown, not its current one.
WindowState Win32FormView::State() const {
  if (!IsWindowVisible(window_)) return pending_;
  if (IsIconic(window_)) return WindowState::Minimised;
  if (IsZoomed(window_)) return WindowState::Maximised;
  return WindowState::Normal;
}

// While hidden, the state is only recorded; the window's Show applies it through PendingState, so
// that restoring a maximised state does not show the window early.
bool Win32FormView::SetState(WindowState state) {
  if (!IsWindowVisible(window_)) {
    pending_ = state;
    return true;
  }
  switch (state) {
    case WindowState::Normal:
      ShowWindow(window_, SW_RESTORE);
      break;
    case WindowState::Minimised:
      ShowWindow(window_, SW_MINIMIZE);
      break;
    case WindowState::Maximised:
      ShowWindow(window_, SW_MAXIMIZE);
      break;
  }
  return true;
}

// The pointers stay owned by the form view and are valid as long as it lives.
std::vector<ControlView*> Win32FormView::Controls() {
  std::vector<ControlView*> controls;
  controls.reserve(controls_.size());
  for (auto& control : controls_) controls.push_back(control.get());
  return controls;
}

}  // namespace dunefold::win32
