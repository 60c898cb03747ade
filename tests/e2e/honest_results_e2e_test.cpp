// Jobs that go wrong, run by sh as dunefold-cli prints them: every failed step counts,
// no partial file stays under an output's name, failed files are not tagged, and the
// summary and the exit status tell what happened.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "support/temp_folder.h"

namespace dunefold::testing {
namespace {

namespace fs = std::filesystem;

enum class Kind { Wav, Ogg, Flac, CorruptFlac, Mp3, Aac, Long };

// Records the file named last; the failing one then fails.
constexpr const char* kRecordingTagTool =
    "#!/bin/sh\nfor last in \"$@\"; do :; done\n"
    "printf '%s\\n' \"$last\" >> \"$0.log\"\n";
constexpr const char* kFailingTagTool =
    "#!/bin/sh\nfor last in \"$@\"; do :; done\n"
    "printf '%s\\n' \"$last\" >> \"$0.log\"\nexit 1\n";

constexpr double kToleranceSeconds = 0.1;

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class HonestJob : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing =
        MissingPrograms({"sh", "sox", "lame", "oggenc", "oggdec", "flac", "ffmpeg", "faad"});
    if (!missing.empty()) GTEST_SKIP() << "needs these Debian tools on PATH: " << missing;
    sources_ = tmp_.MakeFolder("Sources 'it' $S & 100%");
    output_ = tmp_.MakeFolder("Out \"put\" ñ");
    program_ = tmp_.MakeFolder("program");
    log_ = tmp_ / "tools.log";
    tagTool_ = Executable("tag tool", kRecordingTagTool);
    failingTagTool_ = Executable("failing tag tool", kFailingTagTool);
  }

