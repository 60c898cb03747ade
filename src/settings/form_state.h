#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "settings/form_view.h"
#include "settings/ini_file.h"

namespace dunefold {

// The form state file: windows' placement and their controls' values.
inline constexpr std::string_view kFormStateFileName = "dunefold.ini";
inline constexpr std::string_view kFormDataSection = "Form Data";
inline constexpr std::string_view kControlDataSection = "Control Data";

// Key suffixes and the texts the store writes.
inline constexpr std::string_view kLeftKey = ".Left";
inline constexpr std::string_view kTopKey = ".Top";
inline constexpr std::string_view kHeightKey = ".Height";
inline constexpr std::string_view kWidthKey = ".Width";
inline constexpr std::string_view kTagKey = ".Tag";
inline constexpr std::string_view kWindowStateKey = ".WindowState";
inline constexpr std::string_view kValueKey = ".Value";
inline constexpr std::string_view kCurrentFolderKey = ".CurrentFolder";
inline constexpr std::string_view kRootFolderKey = ".RootFolder";
inline constexpr std::string_view kPatternKey = ".Pattern";
inline constexpr std::string_view kMaximisedText = "2";
inline constexpr std::string_view kAllFilesPattern = "*.*";

// The form state file in a program folder, and in this program's own folder.
std::string FormStatePathIn(const std::string& programFolder);
std::string DefaultFormStatePath();

// "frmMain.chkOntop", or "frmMain.lblDesc(2)" for element 2 of a control array.
std::string KeyStem(const FormView& form, const ControlView& control);

// Whether a save keeps what the text boxes hold, or stores them all as empty.
enum class TextBoxes { Empty, Kept };
// Whether a load restores the saved state, or deletes the file and restores nothing.
enum class FormStateLoad { Restore, Reset };

// Saves the form's placement, its layout and its control values. An empty file name
// means the default file. The file
// is written once, atomically; a failure leaves the old file and is only reported in the
// result, which callers may ignore.
Status SaveFormState(FormView& form, const std::string& file, TextBoxes texts);
// Restores what SaveFormState stored; a reset deletes the file instead and restores
// nothing. Nothing that goes wrong here reaches the caller: whatever
// cannot be read or applied keeps the form and the controls as they are.
void LoadFormState(FormView& form, const std::string& file, FormStateLoad load);
// A value of at most 254 characters, empty when absent. An empty file name means the
// default file.
std::string ReadProfileValue(std::string_view section, std::string_view key,
                             const std::string& file);

// The steps, given a resolved file name; each reads or writes the file once.
Status SaveFormData(FormView& form, const std::string& file);
void LoadFormData(FormView& form, const std::string& file);
Status SaveControlValues(FormView& form, const std::string& file, TextBoxes texts);
void LoadControlValues(FormView& form, const std::string& file);

// The same steps over a document in memory, for callers that batch a whole save.
void SaveFormData(FormView& form, IniDocument& ini);
void LoadFormData(FormView& form, const IniDocument& ini);
void SaveControlValues(FormView& form, IniDocument& ini, TextBoxes texts);
void LoadControlValues(FormView& form, const IniDocument& ini);

}  // namespace dunefold
