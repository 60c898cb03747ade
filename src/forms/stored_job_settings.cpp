/*
 * Serves job settings from the form state file: tool paths and job count are read anew on each
 * call, while tag settings are read once, then kept, and SetTags only replaces that kept copy.
 */
#include "forms/stored_job_settings.h"

#include "settings/job_settings_model.h"

namespace dunefold {

StoredJobSettings::StoredJobSettings(std::string formStateFile, Dialect dialect)
    : formStateFile_(std::move(formStateFile)), dialect_(dialect) {}

ToolPaths StoredJobSettings::Tools() const { return SavedToolPaths(formStateFile_, dialect_); }

unsigned StoredJobSettings::JobCount() const { return SavedJobCount(formStateFile_, dialect_); }

TagSettings StoredJobSettings::Tags() {
  // Once tags_ holds a value, from a read or from SetTags, the file is not read again.
  if (!tags_) tags_ = SavedTagSettings(formStateFile_);
  return *tags_;
}

void StoredJobSettings::SetTags(const TagSettings& tags) { tags_ = tags; }

}  // namespace dunefold
