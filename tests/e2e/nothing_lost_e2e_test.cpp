// Jobs that a hostile user, a crash or a second program could turn against the user's
// files: switch lines with shell code in them, a job whose starter is killed, two
// program folders writing one output, gapless albums over links, empty outputs, and
// paths the tools cannot take. Source and bystander bytes are compared before and after.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "support/temp_folder.h"

namespace dunefold::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Notes each argument on a line of its own (a line break inside one shows as \n), then
// makes its output, the last argument.
constexpr const char* kRecordingLame =
    "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\" | sed ':a;N;$!ba;s/\\n/\\\\n/g'; done >> "
    "\"$0.args\"\n"
    "echo --- >> \"$0.args\"\nfor last; do :; done\nprintf 'ID3 made' > \"$last\"\n";

// Starts its output, then ticks in a bounded loop before it finishes the file; a tool
// that is ended stops ticking.
constexpr const char* kSlowLame =
    "#!/bin/sh\nfor last; do :; done\nprintf partial > \"$last\"\necho $$ >> \"$0.pids\"\n"
    "i=0\nwhile [ $i -lt 80 ]; do i=$((i + 1)); echo $i >> \"$0.ticks\"; sleep 0.1; done\n"
    "printf 'ID3 slow' > \"$last\"\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

class NothingLost : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingPrograms({"sh", "sed", "sox", "lame"});
    if (!missing.empty()) GTEST_SKIP() << "needs these Debian tools on PATH: " << missing;
    // A folder of running jobs of this test's own, as a user of its own would have.
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old != nullptr) oldRuntime_ = old;
    hadRuntime_ = old != nullptr;
    ::setenv("XDG_RUNTIME_DIR", tmp_.MakeFolder("runtime").c_str(), 1);
    fs::permissions(tmp_ / "runtime", fs::perms::owner_all);
    program_ = tmp_.MakeFolder("program");
    music_ = tmp_.MakeFolder("music");
    out_ = tmp_.MakeFolder("out");
    log_ = tmp_ / "tools.log";
  }
  void TearDown() override {
    if (hadRuntime_)
      ::setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
  }

  std::string Executable(const std::string& name, const std::string& text) {
    const std::string path = tmp_.Write("tools/" + name, text);
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  std::string Tone(const std::string& name, double seconds = 0.3) {
    const std::string path = music_ + "/" + name;
    EXPECT_TRUE(MakeTone(path, seconds, log_)) << LogText(log_);
    return path;
  }

  // dunefold-cli encode with the arguments, from this test's program folder, one unit at
  // a time unless the arguments say otherwise; standard output and error in files.
  int Encode(std::vector<std::string> args, const std::string& program = {}) {
    args.insert(args.begin(), {DUNEFOLD_CLI_PATH, "encode", "--program-folder",
                               program.empty() ? program_ : program});
    return RunSplit(args, tmp_ / "cli.out", tmp_ / "cli.err");
  }
  std::string Err() const { return ReadFile(tmp_ / "cli.err"); }

  // Starts dunefold-cli on the source with the slow stand-in LAME and returns its process
  // once the tool ticks; -1 (and a failure) when it does not come that far.
  int StartSlowJob(const std::string& lame, const std::string& source, const std::string& log) {
    const int cli =
        StartInOwnGroup({DUNEFOLD_CLI_PATH, "encode", "--program-folder", program_, "--jobs", "1",
                         "--tool", "lame=" + lame, "--output-folder", out_, source},
                        log);
    if (cli <= 0) return -1;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (ReadFile(lame + ".ticks").empty() && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ReadFile(lame + ".ticks").empty()) {
      ADD_FAILURE() << "the tool never started: " << LogText(log);
      ::kill(cli, SIGKILL);
      WaitForExit(cli);
      return -1;
    }
    return cli;
  }

  static std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }

  TempDir tmp_;
  std::string program_, music_, out_, log_;
  std::string oldRuntime_;
  bool hadRuntime_ = false;
};

