// dunefold-cli end to end on this system: the job script runs the real Debian decoders
// and LAME, on files whose names the shell would mangle if any piece were quoted wrong.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "jobs/source_check.h"
#include "support/temp_folder.h"

namespace dunefold::testing {
namespace {

namespace fs = std::filesystem;

// Every character here means something to sh (or to cmd, or to printf-style code in a
// decoder) and must still reach the tools unchanged.
constexpr const char* kHostileTail = " it's \"q\" $HOME `id` 100% & Grüße ñ";

// A test fixture of one format: a tone of its own length (so that a file that reached
// the wrong output name shows), made into that format by a Debian tool.
struct FormatFixture {
  std::string format;
  std::string extension;
  double seconds;
  // The program that makes it from the tone; "{wav}" and "{out}" stand for the paths.
  // Empty: the tone itself is the fixture.
  std::vector<std::string> maker;
};

const std::vector<FormatFixture>& EveryEncodeFormat() {
  static const std::vector<FormatFixture> formats = {
      {"WAV", ".wav", 0.50, {}},
      {"MP3", ".mp3", 0.75, {"lame", "--quiet", "-b", "128", "{wav}", "{out}"}},
      {"MP2", ".mp2", 1.00, {"ffmpeg", "-v", "error", "-y", "-i", "{wav}", "-c:a", "mp2", "{out}"}},
      {"Ogg Vorbis", ".ogg", 1.25, {"oggenc", "-Q", "-o", "{out}", "{wav}"}},
      {"AAC", ".aac", 1.50, {"ffmpeg", "-v", "error", "-y", "-i", "{wav}", "-c:a", "aac", "{out}"}},
      {"MP4", ".mp4", 1.75, {"ffmpeg", "-v", "error", "-y", "-i", "{wav}", "-c:a", "aac", "{out}"}},
      {"MusePack", ".mpc", 2.00, {"mpcenc", "--silent", "{wav}", "{out}"}},
      {"FLAC", ".flac", 2.25, {"flac", "-s", "-o", "{out}", "{wav}"}},
      {"WavPack", ".wv", 2.50, {"wavpack", "-q", "-o", "{out}", "{wav}"}},
  };
  return formats;
}

// LAME pads to whole frames and AAC keeps its priming samples: a few hundredths of a
// second. Neighbouring fixtures differ by a quarter second.
constexpr double kToleranceSeconds = 0.1;

// Makes the fixture under a plain name (some encoders are fussy about names), then
// moves it to its hostile name in the folder. Returns the hostile path, or empty.
std::string MakeFixture(const FormatFixture& f, const TempDir& tmp, const std::string& folder,
                        const std::string& log) {
  const std::string plain = tmp.MakeFolder("make");
  const std::string stem = plain + "/" + std::to_string(static_cast<int>(f.seconds * 100));
  const std::string wav = stem + ".wav";
  if (!MakeTone(wav, f.seconds, log)) return {};
  std::string made = wav;
  if (!f.maker.empty()) {
    made = stem + f.extension;
    std::vector<std::string> argv = f.maker;
    for (auto& a : argv) {
      if (a == "{wav}") a = wav;
      if (a == "{out}") a = made;
    }
    if (RunLogged(argv, log) != 0) return {};
  }
  const std::string hostile = folder + "/" + f.format + kHostileTail + f.extension;
  fs::rename(made, hostile);
  return hostile;
}

std::string BaseName(const std::string& path) { return fs::path(path).stem().string(); }

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing =
        MissingPrograms({"sh", "sox", "ffmpeg", "lame", "oggenc", "oggdec", "faad", "mpcenc",
                         "mpcdec", "flac", "wavpack", "wvunpack"});
    if (!missing.empty()) GTEST_SKIP() << "needs these Debian tools on PATH: " << missing;
    log_ = tmp_ / "tools.log";
    cliLog_ = tmp_ / "cli.log";
    sources_ = tmp_.MakeFolder("Sources 'ñ' $SRC & 100%");
    programFolder_ = tmp_.MakeFolder("program \"folder\" $P");
  }

  // What a failure message needs: the script that ran and the end of what it printed.
  std::string Diagnosis() const {
    return "go.sh:\n" + ReadFile(programFolder_ + "/go.sh") + "output:\n" + LogText(cliLog_);
  }

  TempDir tmp_;
  std::string log_;
  std::string cliLog_;
  std::string sources_;
  std::string programFolder_;
};

