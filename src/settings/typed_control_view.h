#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/control_kind.h"
#include "settings/form_view.h"

namespace dunefold {

// A control of the program's own windows as the form state store sees it, over typed
// accessors that each front end maps to its widget. The values the store reads and
// sets are checked here, once for every window system: a check box takes 0 or 1, or 2
// (greyed) unless it is drawn as a toggle button; an option button a truth value; a
// text box text; a combo box text when one can type into it; a list a width of 0 or
// more for a column it has. A value that fails is not applied.
class TypedControlView : public ControlView {
 public:
  TypedControlView(std::string name, std::optional<int> index, ControlKind kind)
      : name_(std::move(name)), index_(index), kind_(kind) {}

  std::string Name() const final { return name_; }
  std::optional<int> Index() const final { return index_; }
  std::string TypeName() const final { return std::string(TypeNameOf(kind_)); }
  std::optional<PropertyValue> Property(std::string_view name) const final;
  bool SetProperty(std::string_view name, const PropertyValue& value) final;

  ControlKind Kind() const { return kind_; }

 protected:
  // Whether the widget is still there; a control whose widget went reads and takes
  // nothing.
  virtual bool Alive() const { return true; }
  // Check boxes and toggle buttons: 0 unchecked, 1 checked, 2 greyed.
  virtual int CheckValue() const { return 0; }
  virtual void SetCheckValue(int /*value*/) {}
  // Option buttons.
  virtual bool Chosen() const { return false; }
  virtual void SetChosen(bool /*chosen*/) {}
  // Text and combo boxes; the character a text box hides its text behind, if any.
  virtual std::string Text() const { return {}; }
  virtual void SetText(const std::string& /*text*/) {}
  virtual std::string PasswordChar() const { return {}; }
  virtual bool TakesTypedText() const { return true; }
  // Lists: the columns, numbered from 1, and their widths in twips.
  virtual int ColumnCount() const { return 0; }
  virtual double ColumnWidth(int /*column*/) const { return 0; }
  virtual void SetColumnWidth(int /*column*/, double /*twips*/) {}

 private:
  std::string name_;
  std::optional<int> index_;
  ControlKind kind_;
};

}  // namespace dunefold
