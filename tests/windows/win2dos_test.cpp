// win2dos, the program that every batch job calls on itself first.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "support/temp_folder.h"
#include "windows_support.h"

namespace dunefold::testing {
namespace {

ProgramRun Win2dos(const std::string& args) {
  return RunCapturing(QuoteForCommandLine(AppProgram("win2dos.exe")) + args);
}

TEST(Win2dosTest, ConvertsAnsiToOemInPlaceKeepingEveryOffset) {
  if (GetACP() != 1252 || GetOEMCP() != 437 || GetConsoleOutputCP() != 0)
    GTEST_SKIP() << "the bytes below are those of code pages 1252 and 437";
  TempDir dir;
  // e acute, u umlaut, sharp s, A umlaut, n tilde; the euro sign has no place in 437.
  const std::string ansi = "@echo off\r\n\"lame.exe\" \"Caf\xE9 \xFC\xDF\xC4\xF1 \x80.wav\"\r\n";
  const std::string oem = "@echo off\r\n\"lame.exe\" \"Caf\x82 \x81\xE1\x8E\xA4 \x80.wav\"\r\n";
  const std::string script = dir.Write("go.bat", ansi);
  // As the script calls it: a bare name, in the script's folder.
  const ProgramRun inFolder =
      RunCapturing(QuoteForCommandLine(AppProgram("win2dos.exe")) + " go.bat", dir.str());
  EXPECT_EQ(inFolder.status, 0);
  EXPECT_EQ(inFolder.out, "");
  EXPECT_EQ(ReadFile(script), oem);
}

TEST(Win2dosTest, QuietOnAMissingFileAndPlainAsciiStaysAsItIs) {
  TempDir dir;
  const ProgramRun missing = Win2dos(" " + QuoteForCommandLine(dir / "go.bat"));
  EXPECT_EQ(missing.status, 0);
  EXPECT_EQ(missing.out, "");
  EXPECT_FALSE(PathExists(dir / "go.bat", std::nullopt));

  const std::string ascii = "@echo off\r\nD:\r\ncd \"D:\\Apps\\Enc\"\r\nwin2dos go.bat\r\n";
  const std::string script = dir.Write("go.bat", ascii);
  EXPECT_EQ(Win2dos(" " + QuoteForCommandLine(script)).status, 0);
  EXPECT_EQ(ReadFile(script), ascii);

  EXPECT_EQ(Win2dos("").status, 2);
}

// A script in a folder beyond the ANSI code page is reached by its wide name; a script
// in UTF-8 (it switches the console itself) is left as it is.
TEST(Win2dosTest, TakesAnyFolderAndLeavesAUtf8ScriptAlone) {
  if (GetACP() != 1252 || GetOEMCP() != 437 || GetConsoleOutputCP() != 0)
    GTEST_SKIP() << "the bytes below are those of code pages 1252 and 437";
  TempDir dir;
  const std::filesystem::path folder = dir.path() / L"\x65E5\x672C \x0395";
  std::filesystem::create_directories(folder);
  struct Case {
    std::string before;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"@echo off\r\n\"Caf\xE9.wav\"\r\n", "@echo off\r\n\"Caf\x82.wav\"\r\n"},
      {"@chcp 65001 >nul\r\n@echo off\r\n\"Caf\xC3\xA9 \xE6\x97\xA5.wav\"\r\n",
       "@chcp 65001 >nul\r\n@echo off\r\n\"Caf\xC3\xA9 \xE6\x97\xA5.wav\"\r\n"}};
  for (const Case& c : cases) {
    const std::filesystem::path script = folder / L"go.bat";
    std::FILE* file = _wfopen(script.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(c.before.data(), 1, c.before.size(), file);
    std::fclose(file);
    const ProgramRun run =
        RunCapturingWide(Wide(AsUtf8(QuoteForCommandLine(AppProgram("win2dos.exe")))) + L" \"" +
                         script.native() + L"\"");
    EXPECT_EQ(run.status, 0) << run.err;
    file = _wfopen(script.c_str(), L"rb");
    ASSERT_NE(file, nullptr);
    std::string bytes(256, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    EXPECT_EQ(bytes, c.after);
  }
}

}  // namespace
}  // namespace dunefold::testing
