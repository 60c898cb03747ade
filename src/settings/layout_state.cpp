/*
 * Saves and restores the dragged-out layout of a form's list views, cool bars and sliding dividers
 * as values in the "Control Data" section of an INI document. Both walks go over the form's
 * controls, build each control's key stem with KeyStem, and pick a writer or reader by the
 * control's type name; every other type writes and reads nothing. Saving writes property text;
 * loading reads each value back through ToInt16 or ParseTruth and sets the property only when that
 * succeeds, so a broken or missing value leaves the control as it is. The overloads taking a file
 * name wrap the same walks around a document opened from that file.
 */
#include "settings/layout_state.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/diagnostics.h"
#include "common/files.h"
#include "settings/form_state.h"
#include "settings/number_text.h"
#include "settings/property_text.h"

namespace dunefold {

namespace {

// More columns or bands than this is a broken view, not a layout to keep.
constexpr double kMaxItems = 4096;

constexpr std::string_view kWidth = "Width";
constexpr std::string_view kNewRow = "NewRow";
constexpr std::string_view kPosition = "Position";
constexpr std::string_view kHeight = "Height";
constexpr std::array<std::string_view, 3> kBandNumbers = {kPosition, kHeight, kWidth};
constexpr std::array<std::string_view, 4> kDividerPlacement = {"Left", "Top", "Height", "Width"};

// A missing, non-numeric, NaN or below-1 count gives 0, so no item is touched (the negated
// comparison is what catches NaN). Otherwise the count is floored and capped: 3.7 gives 3 and
// 10000 gives 4096.
std::size_t ItemCount(const ControlView& control, std::string_view collection) {
  const auto property = control.Property(CountPropertyName(collection));
  const auto count = property ? PropertyNumber(*property) : std::nullopt;
  if (!count || !(*count >= 1)) return 0;
  return static_cast<std::size_t>(std::min(std::floor(*count), kMaxItems));
}

// The key of a column or band value; the list view's key is singular by tradition.
std::string ItemKey(const std::string& stem, std::string_view keyCollection, std::size_t n,
                    std::string_view property) {
  // With stem S, column 2 and Width this gives "S.ColumnHeader.Item(2).Width".
  return stem + "." + std::string(keyCollection) + ".Item(" + std::to_string(n) + ")." +
         std::string(property);
}

// These names appear only in stored keys; the view's own properties are reached through
// kColumnHeaders and kBands instead.
constexpr std::string_view kColumnKey = "ColumnHeader";
constexpr std::string_view kBandKey = "Bands";

// A property the view cannot read writes nothing, so whatever the document already held under that
// key stays.
void Write(IniDocument& ini, const std::string& key, const std::optional<PropertyValue>& value) {
  if (value) ini.SetValue(kControlDataSection, key, PropertyText(*value));
}

// NewRow is stored as "True" or "False" whether the view reports it as a truth value, a number or
// text, so that ParseTruth can read it back.
void WriteTruth(IniDocument& ini, const std::string& key,
                const std::optional<PropertyValue>& value) {
  if (value) ini.SetValue(kControlDataSection, key, FormatBool(PropertyTruth(*value)));
}

// Sets a property from a stored number; absent, empty or unconvertible text is skipped.
void ApplyNumber(ControlView& control, std::string_view property, const std::string& text) {
  // The text goes through ToInt16, which rounds and bounds it: "1440.5" sets 1440 (a half goes to
  // the even neighbour), while "40000" or "wide" sets nothing.
  if (const auto number = ToInt16(text))
    control.SetProperty(property, static_cast<double>(*number));
}

// Lowercases ASCII letters only, so "TRUE", "True" and "true" read the same on any locale. Any
// other text, empty text included, gives none, and the band keeps its current NewRow.
std::optional<bool> ParseTruth(std::string_view text) {
  auto lower = std::string(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; });
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

void SaveControlLayout(ControlView& control, const std::string& stem, IniDocument& ini) {
  const std::string type = control.TypeName();
  if (type == kListViewType) {
    const std::size_t columns = ItemCount(control, kColumnHeaders);
    for (std::size_t n = 1; n <= columns; ++n)
      Write(ini, ItemKey(stem, kColumnKey, n, kWidth),
            control.Property(ItemPropertyName(kColumnHeaders, n, kWidth)));
  } else if (type == kCoolBarType) {
    const std::size_t bands = ItemCount(control, kBands);
    for (std::size_t n = 1; n <= bands; ++n) {
      WriteTruth(ini, ItemKey(stem, kBandKey, n, kNewRow),
                 control.Property(ItemPropertyName(kBands, n, kNewRow)));
      // Position, Height and Width, in kBandNumbers order; loading walks the same array, so each
      // band's keys match on both sides.
      for (std::string_view property : kBandNumbers)
        Write(ini, ItemKey(stem, kBandKey, n, property),
              control.Property(ItemPropertyName(kBands, n, property)));
    }
  } else if (type == kSlidingDividerType) {
    // The divider's array index is stored beside its placement, so that loading can tell which
    // element of the array the values belong to.
    if (const auto index = control.Index())
      ini.SetValue(kControlDataSection, stem + ".Index", std::to_string(*index));
    for (std::string_view property : kDividerPlacement)
      Write(ini, stem + "." + std::string(property), control.Property(property));
  }
}

void LoadControlLayout(ControlView& control, const std::string& stem, const IniDocument& ini) {
  const std::string type = control.TypeName();
  const auto read = [&](const std::string& key) { return ini.Value(kControlDataSection, key); };
  if (type == kListViewType) {
    const std::size_t columns = ItemCount(control, kColumnHeaders);
    for (std::size_t n = 1; n <= columns; ++n)
      ApplyNumber(control, ItemPropertyName(kColumnHeaders, n, kWidth),
                  read(ItemKey(stem, kColumnKey, n, kWidth)));
  } else if (type == kCoolBarType) {
    const std::size_t bands = ItemCount(control, kBands);
    for (std::size_t n = 1; n <= bands; ++n) {
      // NewRow is set as a truth value only when the stored text parses as one.
      if (const auto newRow = ParseTruth(read(ItemKey(stem, kBandKey, n, kNewRow))))
        control.SetProperty(ItemPropertyName(kBands, n, kNewRow), *newRow);
      for (std::string_view property : kBandNumbers)
        ApplyNumber(control, ItemPropertyName(kBands, n, property),
                    read(ItemKey(stem, kBandKey, n, property)));
    }
  } else if (type == kSlidingDividerType) {
    // An element of a control array restores only when the stored index names it: the
    // view offers no way to reach a sibling element.
    if (const auto index = control.Index()) {
      // A stored index that is missing or not a number also stops the restore of an array element.
      // A divider without an index restores whatever the stored Index says.
      const auto stored = ToInt16(read(stem + ".Index"));
      if (!stored || *stored != *index) return;
    }
    for (std::string_view property : kDividerPlacement)
      ApplyNumber(control, property, read(stem + "." + std::string(property)));
  }
}

}  // namespace

// A control that cannot be read or set is passed over, and told as a diagnostic; the
// walk goes on.
void SaveLayoutState(FormView& form, IniDocument& ini) {
  // Each control is handled with its own key stem, so that controls on one form never share keys.
  for (ControlView* control : form.Controls()) {
    RunContained([&] { SaveControlLayout(*control, KeyStem(form, *control), ini); },
                 [&] { return "form state: saving the layout of " + KeyStem(form, *control); });
  }
}

void LoadLayoutState(FormView& form, const IniDocument& ini) {
  for (ControlView* control : form.Controls()) {
    RunContained([&] { LoadControlLayout(*control, KeyStem(form, *control), ini); },
                 [&] { return "form state: restoring the layout of " + KeyStem(form, *control); });
  }
}

// Hands the in-memory save to EditIniFile, which gives it a document opened from the file; its
// Status is the result.
Status SaveLayoutState(FormView& form, const std::string& file) {
  return EditIniFile(file, [&](IniDocument& ini) { SaveLayoutState(form, ini); });
}

void LoadLayoutState(FormView& form, const std::string& file) {
  // As the rest of the form state: a file that cannot be used restores nothing.
  const auto ini = IniDocument::Open(file);
  // With an empty document every key reads as nothing, so ApplyNumber and ParseTruth find no value
  // and the same walk leaves every control as it is.
  LoadLayoutState(form, ini ? ini.value() : IniDocument());
}

}  // namespace dunefold
