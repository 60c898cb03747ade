#pragma once

#include <string_view>
#include <vector>

#include "forms/caption_room.h"

class QWidget;

namespace dunefold {

// The width in pixels a control needs to show its caption whole, in its own font and
// style: a label's text, a check box's or option button's box and text, a button's text
// with the style's margins around it, a frame's title. A button's need leaves out the
// style's preferred least width for any captioned button: the design has narrower
// buttons ("+", "?") whose captions fit all the same.
int CaptionWidth(const QWidget* control);

// The needs, in twips, of the named children of `window`.
CaptionNeeds MeasureCaptions(const QWidget* window, const std::vector<std::string_view>& names);

}  // namespace dunefold
