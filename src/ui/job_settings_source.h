#pragma once

#include <optional>
#include <string>

#include "common/host.h"
#include "jobs/tag_settings.h"
#include "jobs/tool_paths.h"

namespace dunefold {

// The tool paths and tag settings the job builders read. They belong to the Locations
// and Tag configuration dialogs: read while a dialog is closed, its settings are loaded
// from their last confirmed state and stay loaded until the dialog unloads them.
class JobSettingsSource {
 public:
  virtual ~JobSettingsSource() = default;
  virtual ToolPaths Tools() = 0;
  virtual TagSettings Tags() = 0;
  // Writes tag settings back (cleaned ones, the default method) without saving them.
  virtual void SetTags(const TagSettings& tags) = 0;
  // Drops what is loaded without saving it, as closing the main window does.
  virtual void UnloadAll() = 0;
};

// The settings as the form state file holds them: each tool's default path unless a
// non-empty path was saved, and the saved tag settings.
class SavedDialogSettings final : public JobSettingsSource {
 public:
  SavedDialogSettings(std::string formStateFile, Dialect dialect);

  ToolPaths Tools() override;
  TagSettings Tags() override;
  void SetTags(const TagSettings& tags) override;
  void UnloadAll() override;

 private:
  std::string formStateFile_;
  Dialect dialect_;
  std::optional<ToolPaths> tools_;
  std::optional<TagSettings> tags_;
};

}  // namespace dunefold
