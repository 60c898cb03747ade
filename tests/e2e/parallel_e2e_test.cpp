// Jobs that run several units at once, with dunefold-cli and the real tools: the same
// files as one at a time, failures told in list order with their logs kept, an
// interruption that ends every tool and leaves no part of a file, and a result file
// that a front end can read.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "jobs/job_files.h"
#include "support/temp_folder.h"

namespace dunefold::testing {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    auto end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

class ParallelJob : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingPrograms({"sh", "sox", "lame", "flac"});
    if (!missing.empty()) GTEST_SKIP() << "needs these Debian tools on PATH: " << missing;
    sources_ = tmp_.MakeFolder("Sources & 'x' 100%");
    program_ = tmp_.MakeFolder("program $P");
    log_ = tmp_ / "tools.log";
  }

  // A WAV tone of its own length (so that every output differs), or a FLAC of it;
  // a broken FLAC stops a third of the way in.
  std::string Source(const std::string& name, double seconds) {
    const std::string path = sources_ + "/" + name;
    const bool flac = name.ends_with(".flac");
    const std::string wav = flac ? tmp_ / (name + ".wav") : path;
    EXPECT_TRUE(MakeTone(wav, seconds, log_)) << LogText(log_);
    if (flac) {
      EXPECT_EQ(RunLogged({"flac", "-s", "-f", "-o", path, wav}, log_), 0) << LogText(log_);
      if (name.find("broken") != std::string::npos) fs::resize_file(path, fs::file_size(path) / 3);
    }
    return path;
  }

  std::string Executable(const std::string& name, const std::string& text) {
    const std::string path = tmp_.Write("tools/" + name, text);
    fs::permissions(path, fs::perms::owner_all);
    return path;
  }

  // Runs dunefold-cli; its standard output and error land in cli.out and cli.err.
  int Cli(std::vector<std::string> args) {
    args.insert(args.begin(), DUNEFOLD_CLI_PATH);
    return RunSplit(args, tmp_ / "cli.out", tmp_ / "cli.err");
  }
  std::string Out() const { return ReadFile(tmp_ / "cli.out"); }
  std::string Err() const { return ReadFile(tmp_ / "cli.err"); }
  std::string Jobs() const { return program_ + "/jobs"; }

  std::vector<std::string> EncodeArgs(const std::string& output, unsigned jobs) const {
    return {
        "encode", "--program-folder",  program_, "--output-folder", output, "--switches", "-V 2",
        "--jobs", std::to_string(jobs)};
  }

  TempDir tmp_;
  std::string sources_, program_, log_;
};

class SameFiles : public ParallelJob, public ::testing::WithParamInterface<unsigned> {};

// Including more workers than units.
TEST_P(SameFiles, AsOneAtATimeWithALineAsEachUnitStartsAndEnds) {
  const std::vector<std::string> names = {"01 a.wav", "02 b.flac", "03 c's.wav", "04 d.wav",
                                          "05 e & f.flac"};
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < names.size(); ++i)
    paths.push_back(Source(names[i], 1.0 + 0.25 * static_cast<double>(i)));
  const std::string one = tmp_ / "one";
  const std::string many = tmp_ / "many";

  std::vector<std::string> args = EncodeArgs(one, 1);
  args.insert(args.end(), paths.begin(), paths.end());
  ASSERT_EQ(Cli(args), 0) << Err();
  args = EncodeArgs(many, GetParam());
  args.insert(args.end(), paths.begin(), paths.end());
  ASSERT_EQ(Cli(args), 0) << Err();

  ASSERT_EQ(Names(one).size(), names.size());
  EXPECT_EQ(Names(many), Names(one));
  for (const auto& name : Names(one)) {
    EXPECT_TRUE(ReadFile(one + "/" + name) == ReadFile(many + "/" + name)) << name << " differs";
  }
  // One line as each unit starts and one as it ends, whatever the order; the tools
  // themselves wrote to logs, which went when their units went well.
  std::multiset<std::string> lines;
  for (const auto& line : SplitLines(Out())) lines.insert(line.substr(0, line.rfind("  ")));
  std::multiset<std::string> expected;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string n = "[" + std::to_string(i + 1) + "/5] ";
    expected.insert(n + "started " + names[i]);
    expected.insert(n + "done    " + names[i]);
  }
  EXPECT_EQ(lines, expected) << Out();
  EXPECT_TRUE(Err().ends_with("5 files: 5 done, 0 failed\n")) << Err();
  EXPECT_EQ(Names(Jobs()), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Workers, SameFiles, ::testing::Values(2u, 3u, 16u));

