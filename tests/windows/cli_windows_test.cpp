// dunefold-cli.exe as Windows users run it: printed scripts byte for byte, and real
// jobs that cmd runs, with win2dos beside the program and stand-in tools that record
// the arguments they receive.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/cli_worked_examples.h"
#include "common/files.h"
#include "jobs/job_files.h"
#include "jobs/script_dialect.h"
#include "support/temp_folder.h"
#include "windows_support.h"

namespace dunefold::testing {
namespace {

std::string CommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::string line = QuoteForCommandLine(program);
  for (const auto& a : args) line += " " + QuoteForCommandLine(a);
  return line;
}

class CliWindowsWorkedExampleTest : public ::testing::TestWithParam<CliWorkedExample> {};

TEST_P(CliWindowsWorkedExampleTest, PrintsTheSameBytesAsOnLinux) {
  const ProgramRun run = RunCapturing(CommandLine(AppProgram("dunefold-cli.exe"), GetParam().args));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Examples, CliWindowsWorkedExampleTest,
                         ::testing::ValuesIn(CliWorkedExamples()),
                         [](const auto& example) { return example.param.name; });

TEST(CliWindowsTest, BatchIsTheDefaultAndRelativePathsAreTakenFromTheCurrentFolder) {
  TempDir dir;
  const std::string cli = AppProgram("dunefold-cli.exe");
  const ProgramRun run = RunCapturing(
      CommandLine(cli, {"encode", "--output-folder", " out ", "a b.wav", "--print"}), dir.str());
  EXPECT_EQ(run.status, 0);
  const std::string program = cli.substr(0, cli.rfind('\\'));
  EXPECT_EQ(run.out.rfind("@echo off\r\n" + program.substr(0, 2) + "\r\ncd \"" + program +
                              "\"\r\nwin2dos go.bat\r\n",
                          0),
            0u)
      << run.out;
  EXPECT_NE(run.out.find("\"lame.exe\"  \"" + (dir / "a b.wav") + "\" \"" + (dir / "out") +
                         "\\.a b.dunefold-part.mp3\"\r\n"),
            std::string::npos)
      << run.out;
  // Printing writes nothing: no output folder, no go.bat.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_FALSE(PathExists(std::string("go.bat"), program));
}

// The names in a folder; none when it is not there.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(NativePath(folder), ec), end; !ec && it != end;
       it.increment(ec))
    names.insert(NativeText(it->path().filename()));
  return names;
}

// Whether a file or folder is there, hidden too (Wine hides a name that starts with a dot).
bool Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A program folder as the user installs it: dunefold-cli.exe and win2dos.exe side by
// side; stand-in lame.exe and flac.exe in a folder of their own.
class CliWindowsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = dir_.MakeFolder("Prog & Co ^ 100%");
    CopyFileOrThrow(AppProgram("dunefold-cli.exe"), program_ + "\\dunefold-cli.exe");
    CopyFileOrThrow(AppProgram("win2dos.exe"), program_ + "\\win2dos.exe");
    tools_ = dir_.MakeFolder("Tools & Co 'x'");
    CopyFileOrThrow(HelperProgram("recording_tool.exe"), tools_ + "\\lame.exe");
    CopyFileOrThrow(HelperProgram("recording_tool.exe"), tools_ + "\\flac.exe");
    rips_ = dir_.MakeFolder("Rips 100% & ^ 'live'");
    // e acute, N tilde, u acute, U umlaut: letters of code page 1252 that 437 has too.
    wav_ = dir_.Write(
        "Rips 100% & ^ 'live'\\01 Caf\xE9 & \xD1"
        "and\xFA ^ 100%.wav",
        "RIFF");
    flac_ = dir_.Write(
        "Rips 100% & ^ 'live'\\02 \xDC"
        "ber 'x' %PATH%.flac",
        "fLaC");
    out_ = dir_ / "Out & 100% ^ \xE9";
  }

  std::vector<std::string> EncodeArgs(const std::string& extra = {}) const {
    std::vector<std::string> args = {"encode",
                                     "--switches",
                                     "-b 128",
                                     "--tool",
                                     "lame=" + tools_ + "\\lame.exe",
                                     "--tool",
                                     "flac=" + tools_ + "\\flac.exe",
                                     "--output-folder",
                                     out_,
                                     wav_,
                                     flac_};
    if (!extra.empty()) args.push_back(extra);
    return args;
  }

  ProgramRun Cli(const std::vector<std::string>& args) const {
    return RunCapturing(CommandLine(program_ + "\\dunefold-cli.exe", args));
  }

  // In UTF-8, as the stand-in records them; LAME writes each file under its part name.
  std::string ExpectedLameArgs() const {
    return AsUtf8("-b\n128\n" + wav_ + "\n" + out_ +
                  "\\.01 Caf\xE9 & \xD1"
                  "and\xFA ^ 100%.dunefold-part.mp3\n--\n" +
                  "-b\n128\n-\n" + out_ +
                  "\\.02 \xDC"
                  "ber 'x' %PATH%.dunefold-part.mp3\n--\n");
  }

  TempDir dir_;
  std::string program_, tools_, rips_, wav_, flac_, out_;
};

