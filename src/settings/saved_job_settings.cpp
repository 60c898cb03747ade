#include "settings/saved_job_settings.h"

#include <array>
#include <string_view>

#include "settings/form_state.h"
#include "settings/ini_file.h"
#include "settings/number_text.h"

namespace dunefold {

namespace {

// The keys under which the desktop program's forms keep these controls.
constexpr std::string_view kSwitchLineKey = "frmMain.cmbPreset.Value";
constexpr std::string_view kOutputFolderKey = "frmMain.txtPath.Value";
constexpr std::string_view kNogapKey = "frmMain.chkNogap.Value";
constexpr std::string_view kTaggingKey = "frmMain.chkTag.Value";
constexpr std::string_view kToolKeyPrefix = "dlgLocations.txt";
constexpr std::string_view kOptAutoKey = "frmTag.optAuto.Value";
constexpr std::string_view kOptCustomKey = "frmTag.optCustom.Value";
constexpr std::string_view kOptCopyTagsKey = "frmTag.optCopyTags.Value";
constexpr std::string_view kSchemeKey = "frmTag.txtScheme.Value";
constexpr std::string_view kOptsWantedKey = "frmTag.chkOpts.Value";
constexpr std::string_view kOptsKey = "frmTag.txtOpts.Value";
constexpr std::string_view kAlbumKey = "frmTag.txtAlbum.Value";
constexpr std::string_view kArtistKey = "frmTag.txtArtist.Value";
constexpr std::string_view kYearKey = "frmTag.txtYear.Value";
constexpr std::string_view kGenreKey = "frmTag.cmbGenre.Value";
constexpr std::string_view kCommentKey = "frmTag.txtComment.Value";

// The Locations dialog's rows, top to bottom; its text boxes are "txt" + name.
constexpr std::array<std::string_view, 12> kToolNames = {
    "lame", "tag",  "faad", "mppdec",    "oggdec",  "flac",
    "la",   "lpac", "mac",  "optimfrog", "shorten", "wvunpack"};

}  // namespace

SavedJobSettings ReadSavedJobSettings(const std::string& formStateFile) {
  SavedJobSettings saved;
  const auto ini = IniDocument::Open(formStateFile, &saved.fileProblem);
  if (!ini) return saved;
  // Empty text is never applied by a restore, so it means "as designed" here too.
  const auto text = [&](std::string_view key) -> std::optional<std::string> {
    std::string value = ini->Value(kControlDataSection, key);
    if (value.empty()) return std::nullopt;
    return value;
  };
  const auto checked = [&](std::string_view key) -> std::optional<bool> {
    const auto value = ToInt16(ini->Value(kControlDataSection, key));
    if (!value) return std::nullopt;
    return *value != 0;
  };
  const auto chosen = [&](std::string_view key) {
    return ini->Value(kControlDataSection, key) == kTrueText;
  };

  saved.switchLine = text(kSwitchLineKey);
  saved.outputFolder = text(kOutputFolderKey);
  saved.gapless = checked(kNogapKey);
  saved.tagging = checked(kTaggingKey);
  for (std::string_view tool : kToolNames) {
    if (auto path = text(std::string(kToolKeyPrefix) + std::string(tool) + ".Value"))
      saved.toolPaths.emplace_back(std::string(tool), std::move(*path));
  }
  if (chosen(kOptAutoKey))
    saved.tagMethod = SavedTagMethod::Auto;
  else if (chosen(kOptCustomKey))
    saved.tagMethod = SavedTagMethod::Custom;
  else if (chosen(kOptCopyTagsKey))
    saved.tagMethod = SavedTagMethod::Copy;
  else
    saved.tagMethod = SavedTagMethod::Auto;
  saved.scheme = text(kSchemeKey);
  saved.otherOptionsWanted = checked(kOptsWantedKey);
  saved.otherOptions = text(kOptsKey);
  saved.album = text(kAlbumKey);
  saved.artist = text(kArtistKey);
  saved.year = text(kYearKey);
  saved.genre = text(kGenreKey);
  saved.comment = text(kCommentKey);
  return saved;
}

}  // namespace dunefold
