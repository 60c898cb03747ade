#include "tagging/tag_file.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/taglib.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/uniquefileidentifierframe.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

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

// A text frame; TagLib saves a text beyond Latin-1 as UTF-16, which ID3v2.3 allows.
void AddTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const std::string& text) {
  auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(TagLib::ByteVector(id),
                                                                        TagLib::String::Latin1);
  frame->setText(ToTagString(text));
  tag.addFrame(frame.release());
}

// "3/12" where the total is known; a total alone, without its number, says nothing.
std::string WithTotal(const std::string& number, const std::optional<std::string>& total) {
  return HasText(total) ? number + "/" + *total : number;
}

void SetId3v2Fields(TagLib::ID3v2::Tag& tag, const TagFields& fields, const ExtraTags& extra) {
  if (HasText(fields.title)) tag.setTitle(ToTagString(*fields.title));
  if (HasText(fields.artist)) tag.setArtist(ToTagString(*fields.artist));
  if (HasText(fields.album)) tag.setAlbum(ToTagString(*fields.album));
  if (HasText(extra.albumArtist)) AddTextFrame(tag, "TPE2", *extra.albumArtist);
  // A number 0 is no number, as TagLib's own setters take it.
  if (HasText(fields.track) && NumberOf(*fields.track) != 0)
    AddTextFrame(tag, "TRCK", WithTotal(std::to_string(NumberOf(*fields.track)), extra.trackTotal));
  if (HasText(extra.disc) && *extra.disc != "0")
    AddTextFrame(tag, "TPOS", WithTotal(*extra.disc, extra.discTotal));
  if (HasText(fields.year) && NumberOf(*fields.year) != 0) {
    // The source's full date, unless the year was set otherwise. TagLib writes it into
    // ID3v2.3's year and day-and-month frames.
    const std::string year = std::to_string(NumberOf(*fields.year));
    AddTextFrame(tag, "TDRC",
                 HasText(extra.date) && extra.date->starts_with(year + "-") ? *extra.date : year);
  }
  if (HasText(fields.genre)) tag.setGenre(ToTagString(*fields.genre));
  if (HasText(extra.composer)) AddTextFrame(tag, "TCOM", *extra.composer);
  if (HasText(fields.comment)) {
    auto frame = std::make_unique<TagLib::ID3v2::CommentsFrame>(TagLib::String::Latin1);
    frame->setLanguage("eng");
    frame->setText(ToTagString(*fields.comment));  // a text beyond Latin-1 is saved as UTF-16
    tag.addFrame(frame.release());
  }
  if (extra.compilation) AddTextFrame(tag, "TCMP", "1");
  for (const UserText& text : extra.userTexts) {
    if (text.value.empty()) continue;
    auto frame =
        std::make_unique<TagLib::ID3v2::UserTextIdentificationFrame>(TagLib::String::Latin1);
    frame->setDescription(ToTagString(text.description));
    frame->setText(ToTagString(text.value));
    tag.addFrame(frame.release());
  }
  if (HasText(extra.musicBrainzRecordingId)) {
    const std::string& id = *extra.musicBrainzRecordingId;
    tag.addFrame(new TagLib::ID3v2::UniqueFileIdentifierFrame(
        TagLib::String(std::string(kMusicBrainzUfidOwner)),
        TagLib::ByteVector(id.data(), static_cast<unsigned int>(id.size()))));
  }
  if (extra.cover) {
    auto frame = std::make_unique<TagLib::ID3v2::AttachedPictureFrame>();
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    frame->setMimeType(TagLib::String(extra.cover->mimeType));
    frame->setPicture(TagLib::ByteVector(extra.cover->bytes.data(),
                                         static_cast<unsigned int>(extra.cover->bytes.size())));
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

// The tag's texts by key. TagLib names most of them alike in every format; the texts
// that tagging programs keep in MP4 under "----:com.apple.iTunes:NAME" and that TagLib
// does not name (ReplayGain among them) come in under NAME.
TagLib::PropertyMap PropertiesOf(TagLib::File& file) {
  TagLib::PropertyMap properties = file.properties();
  if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(&file); mp4 && mp4->tag()) {
    static const TagLib::String kFreeform("----:com.apple.iTunes:");
    for (const auto& [name, item] : mp4->tag()->itemMap()) {
      if (!name.startsWith(kFreeform)) continue;
      const TagLib::String key = name.substr(kFreeform.size()).upper();
      if (!properties.contains(key)) properties.insert(key, item.toStringList());
    }
  }
  return properties;
}

// A picture of a source's tag, as the formats tell its use.
struct TaggedPicture {
  bool front = false;  // marked as the front cover
  bool other = false;  // of no stated use, as some writers leave every picture
  std::string mimeType;
  std::string bytes;
};

void AddId3v2Pictures(const TagLib::ID3v2::Tag* tag, std::vector<TaggedPicture>& pictures) {
  if (tag == nullptr) return;
  for (const TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
    const auto* apic = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
    if (apic == nullptr) continue;
    const TagLib::ByteVector data = apic->picture();
    pictures.push_back({apic->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover,
                        apic->type() == TagLib::ID3v2::AttachedPictureFrame::Other,
                        FromTagString(apic->mimeType()), std::string(data.data(), data.size())});
  }
}

void AddFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& list,
                     std::vector<TaggedPicture>& pictures) {
  for (const TagLib::FLAC::Picture* picture : list) {
    const TagLib::ByteVector data = picture->data();
    pictures.push_back({picture->type() == TagLib::FLAC::Picture::FrontCover,
                        picture->type() == TagLib::FLAC::Picture::Other,
                        FromTagString(picture->mimeType()), std::string(data.data(), data.size())});
  }
}

