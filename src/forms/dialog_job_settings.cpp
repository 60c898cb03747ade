/*
 * Sends each job setting to the loaded dialog's presenter while one is registered, else to a
 * StoredJobSettings built on the form state file and dialect; the load and unload calls switch
 * between the two.
 */
#include "forms/dialog_job_settings.h"

#include "forms/locations_presenter.h"
#include "forms/tag_dialog_presenter.h"

namespace dunefold {

DialogJobSettings::DialogJobSettings(std::string formStateFile, Dialect dialect)
    : stored_(std::move(formStateFile), dialect) {}

void DialogJobSettings::TagLoaded(TagDialogPresenter& tag) {
  tag_ = &tag;
  if (stored_.HeldTags()) tag.SetSettings(*stored_.HeldTags());
}

void DialogJobSettings::TagUnloaded() {
  tag_ = nullptr;
  stored_.Drop();
}

ToolPaths DialogJobSettings::Tools() {
  return locations_ != nullptr ? locations_->Paths() : stored_.Tools();
}

unsigned DialogJobSettings::JobCount() {
  return locations_ != nullptr ? locations_->JobCount() : stored_.JobCount();
}

TagSettings DialogJobSettings::Tags() {
  return tag_ != nullptr ? tag_->Settings() : stored_.Tags();
}

void DialogJobSettings::SetTags(const TagSettings& tags) {
  // With the dialog loaded, written-back tags go straight into its presenter and are never held.
  if (tag_ != nullptr)
    tag_->SetSettings(tags);
  else
    stored_.SetTags(tags);
}

}  // namespace dunefold
