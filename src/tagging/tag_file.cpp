#include "tagging/tag_file.h"

#include <taglib/commentsframe.h>
#include <taglib/fileref.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/taglib.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tpropertymap.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

#include "common/files.h"
#include "tagging/mpeg_audio.h"
#include "tagging/temp_cleanup.h"
#include "tagging/utf8.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace dunefold {

namespace fs = std::filesystem;

namespace {

// Command lines and file names are UTF-8 on today's systems; a text that is not UTF-8
// comes from an older Latin-1 system.
TagLib::String ToTagString(const std::string& text) {
  return TagLib::String(text, DecodeUtf8(text) ? TagLib::String::UTF8 : TagLib::String::Latin1);
}

std::string FromTagString(const TagLib::String& text) { return text.to8Bit(true); }

std::string LeadingDigits(const std::string& text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  const auto end = text.find_first_not_of("0123456789", start);
  return text.substr(start, (end == std::string::npos ? text.size() : end) - start);
}

std::string WithoutLeadingZeros(const std::string& digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string("0") : digits.substr(first);
}

unsigned NumberOf(const std::string& digits) {
  unsigned value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;  // the callers have checked the range
}

bool HasText(const std::optional<std::string>& field) { return field && !field->empty(); }

std::string SystemError(int error) { return std::strerror(error); }

// A file larger than this is no MP3 that TagLib's in-memory buffer can hold.
constexpr std::uint64_t kMaxTaggedFileBytes = std::uint64_t{1} << 31;
constexpr std::string_view kTempPrefix = ".dunefold-tag-";

// The tagged copy beside the file: made and registered for removal on interruption
// together, and removed (and forgotten) unless it has taken the file's place.
class TempCopy {
 public:
  explicit TempCopy(const fs::path& folder) {
    const CleanupSignalsHeld held;
    path_ = CreateTempFileIn(folder, kTempPrefix, error_);
    if (!path_.empty()) RegisterTempFile(path_);
  }
  ~TempCopy() {
    if (path_.empty()) return;
    const CleanupSignalsHeld held;
    if (!kept_) {
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
    ForgetTempFile();
  }
  TempCopy(const TempCopy&) = delete;
  TempCopy& operator=(const TempCopy&) = delete;

  bool made() const { return !path_.empty(); }
  int error() const { return error_; }
  const fs::path& path() const { return path_; }
  // Renames the copy over the target; from then on it is the file, not a copy.
  Status TakePlaceOf(const fs::path& target, const std::string& shownName) {
    const CleanupSignalsHeld held;
    Status committed = CommitTempFile(path_, target, shownName);
    if (committed) {
      kept_ = true;
      ForgetTempFile();
    }
    return committed;
  }

 private:
  fs::path path_;
  int error_ = 0;
  bool kept_ = false;
};

void SetId3v2Fields(TagLib::ID3v2::Tag& tag, const TagFields& fields) {
  if (HasText(fields.title)) tag.setTitle(ToTagString(*fields.title));
  if (HasText(fields.artist)) tag.setArtist(ToTagString(*fields.artist));
  if (HasText(fields.album)) tag.setAlbum(ToTagString(*fields.album));
  if (HasText(fields.track)) tag.setTrack(NumberOf(*fields.track));
  if (HasText(fields.year)) tag.setYear(NumberOf(*fields.year));
  if (HasText(fields.genre)) tag.setGenre(ToTagString(*fields.genre));
  if (HasText(fields.comment)) {
    auto frame = std::make_unique<TagLib::ID3v2::CommentsFrame>(TagLib::String::Latin1);
    frame->setLanguage("eng");
    frame->setText(ToTagString(*fields.comment));  // a text beyond Latin-1 is saved as UTF-16
    tag.addFrame(frame.release());
  }
}

void SetId3v1Fields(TagLib::ID3v1::Tag& tag, const TagFields& fields) {
  if (HasText(fields.title)) tag.setTitle(ToTagString(*fields.title));
  if (HasText(fields.artist)) tag.setArtist(ToTagString(*fields.artist));
  if (HasText(fields.album)) tag.setAlbum(ToTagString(*fields.album));
  if (HasText(fields.track)) tag.setTrack(NumberOf(*fields.track));
  if (HasText(fields.year)) tag.setYear(NumberOf(*fields.year));
  if (HasText(fields.comment)) tag.setComment(ToTagString(*fields.comment));
  // ID3v1 keeps a genre as a number; a name the list lacks stays in the ID3v2 tag only.
  tag.setGenreNumber(255);
  if (HasText(fields.genre)) {
    if (const auto number = Id3v1GenreNumber(*fields.genre))
      tag.setGenreNumber(static_cast<unsigned>(*number));
  }
}

Status CheckMpegAudio(const fs::path& path, const std::string& shownName) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::Failure(shownName + ": cannot be read: " + SystemError(errno));
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) return Status::Failure(shownName + ": cannot be read: " + ec.message());
  if (std::string problem = MpegAudioProblem(in, size); !problem.empty())
    return Status::Failure(shownName + ": " + problem);
  return {};
}

}  // namespace

