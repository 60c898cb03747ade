#pragma once

// Tag fields in the tagging tests: shown by name when a comparison fails, and built
// from the fields that file name schemes find most.

#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "tagging/tag_fields.h"

namespace dunefold {

inline void PrintTo(const TagFields& f, std::ostream* os) {
  const auto show = [&](const char* name, const std::optional<std::string>& v) {
    if (v) *os << name << "=[" << *v << "] ";
  };
  show("artist", f.artist);
  show("album", f.album);
  show("track", f.track);
  show("title", f.title);
  show("year", f.year);
  show("comment", f.comment);
  show("genre", f.genre);
}

inline TagFields Fields(std::optional<std::string> track, std::optional<std::string> artist,
                        std::optional<std::string> title, std::optional<std::string> album = {}) {
  TagFields f;
  f.track = std::move(track);
  f.artist = std::move(artist);
  f.title = std::move(title);
  f.album = std::move(album);
  return f;
}

}  // namespace dunefold
