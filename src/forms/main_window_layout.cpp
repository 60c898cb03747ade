#include "forms/main_window_layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "forms/main_window_controls.h"

namespace dunefold {

namespace {

// The designed gap between the wider label ("Output folder:") and the boxes.
constexpr double kLabelGap = 30;

// How far the parts of the window widen or move beyond their design, in twips.
struct Growth {
  std::map<std::string_view, double> own;        // each control's caption room
  std::map<std::string_view, double> pushedBy;   // what grew before it in its frame
  std::map<std::string_view, double> frameRoom;  // each frame's widening
  double boxes = 0;      // the left edges of the switch and output folder boxes
  double column = 0;     // the right-hand column, widening leftwards from the right edge
  double pairLeft = 0;   // "+" and "..." (of the column's growth, the larger half)
  double pairRight = 0;  // "-" and "?"
  double window = 0;     // the minimum outer width
};

Growth GrowthFor(const CaptionNeeds& needs) {
  const std::vector<MainWindowControl>& controls = MainWindowControls();
  Growth g;
  for (const MainWindowControl& c : controls)
    g.own[c.name] = RoomGrowth(c.place.width, NeedOf(needs, c.name));

  // The labels before the boxes push both boxes.
  double widerLabel = 0;
  double boxLeft = 0;
  for (const MainWindowControl& c : controls) {
    if (c.rule.sideways == Sideways::BoxLabel)
      widerLabel = std::max(widerLabel, c.place.left + c.place.width + g.own[c.name]);
    if (c.rule.sideways == Sideways::Box) boxLeft = c.place.left;
  }
  g.boxes = std::max(0.0, widerLabel + kLabelGap - boxLeft);

  // The two button pairs below the column span it: a wider pair button widens the
  // column, a wider column widens both buttons of each pair.
  double column = 0;
  double pair = 0;
  for (const MainWindowControl& c : controls) {
    if (c.rule.sideways == Sideways::Column) column = std::max(column, g.own[c.name]);
    if (c.rule.sideways == Sideways::PairLeft || c.rule.sideways == Sideways::PairRight)
      pair = std::max(pair, g.own[c.name]);
  }
  g.column = std::max(column, 2 * pair);
  g.pairRight = std::floor(g.column / (2 * kTwipsPerPixel)) * kTwipsPerPixel;
  g.pairLeft = g.column - g.pairRight;

  // Inside a frame each caption pushes what stands right of it, and the frame widens by
  // all of them, or further for its title; each frame pushes the frames right of it.
  std::vector<const MainWindowControl*> frames;
  for (const MainWindowControl& c : controls)
    if (c.kind == ControlKind::Frame) frames.push_back(&c);
  const auto byLeft = [](const MainWindowControl* a, const MainWindowControl* b) {
    return a->place.left < b->place.left;
  };
  std::sort(frames.begin(), frames.end(), byLeft);
  double framesBefore = 0;
  for (const MainWindowControl* frame : frames) {
    std::vector<const MainWindowControl*> children;
    for (const MainWindowControl& c : controls)
      if (c.frame == frame->name) children.push_back(&c);
    std::sort(children.begin(), children.end(), byLeft);
    double inside = 0;
    for (const MainWindowControl* child : children) {
      g.pushedBy[child->name] = inside;
      inside += g.own[child->name];
    }
    const double width = frame->place.width + inside;
    g.frameRoom[frame->name] = inside + RoomGrowth(width, NeedOf(needs, frame->name));
    g.pushedBy[frame->name] = framesBefore;
    framesBefore += g.frameRoom[frame->name];
  }

  // At the minimum size the list, the boxes and the frames keep their designed room.
  g.window = std::max(g.boxes + g.column, framesBefore);
  return g;
}

}  // namespace

const std::vector<ControlPlace>& MainWindowDesign() {
  static const std::vector<ControlPlace> design = [] {
    std::vector<ControlPlace> places;
    for (const MainWindowControl& c : MainWindowControls()) places.push_back({c.name, c.place});
    return places;
  }();
  return design;
}

const std::vector<std::string_view>& MainWindowTabOrder() {
  static const std::vector<std::string_view> order = TabOrderOf(MainWindowControls());
  return order;
}

const std::vector<std::string_view>& MainWindowCaptionedControls() {
  static const std::vector<std::string_view> names = CaptionedOf(MainWindowControls());
  return names;
}

const std::vector<ControlToolTip>& MainWindowToolTips() {
  static const std::vector<ControlToolTip> tips = [] {
    std::vector<ControlToolTip> all;
    for (const MainWindowControl& c : MainWindowControls())
      if (!c.toolTip.empty()) all.push_back({c.name, c.toolTip});
    return all;
  }();
  return tips;
}

OuterSize ClampToMinimum(OuterSize size, OuterSize minimum) {
  return {std::max(size.width, minimum.width), std::max(size.height, minimum.height)};
}

MainWindowLayout LayOutMainWindow(OuterSize size, const CaptionNeeds& needs) {
  Growth g = GrowthFor(needs);
  const double w = size.width;
  const double h = size.height;
  MainWindowLayout layout;
  layout.minimum = {kMinOuterWidth + g.window, kMinOuterHeight};
  for (const MainWindowControl& c : MainWindowControls()) {
    TwipRect r = c.place;
    // Sideways: the rules' offsets from the outer width, less what the captions took.
    switch (c.rule.sideways) {
      case Sideways::Stretch:
        r.width = w - 1235 - g.column;
        r.height = h - 2245;
        break;
      case Sideways::Column:
        r.left = w - 1095 - g.column;
        r.width += g.column;
        break;
      case Sideways::PairLeft:
        r.left = w - 1095 - g.column;
        r.width += g.pairLeft;
        break;
      case Sideways::PairRight:
        r.left = w - 635 - g.pairRight;
        r.width += g.pairRight;
        break;
      case Sideways::Box:
        r.left += g.boxes;
        r.width = w - 2225 - g.boxes - g.column;
        break;
      case Sideways::BoxLabel:
        r.width += g.own[c.name];
        break;
      case Sideways::Fixed:
        break;
    }
    if (c.kind == ControlKind::Frame) {
      r.left += g.pushedBy[c.name];
      r.width += g.frameRoom[c.name];
    } else if (!c.frame.empty()) {
      r.left += g.pushedBy[c.name];
      r.width += g.own[c.name];
    }
    // Up and down: the designed distance from the bottom edge of the least window.
    if (c.rule.followsBottom) r.top = h - (kMinOuterHeight - c.place.top);
    layout.places.push_back({c.name, r});
  }
  return layout;
}

StatusLinePlaces PlaceStatusLine(int clientWidth, int clientHeight, int lineHeight, bool barShown,
                                 const std::function<int(double twips)>& toDevice) {
  const int margin = toDevice(60);
  const int top = clientHeight - lineHeight;
  StatusLinePlaces places;
  int textWidth = std::max(0, clientWidth - 2 * margin);
  if (barShown) {
    const int bar = std::min(toDevice(kJobBarTwips), textWidth / 2);
    textWidth -= bar + margin;
    // A sixth of the line's height above and below, as a text box's border sits.
    places.bar = {clientWidth - margin - bar, top + lineHeight / 6, bar,
                  lineHeight - lineHeight / 3};
  }
  places.text = {margin, top, std::max(0, textWidth), lineHeight};
  return places;
}

}  // namespace dunefold
