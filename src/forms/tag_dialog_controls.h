#pragma once

#include <vector>

#include "common/host.h"
#include "forms/form_controls.h"
#include "forms/tag_dialog_presenter.h"

namespace dunefold {

// What the Tag configuration dialog's own window needs to know of a control beyond the
// common table: whether it is the button Enter presses, and whether it starts a group
// of the keyboard (the option buttons form one, within which the arrow keys move).
struct TagDialogRule {
  bool defaultButton = false;
  bool startsGroup = false;
};

using TagDialogControl = FormControl<TagDialogPresenter, TagDialogRule>;

// Every control of the Tag configuration dialog for a dialect (two captions name the
// tagging tool), in the order the dialog makes them. Their places come from the size
// rule (TagDialogPlaces), which moves most of them with the dialog's width.
const std::vector<TagDialogControl>& TagDialogControls(Dialect dialect);

}  // namespace dunefold
