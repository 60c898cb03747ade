/*
 * These tests check the file helpers. They cover existence and pattern checks, the temp folder,
 * plain and atomic writes, size-bounded reads, and the handling of links and things that are not
 * regular files. They also check the failure texts, exclusive creation, folder creation, Windows
 * version predicates, path joining and the settings folder. The atomic write is tested whole, and
 * its pieces are tested alone: making a temp file, writing its contents and committing it over the
 * target. Parts that need symlinks, FIFOs, /dev/full or errno values run only outside Windows.
 */
#include "common/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "common/host.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::ReadFile;
using testing::TempDir;

// An empty text counts as absent on either side. It stays false even when the other side names a
// real folder such as "/".
TEST(PathExistsTest, EmptyTextsAreFalse) {
  EXPECT_FALSE(PathExists(std::string(), std::nullopt));
  EXPECT_FALSE(PathExists(std::nullopt, std::string()));
  EXPECT_FALSE(PathExists(std::string(), std::string("/")));
  EXPECT_FALSE(PathExists(std::nullopt, std::nullopt));
}

// The first argument is a file name or pattern, and the second a folder. In these cases a folder
// alone (with or without a trailing slash) is enough, and "*.CFG" finds presets.cfg, so the match
// ignores case. A dot file is skipped by "*.wav", and a folder given as the file gives false.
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

// The trailing separator lets callers append a file name directly.
TEST(TempFolderTest, EndsInSeparatorAndExists) {
  const std::string temp = TempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), SeparatorOf(NativePathStyle()));
  EXPECT_TRUE(std::filesystem::is_directory(temp));
}

// The arguments are text, path, append flag and line end. A replace truncates, so the longer old
// text leaves no tail: "new" plus CRLF is all that remains. An append adds the text with its own
// line end after what is there.
TEST(WriteTextFileTest, ReplaceAddsOneLineEndAndAppendAppends) {
  TempDir dir;
  const std::string path = dir / "go.bat";
  ASSERT_TRUE(WriteTextFile("old text that is longer", path, false, "\r\n"));
  ASSERT_TRUE(WriteTextFile("new", path, false, "\r\n"));
  EXPECT_EQ(ReadFile(path), "new\r\n");
  ASSERT_TRUE(WriteTextFile("more", path, true, "\n"));
  EXPECT_EQ(ReadFile(path), "new\r\nmore\n");
}

// Exactly one entry in the folder shows that the temporary file used for the write is gone
// afterwards. The failure message names the path, so a user can see which file was not saved.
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

// The limit is inclusive. A 100-byte file reads with a limit of 100 and is refused with 99, the
// same way a missing file is.
TEST(ReadWholeFileTest, RefusesFilesAboveTheLimit) {
  TempDir dir;
  const std::string path = dir.Write("big", std::string(100, 'x'));
  EXPECT_EQ(ReadWholeFile(path, 100).value(), std::string(100, 'x'));
  EXPECT_FALSE(ReadWholeFile(path, 99).has_value());
  EXPECT_FALSE(ReadWholeFile(dir / "absent", 100).has_value());
}

#ifndef _WIN32

namespace fs = std::filesystem;

// directory_iterator also lists dot files, so a hidden temporary file would be counted here.
std::size_t EntriesIn(const fs::path& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

// Links made as a user makes them: one to a file elsewhere, a relative one, a chain, and
// one to a file that is not there yet. The write goes to the file at the end of the
// links; every link stays a link.
struct LinkCase {
  // A link target starting with "@" is made absolute inside the scratch folder. Any other target
  // is stored as written, so it resolves relative to the link's own folder.
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // link name -> what it holds
  std::string written;                                     // through this name
  std::string target;                                      // the file that changes
  bool targetExistsBefore;
};

class WriteThroughLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WriteThroughLinkTest, ReplacesTheTargetAndKeepsTheLinks) {
  const LinkCase& c = GetParam();
  TempDir dir;
  dir.MakeFolder("cfg");
  dir.MakeFolder("store");
  if (c.targetExistsBefore) dir.Write(c.target, "old\r\n");
  for (const auto& [link, points] : c.links)
    fs::create_symlink(points.front() == '@' ? dir / points.substr(1) : points, dir / link);