void AddApePictures(const TagLib::APE::Tag* tag, std::vector<TaggedPicture>& pictures) {
  if (tag == nullptr) return;
  const auto& items = tag->itemListMap();
  const auto it = items.find("COVER ART (FRONT)");
  if (it == items.end() || it->second.type() != TagLib::APE::Item::Binary) return;
  // The item holds the picture's file name, a zero byte, and the picture.
  const TagLib::ByteVector value = it->second.binaryData();
  const int nul = value.find('\0');
  const TagLib::ByteVector data = nul < 0 ? value : value.mid(static_cast<unsigned>(nul) + 1);
  pictures.push_back({true, false, {}, std::string(data.data(), data.size())});
}

// The front cover embedded in the file: the picture marked as the front cover, else
// one of no stated use; nullopt when there is neither. A picture that is only a link
// (MIME type "-->") holds no image and is passed over.
Result<std::optional<CoverImage>> EmbeddedCover(TagLib::File& file, const std::string& path) {
  using Found = Result<std::optional<CoverImage>>;
  std::vector<TaggedPicture> pictures;
  if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file)) {
    AddFlacPictures(flac->pictureList(), pictures);
    if (flac->hasXiphComment()) AddFlacPictures(flac->xiphComment()->pictureList(), pictures);
  } else if (auto* xiph = dynamic_cast<TagLib::Ogg::XiphComment*>(file.tag())) {
    AddFlacPictures(xiph->pictureList(), pictures);
  } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(&file)) {
    if (mp4->tag() != nullptr && mp4->tag()->contains("covr")) {
      for (const TagLib::MP4::CoverArt& art : mp4->tag()->item("covr").toCoverArtList()) {
        const TagLib::ByteVector data = art.data();
        pictures.push_back({true, false, {}, std::string(data.data(), data.size())});
      }
    }
  } else if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file)) {
    if (mpeg->hasID3v2Tag()) AddId3v2Pictures(mpeg->ID3v2Tag(), pictures);
    if (mpeg->hasAPETag()) AddApePictures(mpeg->APETag(), pictures);
  } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(&file)) {
    if (wav->hasID3v2Tag()) AddId3v2Pictures(wav->ID3v2Tag(), pictures);
  } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(&file)) {
    if (aiff->hasID3v2Tag()) AddId3v2Pictures(aiff->tag(), pictures);
  } else if (auto* tta = dynamic_cast<TagLib::TrueAudio::File*>(&file)) {
    if (tta->hasID3v2Tag()) AddId3v2Pictures(tta->ID3v2Tag(), pictures);
  } else if (auto* wavpack = dynamic_cast<TagLib::WavPack::File*>(&file)) {
    if (wavpack->hasAPETag()) AddApePictures(wavpack->APETag(), pictures);
  } else if (auto* mpc = dynamic_cast<TagLib::MPC::File*>(&file)) {
    if (mpc->hasAPETag()) AddApePictures(mpc->APETag(), pictures);
  } else if (auto* ape = dynamic_cast<TagLib::APE::File*>(&file)) {
    if (ape->hasAPETag()) AddApePictures(ape->APETag(), pictures);
  }
  std::erase_if(pictures, [](const TaggedPicture& p) { return p.mimeType == "-->"; });
  auto chosen = std::find_if(pictures.begin(), pictures.end(),
                             [](const TaggedPicture& p) { return p.front; });
  if (chosen == pictures.end())
    chosen = std::find_if(pictures.begin(), pictures.end(),
                          [](const TaggedPicture& p) { return p.other; });
  if (chosen == pictures.end()) return std::optional<CoverImage>();
  Result<CoverImage> cover = CheckedCover(std::move(chosen->bytes), "the cover in " + path);
  if (!cover) return Found::Failure(cover.message());
  return std::optional<CoverImage>(std::move(cover.value()));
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

