/*
 * Holds the designed rectangles of the main window's controls in twips and works out each
 * control's place for a given outer size. The list stretches both ways, the preset and output
 * folder boxes stretch in width, the lower rows keep their distance from the bottom edge, and the
 * button column keeps its distance from the right edge. Controls inside the two frames are left
 * out, since they move with their frame.
 */
#include "ui/main_window_layout.h"

#include <algorithm>

namespace dunefold {

const std::vector<ControlPlace>& MainWindowDesign() {
  // Built once on first call; each rectangle is left, top, width, height, and the frame children's
  // are relative to their frame.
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

OuterSize ClampToMinimum(OuterSize size) {
  // Each dimension is clamped on its own, so a window that is wide enough but too short only grows
  // in height.
  return {std::max(size.width, kMinOuterWidth), std::max(size.height, kMinOuterHeight)};
}

std::vector<ControlPlace> LayOutMainWindow(OuterSize size) {
  const double w = size.width;
  const double h = size.height;
  std::vector<ControlPlace> places;
  for (const auto& [name, design] : MainWindowDesign()) {
    // Frame children move with their frame.
    if (name == "chkTag" || name == "cmdConf" || name == "chkNogap" || name == "cmdAlbum") continue;
    TwipRect r = design;
    if (name == "lvMp3") {
      // For example, at height 5000 the list is 2755 high, the frames start at 2860, the preset
      // row at 3730 and the output folder row at 4130.
      r.width = w - 1235;
      r.height = h - 2245;
    } else if (name == "cmbPreset" || name == "txtPath") {
      r.width = w - 2225;
    }
    if (name == "cmbPreset" || name == "cmd_AddPreset" || name == "cmd_RmvPreset") r.top = h - 1270;
    if (name == "txtPath" || name == "Command1" || name == "cmdAbout") r.top = h - 870;
    if (name == "Label1") r.top = h - 1210;
    if (name == "lblDesc") r.top = h - 810;
    if (name == "Frame1" || name == "Frame2") r.top = h - 2140;
    if (name == "cmd_AddPreset" || name == "Command1" || name == "cmdAdd" || name == "cmdRmv" ||
        name == "cmdClear" || name == "cmdGo" || name == "cmdDecode" || name == "chkOntop" ||
        name == "cmdConfig")
      r.left = w - 1095;
    if (name == "cmd_RmvPreset" || name == "cmdAbout") r.left = w - 635;
    places.push_back({name, r});
  }
  return places;
}

}  // namespace dunefold
