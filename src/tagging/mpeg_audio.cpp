/*
 * Checks that a stream begins as MPEG audio. MpegAudioProblem moves an offset past the ID3v2 tags
 * at the start and any zero padding, reading each piece with ReadAt. ParseFrameHeader then reads
 * the frame header found there and works out the frame's length, which says where the second
 * header must stand. Only the first two frames are looked at.
 */
#include "tagging/mpeg_audio.h"

#include <array>
#include <optional>

namespace dunefold {

namespace {

// Zero bytes after the ID3v2 tag that some taggers leave outside the tag's own size.
constexpr std::uint64_t kMaxZeroPadding = 64 * 1024;

struct FrameHeader {
  int version = 0;  // 1: MPEG-1, 2: MPEG-2, 25: MPEG-2.5
  int layer = 0;
  int sampleRate = 0;
  std::uint64_t length = 0;  // 0 for free format, whose length a header cannot tell
};

// Seeks to an absolute offset on every call. clear() first resets the eof or fail state that a
// short earlier read left, which would otherwise make the seek and the read do nothing. Near the
// end of the file, fewer than count bytes come back.
std::string ReadAt(std::istream& in, std::uint64_t offset, std::size_t count) {
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Goes through unsigned char so that bytes of 0x80 and above come out as 128 to 255, not as
// negative values.
unsigned Byte(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

std::optional<FrameHeader> ParseFrameHeader(const std::string& b) {
  // The first 11 bits must all be set: this is the MPEG frame sync.
  if (b.size() < 4 || Byte(b, 0) != 0xFF || (Byte(b, 1) & 0xE0) != 0xE0) return std::nullopt;
  const unsigned versionBits = (Byte(b, 1) >> 3) & 3;
  const unsigned layerBits = (Byte(b, 1) >> 1) & 3;
  const unsigned bitrateIndex = Byte(b, 2) >> 4;
  const unsigned rateIndex = (Byte(b, 2) >> 2) & 3;
  const unsigned padding = (Byte(b, 2) >> 1) & 1;
  const unsigned emphasis = Byte(b, 3) & 3;
  // Reserved values of the version, layer, sample rate and emphasis fields, and the bad bit rate
  // index 15, all mean there is no header.
  if (versionBits == 1 || layerBits == 0 || bitrateIndex == 15 || rateIndex == 3 || emphasis == 2)
    return std::nullopt;

  FrameHeader h;
  h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
  h.layer = 4 - static_cast<int>(layerBits);
  static constexpr std::array<std::array<int, 3>, 3> kRates = {
      {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}}};
  h.sampleRate = kRates[h.version == 1 ? 0 : h.version == 2 ? 1 : 2][rateIndex];

  // Bit rates in kbit/s, by [MPEG-1 or not][layer - 1][index].
  static constexpr std::array<std::array<std::array<int, 15>, 3>, 2> kBitRates = {{
      {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}},
      {{{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}},
  }};
  const auto bitRate = static_cast<std::uint64_t>(
      kBitRates[h.version == 1 ? 0 : 1][static_cast<std::size_t>(h.layer - 1)][bitrateIndex]);
  const auto rate = static_cast<std::uint64_t>(h.sampleRate);
  // Index 0 is free format: length stays 0, and the caller checks this header alone.
  if (bitRate == 0) return h;
  if (h.layer == 1) {
    h.length = (12 * bitRate * 1000 / rate + padding) * 4;
  } else {
    const std::uint64_t factor = h.layer == 3 && h.version != 1 ? 72 : 144;
    // MPEG-1 Layer III at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes after the
    // integer division, or 418 with the padding bit.
    h.length = factor * bitRate * 1000 / rate + padding;
  }
  return h;
}

}  // namespace

std::string MpegAudioProblem(std::istream& in, std::uint64_t fileSize) {
  constexpr const char* kNotMpeg = "it is not an MP3 file (no MPEG audio at its start)";
  if (fileSize == 0) return "it is empty, not an MP3 file";

  // ID3v2 tags: "ID3", version, flags, then a size of four 7-bit bytes.
  std::uint64_t at = 0;
  for (;;) {
    const std::string h = ReadAt(in, at, 10);
    if (h.size() < 10 || h.compare(0, 3, "ID3") != 0 || Byte(h, 3) == 0xFF || Byte(h, 4) == 0xFF ||
        ((Byte(h, 6) | Byte(h, 7) | Byte(h, 8) | Byte(h, 9)) & 0x80) != 0)
      break;
    // The size is syncsafe, seven bits per byte: 00 00 02 01 gives 2 << 7 | 1 = 257, so the next
    // tag or the audio begins at 10 + 257 = 267. The size leaves out the 10-byte header and the 10
    // bytes that the footer flag adds.
    const std::uint64_t size = (std::uint64_t{Byte(h, 6)} << 21) |
                               (std::uint64_t{Byte(h, 7)} << 14) |
                               (std::uint64_t{Byte(h, 8)} << 7) | std::uint64_t{Byte(h, 9)};
    const bool footer = (Byte(h, 5) & 0x10) != 0;
    at += 10 + size + (footer ? 10 : 0);
    if (at >= fileSize) return "it holds an ID3 tag but no audio, so it is not an MP3 file";
  }

  // A read that is empty, or holds zeros only, leaves no header to check.
  const std::string padding = ReadAt(in, at, static_cast<std::size_t>(kMaxZeroPadding));
  const auto firstNonZero = padding.find_first_not_of('\0');
  if (firstNonZero == std::string::npos) return kNotMpeg;
  at += firstNonZero;

  const auto first = ParseFrameHeader(ReadAt(in, at, 4));
  if (!first) return kNotMpeg;
  if (first->length == 0) return {};  // free format: the header is all there is to check
  const std::uint64_t next = at + first->length;
  // A file of exactly one frame ends at next. A frame that runs past the end is not audio.
  if (next >= fileSize) return next == fileSize ? std::string() : kNotMpeg;
  const std::string after = ReadAt(in, next, 8);
  if (after.starts_with("TAG") || after.starts_with("APETAGEX")) return {};
  const auto second = ParseFrameHeader(after);
  // Consecutive frames of one stream share version, layer and sample rate. The bit rate may change
  // between them, so it is not compared.
  if (!second || second->version != first->version || second->layer != first->layer ||
      second->sampleRate != first->sampleRate)
    return kNotMpeg;
  return {};
}

}  // namespace dunefold
