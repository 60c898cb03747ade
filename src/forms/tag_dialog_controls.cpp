/*
 * Builds the Tag configuration dialog's control table for each dialect and hands out one shared
 * copy per dialect. Build lists the frames, option buttons, text boxes, labels, genre combo and
 * buttons in creation order. It ties each clickable control to its TagDialogPresenter handler, and
 * its rule marks where keyboard groups start and which button is the default. The two dialects'
 * tables differ only in the two captions that name the tagging tool.
 */
#include "forms/tag_dialog_controls.h"

#include "forms/tag_dialog_rules.h"
#include "settings/job_settings_model.h"

namespace dunefold {

namespace {

using P = TagDialogPresenter;
using enum ControlKind;

// The tab numbers put OK (1), Cancel (2) and Clear (3) first, then the five fields (4 to 8), help
// (9) and the method frame's controls (10 to 15), whatever the creation order. The three option
// buttons share one group, started by Auto, and the check box starts the next, so the arrow keys
// stay among the options. The Custom option and the scheme box share one tool tip.
std::vector<TagDialogControl> Build(Dialect dialect) {
  return {
      {.name = "Frame2", .kind = Frame, .caption = "Method"},
      {.name = kTagAutoControl.control,
       .kind = Option,
       .caption = "&Auto detect filename scheme",
       .frame = "Frame2",
       .tab = 10,
       .handler = &P::MethodClicked,
       .rule = {.startsGroup = true}},
      {.name = kTagCustomControl.control,
       .kind = Option,
       .caption = "C&ustom filename scheme:",
       .frame = "Frame2",
       .tab = 11,
       .toolTip = kSchemeToolTip,
       .handler = &P::MethodClicked},
      {.name = kSchemeControl.control,
       .kind = Text,
       .frame = "Frame2",
       .tab = 12,
       .toolTip = kSchemeToolTip},
      {.name = kTagCopyControl.control,
       .kind = Option,
       .caption = "Co&py tags from source files",
       .frame = "Frame2",
       .tab = 13,
       .handler = &P::MethodClicked},
      {.name = kOtherOptionsWantedControl.control,
       .kind = CheckBox,
       .caption = OtherTagOptionsCaption(dialect),
       .frame = "Frame2",
       .tab = 14,
       .handler = &P::OtherOptionsClicked,
       .rule = {.startsGroup = true}},
      {.name = kOtherOptionsControl.control, .kind = Text, .frame = "Frame2", .tab = 15},
      {.name = "Frame1", .kind = Frame},
      {.name = "Label1", .kind = Label, .caption = "Artist:", .frame = "Frame1"},
      {.name = kArtistControl.control, .kind = Text, .frame = "Frame1", .tab = 4},
      {.name = "Label2", .kind = Label, .caption = "Album:", .frame = "Frame1"},
      {.name = kAlbumControl.control, .kind = Text, .frame = "Frame1", .tab = 5},
      {.name = "Label3", .kind = Label, .caption = "Year:", .frame = "Frame1"},
      {.name = kYearControl.control, .kind = Text, .frame = "Frame1", .tab = 6},
      {.name = "Label4", .kind = Label, .caption = "Genre:", .frame = "Frame1"},
      {.name = kGenreControl.control, .kind = Combo, .frame = "Frame1", .tab = 7},
      {.name = "Label5", .kind = Label, .caption = "Comment:", .frame = "Frame1"},
      {.name = kCommentControl.control, .kind = Text, .frame = "Frame1", .tab = 8},
      {.name = "cmdClear",
       .kind = Button,
       .caption = "Clear all &fields",
       .frame = "Frame1",
       .tab = 3,
       .handler = &P::ClearClicked},
      {.name = "cmdTagHelp",
       .kind = Button,
       .caption = TagHelpCaption(dialect),
       .frame = "Frame1",
       .tab = 9,
       .handler = &P::HelpClicked},
      {.name = "cmdOK",
       .kind = Button,
       .caption = "OK",
       .tab = 1,
       .handler = &P::OkClicked,
       .rule = {.defaultButton = true, .startsGroup = true}},
      {.name = "cmdCancel",
       .kind = Button,
       .caption = "Cancel",
       .tab = 2,
       .handler = &P::CancelClicked},
  };
}

}  // namespace

const std::vector<TagDialogControl>& TagDialogControls(Dialect dialect) {
  // Each table is built once, on the first call, as a function-local static, so callers may keep
  // the reference for the life of the program. Any dialect other than Batch gets the Sh table.
  static const std::vector<TagDialogControl> batch = Build(Dialect::Batch);
  static const std::vector<TagDialogControl> sh = Build(Dialect::Sh);
  return dialect == Dialect::Batch ? batch : sh;
}

}  // namespace dunefold
