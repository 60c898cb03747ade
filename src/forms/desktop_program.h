#pragma once

#include <string>
#include <string_view>

#include "common/host.h"

namespace dunefold {

// The caption of every message box and of the main window.
inline constexpr std::string_view kProgramTitle = "DUNEFOLD";

// Whether the desktop program's job script ends with a pause: on Windows as the
// version tests say; elsewhere always, so that the terminal stays open at the end.
bool DesktopPauseWanted();

// The outer frame the dialogs' twip sizes assume around their inside (the tag dialog's
// size rule works on outer widths: 4845 outside for 4725 inside, 5300 for 4890), so the
// sizes saved in the form state file mean the same on every window system.
inline constexpr double kDialogFrameExtraWidth = 120;
inline constexpr double kDialogFrameExtraHeight = 410;

// Where the main window's dialogs keep their state and write the tag help script.
struct DialogSetConfig {
  std::string programFolder;
  std::string formStateFile;  // where the dialogs keep their state
  Dialect dialect = NativeDialect();
  bool helpPauseWanted = true;  // the tag help script ends with a pause
  std::string tempFolder;       // ends in a separator; the tag help script goes there
};

}  // namespace dunefold
