// dunefold-tag --fromfile on sources of every format, made by the formats' own tools with
// every field that tagging programs write, checked frame by frame in the MP3 by an
// independent reader (mutagen, which MusicBrainz Picard is built on).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tag_test_support.h"

namespace dunefold::testing {
namespace {

namespace fs = std::filesystem;

using Argv = std::vector<std::string>;
using Frames = std::map<std::string, std::string>;

const std::string kTitle = "Sóng — ünïcode 日本";
const std::string kArtist = "Bänd & Co";
const std::string kAlbum = "Albüm 'live'";
const std::string kAlbumArtist = "Värious Ärtists";
const std::string kComposer = "Cömposer";
const std::string kComment = "Cömment";
const std::string kGenre = "Rock";
const std::string kDate = "1999-05-01";

// The ReplayGain values and MusicBrainz ids, under the names each format's writers use:
// Vorbis comments, APE items, MP4's freeform atoms and the ID3 frame mutagen shows.
struct IdRow {
  std::string vorbis;
  std::string ape;
  std::string mp4;
  std::string id3;
  std::string value;
};

const std::vector<IdRow> kIds = {
    {"REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_GAIN", "replaygain_track_gain",
     "TXXX:REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
    {"REPLAYGAIN_TRACK_PEAK", "REPLAYGAIN_TRACK_PEAK", "replaygain_track_peak",
     "TXXX:REPLAYGAIN_TRACK_PEAK", "0.988525"},
    {"REPLAYGAIN_ALBUM_GAIN", "REPLAYGAIN_ALBUM_GAIN", "replaygain_album_gain",
     "TXXX:REPLAYGAIN_ALBUM_GAIN", "-7.01 dB"},
    {"REPLAYGAIN_ALBUM_PEAK", "REPLAYGAIN_ALBUM_PEAK", "replaygain_album_peak",
     "TXXX:REPLAYGAIN_ALBUM_PEAK", "0.999969"},
    {"MUSICBRAINZ_TRACKID", "MUSICBRAINZ_TRACKID", "MusicBrainz Track Id",
     "UFID:http://musicbrainz.org", "8f8c3a4e-6c2f-4c1b-9d3c-1f2e3d4c5b6a"},
    {"MUSICBRAINZ_RELEASETRACKID", "MUSICBRAINZ_RELEASETRACKID", "MusicBrainz Release Track Id",
     "TXXX:MusicBrainz Release Track Id", "0d2f3e4a-1111-4a2b-8c3d-4e5f6a7b8c9d"},
    {"MUSICBRAINZ_ALBUMID", "MUSICBRAINZ_ALBUMID", "MusicBrainz Album Id",
     "TXXX:MusicBrainz Album Id", "1a2b3c4d-2222-4e5f-8a9b-0c1d2e3f4a5b"},
    {"MUSICBRAINZ_ARTISTID", "MUSICBRAINZ_ARTISTID", "MusicBrainz Artist Id",
     "TXXX:MusicBrainz Artist Id", "2b3c4d5e-3333-4f5a-9b0c-1d2e3f4a5b6c"},
    {"MUSICBRAINZ_ALBUMARTISTID", "MUSICBRAINZ_ALBUMARTISTID", "MusicBrainz Album Artist Id",
     "TXXX:MusicBrainz Album Artist Id", "89ad4ac3-39f7-470e-963a-56509c546377"},
    {"MUSICBRAINZ_RELEASEGROUPID", "MUSICBRAINZ_RELEASEGROUPID", "MusicBrainz Release Group Id",
     "TXXX:MusicBrainz Release Group Id", "3c4d5e6f-4444-4a5b-8c0d-2e3f4a5b6c7d"},
    {"RELEASESTATUS", "MUSICBRAINZ_ALBUMSTATUS", "MusicBrainz Album Status",
     "TXXX:MusicBrainz Album Status", "official"},
};

std::string IdValue(const std::string& vorbis) {
  for (const IdRow& id : kIds) {
    if (id.vorbis == vorbis) return id.value;
  }
  return {};
}

// Every frame the MP3 must hold after copying from a source that has every field.
Frames Expected(const std::string& cover) {
  Frames frames = {
      {"version", "2.3"},     {"TIT2", kTitle},    {"TPE1", kArtist},       {"TALB", kAlbum},
      {"TPE2", kAlbumArtist}, {"TRCK", "3/12"},    {"TPOS", "1/2"},         {"TDRC", kDate},
      {"TCON", kGenre},       {"TCOM", kComposer}, {"COMM::eng", kComment}, {"TCMP", "1"},
      {"APIC:", cover},
  };
  for (const IdRow& id : kIds) frames[id.id3] = id.value;
  return frames;
}

// Writes MP4 freeform atoms, as MusicBrainz Picard writes them through mutagen: ffmpeg
// writes only the atoms it knows.
constexpr const char* kMp4Freeform = R"(import sys, mutagen.mp4
f = mutagen.mp4.MP4(sys.argv[1])
for arg in sys.argv[2:]:
    key, value = arg.split("=", 1)
    f["----:com.apple.iTunes:" + key] = [mutagen.mp4.MP4FreeForm(value.encode())]
f.save()
)";

// Adds ID3 frames, as MusicBrainz Picard adds them through mutagen: LAME cannot write a
// UFID frame, and no Debian tool writes the ID3 chunk of a WAV file.
constexpr const char* kId3Frames = R"(import sys, mutagen.id3, mutagen.wave
path = sys.argv[1]
wav = mutagen.wave.WAVE(path) if path.endswith(".wav") else None
if wav is not None and wav.tags is None:
    wav.add_tags()
tags = wav.tags if wav is not None else mutagen.id3.ID3(path)
for arg in sys.argv[2:]:
    key, value = arg.split("=", 1)
    if key.startswith("TXXX:"):
        tags.add(mutagen.id3.TXXX(encoding=3, desc=key[5:], text=[value]))
    elif key.startswith("UFID:"):
        tags.add(mutagen.id3.UFID(owner=key[5:], data=value.encode()))
    elif key == "APIC":
        tags.add(mutagen.id3.APIC(encoding=3, mime="image/jpeg", type=3, desc="",
                                  data=open(value, "rb").read()))
    elif key == "COMM":
        tags.add(mutagen.id3.COMM(encoding=3, lang="eng", desc="", text=[value]))
    else:
        tags.add(mutagen.id3.Frames[key](encoding=3, text=[value]))
if wav is not None:
    wav.save()
else:
    tags.save(v2_version=3)
)";

// The Vorbis comments of a source with every field, as KEY=VALUE.
std::vector<std::string> VorbisComments() {
  std::vector<std::string> comments = {"TITLE=" + kTitle,       "ARTIST=" + kArtist,
                                       "ALBUM=" + kAlbum,       "ALBUMARTIST=" + kAlbumArtist,
                                       "TRACKNUMBER=3",         "TRACKTOTAL=12",
                                       "DISCNUMBER=1",          "DISCTOTAL=2",
                                       "DATE=" + kDate,         "GENRE=" + kGenre,
                                       "COMPOSER=" + kComposer, "COMMENT=" + kComment,
                                       "COMPILATION=1"};
  for (const IdRow& id : kIds) comments.push_back(id.vorbis + "=" + id.value);
  return comments;
}

// The APE items of a source with every field, as Key=Value.
std::vector<std::string> ApeItems() {
  std::vector<std::string> items = {"Title=" + kTitle,
                                    "Artist=" + kArtist,
                                    "Album=" + kAlbum,
                                    "Album Artist=" + kAlbumArtist,
                                    "Track=3/12",
                                    "Disc=1/2",
                                    "Year=" + kDate,
                                    "Genre=" + kGenre,
                                    "Composer=" + kComposer,
                                    "Comment=" + kComment,
                                    "Compilation=1"};
  for (const IdRow& id : kIds) items.push_back(id.ape + "=" + id.value);
  return items;
}

// Each item of `values` after the option, as the tools take repeated options.
Argv Each(const std::string& option, const std::vector<std::string>& values) {
  Argv argv;
  for (const auto& v : values) {
    argv.push_back(option);
    argv.push_back(v);
  }
  return argv;
}

Argv Join(std::initializer_list<Argv> parts) {
  Argv all;
  for (const Argv& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const auto byte = [&](std::size_t at) {
      return at < bytes.size() ? static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) : 0U;
    };
    const unsigned n = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

// A FLAC picture block of a front cover, as Ogg Vorbis keeps it, base64 encoded, in
// the comment METADATA_BLOCK_PICTURE.
std::string PictureBlock(const std::string& jpeg) {
  std::string block;
  const auto u32 = [&](std::size_t n) {
    for (int shift = 24; shift >= 0; shift -= 8) block += static_cast<char>((n >> shift) & 0xFF);
  };
  const std::string mime = "image/jpeg";
  u32(3);  // front cover
  u32(mime.size());
  block += mime;
  u32(0);  // no description
  u32(16);
  u32(16);
  u32(24);
  u32(0);
  u32(jpeg.size());
  block += jpeg;
  return "METADATA_BLOCK_PICTURE=" + Base64(block);
}

// The tone, its plain MP3, and three small images, made once.
class Media {
 public:
  static const Media& Get() {
    static const Media media;
    return media;
  }
  std::string missing;
  std::string wav, mp3, cover, besideCover, decoy;

 private:
  Media() {
    for (const char* tool : {"sox", "lame", "ffmpeg", "sha256sum"}) {
      if (!OnPath(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
    }
    if (MutagenPython().empty())
      missing += std::string(missing.empty() ? "" : ", ") + "python3 with mutagen";
    if (!missing.empty()) return;
    wav = dir_ / "tone.wav";
    mp3 = dir_ / "plain.mp3";
    cover = dir_ / "cover.jpg";
    besideCover = dir_ / "beside.png";
    decoy = dir_ / "decoy.jpg";
    const auto image = [](const std::string& colour, const std::string& out) -> Argv {
      return {"ffmpeg",    "-v",    "error", "-y",
              "-f",        "lavfi", "-i",    "color=c=" + colour + ":s=16x16",
              "-frames:v", "1",     out};
    };
    for (const Argv& argv : {Argv{"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth",
                                  "0.2", "sine", "440"},
                             Argv{"lame", "--quiet", "-b", "128", wav, mp3}, image("red", cover),
                             image("blue", besideCover), image("green", decoy)}) {
      if (RunProgram(argv).status != 0) {
        missing = "a working " + argv.front();
        return;
      }
    }
  }
  TempDir dir_;
};

// A source format: the commands that make the source with every field (placeholders
// {wav}, {out}, {cover}, {python}, {picture}), and the cover image put beside it.
struct SourceCase {
  std::string format;
  std::string extension;
  std::vector<Argv> commands;
  std::string besideName;    // a cover file beside the source, empty for none
  bool coverBeside = false;  // the MP3's cover is that one (the source has none)
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.format; }

class CopyEveryField : public ::testing::TestWithParam<SourceCase> {
 protected:
  void SetUp() override {
    if (!Media::Get().missing.empty()) {
      GTEST_SKIP() << "missing: " << Media::Get().missing;
    }
  }
  TempDir tmp_;
};

TEST_P(CopyEveryField, EveryFrameAsAnotherReaderSeesIt) {
  const SourceCase& c = GetParam();
  const Media& media = Media::Get();
  for (const Argv& command : c.commands) {
    if (!command.front().starts_with("{") && !OnPath(command.front())) {
      GTEST_SKIP() << command.front() << " is not on PATH";
    }
  }
  const std::string rip = tmp_.MakeFolder("Rip 'One' & 100% $x");
  const std::string source = rip + "/01 Sóng" + c.extension;
  const std::vector<std::pair<std::string, std::string>> placeholders = {
      {"{wav}", media.wav},
      {"{out}", source},
      {"{cover}", media.cover},
      {"{python}", MutagenPython()},
      {"{picture}", PictureBlock(ReadFile(media.cover))}};
  for (const Argv& command : c.commands) {
    Argv argv;
    for (std::string a : command) {
      for (const auto& [name, value] : placeholders) {
        if (const auto at = a.find(name); at != std::string::npos)
          a.replace(at, name.size(), value);
      }
      argv.push_back(a);
    }
    const ProcessRun made = RunProgram(argv);
    ASSERT_EQ(made.status, 0) << argv.front() << ": " << made.err;
  }
  // A cover file beside every source: the source's own cover comes first.
  if (!c.besideName.empty())
    fs::copy_file(c.coverBeside ? media.besideCover : media.decoy, rip + "/" + c.besideName);
  const std::string mp3 = tmp_ / "01 Sóng.mp3";
  fs::copy_file(media.mp3, mp3);

  const ProcessRun run = RunDunefoldTag({"--fromfile", source, mp3});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("front cover"), std::string::npos) << run.out;

  const std::string cover = c.coverBeside ? "image/png 3 " + Sha256Of(media.besideCover)
                                          : "image/jpeg 3 " + Sha256Of(media.cover);
  EXPECT_EQ(Id3FramesByMutagen(mp3), Expected(cover));
  EXPECT_EQ(AudioBytes(mp3), ReadFile(media.mp3));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CopyEveryField,
    ::testing::Values(
        SourceCase{"FLAC",
                   ".flac",
                   {Join({{"flac", "-s", "-f", "--picture={cover}", "-o", "{out}"},
                          Each("-T", VorbisComments()),
                          {"{wav}"}})},
                   "folder.jpg"},
        SourceCase{
            "OggVorbis",
            ".ogg",
            {Join({{"oggenc", "-Q", "-o", "{out}"}, Each("-c", VorbisComments()), {"{wav}"}}),
             // vorbiscomment adds the picture, as tagging programs do after encoding.
             {"vorbiscomment", "-a", "-t", "{picture}", "{out}"}},
            "cover.jpg"},
        SourceCase{"MP4",
                   ".m4a",
                   {Join({{"ffmpeg", "-v", "error", "-y", "-i", "{wav}", "-i", "{cover}", "-map", "0",
                           "-map", "1", "-c:a", "aac", "-c:v", "copy", "-disposition:v",
                           "attached_pic"},
                          Each("-metadata", {"title=" + kTitle, "artist=" + kArtist,
                                             "album=" + kAlbum, "album_artist=" + kAlbumArtist,
                                             "track=3/12", "disc=1/2", "date=" + kDate,
                                             "genre=" + kGenre, "composer=" + kComposer,
                                             "comment=" + kComment, "compilation=1"}),
                          {"{out}"}}),
                    Join({{"{python}", "-c", kMp4Freeform, "{out}"},
                          [] {
                            Argv atoms;
                            for (const IdRow& id : kIds) atoms.push_back(id.mp4 + "=" + id.value);
                            return atoms;
                          }()})},
                   "folder.jpg"},
        SourceCase{
            "WavPack",
            ".wv",
            {Join({{"wavpack", "-q", "-y"},
                   Each("-w", ApeItems()),
                   {"--write-binary-tag", "Cover Art (Front)=@{cover}", "{wav}", "-o", "{out}"}})},
            "folder.jpg"},
        // mpcenc writes no binary items: the cover comes from beside the source, found
        // whatever the letter case of its name.
        SourceCase{"Musepack",
                   ".mpc",
                   {Join({{"mpcenc", "--silent", "--overwrite"},
                          Each("--tag", ApeItems()),
                          {"{wav}", "{out}"}})},
                   "Cover.PNG",
                   true},
        // LAME marks its picture as of no stated use; that one is taken as the cover.
        SourceCase{
            "MP3",
            ".mp3",
            {Join({{"lame", "--quiet", "--tt", kTitle, "--ta", kArtist, "--tl", kAlbum, "--ty",
                    "1999", "--tn", "3/12", "--tg", kGenre, "--tc", kComment, "--ti", "{cover}"},
                   Each("--tv", {"TPE2=" + kAlbumArtist, "TPOS=1/2", "TCOM=" + kComposer, "TCMP=1",
                                 "TDAT=0105"}),
                   [] {
                     Argv tv;
                     for (const IdRow& id : kIds) {
                       if (!id.id3.starts_with("TXXX:")) continue;
                       tv.push_back("--tv");
                       tv.push_back("TXXX=" + id.id3.substr(5) + "=" + id.value);
                     }
                     return tv;
                   }(),
                   {"{wav}", "{out}"}}),
             {"{python}", "-c", kId3Frames, "{out}",
              "UFID:http://musicbrainz.org=" + IdValue("MUSICBRAINZ_TRACKID")}},
            "folder.jpg"},
        SourceCase{"WavWithId3",
                   ".wav",
                   {{"sox", "{wav}", "{out}"},
                    Join({{"{python}", "-c", kId3Frames, "{out}", "TIT2=" + kTitle,
                           "TPE1=" + kArtist, "TALB=" + kAlbum, "TPE2=" + kAlbumArtist, "TRCK=3/12",
                           "TPOS=1/2", "TDRC=" + kDate, "TCON=" + kGenre, "TCOM=" + kComposer,
                           "COMM=" + kComment, "TCMP=1", "APIC={cover}"},
                          [] {
                            Argv frames;
                            for (const IdRow& id : kIds) frames.push_back(id.id3 + "=" + id.value);
                            return frames;
                          }()})},
                   "folder.jpg"}),
    [](const ::testing::TestParamInfo<SourceCase>& param) { return param.param.format; });

// Tagging an MP3 by its own tags (no method given) keeps what it carries beyond the
// fields, its cover too, and puts nothing beside it in.
TEST(RetagOwnFields, KeepsTheCoverAndTheIds) {
  const Media& media = Media::Get();
  if (!media.missing.empty()) {
    GTEST_SKIP() << "missing: " << media.missing;
  }
  const TempDir tmp;
  const std::string mp3 = tmp / "01 Song.mp3";
  const ProcessRun made =
      RunProgram({"lame", "--quiet", "--tt", "Song", "--ta", "Old", "--ti", media.cover, "--tv",
                  "TPE2=" + kAlbumArtist, "--tv",
                  "TXXX=MusicBrainz Album Id=" + IdValue("MUSICBRAINZ_ALBUMID"), media.wav, mp3});
  ASSERT_EQ(made.status, 0) << made.err;
  fs::copy_file(media.besideCover, tmp / "folder.jpg");

  const ProcessRun run = RunDunefoldTag({"--artist", "New", mp3});
  ASSERT_EQ(run.status, 0) << run.err;
  const Frames frames = Id3FramesByMutagen(mp3);
  EXPECT_EQ(frames, (Frames{{"version", "2.3"},
                            {"TIT2", "Song"},
                            {"TPE1", "New"},
                            {"TPE2", kAlbumArtist},
                            {"TXXX:MusicBrainz Album Id", IdValue("MUSICBRAINZ_ALBUMID")},
                            {"APIC:", "image/jpeg 3 " + Sha256Of(media.cover)}}));
}

}  // namespace
}  // namespace dunefold::testing