std::optional<int> Id3v1GenreNumber(const std::string& name) {
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
  };
  const std::string wanted = lower(name);
  // The names that older players used for some numbers, as genre pickers still show them.
  static constexpr std::array<std::pair<std::string_view, int>, 11> kOlderNames = {{
      {"alternrock", 40},
      {"psychadelic", 67},
      {"fast-fusion", 84},
      {"club house", 128},
      {"negerpunk", 133},
      {"christian gangsta", 136},
      {"contemporary c", 140},
      {"jazz+funk", 29},
      {"folk/rock", 81},
      {"bebob", 85},
      {"a capella", 123},
  }};
  for (const auto& [older, number] : kOlderNames) {
    if (wanted == older) return number;
  }
  const TagLib::StringList names = TagLib::ID3v1::genreList();
  for (unsigned i = 0; i < names.size() && i < 255; ++i) {
    if (lower(FromTagString(names[i])) == wanted) return static_cast<int>(i);
  }
  return std::nullopt;
}

Result<TagFields> ReadAudioFileTags(const std::string& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!fs::exists(status)) return Result<TagFields>::Failure(path + ": no such file");
  if (!fs::is_regular_file(status))
    return Result<TagFields>::Failure(path + ": not a file whose tags can be read");
  if (std::ifstream probe(path, std::ios::binary); !probe)
    return Result<TagFields>::Failure(path + ": cannot be read: " + SystemError(errno));

  const TagLib::FileRef ref(path.c_str(), false);
  if (ref.isNull() || ref.file() == nullptr || !ref.file()->isValid())
    return Result<TagFields>::Failure(path +
                                      ": its tags cannot be read (not an audio format that "
                                      "TagLib knows, or a damaged file)");
  const TagLib::PropertyMap properties = ref.file()->properties();
  const auto text = [&](const char* key) -> std::optional<std::string> {
    const auto it = properties.find(key);
    if (it == properties.end() || it->second.isEmpty()) return std::nullopt;
    std::string joined;
    for (const TagLib::String& value : it->second) {
      const std::string piece = FromTagString(value);
      if (piece.empty()) continue;
      if (!joined.empty()) joined += "; ";
      joined += piece;
    }
    if (joined.empty()) return std::nullopt;
    return joined;
  };
  const auto number = [&](const char* key) -> std::optional<std::string> {
    const auto value = text(key);
    if (!value) return std::nullopt;
    const std::string digits = LeadingDigits(*value);
    if (digits.empty()) return std::nullopt;
    return WithoutLeadingZeros(digits);
  };

  TagFields fields;
  fields.title = text("TITLE");
  fields.artist = text("ARTIST");
  fields.album = text("ALBUM");
  fields.track = number("TRACKNUMBER");
  fields.year = number("DATE");
  fields.comment = text("COMMENT");
  fields.genre = text("GENRE");
  return fields;
}

Status CheckMp3File(const std::string& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!fs::exists(status)) return Status::Failure(path + ": no such file");
  if (fs::is_directory(status)) return Status::Failure(path + ": is a folder, not an MP3 file");
  if (!fs::is_regular_file(status)) return Status::Failure(path + ": is not a regular file");
  if (Status mpeg = CheckMpegAudio(path, path); !mpeg) return mpeg;
