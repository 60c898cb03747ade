#include "jobs/job_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "common/files.h"
#include "common/process.h"
#include "support/temp_folder.h"
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include "support/run_program.h"
#endif

namespace dunefold {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::string Sep() { return std::string(1, SeparatorOf(NativePathStyle())); }

JobRequest NativeRequest(std::vector<SourceEntry> entries, std::string outputFolder) {
  JobRequest r;
  r.dialect = NativeDialect();
  r.tools = DefaultToolPaths(r.dialect);
  r.entries = std::move(entries);
  r.outputFolder = std::move(outputFolder);
  return r;
}

TEST(JobPlanTest, KnownExtensionsWhateverTheirLetterCase) {
  for (const char* name :
       {"Song.Wav", "a.Ogg", "b.Mp3", "c.FLAC", "d.Wv", "e.mP+", "f.La", "g.aPe"})
    EXPECT_TRUE(IsEncodableName(name)) << name;
  for (const char* name : {"notes.txt", "cover.jpg", "x.wma", "y.wavx"})
    EXPECT_FALSE(IsEncodableName(name)) << name;
}

TEST(JobPlanTest, OutputsFollowTheListAndTheKindOfJob) {
  JobRequest r = NativeRequest({{"01 A.Flac", "/r/"},
                                {"cover.jpg", "/r/"},
                                SourceEntry::AlbumSeparator(),
                                {"02 B.wav", "/s/"}},
                               "/out/");
  r.dialect = Dialect::Sh;
  const auto encode = PlanOutputs(JobKind::Encode, r);
  ASSERT_EQ(encode.size(), 2u);
  EXPECT_EQ(encode[0].entry, 0u);
  EXPECT_EQ(encode[0].source, "/r/01 A.Flac");
  EXPECT_EQ(encode[0].output, "/out/01 A.mp3");
  EXPECT_EQ(encode[1].entry, 3u);
  EXPECT_EQ(encode[1].output, "/out/02 B.mp3");

  r.outputFolder = std::string(kOutputFolderPlaceholder);
  const auto decode = PlanOutputs(JobKind::Decode, r);
  ASSERT_EQ(decode.size(), 3u);  // a decode reads every source
  EXPECT_EQ(decode[1].output, "/r/cover.wav");
  EXPECT_EQ(decode[2].output, "/s/02 B.wav");
}

// The same file reached under another spelling must never become its own output.
struct SameFileCase {
  const char* name;
  JobKind kind;
  const char* source;        // relative to the temporary folder
  std::string outputFolder;  // "$" stands for the temporary folder
  std::string itemFolder;    // the folder the row names, "$" as above
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }

class OutputReplacesSourceTest : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(OutputReplacesSourceTest, StopsBeforeAnythingIsWritten) {
  TempDir dir;
  const SameFileCase& c = GetParam();
  const std::string source = dir.Write(std::string("music") + Sep() + c.source, "audio bytes");
  std::error_code ec;
  fs::create_directory_symlink(dir.path() / "music", dir.path() / "link", ec);
  if (ec) GTEST_SKIP() << "no symbolic links here";
  const auto expand = [&](std::string text) {
    if (const auto at = text.find('$'); at != std::string::npos) text.replace(at, 1, dir.str());
    return text;
  };
  JobRequest r = NativeRequest({{c.source, expand(c.itemFolder)}}, expand(c.outputFolder));
  const FileCheckReport report = CheckJobFiles(c.kind, r);
  EXPECT_EQ(report.stopMessage.rfind(std::string(kOutputReplacesSource), 0), 0u)
      << report.stopMessage;
  EXPECT_EQ(testing::ReadFile(source), "audio bytes");
}

const std::string S = Sep();
INSTANTIATE_TEST_SUITE_P(
    Spellings, OutputReplacesSourceTest,
    ::testing::Values(SameFileCase{"DotFolder", JobKind::Encode, "a.mp3",
                                   "$" + S + "music" + S + "." + S, "$" + S + "music" + S},
                      SameFileCase{"DotDot", JobKind::Encode, "a.mp3",
                                   "$" + S + "music" + S + ".." + S + "music" + S,
                                   "$" + S + "music" + S},
                      SameFileCase{"DoubleSlash", JobKind::Encode, "a.mp3",
                                   "$" + S + S + "music" + S + S, "$" + S + "music" + S},
                      SameFileCase{"LinkedFolder", JobKind::Encode, "a.mp3", "$" + S + "link" + S,
                                   "$" + S + "music" + S},
                      SameFileCase{"ItemThroughLink", JobKind::Encode, "a.mp3",
                                   "$" + S + "music" + S, "$" + S + "link" + S},
                      SameFileCase{"DecodeWav", JobKind::Decode, "song.wav",
                                   "$" + S + "music" + S + "." + S, "$" + S + "music" + S}),
    [](const auto& p) { return std::string(p.param.name); });

// Names that lead to one file without sharing a spelling: only what the system knows the
// file by (device and number) tells them apart.
struct OtherNameCase {
  const char* name;
  JobKind kind;
  bool gapless;
  const char* source;  // in music/; out/ holds a hard link of it under the same name
};

void PrintTo(const OtherNameCase& c, std::ostream* os) { *os << c.name; }

class HardLinkedOutputTest : public ::testing::TestWithParam<OtherNameCase> {};

TEST_P(HardLinkedOutputTest, StopsAsTheSourceItself) {
  const OtherNameCase& c = GetParam();
  TempDir dir;
  const std::string source = dir.Write("music" + Sep() + c.source, "audio bytes");
  dir.MakeFolder("out");
  std::error_code ec;
  fs::create_hard_link(NativePath(source), dir.path() / "out" / c.source, ec);
  if (ec) GTEST_SKIP() << "no hard links here: " << ec.message();
  JobRequest r = NativeRequest({{c.source, dir / "music" + Sep()}}, dir / "out" + Sep());
  r.gapless = c.gapless;
  EXPECT_EQ(CheckJobFiles(c.kind, r).stopMessage, std::string(kOutputReplacesSource) + source);
  EXPECT_EQ(testing::ReadFile(source), "audio bytes");
}

INSTANTIATE_TEST_SUITE_P(Jobs, HardLinkedOutputTest,
                         ::testing::Values(OtherNameCase{"Encode", JobKind::Encode, false, "a.mp3"},
                                           OtherNameCase{"Gapless", JobKind::Encode, true, "a.mp3"},
                                           OtherNameCase{"Decode", JobKind::Decode, false,
                                                         "song.wav"}),
                         [](const auto& p) { return std::string(p.param.name); });

#ifndef _WIN32
// A small FAT file system in a loop file, mounted for one test: there a name finds its
// file whatever its letter case, as on a USB stick. Unmounted however the test ends.
class CaseBlindVolume {
 public:
  // Null when it cannot be mounted; `why` then says what failed.
  static std::unique_ptr<CaseBlindVolume> Mount(std::string& why) {
    return Made(
        why,
        [](const std::string& image, const std::string& root) {
          return std::vector<std::string>{"mount", "-t", "vfat", "-o", "loop", image, root};
        },
        "the FAT image cannot be mounted: ");
  }
  // The same through FUSE (fusefat), which containers' kernels without FAT can mount; null
  // with `why` set when it cannot.
  static std::unique_ptr<CaseBlindVolume> MountInUserSpace(std::string& why) {
    return Made(
        why,
        [](const std::string& image, const std::string& root) {
          return std::vector<std::string>{"fusefat", "-o", "rw+", image, root};
        },
        "fusefat cannot mount the FAT image: ");
  }
  ~CaseBlindVolume() {
    if (!mounted_) return;
    const std::string log = dir_ / "log";
    if (testing::RunRedirected({"umount", root_}, log, log, false) != 0 &&
        testing::RunRedirected({"fusermount", "-u", root_}, log, log, false) != 0)
      (void)testing::RunRedirected({"umount", "-l", root_}, log, log, false);
  }
  CaseBlindVolume(const CaseBlindVolume&) = delete;
  CaseBlindVolume& operator=(const CaseBlindVolume&) = delete;