TEST_F(CliWindowsRunTest, NamesReachTheToolsUnchanged) {
  const ProgramRun printed = Cli(EncodeArgs("--print"));
  ASSERT_EQ(printed.status, 0);
  ASSERT_NE(printed.out.find("\xE9"), std::string::npos) << "the script is in the ANSI code page";

  const ProgramRun run = Cli(EncodeArgs());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(ReadFile(tools_ + "\\lame.exe.args"), ExpectedLameArgs()) << run.out;
  EXPECT_EQ(ReadFile(tools_ + "\\flac.exe.args"), AsUtf8("-dcs\n" + flac_ + "\n--\n")) << run.out;
  EXPECT_TRUE(PathExists(std::nullopt, out_));
  // The outputs alone: each part took its output's name.
  EXPECT_EQ(NamesIn(out_), (std::set<std::string>{"01 Caf\xE9 & \xD1"
                                                  "and\xFA ^ 100%.mp3",
                                                  "02 \xDC"
                                                  "ber 'x' %PATH%.mp3"}))
      << run.out;

  // go.bat holds the script as printed, for the user to read; the job ran a copy of its
  // own, which win2dos turned into the OEM code page (the names above arrived whole).
  EXPECT_EQ(ReadFile(program_ + "\\go.bat"), printed.out);
  EXPECT_TRUE(std::filesystem::is_empty(program_ + "\\jobs"));
}

TEST_F(CliWindowsRunTest, AFileThatWasNotMadeFailsTheJob) {
  // LAME fails on every file: the batch script goes on, and the files tell.
  dir_.Write("Tools & Co 'x'\\lame.exe.fail", "");
  const ProgramRun run = Cli(EncodeArgs());
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(PathExists(std::string(out_ + "\\*.mp3"), std::nullopt));
  // Made by this run: the same job again succeeds once LAME works.
  DeleteFileA((tools_ + "\\lame.exe.fail").c_str());
  EXPECT_EQ(Cli(EncodeArgs()).status, 0);
  // And once more, with the files there already, it stops unless told.
  const ProgramRun again = Cli(EncodeArgs());
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(Cli(EncodeArgs("--overwrite")).status, 0);
}

// A tool that fails, on either side of the pipe, with part of its output written or
// none, and with any status: the file it was making is gone, its tag line did not run,
// and the summary and the exit status tell, one unit at a time or several.
struct FailingTool {
  std::string name;
  std::string tool;  // the stand-in that fails
  std::string how;   // what its .fail file holds: the status, maybe "partial"
  unsigned jobs;
  bool wavFails;  // LAME fails the WAV file too; a decoder fails the FLAC file only
};

class CliWindowsFailingToolTest : public CliWindowsRunTest,
                                  public ::testing::WithParamInterface<FailingTool> {};

