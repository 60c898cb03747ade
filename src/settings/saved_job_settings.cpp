/*
 * Fills SavedJobSettings from the form state file, which is opened once. Each control is read
 * through the Saved* helpers with the control constants from job_settings_model.h. When the file
 * fails to open, the fields keep their defaults and fileProblem records the open's message.
 */
#include "settings/saved_job_settings.h"

#include "settings/ini_file.h"
#include "settings/job_settings_model.h"

namespace dunefold {

SavedJobSettings ReadSavedJobSettings(const std::string& formStateFile) {
  SavedJobSettings saved;
  const auto opened = IniDocument::Open(formStateFile);
  if (!opened) {
    saved.fileProblem = opened.message();
    return saved;
  }
  const IniDocument& ini = opened.value();
  saved.switchLine = SavedText(ini, kSwitchLineControl);
  saved.outputFolder = SavedText(ini, kOutputFolderControl);
  saved.gapless = SavedCheck(ini, kGaplessControl);
  saved.tagging = SavedCheck(ini, kTaggingControl);
  // The loop walks the Locations rows, so toolPaths follows the dialog's order and leaves out
  // every tool with no saved text.
  for (const Tool tool : kLocationsRows) {
    if (auto path = SavedText(ini, ToolPathControl(tool)))
      saved.toolPaths.emplace_back(std::string(ToolName(tool)), std::move(*path));
  }
  // ChosenOrAuto turns "no option saved as chosen" into Auto, which matches the field's default.
  saved.tagMethod = ChosenOrAuto(SavedTagMethod(ini));
  saved.scheme = SavedText(ini, kSchemeControl);
  saved.otherOptionsWanted = SavedCheck(ini, kOtherOptionsWantedControl);
  saved.otherOptions = SavedText(ini, kOtherOptionsControl);
  saved.album = SavedText(ini, kAlbumControl);
  saved.artist = SavedText(ini, kArtistControl);
  saved.year = SavedText(ini, kYearControl);
  saved.genre = SavedText(ini, kGenreControl);
  saved.comment = SavedText(ini, kCommentControl);
  return saved;
}

}  // namespace dunefold
