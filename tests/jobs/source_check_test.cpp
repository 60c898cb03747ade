/*
 * Checks that SourceProblem judges a source file by comparing its first bytes with the kind its
 * extension names, matching the extension in any case, and that missing paths, folders, empty
 * files and unreadable files each get their own short reason. Each case writes real bytes into a
 * TempDir and compares the returned text, where an empty string means the file can be used. A file
 * whose extension names no known kind passes unchecked. SourceKindName maps an extension to a
 * display name, or to an empty string when none fits.
 */
#include "jobs/source_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::TempDir;
using namespace std::string_literals;

// One table row: the file name whose extension picks the expected kind, the bytes written to it,
// and the exact problem text expected back.
struct HeadCase {
  const char* name;
  std::string bytes;
  const char* problem;  // "" when the file can be used
};

// The first bytes of each kind as its tools write them, and bytes that only pretend.
TEST(SourceCheck, FirstBytesMustMatchTheExtension) {
  const std::string riffWave = "RIFF\x24\x08\0\0WAVEfmt "s;
  // A FLAC stream behind a leading ID3 tag, which the id3.flac row expects to be accepted just
  // like a file that starts with fLaC.
  const std::string id3Flac = "ID3\x04\0\0\0\0\0\x04"s + "TAGS"s + "fLaC\0\0\0\x22"s;
  const HeadCase cases[] = {
      {"a.wav", riffWave, ""},
      {"b.WAV", "RF64\xff\xff\xff\xffWAVEds64"s, ""},
      {"noise.wav", "\x13\x8a\x01\x77\xfe\x00\x42\x99\x10\x20\x30\x40"s,
       "its first bytes are not those of a WAV file"},
      {"riff-only.wav", "RIFF"s, "its first bytes are not those of a WAV file"},
      {"frame.mp3", "\xff\xfb\x90\x64\0\0\0\0"s, ""},
      {"tagged.mp3", "ID3\x04\0\0\0\0\x7f\x7f"s, ""},
      {"padded.mp3", "\0\0\0\0\xff\xfb\x90\x64"s, ""},
      {"layer2.mp2", "\xff\xfd\x90\x64"s, ""},
      {"reserved-layer.mp3", "\xff\xf9\x90\x64"s,
       "its first bytes are not those of an MPEG audio file"},
      {"text.mp3", "hello world\n"s, "its first bytes are not those of an MPEG audio file"},
      {"a.ogg", "OggS\0\x02"s, ""},
      {"b.ogg", "fLaC\0\0\0\x22"s, "its first bytes are not those of an Ogg Vorbis file"},
      {"adts.aac", "\xff\xf1\x50\x80"s, ""},
      {"adif.aac", "ADIF"s, ""},
      {"a.mp4",
       "\0\0\0\x20"
       "ftypM4A "s,
       ""},
      {"b.mp4", "RIFF\0\0\0\0WAVE"s, "its first bytes are not those of an MP4 file"},
      {"sv8.mpc", "MPCK\x01"s, ""},
      {"sv7.mp+", "MP+\x17"s, ""},
      {"a.flac", "fLaC\0\0\0\x22"s, ""},
      {"id3.flac", id3Flac, ""},
      {"b.flac", riffWave, "its first bytes are not those of a FLAC file"},
      {"a.ape", "MAC \x96\x0f"s, ""},
      {"a.wv", "wvpk\x20\0\0\0"s, ""},
      {"b.wv", "MAC \x96\x0f"s, "its first bytes are not those of a WavPack file"},
      {"a.shn", "ajkg\x02"s, ""},
      {"a.ofr", "OFR \x0f\0"s, ""},
      {"a.la", "LA04"s, ""},
      {"notes.txt", "anything"s, ""},  // no known kind: the job tells it has no decoder
  };
  TempDir dir;
  for (const auto& c : cases) {
    // Names the failing row in the output, since every row shares one EXPECT.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SourceProblem(dir.Write(c.name, c.bytes)), c.problem);
  }
}

TEST(SourceCheck, WhatIsNoFileToReadSaysSo) {
  TempDir dir;
  EXPECT_EQ(SourceProblem(dir / "gone.wav"), "not found");
  EXPECT_EQ(SourceProblem(dir.MakeFolder("Album.flac")), "a folder");
  EXPECT_EQ(SourceProblem(dir.Write("empty.wav")), "empty");
  // An empty file is reported as empty even with an extension no kind claims, so the empty check
  // does not depend on a known kind.
  EXPECT_EQ(SourceProblem(dir.Write("empty.xyz")), "empty");
}

#ifndef _WIN32
TEST(SourceCheck, AFileThatCannotBeReadSaysWhy) {
  TempDir dir;
  const std::string locked = dir.Write("locked.flac", "fLaC");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  std::ifstream probe(locked);
  // Root can open a file with no permission bits, which would make the expected failure
  // impossible, so the test is skipped instead of failed.
  if (probe) GTEST_SKIP() << "this user reads files whatever their permissions (root)";
  // rfind from position 0 only tests the prefix, so whatever reason the system gives after it is
  // accepted.
  EXPECT_EQ(SourceProblem(locked).rfind("cannot be read: ", 0), 0u) << SourceProblem(locked);
}
#endif

TEST(SourceCheck, KindNamesFollowTheExtensionInAnyCase) {
  EXPECT_EQ(SourceKindName("x.FLAC"), "FLAC");
  EXPECT_EQ(SourceKindName("x.Ape"), "Monkey's Audio");
  EXPECT_EQ(SourceKindName("x.mp+"), "MusePack");
  EXPECT_EQ(SourceKindName("x.txt"), "");
}

}  // namespace
}  // namespace dunefold
