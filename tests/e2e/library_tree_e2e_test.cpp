// A library converted as a tree with dunefold-cli and the real tools, then kept up to
// date: the same tree in MP3, two albums' 01.wav apart, the cover beside the tracks,
// and a re-run that redoes only what changed, with the files no source leads to listed
// and left.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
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

class LibraryTree : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingPrograms({"sh", "sox", "lame", "flac"});
    if (!missing.empty()) GTEST_SKIP() << "needs these Debian tools on PATH: " << missing;
    log_ = tmp_ / "tools.log";
    program_ = tmp_.MakeFolder("program");
    // Stand-ins that note each call and hand it to the real tool.
    for (const char* tool : {"lame", "flac"}) {
      const std::string path =
          tmp_.Write("tools/" + std::string(tool), "#!/bin/sh\necho \"$0\" >>'" + (tmp_ / "calls") +
                                                       "'\nexec " + tool + " \"$@\"\n");
      fs::permissions(path, fs::perms::owner_all);
    }
  }

  // A WAV tone of its own length under the library, or a FLAC of one.
  void Source(const std::string& relative, double seconds) {
    ASSERT_TRUE(MakeSource(tmp_ / ("Music/FLAC/" + relative), seconds, tmp_ / "scratch.wav", log_))
        << LogText(log_);
  }

  int Update() {
    fs::remove(tmp_ / "calls");
    return RunSplit(
        {DUNEFOLD_CLI_PATH, "encode", "--program-folder", program_, "--switches", "-V 2", "--jobs",
         "2", "--tool", "lame=" + (tmp_ / "tools/lame"), "--tool", "flac=" + (tmp_ / "tools/flac"),
         "--recursive", "--update", "--output-folder", tmp_ / "Music/MP3", tmp_ / "Music/FLAC"},
        tmp_ / "cli.out", tmp_ / "cli.err");
  }
  std::string Err() const { return ReadFile(tmp_ / "cli.err"); }
  std::size_t ToolCalls() const {
    const std::string calls = ReadFile(tmp_ / "calls");
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), '\n'));
  }

  // Every file under the output folder, by its path there, with its time.
  std::map<std::string, fs::file_time_type> Outputs() const {
    std::map<std::string, fs::file_time_type> files;
    const fs::path root = tmp_.path() / "Music/MP3";
    if (!fs::exists(root)) return files;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file())
        files[fs::relative(e.path(), root).generic_string()] = e.last_write_time();
    return files;
  }

  TempDir tmp_;
  std::string log_, program_;
};

