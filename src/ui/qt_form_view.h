#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/main_window_layout.h"
#include "settings/form_view.h"

namespace dunefold {

// The index of a control array element rides on the widget as this property.
inline constexpr char kControlIndexProperty[] = "controlIndex";

// The type name the form state store knows a widget by: QCheckBox and a checkable
// button "CheckBox", QRadioButton "OptionButton", QLineEdit "TextBox", QComboBox
// "ComboBox", a tree view "ListView"; QLabel "Label", QGroupBox "Frame", other buttons
// "CommandButton"; empty for widgets that are no control.
std::string FormTypeName(const QWidget* widget);

// One widget as the form state store's control view.
class QtControlView final : public ControlView {
 public:
  explicit QtControlView(QWidget* widget);

  std::string Name() const override;
  std::optional<int> Index() const override;
  std::string TypeName() const override { return typeName_; }
  std::optional<PropertyValue> Property(std::string_view name) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;

 private:
  QPointer<QWidget> widget_;
  std::string typeName_;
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