TEST_F(EndToEnd, EncodeTurnsEveryDebianFormatIntoAnMp3OfTheSourcesLength) {
  std::vector<std::string> paths;
  for (const auto& f : EveryEncodeFormat()) {
    paths.push_back(MakeFixture(f, tmp_, sources_, log_));
    ASSERT_FALSE(paths.back().empty()) << "cannot make the " << f.format << " fixture:\n"
                                       << LogText(log_);
  }
  // Not there yet: the command makes it, parents and all.
  const std::string output = tmp_ / "Out \"put\" é/it's $OUT 50%";

  std::vector<std::string> args = {"encode", "--program-folder", programFolder_, "--output-folder",
                                   output,   "--switches",       "-V 4"};
  args.insert(args.end(), paths.begin(), paths.end());
  ASSERT_EQ(RunDunefoldCli(args, cliLog_), 0) << Diagnosis();
  EXPECT_TRUE(fs::is_regular_file(programFolder_ + "/go.sh"));

  std::set<std::string> expected;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const auto& f = EveryEncodeFormat()[i];
    SCOPED_TRACE(f.format);
    const std::string mp3 = output + "/" + BaseName(paths[i]) + ".mp3";
    expected.insert(BaseName(paths[i]) + ".mp3");
    const auto seconds = DecodedSeconds(mp3, tmp_ / "check.wav", log_);
    ASSERT_TRUE(seconds.has_value()) << mp3 << " is missing or does not decode\n" << Diagnosis();
    EXPECT_NEAR(*seconds, f.seconds, kToleranceSeconds);
  }
  EXPECT_EQ(FilesIn(output), expected);
}

// What the Debian encoders write is never marked as unusable, tagged at its start or
// not; the same bytes under another kind's extension are.
TEST_F(EndToEnd, TheSourceCheckTakesWhatTheFormatsOwnToolsWrite) {
  std::vector<std::string> paths;
  for (const auto& f : EveryEncodeFormat()) {
    paths.push_back(MakeFixture(f, tmp_, sources_, log_));
    ASSERT_FALSE(paths.back().empty()) << "cannot make the " << f.format << " fixture:\n"
                                       << LogText(log_);
    EXPECT_EQ(SourceProblem(paths.back()), "") << f.format;
  }
  const std::string wav = tmp_ / "tagged.wav";
  ASSERT_TRUE(MakeTone(wav, 0.3, log_));
  const std::string tagged = tmp_ / "tagged.mp3";
  ASSERT_EQ(RunLogged({"lame", "--quiet", "--id3v2-only", "--tt", "Title", wav, tagged}, log_), 0);
  EXPECT_EQ(SourceProblem(tagged), "");
  const std::string flacWithTag = tmp_ / "tagged.flac";
  ASSERT_EQ(RunLogged({"flac", "-s", "-o", flacWithTag, wav}, log_), 0);
  // A tagging program that put an ID3v2 tag before the FLAC stream, as some do.
  const std::string flac = ReadFile(flacWithTag);
  const std::string mp3 = ReadFile(tagged);
  ASSERT_EQ(mp3.substr(0, 3), "ID3");
  std::size_t tagSize = 10;
  for (std::size_t i = 6; i < 10; ++i)
    tagSize += static_cast<std::size_t>(static_cast<unsigned char>(mp3[i])) << (7 * (9 - i));
  std::ofstream(flacWithTag, std::ios::binary | std::ios::trunc) << mp3.substr(0, tagSize) << flac;
  EXPECT_EQ(SourceProblem(flacWithTag), "");

  const std::string flacAsWav = tmp_ / "really flac.wav";
  fs::copy_file(paths[7], flacAsWav);
  EXPECT_EQ(SourceProblem(flacAsWav), "its first bytes are not those of a WAV file");
  const std::string wavAsFlac = tmp_ / "really wav.flac";
  fs::copy_file(wav, wavAsFlac);
  EXPECT_EQ(SourceProblem(wavAsFlac), "its first bytes are not those of a FLAC file");
}

TEST_F(EndToEnd, DecodeWritesAWavOfTheSourcesLengthNextToEachSource) {
  // LAME's own decoder reads MPEG audio only, so these are the sources a decode job is for.
  const std::vector<FormatFixture> formats = {
      {"MP3", ".mp3", 1.00, {"lame", "--quiet", "-b", "128", "{wav}", "{out}"}},
      {"MP2", ".mp2", 1.50, {"ffmpeg", "-v", "error", "-y", "-i", "{wav}", "-c:a", "mp2", "{out}"}},
  };
  std::vector<std::string> args = {"decode", "--program-folder", programFolder_, "--switches",
                                   "--this-would-break-the-decode"};
  std::vector<std::string> paths;
  for (const auto& f : formats) {
    paths.push_back(MakeFixture(f, tmp_, sources_, log_));
    ASSERT_FALSE(paths.back().empty()) << "cannot make the " << f.format << " fixture:\n"
                                       << LogText(log_);
    args.push_back(paths.back());
  }
  ASSERT_EQ(RunDunefoldCli(args, cliLog_), 0) << Diagnosis();

  std::set<std::string> expected;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(formats[i].format);
    expected.insert(fs::path(paths[i]).filename().string());
    expected.insert(BaseName(paths[i]) + ".wav");
    const std::string wav = sources_ + "/" + BaseName(paths[i]) + ".wav";
    const auto seconds = WavSeconds(wav);
    ASSERT_TRUE(seconds.has_value()) << wav << " is missing or not a WAV file\n" << Diagnosis();
    EXPECT_NEAR(*seconds, formats[i].seconds, kToleranceSeconds);
  }
  EXPECT_EQ(FilesIn(sources_), expected);
}

}  // namespace
}  // namespace dunefold::testing
