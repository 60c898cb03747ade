// Names beyond the ANSI code page through dunefold-cli.exe, which runs in UTF-8: each name
// reaches its tool exactly, or, where this system's cmd reads no UTF-8 script, the job
// stops with a message that names it. A look-alike beside it is never taken in its place.
// This test program itself runs in the ANSI code page; it makes the files and starts the
// programs with wide names.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "jobs/job_plan.h"
#include "jobs/job_request.h"
#include "jobs/script_dialect.h"
#include "support/temp_folder.h"
#include "windows_support.h"

namespace dunefold::testing {
namespace {

namespace fs = std::filesystem;

// The path of a UTF-8 name in a folder, in UTF-8.
std::string Utf8Path(const fs::path& folder, const std::string& name) {
  return Utf8((folder / Wide(name)).native());
}

void WriteWide(const fs::path& path, const std::string& bytes) {
  std::FILE* file = _wfopen(path.c_str(), L"wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string ReadWide(const fs::path& path) {
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (file == nullptr) return {};
  std::string bytes;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
  std::fclose(file);
  return bytes;
}

// The names in a folder, in UTF-8; none when it is not there.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.insert(Utf8(it->path().filename().native()));
  return names;
}

struct NameCase {
  std::string label;
  std::string file;  // UTF-8
  std::string twin;  // an ASCII look-alike beside it, or empty
  bool fitsAnsi;     // code pages 1252 (ANSI) and 437 (OEM) both hold every character
};

class CliUnicodeNameTest : public ::testing::TestWithParam<NameCase> {
 protected:
  void SetUp() override {
    program_ = dir_.path() / L"Prog";
    tools_ = dir_.path() / L"Tools";
    rips_ = dir_.path() / L"Rips";
    out_ = dir_.path() / L"Out";
    for (const auto* folder : {&program_, &tools_, &rips_}) fs::create_directories(*folder);
    CopyFileOrThrow(AppProgram("dunefold-cli.exe"), Shown(program_ / L"dunefold-cli.exe"));
    CopyFileOrThrow(AppProgram("win2dos.exe"), Shown(program_ / L"win2dos.exe"));
    for (const wchar_t* tool : {L"lame.exe", L"flac.exe"})
      CopyFileOrThrow(HelperProgram("recording_tool.exe"), Shown(tools_ / tool));
  }

  static std::string Shown(const fs::path& asciiPath) { return asciiPath.string(); }

  ProgramRun Cli(std::vector<std::string> args) const {
    std::string line = QuoteForCommandLine(Utf8((program_ / L"dunefold-cli.exe").native()));
    for (const auto& a : args) line += " " + QuoteForCommandLine(a);
    return RunCapturingWide(Wide(line));
  }

  std::vector<std::string> EncodeArgs(const std::string& source) const {
    return {"encode",
            "--tool",
            "lame=" + Utf8((tools_ / L"lame.exe").native()),
            "--tool",
            "flac=" + Utf8((tools_ / L"flac.exe").native()),
            "--output-folder",
            Utf8(out_.native()),
            source};
  }

  TempDir dir_;
  fs::path program_, tools_, rips_, out_;
};

TEST_P(CliUnicodeNameTest, ReachesItsToolExactlyOrStopsNamingIt) {
  const NameCase& c = GetParam();
  const std::string source = Utf8Path(rips_, c.file);
  WriteWide(rips_ / Wide(c.file), "RIFF");
  if (!c.twin.empty()) WriteWide(rips_ / Wide(c.twin), "the twin");
  const std::string base = c.file.substr(0, c.file.rfind('.'));
  // LAME writes the file under its part name, which takes the output's name after it.
  const std::string output = Utf8Path(out_, "." + base + ".dunefold-part.mp3");
  const bool flac = c.file.ends_with(".flac");

  // The script that carries the name: ANSI bytes where they hold it, else UTF-8 that
  // switches the console to UTF-8 first.
  std::vector<std::string> print = EncodeArgs(source);
  print.push_back("--print");
  const ProgramRun printed = Cli(print);
  ASSERT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out.starts_with(kBatchUtf8Start), !c.fitsAnsi) << printed.out;
  if (!c.fitsAnsi) {
    EXPECT_NE(printed.out.find(source), std::string::npos) << printed.out;
  }