// A worker holds each file it made in a hidden folder of its own and gives the held files
// their names together. Driven here through the job's own functions, so that a name
// that cannot be given shows every time: that unit fails with its reason in its log,
// the others take their names (a link in the way replaced, never written through), and
// a folder the worker left goes while the one it works in stays.
TEST_F(ParallelJob, HeldFilesTakeTheirNamesTogetherAndANameThatCannotBeGivenFailsItsUnit) {
  const std::string source = Source("a.wav", 0.5);
  ASSERT_EQ(Cli({"encode", "--print", "--jobs", "2", "--program-folder", program_, source}), 0)
      << Err();
  const std::string script = Out();
  const std::size_t units = script.find("\nlabel_1=");
  ASSERT_NE(units, std::string::npos) << script;
  const std::string out = tmp_.MakeFolder("out");
  const std::string target = tmp_.Write("elsewhere/target.mp3", "mine");
  tmp_.MakeFolder("out/one/b.mp3");  // a folder where the second file's name would go
  tmp_.MakeFolder("out/two");
  fs::create_symlink(target, out + "/one/a.mp3");
  const std::string harness = script.substr(0, units + 1) + R"SH(
set -u
job=$1/job.sh state=$1/state line_format='[%1d/3]' progress_file=$1/job.progress
mkdir -p "$state"
label_1='a.wav' label_2='b.wav' label_3='c.wav'
batch=1 stage_dir=$1/out/two/.dunefold-$$-1
mkdir "$1/out/one/.dunefold-$$-1" "$stage_dir"
printf A >"$1/out/one/.dunefold-$$-1/a.mp3"
printf B >"$1/out/one/.dunefold-$$-1/b.mp3"
printf C >"$stage_dir/c.mp3"
pending=3
hp_1=$1/out/one/.dunefold-$$-1/a.mp3 ho_1=$1/out/one/a.mp3 hu_1=1 hn_1=1 hf_1=1 hb_1=0 hs_1=2 hx_1= hsrc_1=/src/a.wav
hp_2=$1/out/one/.dunefold-$$-1/b.mp3 ho_2=$1/out/one/b.mp3 hu_2=2 hn_2=2 hf_2=1 hb_2=0 hs_2=3 hx_2= hsrc_2=/src/b.wav
hp_3=$stage_dir/c.mp3 ho_3=$1/out/two/c.mp3 hu_3=3 hn_3=3 hf_3=1 hb_3=0 hs_3=1 hx_3= hsrc_3=/src/c.wav
place_units
echo "pending $pending"
ls -a "$1/out/one" "$1/out/two"
)SH";
  const std::string harnessPath = tmp_.Write("harness.sh", harness);
  ASSERT_EQ(RunSplit({"sh", harnessPath, tmp_.str()}, tmp_ / "h.out", tmp_ / "h.err"), 0)
      << ReadFile(tmp_ / "h.err");
  const std::string said = ReadFile(tmp_ / "h.out");
  EXPECT_NE(said.find("[1/3] done    a.wav  2 s\n"), std::string::npos) << said;
  EXPECT_NE(said.find("[2/3] FAILED  b.wav  see " + tmp_.str() + "/job.sh.2.log\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("[3/3] done    c.wav  1 s\n"), std::string::npos) << said;
  EXPECT_NE(said.find("pending 0\n"), std::string::npos) << said;

  EXPECT_FALSE(fs::is_symlink(out + "/one/a.mp3"));
  EXPECT_EQ(ReadFile(out + "/one/a.mp3"), "A");
  EXPECT_EQ(ReadFile(target), "mine") << "a link is replaced, never written through";
  EXPECT_TRUE(fs::is_directory(out + "/one/b.mp3"));
  EXPECT_TRUE(fs::is_empty(out + "/one/b.mp3"));
  EXPECT_EQ(ReadFile(out + "/two/c.mp3"), "C");
  EXPECT_EQ(Names(out + "/one"), (std::set<std::string>{"a.mp3", "b.mp3"}))
      << "the failed file and the folder the worker left are gone";
  std::set<std::string> two = Names(out + "/two");
  EXPECT_EQ(two.size(), 2u) << "the folder the worker works in stays until it ends";
  EXPECT_EQ(ReadFile(tmp_ / "state/1.status"), "1 0 2\n");
  EXPECT_EQ(ReadFile(tmp_ / "state/2.status"), "1 1 3\n/src/b.wav\n");
  EXPECT_EQ(ReadFile(tmp_ / "state/3.status"), "1 0 1\n");
  EXPECT_EQ(ReadFile(tmp_ / "job.sh.2.log"), "Cannot give " + out + "/one/b.mp3 its name\n");
  EXPECT_EQ(ReadFile(tmp_ / "job.progress"), "end 1 done\nend 2 failed\nend 3 done\n")
      << "a front end hears of each file's end once its name is given";
}

TEST_F(ParallelJob, FailedUnitsAreToldInListOrderAndKeepTheirLogs) {
  const std::vector<std::string> names = {"1 good.wav", "2 broken.flac", "3 good.wav",
                                          "4 broken.flac", "5 good.flac"};
  std::vector<std::string> paths;
  for (const auto& name : names) paths.push_back(Source(name, 1.0));
  const std::string out = tmp_ / "out";
  // The second broken file is the quicker to fail: units end in another order than
  // the list's.
  fs::resize_file(paths[3], 100);
  std::vector<std::string> args = EncodeArgs(out, 2);
  args.insert(args.end(), paths.begin(), paths.end());

  EXPECT_EQ(Cli(args), 1) << Err();

  EXPECT_TRUE(Err().ends_with("5 files: 3 done, 2 failed\n" + paths[1] + "\n" + paths[3] + "\n"))
      << Err();
  EXPECT_EQ(Names(out), (std::set<std::string>{"1 good.mp3", "3 good.mp3", "5 good.mp3"}));
  // Each failure names its log, and those logs alone stay.
  std::set<std::string> logs;
  for (const auto& line : SplitLines(Out())) {
    const auto see = line.find("  see ");
    if (line.find("] FAILED  ") == std::string::npos || see == std::string::npos) continue;
    const std::string log = line.substr(see + 6);
    EXPECT_EQ(fs::path(log).parent_path(), fs::path(Jobs())) << line;
    EXPECT_NE(ReadFile(log).find("flac"), std::string::npos) << log << ":\n" << ReadFile(log);
    logs.insert(fs::path(log).filename().string());
  }
  EXPECT_EQ(logs.size(), 2u) << Out();
  EXPECT_EQ(Names(Jobs()), logs);
}

// A go.sh run by hand, a second time too, keeps its logs and result with the leftovers of
// every ended job, under names of their own, where they are swept like those.
TEST_F(ParallelJob, TheJobRunByHandKeepsItsResultAndLogsInTheJobsFolder) {
  const std::string good = Source("good.wav", 1.0);
  const std::string bad = Source("bad.flac", 1.0);
  const std::string out = tmp_ / "out";
  fs::create_directories(out);
  std::vector<std::string> args = EncodeArgs(out, 2);
  args.insert(args.end(), {"--tool", "flac=" + (tmp_ / "no such flac"), "--print", good, bad});
  ASSERT_EQ(Cli(args), 0) << Err();
  const std::string script = program_ + "/go.sh";
  fs::rename(tmp_ / "cli.out", script);

  // From another folder, by a relative path, twice.
  const std::string elsewhere = tmp_.MakeFolder("elsewhere");
  for (int run = 0; run < 2; ++run) {
    const int status =
        RunSplit({"sh", "-c", "cd \"$1\" && sh ../'program $P'/go.sh", "sh", elsewhere},
                 tmp_ / "job.out", tmp_ / "job.err");
    EXPECT_EQ(status, 1) << ReadFile(tmp_ / "job.err");
  }
  EXPECT_EQ(Names(program_), (std::set<std::string>{"go.sh", "jobs"}));
  EXPECT_EQ(Names(elsewhere), std::set<std::string>{});
  const std::set<std::string> left = Names(program_ + "/jobs");
  ASSERT_EQ(left.size(), 4u) << "a log and a result for each run";
  for (const auto& name : left) {
    EXPECT_TRUE(name.starts_with("go-")) << name;
    EXPECT_TRUE(name.ends_with(".sh.2.log") || name.ends_with(".sh.result")) << name;
  }
  const std::string result = *std::find_if(
      left.begin(), left.end(), [](const std::string& n) { return n.ends_with(".result"); });
  const std::string job = program_ + "/jobs/" + result.substr(0, result.size() - 7);
  const std::vector<std::string> lines = SplitLines(ReadFile(program_ + "/jobs/" + result));
  ASSERT_EQ(lines.size(), 6u) << ReadFile(program_ + "/jobs/" + result);
  EXPECT_EQ(lines[0], "dunefold-result 1");
  EXPECT_EQ(lines[1].rfind("unit 1 done ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("unit 2 failed ", 0), 0u) << lines[2];
  EXPECT_TRUE(lines[2].ends_with(" " + job + ".2.log")) << lines[2];
  EXPECT_TRUE(fs::exists(job + ".2.log"));
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()),
            (std::vector<std::string>{"files 2", "failed 1", "status 1"}));

  // Swept like every ended job's leftovers once they are old.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 8);
  for (const auto& name : left) fs::last_write_time(program_ + "/jobs/" + name, old);
  SweepEndedJobs(program_ + "/jobs");
  EXPECT_EQ(Names(program_ + "/jobs"), std::set<std::string>{});
}

TEST_F(ParallelJob, SigtermEndsEveryToolAndLeavesNoPartOfAFile) {
  // Each stand-in LAME starts its output, notes its process id, and waits to be ended.
  const std::string lame =
      Executable("slow lame",
                 "#!/bin/sh\nfor last; do :; done\nprintf partial > \"$last\"\n"
                 "echo $$ >> \"$0.pids\"\nexec sleep 600\n");
  std::vector<std::string> paths;
  for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"}) paths.push_back(Source(name, 0.2));
  const std::string out = tmp_ / "out";
  std::vector<std::string> args = EncodeArgs(out, 3);
  args.insert(args.begin(), DUNEFOLD_CLI_PATH);
  args.insert(args.end(), {"--tool", "lame=" + lame});
  args.insert(args.end(), paths.begin(), paths.end());
  const int cli = StartInOwnGroup(args, tmp_ / "cli.log");
  ASSERT_GT(cli, 0);

  // Three units are under way once three tools noted themselves.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (SplitLines(ReadFile(lame + ".pids")).size() < 3 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::vector<std::string> pids = SplitLines(ReadFile(lame + ".pids"));
  ASSERT_EQ(pids.size(), 3u) << LogText(tmp_ / "cli.log");
  EXPECT_EQ(Names(out).size(), 3u) << "three part files are being made";

  ::kill(cli, SIGTERM);
  EXPECT_EQ(WaitForExit(cli), 143) << LogText(tmp_ / "cli.log");

  for (const auto& pid : pids) {
    errno = 0;
    EXPECT_EQ(::kill(std::stoi(pid), 0), -1) << "tool " << pid << " still runs";
    EXPECT_EQ(errno, ESRCH);
  }
  EXPECT_EQ(Names(out), std::set<std::string>{});
  EXPECT_EQ(Names(Jobs()), std::set<std::string>{});
  // The fourth unit never started.
  EXPECT_EQ(SplitLines(ReadFile(lame + ".pids")).size(), 3u);
}

// A stopped job tells that it was stopped, not that it finished: units it never began
// and units that failed do not turn its status into an everyday failure's.
TEST_F(ParallelJob, AStoppedJobsResultKeepsTheStatusOfItsSignal) {
  const std::string lame =
      Executable("slow lame",
                 "#!/bin/sh\nfor last; do :; done\nprintf partial > \"$last\"\n"
                 "echo $$ >> \"$0.pids\"\nexec sleep 600\n");
  std::vector<std::string> paths;
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) paths.push_back(Source(name, 0.2));
  const std::string out = tmp_ / "out";
  fs::create_directories(out);
  std::vector<std::string> args = EncodeArgs(out, 2);
  args.insert(args.end(), {"--tool", "lame=" + lame, "--print"});
  args.insert(args.end(), paths.begin(), paths.end());
  ASSERT_EQ(Cli(args), 0) << Err();
  const std::string script = program_ + "/go.sh";
  fs::rename(tmp_ / "cli.out", script);

  // Run by hand, the job keeps its result in the jobs folder; two units get under way.
  const int job = StartInOwnGroup({"sh", script}, tmp_ / "job.log");
  ASSERT_GT(job, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (SplitLines(ReadFile(lame + ".pids")).size() < 2 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(SplitLines(ReadFile(lame + ".pids")).size(), 2u) << LogText(tmp_ / "job.log");

  ::kill(job, SIGTERM);
  EXPECT_EQ(WaitForExit(job), 143) << LogText(tmp_ / "job.log");
  std::string result;
  for (const auto& name : Names(Jobs()))
    if (name.ends_with(".result")) result = ReadFile(Jobs() + "/" + name);
  const std::vector<std::string> lines = SplitLines(result);
  ASSERT_FALSE(lines.empty()) << "no result in " << Jobs();
  EXPECT_EQ(lines.back(), "status 143") << result;
  EXPECT_NE(result.find("unit 3 not-run\n"), std::string::npos) << result;
}

// Gapless albums are units too: each album's one call and then its tags, beside albums
// of one track.
TEST_F(ParallelJob, GaplessAlbumsWithTagsBesidePlainFiles) {
  const std::string tag = Executable("tag tool",
                                     "#!/bin/sh\nfor last; do :; done\n"
                                     "if [ -s \"$last\" ]; then s=made; else s=missing; fi\n"
                                     "printf '%s %s\\n' \"$s\" \"$last\" >> \"$0.log\"\n");
  std::vector<std::string> items;
  const std::vector<std::vector<std::string>> albums = {
      {"a1.wav", "a2.wav", "a3.wav"}, {"single.wav"}, {"b1.wav", "b2.wav"}, {"other.wav"}};
  double seconds = 1.0;
  for (const auto& album : albums) {
    if (!items.empty()) items.emplace_back("--separator");
    for (const auto& name : album) items.push_back(Source(name, seconds += 0.1));
  }
  const auto run = [&](const std::string& out, unsigned jobs) {
    std::vector<std::string> args = EncodeArgs(out, jobs);
    args.insert(args.end(), {"--nogap", "--tag", "--tool", "tag=" + tag, "--artist", "X & Y"});
    args.insert(args.end(), items.begin(), items.end());
    return Cli(args);
  };
  const std::string one = tmp_ / "one";
  const std::string many = tmp_ / "many";
  ASSERT_EQ(run(one, 1), 0) << Err();
  fs::remove(tag + ".log");
  ASSERT_EQ(run(many, 3), 0) << Err();

  std::set<std::string> expectedCalls;
  std::size_t tracks = 0;
  for (const auto& album : albums) {
    for (const auto& name : album) {
      const std::string mp3 = name.substr(0, name.size() - 4) + ".mp3";
      expectedCalls.insert("made " + many + "/" + mp3);
      EXPECT_TRUE(ReadFile(one + "/" + mp3) == ReadFile(many + "/" + mp3)) << mp3 << " differs";
      ++tracks;
    }
  }
  const std::vector<std::string> calls = SplitLines(ReadFile(tag + ".log"));
  EXPECT_EQ(calls.size(), tracks);
  EXPECT_EQ(std::set<std::string>(calls.begin(), calls.end()), expectedCalls);
  EXPECT_EQ(Names(many), Names(one));
  EXPECT_NE(Out().find("] done    a1.wav and 2 more"), std::string::npos) << Out();
  EXPECT_TRUE(Err().ends_with("7 files: 7 done, 0 failed\n")) << Err();
}

}  // namespace
}  // namespace dunefold::testing
