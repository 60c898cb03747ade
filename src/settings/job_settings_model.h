#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/host.h"
#include "jobs/tag_settings.h"
#include "jobs/tool_paths.h"
#include "settings/ini_file.h"

namespace dunefold {

// The forms whose controls hold job settings, as their keys in the form state file start.
inline constexpr std::string_view kMainFormName = "frmMain";
inline constexpr std::string_view kLocationsFormName = "dlgLocations";
inline constexpr std::string_view kTagFormName = "frmTag";

// The type names the form state store keys its values by.
enum class SavedType { CheckBox, OptionButton, TextBox, ComboBox };

std::string_view TypeNameOf(SavedType type);

// One control whose value the desktop program saves and a job reads: the windows name
// their widgets after it, and dunefold-cli finds the value under the same key.
struct SavedControl {
  std::string_view form;
  std::string_view control;
  std::optional<int> index;  // an element of a control array
  SavedType type;

  // "frmMain.chkNogap.Value"
  std::string Key() const;
  bool operator==(const SavedControl&) const = default;
};

// The main window.
inline constexpr SavedControl kSwitchLineControl{
    kMainFormName, "cmbPreset", {}, SavedType::ComboBox};
inline constexpr SavedControl kOutputFolderControl{
    kMainFormName, "txtPath", {}, SavedType::TextBox};
inline constexpr SavedControl kGaplessControl{kMainFormName, "chkNogap", {}, SavedType::CheckBox};
inline constexpr SavedControl kTaggingControl{kMainFormName, "chkTag", {}, SavedType::CheckBox};
inline constexpr SavedControl kOnTopControl{kMainFormName, "chkOntop", {}, SavedType::CheckBox};
// The source list's "Include sub-folders" option (in its context menu): saved as a check
// box is, by the main window's rules rather than the form state store, which walks the
// window's controls only. Not a job setting: dunefold-cli has --recursive.
inline constexpr SavedControl kSubfoldersControl{
    kMainFormName, "mnuSubfolders", {}, SavedType::CheckBox};

// The Tag configuration dialog; the three options in the order the form declares them.
inline constexpr SavedControl kTagAutoControl{kTagFormName, "optAuto", {}, SavedType::OptionButton};
inline constexpr SavedControl kTagCustomControl{
    kTagFormName, "optCustom", {}, SavedType::OptionButton};
inline constexpr SavedControl kTagCopyControl{
    kTagFormName, "optCopyTags", {}, SavedType::OptionButton};
inline constexpr SavedControl kSchemeControl{kTagFormName, "txtScheme", {}, SavedType::TextBox};
inline constexpr SavedControl kOtherOptionsWantedControl{
    kTagFormName, "chkOpts", {}, SavedType::CheckBox};
inline constexpr SavedControl kOtherOptionsControl{kTagFormName, "txtOpts", {}, SavedType::TextBox};
inline constexpr SavedControl kArtistControl{kTagFormName, "txtArtist", {}, SavedType::TextBox};
inline constexpr SavedControl kAlbumControl{kTagFormName, "txtAlbum", {}, SavedType::TextBox};
inline constexpr SavedControl kYearControl{kTagFormName, "txtYear", {}, SavedType::TextBox};
inline constexpr SavedControl kGenreControl{kTagFormName, "cmbGenre", {}, SavedType::ComboBox};
inline constexpr SavedControl kCommentControl{kTagFormName, "txtComment", {}, SavedType::TextBox};

// How many units a job runs at once: the foot row of the Locations dialog. Kept apart
// from the tool paths, which dunefold-cli takes over; its --jobs stays its own.
inline constexpr SavedControl kJobsControl{kLocationsFormName, "txtJobs", {}, SavedType::TextBox};

// The Locations dialog's rows from top to bottom.
inline constexpr std::array<Tool, kToolCount> kLocationsRows = {
    Tool::Lame, Tool::Tag,  Tool::Faad, Tool::Mppdec,    Tool::Oggdec,  Tool::Flac,
    Tool::La,   Tool::Lpac, Tool::Mac,  Tool::Optimfrog, Tool::Shorten, Tool::Wvunpack};

// A tool's text box in the Locations dialog: "txt" + the tool's name.
SavedControl ToolPathControl(Tool tool);

// Every saved job setting, main window first, then the tool rows, then the tag dialog.
const std::vector<SavedControl>& SavedJobControls();

// Exactly one method is always in force: with none chosen (a first run, a file from
// before any OK) auto detection is.
inline TagMethod ChosenOrAuto(TagMethod method) {
  return method == TagMethod::None ? TagMethod::Auto : method;
}

// Reading saved values back as a restore gives them to a form.
// A text that was saved non-empty; an empty text is never restored, so it is none.
std::optional<std::string> SavedText(const IniDocument& ini, const SavedControl& control);
// A check box saved as a number: checked unless 0; none when no number was saved.
std::optional<bool> SavedCheck(const IniDocument& ini, const SavedControl& control);
// An option button saved as chosen.
bool SavedChosen(const IniDocument& ini, const SavedControl& control);

// The tag method as a restore leaves the dialog: the last option saved as chosen, in
// the order the dialog declares them; none when no option was.
TagMethod SavedTagMethod(const IniDocument& ini);

// The tool paths a job uses: the defaults, each replaced by its saved non-empty text.
ToolPaths SavedToolPaths(const IniDocument& ini, ToolPaths defaults);
ToolPaths SavedToolPaths(const std::string& formStateFile, Dialect dialect);

// A job count as a user types it: a whole number from 1 to kMaxJobCount, blanks around
// it allowed; none for anything else.
std::optional<unsigned> JobCountFromText(std::string_view text);
// The units a job runs at once: the saved count, or the dialect's default when none
// (or no usable one) was saved.
unsigned SavedJobCount(const IniDocument& ini, Dialect dialect);
unsigned SavedJobCount(const std::string& formStateFile, Dialect dialect);

// The tag settings a job uses: the dialog's design values under what was saved, with
// auto detection when no method was chosen.
TagSettings SavedTagSettings(const IniDocument& ini);
TagSettings SavedTagSettings(const std::string& formStateFile);

}  // namespace dunefold
