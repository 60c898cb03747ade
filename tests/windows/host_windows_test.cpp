// The Windows side of the host: the version tests through the system's version record,
// the program folder, the temporary folder, file tests and folders in the ANSI code
// page, and starting programs and scripts.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/host.h"
#include "common/process.h"
#include "jobs/job_command.h"
#include "support/temp_folder.h"
#include "windows_support.h"

namespace dunefold::testing {
namespace {

TEST(WindowsHostTest, VersionRecordOfThisSystem) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_EQ(sizeof info, 148u);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  ASSERT_TRUE(GetVersionExA(&info));
#pragma GCC diagnostic pop
  const OsVersion v = QueryOsVersion();
  EXPECT_TRUE(v.queried);
  EXPECT_EQ(v.platform, static_cast<int>(info.dwPlatformId));
  EXPECT_EQ(v.major, static_cast<int>(info.dwMajorVersion));
  EXPECT_EQ(v.minor, static_cast<int>(info.dwMinorVersion));
}

// Wine reports the Windows version that its settings name for a program; the probe
// prints what the version tests make of each.
struct VersionCase {
  std::string wineVersion;
  std::string probeSays;
};

class WineVersionTest : public ::testing::TestWithParam<VersionCase> {
 protected:
  void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }
  static constexpr const char* kKey = "Software\\Wine\\AppDefaults\\version_probe.exe";
};

TEST_P(WineVersionTest, TestsFollowTheReportedVersion) {
  if (!UnderWine()) GTEST_SKIP() << "the reported version can only be chosen under Wine";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const std::string& version = GetParam().wineVersion;
  RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                 static_cast<DWORD>(version.size() + 1));
  RegCloseKey(key);
  const ProgramRun run = RunCapturing(QuoteForCommandLine(HelperProgram("version_probe.exe")));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, GetParam().probeSays + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Versions, WineVersionTest,
    ::testing::Values(VersionCase{"nt40", "1 2 4 0 NP"}, VersionCase{"win2k", "1 2 5 0 2P"},
                      VersionCase{"winxp64", "1 2 5 2 P"}, VersionCase{"winxp", "1 2 5 1 XP"},
                      VersionCase{"win7", "1 2 6 1 P"},
                      // Without a manifest that names it, Windows 10 reports itself as 6.2.
                      VersionCase{"win10", "1 2 6 2 P"}, VersionCase{"win98", "1 1 4 10 "}),
    [](const auto& param) { return param.param.wineVersion; });

