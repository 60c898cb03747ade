#pragma once

#include <string_view>
#include <vector>

namespace dunefold {

// A control's place in twips: left, top, width, height.
struct TwipRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  bool operator==(const TwipRect&) const = default;
};

// The main window's rules are offsets from its outer size, designed for a frame and
// title bar that add 135 twips to the width and 400 to the height. Qt reports the
// client area, so the window maps W = client width + 135 and H = client height + 400;
// the margins inside the client area then come out as designed on any frame.
inline constexpr double kFrameExtraWidth = 135;
inline constexpr double kFrameExtraHeight = 400;
inline constexpr double kMinOuterWidth = 6135;
inline constexpr double kMinOuterHeight = 4900;
inline constexpr double kDesignClientWidth = 6000;
inline constexpr double kDesignClientHeight = 4500;

struct OuterSize {
  double width = 0;
  double height = 0;
  bool operator==(const OuterSize&) const = default;
};

// The outer size the window must take: each side raised to its minimum.
OuterSize ClampToMinimum(OuterSize size);

// One control placed by the layout rules; frames' children keep their design places
// inside the frame and are not listed.
struct ControlPlace {
  std::string_view name;
  TwipRect place;
};

// Places of the main window's direct controls for the outer size W x H (twips), in
// the order of the design table. Sizes below the minimum are laid out as given; the
// caller clamps first.
std::vector<ControlPlace> LayOutMainWindow(OuterSize size);

// The design places of every control (frame children relative to their frame).
const std::vector<ControlPlace>& MainWindowDesign();

}  // namespace dunefold
