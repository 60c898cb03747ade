#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/main_window_layout.h"
#include "settings/form_view.h"
#include "settings/typed_control_view.h"

namespace dunefold {

// The index of a control array element rides on the widget as this property.
inline constexpr char kControlIndexProperty[] = "controlIndex";
// A list's columns that the form state store saves, counted from the first; without it,
// every column is saved.
inline constexpr char kSavedColumnsProperty[] = "savedColumns";

// The kind of control a widget is: QCheckBox a check box, a checkable button a toggle
// button, QRadioButton an option button, QLineEdit a text box, QComboBox a combo box, a
// tree view a list, QLabel a label, QGroupBox a frame, other buttons a button; none for
// widgets that are no control.
std::optional<ControlKind> FormKindOf(const QWidget* widget);

// The type name the form state store knows a widget by ("CheckBox" for a check box or a
// toggle button, and so on); empty for widgets that are no control.
std::string FormTypeName(const QWidget* widget);

// One widget as the form state store's control view; the store's values are checked
// by TypedControlView.
class QtControlView final : public TypedControlView {
 public:
  QtControlView(QWidget* widget, ControlKind kind);
  // A widget of the kind FormKindOf says (a label, keeping nothing, when it is none).
  explicit QtControlView(QWidget* widget)
      : QtControlView(widget, FormKindOf(widget).value_or(ControlKind::Label)) {}

 private:
  bool Alive() const override { return !widget_.isNull(); }
  int CheckValue() const override;
  void SetCheckValue(int value) override;
  bool Chosen() const override;
  void SetChosen(bool chosen) override;
  std::string Text() const override;
  void SetText(const std::string& text) override;
  std::string PasswordChar() const override;
  bool TakesTypedText() const override;
  int ColumnCount() const override;
  double ColumnWidth(int column) const override;
  void SetColumnWidth(int column, double twips) override;

  QPointer<QWidget> widget_;
};

// A top-level window as the store's form view. Placement is the outer size in twips:
// the client area plus the frame the designed layout assumes (see main_window_layout.h),
// so saved sizes mean the same on every window system.
class QtFormView final : public FormView {
 public:
  // Takes the window's controls in the order they were created: its child widgets in
  // child order, and inside each frame its children, depth first. Call it once all
  // controls exist.
  QtFormView(QWidget* window, std::string name, double frameExtraWidth = kFrameExtraWidth,
             double frameExtraHeight = kFrameExtraHeight);

  std::string Name() const override { return name_; }
  double Placement(PlacementPart part) const override;
  bool SetPlacement(PlacementPart part, double twips) override;
  std::string Tag() const override { return tag_; }
  bool SetTag(const std::string& tag) override;
  WindowState State() const override;
  bool SetState(WindowState state) override;
  std::vector<ControlView*> Controls() override;

 private:
  void Collect(QWidget* parent);

  QPointer<QWidget> window_;
  std::string name_;
  double frameExtraWidth_;
  double frameExtraHeight_;
  std::string tag_;
  std::vector<std::unique_ptr<QtControlView>> controls_;
};

}  // namespace dunefold
