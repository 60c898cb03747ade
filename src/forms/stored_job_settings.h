#pragma once

#include <optional>
#include <string>

#include "common/host.h"
#include "jobs/tag_settings.h"
#include "jobs/tool_paths.h"

namespace dunefold {

// The job settings while their dialogs are closed: read through the job settings model
// from the form state file, where the last OK left them. Tag settings that a job wrote
// back (cleaned texts, the default method) are held, unsaved, until they are dropped:
// when the Tag configuration dialog closes, or the main window does.
class StoredJobSettings {
 public:
  StoredJobSettings(std::string formStateFile, Dialect dialect);

  ToolPaths Tools() const;
  unsigned JobCount() const;
  TagSettings Tags();
  void SetTags(const TagSettings& tags);
  // What a job wrote back since the last read from the file, if anything; a dialog
  // that loads starts from it.
  const std::optional<TagSettings>& HeldTags() const { return tags_; }
  void Drop() { tags_.reset(); }

 private:
  std::string formStateFile_;
  Dialect dialect_;
  std::optional<TagSettings> tags_;
};

}  // namespace dunefold
