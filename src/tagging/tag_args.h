#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tagging/tag_fields.h"

namespace dunefold {

// Where dunefold-tag takes the fields from before the field options override them.
enum class TagFieldSource {
  OwnTags,     // no method given: the MP3's own tags
  AutoScheme,  // --auto / --autoscheme: the file name, by the automatic schemes
  Scheme,      // --scheme S: the file name, by the scheme S
  SourceFile,  // --fromfile SRC: the tags of another audio file
};

// A dunefold-tag command line, taken apart.
struct TagArgs {
  bool help = false;
  bool version = false;
  TagFieldSource source = TagFieldSource::OwnTags;
  std::string scheme;
  std::string sourceFile;
  TagFields overrides;  // --album, --artist, ... as given
  std::string target;   // the MP3 file
};

// Parses the arguments after the program name. Fails with a text for the user on an
// unknown option, a missing value, methods that exclude each other, a year or track
// that is not a number, or anything but exactly one file.
Result<TagArgs> ParseTagArgs(const std::vector<std::string>& args);

// The text of --help.
std::string TagHelpText();

}  // namespace dunefold
