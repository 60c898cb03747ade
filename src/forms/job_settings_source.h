#pragma once

#include "jobs/tag_settings.h"
#include "jobs/tool_paths.h"

namespace dunefold {

// The tool paths, job count and tag settings the job builders read. They belong to the
// Locations and Tag configuration dialogs: read while a dialog is closed, its settings
// are loaded from their last confirmed state and stay loaded until the dialog unloads
// them.
class JobSettingsSource {
 public:
  virtual ~JobSettingsSource() = default;
  virtual ToolPaths Tools() = 0;
  virtual TagSettings Tags() = 0;
  // How many units a job runs at once; kept with the tool paths.
  virtual unsigned JobCount() = 0;
  // Writes tag settings back (cleaned ones, the default method) without saving them.
  virtual void SetTags(const TagSettings& tags) = 0;
  // Drops what is loaded without saving it, as closing the main window does.
  virtual void UnloadAll() = 0;
};

}  // namespace dunefold
