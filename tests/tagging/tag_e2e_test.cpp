// End to end on this system: dunefold-cli encodes with the real LAME and its job script
// tags every MP3 with the real dunefold-tag, found where an installed program finds it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tag_fields_support.h"
#include "tag_test_support.h"

namespace dunefold {

namespace testing {
namespace {

namespace fs = std::filesystem;

// Sets PATH for the life of the object.
class PathGuard {
 public:
  // PATH is saved only when it is set, so the destructor can tell an unset PATH from an empty one
  // and restore exactly that.
  explicit PathGuard(const std::string& path) {
    if (const char* old = ::getenv("PATH")) old_ = old;
    ::setenv("PATH", path.c_str(), 1);
  }
  // Puts back the saved PATH, or removes PATH if there was none before.
  ~PathGuard() {
    if (old_) {
      ::setenv("PATH", old_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  // Copying is deleted so that only the one guard that changed PATH puts it back.
  PathGuard(const PathGuard&) = delete;
  PathGuard& operator=(const PathGuard&) = delete;

 private:
  std::optional<std::string> old_;
};

// Unlike the four-field Fields of tag_fields_support.h, this one also takes year, genre and
// comment; a field left as {} stays unset.
TagFields Fields(std::optional<std::string> track, std::optional<std::string> artist,
                 std::optional<std::string> title, std::optional<std::string> album,
                 std::optional<std::string> year = {}, std::optional<std::string> genre = {},
                 std::optional<std::string> comment = {}) {
  TagFields f;
  f.track = std::move(track);
  f.artist = std::move(artist);
  f.title = std::move(title);
  f.album = std::move(album);
  f.year = std::move(year);
  f.genre = std::move(genre);
  f.comment = std::move(comment);
  return f;
}

// A text as sh reads it between single quotes.
std::string ShQuoted(const std::string& text) {
  // Closes the quote, writes an escaped quote and reopens, so It's becomes 'It'\''s'. The tests
  // search the job script for paths quoted this way.
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class EncodeAndTag : public ::testing::Test {
 protected:
  // The whole test is skipped when sh, sox or lame is missing, before any folder is made.
  void SetUp() override {
    for (const char* tool : {"sh", "sox", "lame"}) {
      if (!OnPath(tool)) {
        GTEST_SKIP() << tool << " is not on PATH";
      }
    }
    // As installed: both programs in one bin folder.
    bin_ = tmp_.MakeFolder("prefix 'x'/bin");
    // Both programs go into a bin folder whose name holds quotes, so the job script must quote the
    // tagger's full path. The other folder and file names carry $, &, %, double quotes and
    // non-ASCII letters for the same reason.
    fs::copy_file(DUNEFOLD_CLI_PATH, bin_ + "/dunefold-cli");
    fs::copy_file(DUNEFOLD_TAG_PATH, bin_ + "/dunefold-tag");
    programFolder_ = tmp_.MakeFolder("program $P");
    // The output folder is only named here, not created.
    output_ = tmp_ / "MP3 \"out\" ñ";
    rips_ = tmp_.MakeFolder("Rips 'One' & 100%");
    for (const char* name : {"01 - Band - Sóng", "02 - Band - It's \"Q\" $HOME & Co"}) {
      const std::string wav = rips_ + "/" + name + ".wav";
      // sox synthesises 0.2 s of a 440 Hz sine at 44.1 kHz, stereo, 16 bit, as the rip to encode;
      // a failed run stops the set-up.
      ASSERT_EQ(RunProgram({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "0.2",
                            "sine", "440"})
                    .status,
                0);
      wavs_.push_back(wav);
    }
  }

  // Fixed encode arguments come first, then the test's options, then the sources. "--quiet -b 128"
  // is passed as a single argument.
  ProcessRun Encode(const std::string& cli, std::vector<std::string> options,
                    const std::vector<std::string>& items) const {
    std::vector<std::string> argv = {
        cli,     "encode",     "--program-folder", programFolder_, "--output-folder",
        output_, "--switches", "--quiet -b 128",   "--no-pause",   "--tag"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), items.begin(), items.end());
    return RunProgram(argv);
  }

  std::string Mp3(const std::string& name) const { return output_ + "/" + name + ".mp3"; }
  // The job script that dunefold-cli writes into the program folder; tests print it when a run
  // fails.
  std::string Script() const { return ReadFile(programFolder_ + "/go.sh"); }

  TempDir tmp_;
  std::string bin_;
  std::string programFolder_;
  std::string output_;
  std::string rips_;
  std::vector<std::string> wavs_;
};

// The tag line must call the copy of dunefold-tag that sits beside dunefold-cli. Track, artist and
// title come from the file names, and album, year and genre from the options. They are written as
// ID3v2.3 plus ID3v1.
TEST_F(EncodeAndTag, AutoSchemeWithFieldsFindsTheTaggerBesideTheProgram) {
  const ProcessRun run = Encode(
      bin_ + "/dunefold-cli",
      {"--tag-method", "auto", "--album", "Live 'é'", "--year", "2024", "--genre", "Rock"}, wavs_);
  ASSERT_EQ(run.status, 0) << run.err << run.out << Script();
  // The tag lines call the copy beside the program by its full path.
  EXPECT_NE(Script().find(ShQuoted(bin_ + "/dunefold-tag") + " --auto --autoscheme --album "),
            std::string::npos)
      << Script();

  // "01 - Band - Sóng" gives track 1, artist Band and title Sóng.
  EXPECT_EQ(ReadMp3Tags(Mp3("01 - Band - Sóng")).id3v2,
            Fields("1", "Band", "Sóng", "Live 'é'", "2024", "Rock"));
  const Mp3Tags second = ReadMp3Tags(Mp3("02 - Band - It's \"Q\" $HOME & Co"));
  EXPECT_EQ(second.id3v2Version, 3);
  EXPECT_EQ(second.id3v2, Fields("2", "Band", "It's \"Q\" $HOME & Co", "Live 'é'", "2024", "Rock"));
  EXPECT_TRUE(second.hasId3v1);
}

// With --nogap and the scheme "N - X - T", the X part of each name ("Band") is dropped and
// --artist supplies the artist. No album is given, so none is written.
TEST_F(EncodeAndTag, CustomSchemeAfterAGaplessAlbum) {
  const ProcessRun run = Encode(
      bin_ + "/dunefold-cli",
      {"--nogap", "--tag-method", "custom", "--scheme", "N - X - T", "--artist", "Other"}, wavs_);
  ASSERT_EQ(run.status, 0) << run.err << run.out << Script();
  EXPECT_EQ(ReadMp3Tags(Mp3("01 - Band - Sóng")).id3v2, Fields("1", "Other", "Sóng", {}));
  EXPECT_EQ(ReadMp3Tags(Mp3("02 - Band - It's \"Q\" $HOME & Co")).id3v2,
            Fields("2", "Other", "It's \"Q\" $HOME & Co", {}));
}

// Makes a tagged FLAC and a tagged WAV from the two tones, and a cover image beside them, then
// encodes with the copy method.
TEST_F(EncodeAndTag, CopiedTagsFromFlacAndWavSources) {
  if (!OnPath("flac") || !OnPath("ffmpeg") || MutagenPython().empty()) {
    GTEST_SKIP() << "flac and ffmpeg are needed to make tagged sources, mutagen to read them";
  }
  const std::string flac = rips_ + "/Track one.flac";
  // Album artist and disc number are not TagFields, so they are checked below as mutagen's TPE2
  // and TPOS frames; disc 2 of 3 reads "2/3".
  ASSERT_EQ(RunProgram({"flac", "-s", "-o", flac, "-TTITLE=Ünïcode tïtle", "-TARTIST=Bänd",
                        "-TALBUM=Albüm", "-TTRACKNUMBER=7", "-TDATE=1999", "-TALBUMARTIST=Värious",
                        "-TDISCNUMBER=2", "-TDISCTOTAL=3", wavs_[0]})
                .status,
            0);
  // The album's cover beside its tracks goes into every MP3 of it.
  const std::string cover = rips_ + "/Folder.jpg";
  // ffmpeg writes a single 16×16 red frame as Folder.jpg.
  ASSERT_EQ(RunProgram({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=c=red:s=16x16",
                        "-frames:v", "1", cover})
                .status,
            0);
  const std::string wav = rips_ + "/Track two.wav";
  ASSERT_EQ(RunProgram({"ffmpeg", "-v", "error", "-i", wavs_[1], "-metadata", "title=Wav title",
                        "-metadata", "artist=Wav artist", wav})
                .status,
            0);

  const ProcessRun run =
      Encode(bin_ + "/dunefold-cli", {"--tag-method", "copy", "--comment", "ripped"}, {flac, wav});
  ASSERT_EQ(run.status, 0) << run.err << run.out << Script();
  // The WAV's name holds no number, so its MP3 has no track; --comment reaches both files.
  EXPECT_EQ(ReadMp3Tags(Mp3("Track one")).id3v2,
            Fields("7", "Bänd", "Ünïcode tïtle", "Albüm", "1999", {}, "ripped"));
  EXPECT_EQ(ReadMp3Tags(Mp3("Track two")).id3v2,
            Fields({}, "Wav artist", "Wav title", {}, {}, {}, "ripped"));
  const auto one = Id3FramesByMutagen(Mp3("Track one"));
  EXPECT_EQ(one.at("TPE2"), "Värious");
  EXPECT_EQ(one.at("TPOS"), "2/3");
  // The picture frame must hold the cover's exact bytes: its hash must equal that of Folder.jpg,
  // in both MP3s.
  const std::string apic = "image/jpeg 3 " + Sha256Of(cover);
  EXPECT_EQ(one.at("APIC:"), apic);
  EXPECT_EQ(Id3FramesByMutagen(Mp3("Track two")).at("APIC:"), apic);
}

// A source with nothing to copy leaves its MP3 as LAME made it; the job names it.
TEST_F(EncodeAndTag, CopyingFromAnUntaggedSourceKeepsTheMp3AndTellsIt) {
  // One job, with the untagged tone as the only source. The run must fail and name that source,
  // yet leave an MP3 with no ID3v2 tag (version 0) and more than 1000 bytes of audio.
  const ProcessRun run =
      Encode(bin_ + "/dunefold-cli", {"--jobs", "1", "--tag-method", "copy"}, {wavs_[0]});
  EXPECT_NE(run.status, 0) << run.out;
  EXPECT_NE((run.out + run.err).find("has no tags to copy; the file is left as it was"),
            std::string::npos)
      << run.out << run.err;
  const std::string mp3 = Mp3("01 - Band - Sóng");
  ASSERT_TRUE(fs::is_regular_file(mp3)) << run.out << run.err;
  EXPECT_EQ(ReadMp3Tags(mp3).id3v2Version, 0);
  EXPECT_GT(AudioBytes(mp3).size(), 1000U);
}

TEST_F(EncodeAndTag, WithoutACopyBesideItTheTaggerIsFoundOnPath) {
  // dunefold-cli is copied alone, and the tagger goes to a separate folder that is put first on
  // PATH. When PATH is unset, "/usr/bin:/bin" follows it.
  const std::string alone = tmp_.MakeFolder("alone");
  fs::copy_file(DUNEFOLD_CLI_PATH, alone + "/dunefold-cli");
  const std::string onPath = tmp_.MakeFolder("tools on path");
  fs::copy_file(DUNEFOLD_TAG_PATH, onPath + "/dunefold-tag");
  const char* path = ::getenv("PATH");
  // The guard changes this process's PATH, which the programs it starts inherit, and puts PATH
  // back when the test ends.
  const PathGuard guard(onPath + ":" + (path ? path : "/usr/bin:/bin"));

  const ProcessRun run = Encode(alone + "/dunefold-cli", {"--tag-method", "auto"}, {wavs_[0]});
  ASSERT_EQ(run.status, 0) << run.err << run.out << Script();
  // With no copy beside the program, the script calls the tagger by its bare, quoted name for the
  // shell to find on PATH.
  EXPECT_NE(Script().find("'dunefold-tag' --auto --autoscheme '"), std::string::npos) << Script();
  EXPECT_EQ(ReadMp3Tags(Mp3("01 - Band - Sóng")).id3v2, Fields("1", "Band", "Sóng", {}));
}

}  // namespace
}  // namespace testing
}  // namespace dunefold