TEST(WindowsHostTest, ProgramFolderIsTheExecutablesFolder) {
  char self[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
  const std::string exe(self, n);
  const std::string folder = exe.substr(0, exe.rfind('\\'));
  EXPECT_EQ(ProgramFolder(), folder);
  EXPECT_EQ(ExecutableFolder(), folder);
}

TEST(WindowsHostTest, TempFolderIsTheSystemsAnswer) {
  char buffer[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathA(sizeof buffer, buffer);
  const std::string temp = TempFolder();
  EXPECT_EQ(temp, std::string(buffer, n));
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '\\');
  EXPECT_TRUE(PathExists(std::nullopt, temp));
}

TEST(WindowsHostTest, PathExistsCountsNormalFilesOnly) {
  TempDir dir;
  const std::string presets = dir.Write("Presets.cfg", "x");
  const std::string hidden = dir.Write("hidden.wav", "x");
  const std::string system = dir.Write("system.wav", "x");
  SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesA(system.c_str(), FILE_ATTRIBUTE_SYSTEM);
  const std::string sub = dir.MakeFolder("sub.wav");

  EXPECT_TRUE(PathExists(presets, std::nullopt));
  EXPECT_TRUE(PathExists(dir / "PRESETS.CFG", std::nullopt));  // names without letter case
  EXPECT_TRUE(PathExists(dir / "*.cfg", std::nullopt));
  EXPECT_TRUE(PathExists(std::string("presets.cfg"), dir.str()));
  EXPECT_TRUE(PathExists(std::string("p?esets.*"), dir.str() + "\\"));
  EXPECT_FALSE(PathExists(hidden, std::nullopt));
  EXPECT_FALSE(PathExists(system, std::nullopt));
  EXPECT_FALSE(PathExists(dir / "*.wav", std::nullopt));  // hidden, system and a folder
  EXPECT_FALSE(PathExists(sub, std::nullopt));
  EXPECT_TRUE(PathExists(std::nullopt, sub));
  EXPECT_TRUE(PathExists(std::nullopt, sub + "\\"));
  EXPECT_TRUE(PathExists(std::nullopt, std::string("C:\\")));
  EXPECT_FALSE(PathExists(std::nullopt, dir / "absent"));
}

// "\x80" is the euro sign in the ANSI code page 1252 and a control character in Latin-1;
// "\xE9" is e acute in both.
TEST(WindowsHostTest, NamesAreInTheAnsiCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "the names below are those of code page 1252";
  TempDir dir;
  const std::string folder = dir.str() + "\\Caf\xE9 \x80 1\\deep\\";
  CreateFolders(folder);
  const std::wstring wide = NativePath(dir.str()).wstring() + L"\\Caf\u00E9 \u20AC 1\\deep";
  EXPECT_EQ(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_TRUE(PathExists(std::nullopt, folder));

  ASSERT_TRUE(WriteTextFile("x", folder + "\x80.txt", false, "\r\n").ok());
  EXPECT_NE(GetFileAttributesW((wide + L"\\\u20AC.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(PathExists(std::string("\x80.txt"), folder));
  EXPECT_EQ(ReadWholeFile(folder + "\x80.txt", 100), "x\r\n");
  EXPECT_EQ(NativeText(NativePath(folder)), folder);
  // A name that the code page cannot hold comes back with '?' in its place.
  EXPECT_EQ(NativeText(std::filesystem::path(L"a\u4E00b")), "a?b");
}

TEST(WindowsHostTest, RunAndWaitPassesArgumentsUnchanged) {
  TempDir dir;
  const std::string tool = dir / "rec.exe";
  CopyFileOrThrow(HelperProgram("recording_tool.exe"), tool);
  const std::vector<std::string> args = {tool,          "plain",  "two words", "",
                                         "quote\"in",   "ends\\", "C:\\dir\\", "a\\\\\"b",
                                         "100% & ^'x'", "caf\xE9"};
  EXPECT_EQ(RunAndWait(args), 0);
  std::string expected;
  for (std::size_t i = 1; i < args.size(); ++i) expected += args[i] + "\n";
  // The stand-in records its wide arguments in UTF-8.
  EXPECT_EQ(ReadFile(tool + ".args"), AsUtf8(expected + "--\n"));
  EXPECT_EQ(RunAndWait({dir / "absent.exe"}), -1);
}

TEST(WindowsHostTest, ScriptsRunInTheForegroundWithTheirStatus) {
  TempDir dir;
  // A folder name that cmd would take apart without the doubled quotes.
  const std::string folder = dir.MakeFolder("a & b ^ c (1)");
  const std::string script = folder + "\\go.bat";
  ASSERT_TRUE(
      WriteTextFile("@echo off\r\necho ran> \"%~dp0ran.txt\"\r\nexit /b 7", script, false, "\r\n")
          .ok());
  EXPECT_EQ(RunScriptInForeground(script), 7);
  EXPECT_EQ(ReadFile(folder + "\\ran.txt"), "ran\r\n");
}

// The desktop program's way: go.bat written into the program folder, and the job's own
// copy of it (in the jobs folder) started with a window of its own, without waiting.
// The script leaves a file beside itself when it runs.
TEST(WindowsHostTest, JobScriptsStartOnTheirOwn) {
  TempDir dir;
  const std::string folder = dir.MakeFolder("Prog & Co 1");
  SystemLauncher launcher;
  ASSERT_TRUE(
      RunJobScript(folder, "@echo off\r\necho ran> \"%~dp0ran.txt\"", Dialect::Batch, launcher)
          .ok());
  EXPECT_EQ(ReadFile(folder + "\\go.bat"), "@echo off\r\necho ran> \"%~dp0ran.txt\"\r\n");
  // The job runs on its own; give it up to a minute to appear.
  const std::string marker = folder + "\\jobs\\ran.txt";
  for (int i = 0; i < 600 && ReadFile(marker) != "ran\r\n"; ++i) Sleep(100);
  EXPECT_EQ(ReadFile(marker), "ran\r\n");
  // The process that runs the job is recorded beside its copy, for the window that
  // follows the job.
  std::vector<std::string> pids;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "\\jobs")) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".bat.pid")) pids.push_back(ReadFile(entry.path().string()));
  }
  ASSERT_EQ(pids.size(), 1u);
  EXPECT_GT(std::stol(pids.front()), 0);

  EXPECT_FALSE(launcher.Start(dir / "absent\\go.bat").ok());
}

}  // namespace
}  // namespace dunefold::testing
