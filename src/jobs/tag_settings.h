#pragma once

#include <string>
#include <string_view>

#include "jobs/switch_words.h"

namespace dunefold {

class ScriptDialect;

// How the tagging tool finds the tags of a new MP3 file.
enum class TagMethod { Auto, Custom, Copy, None };

// The settings of the Tag configuration dialog, as plain data.
struct TagSettings {
  TagMethod method = TagMethod::Auto;
  std::string scheme;
  bool otherOptionsWanted = false;
  std::string otherOptions;
  std::string album;
  std::string artist;
  std::string year;
  std::string genre;
  std::string comment;

  bool operator==(const TagSettings&) const = default;
};

// The settings with each of the seven texts passed through CleanText, so the caller
// can write them back into the dialog.
TagSettings CleanTagSettings(const TagSettings& settings);

// The field options (" --album "...") in their fixed order, then the other options.
std::string BuildTagOptions(const TagSettings& settings, const ScriptDialect& dialect);

// The other options as the script carries them, word by word, or a stop message.
CarriedWords CarryOtherTagOptions(const TagSettings& settings, const ScriptDialect& dialect);

// The tagging line for one output file (with its line end), or empty for no tagging.
std::string BuildTagLine(const TagSettings& settings, std::string_view quotedTagPath,
                         std::string_view tagOptions, std::string_view quotedSource,
                         std::string_view quotedOutput, const ScriptDialect& dialect);

}  // namespace dunefold