TEST_P(CliWindowsFailingToolTest, CountsAsFailedAndLeavesNoOutput) {
  const FailingTool& c = GetParam();
  CopyFileOrThrow(HelperProgram("recording_tool.exe"), tools_ + "\\tag.exe");
  dir_.Write("Tools & Co 'x'\\" + c.tool + ".fail", c.how);
  std::vector<std::string> args = EncodeArgs();
  args.insert(args.end(),
              {"--tag", "--tool", "tag=" + tools_ + "\\tag.exe", "--jobs", std::to_string(c.jobs)});
  const ProgramRun run = Cli(args);
  const std::string wavOut = out_ +
                             "\\01 Caf\xE9 & \xD1"
                             "and\xFA ^ 100%.mp3";
  const std::string flacOut = out_ +
                              "\\02 \xDC"
                              "ber 'x' %PATH%.mp3";
  const std::string said = run.out + run.err;
  EXPECT_EQ(run.status, 1) << said;
  const std::string failedCount = c.wavFails ? "2 failed" : "1 failed";
  EXPECT_NE(run.err.find(failedCount), std::string::npos) << said;
  if (c.jobs == 1) {
    // The summary names each failed source (in UTF-8, as the program runs).
    EXPECT_NE(run.err.find(AsUtf8(flac_)), std::string::npos) << said;
    EXPECT_EQ(run.err.find(AsUtf8(wav_)) != std::string::npos, c.wavFails) << said;
  } else {
    EXPECT_NE(run.out.find("[2/2] FAILED  "), std::string::npos) << said;
    EXPECT_EQ(run.out.find("[1/2] FAILED  ") != std::string::npos, c.wavFails) << said;
  }
  EXPECT_FALSE(PathExists(flacOut, std::nullopt)) << said;
  EXPECT_EQ(PathExists(wavOut, std::nullopt), !c.wavFails) << said;
  if (!c.wavFails) {
    EXPECT_EQ(ReadFile(wavOut), "mp3");
  }
  // No mark of a failure stays, and the tag tool saw only the file that was made.
  EXPECT_EQ(NamesIn(out_).size(), c.wavFails ? 0u : 1u) << said;
  EXPECT_EQ(ReadFile(tools_ + "\\tag.exe.args"),
            c.wavFails ? "" : AsUtf8("--auto\n--autoscheme\n" + wavOut + "\n--\n"))
      << said;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, CliWindowsFailingToolTest,
    ::testing::Values(
        FailingTool{"LameFails", "lame.exe", "1", 1, true},
        FailingTool{"LameWritesPartAndFails", "lame.exe", "1 partial", 1, true},
        FailingTool{"LameCrashes", "lame.exe", "-1073741819 partial", 1, true},
        FailingTool{"DecoderFails", "flac.exe", "2", 1, false},
        FailingTool{"DecoderWritesPartAndFails", "flac.exe", "1 partial", 1, false},
        FailingTool{"SeveralLameWritesPartAndFails", "lame.exe", "1 partial", 2, true},
        FailingTool{"SeveralLameCrashes", "lame.exe", "-1073741819 partial", 2, true},
        FailingTool{"SeveralDecoderWritesPartAndFails", "flac.exe", "1 partial", 2, false}),
    [](const auto& tool) { return tool.param.name; });

// A job cut short while LAME is half way through a file, one unit at a time or two, a
// gapless album, a decode: no file stays under the name of the one it was making (a
// later job would take it for done), and the part it began goes too.
struct CutShortJob {
  std::string name;
  std::vector<std::string> args;  // the job's own, before the tool and the sources
  std::string extension;          // of the sources
  std::string outputExtension;
  bool alone;                  // the file LAME hangs on is the job's only one
  std::set<std::string> made;  // what the output folder holds once the job is stopped
};

