// dunefold-cli end to end on this system: albums of WAV files encoded gaplessly by the
// real LAME, and tag lines run against a stand-in tagging tool that records what it is
// given, so that every argument can be compared byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "support/temp_folder.h"

namespace dunefold::testing {
namespace {

namespace fs = std::filesystem;

struct Track {
  std::string album;  // the folder that holds it
  std::string name;   // without ".wav"
  double seconds;     // each its own, so that a track under another's name shows
};

// Two albums in two folders; the job list holds a separator between them.
const std::vector<Track>& Tracks() {
  static const std::vector<Track> tracks = {
      {"Album 'One' $A & 100%", "01 Intro it's", 1.00},
      {"Album 'One' $A & 100%", "02 \"Song\" $HOME 50% é", 1.50},
      {"Album Two ñ `x`", "03 Grüße & Co", 0.75},
      {"Album Two ñ `x`", "04 Finale", 2.00},
  };
  return tracks;
}
constexpr std::size_t kFirstAlbumSize = 2;

// LAME pads each gapless track to whole frames and keeps no delay note in it.
constexpr double kToleranceSeconds = 0.1;

// Records each call: the argument count, "made" or "missing" for the file named last
// (the MP3 should be there by the time it is tagged), then the arguments, each ending
// in a NUL byte so that any text survives.
constexpr const char* kStandInTagTool = R"(#!/bin/sh
for last in "$@"; do :; done
state=missing
if [ -s "$last" ]; then state=made; fi
printf '%s\0' "$#" "$state" "$@" >> "$0.log"
)";

struct TagCall {
  std::string state;
  std::vector<std::string> args;
  bool operator==(const TagCall&) const = default;
};

void PrintTo(const TagCall& call, std::ostream* os) {
  *os << call.state << ":";
  for (const auto& a : call.args) *os << " [" << a << "]";
}

std::vector<TagCall> ReadTagCalls(const std::string& logPath) {
  const std::string bytes = ReadFile(logPath);
  std::vector<std::string> records;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto end = bytes.find('\0', at);
    if (end == std::string::npos) break;
    records.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  std::vector<TagCall> calls;
  for (std::size_t i = 0; i + 1 < records.size();) {
    const auto count = static_cast<std::size_t>(std::stoul(records[i]));
    TagCall call{records[i + 1], {}};
    i += 2;
    for (std::size_t k = 0; k < count && i < records.size(); ++k) call.args.push_back(records[i++]);
    calls.push_back(std::move(call));
  }
  return calls;
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class GaplessEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingPrograms({"sh", "sox", "lame"});
    if (!missing.empty()) GTEST_SKIP() << "needs these Debian tools on PATH: " << missing;
    programFolder_ = tmp_.MakeFolder("program \"folder\" $P");
    log_ = tmp_ / "tools.log";
    cliLog_ = tmp_ / "cli.log";
    tagTool_ = tmp_.Write("tag tool 'x'/fake tag $T", kStandInTagTool);
    fs::permissions(tagTool_, fs::perms::owner_all);
    tagLog_ = tagTool_ + ".log";
    for (const auto& t : Tracks()) {
      const std::string wav = tmp_.MakeFolder(t.album) + "/" + t.name + ".wav";
      ASSERT_TRUE(MakeTone(wav, t.seconds, log_)) << LogText(log_);
      wavs_.push_back(wav);
    }
  }

  // The CLI's arguments: the options, then the tracks with a separator between albums.
  // One album at a time, so that the tag calls come in list order.
  std::vector<std::string> Args(std::vector<std::string> options) const {
    std::vector<std::string> args = {"encode",       "--nogap", "--program-folder",
                                     programFolder_, "--tool",  "tag=" + tagTool_,
                                     "--jobs",       "1"};
    args.insert(args.end(), options.begin(), options.end());
    for (std::size_t i = 0; i < wavs_.size(); ++i) {
      if (i == kFirstAlbumSize) args.emplace_back("--separator");
      args.push_back(wavs_[i]);
    }
    return args;
  }

  std::string Diagnosis() const {
    return "go.sh:\n" + ReadFile(programFolder_ + "/go.sh") + "output:\n" + LogText(cliLog_);
  }

  TempDir tmp_;
  std::string programFolder_;
  std::string log_;
  std::string cliLog_;
  std::string tagTool_;
  std::string tagLog_;
  std::vector<std::string> wavs_;
};

struct TagCase {
  std::string name;
  bool intoOutputFolder;  // otherwise each MP3 goes beside its WAV
  std::vector<std::string> options;
  // The arguments of every tag call before the MP3's path; nullopt: no calls at all.
  std::optional<std::vector<std::string>> head;
};

// Test names carry the case; no byte dump of the struct.
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class GaplessTagging : public GaplessEndToEnd, public ::testing::WithParamInterface<TagCase> {};

