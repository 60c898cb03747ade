#pragma once

// Lets GoogleTest show the fields of a failed comparison by name.

#include <optional>
#include <ostream>
#include <string>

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

}  // namespace dunefold