#ifndef _WIN32
  if (::access(path.c_str(), W_OK) != 0)
    return Status::Failure(path + ": cannot be written: " + SystemError(errno));
#endif
  return {};
}

Status WriteMp3Tags(const std::string& path, const TagFields& fields) {
  if (Status check = CheckMp3File(path); !check) return check;
  if (std::string problem = NumberFieldsProblem(fields); !problem.empty())
    return Status::Failure(path + ": " + problem);

  // A link stays a link: the file it points to is the one replaced.
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  if (ec) return Status::Failure(path + ": " + ec.message());

  // TagLib edits the file in memory: its own writes give no error back, and a full disk
  // must be named as such, so the bytes are written here, where every failure is seen.
  FileRead original = ReadRegularFile(NativeText(real), kMaxTaggedFileBytes);
  if (original.state != FileRead::State::Read)
    return Status::Failure(path + ": cannot be read: " + original.problem);
  TagLib::ByteVectorStream stream(
      TagLib::ByteVector(original.bytes.data(), static_cast<unsigned int>(original.bytes.size())));
  original.bytes = std::string();

  const bool withId3v1 = TextFitsId3v1(fields);
  bool id3v2Wanted = false;
  bool id3v1Wanted = false;
  {
#if TAGLIB_MAJOR_VERSION >= 2
    TagLib::MPEG::File file(&stream, false);
#else
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
#endif
    if (!file.isValid() || file.readOnly())
      return Status::Failure(path + ": its tags cannot be read to be replaced");
    // Every old tag goes, so that no field of an earlier tagging outlives this one.
    if (!file.strip(TagLib::MPEG::File::AllTags))
      return Status::Failure(path + ": its old tags cannot be removed");
    SetId3v2Fields(*file.ID3v2Tag(true), fields);
    id3v2Wanted = !file.ID3v2Tag()->isEmpty();
    int kinds = TagLib::MPEG::File::ID3v2;
    if (withId3v1) {
      SetId3v1Fields(*file.ID3v1Tag(true), fields);
      id3v1Wanted = !file.ID3v1Tag()->isEmpty();
      kinds |= TagLib::MPEG::File::ID3v1;
    }
    if (!file.save(kinds, TagLib::File::StripOthers, TagLib::ID3v2::v3,
                   TagLib::File::DoNotDuplicate))
      return Status::Failure(path + ": the tags cannot be put together");
  }
  const TagLib::ByteVector& tagged = *stream.data();

  TempCopy temp(real.parent_path());
  if (!temp.made())
    return Status::Failure(path + ": no copy can be made beside it to tag: " +
                           WriteFailureText(NativeText(real.parent_path()), temp.error()));
  if (const int written =
          WriteFileContents(temp.path(), std::string_view(tagged.data(), tagged.size()));
      written != 0)
    return Status::Failure(WriteFailureText(path, written));
  fs::permissions(temp.path(), fs::status(real).permissions(), ec);
  if (ec) return Status::Failure(path + ": no copy can be made beside it to tag: " + ec.message());
#ifndef _WIN32
  // The copy takes the owner of the file too, where this user may give it (root may);
  // otherwise it stays this user's, as any file this user rewrites.
  if (struct stat info{}; ::stat(real.c_str(), &info) == 0) {
    [[maybe_unused]] const int ignored = ::chown(temp.path().c_str(), info.st_uid, info.st_gid);
  }
#endif

  // What takes the file's place must still be the same audio with the new tags.
  if (Status mpeg = CheckMpegAudio(temp.path(), path); !mpeg)
    return Status::Failure(path + ": the tagged copy came out damaged, the file is left as it was");
  {
    TagLib::MPEG::File check(temp.path().c_str(), false);
    if (!check.isValid() || check.hasID3v2Tag() != id3v2Wanted ||
        check.hasID3v1Tag() != id3v1Wanted)
      return Status::Failure(path +
                             ": the tags did not come out as written, the file is left "
                             "as it was");
  }

  if (Status committed = temp.TakePlaceOf(real, path); !committed) return committed;
  return {};
}

}  // namespace dunefold
