#include "win32/win32_form_view.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>

namespace dunefold::win32 {

namespace {

constexpr std::string_view kValue = "Value";
constexpr std::string_view kText = "Text";
constexpr std::string_view kPasswordChar = "PasswordChar";

int ColumnCount(HWND list) {
  const auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  return header != nullptr ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

}  // namespace

Win32ControlView::Win32ControlView(Control control, std::function<void(const Control&)> clicked)
    : control_(std::move(control)), clicked_(std::move(clicked)) {}

std::optional<PropertyValue> Win32ControlView::Property(std::string_view name) const {
  const HWND h = control_.hwnd;
  switch (control_.kind) {
    case ControlKind::CheckBox:
    case ControlKind::ToggleButton:
      if (name == kValue) {
        switch (SendMessageA(h, BM_GETCHECK, 0, 0)) {
          case BST_CHECKED:
            return 1.0;
          case BST_INDETERMINATE:
            return 2.0;
          default:
            return 0.0;
        }
      }
      break;
    case ControlKind::Option:
      if (name == kValue) return Checked(h);
      break;
    case ControlKind::Text:
      if (name == kText) return WindowText(h);
      if (name == kPasswordChar) {
        const auto mark = static_cast<char>(SendMessageA(h, EM_GETPASSWORDCHAR, 0, 0));
        return mark == 0 ? std::string() : std::string(1, mark);
      }
      break;
    case ControlKind::Combo:
      if (name == kText) return WindowText(h);
      break;
    case ControlKind::List: {
      const int count = ColumnCount(h);
      if (name == CountPropertyName(kColumnHeaders)) return static_cast<double>(count);
      if (const auto column = ColumnOfWidthProperty(name);
          column && *column >= 1 && *column <= count) {
        const auto width = static_cast<int>(
            SendMessageA(h, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(*column - 1), 0));
        return DeviceToTwips(width, DpiOf(h));
      }
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

bool Win32ControlView::SetProperty(std::string_view name, const PropertyValue& value) {
  const HWND h = control_.hwnd;
  const double* number = std::get_if<double>(&value);
  const std::string* text = std::get_if<std::string>(&value);
  switch (control_.kind) {
    case ControlKind::CheckBox:
    case ControlKind::ToggleButton: {
      if (name != kValue || number == nullptr) return false;
      WPARAM state = BST_UNCHECKED;
      if (*number == 1) {
        state = BST_CHECKED;
      } else if (*number == 2 && control_.kind == ControlKind::CheckBox) {
        // A third state needs a three-state box.
        SetWindowLongPtrA(h, GWL_STYLE,
                          (GetWindowLongPtrA(h, GWL_STYLE) & ~LONG_PTR{0xF}) | BS_AUTO3STATE);
        state = BST_INDETERMINATE;
      } else if (*number != 0) {
        return false;
      }
      const bool changed = static_cast<WPARAM>(SendMessageA(h, BM_GETCHECK, 0, 0)) != state;
      SendMessageA(h, BM_SETCHECK, state, 0);
      if (changed && clicked_) clicked_(control_);
      return true;
    }
    case ControlKind::Option: {
      const bool* on = std::get_if<bool>(&value);
      if (name != kValue || on == nullptr) return false;
      const bool changed = Checked(h) != *on;
      SetChecked(h, *on);
      if (changed && *on && clicked_) clicked_(control_);
      return true;
    }
    case ControlKind::Text:
      if (name != kText || text == nullptr) return false;
      SetText(h, *text);
      return true;
    case ControlKind::Combo:
      // Only a box one can type into takes any text.
      if (name != kText || text == nullptr || (GetWindowLongPtrA(h, GWL_STYLE) & 3) != CBS_DROPDOWN)
        return false;
      SetText(h, *text);
      return true;
    case ControlKind::List: {
      const auto column = ColumnOfWidthProperty(name);
      if (!column || number == nullptr || *column < 1 || *column > ColumnCount(h) || *number < 0)
        return false;
      SendMessageA(h, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(*column - 1),
                   MAKELPARAM(TwipsToDevice(*number, DpiOf(h)), 0));
      return true;
    }
    default:
      return false;
  }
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

WindowState Win32FormView::State() const {
  if (!IsWindowVisible(window_)) return pending_;
  if (IsIconic(window_)) return WindowState::Minimised;
  if (IsZoomed(window_)) return WindowState::Maximised;
  return WindowState::Normal;
}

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

std::vector<ControlView*> Win32FormView::Controls() {
  std::vector<ControlView*> controls;
  controls.reserve(controls_.size());
  for (auto& control : controls_) controls.push_back(control.get());
  return controls;
}

}  // namespace dunefold::win32
