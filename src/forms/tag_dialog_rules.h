#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/host.h"
#include "forms/caption_room.h"
#include "forms/main_window_layout.h"
#include "settings/job_settings_model.h"

namespace dunefold {

inline constexpr std::string_view kCustomSchemeMissing =
    "Please enter your custom filename scheme or select auto-detect";

inline constexpr std::string_view kSchemeToolTip =
    "A = artist, L = album, N = track number, T = title, Y = year, C = comment, G = genre, "
    "X = disregard";

// The tag method each option button stands for, in the order the dialog declares them.
struct TagMethodOption {
  const SavedControl* option;
  TagMethod method;
};
inline const std::array<TagMethodOption, 3>& TagMethodOptions() {
  static const std::array<TagMethodOption, 3> options = {{{&kTagAutoControl, TagMethod::Auto},
                                                          {&kTagCustomControl, TagMethod::Custom},
                                                          {&kTagCopyControl, TagMethod::Copy}}};
  return options;
}

// The ID3v1 genre names with the Winamp extensions, alphabetical ignoring case. The
// tagging tool receives the chosen name as text, so these spellings (the shortened
// "Contemporary C" among them) are what the files get.
inline constexpr std::size_t kGenreCount = 148;
extern const std::array<std::string_view, kGenreCount> kGenreNames;

// Where the size rule puts the resizable parts, in twips. Widths and lefts of the
// window are outer ones (frame included); the rest are measured inside the window, or
// inside their frame for the frames' children.
struct TagDialogLayout {
  double windowWidth = 0;
  double windowHeight = 0;
  double minWidth = 0;      // the narrowest the window may be
  double frameWidth = 0;    // Frame1 and Frame2
  double boxesLeft = 0;     // txtScheme and txtOpts
  double optionsWidth = 0;  // txtOpts
  double fieldLeft = 0;     // txtArtist, txtAlbum, txtYear, cmbGenre, txtComment
  double fieldWidth = 0;
  double helpLeft = 0;          // cmdTagHelp
  double frameButtonWidth = 0;  // cmdClear and cmdTagHelp
  double okLeft = 0;            // cmdOK
  double cancelLeft = 0;        // cmdCancel
  double buttonWidth = 0;       // cmdOK and cmdCancel
};

// The captions that name the tagging tool ("&" before the Alt key): tag.exe, which
// Windows users bring, or dunefold-tag, which the program ships elsewhere.
std::string_view TagHelpCaption(Dialect dialect);
std::string_view OtherTagOptionsCaption(Dialect dialect);

// The window is never narrower than this (unless a caption needs more room) and always
// this high (outer twips).
inline constexpr double kTagDialogMinWidth = 4845;
inline constexpr double kTagDialogHeight = 5300;

// The size rule for an outer window width the user dragged to, with the designed places
// of the dialog's table as the least room for the captions measured in `needs` (keyed by control
// name): a wider "Custom filename scheme:" or "Other tag.exe options:" moves the two boxes after it
// right, a wider field label the five fields, a wider button widens its pair; the boxes keep their
// designed least widths, so the frames and the window's least width grow by as much.
TagDialogLayout LayOutTagDialog(double windowWidth, const CaptionNeeds& needs = {});

// Where every control of the table goes under the size rule, in twips, in the order they
// are made: a frame's children inside their frame, the rest inside the window. The
// designed places (TagDialogControls) moved and widened by each control's rule.
std::vector<ControlPlace> TagDialogPlaces(const TagDialogLayout& layout);

// The controls in keyboard order.
const std::vector<std::string_view>& TagDialogTabOrder();

// The controls whose captions the size rule takes into account.
const std::vector<std::string_view>& TagDialogCaptionedControls();

// The tag tool's help script: the script header for the program folder, the quoted tag
// tool path with " --help | more", and the pause line when wanted. No line end after
// the last line; writing adds one.
std::string TagHelpScript(std::string_view programFolder, std::string_view tagPath, Dialect dialect,
                          bool pauseWanted);

// "help.bat" (batch) or "help.sh" in the temporary folder, which ends in a separator.
std::string TagHelpScriptPath(std::string_view tempFolder, Dialect dialect);

}  // namespace dunefold
