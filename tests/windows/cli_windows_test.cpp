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
                         "\\a b.mp3\"\r\n"),
            std::string::npos)
      << run.out;
  // Printing writes nothing: no output folder, no go.bat.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_FALSE(PathExists(std::string("go.bat"), program));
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

  std::string ExpectedLameArgs() const {
    return "-b\n128\n" + wav_ + "\n" + out_ +
           "\\01 Caf\xE9 & \xD1"
           "and\xFA ^ 100%.mp3\n--\n" +
           "-b\n128\n-\n" + out_ +
           "\\02 \xDC"
           "ber 'x' %PATH%.mp3\n--\n";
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
  EXPECT_EQ(ReadFile(tools_ + "\\flac.exe.args"), "-dcs\n" + flac_ + "\n--\n") << run.out;
  EXPECT_TRUE(PathExists(std::nullopt, out_));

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

std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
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
  expected.insert("-b\n128\n" + third + "\n" + out_ + "\\03 x & y.mp3\n");
  EXPECT_EQ(CallsOf(ReadFile(tools_ + "\\lame.exe.args")), expected) << run.out;
  EXPECT_EQ(ReadFile(tools_ + "\\flac.exe.args"), "-dcs\n" + flac_ + "\n--\n") << run.out;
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
  EXPECT_EQ(received.find("Caf\xE9"), std::string::npos) << received;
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
  EXPECT_EQ(ReadFile(tools_ + "\\tag.exe.args"), "--auto\n--autoscheme\n--album\n" + album +
                                                     "\n--comment\n" + comment + "\n" + out_ +
                                                     "\\01 Caf\xE9 & \xD1"
                                                     "and\xFA ^ 100%.mp3\n--\n")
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
