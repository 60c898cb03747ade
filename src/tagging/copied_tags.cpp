/*
 * Helpers for copying tags: a fixed table of user-text keys, the cover file names, cover checks by
 * leading and closing bytes, finding a cover beside a source file, and parsers for number/total,
 * date and compilation text. CoverBeside picks a file, checks its size on disk, reads it, and
 * passes the bytes to CheckedCover. CheckedCover refuses oversize input first, then an unknown
 * kind, then an image that is not whole.
 */
#include "tagging/copied_tags.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "common/files.h"
#include "common/text.h"

namespace dunefold {

namespace fs = std::filesystem;

namespace {

constexpr std::array<UserTextKey, 21> kUserTextKeys = {{
    {"REPLAYGAIN_TRACK_GAIN", "", "REPLAYGAIN_TRACK_GAIN"},
    {"REPLAYGAIN_TRACK_PEAK", "", "REPLAYGAIN_TRACK_PEAK"},
    {"REPLAYGAIN_ALBUM_GAIN", "", "REPLAYGAIN_ALBUM_GAIN"},
    {"REPLAYGAIN_ALBUM_PEAK", "", "REPLAYGAIN_ALBUM_PEAK"},
    {"REPLAYGAIN_REFERENCE_LOUDNESS", "", "REPLAYGAIN_REFERENCE_LOUDNESS"},
    {"MUSICBRAINZ_RELEASETRACKID", "", "MusicBrainz Release Track Id"},
    {"MUSICBRAINZ_ALBUMID", "", "MusicBrainz Album Id"},
    {"MUSICBRAINZ_ARTISTID", "", "MusicBrainz Artist Id"},
    {"MUSICBRAINZ_ALBUMARTISTID", "", "MusicBrainz Album Artist Id"},
    {"MUSICBRAINZ_RELEASEGROUPID", "", "MusicBrainz Release Group Id"},
    {"MUSICBRAINZ_WORKID", "", "MusicBrainz Work Id"},
    {"MUSICBRAINZ_DISCID", "", "MusicBrainz Disc Id"},
    {"MUSICBRAINZ_ORIGINALARTISTID", "", "MusicBrainz Original Artist Id"},
    {"MUSICBRAINZ_ORIGINALALBUMID", "", "MusicBrainz Original Album Id"},
    {"MUSICBRAINZ_TRMID", "", "MusicBrainz TRM Id"},
    {"RELEASESTATUS", "MUSICBRAINZ_ALBUMSTATUS", "MusicBrainz Album Status"},
    {"RELEASETYPE", "MUSICBRAINZ_ALBUMTYPE", "MusicBrainz Album Type"},
    {"RELEASECOUNTRY", "MUSICBRAINZ_ALBUMRELEASECOUNTRY", "MusicBrainz Album Release Country"},
    {"ACOUSTID_ID", "", "Acoustid Id"},
    {"ACOUSTID_FINGERPRINT", "", "Acoustid Fingerprint"},
    {"MUSICIP_PUID", "", "MusicIP PUID"},
}};

// The order is a preference: CoverBeside uses the first of these names found in the folder, in any
// letter case. If that file fails, the call fails instead of trying the next name.
constexpr std::array<std::string_view, 4> kCoverFileNames = {"folder.jpg", "cover.jpg", "cover.png",
                                                             "front.jpg"};

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Leading zeros are dropped, but an all-zero text keeps one zero: " 007 " gives "7", "000" gives
// "0", and "7a" gives none.
std::optional<std::string> DigitsOf(std::string_view text) {
  text = Trim(text, " ");
  if (!AllDigits(text)) return std::nullopt;
  const auto first = text.find_first_not_of('0');
  return std::string(first == std::string_view::npos ? std::string_view("0") : text.substr(first));
}

// The kind of image the bytes begin as, and whether they end as that kind must end: a
// cover cut short shows as a grey box or not at all, so it is taken for broken.
struct ImageKind {
  std::string_view name;
  std::string_view mimeType;
  bool whole = false;
};

std::optional<ImageKind> KindOf(std::string_view bytes) {
  // Writers pad some files with zeros or a line end after the image's last marker.
  std::string_view end = bytes;
  // Only the completeness checks use the stripped view; the kind is judged from the untouched
  // start.
  while (!end.empty() && (end.back() == '\0' || end.back() == '\n' || end.back() == '\r'))
    end.remove_suffix(1);
  if (bytes.starts_with("\xFF\xD8\xFF"))
    return ImageKind{"JPEG", "image/jpeg", end.size() > 4 && end.ends_with("\xFF\xD9")};
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) {
    static constexpr std::string_view kIend("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return ImageKind{"PNG", "image/png", bytes.size() > 20 && end.ends_with(kIend)};
  }
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))
    return ImageKind{"GIF", "image/gif", end.size() > 13 && end.ends_with(";")};
  return std::nullopt;
}

}  // namespace

std::span<const UserTextKey> UserTextKeys() { return kUserTextKeys; }

std::span<const std::string_view> CoverFileNames() { return kCoverFileNames; }

