// win2dos, the program that every batch job calls on itself first.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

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

}  // namespace
}  // namespace dunefold::testing
