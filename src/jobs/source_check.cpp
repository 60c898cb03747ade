#include "jobs/source_check.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/files.h"
#include "common/text.h"
#include "jobs/job_script_context.h"

namespace dunefold {

namespace {

namespace fs = std::filesystem;

enum class Kind {
  Wav,
  Mpeg,
  Ogg,
  Aac,
  Mp4,
  MusePack,
  Flac,
  La,
  Lpac,
  Monkey,
  OptimFrog,
  Shorten,
  WavPack
};

// What the user calls a kind of file.
struct KindName {
  Kind kind;
  std::string_view name;
  std::string_view article;  // as the name is spoken: "an MP4", "a FLAC"
};

constexpr std::array<KindName, 13> kKinds = {{
    {Kind::Wav, "WAV", "a"},
    {Kind::Mpeg, "MPEG audio", "an"},
    {Kind::Ogg, "Ogg Vorbis", "an"},
    {Kind::Aac, "AAC", "an"},
    {Kind::Mp4, "MP4", "an"},
    {Kind::MusePack, "MusePack", "a"},
    {Kind::Flac, "FLAC", "a"},
    {Kind::La, "LA", "an"},
    {Kind::Lpac, "LPAC", "an"},
    {Kind::Monkey, "Monkey's Audio", "a"},
    {Kind::OptimFrog, "OptimFROG", "an"},
    {Kind::Shorten, "Shorten", "a"},
    {Kind::WavPack, "WavPack", "a"},
}};
static_assert(kKinds[static_cast<std::size_t>(Kind::WavPack)].kind == Kind::WavPack,
              "the names stand in the order of the kinds");

// The kind a name promises, by the extensions the job builders read (FormatOf); the
// formats LAME reads itself and the AAC decoder's two are told apart by their tails.
const KindName* KindOf(std::string_view name) {
  const auto format = FormatOf(name);
  if (!format) return nullptr;
  Kind kind = Kind::Wav;
  switch (format->format) {
    case SourceFormat::Direct:
      kind = IsWavName(name) ? Kind::Wav : Kind::Mpeg;
      break;
    case SourceFormat::Aac:
      kind = AsciiLower(LastChars(name, 3)) == "mp4" ? Kind::Mp4 : Kind::Aac;
      break;
    case SourceFormat::Ogg:
      kind = Kind::Ogg;
      break;
    case SourceFormat::MusePack:
      kind = Kind::MusePack;
      break;
    case SourceFormat::Flac:
      kind = Kind::Flac;
      break;
    case SourceFormat::La:
      kind = Kind::La;
      break;
    case SourceFormat::Lpac:
      kind = Kind::Lpac;
      break;
    case SourceFormat::Monkey:
      kind = Kind::Monkey;
      break;
    case SourceFormat::OptimFrog:
      kind = Kind::OptimFrog;
      break;
    case SourceFormat::Shorten:
      kind = Kind::Shorten;
      break;
    case SourceFormat::WavPack:
      kind = Kind::WavPack;
      break;
  }
  return &kKinds[static_cast<std::size_t>(kind)];
}

bool StartsWith(std::string_view bytes, std::string_view magic) {
  return bytes.substr(0, magic.size()) == magic;
}

// The bytes at `pos`, as many of `n` as there are.
std::string_view At(std::string_view bytes, std::size_t pos, std::size_t n) {
  return pos <= bytes.size() ? bytes.substr(pos, n) : std::string_view();
}

unsigned char Byte(std::string_view bytes, std::size_t i) {
  return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
}

// An MPEG audio frame header: eleven set bits, then a version and a layer that exist.
bool MpegFrame(std::string_view b) {
  return Byte(b, 0) == 0xFF && (Byte(b, 1) & 0xE0) == 0xE0 && (Byte(b, 1) & 0x18) != 0x08 &&
         (Byte(b, 1) & 0x06) != 0;
}

// An ADTS header: twelve set bits and layer 0.
bool AdtsFrame(std::string_view b) { return Byte(b, 0) == 0xFF && (Byte(b, 1) & 0xF6) == 0xF0; }

bool Matches(Kind kind, std::string_view b) {
  switch (kind) {
    case Kind::Wav:
      return (StartsWith(b, "RIFF") || StartsWith(b, "RF64") || StartsWith(b, "BW64")) &&
             At(b, 8, 4) == "WAVE";
    case Kind::Mpeg: {
      // Some encoders pad the start with zero bytes; LAME's decoder steps over them.
      const std::size_t start = std::min(b.find_first_not_of('\0'), b.size());
      return MpegFrame(At(b, start, 4)) || (StartsWith(b, "RIFF") && At(b, 8, 4) == "WAVE");
    }
    case Kind::Ogg:
      return StartsWith(b, "OggS");
    case Kind::Aac:
      return AdtsFrame(b) || StartsWith(b, "ADIF");
    case Kind::Mp4: {
      const std::string_view box = At(b, 4, 4);
      return box == "ftyp" || box == "moov" || box == "mdat" || box == "free" || box == "skip" ||
             box == "wide";
    }
    case Kind::MusePack:
      return StartsWith(b, "MPCK") || StartsWith(b, "MP+");
    case Kind::Flac:
      return StartsWith(b, "fLaC");
    case Kind::La:
      return StartsWith(b, "LA");
    case Kind::Monkey:
      return StartsWith(b, "MAC ");
    case Kind::OptimFrog:
      return StartsWith(b, "OFR ");
    case Kind::Shorten:
      return StartsWith(b, "ajkg");
    case Kind::WavPack:
      return StartsWith(b, "wvpk");
    case Kind::Lpac:
      return true;  // no signature this program can rely on
  }
  return true;
}

// The size of an ID3v2 tag at the start of the bytes, 0 when there is none.
std::uint64_t Id3Size(std::string_view b) {
  if (!StartsWith(b, "ID3") || b.size() < 10) return 0;
  std::uint64_t size = 0;
  for (std::size_t i = 6; i < 10; ++i) {
    if (Byte(b, i) & 0x80) return 0;  // not a synchsafe size: no tag
    size = (size << 7) | Byte(b, i);
  }
  const bool footer = (Byte(b, 5) & 0x10) != 0;
  return 10 + size + (footer ? 10 : 0);
}

constexpr std::size_t kHeadBytes = 16;

}  // namespace

std::string_view SourceKindName(std::string_view name) {
  const KindName* kind = KindOf(name);
  return kind != nullptr ? kind->name : std::string_view();
}

std::string SourceProblem(std::string_view path) {
  const fs::path native = NativePath(path);
  std::error_code ec;
  const fs::file_status status = fs::status(native, ec);
  if (status.type() == fs::file_type::not_found) return "not found";
  if (ec) return "cannot be read: " + ec.message();
  if (fs::is_directory(status)) return "a folder";
  std::ifstream in(native, std::ios::binary);
  if (!in) {
    const int error = errno;
    return "cannot be read: " + std::string(error != 0 ? std::strerror(error) : "unknown reason");
  }
  std::string head(kHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (head.empty()) return "empty";
  const KindName* kind = KindOf(path);
  if (kind == nullptr) return {};
  if (const std::uint64_t tag = Id3Size(head); tag > 0) {
    // MP3s and AAC streams begin with their tag; other kinds go on after it.
    if (kind->kind == Kind::Mpeg || kind->kind == Kind::Aac) return {};
    in.clear();
    in.seekg(static_cast<std::streamoff>(tag));
    head.assign(kHeadBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (Matches(kind->kind, head)) return {};
  return "its first bytes are not those of " + std::string(kind->article) + " " +
         std::string(kind->name) + " file";
}

}  // namespace dunefold