  std::string Executable(const std::string& name, const std::string& text) {
    const std::string path = tmp_.Write("tools/" + name, text);
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  // Makes a one-second source (five seconds for Long) under the name, in the sources
  // folder, and remembers its bytes.
  std::string Source(const std::string& name, Kind kind) {
    const std::string plain = tmp_.MakeFolder("make") + "/tone";
    const std::string path = sources_ + "/" + name;
    EXPECT_TRUE(MakeTone(plain + ".wav", kind == Kind::Long ? 5.0 : 1.0, log_)) << LogText(log_);
    std::vector<std::string> maker;
    switch (kind) {
      case Kind::Wav:
      case Kind::Long:
        break;
      case Kind::Ogg:
        maker = {"oggenc", "-Q", "-o", plain + ".x", plain + ".wav"};
        break;
      case Kind::Flac:
      case Kind::CorruptFlac:
        maker = {"flac", "-s", "-f", "-o", plain + ".x", plain + ".wav"};
        break;
      case Kind::Mp3:
        maker = {"lame", "--quiet", plain + ".wav", plain + ".x"};
        break;
      case Kind::Aac:
        maker = {"ffmpeg", "-v",  "error", "-y",   "-i",        plain + ".wav",
                 "-c:a",   "aac", "-f",    "adts", plain + ".x"};
        break;
    }
    std::string made = plain + ".wav";
    if (!maker.empty()) {
      EXPECT_EQ(RunLogged(maker, log_), 0) << LogText(log_);
      made = plain + ".x";
    }
    if (kind == Kind::CorruptFlac) {
      // The stream breaks off a third of the way in: flac fails after LAME has had
      // some audio, and LAME itself ends well.
      fs::resize_file(made, fs::file_size(made) / 3);
    }
    fs::rename(made, path);
    sourceBytes_[path] = ReadFile(path);
    return path;
  }

  // dunefold-cli prints the sh job for the arguments; sh runs it from the program
  // folder as the desktop program's terminal would. Returns the exit status. One unit
  // at a time, so that the tag calls come in list order.
  int Run(std::vector<std::string> args, std::vector<std::string> sources) {
    args.insert(args.end(),
                {"--dialect", "sh", "--program-folder", program_, "--print", "--jobs", "1"});
    args.insert(args.end(), sources.begin(), sources.end());
    script_ = program_ + "/go.sh";
    EXPECT_EQ(RunSplit(Cli(args), script_, tmp_ / "cli.err"), 0) << ReadFile(tmp_ / "cli.err");
    return RunSplit({"sh", script_}, tmp_ / "job.out", tmp_ / "job.err");
  }

  static std::vector<std::string> Cli(std::vector<std::string> args) {
    args.insert(args.begin(), DUNEFOLD_CLI_PATH);
    return args;
  }

  std::string JobErr() const { return ReadFile(tmp_ / "job.err"); }

  // The end of standard error: the summary line, then each failed source on a line.
  void ExpectSummary(const std::string& summary, const std::vector<std::string>& failed) const {
    std::string expected = summary + "\n";
    for (const auto& f : failed) expected += f + "\n";
    const std::string err = JobErr();
    ASSERT_GE(err.size(), expected.size()) << Diagnosis();
    EXPECT_EQ(err.substr(err.size() - expected.size()), expected) << Diagnosis();
  }

  void ExpectSourcesUnchanged() const {
    for (const auto& [path, bytes] : sourceBytes_) {
      if (fs::exists(path)) {
        EXPECT_TRUE(ReadFile(path) == bytes) << path << " changed";
      }
    }
  }

  std::vector<std::string> TagCalls(const std::string& tool) const {
    std::vector<std::string> calls;
    const std::string text = ReadFile(tool + ".log");
    for (std::size_t at = 0; at < text.size();) {
      const auto end = text.find('\n', at);
      calls.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return calls;
  }

  std::string Diagnosis() const {
    return "go.sh:\n" + ReadFile(script_) + "\nstandard error:\n" + LogText(tmp_ / "job.err");
  }

  TempDir tmp_;
  std::string sources_, output_, program_, log_, tagTool_, failingTagTool_, script_;
  std::map<std::string, std::string> sourceBytes_;
};

struct HonestCase {
  std::string name;
  std::vector<std::pair<std::string, Kind>> sources;
  // Options; "{tag}", "{failing tag}" and "{missing}" stand for tool paths.
  std::vector<std::string> options;
  std::string summary;
  std::vector<std::string> failed;  // names of sources, in list order
  std::set<std::string> made;       // every file in the output folder afterwards
  std::vector<std::string> tagged;  // names of the outputs the tag tool was given
};

void PrintTo(const HonestCase& c, std::ostream* os) { *os << c.name; }

class HonestEncode : public HonestJob, public ::testing::WithParamInterface<HonestCase> {};

TEST_P(HonestEncode, SummaryStatusAndOnlyWholeFiles) {
  const HonestCase& c = GetParam();
  std::vector<std::string> paths;
  for (const auto& [name, kind] : c.sources) paths.push_back(Source(name, kind));
  std::vector<std::string> args = {"encode", "--output-folder", output_};
  for (std::string option : c.options) {
    if (option.ends_with("{tag}")) option.replace(option.find("{tag}"), 5, tagTool_);
    if (option.ends_with("{failing tag}"))
      option.replace(option.find("{failing tag}"), 13, failingTagTool_);
    if (option.ends_with("{missing}"))
      option.replace(option.find("{missing}"), 9, tmp_ / "no such tool");
    args.push_back(option);
  }

  const int status = Run(args, paths);

  EXPECT_EQ(status, c.failed.empty() ? 0 : 1) << Diagnosis();
  std::vector<std::string> failedPaths;
  for (const auto& name : c.failed) failedPaths.push_back(sources_ + "/" + name);
  ExpectSummary(c.summary, failedPaths);
  // No partial file under an output's name, and no hidden one left behind.
  EXPECT_EQ(FilesIn(output_), c.made) << Diagnosis();
  for (const auto& name : c.made) {
    const auto seconds = DecodedSeconds(output_ + "/" + name, tmp_ / "check.wav", log_);
    ASSERT_TRUE(seconds.has_value()) << name << " does not decode";
    EXPECT_NEAR(*seconds, 1.0, kToleranceSeconds) << name;
  }
  std::vector<std::string> expectedTags;
  for (const auto& name : c.tagged) expectedTags.push_back(output_ + "/" + name);
  const bool failingTagger =
      c.options.end() != std::find(c.options.begin(), c.options.end(), "tag={failing tag}");
  EXPECT_EQ(TagCalls(failingTagger ? failingTagTool_ : tagTool_), expectedTags);
  ExpectSourcesUnchanged();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HonestEncode,
    ::testing::Values(
        // The pause trailer comes after the summary and keeps the status.
        HonestCase{"CorruptFlacAmongGoodFiles",
                   {{"a.wav", Kind::Wav}, {"b.ogg", Kind::Ogg}, {"c.flac", Kind::CorruptFlac}},
                   {"--tag", "--tool", "tag={tag}", "--pause"},
                   "3 files: 2 done, 1 failed",
                   {"c.flac"},
                   {"a.mp3", "b.mp3"},
                   {"a.mp3", "b.mp3"}},
        HonestCase{"LameThatFails",
                   {{"a.wav", Kind::Wav}, {"b.flac", Kind::Flac}},
                   {"--tool", "lame=/bin/false", "--tag", "--tool", "tag={tag}"},
                   "2 files: 0 done, 2 failed",
                   {"a.wav", "b.flac"},
                   {},
                   {}},
        HonestCase{"MissingDecoder",
                   {{"a.wav", Kind::Wav}, {"b.ogg", Kind::Ogg}},
                   {"--tool", "oggdec={missing}"},
                   "2 files: 1 done, 1 failed",
                   {"b.ogg"},
                   {"a.mp3"},
                   {}},
        // The MP3 is whole: it stays, but the file counts as failed.
        HonestCase{"FailedTagKeepsTheMp3",
                   {{"a.wav", Kind::Wav}},
                   {"--tag", "--tool", "tag={failing tag}"},
                   "1 file: 0 done, 1 failed",
                   {"a.wav"},
                   {"a.mp3"},
                   {"a.mp3"}},
        HonestCase{"MixedCaseExtensions",
                   {{"Song.Wav", Kind::Wav},
                    {"a.Ogg", Kind::Ogg},
                    {"b.Mp3", Kind::Mp3},
                    {"c.FLAC", Kind::Flac}},
                   {},
                   "4 files: 4 done, 0 failed",
                   {},
                   {"Song.mp3", "a.mp3", "b.mp3", "c.mp3"},
                   {}}),
    [](const auto& param) { return param.param.name; });

TEST_F(HonestJob, AFailedGaplessCallTakesBackOnlyTheOutputsItMade) {
  const std::vector<std::string> first = {Source("a.wav", Kind::Wav), Source("b.wav", Kind::Wav)};
  const std::vector<std::string> second = {Source("c.wav", Kind::Wav), Source("d.wav", Kind::Wav),
                                           Source("e.wav", Kind::Wav)};
  std::vector<std::string> items = first;
  items.emplace_back("--separator");
  items.insert(items.end(), second.begin(), second.end());
  std::vector<std::string> args = {"encode", "--nogap",          "--output-folder", output_,
                                   "--tag",  "--tool",           "tag=" + tagTool_, "--dialect",
                                   "sh",     "--program-folder", program_,          "--print"};
  args.insert(args.end(), items.begin(), items.end());
  script_ = program_ + "/go.sh";
  ASSERT_EQ(RunSplit(Cli(args), script_, tmp_ / "cli.err"), 0) << ReadFile(tmp_ / "cli.err");
  // Gone after the job was written: LAME makes c.mp3, then fails at d.wav.
  fs::remove(second[1]);
  // There before the job: not this call's to take back.
  const std::string earlier = tmp_.Write("Out \"put\" ñ/e.mp3", "an earlier job's file");

  EXPECT_EQ(RunSplit({"sh", script_}, tmp_ / "job.out", tmp_ / "job.err"), 1) << Diagnosis();

  ExpectSummary("5 files: 2 done, 3 failed", second);
  EXPECT_EQ(FilesIn(output_), (std::set<std::string>{"a.mp3", "b.mp3", "e.mp3"})) << Diagnosis();
  EXPECT_EQ(ReadFile(earlier), "an earlier job's file");
  EXPECT_EQ(TagCalls(tagTool_), (std::vector<std::string>{output_ + "/a.mp3", output_ + "/b.mp3"}));
  ExpectSourcesUnchanged();
}

// A track that comes out empty fails alone: the album's other tracks take their names and
// get their tags, as files made one at a time do.
TEST_F(HonestJob, AGaplessTrackThatFailsAloneLeavesTheOthersTagged) {
  const std::string a = Source("a.wav", Kind::Wav);
  const std::string b = sources_ + "/b.wav";
  ASSERT_EQ(
      RunLogged({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", b, "trim", "0", "0"}, log_), 0)
      << LogText(log_);
  const std::string c = Source("c.wav", Kind::Wav);

  EXPECT_EQ(
      Run({"encode", "--nogap", "--output-folder", output_, "--tag", "--tool", "tag=" + tagTool_},
          {a, b, c}),
      1)
      << Diagnosis();

  ExpectSummary("3 files: 2 done, 1 failed", {b});
  EXPECT_EQ(FilesIn(output_), (std::set<std::string>{"a.mp3", "c.mp3"})) << Diagnosis();
  EXPECT_EQ(TagCalls(tagTool_), (std::vector<std::string>{output_ + "/a.mp3", output_ + "/c.mp3"}));
}

// Some tools end well though the last of their file never reached a full disk: LAME
// closes a gapless track without asking, and a decoder writes its WAV through standard
// output. The files then fail (a gapless album whole) and the old ones stay; with room
// to spare, the same job is done.
struct FullDiskCase {
  const char* name;
  std::vector<std::string> options;  // "{tool}" stands for the stand-in's path
  Kind kind;
  std::string extension;
  std::string summary;              // of the job on the full disk
  std::vector<std::string> failed;  // of the sources a, b and c; the others are done
};

void PrintTo(const FullDiskCase& c, std::ostream* os) { *os << c.name; }

class FullDisk : public HonestJob, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDisk, AToolThatEndsWellOnAFullDiskMakesNoFile) {
  const FullDiskCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const std::string small = tmp_.MakeFolder("small");
  if (RunLogged({"mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", small}, log_) != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here: " << LogText(log_);
  struct Unmount {
    std::string at, log;
    ~Unmount() {
      if (RunLogged({"umount", at}, log) != 0) RunLogged({"umount", "-l", at}, log);
    }
  } unmount{small, log_};
  // Writes as much as fits of the size in its .size file, and ends well: as gapless LAME
  // each track into the --nogapout folder, as a decoder to standard output.
  const std::string tool =
      Executable("tool",
                 "#!/bin/sh\nread -r size <\"$0.size\"\nprev= dir=\nfor a in \"$@\"; do\n"
                 "  [ \"$prev\" != --nogapout ] || dir=$a\n  prev=$a\ndone\n"
                 "[ -n \"$dir\" ] || { head -c \"$size\" /dev/zero 2>/dev/null; exit 0; }\n"
                 "for a in \"$@\"; do\n  case $a in *.wav) n=${a##*/}; head -c \"$size\" "
                 "/dev/zero >\"$dir/${n%.*}.mp3\" 2>/dev/null ;; esac\ndone\nexit 0\n");
  std::vector<std::string> sources;
  std::vector<std::string> outputs;
  for (const char* name : {"a", "b", "c"}) {
    sources.push_back(
        Source(std::string(name) + (c.kind == Kind::Flac ? ".flac" : ".wav"), c.kind));
    outputs.push_back(small + "/" + name + c.extension);
    tmp_.Write("small/" + std::string(name) + c.extension, "old");
  }
  std::vector<std::string> options = {"--overwrite", "--output-folder", small};
  for (std::string option : c.options) {
    if (option.ends_with("{tool}")) option.replace(option.find("{tool}"), 6, tool);
    options.push_back(option);
  }

  // The first file fits; the next fills the disk.
  tmp_.Write("tools/tool.size", "120000\n");
  EXPECT_EQ(Run(options, sources), 1) << Diagnosis();
  std::vector<std::string> failed;
  for (const auto& name : c.failed)
    failed.push_back(sources_ + "/" + name + (c.kind == Kind::Flac ? ".flac" : ".wav"));
  ExpectSummary(c.summary, failed);
  EXPECT_NE(JobErr().find("The disk is full: "), std::string::npos) << Diagnosis();
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::string name(1, static_cast<char>('a' + i));
    if (std::find(c.failed.begin(), c.failed.end(), name) != c.failed.end())
      EXPECT_TRUE(ReadFile(outputs[i]) == "old") << outputs[i] << " was replaced";
    else
      EXPECT_EQ(fs::file_size(outputs[i]), 120000u) << outputs[i];
  }

  tmp_.Write("tools/tool.size", "1000\n");
  EXPECT_EQ(Run(options, sources), 0) << Diagnosis();
  ExpectSummary("3 files: 3 done, 0 failed", {});
  for (const auto& output : outputs) EXPECT_EQ(fs::file_size(output), 1000u) << output;
}

INSTANTIATE_TEST_SUITE_P(Tools, FullDisk,
                         ::testing::Values(FullDiskCase{"GaplessLame",
                                                        {"encode", "--nogap", "--tool",
                                                         "lame={tool}"},
                                                        Kind::Wav,
                                                        ".mp3",
                                                        "3 files: 0 done, 3 failed",
                                                        {"a", "b", "c"}},
                                           FullDiskCase{"Decoder",
                                                        {"decode", "--tool", "flac={tool}"},
                                                        Kind::Flac,
                                                        ".wav",
                                                        "3 files: 1 done, 2 failed",
                                                        {"b", "c"}}),
                         [](const auto& param) { return std::string(param.param.name); });

// A worker that dies while it makes a file (killed, out of memory) leaves that file
// counted failed in the summary, the status and the result, not left out of the count,
// and its hidden folder goes.
TEST_F(HonestJob, AFileWhoseWorkerDiedCountsFailed) {
  // Ends the worker that started it for the source named "doomed", else hands on to LAME.
  const std::string lame =
      Executable("lame",
                 "#!/bin/sh\nfor a in \"$@\"; do case $a in */doomed.wav) kill -KILL $PPID; "
                 "exit 1 ;; esac; done\nexec lame \"$@\"\n");
  const std::vector<std::string> sources = {Source("a.wav", Kind::Wav),
                                            Source("doomed.wav", Kind::Wav),
                                            Source("c.wav", Kind::Wav), Source("d.wav", Kind::Wav)};
  std::vector<std::string> args = {"encode",       "--output-folder",  output_,  "--tool",
                                   "lame=" + lame, "--jobs",           "2",      "--dialect",
                                   "sh",           "--program-folder", program_, "--print"};
  args.insert(args.end(), sources.begin(), sources.end());
  script_ = program_ + "/go.sh";
  ASSERT_EQ(RunSplit(Cli(args), script_, tmp_ / "cli.err"), 0) << ReadFile(tmp_ / "cli.err");

  EXPECT_EQ(RunSplit({"sh", script_}, tmp_ / "job.out", tmp_ / "job.err"), 1) << Diagnosis();

  ExpectSummary("4 files: 3 done, 1 failed", {sources[1]});
  // Nothing of the dead worker's stays, not even its hidden folder.
  EXPECT_EQ(FilesIn(output_), (std::set<std::string>{"a.mp3", "c.mp3", "d.mp3"})) << Diagnosis();
  ExpectSourcesUnchanged();
}

TEST_F(HonestJob, DecodeUsesEachFormatsOwnDecoderIntoWholeWavFiles) {
  const std::string ogg = Source("b.Ogg", Kind::Ogg);
  const int status = Run({"decode", "--output-folder", output_},
                         {Source("a.mp3", Kind::Mp3), ogg, Source("c.flac", Kind::CorruptFlac),
                          Source("d.aac", Kind::Aac)});
  EXPECT_EQ(status, 1) << Diagnosis();
  ExpectSummary("4 files: 3 done, 1 failed", {sources_ + "/c.flac"});
  EXPECT_EQ(FilesIn(output_), (std::set<std::string>{"a.wav", "b.wav", "d.wav"})) << Diagnosis();
  for (const char* name : {"a.wav", "b.wav", "d.wav"}) {
    const auto seconds = WavSeconds(output_ + "/" + name);
    ASSERT_TRUE(seconds.has_value()) << name;
    EXPECT_NEAR(*seconds, 1.0, kToleranceSeconds) << name;
  }
  // At the level oggdec gives: LAME's own reading of Ogg Vorbis came out about 10 dB
  // louder and clipped.
  ASSERT_EQ(RunLogged({"oggdec", "-Q", "-o", tmp_ / "oggdec.wav", ogg}, log_), 0);
  const auto reference = WavPeak(tmp_ / "oggdec.wav");
  const auto decoded = WavPeak(output_ + "/b.wav");
  ASSERT_TRUE(reference && decoded);
  EXPECT_NEAR(*decoded, *reference, 0.01);
  ExpectSourcesUnchanged();
}

// The decoder hands LAME five seconds of audio and then never ends, so the job is
// surely inside its LAME step when it is stopped.
TEST_F(HonestJob, AnInterruptedJobLeavesNoPartialFile) {
  const std::string tone = tmp_ / "tools/long.wav";
  fs::rename(Source("long.wav", Kind::Long), tone);
  const std::string decoder =
      Executable("endless decoder", "#!/bin/sh\ncat '" + tone + "'\nexec sleep 600\n");
  script_ = program_ + "/go.sh";
  ASSERT_EQ(
      RunSplit(Cli({"encode", "--dialect", "sh", "--program-folder", program_, "--print", "--tool",
                    "flac=" + decoder, "--output-folder", output_, Source("x.flac", Kind::Flac)}),
               script_, tmp_ / "cli.err"),
      0);
  const int pid = StartInOwnGroup({"sh", script_}, tmp_ / "job.err");
  ASSERT_GT(pid, 0);
  // Wait until LAME has written part of the MP3 under its hidden name: beside the
  // output, or in the hidden folder of the worker that makes it.
  const auto partWritten = [&] {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(output_, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const std::string folder = it->path().parent_path().filename().string();
      const bool hidden =
          name.starts_with(".x.mp3.part-") || (folder.starts_with(".dunefold-") && name == "x.mp3");
      if (hidden && it->is_regular_file(ec) && fs::file_size(it->path(), ec) > 0) return true;
    }
    return false;
  };
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!partWritten() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const bool wasWriting = partWritten();
  kill(-pid, SIGTERM);
  const int status = WaitForExit(pid);
  kill(-pid, SIGKILL);  // whatever might be left of the group
  ASSERT_TRUE(wasWriting) << Diagnosis();
  EXPECT_EQ(status, 143) << Diagnosis();
  EXPECT_TRUE(FilesIn(output_).empty()) << Diagnosis();
}

TEST_F(HonestJob, AGaplessAlbumOf201TracksStopsTheJob) {
  const std::string first = Source("000.wav", Kind::Wav);
  std::vector<std::string> args = {
      "encode", "--nogap", "--program-folder", program_, "--output-folder", output_, first};
  for (int i = 1; i <= 200; ++i) {
    const std::string copy = sources_ + "/" + std::to_string(1000 + i).substr(1) + ".wav";
    fs::copy_file(first, copy);
    args.push_back(copy);
  }
  EXPECT_EQ(RunSplit(Cli(args), tmp_ / "cli.out", tmp_ / "cli.err"), 1);
  EXPECT_EQ(ReadFile(tmp_ / "cli.err"),
            "A gapless album can hold at most 200 tracks: " + first + "\n");
  EXPECT_FALSE(fs::exists(program_ + "/go.sh"));
  EXPECT_TRUE(FilesIn(output_).empty());
  // One track fewer is a job.
  args.pop_back();
  args.push_back("--print");
  EXPECT_EQ(RunSplit(Cli(args), tmp_ / "cli.out", tmp_ / "cli.err"), 0)
      << ReadFile(tmp_ / "cli.err");
}

}  // namespace
}  // namespace dunefold::testing
