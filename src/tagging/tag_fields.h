#pragma once

#include <optional>
#include <string>

#include "common/result.h"

namespace dunefold {

// The ID3 fields that dunefold-tag sets, as UTF-8 text. An empty optional leaves the
// field to whatever else supplies it; an empty text clears it.
struct TagFields {
  std::optional<std::string> artist;
  std::optional<std::string> album;
  std::optional<std::string> track;
  std::optional<std::string> title;
  std::optional<std::string> year;
  std::optional<std::string> comment;
  std::optional<std::string> genre;

  bool operator==(const TagFields&) const = default;
};

// The fields of base with every field that `over` sets put in their place.
TagFields Overridden(TagFields base, const TagFields& over);

// Whether the number fields can be written: a track of digits up to 65535, a year of
// digits up to 9999 (an empty text clears either). Returns an empty text when they can.
std::string NumberFieldsProblem(const TagFields& fields);

// Whether every field fits an ID3v1.1 tag as it stands: Latin-1 text, title, artist and
// album of at most 30 bytes, a comment of at most 28, a track of 1 to 255 and a year of
// four digits. The genre is not judged here: ID3v1 stores it as a number from a list.
bool TextFitsId3v1(const TagFields& fields);

}  // namespace dunefold