  const std::string& root() const { return root_; }

 private:
  CaseBlindVolume() = default;
  // A 4 MiB FAT image made and mounted at the volume's root by the command `mountLine`
  // gives for the image and the root; null with `why` set when either step fails.
  static std::unique_ptr<CaseBlindVolume> Made(
      std::string& why,
      const std::function<std::vector<std::string>(const std::string&, const std::string&)>&
          mountLine,
      const std::string& mountFailed) {
    auto volume = std::unique_ptr<CaseBlindVolume>(new CaseBlindVolume);
    const std::string image = volume->dir_ / "fat.img";
    const std::string log = volume->dir_ / "log";
    fs::resize_file(volume->dir_.Write("fat.img"), 4 * 1024 * 1024);
    volume->root_ = volume->dir_.MakeFolder("mnt");
    if (testing::RunRedirected({"mkfs.vfat", image}, log, log, false) != 0) {
      why = "mkfs.vfat (dosfstools) failed: " + testing::ReadFile(log);
      return nullptr;
    }
    if (testing::RunRedirected(mountLine(image, volume->root_), log, log, false) != 0) {
      why = mountFailed + testing::ReadFile(log);
      return nullptr;
    }
    volume->mounted_ = true;
    return volume;
  }
  TempDir dir_;
  std::string root_;
  bool mounted_ = false;
};

// A folder or a file name spelled in another letter case is the same file there, though
// the two paths differ.
TEST(JobPlanTest, OnACaseBlindFileSystemAnotherLetterCaseIsTheSource) {
  const char* ci = std::getenv("CI");
  const bool onCi = ci != nullptr && std::string(ci) == "true";
  if (!onCi)
    GTEST_SKIP() << "mounts a FAT file system in a loop file only on CI (CI=true, as root)";
  // Some kernels (containers' among them) are built without FAT; nothing can mount one
  // there, and failing would only hide the other results.
  if (testing::ReadFile("/proc/filesystems").find("\tvfat\n") == std::string::npos &&
      !fs::exists("/sys/module/vfat"))
    GTEST_SKIP() << "this kernel has no FAT file system (not in /proc/filesystems)";
  ASSERT_EQ(::geteuid(), 0u) << "mounting the FAT file system needs root";
  std::string why;
  const auto volume = CaseBlindVolume::Mount(why);
  ASSERT_NE(volume, nullptr) << why;
  const std::string music = volume->root() + "/Music/";
  fs::create_directory(music);
  const struct {
    const char* name;
    const char* source;
    std::string outputFolder;
  } cases[] = {
      {"the output folder in capitals", "Song.mp3", volume->root() + "/MUSIC/"},
      {"an extension in capitals, same folder", "Take.MP3", std::string(kOutputFolderPlaceholder)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = music + c.source;
    { std::ofstream(source, std::ios::binary) << "audio bytes"; }
    const JobRequest r = NativeRequest({{c.source, music}}, c.outputFolder);
    const auto outputs = PlanOutputs(JobKind::Encode, r);
    ASSERT_EQ(outputs.size(), 1u);
    ASSERT_NE(outputs[0].output, source) << "the two spellings differ";
    EXPECT_EQ(CheckJobFiles(JobKind::Encode, r).stopMessage,
              std::string(kOutputReplacesSource) + source);
    EXPECT_EQ(testing::ReadFile(source), "audio bytes");
  }
}

// Two outputs whose names differ only in letter case are one file on such a volume: the
// job stops before either is made, also where the output folder is still to be made. On
// a file system that tells them apart they are two files.
TEST(JobPlanTest, OnACaseBlindFileSystemNamesOfAnotherLetterCaseAreOneOutput) {
  testing::TempDir music;
  music.Write("Song.flac", "fLaC");
  music.Write("song.wav", "RIFF");
  const std::vector<SourceEntry> sources = {{"Song.flac", music.str() + "/"},
                                            {"song.wav", music.str() + "/"}};
  EXPECT_EQ(CheckJobFiles(JobKind::Encode, NativeRequest(sources, music / "Out/")).stopMessage, "");

  if (FindOnPath("fusefat").empty() || FindOnPath("mkfs.vfat").empty() || !fs::exists("/dev/fuse"))
    GTEST_SKIP() << "needs fusefat, mkfs.vfat (dosfstools) and /dev/fuse";
  std::string why;
  const auto volume = CaseBlindVolume::MountInUserSpace(why);
  if (volume == nullptr) GTEST_SKIP() << why;
  for (const std::string& folder : {volume->root() + "/", volume->root() + "/New/Album/"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(CheckJobFiles(JobKind::Encode, NativeRequest(sources, folder)).stopMessage,
              std::string(kTwoSourcesOneOutput) + folder + "song.mp3");
  }
  std::size_t left = 0;
  for (const auto& e : fs::recursive_directory_iterator(volume->root())) {
    (void)e;
    ++left;
  }
  EXPECT_EQ(left, 0u) << "the check leaves nothing on the volume";
}
#endif

// The longest output path and name the system takes pass; one byte (on Windows, one
// character) more stops the job before anything is written. A batch job makes the file
// under a longer name beside it, ".NAME.dunefold-part.EXT", and a gapless album's tracks
// in a folder beside them, ".dunefold-album-" and 16 digits: those must fit too.
#ifdef _WIN32
constexpr std::size_t kSystemPathLimit = MAX_PATH - 1;  // the ANSI functions' room
constexpr std::size_t kPartLonger = 15;
constexpr std::size_t kAlbumTrackLonger = 33;
#else
constexpr std::size_t kPartLonger = 0;
constexpr std::size_t kSystemPathLimit = PATH_MAX - 1;  // and the terminating zero
constexpr std::size_t kSystemNameLimit = NAME_MAX;
#endif

struct PathLimitCase {
  const char* name;
  std::size_t pathLength;       // of the whole output path, when not 0
  std::size_t fileNameBytes;    // of the output's name, when not 0
  std::size_t folderNameBytes;  // of a folder in the output folder, when not 0
  bool accepted;
  bool gapless = false;
};

void PrintTo(const PathLimitCase& c, std::ostream* os) { *os << c.name; }

class PathLimitTest : public ::testing::TestWithParam<PathLimitCase> {};

// Folders of at most 200 characters that make a text of `length` characters, each
// ending in the separator.
std::string FoldersOfLength(std::size_t length) {
  std::string folders;
  while (length > 0) {
    std::size_t piece = std::min<std::size_t>(length, 201);
    if (length - piece == 1) --piece;  // no empty folder name at the end
    folders += std::string(piece - 1, 'f') + Sep();
    length -= piece;
  }
  return folders;
}

TEST_P(PathLimitTest, TheBoundaryIsTheSystems) {
  const PathLimitCase& c = GetParam();
  TempDir dir;
  const std::string base = dir.str() + Sep();
  std::string sourceName = "a.wav";  // "a.mp3" out
  std::string outputFolder = base;
  if (c.pathLength != 0) {
    ASSERT_GT(c.pathLength, base.size() + 7) << "the temporary folder's path is too long";
    outputFolder += FoldersOfLength(c.pathLength - base.size() - 5);
  }
  if (c.fileNameBytes != 0)
    sourceName = std::string(c.fileNameBytes - 4, 'n') + ".wv";  // one byte shorter than the MP3
  if (c.folderNameBytes != 0) outputFolder += std::string(c.folderNameBytes, 'd') + Sep();
  dir.Write(sourceName, "wvpk");
  JobRequest r = NativeRequest({{sourceName, base}}, outputFolder);
  r.gapless = c.gapless;
  const auto outputs = PlanOutputs(JobKind::Encode, r);
  ASSERT_EQ(outputs.size(), 1u);
  if (c.pathLength != 0) {
    ASSERT_EQ(outputs[0].output.size(), c.pathLength);
  }
  if (c.fileNameBytes != 0) {
    ASSERT_EQ(NativeText(NativePath(outputs[0].output).filename()).size(), c.fileNameBytes);
  }
  const std::string stop = CheckJobFiles(JobKind::Encode, r).stopMessage;
  if (c.accepted) {
    EXPECT_EQ(stop, "");
  } else {
    EXPECT_EQ(stop, std::string(kPathTooLong) + outputs[0].output);
  }
}

std::vector<PathLimitCase> PathLimitCases() {
  std::vector<PathLimitCase> cases = {
      {"PathAtTheLimit", kSystemPathLimit - kPartLonger, 0, 0, true},
      {"PathOneOver", kSystemPathLimit - kPartLonger + 1, 0, 0, false},
  };
#ifdef _WIN32
  cases.insert(
      cases.end(),
      {{"GaplessPathAtTheLimit", kSystemPathLimit - kAlbumTrackLonger, 0, 0, true, true},
       {"GaplessPathOneOver", kSystemPathLimit - kAlbumTrackLonger + 1, 0, 0, false, true}});
#endif
#ifndef _WIN32
  cases.insert(cases.end(), {{"FileNameAtTheLimit", 0, kSystemNameLimit, 0, true},
                             {"FileNameOneOver", 0, kSystemNameLimit + 1, 0, false},
                             {"FolderNameAtTheLimit", 0, 0, kSystemNameLimit, true},
                             {"FolderNameOneOver", 0, 0, kSystemNameLimit + 1, false}});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Boundaries, PathLimitTest, ::testing::ValuesIn(PathLimitCases()),
                         [](const auto& p) { return std::string(p.param.name); });

#ifndef _WIN32
// Where the usual hidden name of a file being made would be too long, the job makes it
// under one no longer than the output's own name, distinct for each output.
TEST(JobPlanTest, LongOutputNamesGetAWorkingNameNoLongerThanTheirOwn) {
  const std::string folder = "/music/out/";
  EXPECT_EQ(ShortWorkingPath(folder + std::string(200, 'a') + ".mp3"), "");
  std::set<std::string> seen;
  for (std::size_t length : {239u, 240u, 250u, 255u}) {
    for (char last : {'x', 'y'}) {
      const std::string name = std::string(length - 5, 'a') + last + ".mp3";
      const std::string working = ShortWorkingPath(folder + name);
      ASSERT_FALSE(working.empty()) << length;
      ASSERT_TRUE(working.starts_with(folder));
      const std::string workingName = working.substr(folder.size());
      EXPECT_EQ(workingName.size(), name.size());
      EXPECT_EQ(workingName.front(), '.');
      EXPECT_EQ(workingName.find('/'), std::string::npos);
      EXPECT_TRUE(seen.insert(workingName).second) << "two outputs, one working name";
    }
  }
}
#endif

#ifndef _WIN32
// Keys worked out folder by folder are the keys of each path alone, however the path is
// spelled or linked.
TEST(FileIdentityKeysTest, TheSameKeysAsOnePathAtATime) {
  TempDir dir;
  dir.Write("music/a.wav", "RIFF");
  dir.MakeFolder("real");
  dir.Write("real/b.wav", "RIFF");
  fs::create_symlink(dir / "real", dir / "linked");
  fs::create_symlink(dir / "music/a.wav", dir / "music/link.wav");
  const std::string base = dir.str() + "/";
  FileIdentityKeys keys;
  for (const std::string& path :
       {base + "music/a.wav", base + "music/missing.mp3", base + "music/link.wav",
        base + "linked/b.wav", base + "linked/new.mp3", base + "music/../real/b.wav",
        base + "music/./a.wav", base + "no folder/x.mp3", base + "music/..", base + "music/."}) {
    EXPECT_EQ(keys.Of(path), FileIdentityKey(path)) << path;
    EXPECT_EQ(keys.Of(path), FileIdentityKey(path)) << path << ", asked again";
  }
  EXPECT_EQ(keys.Of(base + "linked/b.wav"), keys.Of(base + "real/b.wav"));
  EXPECT_EQ(keys.Of(base + "music/link.wav"), keys.Of(base + "music/a.wav"));
}
#endif

TEST(JobPlanTest, TwoSourcesOneOutputNamesTheOutput) {
  TempDir dir;
  const std::string cd1 = dir.MakeFolder("CD1") + Sep();
  const std::string cd2 = dir.MakeFolder("CD2") + Sep();
  dir.Write("CD1" + Sep() + "01.wav", "RIFF");
  dir.Write("CD2" + Sep() + "01.flac", "fLaC");
  const std::string out = dir / "out" + Sep();
  JobRequest r = NativeRequest({{"01.wav", cd1}, {"01.flac", cd2}}, out);
  EXPECT_EQ(CheckJobFiles(JobKind::Encode, r).stopMessage,
            std::string(kTwoSourcesOneOutput) + out + "01.mp3");
}

TEST(JobPlanTest, SourcesMustBeRegularFilesThatExist) {
  TempDir dir;
  const std::string folder = dir.str() + Sep();
  dir.MakeFolder("sub.wav");
  JobRequest r = NativeRequest({{"gone.flac", folder}}, std::string(kOutputFolderPlaceholder));
  EXPECT_EQ(CheckJobFiles(JobKind::Encode, r).stopMessage,
            std::string(kSourceMissing) + folder + "gone.flac");
  r.entries = {{"sub.wav", folder}};
  EXPECT_EQ(CheckJobFiles(JobKind::Decode, r).stopMessage,
            std::string(kSourceNotRegular) + folder + "sub.wav");
  // A row that the job does not read (no known extension) is not its business.
  r.entries = {{"notes.txt", folder}};
  EXPECT_EQ(CheckJobFiles(JobKind::Encode, r).stopMessage, "");
}

TEST(JobPlanTest, AnOutputNameLongerThanTheSystemTakesStops) {
  TempDir dir;
  const std::string folder = dir.str() + Sep();
  dir.Write("a.wav", "RIFF");
  JobRequest r = NativeRequest({{"a.wav", folder}}, dir / std::string(300, 'x') + Sep());
  EXPECT_EQ(CheckJobFiles(JobKind::Encode, r).stopMessage.rfind(std::string(kPathTooLong), 0), 0u);
}

#ifdef _WIN32
// A batch job makes each file under a name beside its output first: an output of that
// name would be overwritten on the way, so the job stops.
TEST(JobPlanTest, AnOutputNamedAsAnothersPartStops) {
  TempDir dir;
  const std::string folder = dir.str() + Sep();
  dir.Write("a.wav", "RIFF");
  dir.Write(".A.dunefold-part.wav", "RIFF");
  JobRequest r =
      NativeRequest({{"a.wav", folder}, {".A.dunefold-part.wav", folder}}, dir / "out" + Sep());
  EXPECT_EQ(CheckJobFiles(JobKind::Encode, r).stopMessage,
            std::string(kTwoSourcesOneOutput) + (dir / "out") + Sep() + ".A.dunefold-part.mp3");
  r.entries.pop_back();
  EXPECT_EQ(CheckJobFiles(JobKind::Encode, r).stopMessage, "");
}
#endif

TEST(JobPlanTest, ExistingOutputsAreListedAndCanBeLeftOut) {
  TempDir dir;
  const std::string folder = dir.str() + Sep();
  for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav"}) dir.Write(name, "RIFF");
  const std::string kept = dir.Write("2.mp3", "the user's own");
  dir.Write("3.mp3", "the user's own");
  JobRequest r = NativeRequest({{"1.wav", folder},
                                {"2.wav", folder},
                                SourceEntry::AlbumSeparator(),
                                {"3.wav", folder},
                                SourceEntry::AlbumSeparator(),
                                {"4.wav", folder}},
                               std::string(kOutputFolderPlaceholder));
  r.gapless = true;
  const FileCheckReport report = CheckJobFiles(JobKind::Encode, r);
  ASSERT_EQ(report.stopMessage, "");
  ASSERT_EQ(report.existing.size(), 2u);
  EXPECT_EQ(report.existing[0].output, folder + "2.mp3");
  EXPECT_EQ(report.existing[1].output, folder + "3.mp3");

  // The second album is left with no track, and its separator goes with it.
  DropEntriesOf(report.existing, r);
  const std::vector<SourceEntry> expected = {
      {"1.wav", folder}, SourceEntry::AlbumSeparator(), {"4.wav", folder}};
  EXPECT_EQ(r.entries, expected);
  EXPECT_EQ(testing::ReadFile(kept), "the user's own");

  const std::string question = ExistingOutputsQuestion(report.existing);
  EXPECT_EQ(question.rfind(
                "2 output files exist already:\n" + folder + "2.mp3\n" + folder + "3.mp3\n", 0),
            0u)
      << question;
}

TEST(JobPlanTest, AQuestionListsOnlyTheFirstFewOutputs) {
  std::vector<PlannedOutput> existing;
  for (int i = 0; i < 8; ++i) existing.push_back({0, "s", "/o/" + std::to_string(i) + ".mp3"});
  const std::string question = ExistingOutputsQuestion(existing);
  EXPECT_NE(question.find("8 output files"), std::string::npos);
  EXPECT_NE(question.find("/o/4.mp3"), std::string::npos);
  EXPECT_EQ(question.find("/o/5.mp3"), std::string::npos);
  EXPECT_NE(question.find("and 3 more"), std::string::npos);
}

TEST(JobPlanTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
  TempDir dir;
  const std::string blocker = dir.Write("file", "x");
  const Status status = CreateOutputFolderReporting(blocker + Sep() + "out" + Sep());
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.message().rfind(std::string(kOutputFolderNotCreated) + blocker, 0), 0u)
      << status.message();
  EXPECT_TRUE(CreateOutputFolderReporting(dir / "a" + Sep() + "b" + Sep()).ok());
  EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b"));
}

TEST(JobPlanTest, SummaryCountsFilesAndNamesTheFailedOnes) {
  EXPECT_EQ(JobSummaryText(12, {"/r/t04.flac"}), "12 files: 11 done, 1 failed\n/r/t04.flac\n");
  EXPECT_EQ(JobSummaryText(1, {}), "1 file: 1 done, 0 failed\n");
}

TEST(JobPlanTest, OutputsNotMadeAreMissingEmptyOrOld) {
  TempDir dir;
  const std::string old = dir.Write("old.mp3", "from an earlier run");
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const std::string empty = dir.Write("empty.mp3");
  const std::string made = dir.Write("made.mp3", "frames");
  const std::vector<PlannedOutput> outputs = {
      {0, "a", made}, {1, "b", dir / "missing.mp3"}, {2, "c", empty}, {3, "d", old}};
  const auto notMade = OutputsNotMade(outputs, fs::file_time_type::clock::now());
  ASSERT_EQ(notMade.size(), 3u);
  EXPECT_EQ(notMade[0].source, "b");
  EXPECT_EQ(notMade[1].source, "c");
  EXPECT_EQ(notMade[2].source, "d");
}

}  // namespace
}  // namespace dunefold