Result<AudioFileTags> ReadAudioFileTags(const std::string& path) {
  using Read = Result<AudioFileTags>;
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!fs::exists(status)) return Read::Failure(path + ": no such file");
  if (!fs::is_regular_file(status))
    return Read::Failure(path + ": not a file whose tags can be read");
  if (std::ifstream probe(path, std::ios::binary); !probe)
    return Read::Failure(path + ": cannot be read: " + SystemError(errno));

  const TagLib::FileRef ref(path.c_str(), false);
  if (ref.isNull() || ref.file() == nullptr || !ref.file()->isValid())
    return Read::Failure(path +
                         ": its tags cannot be read (not an audio format that "
                         "TagLib knows, or a damaged file)");
  const TagLib::PropertyMap properties = PropertiesOf(*ref.file());
  const auto values = [&](std::string_view key) -> std::optional<std::vector<std::string>> {
    const auto it = properties.find(TagLib::String(std::string(key), TagLib::String::UTF8).upper());
    if (it == properties.end()) return std::nullopt;
    std::vector<std::string> pieces;
    for (const TagLib::String& value : it->second) {
      if (std::string piece = FromTagString(value); !piece.empty())
        pieces.push_back(std::move(piece));
    }
    if (pieces.empty()) return std::nullopt;
    return pieces;
  };
  const auto joined = [&](std::string_view key,
                          std::string_view separator) -> std::optional<std::string> {
    const auto pieces = values(key);
    if (!pieces) return std::nullopt;
    std::string text;
    for (const std::string& piece : *pieces) {
      if (!text.empty()) text += separator;
      text += piece;
    }
    return text;
  };
  const auto text = [&](std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
      if (auto found = joined(key, "; ")) return found;
    }
    return std::optional<std::string>();
  };
  const auto number = [&](const char* key) -> std::optional<std::string> {
    const auto value = text({key});
    if (!value) return std::nullopt;
    const std::string digits = LeadingDigits(*value);
    if (digits.empty()) return std::nullopt;
    return WithoutLeadingZeros(digits);
  };
  // "3/12" in one field, or the total in a field of its own.
  const auto withTotal = [&](const char* key, std::initializer_list<std::string_view> totalKeys) {
    NumberAndTotal split;
    if (const auto value = text({key})) split = SplitNumberAndTotal(*value);
    if (!split.total) {
      if (const auto total = text(totalKeys)) split.total = SplitNumberAndTotal(*total).number;
    }
    return split;
  };

  AudioFileTags tags;
  TagFields& fields = tags.fields;
  fields.title = text({"TITLE"});
  fields.artist = text({"ARTIST"});
  fields.album = text({"ALBUM"});
  fields.track = number("TRACKNUMBER");
  fields.year = number("DATE");
  fields.comment = text({"COMMENT"});
  fields.genre = text({"GENRE"});

  ExtraTags& extra = tags.extra;
  extra.albumArtist = text({"ALBUMARTIST", "ALBUM ARTIST"});
  extra.composer = text({"COMPOSER"});
  extra.trackTotal = withTotal("TRACKNUMBER", {"TRACKTOTAL", "TOTALTRACKS"}).total;
  const NumberAndTotal disc = withTotal("DISCNUMBER", {"DISCTOTAL", "TOTALDISCS"});
  extra.disc = disc.number;
  extra.discTotal = disc.total;
  if (const auto date = text({"DATE"})) extra.date = CalendarDate(*date);
  if (const auto compilation = text({"COMPILATION"}))
    extra.compilation = CompilationSet(*compilation);
  extra.musicBrainzRecordingId = joined(kMusicBrainzRecordingKey, "/");
  for (const UserTextKey& key : UserTextKeys()) {
    // Ids of several artists are joined as tagging programs join them in ID3v2.3.
    std::optional<std::string> value = joined(key.key, "/");
    if (!value && !key.otherKey.empty()) value = joined(key.otherKey, "/");
    if (!value) value = joined(key.description, "/");
    if (value) extra.userTexts.push_back({std::string(key.description), std::move(*value)});
  }

  Result<std::optional<CoverImage>> cover = EmbeddedCover(*ref.file(), path);
  if (!cover) return Read::Failure(cover.message());
  extra.cover = std::move(cover.value());
  return tags;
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

Status WriteMp3Tags(const std::string& path, const TagFields& fields, const ExtraTags& extra) {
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
    SetId3v2Fields(*file.ID3v2Tag(true), fields, extra);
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
  // A file system that keeps no permissions (FAT through FUSE) may refuse to set any;
  // the copy is good when it has the file's already.
  const fs::perms wanted = fs::status(real).permissions();
  fs::permissions(temp.path(), wanted, ec);
  if (std::error_code same; ec && fs::status(temp.path(), same).permissions() != wanted)
    return Status::Failure(path + ": no copy can be made beside it to tag: " + ec.message());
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