struct SwitchCase {
  const char* line;
  std::vector<std::string> words;  // what LAME gets before the source and the output
};

class SwitchLineWords : public NothingLost, public ::testing::WithParamInterface<SwitchCase> {};

// Nothing in a switch line runs as a command, one unit at a time and several: each word
// reaches LAME as one argument, and no bystander file is made or touched.
TEST_P(SwitchLineWords, EachWordReachesLameAndNothingRuns) {
  const auto& c = GetParam();
  const std::string lame = Executable("lame", kRecordingLame);
  const std::string source = Tone("a.wav");
  const std::string bytes = ReadFile(source);
  for (const char* jobs : {"1", "2"}) {
    fs::remove(lame + ".args");
    fs::remove(out_ + "/a.mp3");
    const int status = Encode({"--jobs", jobs, "--switches", c.line, "--tool", "lame=" + lame,
                               "--output-folder", out_, source});
    ASSERT_EQ(status, 0) << c.line << "\n" << Err();
    std::vector<std::string> expected = c.words;
    expected.push_back(source);
    std::vector<std::string> got = Lines(ReadFile(lame + ".args"));
    ASSERT_FALSE(got.empty()) << c.line;
    EXPECT_EQ(got.back(), "---");
    got.pop_back();
    ASSERT_FALSE(got.empty());
    got.pop_back();  // the hidden name the output is made under
    EXPECT_EQ(got, expected) << c.line << " with --jobs " << jobs;
    EXPECT_EQ(ReadFile(out_ + "/a.mp3"), "ID3 made");
    EXPECT_TRUE(ReadFile(source) == bytes);
    for (const char* bystander : {"x", "y", "z", "tee"}) {
      EXPECT_FALSE(fs::exists(program_ + "/" + bystander)) << bystander << " made by " << c.line;
      EXPECT_FALSE(fs::exists(program_ + "/jobs/" + bystander)) << bystander;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, SwitchLineWords,
    ::testing::Values(SwitchCase{"-V 2 | tee", {"-V", "2", "|", "tee"}},
                      SwitchCase{"-V 2; touch x", {"-V", "2;", "touch", "x"}},
                      SwitchCase{"$(touch y)", {"$(touch", "y)"}},
                      SwitchCase{"-V 2 > z", {"-V", "2", ">", "z"}},
                      SwitchCase{"-V 2 # x", {"-V", "2", "#", "x"}},
                      SwitchCase{"--tt \"it's `touch x`\" --ta 'a  b' \\$HOME 100%",
                                 {"--tt", "it's `touch x`", "--ta", "a  b", "$HOME", "100%"}},
                      SwitchCase{"--tc 'two\nlines' ''", {"--tc", "two\\nlines", ""}}));

TEST_F(NothingLost, SwitchLineWithAnOpenQuoteStopsTheJob) {
  const std::string source = Tone("a.wav");
  EXPECT_EQ(Encode({"--switches", "-V 2 --tt \"x", "--output-folder", out_, source}), 1);
  EXPECT_EQ(Err(), "The switch line has an unmatched quote: -V 2 --tt \"x\n");
  EXPECT_EQ(Names(out_), std::set<std::string>{});
}

// A switch line saved by the desktop program is the same words.
TEST_F(NothingLost, SavedSwitchLineIsWordsToo) {
  const std::string lame = Executable("lame", kRecordingLame);
  tmp_.Write("program/dunefold.ini", "[Control Data]\r\nfrmMain.cmbPreset.Value=-V 2; touch x\r\n");
  const std::string source = Tone("a.wav");
  ASSERT_EQ(Encode({"--jobs", "1", "--tool", "lame=" + lame, "--output-folder", out_, source}), 0)
      << Err();
  const auto got = Lines(ReadFile(lame + ".args"));
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 4),
            (std::vector<std::string>{"-V", "2;", "touch", "x"}));
  EXPECT_FALSE(fs::exists(program_ + "/x"));
}