class CliWindowsCutShortTest : public CliWindowsRunTest,
                               public ::testing::WithParamInterface<CutShortJob> {
 protected:
  void SetUp() override {
    CliWindowsRunTest::SetUp();
    // This test program stops the job as the window does, from the job's records, which
    // are in UTF-8; it reads them in its ANSI code page, where only ASCII names agree.
    out_ = dir_ / "Out & 100% ^ cut";
  }
  std::string Source(const std::string& stem) const {
    const std::string name = stem + GetParam().extension;
    return dir_.Write("Rips 100% & ^ 'live'\\" + name, SourceStart(name));
  }
  std::vector<std::string> Args(const std::vector<std::string>& sources) const {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--tool", "lame=" + tools_ + "\\lame.exe", "--output-folder", out_});
    args.insert(args.end(), sources.begin(), sources.end());
    return args;
  }
  std::string Output(const std::string& stem) const {
    return out_ + "\\" + stem + GetParam().outputExtension;
  }
  // The file LAME holds half made: the hanging file's part, or an album's first track in
  // the album's folder.
  std::string Begun() const {
    if (GetParam().outputExtension == ".mp3" && GetParam().args.back() == "--nogap")
      return BatchAlbumStage(Output("a & 100%")) + "\\a & 100%.mp3";
    return BatchPartPath(Output("b-hangs-"));
  }
  // Starts the job on a file that goes through and one that LAME hangs on, and waits
  // until LAME has begun that one and the other is made; the id of dunefold-cli.
  long StartHangingJob() {
    std::vector<std::string> sources;
    if (!GetParam().alone) sources.push_back(Source("a & 100%"));
    sources.push_back(Source("b-hangs-"));
    const long cli = StartInBackground(CommandLine(program_ + "\\dunefold-cli.exe", Args(sources)));
    const auto ready = [&] {
      if (!Exists(Begun())) return false;
      for (const std::string& name : GetParam().made)
        if (!Exists(out_ + "\\" + name)) return false;
      return true;
    };
    for (int tries = 0; tries < 300 && !ready(); ++tries) Sleep(100);
    return cli;
  }
  // The files of the one job that runs.
  JobFiles RunningJob() const {
    for (const std::string& name : NamesIn(program_ + "\\jobs"))
      if (name.starts_with("go-") && name.ends_with(".bat"))
        return JobFilesOf(program_ + "\\jobs\\" + name);
    return {};
  }
};

TEST_P(CliWindowsCutShortTest, StopLeavesNeitherTheFileNorItsPart) {
  const long cli = StartHangingJob();
  ASSERT_TRUE(Exists(Begun())) << "LAME did not begin the file";
  EXPECT_EQ(ReadFile(Begun()), "mp3 (part)");
  EXPECT_FALSE(Exists(Output("b-hangs-")));
  const JobFiles job = RunningJob();
  ASSERT_FALSE(job.runScript.empty());
  const Status stopped = StopJob(job);
  EXPECT_TRUE(stopped) << stopped.message();
  EXPECT_TRUE(WaitForEnd(cli, 30000));
  EXPECT_EQ(NamesIn(out_), GetParam().made);
  EXPECT_EQ(NamesIn(BatchAlbumStage(Output("a & 100%"))), std::set<std::string>{});
}

TEST_P(CliWindowsCutShortTest, WhatAJobKilledOutrightLeftGoesWhenTheNextStarts) {
  const long cli = StartHangingJob();
  ASSERT_TRUE(Exists(Begun())) << "LAME did not begin the file";
  // As when its console is closed: the job and dunefold-cli end at once, and nothing
  // of theirs cleans up.
  EndTreeAtOnce(cli);
  EXPECT_FALSE(Exists(Output("b-hangs-")));
  ASSERT_TRUE(Exists(Begun())) << "the part went with the job";
  const ProgramRun next = Cli(Args({Source("c")}));
  EXPECT_EQ(next.status, 0) << next.out << next.err;
  std::set<std::string> made = GetParam().made;
  made.insert("c" + GetParam().outputExtension);
  EXPECT_EQ(NamesIn(out_), made) << next.out << next.err;
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, CliWindowsCutShortTest,
    ::testing::Values(
        CutShortJob{"OneAtATime", {"encode"}, ".wav", ".mp3", false, {"a & 100%.mp3"}},
        // One worker: under Wine a worker that `start` began is no child of the job's cmd
        // (Wine's start is a program of its own that has ended), so no stop reaches it.
        CutShortJob{"UnitsSeveralAtATime", {"encode", "--jobs", "2"}, ".wav", ".mp3", true, {}},
        CutShortJob{"GaplessAlbum", {"encode", "--nogap"}, ".wav", ".mp3", false, {}},
        CutShortJob{"Decode", {"decode"}, ".mp3", ".wav", false, {"a & 100%.wav"}}),
    [](const auto& job) { return job.param.name; });

