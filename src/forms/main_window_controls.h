#pragma once

#include <string_view>
#include <vector>

#include "forms/form_controls.h"
#include "forms/main_window_presenter.h"

namespace dunefold {

// How the main window's layout rules move a control as the window grows, besides what
// its frame does to it: the list stretches both ways; the right-hand column and the two
// button pairs below it follow the right edge, the column widening leftwards for the
// widest caption in it or in a pair; the switch and output folder boxes stretch
// sideways and move right when a label before them needs more room.
enum class Sideways { Fixed, Stretch, Column, PairLeft, PairRight, Box, BoxLabel };

struct MainWindowRule {
  Sideways sideways = Sideways::Fixed;
  bool followsBottom = false;  // keeps its designed distance from the bottom edge
};

using MainWindowControl = FormControl<MainWindowPresenter, MainWindowRule>;

// The controls the window's rules single out, which keep no saved value.
inline constexpr std::string_view kSourceListName = "lvMp3";
inline constexpr std::string_view kAlbumButtonName = "cmdAlbum";
inline constexpr std::string_view kGoButtonName = "cmdGo";

// Encode's caption, which is Stop while the window's own job runs (and stops it).
inline constexpr std::string_view kStopCaption = "Sto&p";
std::string_view GoButtonCaption(bool stopAvailable);

// Every control of the main window, in the order the window makes them.
const std::vector<MainWindowControl>& MainWindowControls();

}  // namespace dunefold