  const ProgramRun run = Cli(EncodeArgs(source));
  const std::string said = run.out + run.err;
  const std::string lameArgs = ReadWide(tools_ / L"lame.exe.args");
  if (c.fitsAnsi || CommandInterpreterReadsUtf8()) {
    EXPECT_EQ(run.status, 0) << said;
    EXPECT_EQ(lameArgs, flac ? "-\n" + output + "\n--\n" : source + "\n" + output + "\n--\n")
        << said;
    if (flac) {
      EXPECT_EQ(ReadWide(tools_ / L"flac.exe.args"), "-dcs\n" + source + "\n--\n") << said;
    }
    EXPECT_EQ(NamesIn(out_), std::set<std::string>{base + ".mp3"}) << said;
  } else {
    // This cmd reads every script in the OEM code page (Wine's does): the job stops
    // before anything is written or run, and says which name it cannot carry.
    EXPECT_EQ(run.status, 1) << said;
    EXPECT_NE(run.err.find(std::string(kNameNotCarried) + source), std::string::npos) << said;
    EXPECT_EQ(run.err.find("missing"), std::string::npos) << said;
    EXPECT_EQ(lameArgs, "");
    EXPECT_FALSE(fs::exists(tools_ / L"flac.exe.args"));
    EXPECT_FALSE(fs::exists(program_ / L"go.bat"));
    EXPECT_TRUE(NamesIn(out_).empty()) << said;
  }
  // The look-alike is neither read nor written.
  if (!c.twin.empty()) {
    EXPECT_EQ(ReadWide(rips_ / Wide(c.twin)), "the twin");
    EXPECT_EQ(lameArgs.find(Utf8Path(rips_, c.twin)), std::string::npos) << lameArgs;
    EXPECT_FALSE(fs::exists(out_ / Wide(c.twin.substr(0, c.twin.rfind('.')) + ".mp3")));
  }
  EXPECT_EQ(ReadWide(rips_ / Wide(c.file)), "RIFF");
}

INSTANTIATE_TEST_SUITE_P(
    Names, CliUnicodeNameTest,
    ::testing::Values(
        NameCase{"AnsiLetters",
                 "Caf\xC3\xA9 \xC3\x91"
                 "and\xC3\xBA \xC3\x9C"
                 "ber.wav",
                 "", true},
        // The euro sign is in code page 1252 but not in 437, in which cmd reads the script.
        NameCase{"EuroSign", "5 \xE2\x82\xAC.wav", "", false},
        NameCase{"CmdSpecials", "100% & ^ ! (1) %CD% 'x'.wav", "", true},
        NameCase{"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.wav", "", false},
        NameCase{"Greek", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.flac",
                 "", false},
        NameCase{"Cyrillic",
                 "\xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0.wav", "",
                 false},
        NameCase{"Polish",
                 "\xC5\xB9"
                 "d\xC5\xBA"
                 "b\xC5\x82o.wav",
                 "", false},
        NameCase{"Emoji", "\xF0\x9F\x8E\xB5.wav", "", false},
        NameCase{"FullwidthLookAlike", "\xEF\xBD\x93ong.wav", "song.wav", false}),
    [](const auto& name) { return name.param.label; });

// dunefold.ini as an earlier version wrote it (the ANSI code page) and as this one
// writes a folder beyond it (UTF-8 after the byte order mark): dunefold-cli.exe reads
// each as the text it holds.
TEST(CliSettingsCodePageTest, ReadsAnsiAndUtf8SettingsFiles) {
  struct SavedFolder {
    std::string bytes;   // the output folder's line as the file holds it
    std::string folder;  // as the printed script (UTF-8 or ANSI) carries it
    bool utf8Script;
  };
  const std::vector<SavedFolder> cases = {
      {"frmMain.txtPath.Value=C:\\Out \xE9t\xE9\\", "C:\\Out \xE9t\xE9\\a.mp3", false},
      {"frmMain.txtPath.Value=C:\\Out \xE6\x97\xA5\\", "C:\\Out \xE6\x97\xA5\\a.mp3", true}};
  for (const SavedFolder& c : cases) {
    SCOPED_TRACE(c.folder);
    TempDir dir;
    const std::string program = dir.MakeFolder("Prog");
    CopyFileOrThrow(AppProgram("dunefold-cli.exe"), program + "\\dunefold-cli.exe");
    dir.Write("Prog\\dunefold.ini", std::string(c.utf8Script ? "\xEF\xBB\xBF" : "") +
                                        "[Control Data]\r\n" + c.bytes + "\r\n");
    const std::string source = dir.Write("a.wav", "RIFF");
    const ProgramRun run = RunCapturing(QuoteForCommandLine(program + "\\dunefold-cli.exe") +
                                        " encode " + QuoteForCommandLine(source) + " --print");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.starts_with(kBatchUtf8Start), c.utf8Script) << run.out;
    EXPECT_NE(run.out.find(c.folder), std::string::npos) << run.out;
  }
}