TEST_F(LibraryTree, TheTreeIsKeptAndARunAgainRedoesOnlyWhatChanged) {
  Source("Abba/Gold/01.wav", 1.0);
  Source("Abba/Gold/02 Name.flac", 1.25);
  Source("Zed/Live/01.wav", 1.5);  // the same name as Gold's first track
  Source("single.wav", 0.75);
  tmp_.Write("Music/FLAC/Abba/Gold/folder.jpg", "JPEG");

  struct Step {
    const char* what;
    std::function<void()> change;
    std::string summary;
    std::size_t toolCalls;  // LAME and decoders started
    std::set<std::string> redone;
  };
  const std::vector<Step> steps = {
      {"first run: every file is new",
       [] {},
       "4 files: 4 new, 0 changed, 0 up to date\n",
       5,
       {"FLAC/Abba/Gold/01.mp3", "FLAC/Abba/Gold/02 Name.mp3", "FLAC/Zed/Live/01.mp3",
        "FLAC/single.mp3", "FLAC/Abba/Gold/folder.jpg"}},
      {"nothing changed: no tool starts",
       [] {},
       "4 files: 0 new, 0 changed, 4 up to date\n",
       0,
       {}},
      {"a source changed, an album added, an old output left without a source",
       [this] {
         fs::last_write_time(tmp_.path() / "Music/FLAC/Zed/Live/01.wav",
                             fs::file_time_type::clock::now() + std::chrono::seconds(5));
         Source("Zed/Studio/01.wav", 0.5);
         tmp_.Write("Music/MP3/FLAC/Zed/Gone/01.mp3", "from a removed album");
       },
       "5 files: 1 new, 1 changed, 3 up to date\n1 MP3 file under the output folder without a "
       "source any more (left alone):\n" +
           (tmp_ / "Music/MP3/FLAC/Zed/Gone/01.mp3") + "\n",
       2,
       {"FLAC/Zed/Live/01.mp3", "FLAC/Zed/Studio/01.mp3"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const auto before = Outputs();
    ASSERT_EQ(Update(), 0) << Err();
    EXPECT_TRUE(Err().ends_with(step.summary)) << Err();
    EXPECT_EQ(ToolCalls(), step.toolCalls) << ReadFile(tmp_ / "calls");
    std::set<std::string> redone;
    for (const auto& [path, time] : Outputs()) {
      const auto was = before.find(path);
      if (was == before.end() || was->second != time) redone.insert(path);
    }
    EXPECT_EQ(redone, step.redone);
  }

  // The MP3s are LAME's own, each the length of its source.
  const std::string mp3 = tmp_ / "Music/MP3/FLAC/";
  const std::vector<std::pair<std::string, double>> lengths = {
      {"Abba/Gold/01.mp3", 1.0}, {"Abba/Gold/02 Name.mp3", 1.25}, {"Zed/Live/01.mp3", 1.5}};
  for (const auto& [path, seconds] : lengths) {
    const auto decoded = DecodedSeconds(mp3 + path, tmp_ / "check.wav", log_);
    ASSERT_TRUE(decoded) << path << LogText(log_);
    EXPECT_NEAR(*decoded, seconds, 0.1) << path;
  }
  EXPECT_EQ(ReadFile(mp3 + "Abba/Gold/folder.jpg"), "JPEG");
  EXPECT_EQ(ReadFile(mp3 + "Zed/Gone/01.mp3"), "from a removed album");
}

// Gapless, each folder its own album: every album's MP3s in its place in the tree, one
// unit at a time and several.
TEST_F(LibraryTree, GaplessAlbumsPerFolderLandInTheirPlaces) {
  Source("Abba/Gold/01.wav", 0.5);
  Source("Abba/Gold/02.wav", 0.5);
  Source("Zed/Live/01.wav", 0.5);
  for (const char* jobs : {"1", "2"}) {
    fs::remove_all(tmp_ / "Music/MP3");
    const int status = RunSplit({DUNEFOLD_CLI_PATH, "encode", "--program-folder", program_,
                                 "--jobs", jobs, "--recursive", "--nogap", "--album-per-folder",
                                 "--output-folder", tmp_ / "Music/MP3", tmp_ / "Music/FLAC"},
                                tmp_ / "cli.out", tmp_ / "cli.err");
    EXPECT_EQ(status, 0) << Err();
    std::set<std::string> made;
    for (const auto& [name, time] : Outputs()) made.insert(name);
    EXPECT_EQ(made, (std::set<std::string>{"FLAC/Abba/Gold/01.mp3", "FLAC/Abba/Gold/02.mp3",
                                           "FLAC/Zed/Live/01.mp3"}))
        << "with --jobs " << jobs;
    for (const auto& name : made)
      EXPECT_GT(fs::file_size(tmp_ / ("Music/MP3/" + name)), 1000u) << name;
  }
}

// Each worker makes its files in a hidden folder beside them; when it moves on to the
// next album's folder, the one it leaves goes too, also when its files took their names
// before (a LAME that takes over a second lets each file take its name at once).
TEST_F(LibraryTree, WorkersLeaveNoHiddenFolderInTheAlbumsTheyLeave) {
  for (const char* track : {"Abba/Gold/01.wav", "Abba/Gold/02.wav", "Abba/Gold/03.wav",
                            "Zed/Live/01.wav", "Zed/Live/02.wav"})
    Source(track, 0.25);
  const std::string slowLame = tmp_.Write(
      "tools/slow lame", "#!/bin/sh\nsleep 1.2\nexec '" + (tmp_ / "tools/lame") + "' \"$@\"\n");
  fs::permissions(slowLame, fs::perms::owner_all);
  const int status = RunSplit({DUNEFOLD_CLI_PATH, "encode", "--program-folder", program_, "--jobs",
                               "2", "--tool", "lame=" + slowLame, "--recursive", "--output-folder",
                               tmp_ / "Music/MP3", tmp_ / "Music/FLAC"},
                              tmp_ / "cli.out", tmp_ / "cli.err");
  ASSERT_EQ(status, 0) << Err();
  std::string hidden;
  for (const auto& e : fs::recursive_directory_iterator(tmp_.path() / "Music/MP3"))
    if (e.path().filename().string().starts_with(".")) hidden += e.path().string() + "\n";
  EXPECT_EQ(hidden, "");
  EXPECT_EQ(Outputs().size(), 5u);
}

struct UntaggedCase {
  const char* name;
  const char* jobs;
  bool interrupted;  // the job is stopped while it tags, else the tag tool fails
};

void PrintTo(const UntaggedCase& c, std::ostream* os) { *os << c.name; }

class UntaggedOutput : public LibraryTree, public ::testing::WithParamInterface<UntaggedCase> {};

// An MP3 whose tag step failed, or was cut off when the job was stopped, stays as LAME
// made it, but it is not done: the next run that redoes what changed redoes it, rather
// than take it for up to date because it is newer than its source.
TEST_P(UntaggedOutput, IsRedoneByTheNextRun) {
  const UntaggedCase& c = GetParam();
  Source("Abba/Gold/01.wav", 0.25);
  const std::string mp3 = tmp_ / "Music/MP3/FLAC/Abba/Gold/01.mp3";
  const std::string started = tmp_ / "tag started";
  const std::string badTag = tmp_.Write(
      "tools/bad tag", c.interrupted ? "#!/bin/sh\n: >'" + started + "'\nexec sleep 600\n"
                                     : std::string("#!/bin/sh\nexit 1\n"));
  const std::string goodTag = tmp_.Write("tools/good tag",
                                         "#!/bin/sh\nfor last in \"$@\"; do :; done\n"
                                         "printf '%s\\n' \"$last\" >>\"$0.log\"\n");
  fs::permissions(badTag, fs::perms::owner_all);
  fs::permissions(goodTag, fs::perms::owner_all);
  const auto args = [&](const std::string& tag) {
    return std::vector<std::string>{DUNEFOLD_CLI_PATH,
                                    "encode",
                                    "--program-folder",
                                    program_,
                                    "--jobs",
                                    c.jobs,
                                    "--tag",
                                    "--tool",
                                    "tag=" + tag,
                                    "--recursive",
                                    "--update",
                                    "--output-folder",
                                    tmp_ / "Music/MP3",
                                    tmp_ / "Music/FLAC"};
  };

  if (c.interrupted) {
    const int cli = StartInOwnGroup(args(badTag), tmp_ / "cli.err");
    ASSERT_GT(cli, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(started) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool tagging = fs::exists(started);
    ::kill(cli, SIGTERM);
    EXPECT_EQ(WaitForExit(cli), 143) << Err();
    ::kill(-cli, SIGKILL);  // whatever might be left of the group
    ASSERT_TRUE(tagging) << Err();
  } else {
    EXPECT_EQ(RunSplit(args(badTag), tmp_ / "cli.out", tmp_ / "cli.err"), 1) << Err();
  }
  // LAME's MP3 stays.
  const auto kept = DecodedSeconds(mp3, tmp_ / "check.wav", log_);
  ASSERT_TRUE(kept) << Err();
  EXPECT_NEAR(*kept, 0.25, 0.1);

  EXPECT_EQ(RunSplit(args(goodTag), tmp_ / "cli.out", tmp_ / "cli.err"), 0) << Err();
  EXPECT_TRUE(Err().ends_with("1 file: 0 new, 1 changed, 0 up to date\n")) << Err();
  EXPECT_EQ(ReadFile(goodTag + ".log"), mp3 + "\n");
}

INSTANTIATE_TEST_SUITE_P(TagSteps, UntaggedOutput,
                         ::testing::Values(UntaggedCase{"FailedOneAtATime", "1", false},
                                           UntaggedCase{"FailedInAWorker", "2", false},
                                           UntaggedCase{"InterruptedOneAtATime", "1", true},
                                           UntaggedCase{"InterruptedInAWorker", "2", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A source dated ahead of the clock (copied from a machine whose clock runs fast) gives
// an MP3 that takes its time, not one older than it: the next run leaves it, one unit at
// a time and several, tagged (a tag tool rewrites the file) or not, gapless or not.
TEST_F(LibraryTree, ASourceDatedAheadOfTheClockIsNotRedoneAtEveryRun) {
  Source("Abba/Gold/01.wav", 0.25);
  fs::last_write_time(tmp_.path() / "Music/FLAC/Abba/Gold/01.wav",
                      fs::file_time_type::clock::now() + std::chrono::hours(1));
  const std::string tag =
      tmp_.Write("tools/tag", "#!/bin/sh\nfor last in \"$@\"; do :; done\ntouch \"$last\"\n");
  fs::permissions(tag, fs::perms::owner_all);
  const std::vector<std::vector<std::string>> variants = {
      {},
      {"--tag", "--tool", "tag=" + tag},
      {"--nogap"},
      {"--nogap", "--tag", "--tool", "tag=" + tag}};
  for (const char* jobs : {"1", "2"}) {
    for (const auto& variant : variants) {
      SCOPED_TRACE(std::string("--jobs ") + jobs + (variant.empty() ? "" : " " + variant[0]) +
                   (variant.size() > 1 ? " " + variant[1] : ""));
      fs::remove_all(tmp_ / "Music/MP3");
      std::vector<std::string> args = {
          DUNEFOLD_CLI_PATH, "encode",   "--program-folder", program_,          "--jobs", jobs,
          "--recursive",     "--update", "--output-folder",  tmp_ / "Music/MP3"};
      args.insert(args.end(), variant.begin(), variant.end());
      args.push_back(tmp_ / "Music/FLAC");
      ASSERT_EQ(RunSplit(args, tmp_ / "cli.out", tmp_ / "cli.err"), 0) << Err();
      EXPECT_TRUE(Err().ends_with("1 file: 1 new, 0 changed, 0 up to date\n")) << Err();
      ASSERT_EQ(RunSplit(args, tmp_ / "cli.out", tmp_ / "cli.err"), 0) << Err();
      EXPECT_EQ(Err(), "1 file: 0 new, 0 changed, 1 up to date\n");
    }
  }
}

TEST_F(LibraryTree, WithoutSubFoldersTheDesignedFlatJobStays) {
  Source("Abba/Gold/01.wav", 0.5);
  Source("Zed/Live/01.wav", 0.5);
  const int status =
      RunSplit({DUNEFOLD_CLI_PATH, "encode", "--program-folder", program_, "--output-folder",
                tmp_ / "Music/MP3", tmp_ / "Music/FLAC/Abba/Gold", tmp_ / "Music/FLAC/Zed/Live"},
               tmp_ / "cli.out", tmp_ / "cli.err");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Err(),
            "Two sources would write the same output file: " + (tmp_ / "Music/MP3/01.mp3") + "\n");
}

}  // namespace
}  // namespace dunefold::testing
