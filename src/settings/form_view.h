#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dunefold {

// A property value as the form state store sees it. Numbers are doubles (positions and
// sizes are single-precision twips, check box and slider values small integers); truth
// values are option buttons and cool bar rows; everything else is text.
using PropertyValue = std::variant<std::string, double, bool>;

// One control of a form, reached by its name and its type name. The UI implements it
// over a widget; tests implement it over a map.
class ControlView {
 public:
  virtual ~ControlView() = default;

  // The control's name, e.g. "chkOntop".
  virtual std::string Name() const = 0;
  // The element's index when the control belongs to a control array, else none.
  virtual std::optional<int> Index() const = 0;
  // The class name that decides what is stored: "CheckBox", "OptionButton", "TextBox",
  // "ComboBox", "ListView" and so on; compared exactly.
  virtual std::string TypeName() const = 0;

  // Reads a property by name; none when the control lacks it or it cannot be read.
  virtual std::optional<PropertyValue> Property(std::string_view name) const = 0;
  // Sets a property by name; false when it was not applied (unknown property, value out
  // of range, read-only). Setting a check box's Value or selecting an option button
  // notifies the control as a user's click would.
  virtual bool SetProperty(std::string_view name, const PropertyValue& value) = 0;
};

// Collections (list view columns, cool bar bands) are reached through properties too:
// "ColumnHeaders.Count" is the number of columns and "ColumnHeaders(2).Width" the width
// of the second one, numbered from 1.
inline constexpr std::string_view kColumnHeaders = "ColumnHeaders";
inline constexpr std::string_view kBands = "Bands";

inline std::string CountPropertyName(std::string_view collection) {
  return std::string(collection) + ".Count";
}
inline std::string ItemPropertyName(std::string_view collection, std::size_t n,
                                    std::string_view property) {
  return std::string(collection) + "(" + std::to_string(n) + ")." + std::string(property);
}

// The column a "ColumnHeaders(n).Width" property names; none for any other name.
std::optional<int> ColumnOfWidthProperty(std::string_view name);

enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };
enum class PlacementPart { Left, Top, Height, Width };

// One window with its controls. Placement is the outer position and size in twips.
class FormView {
 public:
  virtual ~FormView() = default;

  // The form's name, e.g. "frmMain".
  virtual std::string Name() const = 0;

  virtual double Placement(PlacementPart part) const = 0;
  virtual bool SetPlacement(PlacementPart part, double twips) = 0;

  virtual std::string Tag() const = 0;
  virtual bool SetTag(const std::string& tag) = 0;

  virtual WindowState State() const = 0;
  virtual bool SetState(WindowState state) = 0;

  // Every control in the order the form declares them (those inside frames included).
  // The pointers stay valid while the form lives.
  virtual std::vector<ControlView*> Controls() = 0;
};

}  // namespace dunefold
