#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tagging/tag_fields.h"

namespace dunefold {

// A file name scheme is a text of field letters and literal text:
//   A artist, L album, N track number, T title, Y year, C comment, G genre,
//   X a part to disregard.
// Only those capital letters are fields; every other character is literal text that
// the name must hold as it stands. N and Y match digits only.
//
// Matching takes the file's base name (no folder, no extension). A text field takes as
// little as it can and a digit field as much as it can, as long as the rest of the
// scheme still matches, so in "A - T" an artist ends at the first " - " and a title may
// hold further dashes. Spaces round a field's text are dropped, and a field may not be
// left empty.

// Whether the scheme can be used: not empty, naming at least one field, each field
// letter other than X at most once. Returns an empty text when it can.
std::string SchemeProblem(std::string_view scheme);

// The fields that the scheme finds in the base name, or why it does not match.
Result<TagFields> MatchScheme(std::string_view scheme, std::string_view baseName);

// The automatic schemes, in the order they are tried; the first that matches wins.
std::span<const std::string_view> AutoSchemes();

// The fields of the first automatic scheme that matches the base name. The last
// scheme, "T", takes the whole name as the title, so a name that is not empty always
// matches.
Result<TagFields> MatchAutoSchemes(std::string_view baseName);

}  // namespace dunefold
