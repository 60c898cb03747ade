#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/form_view.h"
#include "settings/typed_control_view.h"
#include "win32/win32_support.h"

namespace dunefold::win32 {

// Set on a list: how many of its columns, counted from the first, the form state store
// saves; without it, every column is saved.
inline constexpr const char* kSavedColumnsProp = "DunefoldSavedColumns";

// One Win32 control as the form state store's control view; the store's values are
// checked by TypedControlView. Setting a check box's value or choosing an option button
// tells the window as a click does (`clicked`), when the state changes.
class Win32ControlView final : public TypedControlView {
 public:
  Win32ControlView(Control control, std::function<void(const Control&)> clicked);

 private:
  int CheckValue() const override;
  void SetCheckValue(int value) override;
  bool Chosen() const override { return Checked(control_.hwnd); }
  void SetChosen(bool chosen) override;
  std::string Text() const override { return WindowText(control_.hwnd); }
  void SetText(const std::string& text) override { win32::SetText(control_.hwnd, text); }
  std::string PasswordChar() const override;
  bool TakesTypedText() const override;
  int ColumnCount() const override;
  double ColumnWidth(int column) const override;
  void SetColumnWidth(int column, double twips) override;

  Control control_;
  std::function<void(const Control&)> clicked_;
};

// A top-level window as the store's form view. Placement is its outer position, and
// its inside size plus the frame the designed layout assumes, in twips at 96 DPI, so
// that saved sizes mean the same on every window system and on every monitor.
class Win32FormView final : public FormView {
 public:
  // The controls in the order the store walks them: their creation order.
  Win32FormView(HWND window, std::string name, const std::vector<Control>& controls,
                double frameExtraWidth, double frameExtraHeight,
                std::function<void(const Control&)> clicked);

  std::string Name() const override { return name_; }
  double Placement(PlacementPart part) const override;
  bool SetPlacement(PlacementPart part, double twips) override;
  std::string Tag() const override { return tag_; }
  bool SetTag(const std::string& tag) override;
  WindowState State() const override;
  bool SetState(WindowState state) override;
  std::vector<ControlView*> Controls() override;

  // The state a hidden window takes when it is first shown.
  WindowState PendingState() const { return pending_; }

 private:
  HWND window_;
  std::string name_;
  double frameExtraWidth_;
  double frameExtraHeight_;
  std::string tag_;
  WindowState pending_ = WindowState::Normal;
  std::vector<std::unique_ptr<Win32ControlView>> controls_;
};

}  // namespace dunefold::win32
