#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "tagging/tag_fields.h"

namespace dunefold {

// A cover picture as it goes into the MP3: the image bytes and their MIME type, told by
// the bytes themselves (sources often name JPEG "image/jpg" or give no type at all).
struct CoverImage {
  std::string mimeType;
  std::string bytes;

  bool operator==(const CoverImage&) const = default;
};

// A text that ID3 keeps in a TXXX frame under its description.
struct UserText {
  std::string description;
  std::string value;

  bool operator==(const UserText&) const = default;
};

// What a source's tags carry beyond the fields that dunefold-tag's options set: copied
// as found, never made up. Empty optionals are fields the source lacks.
struct ExtraTags {
  std::optional<std::string> albumArtist;
  std::optional<std::string> trackTotal;  // digits, without leading zeros
  std::optional<std::string> disc;
  std::optional<std::string> discTotal;
  std::optional<std::string> date;  // "YYYY-MM" or "YYYY-MM-DD", when finer than the year
  std::optional<std::string> composer;
  bool compilation = false;
  std::optional<std::string> musicBrainzRecordingId;  // ID3 keeps it in a UFID frame
  std::vector<UserText> userTexts;                    // in the order of UserTextKeys()
  std::optional<CoverImage> cover;

  bool operator==(const ExtraTags&) const = default;
};

// The fields of an audio file's tags: those the options may override, and the rest.
struct AudioFileTags {
  TagFields fields;
  ExtraTags extra;
};

// One text that tagging programs keep as a TXXX frame in ID3 and under a name of its own
// in the other formats: the name TagLib reads it by (Vorbis comment style), the names
// the formats' writers also use for it, and the TXXX description (as MusicBrainz Picard
// writes it, which other players and taggers read).
struct UserTextKey {
  std::string_view key;
  std::string_view otherKey;  // empty when there is none
  std::string_view description;
};
std::span<const UserTextKey> UserTextKeys();

// The owner of the UFID frame that holds the MusicBrainz recording id, and the key that
// the other formats keep that id under.
inline constexpr std::string_view kMusicBrainzUfidOwner = "http://musicbrainz.org";
inline constexpr std::string_view kMusicBrainzRecordingKey = "MUSICBRAINZ_TRACKID";

// A cover larger than this is left to the source: players read tags whole before the
// audio starts, and a picture of this size is a scan, not a cover.
inline constexpr std::size_t kMaxCoverBytes = std::size_t{16} << 20;

// The names of the cover image file beside a source, most wanted first; a name matches
// in any letter case ("Folder.jpg" as Windows Media Player writes it).
std::span<const std::string_view> CoverFileNames();

// The cover of the bytes when they are one whole JPEG, PNG or GIF image of at most
// kMaxCoverBytes; else why not, for the user, naming the cover by `shownName`.
Result<CoverImage> CheckedCover(std::string bytes, const std::string& shownName);

// The cover image file beside the source (see CoverFileNames): nullopt when there is
// none; a failure when there is one that cannot be read or is not a cover.
Result<std::optional<CoverImage>> CoverBeside(const std::string& sourcePath);

// A number and its total as tags write them ("3", "03/12", " 3 / 12"); the parts are
// digits without leading zeros, nullopt where they are missing.
struct NumberAndTotal {
  std::optional<std::string> number;
  std::optional<std::string> total;
};
NumberAndTotal SplitNumberAndTotal(std::string_view text);

// The date of a text that begins with "YYYY-MM" or "YYYY-MM-DD" (a time after it is
// dropped), for a date finer than the year; nullopt otherwise.
std::optional<std::string> CalendarDate(std::string_view text);

// Whether a compilation flag is set: "1" (and any other number but 0), "true", "yes".
bool CompilationSet(std::string_view text);

}  // namespace dunefold
