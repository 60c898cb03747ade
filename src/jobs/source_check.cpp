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

struct KindTails {
  std::array<std::string_view, 2> tails;  // the last three characters, in lower case
  Kind kind;
  std::string_view name;
  std::string_view article;  // as the name is spoken: "an MP4", "a FLAC"
};

// The same tails, in the same order, as the job builders read them.
constexpr std::array<KindTails, 13> kKinds = {{
    {{"wav"}, Kind::Wav, "WAV", "a"},
    {{"mp3", "mp2"}, Kind::Mpeg, "MPEG audio", "an"},
    {{"ogg"}, Kind::Ogg, "Ogg Vorbis", "an"},
    {{"aac"}, Kind::Aac, "AAC", "an"},
    {{"mp4"}, Kind::Mp4, "MP4", "an"},
    {{"mpc", "mp+"}, Kind::MusePack, "MusePack", "a"},
    {{"lac"}, Kind::Flac, "FLAC", "a"},
    {{".la"}, Kind::La, "LA", "an"},
    {{"pac"}, Kind::Lpac, "LPAC", "an"},
    {{"ape"}, Kind::Monkey, "Monkey's Audio", "a"},
    {{"ofr"}, Kind::OptimFrog, "OptimFROG", "an"},
    {{"shn"}, Kind::Shorten, "Shorten", "a"},
    {{".wv"}, Kind::WavPack, "WavPack", "a"},
}};

const KindTails* KindOf(std::string_view name) {
  const std::string tail = AsciiLower(LastChars(name, 3));
  for (const auto& k : kKinds)
    for (const auto t : k.tails)
      if (!t.empty() && t == tail) return &k;
  return nullptr;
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
  const KindTails* kind = KindOf(name);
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
  const KindTails* kind = KindOf(path);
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
