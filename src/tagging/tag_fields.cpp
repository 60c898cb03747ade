#include "tagging/tag_fields.h"

#include <cstdint>
#include <string_view>

#include "tagging/utf8.h"

namespace dunefold {

namespace {

// How many bytes the text takes in Latin-1; nullopt when it holds a character that
// Latin-1 lacks.
std::optional<std::size_t> Latin1Length(std::string_view text) {
  const auto codePoints = DecodeUtf8(text);
  if (!codePoints) {
    return text.size();  // not UTF-8: taken byte for byte as Latin-1
  }
  for (const char32_t c : *codePoints) {
    if (c > 0xFF) return std::nullopt;
  }
  return codePoints->size();
}

bool FitsText(const std::optional<std::string>& text, std::size_t maxBytes) {
  if (!text) return true;
  const auto length = Latin1Length(*text);
  return length && *length <= maxBytes;
}

// Digits only, at most maxValue; the value is checked digit by digit, so no length of
// text can overflow it.
bool FitsNumber(const std::optional<std::string>& digits, std::uint32_t maxValue) {
  if (!digits || digits->empty()) return true;
  std::uint64_t value = 0;
  for (const char c : *digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > maxValue) return false;
  }
  return true;
}

}  // namespace

std::string NumberFieldsProblem(const TagFields& fields) {
  if (!FitsNumber(fields.track, 65535))
    return "the track number \"" + *fields.track + "\" is not a number from 0 to 65535";
  if (!FitsNumber(fields.year, 9999))
    return "the year \"" + *fields.year + "\" is not a number from 0 to 9999";
  return {};
}

TagFields Overridden(TagFields base, const TagFields& over) {
  const auto take = [](std::optional<std::string>& field, const std::optional<std::string>& value) {
    if (value) field = *value;
  };
  take(base.artist, over.artist);
  take(base.album, over.album);
  take(base.track, over.track);
  take(base.title, over.title);
  take(base.year, over.year);
  take(base.comment, over.comment);
  take(base.genre, over.genre);
  return base;
}

bool TextFitsId3v1(const TagFields& fields) {
  // ID3v1.1: 30 bytes each for title, artist and album; the comment gives its last two
  // bytes to the track number.
  return FitsText(fields.title, 30) && FitsText(fields.artist, 30) && FitsText(fields.album, 30) &&
         FitsText(fields.comment, 28) && FitsNumber(fields.track, 255) &&
         FitsNumber(fields.year, 9999);
}

}  // namespace dunefold
