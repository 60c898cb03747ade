#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "jobs/tag_settings.h"

namespace dunefold {

// The job settings that the desktop program leaves in its form state file, for
// dunefold-cli to start from. Fields that were never saved (or saved empty where empty
// means "keep the default") are none.
struct SavedJobSettings {
  std::optional<std::string> switchLine;    // frmMain.cmbPreset
  std::optional<std::string> outputFolder;  // frmMain.txtPath
  std::optional<bool> gapless;              // frmMain.chkNogap
  std::optional<bool> tagging;              // frmMain.chkTag
  // Tool short name ("lame", "wvunpack") and its saved, non-empty path, in the order of
  // the Locations dialog.
  std::vector<std::pair<std::string, std::string>> toolPaths;
  // The chosen option; Auto when none is chosen, as the main window does at start.
  TagMethod tagMethod = TagMethod::Auto;
  std::optional<std::string> scheme;
  std::optional<bool> otherOptionsWanted;
  std::optional<std::string> otherOptions;
  std::optional<std::string> album;
  std::optional<std::string> artist;
  std::optional<std::string> year;
  std::optional<std::string> genre;
  std::optional<std::string> comment;
  // Set when the file is there but cannot be used (unreadable, not a regular file, too
  // large): why not. The settings are then all none.
  std::string fileProblem;
};

// Reads them from a form state file; a missing or unreadable file gives all none.
SavedJobSettings ReadSavedJobSettings(const std::string& formStateFile);

}  // namespace dunefold
