#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "forms/caption_room.h"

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

// The status line below the designed controls, shown once a job started: the window
// grows by it, and the layout rules see the window without it. Running jobs are asked
// after this often.
inline constexpr double kStatusLineTwips = 300;
// The width of the job's progress bar at the status line's right end.
inline constexpr double kJobBarTwips = 1500;
inline constexpr int kJobPollMilliseconds = 1000;

// A place in device pixels of the window's inside.
struct DeviceRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DeviceRect&) const = default;
};
// The parts of the status line, `lineHeight` pixels at the foot of an inside of
// `clientWidth` by `clientHeight`: its text between the side margins and, while a job's
// progress shows, the bar at the right end, the text keeping the rest. `toDevice` turns
// twips into the window's pixels.
struct StatusLinePlaces {
  DeviceRect text;
  DeviceRect bar;  // empty while no bar shows
};
StatusLinePlaces PlaceStatusLine(int clientWidth, int clientHeight, int lineHeight, bool barShown,
                                 const std::function<int(double twips)>& toDevice);

struct OuterSize {
  double width = 0;
  double height = 0;
  bool operator==(const OuterSize&) const = default;
};

// The outer size the window must take: each side raised to its minimum (the designed
// one unless the captions made the window grow).
OuterSize ClampToMinimum(OuterSize size, OuterSize minimum = {kMinOuterWidth, kMinOuterHeight});

// One control placed by the layout rules; frame children are placed inside their frame.
struct ControlPlace {
  std::string_view name;
  TwipRect place;
};

// The main window laid out for an outer size: where every control goes (in the order of
// the design table, frame children relative to their frame) and the least outer size.
struct MainWindowLayout {
  OuterSize minimum;
  std::vector<ControlPlace> places;
};

// The layout rules for the outer size W x H (twips), with the designed places as the
// least room: a caption wider than its room widens it and pushes what stands behind it
// (the labels push the two boxes, the right-hand column and the two button pairs grow
// leftwards, a frame's check box pushes its button, the first frame the second), and
// the minimum outer size grows by what the window then lacks. Sizes below the minimum
// are laid out as given; the caller clamps first.
MainWindowLayout LayOutMainWindow(OuterSize size, const CaptionNeeds& needs = {});

// The design places of every control (frame children relative to their frame).
const std::vector<ControlPlace>& MainWindowDesign();

// The controls in keyboard order: the list and its buttons, the options, then the two
// bottom rows.
const std::vector<std::string_view>& MainWindowTabOrder();

// The controls whose captions the layout rules take into account.
const std::vector<std::string_view>& MainWindowCaptionedControls();

// The tool tips of the main window's controls, by control.
struct ControlToolTip {
  std::string_view name;
  std::string_view text;
};
const std::vector<ControlToolTip>& MainWindowToolTips();

}  // namespace dunefold