// A gapless album whose call succeeds leaves exactly its tracks; one whose call fails
// with part of the tracks written leaves none, nor its folder.
TEST_F(CliWindowsRunTest, AGaplessAlbumLeavesAllItsTracksOrNone) {
  const std::string a = dir_.Write("Rips 100% & ^ 'live'\\a & 100%.wav", SourceStart("a.wav"));
  const std::string b = dir_.Write("Rips 100% & ^ 'live'\\b ^ x.wav", SourceStart("b.wav"));
  const std::vector<std::string> args = {
      "encode",          "--nogap", "--tool", "lame=" + tools_ + "\\lame.exe",
      "--output-folder", out_,      a,        b};
  dir_.Write("Tools & Co 'x'\\lame.exe.fail", "1 partial");
  const ProgramRun failed = Cli(args);
  EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
  EXPECT_EQ(NamesIn(out_), std::set<std::string>{}) << failed.out << failed.err;

  DeleteFileA((tools_ + "\\lame.exe.fail").c_str());
  const ProgramRun run = Cli(args);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(NamesIn(out_), (std::set<std::string>{"a & 100%.mp3", "b ^ x.mp3"}))
      << run.out << run.err;
  EXPECT_EQ(ReadFile(out_ + "\\a & 100%.mp3"), "mp3");
}

// The calls a stand-in tool received, in any order: one entry per call.
std::multiset<std::string> CallsOf(const std::string& record) {
  std::multiset<std::string> calls;
  std::size_t at = 0;
  while (at < record.size()) {
    const auto end = record.find("--\n", at);
    if (end == std::string::npos) break;
    calls.insert(record.substr(at, end - at));
    at = end + 3;
  }
  return calls;
}

// Several units at a time: cmd runs workers that are the job script started again, and
// the names still reach the tools whole.
TEST_F(CliWindowsRunTest, UnitsRunSeveralAtATime) {
  const std::string third = dir_.Write("Rips 100% & ^ 'live'\\03 x & y.wav", "RIFF");
  std::vector<std::string> args = EncodeArgs();
  args.insert(args.end(), {third, "--jobs", "3"});
  const ProgramRun printed = Cli([&] {
    auto p = args;
    p.push_back("--print");
    return p;
  }());
  ASSERT_EQ(printed.status, 0);

  const ProgramRun run = Cli(args);
  EXPECT_EQ(run.status, 0) << run.out;
  std::multiset<std::string> expected = CallsOf(ExpectedLameArgs());
  expected.insert(AsUtf8("-b\n128\n" + third + "\n" + out_ + "\\.03 x & y.dunefold-part.mp3\n"));
  EXPECT_EQ(CallsOf(ReadFile(tools_ + "\\lame.exe.args")), expected) << run.out;
  EXPECT_EQ(ReadFile(tools_ + "\\flac.exe.args"), AsUtf8("-dcs\n" + flac_ + "\n--\n")) << run.out;
  for (const char* line : {"[1/3] started ", "[2/3] started ", "[3/3] started ", "[1/3] done ",
                           "[2/3] done ", "[3/3] done "})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;
  EXPECT_NE(run.out.find("\"03 x & y.wav\""), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(program_ + "\\go.bat"), printed.out);
  // The logs of units that went well, the claims and the result are gone.
  EXPECT_TRUE(std::filesystem::is_empty(program_ + "\\jobs")) << run.out;
}