// Windows counts a path in characters, where the program's UTF-8 takes two or three
// bytes for a letter beyond ASCII: a program folder and an output path of such letters
// are taken whole up to the system's own limit (less the room of the name the file is
// made under), which stays where it was.
TEST(CliLongUnicodePathTest, LimitsCountCharactersNotBytes) {
  TempDir dir;
  const std::string cjk = "\xE6\x97\xA5";  // three bytes, one character
  std::string half;
  for (int i = 0; i < 80; ++i) half += cjk;
  // The program in a folder whose path runs past 520 bytes, in fewer than 260 characters.
  // (Each name is kept under 255 bytes, which Wine's Linux file system takes at most.)
  const fs::path program = dir.path() / Wide(half) / Wide(half);
  fs::create_directories(program);
  fs::copy_file(AppProgram("dunefold-cli.exe"), program / L"dunefold-cli.exe");
  const std::string cli = QuoteForCommandLine(Utf8((program / L"dunefold-cli.exe").native()));
  const fs::path tools = dir.path() / L"Tools";
  fs::create_directories(tools);
  CopyFileOrThrow(HelperProgram("recording_tool.exe"), Utf8((tools / L"lame.exe").native()));
  const std::string lame = "lame=" + Utf8((tools / L"lame.exe").native());
  // The output folder, 180 letters of two bytes each (a folder Windows makes takes at
  // most 248 characters); the sources' names fill the rest.
  const std::wstring out = dir.path().native() + L"\\" + std::wstring(120, L'\u00E9') + L"\\" +
                           std::wstring(60, L'\u00E9');
  const auto sourceFor = [&](std::size_t outputCharacters) {
    const std::size_t name = outputCharacters - out.size() - 1 - std::wstring(L".mp3").size();
    const fs::path source = dir.path() / (std::wstring(name, L'\u00E8') + L".wav");
    WriteWide(source, "RIFF");
    return Utf8(source.native());
  };

  // The printed job goes to the program's folder whole.
  const ProgramRun printed = RunCapturingWide(Wide(cli + " encode " + QuoteForCommandLine(lame) +
                                                   " --print " + dir.Write("a.wav", "RIFF")));
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_NE(printed.out.find("cd \"" + Utf8(program.native()) + "\""), std::string::npos)
      << printed.out;

  // The job makes each file under a longer name beside it, which must fit too.
  const std::string plain = "C:\\x\\a.mp3";
  const std::size_t partExtra = BatchPartPath(plain).size() - plain.size();
  const std::size_t longest = MAX_PATH - 1 - partExtra;
  for (const std::size_t characters : {longest, longest + 1}) {
    SCOPED_TRACE(characters);
    const std::string source = sourceFor(characters);
    const ProgramRun run = RunCapturingWide(
        Wide(cli + " encode --tool " + QuoteForCommandLine(lame) + " --output-folder " +
             QuoteForCommandLine(Utf8(out)) + " " + QuoteForCommandLine(source)));
    const std::string said = run.out + run.err;
    if (characters > longest) {
      EXPECT_EQ(run.status, 1) << said;
      EXPECT_NE(run.err.find(std::string(kPathTooLong)), std::string::npos) << said;
      continue;
    }
    EXPECT_EQ(run.err.find(std::string(kPathTooLong)), std::string::npos) << said;
    if (CommandInterpreterReadsUtf8()) {
      EXPECT_EQ(run.status, 0) << said;
      EXPECT_EQ(NamesIn(out).size(), 1u) << said;
    } else {
      // This cmd reads the script in the OEM code page: the job stops on the name, not
      // on its length.
      EXPECT_EQ(run.status, 1) << said;
      EXPECT_NE(run.err.find(std::string(kNameNotCarried)), std::string::npos) << said;
    }
  }
}

}  // namespace
}  // namespace dunefold::testing