  // The write goes through the name in cfg. The checks below show the bytes landing in store, and
  // each link remains a link rather than being replaced by a regular file.
  ASSERT_TRUE(WriteFileAtomically(dir / c.written, "new\r\n"));
  EXPECT_EQ(ReadFile(dir / c.target), "new\r\n");
  for (const auto& [link, points] : c.links)
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / link))) << link;
  // Only the link and its target are there: no temporary file is left beside either.
  EXPECT_EQ(EntriesIn(dir / "store"), 1u);
}

// In the Dangling case the target does not exist yet, so the write creates store/later.ini through
// the link.
INSTANTIATE_TEST_SUITE_P(Links, WriteThroughLinkTest,
                         ::testing::Values(LinkCase{"Absolute",
                                                    {{"cfg/dunefold.ini", "@store/real.ini"}},
                                                    "cfg/dunefold.ini",
                                                    "store/real.ini",
                                                    true},
                                           LinkCase{"Relative",
                                                    {{"cfg/presets.cfg", "../store/p.cfg"}},
                                                    "cfg/presets.cfg",
                                                    "store/p.cfg",
                                                    true},
                                           LinkCase{"Chain",
                                                    {{"cfg/dunefold.ini", "middle.ini"},
                                                     {"cfg/middle.ini", "@store/end.ini"}},
                                                    "cfg/dunefold.ini",
                                                    "store/end.ini",
                                                    true},
                                           LinkCase{"Dangling",
                                                    {{"cfg/dunefold.ini", "@store/later.ini"}},
                                                    "cfg/dunefold.ini",
                                                    "store/later.ini",
                                                    false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The links a and b point at each other, so resolving them never ends in a file. Two entries
// afterwards means only the two links remain and no temporary file was left.
TEST(WriteFileAtomicallyTest, LoopOfLinksFailsAndWritesNothing) {
  TempDir dir;
  fs::create_symlink(dir / "b", dir / "a");
  fs::create_symlink(dir / "a", dir / "b");
  const Status written = WriteFileAtomically(dir / "a", "x");
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(EntriesIn(dir.path()), 2u);
}

// What is not a regular file is never replaced, and reading it neither waits nor reads.
struct NotAFileCase {
  const char* name;
  // The function builds the special entry in the scratch folder and returns the path the test
  // writes to and reads.
  std::function<std::string(const TempDir&)> make;  // the path of the thing made
};

class NotAFileTest : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(NotAFileTest, IsLeftAloneAndReportedAsNotARegularFile) {
  TempDir dir;
  const std::string path = GetParam().make(dir);
  // symlink_status looks at the entry itself, not what it points to. The type must be unchanged
  // afterwards, so a link is neither replaced nor followed into a new file.
  const auto typeBefore = fs::symlink_status(path).type();

  const Status written = WriteFileAtomically(path, "[Form Data]\r\n");
  EXPECT_FALSE(written.ok());
  EXPECT_NE(written.message().find(path), std::string::npos) << written.message();
  EXPECT_NE(written.message().find("not a regular file"), std::string::npos) << written.message();
  EXPECT_EQ(fs::symlink_status(path).type(), typeBefore);

  // A FIFO without a writer would hold a plain open for reading for ever.
  const FileRead read = ReadRegularFile(path, 1000);
  // The read must fail without blocking on the FIFO. It reports Unusable with the reason text, and
  // ReadWholeFile gives no value for it.
  EXPECT_EQ(read.state, FileRead::State::Unusable);
  EXPECT_EQ(read.problem, "not a regular file");
  EXPECT_FALSE(ReadWholeFile(path, 1000).has_value());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileTest,
                         ::testing::Values(NotAFileCase{"Fifo",
                                                        [](const TempDir& d) {
                                                          const std::string p = d / "dunefold.ini";
                                                          // Mode 0600 makes a FIFO only the owner can use.
                                                          // There is no writer, so opening it for reading
                                                          // would wait.
                                                          EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
                                                          return p;
                                                        }},
                                           NotAFileCase{"Folder",
                                                        [](const TempDir& d) {
                                                          return d.MakeFolder("x.ini");
                                                        }},
                                           NotAFileCase{"LinkToFifo",
                                                        [](const TempDir& d) {
                                                          const std::string p = d / "pipe";
                                                          EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
                                                          // The name presets.cfg is a link to a FIFO. The
                                                          // check resolves the link and still refuses, because
                                                          // the final target is not a regular file.
                                                          fs::create_symlink(p, d / "presets.cfg");
                                                          return d / "presets.cfg";
                                                        }}),
                         [](const auto& p) { return std::string(p.param.name); });

// There are three outcomes. Missing is for an absent file. Read fills bytes. Unusable gives a
// problem text and leaves bytes empty. The limit is inclusive: 5 bytes with limit 5 read, while
// limit 4 gives "larger than 4 bytes".
TEST(ReadRegularFileTest, TellsMissingReadAndTooLargeApart) {
  TempDir dir;
  EXPECT_EQ(ReadRegularFile(dir / "absent", 10).state, FileRead::State::Missing);
  const std::string path = dir.Write("f", "12345");
  const FileRead fits = ReadRegularFile(path, 5);
  EXPECT_EQ(fits.state, FileRead::State::Read);
  EXPECT_EQ(fits.bytes, "12345");
  const FileRead large = ReadRegularFile(path, 4);
  EXPECT_EQ(large.state, FileRead::State::Unusable);
  EXPECT_EQ(large.problem, "larger than 4 bytes");
  EXPECT_TRUE(large.bytes.empty());
  // A device reads as nothing for ever (or blocks); it is no settings file.
  const FileRead device = ReadRegularFile("/dev/zero", 10);
  EXPECT_EQ(device.state, FileRead::State::Unusable);
  EXPECT_EQ(device.problem, "not a regular file");
}

// The replacement must keep the old mode. Here that is owner read and write only, so a private
// settings file stays private after a rewrite.
TEST(WriteFileAtomicallyTest, KeepsTheOldFilesPermissions) {
  TempDir dir;
  const std::string path = dir.Write("dunefold.ini", "old");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// ENOSPC and EDQUOT both produce the full-disk sentence, with the path at the end. Other errors
// give "cannot write <path>: " followed by the system's text for the error number.
TEST(WriteFailureTextTest, NamesAFullDiskAsSuch) {
  struct Case {
    int error;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {ENOSPC, "the disk is full: cannot write /m/a.mp3"},
      {EDQUOT, "the disk is full: cannot write /m/a.mp3"},
      {EIO, "cannot write /m/a.mp3: Input/output error"},
      {EACCES, "cannot write /m/a.mp3: Permission denied"},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteFailureText("/m/a.mp3", c.error), c.expected);
}

// /dev/full answers every write with ENOSPC, as a full disk does.
TEST(WriteFileContentsTest, FullDiskGivesItsErrorAndOthersTheirs) {
  // WriteFileContents returns an errno value, and 0 on success. It truncates, so "new" fully
  // replaces the longer old text.
  EXPECT_EQ(WriteFileContents("/dev/full", "some bytes"), ENOSPC);
  EXPECT_EQ(WriteFailureText("/dev/full", WriteFileContents("/dev/full", "x")),
            "the disk is full: cannot write /dev/full");
  TempDir dir;
  // A missing folder is not created and gives ENOENT.
  EXPECT_EQ(WriteFileContents(dir.path() / "absent" / "f", "x"), ENOENT);
  const std::string path = dir.Write("f", "a longer old text");
  EXPECT_EQ(WriteFileContents(path, "new"), 0);
  EXPECT_EQ(ReadFile(path), "new");
}

// CreateTempFileIn takes a folder, a name prefix and an error output. It returns a new empty file
// with a distinct name on each call, or an empty path with the error set. CommitTempFile moves the
// temp file over the target, and its third argument is the name used in a failure message.
TEST(TempFileTest, FreshNamesAndACommitThatReplacesTheTarget) {
  TempDir dir;
  int error = -1;
  const fs::path a = CreateTempFileIn(dir.path(), ".t-", error);
  const fs::path b = CreateTempFileIn(dir.path(), ".t-", error);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(error, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.parent_path(), dir.path());
  EXPECT_TRUE(a.filename().string().starts_with(".t-"));
  EXPECT_EQ(fs::file_size(a), 0u);

  EXPECT_TRUE(CreateTempFileIn(dir.path() / "absent", ".t-", error).empty());
  EXPECT_EQ(error, ENOENT);

  const std::string target = dir.Write("target", "old");
  ASSERT_EQ(WriteFileContents(a, "new"), 0);
  ASSERT_TRUE(CommitTempFile(a, target, target));
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_FALSE(fs::exists(a));
  // Committing a temp file that does not exist fails. The message uses the shown name, not the
  // real target path.
  const Status failed = CommitTempFile(dir.path() / "gone", target, "shown.ini");
  EXPECT_FALSE(failed.ok());
  EXPECT_NE(failed.message().find("shown.ini"), std::string::npos) << failed.message();
}

#endif  // _WIN32

// On POSIX a file counts only with an execute bit. On Windows a plain file counts, which the last
// check expresses by comparing with the path style.
TEST(IsRunnableFileTest, AProgramIsARegularFileThatThisSystemWouldStart) {
  TempDir dir;
  const std::string plain = dir.Write("plain", "text");
  const std::string program = dir.Write("program", "#!/bin/sh\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  EXPECT_TRUE(IsRunnableFile(program));
  EXPECT_FALSE(IsRunnableFile(dir.MakeFolder("folder")));
  EXPECT_FALSE(IsRunnableFile(dir / "absent"));
  // Windows starts a file by its extension; POSIX only what may be executed.
  EXPECT_EQ(IsRunnableFile(plain), NativePathStyle() == PathStyle::Windows);
}

// It refuses an existing file and a link to one, and leaves the victim unchanged. create_symlink
// can fail on some systems, so the link check runs only when the link was made.
TEST(CreateFileExclusivelyTest, NeverWritesThroughWhatIsAlreadyThere) {
  TempDir dir;
  const std::string victim = dir.Write("victim", "precious");
  ASSERT_FALSE(CreateFileExclusively(victim, "x").ok());
  EXPECT_EQ(ReadFile(victim), "precious");
  std::error_code ec;
  std::filesystem::create_symlink(victim, dir.path() / "planted", ec);
  if (!ec) {
    EXPECT_FALSE(CreateFileExclusively(dir / "planted", "x").ok());
    EXPECT_EQ(ReadFile(victim), "precious");
  }
  ASSERT_TRUE(CreateFileExclusively(dir / "new", "bytes").ok());
  EXPECT_EQ(ReadFile(dir / "new"), "bytes");
}

// The trailing separator is accepted and every missing parent is made. When a file blocks the
// path, the call gives no error and throws nothing, and nothing is created.
TEST(CreateFoldersTest, CreatesParentsAndIgnoresFailures) {
  TempDir dir;
  CreateFolders(dir / "a/b/c/");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
  const std::string file = dir.Write("file", "x");
  CreateFolders(file + "/below/");  // cannot be created; nothing thrown
  EXPECT_FALSE(std::filesystem::exists(file + "/below"));
}

// Each case gives an OsVersion and the expected answer of each predicate. The first field false
// marks a failed query.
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

// With second number 2: (4, any) is NT4, (5, 0) is 2000, (5, 1) is XP, and (5, 2) or higher is
// after XP, and all of these want the pause trailer. (3, 51) gets no answer true. Second number 1
// is the 9x family and also answers no to all.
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

// A separator is added only when the base lacks one, so "C:\" plus go.bat gives "C:\go.bat", not a
// doubled backslash.
TEST(HostTest, JoinPathAddsOneSeparator) {
  EXPECT_EQ(JoinPath("D:\\Apps\\Enc", "go.bat", PathStyle::Windows), "D:\\Apps\\Enc\\go.bat");
  EXPECT_EQ(JoinPath("C:\\", "go.bat", PathStyle::Windows), "C:\\go.bat");
  EXPECT_EQ(JoinPath("/home/u/.config/dunefold", "go.sh", PathStyle::Posix),
            "/home/u/.config/dunefold/go.sh");
}

#ifndef _WIN32
// ProgramFolder(false) only names the folder, while ProgramFolder(true) also creates it. The old
// XDG_CONFIG_HOME is saved and restored, or unset again, so later tests see the environment as
// before.
TEST(HostTest, ProgramFolderFollowsXdgConfigHome) {
  TempDir dir;
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.str().c_str(), 1);
  EXPECT_EQ(ProgramFolder(false), dir / "dunefold");
  EXPECT_FALSE(std::filesystem::exists(dir / "dunefold"));
  EXPECT_EQ(ProgramFolder(true), dir / "dunefold");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "dunefold"));
  if (old)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}
#endif

}  // namespace
}  // namespace dunefold
