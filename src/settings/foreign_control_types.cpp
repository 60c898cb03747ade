/*
 * Saves and loads the two folder view types in the control data section, keyed by form and control
 * name with no array index. Save writes the current folder; a tree view also gets its root folder,
 * and a list view gets its pattern. Load sets the current folder and, for a list view, the
 * pattern, falling back to the all-files pattern when it is empty.
 */
#include "settings/foreign_control_types.h"

#include <string>

#include "settings/form_state.h"
#include "settings/property_text.h"

namespace dunefold {

namespace {

constexpr std::string_view kTreeViewType = "CcXploreTreeView";
constexpr std::string_view kFolderListType = "CcXploreListView";
constexpr std::string_view kCurrentFolder = "CurrentFolder";
constexpr std::string_view kRootFolder = "RootFolder";
constexpr std::string_view kPattern = "Pattern";

std::string PlainStem(const FormView& form, const ControlView& control) {
  return form.Name() + "." + control.Name();
}

}  // namespace

bool IsFolderView(std::string_view typeName) {
  return typeName == kTreeViewType || typeName == kFolderListType;
}

void SaveFolderView(const FormView& form, ControlView& control, IniDocument& ini) {
  const std::string stem = PlainStem(form, control);
  // Any type other than the tree view is handled as the folder list, so the caller must pass only
  // types that IsFolderView accepts.
  const std::string_view type =
      control.TypeName() == kTreeViewType ? kTreeViewType : kFolderListType;
  if (auto current = control.Property(kCurrentFolder))
    ini.SetValue(kControlDataSection, stem + std::string(kCurrentFolderKey),
                 PropertyText(*current));
  if (type == kTreeViewType) {
    if (auto root = control.Property(kRootFolder))
      ini.SetValue(kControlDataSection, stem + std::string(kRootFolderKey), PropertyText(*root));
    return;
  }
  const auto pattern = control.Property(kPattern);
  // Only an empty pattern is written. It becomes the all-files pattern on the control and in the
  // file, and a non-empty pattern is left unsaved.
  if (pattern && PropertyText(*pattern).empty()) {
    control.SetProperty(kPattern, std::string(kAllFilesPattern));
    ini.SetValue(kControlDataSection, stem + std::string(kPatternKey), kAllFilesPattern);
  }
}

void LoadFolderView(const FormView& form, ControlView& control, const IniDocument& ini) {
  const std::string stem = PlainStem(form, control);
  // The current folder is set from the stored text as it comes, with no empty check, unlike the
  // pattern below.
  control.SetProperty(kCurrentFolder,
                      ini.Value(kControlDataSection, stem + std::string(kCurrentFolderKey)));
  if (control.TypeName() == kTreeViewType) return;
  const std::string pattern = ini.Value(kControlDataSection, stem + std::string(kPatternKey));
  control.SetProperty(kPattern, pattern);
  const auto now = control.Property(kPattern);
  // When the control gives no Pattern back to read, the loaded text decides instead. Either way,
  // an empty pattern becomes the all-files pattern.
  if (now ? PropertyText(*now).empty() : pattern.empty())
    control.SetProperty(kPattern, std::string(kAllFilesPattern));
}

}  // namespace dunefold
