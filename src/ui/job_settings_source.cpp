/*
 * Loads the tool paths and tag settings from the form state file only when first asked for, and
 * keeps each in its own optional. Later reads return the kept values until SetTags replaces the
 * tags or UnloadAll drops both, after which the next read loads the file again. Tool paths start
 * from the dialect's defaults.
 */
#include "ui/job_settings_source.h"

#include "settings/saved_job_settings.h"

namespace dunefold {

namespace {

// Auto reaches the return below through the break, as does any value outside the listed cases, so
// the result is never left undefined.
TagMethod MethodOf(SavedTagMethod saved) {
  switch (saved) {
    case SavedTagMethod::Custom:
      return TagMethod::Custom;
    case SavedTagMethod::Copy:
      return TagMethod::Copy;
    case SavedTagMethod::Auto:
      break;
  }
  return TagMethod::Auto;
}

}  // namespace

SavedDialogSettings::SavedDialogSettings(std::string formStateFile, Dialect dialect)
    : formStateFile_(std::move(formStateFile)), dialect_(dialect) {}

ToolPaths SavedDialogSettings::Tools() {
  if (!tools_) {
    ToolPaths tools = DefaultToolPaths(dialect_);
    // A saved entry only replaces a default when its name maps to a known tool and its path is
    // non-empty; an unknown name or an empty path leaves that tool's default in place.
    for (const auto& [name, path] : ReadSavedJobSettings(formStateFile_).toolPaths) {
      if (const auto tool = ToolFromName(name); tool && !path.empty()) tools[*tool] = path;
    }
    tools_ = tools;
  }
  return *tools_;
}

TagSettings SavedDialogSettings::Tags() {
  if (!tags_) {
    // Each saved field that is absent becomes an empty string, or false for the other-options
    // flag, so the returned settings never hold an unset value.
    const SavedJobSettings saved = ReadSavedJobSettings(formStateFile_);
    TagSettings tags;
    tags.method = MethodOf(saved.tagMethod);
    tags.scheme = saved.scheme.value_or("");
    tags.otherOptionsWanted = saved.otherOptionsWanted.value_or(false);
    tags.otherOptions = saved.otherOptions.value_or("");
    tags.album = saved.album.value_or("");
    tags.artist = saved.artist.value_or("");
    tags.year = saved.year.value_or("");
    tags.genre = saved.genre.value_or("");
    tags.comment = saved.comment.value_or("");
    tags_ = tags;
  }
  return *tags_;
}

void SavedDialogSettings::SetTags(const TagSettings& tags) { tags_ = tags; }

void SavedDialogSettings::UnloadAll() {
  tools_.reset();
  tags_.reset();
}

}  // namespace dunefold
