#include "common/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/host.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::ReadFile;
using testing::TempDir;

TEST(PathExistsTest, EmptyTextsAreFalse) {
  EXPECT_FALSE(PathExists(std::string(), std::nullopt));
  EXPECT_FALSE(PathExists(std::nullopt, std::string()));
  EXPECT_FALSE(PathExists(std::string(), std::string("/")));
  EXPECT_FALSE(PathExists(std::nullopt, std::nullopt));
}

TEST(PathExistsTest, FilesFoldersAndPatterns) {
  TempDir dir;
  const std::string file = dir.Write("presets.cfg", "x");
  dir.MakeFolder("sub");
  dir.Write(".hidden.wav", "x");

  EXPECT_TRUE(PathExists(file, std::nullopt));
  EXPECT_FALSE(PathExists(dir / "missing.cfg", std::nullopt));
  // A folder is not a normal file.
  EXPECT_FALSE(PathExists(dir / "sub", std::nullopt));
  EXPECT_TRUE(PathExists(std::nullopt, dir.str()));
  EXPECT_TRUE(PathExists(std::nullopt, dir.str() + "/"));
  EXPECT_FALSE(PathExists(std::nullopt, dir / "nope"));
  EXPECT_TRUE(PathExists(std::string("*.CFG"), dir.str()));
  EXPECT_TRUE(PathExists(dir / "pre?ets.cfg", std::nullopt));
  // Hidden files do not count.
  EXPECT_FALSE(PathExists(std::string("*.wav"), dir.str()));
}

TEST(TempFolderTest, EndsInSeparatorAndExists) {
  const std::string temp = TempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), SeparatorOf(NativePathStyle()));
  EXPECT_TRUE(std::filesystem::is_directory(temp));
}

TEST(WriteTextFileTest, ReplaceAddsOneLineEndAndAppendAppends) {
  TempDir dir;
  const std::string path = dir / "go.bat";
  ASSERT_TRUE(WriteTextFile("old text that is longer", path, false, "\r\n"));
  ASSERT_TRUE(WriteTextFile("new", path, false, "\r\n"));
  EXPECT_EQ(ReadFile(path), "new\r\n");
  ASSERT_TRUE(WriteTextFile("more", path, true, "\n"));
  EXPECT_EQ(ReadFile(path), "new\r\nmore\n");
}

TEST(WriteFileAtomicallyTest, LeavesNoTemporaryFileAndReportsMissingFolder) {
  TempDir dir;
  const std::string path = dir / "dunefold.ini";
  ASSERT_TRUE(WriteFileAtomically(path, "[Form Data]\r\n"));
  EXPECT_EQ(ReadFile(path), "[Form Data]\r\n");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u);

  const Status failed = WriteFileAtomically(dir / "missing/dunefold.ini", "x");
  EXPECT_FALSE(failed.ok());
  EXPECT_NE(failed.message().find("missing/dunefold.ini"), std::string::npos);
}

TEST(ReadWholeFileTest, RefusesFilesAboveTheLimit) {
  TempDir dir;
  const std::string path = dir.Write("big", std::string(100, 'x'));
  EXPECT_EQ(ReadWholeFile(path, 100).value(), std::string(100, 'x'));
  EXPECT_FALSE(ReadWholeFile(path, 99).has_value());
  EXPECT_FALSE(ReadWholeFile(dir / "absent", 100).has_value());
}

TEST(CreateFoldersTest, CreatesParentsAndIgnoresFailures) {
  TempDir dir;
  CreateFolders(dir / "a/b/c/");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
  const std::string file = dir.Write("file", "x");
  CreateFolders(file + "/below/");  // cannot be created; nothing thrown
  EXPECT_FALSE(std::filesystem::exists(file + "/below"));
}

struct VersionCase {
  OsVersion version;
  bool nt4, w2000, xp, later, pause;
};

class VersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTest, Tests) {
  const auto& c = GetParam();
  EXPECT_EQ(IsWinNT4(c.version), c.nt4);
  EXPECT_EQ(IsWin2000(c.version), c.w2000);
  EXPECT_EQ(IsWinXP(c.version), c.xp);
  EXPECT_EQ(IsWinAfterXP(c.version), c.later);
  EXPECT_EQ(PauseTrailerWanted(c.version), c.pause);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionTest,
    ::testing::Values(VersionCase{{true, 2, 4, 0}, true, false, false, false, true},
                      VersionCase{{true, 2, 4, 9}, true, false, false, false, true},
                      VersionCase{{true, 2, 5, 0}, false, true, false, false, true},
                      VersionCase{{true, 2, 5, 1}, false, false, true, false, true},
                      VersionCase{{true, 2, 5, 2}, false, false, false, true, true},
                      VersionCase{{true, 2, 6, 2}, false, false, false, true, true},
                      VersionCase{{true, 2, 10, 0}, false, false, false, true, true},
                      VersionCase{{true, 2, 3, 51}, false, false, false, false, false},
                      // The 9x family: 95, 98, ME.
                      VersionCase{{true, 1, 4, 10}, false, false, false, false, false},
                      VersionCase{{true, 1, 4, 90}, false, false, false, false, false},
                      // A failed query answers no to everything.
                      VersionCase{{false, 2, 5, 1}, false, false, false, false, false}));

TEST(HostTest, JoinPathAddsOneSeparator) {
  EXPECT_EQ(JoinPath("D:\\Apps\\Enc", "go.bat", PathStyle::Windows), "D:\\Apps\\Enc\\go.bat");
  EXPECT_EQ(JoinPath("C:\\", "go.bat", PathStyle::Windows), "C:\\go.bat");
  EXPECT_EQ(JoinPath("/home/u/.config/dunefold", "go.sh", PathStyle::Posix),
            "/home/u/.config/dunefold/go.sh");
}

#ifndef _WIN32
TEST(HostTest, ProgramFolderFollowsXdgConfigHome) {
  TempDir dir;
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.str().c_str(), 1);
  EXPECT_EQ(ProgramFolder(false), dir / "dunefold");
  EXPECT_FALSE(std::filesystem::exists(dir / "dunefold"));
  EXPECT_EQ(ProgramFolder(true), dir / "dunefold");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "dunefold"));
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}
#endif

}  // namespace
}  // namespace dunefold