TEST_F(CliWindowsRunTest, SeveralAtATimeAFailedUnitKeepsItsLogAndFailsTheJob) {
  dir_.Write("Tools & Co 'x'\\lame.exe.fail", "");
  std::vector<std::string> args = EncodeArgs();
  args.insert(args.end(), {"--jobs", "2"});
  const ProgramRun run = Cli(args);
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("[1/2] FAILED  "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[2/2] FAILED  "), std::string::npos) << run.out;
  // Each failure names its log, which stays in the jobs folder.
  EXPECT_NE(run.out.find("  see \"" + program_ + "\\jobs\\go-"), std::string::npos) << run.out;
  EXPECT_FALSE(PathExists(std::string(out_ + "\\*.mp3"), std::nullopt));
  const std::set<std::string> kept = NamesIn(program_ + "\\jobs");
  ASSERT_EQ(kept.size(), 2u) << run.out;
  for (const auto& name : kept) EXPECT_TRUE(name.ends_with(".log")) << name;
}

TEST_F(CliWindowsRunTest, WithoutWin2dosAccentedLettersDoNotSurvive) {
  if (GetACP() == GetOEMCP()) GTEST_SKIP() << "the two code pages are one here";
  DeleteFileA((program_ + "\\win2dos.exe").c_str());
  Cli(EncodeArgs());
  // cmd reads the script in the OEM code page: the names arrive with other letters.
  const std::string received = ReadFile(tools_ + "\\lame.exe.args");
  EXPECT_FALSE(received.empty());
  EXPECT_NE(received, ExpectedLameArgs());
  EXPECT_EQ(received.find(AsUtf8("Caf\xE9")), std::string::npos) << received;
}

// Tag field texts go between double quotes on a line that cmd reads: whatever cmd leaves
// alone there reaches the tag tool whole and runs nothing.
TEST_F(CliWindowsRunTest, TagFieldsReachTheTagToolWholeAndRunNoCommand) {
  CopyFileOrThrow(HelperProgram("recording_tool.exe"), tools_ + "\\tag.exe");
  const std::string album = "Rock & Roll > x | y ^ 100% AC\\DC (Live)";
  const std::string comment = "& echo x > canary & rem";
  const ProgramRun run = Cli({"encode", "--tool", "lame=" + tools_ + "\\lame.exe", "--tool",
                              "tag=" + tools_ + "\\tag.exe", "--output-folder", out_, "--tag",
                              "--album", album, "--comment", comment, wav_});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(ReadFile(tools_ + "\\tag.exe.args"), AsUtf8("--auto\n--autoscheme\n--album\n" + album +
                                                        "\n--comment\n" + comment + "\n" + out_ +
                                                        "\\01 Caf\xE9 & \xD1"
                                                        "and\xFA ^ 100%.mp3\n--\n"))
      << run.out;
  EXPECT_FALSE(PathExists(std::string("canary"), program_));
}

// cmd has no way to carry these inside double quotes: the job stops before any script
// is written, so nothing that the text holds can run.
TEST_F(CliWindowsRunTest, TextsCmdCannotCarryStopTheJob) {
  CopyFileOrThrow(HelperProgram("recording_tool.exe"), tools_ + "\\tag.exe");
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"--album", "The 12\" Mixes & echo x > canary & rem"},
      {"--artist", "A\r\necho x > canary"},
      {"--comment", "C:\\"},
      {"--scheme", "%n \"& echo x > canary & rem"}};
  for (const auto& [option, text] : texts) {
    SCOPED_TRACE(option);
    const ProgramRun run = Cli({"encode", "--tool", "lame=" + tools_ + "\\lame.exe", "--tool",
                                "tag=" + tools_ + "\\tag.exe", "--output-folder", out_, "--tag",
                                "--tag-method", "custom", "--scheme", "%n", option, text, wav_});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_FALSE(PathExists(std::string("go.bat"), program_));
    EXPECT_FALSE(PathExists(std::string("canary"), program_));
    EXPECT_FALSE(PathExists(std::string("lame.exe.args"), tools_));
    EXPECT_FALSE(PathExists(std::string("tag.exe.args"), tools_));
  }
}

