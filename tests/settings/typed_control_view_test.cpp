// The checks of the values the form state store gives a control, made once for both
// window systems.
#include "settings/typed_control_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dunefold {
namespace {

// A control whose typed state lives in plain fields; it records what it was given.
class PlainControl final : public TypedControlView {
 public:
  using TypedControlView::TypedControlView;

  int check = 0;
  bool chosen = false;
  std::string text = "as designed";
  // editable backs TakesTypedText; when false, a combo box refuses text.
  bool editable = true;
  // alive backs Alive; when false, the control reads and sets nothing.
  bool alive = true;
  // Two columns, so ColumnCount is 2 and column 3 does not exist.
  std::vector<double> widths = {1200, 800};
  // Every setter increments sets, so a test can tell an applied value, which costs exactly one
  // call, from a refused one, which costs none.
  int sets = 0;

 private:
  bool Alive() const override { return alive; }
  int CheckValue() const override { return check; }
  void SetCheckValue(int value) override {
    check = value;
    ++sets;
  }
  bool Chosen() const override { return chosen; }
  void SetChosen(bool on) override {
    chosen = on;
    ++sets;
  }
  std::string Text() const override { return text; }
  void SetText(const std::string& value) override {
    text = value;
    ++sets;
  }
  bool TakesTypedText() const override { return editable; }
  int ColumnCount() const override { return static_cast<int>(widths.size()); }
  // Column numbers are 1-based, so column n maps to widths[n - 1].
  double ColumnWidth(int column) const override {
    return widths[static_cast<std::size_t>(column - 1)];
  }
  void SetColumnWidth(int column, double twips) override {
    widths[static_cast<std::size_t>(column - 1)] = twips;
    ++sets;
  }
};

// Each case sets one property on a fresh control. An applied value must call exactly one setter
// and read back equal, and a refused value must call none. Check boxes take 1 and 2 but not 3 or
// 0.5; toggle buttons refuse 2. Options take only bools. Text and combo boxes take only strings
// under Text. A column width needs a column from 1 to the count and is refused when negative.
// Labels and buttons take nothing.
TEST(TypedControlView, ValuesOutOfRangeOrOfTheWrongTypeAreNotApplied) {
  const struct {
    const char* what;
    ControlKind kind;
    std::string_view property;
    PropertyValue value;
    bool applied;
  } cases[] = {
      {"check box checked", ControlKind::CheckBox, "Value", 1.0, true},
      {"check box greyed", ControlKind::CheckBox, "Value", 2.0, true},
      {"check box 3", ControlKind::CheckBox, "Value", 3.0, false},
      {"check box half", ControlKind::CheckBox, "Value", 0.5, false},
      {"check box text", ControlKind::CheckBox, "Value", std::string("1"), false},
      {"toggle button checked", ControlKind::ToggleButton, "Value", 1.0, true},
      {"toggle button greyed", ControlKind::ToggleButton, "Value", 2.0, false},
      {"option chosen", ControlKind::Option, "Value", true, true},
      {"option as a number", ControlKind::Option, "Value", 1.0, false},
      {"text box text", ControlKind::Text, "Text", std::string("x"), true},
      {"text box number", ControlKind::Text, "Text", 5.0, false},
      {"text box other property", ControlKind::Text, "Value", std::string("x"), false},
      {"combo box text", ControlKind::Combo, "Text", std::string("x"), true},
      {"column width", ControlKind::List, "ColumnHeaders(2).Width", 900.0, true},
      {"no such column", ControlKind::List, "ColumnHeaders(3).Width", 900.0, false},
      {"column 0", ControlKind::List, "ColumnHeaders(0).Width", 900.0, false},
      {"negative width", ControlKind::List, "ColumnHeaders(1).Width", -15.0, false},
      {"a label", ControlKind::Label, "Text", std::string("x"), false},
      {"a button", ControlKind::Button, "Value", 1.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlainControl control("ctl", std::nullopt, c.kind);
    EXPECT_EQ(control.SetProperty(c.property, c.value), c.applied);
    EXPECT_EQ(control.sets, c.applied ? 1 : 0);
    if (c.applied) {
      EXPECT_EQ(control.Property(c.property), c.value) << "reads back";
    }
  }
}

// A toggle button is stored under the type name CheckBox and reads its check as a double. A list
// reports its column count and its widths, and nothing for a column past the end. A label keeps
// its name and index but reads no Text.
TEST(TypedControlView, ReadsByKindAndNamesItsStoredType) {
  PlainControl box("chkTag", std::nullopt, ControlKind::ToggleButton);
  box.check = 1;
  EXPECT_EQ(box.TypeName(), "CheckBox");
  EXPECT_EQ(box.Property("Value"), PropertyValue(1.0));
  EXPECT_EQ(box.Property("Text"), std::nullopt);

  PlainControl list("lvMp3", std::nullopt, ControlKind::List);
  EXPECT_EQ(list.Property("ColumnHeaders.Count"), PropertyValue(2.0));
  EXPECT_EQ(list.Property("ColumnHeaders(1).Width"), PropertyValue(1200.0));
  EXPECT_EQ(list.Property("ColumnHeaders(3).Width"), std::nullopt);

  PlainControl label("lblDesc", 2, ControlKind::Label);
  EXPECT_EQ(label.Name(), "lblDesc");
  EXPECT_EQ(label.Index(), 2);
  EXPECT_EQ(label.Property("Text"), std::nullopt) << "a label keeps nothing";
}

// A combo box that takes no typed text refuses Text and keeps its designed text. Once Alive is
// false, the control neither reads nor sets anything, and no setter is called.
TEST(TypedControlView, AComboBoxOneCannotTypeIntoAndAControlWhoseWidgetWentTakeNothing) {
  PlainControl combo("cmbGenre", std::nullopt, ControlKind::Combo);
  combo.editable = false;
  EXPECT_FALSE(combo.SetProperty("Text", std::string("Rock")));
  EXPECT_EQ(combo.text, "as designed");

  PlainControl gone("txtPath", std::nullopt, ControlKind::Text);
  gone.alive = false;
  EXPECT_FALSE(gone.SetProperty("Text", std::string("x")));
  EXPECT_EQ(gone.Property("Text"), std::nullopt);
  EXPECT_EQ(gone.sets, 0);
}

}  // namespace
}  // namespace dunefold
