#include "settings/form_state.h"

#include <array>
#include <utility>

#include "common/diagnostics.h"
#include "common/files.h"
#include "common/host.h"
#include "settings/foreign_control_types.h"
#include "settings/layout_state.h"
#include "settings/number_text.h"
#include "settings/property_text.h"

namespace dunefold {

namespace {

// The control types the program's windows make, and the property each one keeps.
constexpr std::array<ValueRow, 4> kValueRows = {{
    {"CheckBox", "Value", ValueKind::Number},
    {"OptionButton", "Value", ValueKind::Truth},
    {"TextBox", "Text", ValueKind::TextBox},
    {"ComboBox", "Text", ValueKind::Text},
}};

constexpr std::string_view kTextBoxType = "TextBox";
constexpr std::string_view kComboBoxType = "ComboBox";
constexpr std::string_view kPasswordChar = "PasswordChar";

const ValueRow* FindValueRow(std::string_view typeName) {
  for (const auto& row : kValueRows) {
    if (row.typeName == typeName) return &row;
  }
  for (const auto& row : kForeignValueRows) {
    if (row.typeName == typeName) return &row;
  }
  return nullptr;
}

constexpr std::array<std::pair<PlacementPart, std::string_view>, 4> kPlacementKeys = {{
    {PlacementPart::Left, kLeftKey},
    {PlacementPart::Top, kTopKey},
    {PlacementPart::Height, kHeightKey},
    {PlacementPart::Width, kWidthKey},
}};

std::string Resolve(const std::string& file) {
  return file.empty() ? DefaultFormStatePath() : file;
}

// The key stem without an array index.
std::string PlainStem(const FormView& form, const ControlView& control) {
  return form.Name() + "." + control.Name();
}

// What a step of a load or save does, for the diagnostic that tells of its failure.
std::string StepOf(std::string_view doing, const FormView& form) {
  return "form state: " + std::string(doing) + " " + form.Name();
}
std::string StepOf(std::string_view doing, const FormView& form, const ControlView& control) {
  return "form state: " + std::string(doing) + " " + KeyStem(form, control);
}

// A file that cannot be used restores nothing: every value keeps its design value. The
// main window tells the user of such a file once, when it loads.
IniDocument OpenForReading(const std::string& path) {
  auto ini = IniDocument::Open(path);
  return ini ? std::move(ini.value()) : IniDocument();
}

}  // namespace

std::string FormStatePathIn(const std::string& programFolder) {
  return JoinPath(programFolder, std::string(kFormStateFileName), NativePathStyle());
}

std::string DefaultFormStatePath() { return FormStatePathIn(ProgramFolder()); }

std::string KeyStem(const FormView& form, const ControlView& control) {
  std::string stem = PlainStem(form, control);
  if (const auto index = control.Index()) stem += "(" + std::to_string(*index) + ")";
  return stem;
}

// Each step is contained: whatever goes wrong inside ends that step only, and is told
// as a diagnostic, since the store shows the user no message.
Status SaveFormState(FormView& form, const std::string& file, TextBoxes texts) {
  return EditIniFile(Resolve(file), [&](IniDocument& ini) {
    RunContained([&] { SaveFormData(form, ini); },
                 [&] { return StepOf("saving the placement of", form); });
    RunContained([&] { SaveLayoutState(form, ini); },
                 [&] { return StepOf("saving the layout of", form); });
    RunContained([&] { SaveControlValues(form, ini, texts); },
                 [&] { return StepOf("saving the control values of", form); });
  });
}

void LoadFormState(FormView& form, const std::string& file, FormStateLoad load) {
  RunContained(
      [&] {
        const std::string path = Resolve(file);
        if (load == FormStateLoad::Reset) {
          // Nothing is restored either way, and the user has nothing to act on: a file
          // that could not be deleted is told as a diagnostic only.
          if (Status deleted = DeleteIniFile(path); !deleted)
            ReportDiagnostic("form state: " + deleted.message());
          return;
        }
        const IniDocument ini = OpenForReading(path);
        RunContained([&] { LoadFormData(form, ini); },
                     [&] { return StepOf("restoring the placement of", form); });
        RunContained([&] { LoadLayoutState(form, ini); },
                     [&] { return StepOf("restoring the layout of", form); });
        RunContained([&] { LoadControlValues(form, ini); },
                     [&] { return StepOf("restoring the control values of", form); });
      },
      [&] { return StepOf("restoring", form); });
}

std::string ReadProfileValue(std::string_view section, std::string_view key,
                             const std::string& file) {
  return ReadIniValue(Resolve(file), section, key);
}

Status SaveFormData(FormView& form, const std::string& file) {
  return EditIniFile(file, [&](IniDocument& ini) { SaveFormData(form, ini); });
}

void LoadFormData(FormView& form, const std::string& file) {
  LoadFormData(form, OpenForReading(file));
}

Status SaveControlValues(FormView& form, const std::string& file, TextBoxes texts) {
  return EditIniFile(file, [&](IniDocument& ini) { SaveControlValues(form, ini, texts); });
}

void LoadControlValues(FormView& form, const std::string& file) {
  LoadControlValues(form, OpenForReading(file));
}

void SaveFormData(FormView& form, IniDocument& ini) {
  const WindowState state = form.State();
  if (state == WindowState::Minimised) return;
  const std::string name = form.Name();
  // A maximised window keeps the normal placement that an earlier save recorded.
  if (state == WindowState::Normal) {
    for (const auto& [part, suffix] : kPlacementKeys)
      ini.SetValue(kFormDataSection, name + std::string(suffix),
                   FormatNumber(form.Placement(part)));
  }
  ini.SetValue(kFormDataSection, name + std::string(kTagKey), form.Tag());
  ini.SetValue(kFormDataSection, name + std::string(kWindowStateKey),
               state == WindowState::Maximised ? kMaximisedText : std::string_view());
}

void LoadFormData(FormView& form, const IniDocument& ini) {
  const std::string name = form.Name();
  // The first value that does not convert or apply ends the restore of the form's own
  // values; the layout and the controls are restored all the same.
  for (const auto& [part, suffix] : kPlacementKeys) {
    const std::string text = ini.Value(kFormDataSection, name + std::string(suffix));
    if (text.empty()) continue;
    const auto number = ToInt16(text);
    if (!number || !form.SetPlacement(part, *number)) return;
  }
  const std::string tag = ini.Value(kFormDataSection, name + std::string(kTagKey));
  if (!tag.empty() && !form.SetTag(tag)) return;
  // Any text at all means the window was closed maximised.
  if (!ini.Value(kFormDataSection, name + std::string(kWindowStateKey)).empty())
    form.SetState(WindowState::Maximised);
}

void SaveControlValues(FormView& form, IniDocument& ini, TextBoxes texts) {
  for (ControlView* control : form.Controls()) {
    RunContained(
        [&] {
          const std::string type = control->TypeName();
          std::string value;
          if (const ValueRow* row = FindValueRow(type)) {
            bool wanted = true;
            if (row->kind == ValueKind::TextBox) {
              const auto password = control->Property(kPasswordChar);
              wanted = texts == TextBoxes::Kept && (!password || PropertyText(*password).empty());
            }
            if (wanted) {
              if (const auto property = control->Property(row->property))
                value = row->kind == ValueKind::Truth ? FormatBool(PropertyTruth(*property))
                                                      : PropertyText(*property);
            }
          } else if (IsFolderView(type)) {
            SaveFolderView(form, *control, ini);
          }
          // Text and combo boxes store an empty text too, so an emptied box is recorded.
          if (!value.empty() || type == kTextBoxType || type == kComboBoxType)
            ini.SetValue(kControlDataSection, KeyStem(form, *control) + std::string(kValueKey),
                         value);
        },
        [&] { return StepOf("saving", form, *control); });
  }
}

void LoadControlValues(FormView& form, const IniDocument& ini) {
  for (ControlView* control : form.Controls()) {
    RunContained(
        [&] {
          const std::string type = control->TypeName();
          if (IsFolderView(type)) {
            LoadFolderView(form, *control, ini);
            return;
          }
          const ValueRow* row = FindValueRow(type);
          if (!row) return;
          const std::string text =
              ini.Value(kControlDataSection, KeyStem(form, *control) + std::string(kValueKey));
          switch (row->kind) {
            case ValueKind::Truth:
              // Only the exact text selects; anything else, an absent key included, clears.
              control->SetProperty(row->property, text == kTrueText);
              break;
            case ValueKind::Number:
              if (text.empty()) break;
              if (const auto number = ToInt16(text))
                control->SetProperty(row->property, static_cast<double>(*number));
              break;
            case ValueKind::Text:
            case ValueKind::TextBox:
              if (!text.empty()) control->SetProperty(row->property, text);
              break;
          }
        },
        [&] { return StepOf("restoring", form, *control); });
  }
}

std::optional<int> ColumnOfWidthProperty(std::string_view name) {
  const std::string prefix = std::string(kColumnHeaders) + "(";
  constexpr std::string_view suffix = ").Width";
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix))
    return std::nullopt;
  const std::string_view digits =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  int n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9' || n > 10000) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace dunefold