// A program folder whose name cmd would read as commands or variables: the scripts and
// their workers still run, one unit at a time or several.
TEST_F(CliWindowsRunTest, AnyProgramFolderRunsItsJobs) {
  for (const char* name : {"DUNEFOLD %CD% (1)", "Apps ! ^ & %PATH% (x86) %%"}) {
    for (const char* jobs : {"1", "2"}) {
      SCOPED_TRACE(std::string(name) + ", jobs " + jobs);
      const std::string program = dir_.MakeFolder(std::string(name) + " " + jobs);
      CopyFileOrThrow(AppProgram("dunefold-cli.exe"), program + "\\dunefold-cli.exe");
      CopyFileOrThrow(AppProgram("win2dos.exe"), program + "\\win2dos.exe");
      std::vector<std::string> args = EncodeArgs("--overwrite");
      args.insert(args.end(), {"--jobs", jobs});
      std::string line = QuoteForCommandLine(program + "\\dunefold-cli.exe");
      for (const auto& a : args) line += " " + QuoteForCommandLine(a);
      DeleteFileA((tools_ + "\\lame.exe.args").c_str());
      const ProgramRun run = RunCapturing(line);
      EXPECT_EQ(run.status, 0) << run.out << run.err;
      EXPECT_EQ(CallsOf(ReadFile(tools_ + "\\lame.exe.args")), CallsOf(ExpectedLameArgs()))
          << run.out << run.err;
      EXPECT_EQ(NamesIn(out_).size(), 2u);
      EXPECT_TRUE(std::filesystem::is_empty(NativePath(program + "\\jobs")));
    }
  }
}

// Names that Windows would open as another file or as a device stop the job before
// anything runs, with a message that says what is wrong with the name; relative ones too.
TEST_F(CliWindowsRunTest, NamesWindowsTreatsSpeciallyStopTheJob) {
  const std::string m = dir_.MakeFolder("m");
  dir_.Write("m\\dir\\a.wav", "RIFF");
  dir_.Write("m\\t.wav", "RIFF");
  const std::vector<std::pair<std::string, std::string>> items = {
      {m + "\\dir.", m + "\\dir. ends in a dot or a space, which Windows drops from a name"},
      {m + "\\t.wav.", m + "\\t.wav. ends in a dot or a space, which Windows drops from a name"},
      {"t.wav ", m + "\\t.wav  ends in a dot or a space, which Windows drops from a name"},
      {m + "\\CON.wav", m + "\\CON.wav is a device name on Windows"},
      {"nul.wav", m + "\\nul.wav is a device name on Windows"},
      {m + "\\aux.flac", m + "\\aux.flac is a device name on Windows"}};
  for (const auto& [item, message] : items) {
    SCOPED_TRACE(item);
    std::string line = QuoteForCommandLine(program_ + "\\dunefold-cli.exe");
    for (const std::string& a :
         {std::string("encode"), std::string("--tool"), "lame=" + tools_ + "\\lame.exe",
          std::string("--tool"), "flac=" + tools_ + "\\flac.exe", item})
      line += " " + QuoteForCommandLine(a);
    const ProgramRun run = RunCapturing(line, m);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(AsUtf8(message)), std::string::npos) << run.err;
    EXPECT_FALSE(PathExists(std::string("lame.exe.args"), tools_));
    EXPECT_FALSE(PathExists(std::string("flac.exe.args"), tools_));
    EXPECT_FALSE(PathExists(std::string("go.bat"), program_));
  }
  EXPECT_EQ(NamesIn(m + "\\dir"), std::set<std::string>{"a.wav"});
}

// A source of no known kind becomes nothing: the job fails, one unit at a time or several,
// as it does on Linux; the known one beside it is made.
TEST_F(CliWindowsRunTest, AnItemOfNoKnownKindFails) {
  const std::string notes = dir_.Write("Rips 100% & ^ 'live'\\notes.txt", "text");
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    const ProgramRun run =
        Cli({"encode", "--tool", "lame=" + tools_ + "\\lame.exe", "--output-folder", out_,
             "--overwrite", "--jobs", jobs, notes, wav_});
    const std::string said = run.out + run.err;
    EXPECT_EQ(run.status, 1) << said;
    EXPECT_NE(run.err.find("2 files: 1 done, 1 failed"), std::string::npos) << said;
    EXPECT_NE(said.find("notes.txt"), std::string::npos) << said;
    EXPECT_EQ(NamesIn(out_).size(), 1u) << said;
  }
}

TEST_F(CliWindowsRunTest, StopMessagesWriteNothing) {
  const ProgramRun run = Cli({"encode", "--nogap", "--print", flac_});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const ProgramRun separatorOnly = Cli({"encode", "--separator"});
  EXPECT_EQ(separatorOnly.status, 1);
  EXPECT_FALSE(PathExists(std::string("go.bat"), program_));
}

}  // namespace
}  // namespace dunefold::testing
