#include "forms/main_window_layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace dunefold {

namespace {

constexpr std::string_view kColumnButtons[] = {"cmdAdd",    "cmdRmv",    "cmdClear", "chkOntop",
                                               "cmdConfig", "cmdDecode", "cmdGo"};
constexpr std::string_view kPairButtons[] = {"cmd_AddPreset", "cmd_RmvPreset", "Command1",
                                             "cmdAbout"};

// The designed gap between the wider label ("Output folder:") and the boxes.
constexpr double kLabelGap = 30;

bool IsColumnButton(std::string_view name) {
  return std::find(std::begin(kColumnButtons), std::end(kColumnButtons), name) !=
         std::end(kColumnButtons);
}

double DesignWidth(std::string_view name) {
  for (const auto& control : MainWindowDesign())
    if (control.name == name) return control.place.width;
  return 0;
}

double GrowthOf(const CaptionNeeds& needs, std::string_view name) {
  return RoomGrowth(DesignWidth(name), NeedOf(needs, name));
}

// How far the parts of the window widen or move beyond their design, in twips.
struct Growth {
  double label1 = 0;
  double lblDesc = 0;
  double boxes = 0;      // the left edges of the switch and output folder boxes
  double column = 0;     // the right-hand column, widening leftwards from the right edge
  double pairLeft = 0;   // "+" and "..." (of the column's growth, the larger half)
  double pairRight = 0;  // "-" and "?"
  double chkTag = 0;
  double cmdConf = 0;
  double frame1 = 0;
  double chkNogap = 0;
  double cmdAlbum = 0;
  double frame2 = 0;
  double window = 0;  // the minimum outer width
};

Growth GrowthFor(const CaptionNeeds& needs) {
  Growth g;
  g.label1 = GrowthOf(needs, "Label1");
  g.lblDesc = GrowthOf(needs, "lblDesc");
  const double widerLabel = std::max(690 + g.label1, 960 + g.lblDesc);
  g.boxes = std::max(0.0, 60 + widerLabel + kLabelGap - 1050);

  // The two button pairs below the column span it: a wider pair button widens the
  // column, a wider column widens both buttons of each pair.
  double column = 0;
  for (const std::string_view name : kColumnButtons)
    column = std::max(column, GrowthOf(needs, name));
  double pair = 0;
  for (const std::string_view name : kPairButtons) pair = std::max(pair, GrowthOf(needs, name));
  g.column = std::max(column, 2 * pair);
  g.pairRight = std::floor(g.column / (2 * kTwipsPerPixel)) * kTwipsPerPixel;
  g.pairLeft = g.column - g.pairRight;

  g.chkTag = GrowthOf(needs, "chkTag");
  g.cmdConf = GrowthOf(needs, "cmdConf");
  const double frame1 = 3100 + g.chkTag + g.cmdConf;
  g.frame1 = frame1 - 3100 + RoomGrowth(frame1, NeedOf(needs, "Frame1"));
  g.chkNogap = GrowthOf(needs, "chkNogap");
  g.cmdAlbum = GrowthOf(needs, "cmdAlbum");
  const double frame2 = 2730 + g.chkNogap + g.cmdAlbum;
  g.frame2 = frame2 - 2730 + RoomGrowth(frame2, NeedOf(needs, "Frame2"));

  // At the minimum size the list, the boxes and the frames keep their designed room.
  g.window = std::max(g.boxes + g.column, g.frame1 + g.frame2);
  return g;
}

}  // namespace

const std::vector<ControlPlace>& MainWindowDesign() {
  static const std::vector<ControlPlace> design = {
      {"lvMp3", {60, 60, 4905, 2655}},           {"cmdAdd", {5040, 60, 915, 375}},
      {"cmdRmv", {5040, 435, 915, 375}},         {"cmdClear", {5040, 810, 915, 375}},
      {"chkOntop", {5040, 1185, 915, 375}},      {"cmdConfig", {5040, 1560, 915, 375}},
      {"cmdDecode", {5040, 1935, 915, 375}},     {"cmdGo", {5040, 2310, 915, 375}},
      {"Frame1", {60, 2760, 3100, 735}},         {"chkTag", {120, 320, 1280, 195}},
      {"cmdConf", {1500, 240, 1455, 350}},       {"Frame2", {3240, 2760, 2730, 735}},
      {"chkNogap", {120, 320, 915, 195}},        {"cmdAlbum", {1120, 240, 1455, 350}},
      {"Label1", {60, 3690, 690, 195}},          {"cmbPreset", {1050, 3630, 3910, 315}},
      {"cmd_AddPreset", {5040, 3630, 455, 315}}, {"cmd_RmvPreset", {5500, 3630, 455, 315}},
      {"lblDesc", {60, 4090, 960, 195}},         {"txtPath", {1050, 4030, 3910, 315}},
      {"Command1", {5040, 4030, 455, 315}},      {"cmdAbout", {5500, 4030, 455, 315}},
  };
  return design;
}

