#pragma once

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "forms/twips.h"

namespace dunefold {

// The width (twips) a control needs to show its caption whole, measured in the font the
// window got. The layouts keep the designed room of a control that is not listed or
// needs less.
struct CaptionNeed {
  std::string_view name;
  double width = 0;
};

using CaptionNeeds = std::vector<CaptionNeed>;

// The need listed for a control; 0 when none is.
inline double NeedOf(const CaptionNeeds& needs, std::string_view name) {
  double width = 0;
  for (const CaptionNeed& need : needs)
    if (need.name == name) width = std::max(width, need.width);
  return width;
}

// How much wider (twips) a control's designed room must grow for a caption that needs
// `need` twips: nothing when it fits, else whole pixels. Growing by whole pixels moves
// every edge behind it by whole pixels, so the designed edges round as they always did
// and controls that touch or keep a gap in the design still do.
inline double RoomGrowth(double designWidth, double need) {
  if (need <= designWidth) return 0;
  return std::ceil((need - designWidth) / kTwipsPerPixel) * kTwipsPerPixel;
}

}  // namespace dunefold
