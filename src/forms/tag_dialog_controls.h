#pragma once

#include <vector>

#include "common/host.h"
#include "forms/form_controls.h"
#include "forms/tag_dialog_presenter.h"

namespace dunefold {

// Which of the size rule's measures (TagDialogLayout) a control's left edge follows as
// the dialog widens; Designed keeps the table's.
enum class TagLeft { Designed, Boxes, Fields, Help, Ok, Cancel };
// The same for its width.
enum class TagWidth { Designed, Frame, Options, Fields, FrameButton, Button };

// What the Tag configuration dialog's own window needs to know of a control beyond the
// common table: whether it is the button Enter presses, whether it starts a group of the
// keyboard (the option buttons form one, within which the arrow keys move), and how the
// size rule moves and widens it.
struct TagDialogRule {
  bool defaultButton = false;
  bool startsGroup = false;
  TagLeft left = TagLeft::Designed;
  TagWidth width = TagWidth::Designed;
};

using TagDialogControl = FormControl<TagDialogPresenter, TagDialogRule>;

// Every control of the Tag configuration dialog for a dialect (two captions name the
// tagging tool), in the order the dialog makes them, at its designed place (the dialog
// at its least width). A zero width or height keeps the control's own: option buttons,
// the check box and the labels are sized to their text, and the genre box's height is
// that of its closed box. The size rule (TagDialogPlaces) moves and widens them by their
// rules as the dialog widens.
const std::vector<TagDialogControl>& TagDialogControls(Dialect dialect);

}  // namespace dunefold
