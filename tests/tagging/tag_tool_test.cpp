// dunefold-tag on real MP3 files made by LAME: fields from file names and from the
// tags of other audio files, written as ID3v2.3 (and ID3v1), read back with TagLib.

#include "tagging/tag_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <taglib/apetag.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tag_fields_support.h"
#include "tag_test_support.h"
#include "tagging/copied_tags.h"

namespace dunefold {

namespace testing {
namespace {

namespace fs = std::filesystem;

// One tone and one plain MP3 of it (no tags), made once for all tests.
class Fixture {
 public:
  // Built on first use and kept until the program ends, so sox and lame run once for the whole
  // suite and every test copies the same plain MP3.
  static const Fixture& Get() {
    static const Fixture fixture;
    return fixture;
  }
  // plainMp3 is set only as the constructor's last step, so it stays empty whenever any earlier
  // step failed.
  bool ok() const { return !plainMp3.empty(); }
  std::string missing;
  std::string wav;
  std::string plainMp3;

 private:
  // Each tool not on PATH is added to missing, comma separated ("sox, lame" when both are absent),
  // and nothing is made. If the tools exist but either run fails, missing says so instead.
  Fixture() {
    for (const char* tool : {"sox", "lame"}) {
      if (!OnPath(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    }
    if (!missing.empty()) return;
    wav = dir_ / "tone.wav";
    const std::string mp3 = dir_ / "plain.mp3";
    if (RunProgram(
            {"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", "0.2", "sine", "440"})
                .status != 0 ||
        RunProgram({"lame", "--quiet", "-b", "128", wav, mp3}).status != 0) {
      missing = "a working sox and lame";
      return;
    }
    plainMp3 = mp3;
  }
  TempDir dir_;
};

class TagTool : public ::testing::Test {
 protected:
  // Every test of this class is skipped, with the reason, when the fixture could not be made.
  void SetUp() override {
    if (!Fixture::Get().ok()) {
      GTEST_SKIP() << "not on PATH: " << Fixture::Get().missing;
    }
  }

  // A copy of the plain MP3 under the name, in the test's folder.
  std::string Mp3(const std::string& name) const {
    // overwrite_existing lets a test ask for the same name twice and start again from the plain
    // MP3.
    const std::string path = tmp_ / name;
    fs::copy_file(Fixture::Get().plainMp3, path, fs::copy_options::overwrite_existing);
    return path;
  }

  // dunefold-tag in this process; fails the test with its error output unless it
  // succeeds.
  static void Tag(const std::vector<std::string>& args) {
    // RunTagTool runs in this process with its output in memory. Both checks are EXPECT, so after
    // a failure the test goes on to show what the file holds.
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunTagTool(args, out, err), kTagDone) << err.str();
    EXPECT_EQ(err.str(), "");
  }

  TempDir tmp_;
};

// The frames that the fields make in an ID3v2.3 tag, as TagLib shows them: it reads the
// year frame TYER of ID3v2.3 as the TDRC of ID3v2.4.
std::vector<std::string> FramesOf(const TagFields& f) {
  // One id for each set field, sorted as ReadMp3Tags sorts its list, so any extra frame left in
  // the tag, such as a TXXX, makes the lists differ.
  std::vector<std::string> ids;
  if (f.album) ids.push_back("TALB");
  if (f.genre) ids.push_back("TCON");
  if (f.title) ids.push_back("TIT2");
  if (f.artist) ids.push_back("TPE1");
  if (f.track) ids.push_back("TRCK");
  if (f.year) ids.push_back("TDRC");
  if (f.comment) ids.push_back("COMM");
  std::sort(ids.begin(), ids.end());
  return ids;
}

// name is what the scheme matches: the error cases show that the extension is not part of it.
// method is the arguments before the file.
struct NameCase {
  std::string name;  // without ".mp3"
  std::vector<std::string> method;
  TagFields expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class TagFromFileName : public TagTool, public ::testing::WithParamInterface<NameCase> {};

TEST_P(TagFromFileName, WritesTheFieldsOfTheName) {
  const NameCase& c = GetParam();
  // The file's own name is what the tagger parses.
  const std::string mp3 = Mp3(c.name + ".mp3");
  std::vector<std::string> args = c.method;
  args.push_back(mp3);
  Tag(args);

  const Mp3Tags tags = ReadMp3Tags(mp3);
  // The fields and the frame list must both equal the expected ones exactly, so the tag holds
  // nothing beyond the name's fields.
  EXPECT_EQ(tags.id3v2Version, 3);
  EXPECT_EQ(tags.id3v2, c.expected);
  EXPECT_EQ(tags.id3v2FrameIds, FramesOf(c.expected));
  // These names fit ID3v1 (Latin-1, short), so both tags hold the same.
  EXPECT_TRUE(tags.hasId3v1);
  EXPECT_EQ(tags.id3v1, c.expected);
  // The audio itself is not touched.
  EXPECT_EQ(AudioBytes(mp3), ReadFile(Fixture::Get().plainMp3));
}

// The automatic scheme; the cases below show how it splits names.
const std::vector<std::string> kAuto = {"--auto", "--autoscheme"};
std::vector<std::string> Scheme(const std::string& s) { return {"--auto", "--scheme", s}; }

// With the automatic scheme a leading number is the track. "Band - Album - 07 - Song" gives
// artist, album, track and title. When a name splits into more parts than its layout uses, the
// rest stays in the title ("Song - Live Mix"). With a given scheme, T takes all that is left, so
// "N - T" on "01 - Band - Song" gives the title "Band - Song".
INSTANTIATE_TEST_SUITE_P(
    Names, TagFromFileName,
    ::testing::Values(
        NameCase{"01 - Band - Song", kAuto, Fields("1", "Band", "Song")},
        NameCase{"Band - Album - 07 - Song", kAuto, Fields("7", "Band", "Song", "Album")},
        NameCase{"12. Song", kAuto, Fields("12", {}, "Song")},
        NameCase{"Band - Song - Live Mix", kAuto, Fields({}, "Band", "Song - Live Mix")},
        NameCase{"Just a Title", kAuto, Fields({}, {}, "Just a Title")},
        NameCase{"03 - It's \"Q\" $HOME 100% & Grüße", kAuto,
                 Fields("3", {}, "It's \"Q\" $HOME 100% & Grüße")},
        NameCase{"Band - Album - Song", Scheme("A - L - T"), Fields({}, "Band", "Song", "Album")},
        NameCase{"01 - Band - Song", Scheme("N - T"), Fields("1", {}, "Band - Song")},
        NameCase{"(04) Sóng [1999]", Scheme("(N) T [Y]"),
                 [] {
                   // Fields has no year argument, so the lambda sets the year after building the
                   // rest.
                   TagFields f = Fields("4", {}, "Sóng");
                   f.year = "1999";
                   return f;
                 }()},
        NameCase{"Junk - 09 - Song", Scheme("X - N - T"), Fields("9", {}, "Song")}));

// Field options replace or add to what the name gives: the name's artist "Band" becomes "The
// Band".
TEST_F(TagTool, FieldOptionsOverrideTheName) {
  const std::string mp3 = Mp3("01 - Band - Song.mp3");
  Tag({"--auto", "--autoscheme", "--album", "Live", "--artist", "The Band", "--year", "1999",
       "--genre", "Contemporary C", "--comment", "Fine", mp3});

  TagFields expected = Fields("1", "The Band", "Song", "Live");
  expected.year = "1999";
  expected.comment = "Fine";
  expected.genre = "Contemporary C";  // the text as given, in the ID3v2 tag
  const Mp3Tags tags = ReadMp3Tags(mp3);
  EXPECT_EQ(tags.id3v2Version, 3);
  EXPECT_EQ(tags.id3v2, expected);
  ASSERT_TRUE(tags.hasId3v1);
  EXPECT_EQ(tags.id3v1Genre, 140);  // ID3v1 names it "Contemporary Christian"
  EXPECT_EQ(tags.id3v1.title, "Song");
  EXPECT_EQ(tags.id3v1.year, "1999");
  // On disk the year is the ID3v2.3 frame, which readers of ID3v2.3 know.
  const std::string bytes = ReadFile(mp3);
  // The raw bytes are searched because TagLib would report either year frame as TDRC.
  EXPECT_NE(bytes.find("TYER"), std::string::npos);
  EXPECT_EQ(bytes.find("TDRC"), std::string::npos);
}

TEST_F(TagTool, NothingStaleStays) {
  // LAME's own tags, an extra frame of its own kind, and an APE tag at the end.
  const std::string mp3 = tmp_ / "01 - Band - Song.mp3";
  ASSERT_EQ(RunProgram({"lame", "--quiet",     "--add-id3v2", "--tt",          "Old Title",
                        "--ta", "Old Artist",  "--tl",        "Old Album",     "--ty",
                        "1980", "--tn",        "9",           "--tg",          "Rock",
                        "--tc", "Old comment", "--tv",        "TXXX=Mood=old", Fixture::Get().wav,
                        mp3})
                .status,
            0);
  {
    TagLib::MPEG::File file(mp3.c_str(), false);
    file.APETag(true)->setTitle("APE title");
    // StripNone keeps LAME's ID3v2 and ID3v1 tags while the APE tag is added, so all three are
    // present before tagging, as the assertions check.
    ASSERT_TRUE(file.save(TagLib::MPEG::File::AllTags, TagLib::File::StripNone));
  }
  const Mp3Tags before = ReadMp3Tags(mp3);
  ASSERT_TRUE(before.hasApe);
  ASSERT_TRUE(before.hasId3v1);
  ASSERT_EQ(before.id3v2.album, "Old Album");

  Tag({"--auto", "--autoscheme", mp3});

  // Nothing of the old tags may stay: the fields and frames are exactly the name's, the ID3v1
  // genre is 255 although Rock was set, and the APE tag is gone.
  const Mp3Tags tags = ReadMp3Tags(mp3);
  const TagFields expected = Fields("1", "Band", "Song");
  EXPECT_EQ(tags.id3v2, expected);
  EXPECT_EQ(tags.id3v2FrameIds, FramesOf(expected));
  EXPECT_EQ(tags.id3v1, expected);
  EXPECT_EQ(tags.id3v1Genre, 255);
  EXPECT_FALSE(tags.hasApe);
}

// Without --auto or --fromfile, the file's own title and track stay and --artist replaces the
// artist. The TXXX frame is dropped, because the new tag holds only the frames of the fields.
TEST_F(TagTool, WithoutAMethodTheFilesOwnFieldsAreWrittenAfresh) {
  const std::string mp3 = tmp_ / "own.mp3";
  ASSERT_EQ(RunProgram({"lame", "--quiet", "--add-id3v2", "--tt", "Title", "--ta", "Old Artist",
                        "--tn", "5", "--tv", "TXXX=Mood=old", Fixture::Get().wav, mp3})
                .status,
            0);
  Tag({"--artist", "New Artist", mp3});
  const Mp3Tags tags = ReadMp3Tags(mp3);
  const TagFields expected = Fields("5", "New Artist", "Title");
  EXPECT_EQ(tags.id3v2, expected);
  EXPECT_EQ(tags.id3v2FrameIds, FramesOf(expected));
}

// id3v1 says whether an ID3v1 tag is expected at all for these texts.
struct Id3v1Case {
  std::string what;
  std::string title;
  std::string comment;
  bool id3v1;
};

void PrintTo(const Id3v1Case& c, std::ostream* os) { *os << c.what; }

class Id3v1WhereItFits : public TagTool, public ::testing::WithParamInterface<Id3v1Case> {};

TEST_P(Id3v1WhereItFits, OnlyWhenEveryTextFits) {
  const Id3v1Case& c = GetParam();
  const std::string mp3 = Mp3("a.mp3");
  // The artist "Bänd" fits Latin-1, so only the title and the comment decide.
  Tag({"--title", c.title, "--comment", c.comment, "--artist", "Bänd", mp3});
  const Mp3Tags tags = ReadMp3Tags(mp3);
  EXPECT_EQ(tags.id3v2Version, 3);
  EXPECT_EQ(tags.id3v2.title, c.title);  // ID3v2 holds any text
  EXPECT_EQ(tags.id3v2.comment, c.comment);
  EXPECT_EQ(tags.hasId3v1, c.id3v1);
  if (c.id3v1) {
    EXPECT_EQ(tags.id3v1.title, c.title);
    EXPECT_EQ(tags.id3v1.artist, "Bänd");
    EXPECT_EQ(tags.id3v1.comment, c.comment);
  }
}

// The limits are 30 characters for the title and 28 for the comment, counted in Latin-1. Thirty ü
// are 60 bytes of UTF-8 yet fit. Any character outside Latin-1, as in Cyrillic or Japanese text,
// leaves the ID3v1 tag out.
INSTANTIATE_TEST_SUITE_P(
    Texts, Id3v1WhereItFits,
    ::testing::Values(Id3v1Case{"latin1", "Grüße à la française", "ça", true},
                      Id3v1Case{"title of 30", std::string(30, 't'), "c", true},
                      Id3v1Case{"title of 31", std::string(31, 't'), "c", false},
                      Id3v1Case{"comment of 28", "t", std::string(28, 'c'), true},
                      Id3v1Case{"comment of 29", "t", std::string(29, 'c'), false},
                      // 30 letters, 60 bytes of UTF-8, 30 of Latin-1.
                      Id3v1Case{"30 umlauts",
                                [] {
                                  std::string s;
                                  for (int i = 0; i < 30; ++i) s += "ü";
                                  return s;
                                }(),
                                "c", true},
                      Id3v1Case{"cyrillic", "Сон", "c", false},
                      Id3v1Case{"japanese comment", "t", "日本語", false}),
    [](const ::testing::TestParamInfo<Id3v1Case>& param) {
      // Only spaces are replaced, so apart from its spaces each "what" must be letters, digits or
      // underscores.
      std::string name;
      for (const char c : param.param.what) name += c == ' ' ? '_' : c;
      return name;
    });

// The file is tagged through a symbolic link named to fit the scheme. The link's name gives the
// fields and the real file receives them. The link, the mode 0640 and, under root, a foreign owner
// must all survive.
TEST_F(TagTool, ALinkStaysALinkAndItsFileIsTaggedWithOwnerAndModeKept) {
  const std::string real = Mp3("real.mp3");
  const std::string link = tmp_ / "01 - Band - Song.mp3";
  fs::create_symlink(real, link);
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  if (::geteuid() == 0) {
    // Only root may give a file to another user. For anyone else the owner stays the test's own,
    // and the check still compares before with after.
    ASSERT_EQ(::chown(real.c_str(), 65534, 65534), 0);  // another user's file
  }
  struct stat before {};
  ASSERT_EQ(::stat(real.c_str(), &before), 0);
  Tag({"--auto", "--autoscheme", link});  // the link's name is the one read
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadMp3Tags(real).id3v2, Fields("1", "Band", "Song"));
  // perms::all masks off the file type bits; 0640 is owner read and write plus group read.
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  struct stat after {};
  ASSERT_EQ(::stat(real.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  // No temporary copy is left in the folder.
  EXPECT_EQ(FolderListing(tmp_.str()),
            (std::vector<std::string>{"01 - Band - Song.mp3", "real.mp3"}));
}

// A FAT volume through FUSE (fusefat) keeps no permissions and refuses to set any, as a
// USB stick may: the tagged copy, whose permissions are the file's already, still takes
// the file's place.
TEST_F(TagTool, AFileOnAVolumeThatKeepsNoPermissionsIsTagged) {
  if (!OnPath("fusefat") || !OnPath("mkfs.vfat") || !fs::exists("/dev/fuse"))
    GTEST_SKIP() << "needs fusefat, mkfs.vfat (dosfstools) and /dev/fuse";
  const std::string image = tmp_ / "fat.img";
  const std::string volume = tmp_ / "volume";
  fs::create_directory(volume);
  { std::ofstream(image, std::ios::binary); }
  // The image file just created grows to 4 MiB of zeros, which mkfs.vfat then formats.
  fs::resize_file(image, 4 * 1024 * 1024);
  ASSERT_EQ(RunProgram({"mkfs.vfat", image}).status, 0);
  // rw+ asks fusefat for write access; a failed mount skips the test rather than failing it.
  const ProcessRun mounted = RunProgram({"fusefat", "-o", "rw+", image, volume});
  if (mounted.status != 0) GTEST_SKIP() << "fusefat cannot mount: " << mounted.err;
  // Unmounts when the test leaves this scope, whether the checks pass or an ASSERT returns early.
  // A lazy umount is tried when fusermount fails.
  struct Unmount {
    std::string at;
    ~Unmount() {
      if (RunProgram({"fusermount", "-u", at}).status != 0) RunProgram({"umount", "-l", at});
    }
  } unmount{volume};
  const std::string mp3 = volume + "/01 - Band - Song.mp3";
  // Written, not copied: a copy sets permissions, which the volume refuses.
  std::ofstream(mp3, std::ios::binary) << testing::ReadFile(Fixture::Get().plainMp3);

  Tag({"--auto", "--autoscheme", mp3});

  // The tags are written, the audio is unchanged, and no temporary file stays on the volume.
  EXPECT_EQ(ReadMp3Tags(mp3).id3v2, Fields("1", "Band", "Song"));
  EXPECT_EQ(AudioBytes(mp3), AudioBytes(Fixture::Get().plainMp3));
  EXPECT_EQ(FolderListing(volume), (std::vector<std::string>{"01 - Band - Song.mp3"}));
}

// A second identical run gives the same bytes, so tagging adds nothing that varies between runs
// and does not stack a second tag.
TEST_F(TagTool, TaggingTwiceGivesTheSameFile) {
  const std::string mp3 = Mp3("01 - Band - Song.mp3");
  Tag({"--auto", "--autoscheme", "--comment", "x", mp3});
  const std::string once = ReadFile(mp3);
  Tag({"--auto", "--autoscheme", "--comment", "x", mp3});
  EXPECT_EQ(ReadFile(mp3), once);
}

// --fromfile: a source file of each format that Debian's tools write with tags.
struct SourceCase {
  // format also becomes the test name.
  std::string format;
  std::string extension;
  // The program that makes the source from the tone; "{wav}" and "{out}" stand for the
  // paths.
  std::vector<std::string> maker;
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.format; }

// The title holds characters outside Latin-1, so no ID3v1 tag is expected.
const char* kTitle = "Sóng — ünïcode 日本";
const char* kArtist = "Bänd & Co";
const char* kAlbum = "Albüm 'live'";
const char* kComment = "Cömment";
const char* kGenre = "Rock";

class CopyTagsFrom : public TagTool, public ::testing::WithParamInterface<SourceCase> {};

// Skipped when the program that writes this source format is missing.
TEST_P(CopyTagsFrom, TheSourceFieldsReachTheMp3) {
  const SourceCase& c = GetParam();
  if (!OnPath(c.maker.front())) {
    GTEST_SKIP() << c.maker.front() << " is not on PATH";
  }
  const std::string source = tmp_ / ("source" + c.extension);
  std::vector<std::string> argv;
  // "{wav}" and "{out}" become the fixture's tone and the source path; all other arguments pass
  // unchanged.
  for (const auto& a : c.maker)
    argv.push_back(a == "{wav}" ? Fixture::Get().wav : a == "{out}" ? source : a);
  const ProcessRun made = RunProgram(argv);
  ASSERT_EQ(made.status, 0) << made.err;

  // This name would give other fields; with --fromfile the fields must come from the source
  // instead.
  const std::string mp3 = Mp3("01 - Other - Name.mp3");
  Tag({"--fromfile", source, mp3});
  // The makers store the track as 03, 3 or 3/12 and the date as 1999 or 1999-05-01; every one must
  // reach the MP3 as track 3 and year 1999.
  TagFields expected = Fields("3", kArtist, kTitle, kAlbum);
  expected.year = "1999";
  expected.comment = kComment;
  expected.genre = kGenre;
  const Mp3Tags tags = ReadMp3Tags(mp3);
  EXPECT_EQ(tags.id3v2Version, 3);
  EXPECT_EQ(tags.id3v2, expected);
  EXPECT_FALSE(tags.hasId3v1);  // the title is beyond Latin-1

  // The field options still win over the source.
  Tag({"--fromfile", source, "--year", "2001", "--album", "Other", mp3});
  // The second run over the now tagged MP3 replaces just year and album and keeps the rest from
  // the source.
  expected.year = "2001";
  expected.album = "Other";
  EXPECT_EQ(ReadMp3Tags(mp3).id3v2, expected);
}

std::vector<std::string> Ffmpeg(const std::string& codec, std::vector<std::string> extra = {}) {
  std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-y", "-i", "{wav}", "-c:a", codec};
  for (const auto& m :
       {std::string("title=") + kTitle, std::string("artist=") + kArtist,
        std::string("album=") + kAlbum, std::string("track=3/12"), std::string("date=1999"),
        std::string("comment=") + kComment, std::string("genre=") + kGenre}) {
    argv.push_back("-metadata");
    argv.push_back(m);
  }
  argv.insert(argv.end(), extra.begin(), extra.end());
  argv.push_back("{out}");
  return argv;
}

// One case per format: FLAC and Ogg Vorbis comments, WavPack's own tag, and MP4, MP3 and WAV
// through ffmpeg.
INSTANTIATE_TEST_SUITE_P(
    Formats, CopyTagsFrom,
    ::testing::Values(SourceCase{"FLAC",
                                 ".flac",
                                 {"flac", "-s", "-f", "-o", "{out}",
                                  std::string("-T") + "TITLE=" + kTitle,
                                  std::string("-T") + "ARTIST=" + kArtist,
                                  std::string("-T") + "ALBUM=" + kAlbum, "-TTRACKNUMBER=03",
                                  "-TDATE=1999-05-01", std::string("-T") + "COMMENT=" + kComment,
                                  std::string("-T") + "GENRE=" + kGenre, "{wav}"}},
                      SourceCase{"OggVorbis",
                                 ".ogg",
                                 {"oggenc", "-Q", "-o", "{out}", "-t", kTitle, "-a", kArtist, "-l",
                                  kAlbum, "-N", "3", "-d", "1999-05-01", "-c",
                                  std::string("COMMENT=") + kComment, "-G", kGenre, "{wav}"}},
                      SourceCase{"WavPack",
                                 ".wv",
                                 {"wavpack",
                                  "-q",
                                  "-y",
                                  "-w",
                                  std::string("Title=") + kTitle,
                                  "-w",
                                  std::string("Artist=") + kArtist,
                                  "-w",
                                  std::string("Album=") + kAlbum,
                                  "-w",
                                  "Track=3/12",
                                  "-w",
                                  "Year=1999",
                                  "-w",
                                  std::string("Comment=") + kComment,
                                  "-w",
                                  std::string("Genre=") + kGenre,
                                  "{wav}",
                                  "-o",
                                  "{out}"}},
                      SourceCase{"MP4", ".m4a", Ffmpeg("aac")},
                      SourceCase{"MP3", ".mp3", Ffmpeg("libmp3lame", {"-id3v2_version", "3"})},
                      SourceCase{"WAV", ".wav", Ffmpeg("pcm_s16le")}),
    [](const ::testing::TestParamInfo<SourceCase>& param) { return param.param.format; });

// Bad input, through the program itself: a message on standard error, a status that
// is not 0, and every file in the folder as it was, byte for byte, with nothing added.
struct BadInput {
  // setUp prepares the test's folder and returns the arguments. status is the exact exit code
  // expected, and message is a part of the error text.
  std::string what;
  // Prepares the folder and returns the arguments.
  std::function<std::vector<std::string>(const TempDir&)> setUp;
  int status;
  std::string message;
  bool rootCannotSee = false;  // a permission that root passes over: run as nobody
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.what; }

class BadInputLeavesFilesAlone : public TagTool, public ::testing::WithParamInterface<BadInput> {};

// Maps each name to its bytes. Anything that is not a regular file, such as a folder, a pipe or a
// dangling link, is marked instead of read, so the pipe is never opened.
std::map<std::string, std::string> FilesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& name : FolderListing(folder)) {
    const fs::path p = fs::path(folder) / name;
    std::error_code ec;
    files[name] = fs::is_regular_file(p, ec) ? ReadFile(p.string()) : std::string("(not a file)");
  }
  return files;
}

// Runs dunefold-tag as the user "nobody", to whom the folder and its files are handed
// first (their permissions stay): root reads and writes files whatever their
// permissions say. The program runs from a copy that nobody can reach, wherever the
// build lies.
ProcessRun RunDunefoldTagAsNobody(const TempDir& folder, const std::vector<std::string>& args) {
  // lchown changes the links themselves rather than what they point to. The folder is handed over
  // after its contents.
  constexpr uid_t kNobody = 65534;
  for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
    EXPECT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
  EXPECT_EQ(::chown(folder.path().c_str(), kNobody, kNobody), 0);
  // The copy is made once per process in a folder of its own.
  static const TempDir programFolder;
  const fs::path program = programFolder.path() / "dunefold-tag";
  if (!fs::exists(program)) fs::copy_file(DUNEFOLD_TAG_PATH, program);
  // Others may read and enter the folder, so nobody can run the copy wherever the build lies.
  fs::permissions(programFolder.path(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
  // setpriv sets the real and effective user and group to 65534 and drops all other groups before
  // starting the copy.
  std::vector<std::string> argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                   program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

// The snapshot is taken after set-up, so only what the program changes counts.
TEST_P(BadInputLeavesFilesAlone, MessageStatusAndSameBytes) {
  const BadInput& c = GetParam();
  const std::vector<std::string> args = c.setUp(tmp_);
  const auto before = FilesIn(tmp_.str());

  // Running as nobody is needed only under root; an ordinary user already meets the permissions as
  // set.
  const ProcessRun run = c.rootCannotSee && ::geteuid() == 0 ? RunDunefoldTagAsNobody(tmp_, args)
                                                             : RunDunefoldTag(args);

  EXPECT_EQ(run.status, c.status) << run.err;
  // Every message starts with the program's name, and nothing goes to standard output.
  EXPECT_TRUE(run.err.starts_with("dunefold-tag: ")) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  fs::permissions(tmp_.path(), fs::perms::owner_all);  // for a folder made read-only
  EXPECT_EQ(FilesIn(tmp_.str()), before);
}

// With no overwrite option, copy_file throws when the name already exists, so each name can be
// made once per case.
std::string Plain(const TempDir& dir, const std::string& name) {
  const std::string path = dir / name;
  fs::copy_file(Fixture::Get().plainMp3, path);
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputLeavesFilesAlone,
    ::testing::Values(
        BadInput{"missing file",
                 [](const TempDir& d) -> std::vector<std::string> {
                   Plain(d, "other.mp3");
                   // The plain other.mp3 beside the missing file shows that the rest of the folder
                   // is left alone.
                   return {"--auto", "--autoscheme", d / "01 - Band - Song.mp3"};
                 },
                 kTagFailed, "01 - Band - Song.mp3: no such file"},
        BadInput{"dangling link",
                 [](const TempDir& d) -> std::vector<std::string> {
                   // The link points at a file that does not exist.
                   fs::create_symlink(d / "gone.mp3", d / "link.mp3");
                   return {"--auto", "--autoscheme", d / "link.mp3"};
                 },
                 kTagFailed, "no such file"},
        BadInput{"folder",
                 [](const TempDir& d) -> std::vector<std::string> {
                   // A folder named like an MP3.
                   d.MakeFolder("01 - Album.mp3");
                   return {"--auto", "--autoscheme", d / "01 - Album.mp3"};
                 },
                 kTagFailed, "is a folder"},
        BadInput{"pipe",
                 [](const TempDir& d) -> std::vector<std::string> {
                   ::mkfifo((d / "01 - Pipe.mp3").c_str(), 0644);
                   return {"--auto", "--autoscheme", d / "01 - Pipe.mp3"};
                 },
                 kTagFailed, "not a regular file"},
        BadInput{"unreadable",
                 [](const TempDir& d) -> std::vector<std::string> {
                   const std::string mp3 = Plain(d, "01 - Band - Song.mp3");
                   // With no permissions the file cannot be read, except by root, which is why
                   // this case runs as nobody.
                   fs::permissions(mp3, fs::perms::none);
                   return {"--auto", "--autoscheme", mp3};
                 },
                 kTagFailed, "cannot be read", true},
        BadInput{"read-only file",
                 [](const TempDir& d) -> std::vector<std::string> {
                   const std::string mp3 = Plain(d, "01 - Band - Song.mp3");
                   // Only the owner may read; root could still write, so this case too runs as
                   // nobody.
                   fs::permissions(mp3, fs::perms::owner_read);
                   return {"--auto", "--autoscheme", mp3};
                 },
                 kTagFailed, "cannot be written", true},
        BadInput{"read-only folder",
                 [](const TempDir& d) -> std::vector<std::string> {
                   const std::string mp3 = Plain(d, "01 - Band - Song.mp3");
                   // Without write permission on the folder, no new file can be made beside the
                   // MP3, and the message says no copy can be made.
                   fs::permissions(d.path(), fs::perms::owner_read | fs::perms::owner_exec);
                   return {"--auto", "--autoscheme", mp3};
                 },
                 kTagFailed, "no copy can be made", true},
        BadInput{"WAV named mp3",
                 [](const TempDir& d) -> std::vector<std::string> {
                   // A WAV under an MP3 name must be refused by its content.
                   fs::copy_file(Fixture::Get().wav, d / "01 - Band - Song.mp3");
                   return {"--auto", "--autoscheme", d / "01 - Band - Song.mp3"};
                 },
                 kTagFailed, "not an MP3 file"},
        BadInput{
            "text named mp3",
            [](const TempDir& d)
                -> std::
                    vector<std::string> {
                      // Write makes the file with the given content and returns its path.
                      return {"--auto", "--autoscheme", d.Write("01 - Band - Song.mp3", "hello\n")};
                    },
            kTagFailed, "not an MP3 file"},
        BadInput{"empty file",
                 [](const TempDir& d)
                     -> std::
                         vector<std::string> {
                           // The file is written with no content, as the case's name says.
                           return {"--auto", "--autoscheme", d.Write("01 - Band - Song.mp3")};
                         },
                 kTagFailed, "empty"},
        BadInput{"name not matching the scheme",
                 [](const TempDir& d) -> std::
                                          vector<std::string> {
                                            // "Song" lacks the "N - " part. The message quotes the
                                            // name without ".mp3", together with the scheme.
                                            return {"--auto",  "--scheme", "N - T",
                                                    "--album", "A",        Plain(d, "Song.mp3")};
                                          },
                 kTagFailed, "the file name \"Song\" does not match the scheme \"N - T\""},
        BadInput{"unusable scheme",
                 [](const TempDir& d)
                     -> std::
                         vector<std::string> {
                           // A field letter used twice makes the scheme unusable, which counts as
                           // a command error rather than a tagging failure.
                           return {"--auto", "--scheme", "A - A", Plain(d, "a - b.mp3")};
                         },
                 kTagBadCommand, "more than once"},
        BadInput{
            "unknown option",
            [](const TempDir& d)
                -> std::
                    vector<std::string> {
                      return {"--auto", "--autoscheme", "--v2", Plain(d, "01 - Band - Song.mp3")};
                    },
            kTagBadCommand, "unknown option --v2"},
        BadInput{"option without its value",
                 [](const TempDir& d) -> std::
                                          vector<std::string> {
                                            // An option last, with no value after it, fails even
                                            // though the file name came first.
                                            return {Plain(d, "01 - Band - Song.mp3"), "--album"};
                                          },
                 kTagBadCommand, "--album needs a value"},
        BadInput{"missing source",
                 [](const TempDir& d)
                     -> std::
                         vector<std::string> {
                           return {"--fromfile", d / "none.flac", Plain(d, "01 - Band - Song.mp3")};
                         },
                 kTagFailed, "none.flac: no such file"},
        BadInput{"source that is no audio",
                 [](const TempDir& d) -> std::
                                          vector<std::string> {
                                            // A text file as the source: its tags cannot be read,
                                            // which differs from a source that has none to copy.
                                            return {"--fromfile", d.Write("notes.txt", "not audio"),
                                                    Plain(d, "01 - Band - Song.mp3")};
                                          },
                 kTagFailed, "notes.txt: its tags cannot be read"},
        // Copying nothing would only strip the MP3: it stays as LAME made it.
        BadInput{"source without tags",
                 [](const TempDir& d)
                     -> std::
                         vector<std::string> {
                           fs::copy_file(Fixture::Get().wav, d / "01 Song.wav");
                           return {"--fromfile", d / "01 Song.wav", Plain(d, "01 Song.mp3")};
                         },
                 kTagFailed, "01 Song.wav has no tags to copy; the file is left as it was"},
        BadInput{"cover in the source cut short",
                 [](const TempDir& d) -> std::
                                          vector<std::string> {
                                            // Four bytes that open a JPEG, then 60 bytes of
                                            // filler, embedded by LAME as the source's cover with
                                            // --ti. LAME's status is not checked here; the
                                            // tagger's message is.
                                            const std::string cut =
                                                d.Write("cut.jpg", std::string("\xFF\xD8\xFF\xE0") +
                                                                       std::string(60, 'x'));
                                            const std::string source = d / "source.mp3";
                                            RunProgram({"lame", "--quiet", "--tt", "Title", "--ti",
                                                        cut, Fixture::Get().wav, source});
                                            return {"--fromfile", source, Plain(d, "01 Song.mp3")};
                                          },
                 kTagFailed, "source.mp3 is not a whole JPEG image: it is cut short or damaged"},
        BadInput{"cover beside the source that is no image",
                 [](const TempDir& d) -> std::vector<std::string> {
                   // Folder.JPG in capitals beside the source is still taken as its cover, and
                   // rejected because it is no image.
                   d.Write("Folder.JPG", "not a picture\n");
                   const std::string source = d / "source.mp3";
                   RunProgram({"lame", "--quiet", "--tt", "Title", Fixture::Get().wav, source});
                   return {"--fromfile", source, Plain(d, "01 Song.mp3")};
                 },
                 kTagFailed, "Folder.JPG is not a JPEG, PNG or GIF image"},
        BadInput{"cover beside the source too big",
                 [](const TempDir& d) -> std::vector<std::string> {
                   const std::string cover = d.Write("cover.jpg", "\xFF\xD8\xFF\xE0");
                   // resize_file pads with zeros to one byte over kMaxCoverBytes; the expected
                   // message gives 16777217, so the limit is 16777216 bytes.
                   fs::resize_file(cover, kMaxCoverBytes + 1);
                   const std::string source = d / "source.mp3";
                   RunProgram({"lame", "--quiet", "--tt", "Title", Fixture::Get().wav, source});
                   return {"--fromfile", source, Plain(d, "01 Song.mp3")};
                 },
                 kTagFailed, "cover.jpg is too big for a tag: 16777217 bytes"},
        BadInput{"year beyond four digits",
                 [](const TempDir& d) -> std::
                                          vector<std::string> {
                                            // "12345" passes the command line because it is a
                                            // number, but fails when tagging, with kTagFailed
                                            // rather than kTagBadCommand.
                                            return {"--auto", "--autoscheme", "--year", "12345",
                                                    Plain(d, "01 - Band - Song.mp3")};
                                          },
                 kTagFailed, "the year \"12345\" is not a number from 0 to 9999"}),
    [](const ::testing::TestParamInfo<BadInput>& param) {
      // Letters and digits are kept; every other character becomes '_'.
      std::string name;
      for (const char c : param.param.what)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(TagTool, HelpFromTheProgram) {
  const ProcessRun run = RunDunefoldTag({"--help"});
  EXPECT_EQ(run.status, 0);
  // Usage goes to standard output with status 0 and nothing on standard error.
  EXPECT_TRUE(run.out.starts_with("Usage: dunefold-tag [OPTION]... FILE.mp3\n")) << run.out;
  EXPECT_NE(run.out.find("A = artist, L = album, N = track number, T = title, Y = year,"),
            std::string::npos);
  EXPECT_EQ(run.err, "");
}

TEST_F(TagTool, TheProgramTagsAndSaysWhat) {
  const std::string mp3 = Mp3("01 - Band - Song.mp3");
  const ProcessRun run = RunDunefoldTag({"--auto", "--autoscheme", "--album", "Live", mp3});
  EXPECT_EQ(run.status, 0) << run.err;
  // The program names the file, then track, title, artist and album, each quoted, on one line.
  EXPECT_EQ(run.out, mp3 + ": track \"1\", title \"Song\", artist \"Band\", album \"Live\"\n");
  EXPECT_EQ(ReadMp3Tags(mp3).id3v2, Fields("1", "Band", "Song", "Live"));
}

}  // namespace
}  // namespace testing
}  // namespace dunefold