const std::vector<std::string_view>& MainWindowTabOrder() {
  static const std::vector<std::string_view> order = {
      "lvMp3",     "cmdAdd",        "cmdRmv",        "cmdClear", "chkOntop", "cmdConfig",
      "cmdDecode", "cmdGo",         "chkTag",        "cmdConf",  "chkNogap", "cmdAlbum",
      "cmbPreset", "cmd_AddPreset", "cmd_RmvPreset", "txtPath",  "Command1", "cmdAbout"};
  return order;
}

const std::vector<std::string_view>& MainWindowCaptionedControls() {
  static const std::vector<std::string_view> names = {
      "Label1",    "lblDesc", "cmdAdd",        "cmdRmv",        "cmdClear", "chkOntop", "cmdConfig",
      "cmdDecode", "cmdGo",   "cmd_AddPreset", "cmd_RmvPreset", "Command1", "cmdAbout", "Frame1",
      "chkTag",    "cmdConf", "Frame2",        "chkNogap",      "cmdAlbum"};
  return names;
}

const std::vector<ControlToolTip>& MainWindowToolTips() {
  static const std::vector<ControlToolTip> tips = {
      {"chkNogap", "Sets the --nogap switch"},
      {"cmdAlbum", "Add An Album Seperator (only for \"No Gap\" mode)"},
      {"cmd_AddPreset", "Save this command line"},
      {"cmd_RmvPreset", "Remove this command line from the presets"},
      {"cmdAdd", "Add files to the list (you can also drag 'n drop files onto list)"},
      {"cmdRmv", "Remove the selected file(s) from the list"},
      {"cmdClear", "Clear the contents of the list"},
      {"chkOntop", "Toggles \"Always On Top\""},
      {"cmdConfig", "Locations of the back-end programs"},
      {"Command1", "Browse for an output folder"},
      {"cmdAbout", "About DUNEFOLD"},
  };
  return tips;
}

OuterSize ClampToMinimum(OuterSize size, OuterSize minimum) {
  return {std::max(size.width, minimum.width), std::max(size.height, minimum.height)};
}

MainWindowLayout LayOutMainWindow(OuterSize size, const CaptionNeeds& needs) {
  const Growth g = GrowthFor(needs);
  const double w = size.width;
  const double h = size.height;
  MainWindowLayout layout;
  layout.minimum = {kMinOuterWidth + g.window, kMinOuterHeight};
  for (const auto& [name, design] : MainWindowDesign()) {
    TwipRect r = design;
    // Sideways: the rules' offsets from the outer width, less what the captions took.
    if (name == "lvMp3") {
      r.width = w - 1235 - g.column;
      r.height = h - 2245;
    } else if (IsColumnButton(name)) {
      r.left = w - 1095 - g.column;
      r.width += g.column;
    } else if (name == "cmd_AddPreset" || name == "Command1") {
      r.left = w - 1095 - g.column;
      r.width += g.pairLeft;
    } else if (name == "cmd_RmvPreset" || name == "cmdAbout") {
      r.left = w - 635 - g.pairRight;
      r.width += g.pairRight;
    } else if (name == "cmbPreset" || name == "txtPath") {
      r.left += g.boxes;
      r.width = w - 2225 - g.boxes - g.column;
    } else if (name == "Label1") {
      r.width += g.label1;
    } else if (name == "lblDesc") {
      r.width += g.lblDesc;
    } else if (name == "Frame1") {
      r.width += g.frame1;
    } else if (name == "chkTag") {
      r.width += g.chkTag;
    } else if (name == "cmdConf") {
      r.left += g.chkTag;
      r.width += g.cmdConf;
    } else if (name == "Frame2") {
      r.left += g.frame1;
      r.width += g.frame2;
    } else if (name == "chkNogap") {
      r.width += g.chkNogap;
    } else if (name == "cmdAlbum") {
      r.left += g.chkNogap;
      r.width += g.cmdAlbum;
    }
    // Up and down: the rules' offsets from the outer height.
    if (name == "cmbPreset" || name == "cmd_AddPreset" || name == "cmd_RmvPreset") r.top = h - 1270;
    if (name == "txtPath" || name == "Command1" || name == "cmdAbout") r.top = h - 870;
    if (name == "Label1") r.top = h - 1210;
    if (name == "lblDesc") r.top = h - 810;
    if (name == "Frame1" || name == "Frame2") r.top = h - 2140;
    layout.places.push_back({name, r});
  }
  return layout;
}

}  // namespace dunefold