Result<CoverImage> CheckedCover(std::string bytes, const std::string& shownName) {
  using Checked = Result<CoverImage>;
  // Size is tested before the kind, so an oversized input fails without being examined; every
  // message starts with shownName.
  if (bytes.size() > kMaxCoverBytes)
    return Checked::Failure(shownName + " is too big for a tag: " + std::to_string(bytes.size()) +
                            " bytes, where " + std::to_string(kMaxCoverBytes) +
                            " are the most a cover may have");
  const auto kind = KindOf(bytes);
  if (!kind)
    return Checked::Failure(shownName + " is not a JPEG, PNG or GIF image" +
                            (bytes.empty() ? std::string(" (it is empty)") : std::string()));
  if (!kind->whole)
    return Checked::Failure(shownName + " is not a whole " + std::string(kind->name) +
                            " image: it is cut short or damaged");
  // The MIME type comes from the detected bytes, never from the file name.
  return CoverImage{std::string(kind->mimeType), std::move(bytes)};
}

Result<std::optional<CoverImage>> CoverBeside(const std::string& sourcePath) {
  using Found = Result<std::optional<CoverImage>>;
  const fs::path folder = NativePath(sourcePath).parent_path();
  // One look at the folder, so that the letter case of the names does not matter.
  std::array<std::optional<fs::path>, kCoverFileNames.size()> found;
  std::error_code ec;
  // A bare file name has an empty parent_path, which is taken as the current folder.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = AsciiLower(NativeText(it->path().filename()));
    for (std::size_t i = 0; i < kCoverFileNames.size(); ++i) {
      std::error_code typeError;
      // !found[i] keeps the first entry the listing yields for a name. A failed type lookup makes
      // is_directory false, so such an entry counts as a file.
      if (name == kCoverFileNames[i] && !found[i] && !it->is_directory(typeError))
        found[i] = it->path();
    }
  }
  for (const auto& path : found) {
    if (!path) continue;
    const std::string shown = "the cover " + NativeText(*path);
    std::error_code sizeError;
    // The size on disk is tested first, so an oversized cover fails with its real size before any
    // read.
    if (const auto size = fs::file_size(*path, sizeError); !sizeError && size > kMaxCoverBytes)
      return Found::Failure(shown + " is too big for a tag: " + std::to_string(size) +
                            " bytes, where " + std::to_string(kMaxCoverBytes) +
                            " are the most a cover may have");
    FileRead read = ReadRegularFile(NativeText(*path), kMaxCoverBytes);
    // Any state other than Read fails; an empty problem text is reported as the file being gone.
    if (read.state != FileRead::State::Read)
      return Found::Failure(shown + " cannot be read: " +
                            (read.problem.empty() ? std::string("it is gone") : read.problem));
    Result<CoverImage> cover = CheckedCover(std::move(read.bytes), shown);
    if (!cover) return Found::Failure(cover.message());
    return std::optional<CoverImage>(std::move(cover.value()));
  }
  // When no cover name is present, the result is success with no image rather than a failure.
  return std::optional<CoverImage>();
}

// Without a '/', only a number is parsed. "3/12" gives 3 and 12, " 03 " gives 3, "3/" gives 3 and
// no total, and "a/12" gives no number and a total of 12.
NumberAndTotal SplitNumberAndTotal(std::string_view text) {
  NumberAndTotal split;
  const auto slash = text.find('/');
  split.number = DigitsOf(text.substr(0, slash));
  if (slash != std::string_view::npos) split.total = DigitsOf(text.substr(slash + 1));
  return split;
}

std::optional<std::string> CalendarDate(std::string_view text) {
  text = Trim(text, " ");
  const auto digits = [&](std::size_t at, std::size_t count) {
    return text.size() >= at + count && AllDigits(text.substr(at, count));
  };
  // The text must start as four digits, '-' and a month from 01 to 12; a day is considered only
  // when '-' and two digits follow.
  if (!digits(0, 4) || text.size() < 7 || text[4] != '-' || !digits(5, 2)) return std::nullopt;
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  if (month < 1 || month > 12) return std::nullopt;
  if (text.size() >= 10 && text[7] == '-' && digits(8, 2)) {
    const int day = (text[8] - '0') * 10 + (text[9] - '0');
    // A digit straight after the day means a longer number, so "2020-05-123" fails while
    // "2020-05-01T10" gives "2020-05-01".
    if (day >= 1 && day <= 31 && (text.size() == 10 || !AllDigits(text.substr(10, 1))))
      return std::string(text.substr(0, 10));
    // A day outside 1 to 31 fails the whole date instead of falling back to the month.
    return std::nullopt;
  }
  // The same digit rule applies after the month: "2020-123" fails, while "2020-05", "2020-05 x"
  // and "2020-05-1" all give "2020-05".
  if (text.size() == 7 || !AllDigits(text.substr(7, 1))) return std::string(text.substr(0, 7));
  return std::nullopt;
}

// Text is set when it is "true" or "yes" in any case, or any number other than zero: "01" is set,
// but "00" and "no" are not.
bool CompilationSet(std::string_view text) {
  text = Trim(text, " ");
  const std::string lower = AsciiLower(text);
  if (lower == "true" || lower == "yes") return true;
  const auto digits = DigitsOf(text);
  return digits && *digits != "0";
}

}  // namespace dunefold