// A job ends with the program that started and follows it, even one killed outright:
// the tool stops, no file takes the output's name, and the next job is not overwritten.
TEST_F(NothingLost, JobEndsWhenItsStarterIsKilled) {
  const std::string lame = Executable("slow lame", kSlowLame);
  const std::string source = Tone("a.wav");
  const int cli = StartSlowJob(lame, source, tmp_ / "cli.log");
  ASSERT_GT(cli, 0);
  ::kill(cli, SIGKILL);
  EXPECT_EQ(WaitForExit(cli), 128 + SIGKILL);

  // The tool stops ticking within moments.
  std::string ticks;
  const auto stopDeadline = Clock::now() + std::chrono::seconds(5);
  do {
    ticks = ReadFile(lame + ".ticks");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  } while (ticks != ReadFile(lame + ".ticks") && Clock::now() < stopDeadline);
  EXPECT_EQ(ticks, ReadFile(lame + ".ticks")) << "the tool still runs";
  EXPECT_LT(Lines(ticks).size(), 80u);

  // The next job runs once the ended one has cleaned up (nothing left blocks it), and its
  // file stays as it made it.
  const std::string recording = Executable("lame", kRecordingLame);
  int next = 1;
  for (int attempt = 0; attempt < 50 && next != 0; ++attempt) {
    next = Encode({"--jobs", "1", "--tool", "lame=" + recording, "--output-folder", out_, source});
    if (next != 0) {
      ASSERT_EQ(Err(), "dunefold-cli: A running job is writing " + out_ + "/a.mp3\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ASSERT_EQ(next, 0) << Err();
  EXPECT_EQ(ReadFile(out_ + "/a.mp3"), "ID3 made");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(ReadFile(out_ + "/a.mp3"), "ID3 made");
  EXPECT_EQ(Names(out_), std::set<std::string>{"a.mp3"});
}

// Jobs of two program folders see each other's outputs.
TEST_F(NothingLost, JobsOfTwoProgramFoldersNeverWriteOneOutput) {
  const std::string lame = Executable("slow lame", kSlowLame);
  const std::string source = Tone("a.wav");
  const int first = StartSlowJob(lame, source, tmp_ / "first.log");
  ASSERT_GT(first, 0);
  const std::string other = tmp_.MakeFolder("other program");
  EXPECT_EQ(Encode({"--overwrite", "--output-folder", out_, source}, other), 1);
  EXPECT_EQ(Err(), "dunefold-cli: A running job is writing " + out_ + "/a.mp3\n");
  EXPECT_EQ(WaitForExit(first), 0) << LogText(tmp_ / "first.log");
  EXPECT_EQ(ReadFile(out_ + "/a.mp3"), "ID3 slow");
}

// A gapless album with --overwrite replaces a link at an output's name rather than
// writing through it, and an album cut short leaves the old files as they were.
TEST_F(NothingLost, GaplessOverwriteKeepsWhatTheLinksLeadToAndOldFilesOnInterruption) {
  const std::string precious = tmp_.Write("precious.txt", "keep me");
  fs::create_symlink(precious, out_ + "/t1.mp3");
  const std::string t1 = Tone("t1.wav");
  const std::string t2 = Tone("t2.wav");
  tmp_.Write("out/t2.mp3", "old t2");
  ASSERT_EQ(Encode({"--nogap", "--overwrite", "--output-folder", out_, t1, t2}), 0) << Err();
  EXPECT_EQ(ReadFile(precious), "keep me");
  EXPECT_FALSE(fs::is_symlink(out_ + "/t1.mp3"));
  EXPECT_GT(fs::file_size(out_ + "/t1.mp3"), 1000u);
  EXPECT_NE(ReadFile(out_ + "/t2.mp3"), "old t2");
  EXPECT_EQ(Names(out_), (std::set<std::string>{"t1.mp3", "t2.mp3"}));

  // A LAME that has made part of the album when the job is ended.
  const std::string slow = Executable(
      "slow gapless lame",
      "#!/bin/sh\nwhile [ $# -gt 1 ]; do [ \"$1\" = --nogapout ] && dir=$2; shift; done\n"
      "printf partial > \"$dir/t1.mp3\"\necho $$ >> \"$0.pids\"\nexec sleep 600\n");
  tmp_.Write("out/t1.mp3", "old t1");
  tmp_.Write("out/t2.mp3", "old t2");
  const int cli =
      StartInOwnGroup({DUNEFOLD_CLI_PATH, "encode", "--program-folder", program_, "--nogap",
                       "--overwrite", "--tool", "lame=" + slow, "--output-folder", out_, t1, t2},
                      tmp_ / "cli.log");
  ASSERT_GT(cli, 0);
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (ReadFile(slow + ".pids").empty() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ::kill(cli, SIGTERM);
  EXPECT_EQ(WaitForExit(cli), 143) << LogText(tmp_ / "cli.log");
  EXPECT_EQ(ReadFile(out_ + "/t1.mp3"), "old t1");
  EXPECT_EQ(ReadFile(out_ + "/t2.mp3"), "old t2");
  EXPECT_EQ(Names(out_), (std::set<std::string>{"t1.mp3", "t2.mp3"}));
}

// A full disk in the middle of a gapless album leaves the old files as they were and no
// half-made file behind.
TEST_F(NothingLost, FullDiskMidAlbumKeepsTheOldFiles) {
  const std::string disk = tmp_.MakeFolder("small disk");
  const bool onCi = std::getenv("CI") != nullptr && std::string(std::getenv("CI")) == "true";
  if (::geteuid() != 0 || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
    if (onCi) FAIL() << "CI runs as root and must be able to mount a small tmpfs";
    GTEST_SKIP() << "mounting a small tmpfs needs root";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};
  const std::string t1 = Tone("t1.wav", 4.0);
  const std::string t2 = Tone("t2.wav", 4.0);
  tmp_.Write("small disk/t1.mp3", "old t1");
  tmp_.Write("small disk/t2.mp3", "old t2");
  // About 40 KB stay free: less than either track's MP3.
  tmp_.Write("small disk/filler", std::string(200 * 1024, 'f'));
  for (const char* jobs : {"1", "2"}) {
    EXPECT_EQ(Encode({"--nogap", "--overwrite", "--jobs", jobs, "--output-folder", disk, t1, t2}),
              1)
        << Err();
    EXPECT_EQ(ReadFile(disk + "/t1.mp3"), "old t1");
    EXPECT_EQ(ReadFile(disk + "/t2.mp3"), "old t2");
    EXPECT_EQ(Names(disk), (std::set<std::string>{"filler", "t1.mp3", "t2.mp3"}));
  }
  // One file at a time too.
  EXPECT_EQ(Encode({"--overwrite", "--jobs", "1", "--output-folder", disk, t1}), 1) << Err();
  EXPECT_EQ(ReadFile(disk + "/t1.mp3"), "old t1");
  EXPECT_EQ(Names(disk), (std::set<std::string>{"filler", "t1.mp3", "t2.mp3"}));
}

// An output that a tool left empty, or did not make, is a failure, in a plain job and in
// a gapless album (where the good tracks still take their names).
TEST_F(NothingLost, EmptyOutputsAreFailures) {
  const std::string touching =
      Executable("touching lame", "#!/bin/sh\nfor last; do :; done\n: > \"$last\"\n");
  const std::string source = Tone("a.wav");
  EXPECT_EQ(Encode({"--jobs", "1", "--tool", "lame=" + touching, "--output-folder", out_, source}),
            1);
  EXPECT_NE(Err().find("1 file: 0 done, 1 failed\n" + source + "\n"), std::string::npos) << Err();
  EXPECT_EQ(Names(out_), std::set<std::string>{});

  // Real LAME on a WAV that holds no audio makes an empty MP3 and says nothing wrong.
  const std::string good1 = Tone("g1.wav");
  const std::string bad = tmp_.Write("music/g2.wav", std::string(64, '\x07'));
  const std::string good3 = Tone("g3.wav");
  EXPECT_EQ(Encode({"--nogap", "--output-folder", out_, good1, bad, good3}), 1);
  const std::string err = Err();
  EXPECT_NE(err.find(" failed\n" + bad + "\n"), std::string::npos) << err;
  EXPECT_EQ(err.find(good1 + "\n"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(out_ + "/g2.mp3"));
  EXPECT_GT(fs::file_size(out_ + "/g1.mp3"), 1000u);
  EXPECT_GT(fs::file_size(out_ + "/g3.mp3"), 1000u);
}

// Checks before the job starts: an output that is a folder, an empty output folder, a
// name whose hidden working name the system cannot take.
TEST_F(NothingLost, OutputPathsThatCannotBeMadeStopTheJobFirst) {
  const std::string source = Tone("a.wav");
  fs::create_directory(out_ + "/a.mp3");
  EXPECT_EQ(Encode({"--overwrite", "--output-folder", out_, source}), 1);
  EXPECT_EQ(Err(), "The output file is a folder: " + out_ + "/a.mp3\n");

  // An empty output folder means beside the source, never the root folder.
  const std::string lame = Executable("lame", kRecordingLame);
  ASSERT_EQ(Encode({"--tool", "lame=" + lame, "--output-folder", "", source}), 0) << Err();
  EXPECT_EQ(ReadFile(music_ + "/a.mp3"), "ID3 made");
  EXPECT_FALSE(fs::exists("/a.mp3"));

  // A name at the system's limit is made under a hidden name no longer than its own, in a
  // job of one unit at a time and in one of several.
  const std::string longName = std::string(251, 'n');
  const std::string longSource = Tone(longName + ".wav");
  for (const char* jobs : {"1", "2"}) {
    fs::remove(out_ + "/" + longName + ".mp3");
    ASSERT_EQ(
        Encode({"--jobs", jobs, "--tool", "lame=" + lame, "--output-folder", out_, longSource}), 0)
        << Err();
    EXPECT_EQ(ReadFile(out_ + "/" + longName + ".mp3"), "ID3 made");
    EXPECT_EQ(Names(out_), (std::set<std::string>{"a.mp3", longName + ".mp3"}));
  }
  // One byte more is no name the system takes.
  const std::string tooLong = std::string(252, 'n');
  fs::create_directory(tmp_ / "music/x");
  EXPECT_EQ(Encode({"--tool", "lame=" + lame, "--output-folder", out_,
                    tmp_.Write("music/x/" + tooLong + ".wv", "wvpk")}),
            1);
  EXPECT_EQ(Err(),
            "The output path is too long for this system: " + out_ + "/" + tooLong + ".mp3\n");
}

// The result file is the one the program chose: an inherited DUNEFOLD_RESULT names
// another file, which stays as it was. A failed source with a line break in its name is
// one entry.
TEST_F(NothingLost, InheritedResultNameAndLineBreaksInNames) {
  const std::string victim = tmp_.Write("victim.txt", "mine");
  ::setenv("DUNEFOLD_RESULT", victim.c_str(), 1);
  const std::string failing = Executable("failing lame", "#!/bin/sh\nexit 3\n");
  const std::string source = Tone("two\nlines.wav");
  const int status =
      Encode({"--jobs", "1", "--tool", "lame=" + failing, "--output-folder", out_, source});
  ::unsetenv("DUNEFOLD_RESULT");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadFile(victim), "mine");
  EXPECT_NE(Err().find("1 file: 0 done, 1 failed\n" + music_ + "/two\\nlines.wav\n"),
            std::string::npos)
      << Err();
}

}  // namespace
}  // namespace dunefold::testing
