#pragma once

#include <string>

#include "common/host.h"
#include "forms/job_settings_source.h"
#include "forms/stored_job_settings.h"

namespace dunefold {

class LocationsPresenter;
class TagDialogPresenter;

// Which job settings a job takes: those of the Locations and Tag configuration dialogs
// while they are loaded, else what their last OK stored. Tag settings a job wrote back
// while the Tag configuration dialog was closed are held until it next loads, which
// starts from them, and dropped when it unloads or everything does. The dialog sets of
// both front ends tell it when a dialog loads and unloads.
class DialogJobSettings final : public JobSettingsSource {
 public:
  DialogJobSettings(std::string formStateFile, Dialect dialect);

  void LocationsLoaded(const LocationsPresenter& locations) { locations_ = &locations; }
  void LocationsUnloaded() { locations_ = nullptr; }
  // The dialog shows what a job wrote back since the last OK, as a loaded dialog would.
  void TagLoaded(TagDialogPresenter& tag);
  void TagUnloaded();

  ToolPaths Tools() override;
  TagSettings Tags() override;
  unsigned JobCount() override;
  void SetTags(const TagSettings& tags) override;
  // Drops what a job wrote back; the dialog sets unload the dialogs themselves.
  void UnloadAll() override { stored_.Drop(); }

 private:
  StoredJobSettings stored_;
  const LocationsPresenter* locations_ = nullptr;
  TagDialogPresenter* tag_ = nullptr;
};

}  // namespace dunefold
