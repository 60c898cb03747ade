// Telling MPEG audio from other files by the bytes at their start.

#include "tagging/mpeg_audio.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>

namespace dunefold {
namespace {

// A frame: the four header bytes, then zeros up to its length.
std::string Frame(unsigned char b1, unsigned char b2, std::size_t length) {
  // Only the second and third header bytes vary between the cases below; the fourth header byte
  // stays zero in every frame built here.
  std::string frame = {'\xFF', static_cast<char>(b1), static_cast<char>(b2), '\x00'};
  // resize pads with zero bytes, so the frame has exactly the length its header implies and the
  // next frame's 0xFF lands where a reader computes it.
  frame.resize(length, '\0');
  return frame;
}
// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz: 417 bytes, 418 with the padding bit.
std::string Mp3Frame() { return Frame(0xFB, 0x90, 417); }
// For MPEG-1 Layer III the length is 144 × bit rate / sample rate, plus one for the padding bit:
// 144 × 128000 / 44100 = 417.9, truncated to 417, so the padded frame is 418.
std::string Mp3PaddedFrame() { return Frame(0xFB, 0x92, 418); }
// MPEG-2 Layer III, 64 kbit/s, 22.05 kHz: 208 bytes.
std::string Mpeg2Frame() { return Frame(0xF3, 0x80, 208); }
// MPEG-1 Layer II, 192 kbit/s, 48 kHz: 576 bytes.
std::string Mp2Frame() { return Frame(0xFD, 0xA4, 576); }

// Builds an ID3v2.3 tag: a ten-byte header, then size filler bytes. The size excludes the header
// and is written seven bits per byte, so 300 becomes 0, 0, 2, 44 (2 × 128 + 44) and 5000 becomes
// 0, 0, 39, 8.
std::string Id3v2Tag(std::size_t size) {
  std::string tag = "ID3\x03";
  tag += '\0';
  tag += '\0';
  tag += static_cast<char>((size >> 21) & 0x7F);
  tag += static_cast<char>((size >> 14) & 0x7F);
  tag += static_cast<char>((size >> 7) & 0x7F);
  tag += static_cast<char>(size & 0x7F);
  tag += std::string(size, 'x');
  return tag;
}

// MpegAudioProblem reads a stream and is told the total size. An empty result means the bytes were
// taken as MPEG audio; any other text gives the reason they were not.
std::string Problem(const std::string& bytes) {
  std::istringstream in(bytes);
  return MpegAudioProblem(in, bytes.size());
}

struct Case {
  std::string what;
  std::string bytes;
  bool mpeg;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class MpegAudio : public ::testing::TestWithParam<Case> {};

// Only the split between an empty and a non-empty problem is checked, not the wording.
TEST_P(MpegAudio, IsToldFromOtherFiles) {
  const std::string problem = Problem(GetParam().bytes);
  if (GetParam().mpeg) {
    EXPECT_EQ(problem, "");
  } else {
    EXPECT_NE(problem, "");
  }
}

// Each "what" must be distinct because it becomes the test name. The passing cases show that
// leading ID3v2 tags and zeros after them are skipped and that a trailing ID3v1 tag is accepted.
// The failing ones show that a second frame must start exactly where the first ends and must agree
// with it.
INSTANTIATE_TEST_SUITE_P(
    Files, MpegAudio,
    ::testing::Values(
        Case{"two frames", Mp3Frame() + Mp3Frame(), true},
        Case{"padded then plain frame", Mp3PaddedFrame() + Mp3Frame() + Mp3Frame(), true},
        Case{"MPEG-2 layer III", Mpeg2Frame() + Mpeg2Frame(), true},
        Case{"layer II", Mp2Frame() + Mp2Frame(), true},
        Case{"ID3v2 tag first", Id3v2Tag(300) + Mp3Frame() + Mp3Frame(), true},
        Case{"two ID3v2 tags first", Id3v2Tag(20) + Id3v2Tag(5000) + Mp3Frame() + Mp3Frame(), true},
        Case{"zeros after the tag", Id3v2Tag(20) + std::string(700, '\0') + Mp3Frame() + Mp3Frame(),
             true},
        Case{"one frame is the file", Mp3Frame(), true},
        Case{"one frame and an ID3v1 tag", Mp3Frame() + "TAG" + std::string(125, ' '), true},
        Case{"empty", "", false}, Case{"zeros only", std::string(2000, '\0'), false},
        Case{"tag only", Id3v2Tag(100), false},
        Case{"WAV", "RIFF\x24\x00\x00\x00WAVEfmt " + std::string(500, '\0'), false},
        Case{"FLAC", "fLaC" + std::string(40, '\x01') + Mp3Frame() + Mp3Frame(), false},
        Case{"text", "Hello, this is no audio at all.\n", false},
        Case{"junk before the frames", "abc" + Mp3Frame() + Mp3Frame(), false},
        Case{"a frame cut short", Mp3Frame().substr(0, 300), false},
        Case{"no second frame where the first ends", Mp3Frame() + std::string(500, 'z'), false},
        Case{"second frame of another rate", Mp3Frame() + Mpeg2Frame(), false},
        Case{"reserved version", Frame(0xEB, 0x90, 417) + Frame(0xEB, 0x90, 417), false},
        Case{"bad bit rate", Frame(0xFB, 0xF0, 417) + Mp3Frame(), false},
        Case{"reserved rate", Frame(0xFB, 0x9C, 417) + Mp3Frame(), false}),
    [](const ::testing::TestParamInfo<Case>& param) {
      // Every character that is not a letter or digit becomes '_', so "one frame and an ID3v1 tag"
      // gives one_frame_and_an_ID3v1_tag.
      std::string name;
      for (const char c : param.param.what)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace dunefold