TEST_P(GaplessTagging, EveryTrackBecomesAnMp3AndTheTagToolGetsTheFieldsUnchanged) {
  const TagCase& c = GetParam();
  // Not there yet: the command makes it.
  const std::string output = tmp_ / "MP3 \"out\" ñ/$OUT 100%";
  std::vector<std::string> options = c.options;
  if (c.intoOutputFolder) options.insert(options.end(), {"--output-folder", output});
  ASSERT_EQ(RunDunefoldCli(Args(options), cliLog_), 0) << Diagnosis();

  std::vector<TagCall> expectedCalls;
  std::set<std::string> expectedInOutput;
  for (std::size_t i = 0; i < Tracks().size(); ++i) {
    const Track& t = Tracks()[i];
    SCOPED_TRACE(t.name);
    const std::string mp3 =
        (c.intoOutputFolder ? output : fs::path(wavs_[i]).parent_path().string()) + "/" + t.name +
        ".mp3";
    expectedInOutput.insert(t.name + ".mp3");
    const auto seconds = DecodedSeconds(mp3, tmp_ / "check.wav", log_);
    ASSERT_TRUE(seconds.has_value()) << mp3 << " is missing or does not decode\n" << Diagnosis();
    EXPECT_NEAR(*seconds, t.seconds, kToleranceSeconds);
    if (c.head) {
      TagCall call{"made", *c.head};
      call.args.push_back(mp3);
      expectedCalls.push_back(std::move(call));
    }
  }
  if (c.intoOutputFolder) {
    EXPECT_EQ(FilesIn(output), expectedInOutput);
  }

  if (c.head) {
    EXPECT_EQ(ReadTagCalls(tagLog_), expectedCalls) << Diagnosis();
  } else {
    EXPECT_FALSE(fs::exists(tagLog_)) << "the tag tool ran\n" << Diagnosis();
  }
}

const std::string kAlbum = "It's \"Live\" at $HOME, 100% ñ";
const std::string kArtist = "Sigur Rós & \"Friends\"";
const std::string kYear = "1999 $((1+1))";
const std::string kGenre = "Post-Rock ${PATH}";
const std::string kComment = "50% off 'today' `date` \\n ; | >x";
const std::string kScheme = "%n - %a - %t 'x' \"y\" $S";

INSTANTIATE_TEST_SUITE_P(
    Methods, GaplessTagging,
    ::testing::Values(
        // The fields come in the tool's fixed order, whatever order they were given in.
        TagCase{"AutoSchemeWithEveryField",
                true,
                {"--tag", "--tag-method", "auto", "--comment", kComment, "--genre", kGenre,
                 "--year", kYear, "--artist", kArtist, "--album", kAlbum},
                std::vector<std::string>{"--auto", "--autoscheme", "--album", kAlbum, "--artist",
                                         kArtist, "--year", kYear, "--genre", kGenre, "--comment",
                                         kComment}},
        // The other options are command-line text: the shell splits them as typed.
        TagCase{"CustomSchemeAndOtherOptionsBesideTheSources",
                false,
                {"--tag", "--tag-method", "custom", "--scheme", kScheme, "--artist", kArtist,
                 "--tag-options", "--v2 \"two  words\""},
                std::vector<std::string>{"--auto", "--scheme", kScheme, "--artist", kArtist, "--v2",
                                         "two  words"}},
        TagCase{"NoTagMethodRunsNoTagTool", true, {"--tag", "--tag-method", "none"}, std::nullopt},
        TagCase{"TaggingOffRunsNoTagTool", true, {"--album", kAlbum}, std::nullopt}),
    [](const auto& param) { return param.param.name; });

struct StopCase {
  std::string name;
  std::vector<std::string> options;
  std::string extraItem;  // a further source, or empty
  std::string message;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class GaplessStops : public GaplessEndToEnd, public ::testing::WithParamInterface<StopCase> {};

TEST_P(GaplessStops, NothingIsWrittenOrRun) {
  const StopCase& c = GetParam();
  const std::string output = tmp_ / "never filled";
  std::vector<std::string> args = Args(c.options);
  args.insert(args.end(), {"--output-folder", output});
  if (!c.extraItem.empty()) {
    std::ofstream(tmp_ / c.extraItem, std::ios::binary) << "fLaC";
    args.push_back(tmp_ / c.extraItem);
  }
  EXPECT_EQ(RunDunefoldCli(args, cliLog_), 1);
  EXPECT_NE(LogText(cliLog_).find(c.message), std::string::npos) << LogText(cliLog_);
  EXPECT_FALSE(fs::exists(programFolder_ + "/go.sh"));
  EXPECT_FALSE(fs::exists(tagLog_));
  if (fs::exists(output)) {
    EXPECT_TRUE(FilesIn(output).empty());
  }
  for (const auto& wav : wavs_) {
    const fs::path mp3 = fs::path(wav).replace_extension(".mp3");
    EXPECT_FALSE(fs::exists(mp3)) << mp3;
  }
}

INSTANTIATE_TEST_SUITE_P(Refusals, GaplessStops,
                         ::testing::Values(StopCase{"CopyTagsFromWav",
                                                    {"--tag", "--tag-method", "copy"},
                                                    "",
                                                    "You can't copy tags from wav files!"},
                                           StopCase{"NonWavSource",
                                                    {},
                                                    "05 Bonus.flac",
                                                    "'No Gap' only works with WAV files"}),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace dunefold::testing
