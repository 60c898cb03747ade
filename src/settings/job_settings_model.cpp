/*
 * Reads the job settings a run needs (tool paths, job count and tag settings) from the Control
 * Data section of the form state file, without any form. Each reader takes an IniDocument. Its
 * file-name overload opens the file through OpenOrEmpty and forwards the document, so a document
 * is read once per call. A saved value that is absent, empty or does not parse leaves a default in
 * place. SavedJobControls lists the job's saved controls and is built once, on its first call.
 */
#include "settings/job_settings_model.h"

#include <vector>

#include "jobs/job_request.h"
#include "settings/form_state.h"
#include "settings/number_text.h"

namespace dunefold {

namespace {

// Text boxes are named after their tool; the names live as long as the program.
const std::array<std::string, kToolCount>& ToolBoxNames() {
  // Built on first use. The table is indexed by the Tool value cast to size_t, so each i below
  // kToolCount must name a tool.
  static const std::array<std::string, kToolCount> names = [] {
    std::array<std::string, kToolCount> built;
    for (std::size_t i = 0; i < kToolCount; ++i)
      built[i] = "txt" + std::string(ToolName(static_cast<Tool>(i)));
    return built;
  }();
  return names;
}

// A file that cannot be read restores nothing, so every value keeps its design value.
IniDocument OpenOrEmpty(const std::string& file) {
  auto ini = IniDocument::Open(file);
  // The failure's text is dropped here; an unreadable file reads as an empty document.
  return ini ? std::move(ini.value()) : IniDocument();
}

}  // namespace

std::string_view TypeNameOf(SavedType type) {
  switch (type) {
    case SavedType::CheckBox:
      return "CheckBox";
    case SavedType::OptionButton:
      return "OptionButton";
    case SavedType::TextBox:
      return "TextBox";
    case SavedType::ComboBox:
      return "ComboBox";
  }
  // None of the listed types gets here; any other value gets an empty name.
  return {};
}

// Form "frmMain", control "lblDesc" and index 2 give "frmMain.lblDesc(2).Value"; without an index
// the key is "frmMain.lblDesc.Value".
std::string SavedControl::Key() const {
  std::string key = std::string(form) + "." + std::string(control);
  if (index) key += "(" + std::to_string(*index) + ")";
  return key + std::string(kValueKey);
}

SavedControl ToolPathControl(Tool tool) {
  return {
      kLocationsFormName, ToolBoxNames()[static_cast<std::size_t>(tool)], {}, SavedType::TextBox};
}

const std::vector<SavedControl>& SavedJobControls() {
  // The order is the four job controls, then one text box per tool in kLocationsRows order, then
  // the tag controls.
  static const std::vector<SavedControl> controls = [] {
    std::vector<SavedControl> all = {kSwitchLineControl, kOutputFolderControl, kGaplessControl,
                                     kTaggingControl};
    for (const Tool tool : kLocationsRows) all.push_back(ToolPathControl(tool));
    for (const SavedControl& c :
         {kTagAutoControl, kTagCustomControl, kTagCopyControl, kSchemeControl,
          kOtherOptionsWantedControl, kOtherOptionsControl, kArtistControl, kAlbumControl,
          kYearControl, kGenreControl, kCommentControl})
      all.push_back(c);
    return all;
  }();
  return controls;
}

std::optional<std::string> SavedText(const IniDocument& ini, const SavedControl& control) {
  std::string value = ini.Value(kControlDataSection, control.Key());
  // A saved empty text counts as absent, so callers keep their default rather than storing an
  // empty value.
  if (value.empty()) return std::nullopt;
  return value;
}

std::optional<bool> SavedCheck(const IniDocument& ini, const SavedControl& control) {
  // When ToInt16 gives no number the check counts as absent; any nonzero number counts as checked.
  const auto value = ToInt16(ini.Value(kControlDataSection, control.Key()));
  if (!value) return std::nullopt;
  return *value != 0;
}

bool SavedChosen(const IniDocument& ini, const SavedControl& control) {
  // Only an exact match with kTrueText counts as chosen; a missing key reads as empty, which is
  // not chosen.
  return ini.Value(kControlDataSection, control.Key()) == kTrueText;
}

TagMethod SavedTagMethod(const IniDocument& ini) {
  // Restoring an option deselects the others, so the last one chosen stands.
  TagMethod method = TagMethod::None;
  if (SavedChosen(ini, kTagAutoControl)) method = TagMethod::Auto;
  if (SavedChosen(ini, kTagCustomControl)) method = TagMethod::Custom;
  if (SavedChosen(ini, kTagCopyControl)) method = TagMethod::Copy;
  return method;
}

// Paths that were saved replace the defaults passed in; the others stay as given.
ToolPaths SavedToolPaths(const IniDocument& ini, ToolPaths defaults) {
  for (const Tool tool : kLocationsRows)
    if (auto path = SavedText(ini, ToolPathControl(tool))) defaults[tool] = std::move(*path);
  return defaults;
}

ToolPaths SavedToolPaths(const std::string& formStateFile, Dialect dialect) {
  return SavedToolPaths(OpenOrEmpty(formStateFile), DefaultToolPaths(dialect));
}

std::optional<unsigned> JobCountFromText(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  // Trims blanks and tabs, so " 12\t" becomes "12". The check above makes find_last_not_of succeed
  // here.
  text.remove_suffix(text.size() - text.find_last_not_of(" \t") - 1);
  // More digits than the largest count has can only be too large (or leading zeros).
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned count = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + static_cast<unsigned>(c - '0');
  }
  // For example, "0" parses to 0 and is refused, as is anything above kMaxJobCount.
  if (count < 1 || count > kMaxJobCount) return std::nullopt;
  return count;
}

unsigned SavedJobCount(const IniDocument& ini, Dialect dialect) {
  if (const auto text = SavedText(ini, kJobsControl))
    if (const auto count = JobCountFromText(*text)) return *count;
  return DefaultJobCount(dialect);
}

unsigned SavedJobCount(const std::string& formStateFile, Dialect dialect) {
  return SavedJobCount(OpenOrEmpty(formStateFile), dialect);
}

TagSettings SavedTagSettings(const IniDocument& ini) {
  TagSettings tags;
  // The option read from the file, or None when none was chosen, goes through ChosenOrAuto.
  tags.method = ChosenOrAuto(SavedTagMethod(ini));
  const auto text = [&](const SavedControl& control, std::string& field) {
    if (auto value = SavedText(ini, control)) field = std::move(*value);
  };
  text(kSchemeControl, tags.scheme);
  // A missing or unparseable check leaves the extra options unwanted.
  tags.otherOptionsWanted = SavedCheck(ini, kOtherOptionsWantedControl).value_or(false);
  text(kOtherOptionsControl, tags.otherOptions);
  text(kArtistControl, tags.artist);
  text(kAlbumControl, tags.album);
  text(kYearControl, tags.year);
  text(kGenreControl, tags.genre);
  text(kCommentControl, tags.comment);
  return tags;
}

TagSettings SavedTagSettings(const std::string& formStateFile) {
  return SavedTagSettings(OpenOrEmpty(formStateFile));
}

}  // namespace dunefold
