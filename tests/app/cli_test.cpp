/*
 * Drives the command-line front end in-process through RunCli, with a string argument list and
 * captured output and error streams, then checks its exit status, its messages and, for --print,
 * the exact script bytes it writes. Printing tests compare against a JobRequest run through
 * BuildEncodeScript or against the shared worked examples. Running tests, on POSIX hosts only,
 * write small shell scripts into a TempDir to serve as tools, let the job run, and inspect the
 * files and argument logs those scripts leave. Status 0 means done, 1 a stop the job reported, 2 a
 * usage error, and 128 plus the signal number a terminated run.
 */
#include "app/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <thread>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

#include "app/cli_worked_examples.h"
#include "jobs/job_request.h"
#include "support/temp_folder.h"
#ifndef _WIN32
#include "support/run_program.h"
#endif

namespace dunefold {
namespace {

using testing::ReadFile;
using testing::TempDir;

// One call's outcome: the status RunCli returned and everything it wrote to each stream, kept as
// strings so tests can compare exact bytes and count lines.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Calls RunCli directly rather than starting a process, so its return value is the status. The
// list starts with the command or an option such as --help, not with a program name.
CliRun RunCliWith(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunCli(args, out, err);
  return {status, out.str(), err.str()};
}

// The same arguments as the "encode" entry of CliWorkedExamples. The output folder has no trailing
// backslash, and --print comes after the files, so options are also accepted after file arguments.
const std::vector<std::string> kWorkedExample = {"encode",
                                                 "--dialect",
                                                 "batch",
                                                 "--program-folder",
                                                 R"(D:\Apps\Enc)",
                                                 "--switches",
                                                 "-V 2",
                                                 "--output-folder",
                                                 R"(F:\MP3)",
                                                 "--pause",
                                                 R"(E:\Rips\01 Intro.flac)",
                                                 R"(E:\Rips\02 Song.wav)",
                                                 "--print"};

TEST(CliTest, PrintGivesTheScriptFileBytes) {
  const CliRun run = RunCliWith(kWorkedExample);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The request these arguments should parse to. The output folder gains a trailing backslash,
  // each file is split into name and folder with the folder keeping its separator, and the tools
  // are the batch defaults because no --tool was given.
  JobRequest r;
  r.dialect = Dialect::Batch;
  r.programFolder = R"(D:\Apps\Enc)";
  r.switchLine = "-V 2";
  r.outputFolder = R"(F:\MP3\)";
  r.tools = DefaultToolPaths(Dialect::Batch);
  r.pauseWanted = true;
  r.entries = {{"01 Intro.flac", R"(E:\Rips\)"}, {"02 Song.wav", R"(E:\Rips\)"}};
  // The CLI writes one CRLF after the script text, so the printed bytes are the built script plus
  // a line end.
  EXPECT_EQ(run.out, BuildEncodeScript(r).script + "\r\n");
  // 14 is "echo.\r\n" (7 bytes) plus "pause\r\n" (7 bytes). With --pause the script ends in a
  // blank line and a pause, and the final CRLF is the one the CLI adds.
  EXPECT_EQ(run.out.substr(run.out.size() - 14), "echo.\r\npause\r\n");
}

// Each parameter carries its own arguments and expected bytes. Because the examples name the batch
// dialect and a program folder, the output must be the same on every host.
class CliWorkedExampleTest : public ::testing::TestWithParam<testing::CliWorkedExample> {};

TEST_P(CliWorkedExampleTest, PrintsTheSameBytesOnEveryHost) {
  const CliRun run = RunCliWith(GetParam().args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, GetParam().bytes);
}

// The name generator labels each instance with the example's name field, so a failure reports
// encode, gapless or decode rather than an index.
INSTANTIATE_TEST_SUITE_P(Examples, CliWorkedExampleTest,
                         ::testing::ValuesIn(testing::CliWorkedExamples()),
                         [](const auto& example) { return example.param.name; });

// The tests below that print or run without --dialect expect the sh dialect of a POSIX
// host; the Windows suite (tests/windows) holds their batch counterparts.
#ifndef _WIN32
TEST(CliTest, PrintTouchesNothing) {
  // With --print, the job only writes the script to the output stream. The output folder out/new
  // is not created, and the temporary folder stays empty.
  TempDir dir;
  // No --dialect is given, so the host's sh dialect applies. The output name a.mp3 is derived from
  // a.wav inside out/new.
  const CliRun run = RunCliWith({"encode", "--program-folder", dir.str(), "--output-folder",
                                 dir / "out/new", dir / "a.wav", "--print"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Expects the sh form: a begin line naming the source and the final output, then the quoted tool
  // writing to "$part", with made receiving the tool's exit status.
  EXPECT_NE(run.out.find("begin '" + (dir / "a.wav") + "' '" + (dir / "out/new/a.mp3") +
                         "'\n'lame'  '" + (dir / "a.wav") + "' \"$part\"; made $?\n"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
#endif

TEST(CliTest, FoldersSeparatorsToolsAndTags) {
  TempDir dir;
  // The files are written out of order, and a non-audio file is added. The expected gapless line
  // shows the folder's .wav files listed by name, a before b, with cover.jpg absent between them.
  dir.Write("album/b.wav");
  dir.Write("album/a.wav");
  dir.Write("album/cover.jpg");
  // --separator ends the first gapless album, so c.wav goes into a new album. The overriding lame
  // path contains a space to exercise quoting.
  const CliRun run = RunCliWith({"encode",
                                 "--dialect",
                                 "sh",
                                 "--program-folder",
                                 "/p",
                                 "--nogap",
                                 dir / "album",
                                 "--separator",
                                 dir / "c.wav",
                                 "--tool",
                                 "lame=/opt/lame it",
                                 "--tag",
                                 "--tag-method",
                                 "custom",
                                 "--scheme",
                                 " N - T ",
                                 "--artist",
                                 "A'B",
                                 "--tag-options",
                                 "--v2",
                                 "--print"});
  // ASSERT rather than EXPECT: the searches below mean nothing if the job stopped.
  ASSERT_EQ(run.status, 0) << run.err;
  // The folder ends in a slash, so expected paths are built by plain concatenation.
  const std::string album = dir / "album/";
  // The overridden tool path is quoted as one word, and the two sources come in name order after
  // --nogap, followed by --nogapout and the stage folder.
  EXPECT_NE(run.out.find("album_ready && '/opt/lame it'  --nogap '" + album + "a.wav' '" + album +
                         "b.wav' --nogapout \"$stage\"; album_made $?\n"),
            std::string::npos)
      << run.out;
  // The tag line expected below shows the scheme " N - T " trimmed to 'N - T'. The artist A'B is
  // quoted for sh by closing the quote, escaping the apostrophe and reopening, giving 'A'\''B'.
  // --v2 is passed through as given in --tag-options.
  EXPECT_NE(run.out.find("echo Encoding new album\n"), std::string::npos);
  // Cleaned as the Encode command cleans it.
  EXPECT_NE(run.out.find("tagged '" + album +
                         "a.wav' 'dunefold-tag' --auto --scheme 'N - T' --artist "
                         "'A'\\''B' --v2 '" +
                         album + "a.mp3'\n"),
            std::string::npos)
      << run.out;
}

TEST(CliTest, StopMessagesAndNothingToDo) {
  TempDir dir;
  // --separator without --nogap stops with status 1 before anything is written, so no go.sh
  // appears in the program folder.
  CliRun run = RunCliWith({"encode", "--program-folder", dir.str(), "--separator"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Album seperators only allowed in NOGAP mode\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(std::filesystem::exists(dir / "go.sh"));

  // A decode with no files stops with "Nothing to do!" even when only printing.
  run = RunCliWith({"decode", "--program-folder", dir.str(), "--print"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Nothing to do!\n");

  // A gapless tagged job that copies tags cannot take .wav sources. Only the message is checked
  // here.
  run =
      RunCliWith({"encode", "--nogap", "--tag", "--tag-method", "copy", "--print", dir / "a.wav"});
  EXPECT_EQ(run.err, "You can't copy tags from wav files!\n");

  // With a LAME that is there wherever the test runs: the stop is the output's.
  const std::string lame = dir.Write("bin/lame", "#!/bin/sh\n");
  // owner_all includes execute, so the script counts as a runnable tool and the stop seen is about
  // the output, not a missing tool.
  std::filesystem::permissions(lame, std::filesystem::perms::owner_all);
  dir.Write("a.mp3", "ID3");
  // Encoding a.mp3 with no output folder would produce a.mp3 in the same place, so the job stops
  // with status 1 and writes no go.sh.
  run = RunCliWith(
      {"encode", "--program-folder", dir.str(), "--tool", "lame=" + lame, dir / "a.mp3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "The output file would replace its source: " + (dir / "a.mp3") + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "go.sh"));
}

TEST(CliTest, DecodeIgnoresTagAndGaplessOptions) {
  const CliRun plain = RunCliWith(
      {"decode", "--dialect", "batch", "--program-folder", "C:\\", "--print", "E:\\a.mp3"});
  // The decode command does not use --nogap, --tag or --album, so the printed bytes must match the
  // plain run exactly.
  const CliRun tagged = RunCliWith({"decode", "--dialect", "batch", "--program-folder", "C:\\",
                                    "--print", "--nogap", "--tag", "--album", "x", "E:\\a.mp3"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, tagged.out);
}

// errorPart is a substring that the single error line must contain.
struct UsageCase {
  std::vector<std::string> args;
  std::string errorPart;
};

// The dialect that cannot run on this host.
#ifdef _WIN32
constexpr const char* kForeignDialect = "sh";
#else
// Naming the dialect of the other host without --print is a usage error, and the expected message
// mentions --print.
constexpr const char* kForeignDialect = "batch";
#endif

class CliUsageTest : public ::testing::TestWithParam<UsageCase> {};

// Every usage error must produce status 2, exactly one newline on the error stream, and nothing on
// the output stream.
TEST_P(CliUsageTest, OneClearLineAndStatusTwo) {
  const CliRun run = RunCliWith(GetParam().args);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(GetParam().errorPart), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.out, "");
}

// Among the cases, --jobs accepts only 1 to 256, and a number too large to fit still gets the
// range message. Both an unknown tool name and a missing "=" get the NAME=PATH hint. A flag given
// an "=value", even an empty one, is rejected.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageTest,
    ::testing::Values(UsageCase{{}, "encode or decode"},
                      UsageCase{{"convert", "a.wav"}, "unknown command 'convert'"},
                      UsageCase{{"encode", "--bogus", "a.wav"}, "unknown option --bogus"},
                      UsageCase{{"encode", "a.wav", "--switches"}, "--switches needs a value"},
                      UsageCase{{"encode", "--tool", "lamer=x", "a.wav"}, "NAME=PATH"},
                      UsageCase{{"encode", "--tool", "lame", "a.wav"}, "NAME=PATH"},
                      UsageCase{{"encode", "--dialect", "cmd", "a.wav"}, "batch or sh"},
                      UsageCase{{"encode", "--tag-method", "guess", "a.wav"}, "auto, custom"},
                      UsageCase{{"encode", "--dialect", kForeignDialect, "a.wav"}, "--print"},
                      UsageCase{{"encode", "--jobs", "0", "a.wav"}, "from 1 to 256, not '0'"},
                      UsageCase{{"encode", "--jobs", "257", "a.wav"}, "not '257'"},
                      UsageCase{{"encode", "--jobs", "-2", "a.wav"}, "not '-2'"},
                      UsageCase{{"encode", "--jobs", "2x", "a.wav"}, "not '2x'"},
                      UsageCase{{"encode", "--jobs", "99999999999", "a.wav"}, "from 1 to 256"},
                      UsageCase{{"encode", "a.wav", "--jobs"}, "--jobs needs a value"},
                      UsageCase{{"encode", "--album-per-folder", "a.wav"}, "with --recursive"},
                      UsageCase{{"encode", "--units", "u.txt", "--print", "a.wav"},
                                "neither --print nor --dialect batch"},
                      UsageCase{{"encode", "a.wav", "--units"}, "--units needs a value"},
                      UsageCase{{"encode", "--bogus=1", "a.wav"}, "unknown option --bogus"},
                      UsageCase{{"encode", "--print=yes", "a.wav"}, "--print takes no value"},
                      UsageCase{{"encode", "--no-tag=", "a.wav"}, "--no-tag takes no value"}));

// dunefold-tag's syntax: a value joined by "=" is the same as the next argument, and
// "--name=" is an empty value.
TEST(CliTest, AValueMayBeJoinedToItsOption) {
  // Shared arguments. with() puts them first, so the options under test follow the file argument.
  const std::vector<std::string> base = {"encode", "--dialect", "sh",      "--program-folder",
                                         "/p",     "--print",   "/r/a.wav"};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), base.begin(), base.end());
    return RunCliWith(more);
  };
  // --album "" passes an empty value as a separate argument. The joined form below writes it as
  // --album=.
  const CliRun spaced = with({"--switches", "-V 2", "--output-folder", "/o", "--album", ""});
  ASSERT_EQ(spaced.status, 0) << spaced.err;
  EXPECT_NE(spaced.out.find("'/o/a.mp3'"), std::string::npos) << spaced.out;
  // Joined forms split at the first "=": "--switches=-V 2" keeps the space inside its value.
  const CliRun joined = with({"--switches=-V 2", "--output-folder=/o", "--album="});
  EXPECT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(joined.out, spaced.out);
  // An empty output folder is the placeholder, as an empty box is in the window.
  EXPECT_EQ(with({"--output-folder="}).out, with({"--output-folder", ""}).out);
  // With an empty output folder, the output goes beside its source, giving /r/a.mp3.
  EXPECT_NE(with({"--output-folder="}).out.find("'/r/a.mp3'"), std::string::npos);
}

// Without --jobs an sh job runs a unit on every processor; a batch job keeps the plain
// lines of one unit after another until the user asks for more.
TEST(CliTest, JobsDefaultToTheProcessorsForShAndToOneForBatch) {
  // Three sh sources and two batch sources, so a job can have more than one file to spread over
  // units.
  const std::vector<std::string> sh = {"encode",  "--dialect", "sh",       "--program-folder", "/p",
                                       "--print", "/r/a.wav",  "/r/b.wav", "/r/c.wav"};
  const std::vector<std::string> batch = {"encode", "--dialect", "batch",        "--program-folder",
                                          "C:\\p",  "--print",   "C:\\r\\a.wav", "C:\\r\\b.wav"};
  // Inserts --jobs right after the command, at index 1, so a default run can be compared with an
  // explicit one.
  const auto with = [](std::vector<std::string> args, const std::string& jobs) {
    args.insert(args.begin() + 1, {"--jobs", jobs});
    return RunCliWith(args);
  };
  // hardware_concurrency may return 0 when the count is unknown, so the expected default is at
  // least 1.
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const CliRun shDefault = RunCliWith(sh);
  ASSERT_EQ(shDefault.status, 0) << shDefault.err;
  // The sh default must print exactly what an explicit --jobs equal to the processor count prints.
  EXPECT_EQ(shDefault.out, with(sh, std::to_string(processors)).out);
  const CliRun batchDefault = RunCliWith(batch);
  ASSERT_EQ(batchDefault.status, 0) << batchDefault.err;
  // The batch default must equal --jobs 1.
  EXPECT_EQ(batchDefault.out, with(batch, "1").out);
  // And the option is heard: more than one unit at a time is another script.
  EXPECT_NE(with(sh, "2").out, with(sh, "1").out);
  EXPECT_NE(with(batch, "2").out, batchDefault.out);
  // The two-unit batch script contains a :worker label.
  EXPECT_NE(with(batch, "2").out.find(":worker"), std::string::npos);
}

TEST(CliTest, HelpAndVersion) {
  // --help returns status 0 and writes usage to the output stream.
  CliRun run = RunCliWith({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Usage: dunefold-cli encode|decode"), std::string::npos);
  // --help is an option like the others, and is answered before the command is looked at.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"encode", "--print", "-h"}, {"convert", "a.wav", "--help"}}) {
    // -h is the short form. An unknown command followed by --help still gets help with status 0,
    // so help is handled before the command is checked.
    const CliRun again = RunCliWith(args);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, run.out);
  }
  run = RunCliWith({"--version"});
  EXPECT_EQ(run.status, 0);
  // The version line is the program name, a space, the text of the DUNEFOLD_VERSION_TEXT macro,
  // and a newline.
  EXPECT_EQ(run.out, std::string("dunefold-cli ") + DUNEFOLD_VERSION_TEXT + "\n");
}

#ifndef _WIN32
TEST(CliTest, RunsTheScriptAndReturnsItsStatus) {
  TempDir dir;
  // The tool writes each argument on its own line into a file named after itself plus .args, then
  // exits 3 so that the job fails.
  const std::string lame =
      dir.Write("fake-lame", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\nexit 3\n");
  std::filesystem::permissions(lame, std::filesystem::perms::owner_all);
  // The space in the name checks that the source reaches the tool as one argument.
  dir.Write("x y.wav", "RIFF");
  // One unit at a time: the job is the plain script, its tools on the terminal.
  const CliRun run = RunCliWith({"encode", "--program-folder", dir.str(), "--tool", "lame=" + lame,
                                 "--output-folder", dir / "out", "--switches", "-b 128", "--jobs",
                                 "1", dir / "x y.wav"});
  // The tool writes to a hidden name beside the output; its failure fails the job.
  EXPECT_EQ(run.status, 1) << run.err;
  // rfind(x, 0) == 0 is a prefix test. The arguments begin with the switch string split into -b
  // and 128, then the source, then a hidden ".x y.mp3.part-" path in the output folder whose
  // suffix is not checked.
  EXPECT_EQ(ReadFile(lame + ".args")
                .rfind("-b\n128\n" + (dir / "x y.wav") + "\n" + (dir / "out/.x y.mp3.part-"), 0),
            0u)
      << ReadFile(lame + ".args");
  // The output folder is created, but after the failure it is left empty, with no mp3 and no part
  // file.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "out"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "out"));
  // Without --print, the sh script is saved as go.sh in the program folder and begins by changing
  // into that folder.
  EXPECT_EQ(ReadFile(dir / "go.sh").rfind("#!/bin/sh\ncd '" + dir.str() + "'\n", 0), 0u);
}
#endif

}  // namespace
}  // namespace dunefold

namespace dunefold {
namespace {

#ifndef _WIN32
// A stand-in LAME that records its arguments and writes the output file it was given.
std::string RecordingLame(const TempDir& dir) {
  // The shell loop leaves last holding the final argument. All arguments are appended to $0.args,
  // and "mp3" is written to that final path, so each run both logs and produces an output.
  const std::string lame =
      dir.Write("bin/fake-lame",
                "#!/bin/sh\nfor last; do :; done\nprintf '%s\\n' \"$@\" >> \"$0.args\"\n"
                "printf 'mp3' > \"$last\"\n");
  // Execute permission for the owner, so the job finds a runnable lame.
  std::filesystem::permissions(lame, std::filesystem::perms::owner_all);
  return lame;
}

TEST(CliTest, OutputsThatExistStopTheJobUnlessTheUserSaysOtherwise) {
  TempDir dir;
  const std::string lame = RecordingLame(dir);
  dir.Write("one.wav", "RIFF");
  dir.Write("two.wav", "RIFF");
  // mine is an existing one.mp3 that the default run must leave as it is.
  const std::string mine = dir.Write("one.mp3", "the user's own");
  const std::vector<std::string> job = {"encode",       "--program-folder", dir / "prog",
                                        "--tool",       "lame=" + lame,     dir / "one.wav",
                                        dir / "two.wav"};
  const auto with = [&](const std::string& option) {
    std::vector<std::string> args = job;
    if (!option.empty()) args.push_back(option);
    return RunCliWith(args);
  };

  // By default, the first existing output stops the whole job before any tool starts, so two.wav
  // is not encoded either.
  CliRun run = with("");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "The output file exists already: " + mine + "\n");
  EXPECT_FALSE(std::filesystem::exists(lame + ".args"));  // nothing started
  EXPECT_EQ(ReadFile(mine), "the user's own");

  // --skip-existing leaves one.mp3 alone and encodes only two.wav, so the log holds no one.wav.
  run = with("--skip-existing");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(mine), "the user's own");
  EXPECT_EQ(ReadFile(dir / "two.mp3"), "mp3");
  EXPECT_EQ(ReadFile(lame + ".args").find("one.wav"), std::string::npos);

  // --overwrite replaces one.mp3 with the tool's output. The log file keeps growing across runs
  // because the tool appends to it.
  run = with("--overwrite");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(mine), "mp3");
}

// A job that skips every output because each exists already has done what was asked,
// as an update that finds everything up to date has: a nightly run over a library that
// nothing was added to is no failure. A list with nothing in it still is.
TEST(CliTest, SkippingEveryExistingOutputEndsWellAndStartsNothing) {
  TempDir dir;
  const std::string lame = RecordingLame(dir);
  dir.Write("one.wav", "RIFF");
  dir.Write("two.wav", "RIFF");
  const std::string one = dir.Write("one.mp3", "made before");
  const std::string two = dir.Write("two.mp3", "made before");
  // An empty folder yields no sources at all, unlike a list whose every output is skipped.
  dir.MakeFolder("empty");
  const std::vector<std::string> job = {"encode", "--program-folder", dir / "prog", "--tool",
                                        "lame=" + lame};
  const auto with = [&](std::vector<std::string> items) {
    std::vector<std::string> args = job;
    args.insert(args.end(), items.begin(), items.end());
    return RunCliWith(args);
  };

  // Both outputs exist, so the message is still printed, but the status is 0 and no tool runs.
  CliRun run = with({"--skip-existing", dir / "one.wav", dir / "two.wav"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "Nothing to do!\n");
  EXPECT_FALSE(std::filesystem::exists(lame + ".args"));  // nothing started
  EXPECT_EQ(ReadFile(one), "made before");
  EXPECT_EQ(ReadFile(two), "made before");

  // The empty folder gives the same message, but with status 1.
  run = with({"--skip-existing", dir / "empty"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Nothing to do!\n");
}

// A job that would run here without a tool it needs stops before anything is written
// or started, naming the tools; a printed job may run elsewhere, so it is printed.
TEST(CliTest, AJobWhoseToolIsMissingStopsBeforeAnythingIsWritten) {
  TempDir dir;
  const std::string lame = RecordingLame(dir);
  const std::string flac = dir.Write("rips/a.flac", "fLaC");
  const std::string wav = dir.Write("rips/b.wav", "RIFF");
  // Each case adds tool overrides, and err is the list expected after the fixed prefix. A path
  // containing a slash is reported as not found, and a bare name as not found on PATH. When
  // several are missing, lame is listed before flac. In the last case, flac points at the working
  // script, so only the tag tool is missing.
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::string err;
  } cases[] = {
      {"a decoder's path that leads nowhere",
       {"--tool", "flac=" + (dir / "bin/flac")},
       "flac (not found)"},
      {"a bare name not on PATH", {"--tool", "flac=no-such-flac-here"}, "flac (not found on PATH)"},
      {"LAME too",
       {"--tool", "flac=no-such-flac-here", "--tool", "lame=" + (dir / "gone/lame")},
       "lame (not found), flac (not found on PATH)"},
      {"the tag tool of a tagged job",
       {"--tool", "flac=" + lame, "--tag", "--tool", "tag=" + (dir / "bin/tag")},
       "tag (not found)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // lame points at the working recording script, so only the overridden tools can be missing.
    std::vector<std::string> args = {"encode",       "--program-folder", dir / "prog", "--tool",
                                     "lame=" + lame, "--output-folder",  dir / "out"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // a.flac needs a decoder, while b.wav goes to lame directly.
    args.insert(args.end(), {flac, wav});
    const CliRun run = RunCliWith(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "The job needs tools that cannot be found: " + c.err + "\n");
    EXPECT_EQ(run.out, "");
    // Nothing may be left behind: no go.sh in prog, no output folder, and no log from a started
    // tool.
    EXPECT_FALSE(std::filesystem::exists(dir / "prog/go.sh"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "not even the output folder";
    EXPECT_FALSE(std::filesystem::exists(lame + ".args")) << "nothing started";

    // The same arguments plus --print succeed and produce the sh script despite the missing tools.
    args.emplace_back("--print");
    const CliRun printed = RunCliWith(args);
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("#!/bin/sh"), std::string::npos);
  }
}

TEST(CliTest, AnOutputFolderSpelledAsTheSourceFolderStops) {
  TempDir dir;
  const std::string source = dir.Write("a.mp3", "ID3 the user's song");
  const std::string lame = RecordingLame(dir);
  const auto old = std::filesystem::current_path();
  // "." is resolved against the current folder, which is dir, so the output folder is the source's
  // own folder and a.mp3 would replace a.mp3.
  std::filesystem::current_path(dir.path());
  const CliRun run = RunCliWith({"encode", "--program-folder", dir / "prog", "--tool",
                                 "lame=" + lame, "--output-folder", ".", "a.mp3"});
  // The folder is restored before the checks, since a failed EXPECT does not return.
  std::filesystem::current_path(old);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "The output file would replace its source: " + source + "\n");
  EXPECT_EQ(ReadFile(source), "ID3 the user's song");
}

#ifndef _WIN32
// A tree with a folder that cannot be read stops before anything runs: its files are not
// gone, and an update must not list their MP3s as left without a source.
TEST(CliTest, ATreeWithAFolderThatCannotBeReadStops) {
  TempDir dir;
  const std::string lame = RecordingLame(dir);
  dir.Write("lib/A/one.wav", "RIFF");
  dir.Write("lib/Locked/two.wav", "RIFF");
  // An mp3 made earlier for the source inside the locked folder. It must still hold its text after
  // the run.
  const std::string earlier = dir.Write("out/lib/Locked/two.mp3", "made by an earlier run");
  // The unprivileged user must be able to run the tool and write under out, so these get every
  // permission.
  for (const char* mine : {"bin/fake-lame", "out", "out/lib", "out/lib/Locked"})
    std::filesystem::permissions(dir / mine, std::filesystem::perms::all);
  // perms::none makes lib/Locked unreadable for any user but root.
  std::filesystem::permissions(dir / "lib/Locked", std::filesystem::perms::none);
  // Root reads any folder: the program runs as a user whom the permissions hold back.
  const std::string problem = testing::RunAsUnprivilegedUser(dir.path(), [&]() -> std::string {
    const CliRun run =
        RunCliWith({"encode", "--program-folder", dir / "prog", "--tool", "lame=" + lame,
                    "--recursive", "--update", "--output-folder", dir / "out", dir / "lib"});
    const std::string expected =
        "A folder cannot be read, so the files in it are not known: " + (dir / "lib/Locked/") +
        " (Permission denied)\n";
    if (run.status != 1) return "status " + std::to_string(run.status) + ": " + run.err;
    if (run.err != expected) return "said \"" + run.err + "\", not \"" + expected + "\"";
    return {};
  });
  std::filesystem::permissions(dir / "lib/Locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(problem, "");
  EXPECT_FALSE(std::filesystem::exists(lame + ".args")) << "LAME ran";
  EXPECT_EQ(ReadFile(earlier), "made by an earlier run");
}
#endif

TEST(CliTest, RelativeToolPathsAreTakenFromTheCurrentFolder) {
  TempDir dir;
  const std::string lame = RecordingLame(dir);
  dir.Write("a.wav", "RIFF");
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // bin/fake-lame has no leading folder marker, yet it must print as the absolute lame path inside
  // dir, so it was resolved against the current folder.
  const CliRun relative =
      RunCliWith({"encode", "--program-folder", dir / "prog", "--tool", "lame=bin/fake-lame",
                  "--tool", "flac=flac", "--print", "a.wav"});
  // The ./ form also resolves. This run executes, and the recording tool writes a.mp3 beside
  // a.wav.
  const CliRun run = RunCliWith(
      {"encode", "--program-folder", dir / "prog", "--tool", "lame=./bin/fake-lame", "a.wav"});
  std::filesystem::current_path(old);
  EXPECT_NE(relative.out.find("'" + lame + "' "), std::string::npos) << relative.out;
  EXPECT_EQ(relative.out.find("'flac'"), std::string::npos);  // a bare name stays for PATH
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(dir / "a.mp3"), "mp3");
}

TEST(CliTest, TerminatingTheProgramEndsTheJobAndItsTools) {
  TempDir dir;
  // The tool writes its pid to a temporary name and renames it, so the watcher never reads a
  // partial file. exec then replaces the shell with sleep while keeping the same pid.
  const std::string lame = dir.Write(
      "slow-lame",
      "#!/bin/sh\necho $$ > \"$0.pid.tmp\"; mv \"$0.pid.tmp\" \"$0.pid\"\nexec sleep 60\n");
  std::filesystem::permissions(lame, std::filesystem::perms::owner_all);
  dir.Write("a.wav", "RIFF");
  // Waits up to 3000 steps of 10 ms, about 30 seconds, for the pid file, then sends SIGTERM to
  // this test process. RunCli is expected to return rather than the process ending.
  std::thread terminator([&] {
    for (int i = 0; i < 3000 && !std::filesystem::exists(lame + ".pid"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(::getpid(), SIGTERM);
  });
  const CliRun run = RunCliWith(
      {"encode", "--program-folder", dir / "prog", "--tool", "lame=" + lame, dir / "a.wav"});
  terminator.join();
  // 128 plus the signal number is the status reported for a job ended by SIGTERM.
  EXPECT_EQ(run.status, 128 + SIGTERM) << run.err;
  const pid_t tool = static_cast<pid_t>(std::stol(ReadFile(lame + ".pid")));
  // The tool is gone (or a zombie about to be reaped by init, which signal 0 still finds
  // only briefly).
  bool gone = false;
  // Polls up to 500 times at 10 ms. kill with signal 0 sends nothing and only checks whether the
  // pid still exists.
  for (int i = 0; i < 500 && !gone; ++i) {
    gone = ::kill(tool, 0) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
  // The job's own files went with it.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "prog" / "jobs"));
}

TEST(CliTest, RelativePathsAreTakenFromTheCurrentFolder) {
  testing::TempDir dir;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // " out " has its surrounding spaces trimmed, and both it and "a b.wav" are resolved against
  // dir.
  const CliRun run = RunCliWith(
      {"encode", "--program-folder", "/p", "--output-folder", " out ", "a b.wav", "--print"});
  std::filesystem::current_path(old);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("begin '" + (dir / "a b.wav") + "' '" + (dir / "out/a b.mp3") + "'\n"),
            std::string::npos)
      << run.out;
}
#endif

}  // namespace
}  // namespace dunefold
