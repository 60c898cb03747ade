/*
 * Shared helpers for the tagging tests: running programs, reading tags back, and stripping tags
 * from MP3 bytes. A program runs with its standard output and error sent to files in a temporary
 * folder, which are read once it exits. Tags are read through TagLib into TagFields, where an
 * empty text or a zero number becomes an unset field. A second reading of ID3v2 frames comes from
 * a python3 that has mutagen; that python3 is found once and then reused. AudioBytes strips a
 * leading ID3v2 tag and a trailing ID3v1 tag, so tests can compare the audio before and after
 * tagging.
 */
#include "tag_test_support.h"

#include <taglib/id3v1tag.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace dunefold::testing {

namespace fs = std::filesystem;

// A program that cannot be started gives status -1, and out and err are then left empty.
ProcessRun RunProgram(const std::vector<std::string>& argv) {
  const TempDir capture;
  const std::string outPath = capture / "out";
  const std::string errPath = capture / "err";
  ProcessRun run;
  run.status = RunRedirected(argv, outPath, errPath, false);
  if (run.status == -1) return run;
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  return run;
}

ProcessRun RunDunefoldTag(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {DUNEFOLD_TAG_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

// FindOnPath returns an empty string for a name it cannot find.
bool OnPath(const std::string& name) { return !FindOnPath(name).empty(); }

namespace {

// An empty text counts as no field, so an empty field and a missing one compare equal.
// to8Bit(true) gives UTF-8.
std::optional<std::string> TextOf(const TagLib::String& s) {
  if (s.isEmpty()) return std::nullopt;
  return s.to8Bit(true);
}

// TagLib reports a missing track or year as 0, so 0 becomes unset. A track stored as "01" comes
// back as "1".
std::optional<std::string> NumberOf(unsigned n) {
  if (n == 0) return std::nullopt;
  return std::to_string(n);
}

// Works for both ID3v1 and ID3v2 through TagLib's common Tag interface.
TagFields FieldsOf(const TagLib::Tag& tag) {
  TagFields f;
  f.title = TextOf(tag.title());
  f.artist = TextOf(tag.artist());
  f.album = TextOf(tag.album());
  f.track = NumberOf(tag.track());
  f.year = NumberOf(tag.year());
  f.comment = TextOf(tag.comment());
  f.genre = TextOf(tag.genre());
  return f;
}

}  // namespace

Mp3Tags ReadMp3Tags(const std::string& path) {
  Mp3Tags tags;
  // false: audio properties are not read, only the tags.
  TagLib::MPEG::File file(path.c_str(), false);
  if (file.hasID3v2Tag()) {
    const TagLib::ID3v2::Tag& v2 = *file.ID3v2Tag();
    tags.id3v2Version = static_cast<int>(v2.header()->majorVersion());
    // Frame ids are collected with duplicates kept, then sorted so tests can compare them with a
    // sorted expected list.
    for (const TagLib::ID3v2::Frame* frame : v2.frameList()) {
      tags.id3v2FrameIds.push_back(std::string(frame->frameID().data(), frame->frameID().size()));
    }
    std::sort(tags.id3v2FrameIds.begin(), tags.id3v2FrameIds.end());
    tags.id3v2 = FieldsOf(v2);
  }
  if (file.hasID3v1Tag()) {
    tags.hasId3v1 = true;
    tags.id3v1 = FieldsOf(*file.ID3v1Tag());
    tags.id3v1Genre = static_cast<int>(file.ID3v1Tag()->genreNumber());
  }
  tags.hasApe = file.hasAPETag();
  return tags;
}

std::string AudioBytes(const std::string& path) {
  std::string bytes = ReadFile(path);
  // The size is seven bits per byte and excludes the ten-byte header: bytes 0, 0, 2, 44 give 300,
  // so 310 bytes are removed. min caps the removal at the whole file. Only the first tag is
  // removed.
  if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
    const auto b = [&](std::size_t i) {
      return static_cast<std::size_t>(static_cast<unsigned char>(bytes[i]));
    };
    const std::size_t size = (b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9);
    bytes.erase(0, std::min(bytes.size(), 10 + size));
  }
  // An ID3v1 tag is the last 128 bytes and starts with "TAG".
  if (bytes.size() >= 128 && bytes.compare(bytes.size() - 128, 3, "TAG") == 0)
    bytes.resize(bytes.size() - 128);
  return bytes;
}

const std::string& MutagenPython() {
  // Computed once per process: the python3 on PATH, else /usr/bin/python3, whichever first imports
  // mutagen; empty when neither does.
  static const std::string python = [] {
    for (const std::string& candidate : {FindOnPath("python3"), std::string("/usr/bin/python3")}) {
      if (!candidate.empty() && RunProgram({candidate, "-c", "import mutagen"}).status == 0)
        return candidate;
    }
    return std::string();
  }();
  return python;
}

std::map<std::string, std::string> Id3FramesByMutagen(const std::string& path) {
  static constexpr const char* kDump = R"(import hashlib, sys
import mutagen.id3
try:
    tags = mutagen.id3.ID3(sys.argv[1])
except mutagen.id3.ID3NoHeaderError:
    sys.exit(0)
print("version\t%d.%d" % tags.version[:2])
for key, frame in sorted(tags.items()):
    if key.startswith("APIC"):
        value = "%s %d %s" % (frame.mime, frame.type, hashlib.sha256(frame.data).hexdigest())
    elif key.startswith("UFID"):
        value = frame.data.decode("utf-8")
    else:
        value = str(frame)
    print(key + "\t" + value.replace("\n", "\\n"))
)";
  std::map<std::string, std::string> frames;
  // A failed run gives a map holding only "error", with the script's error output. A file without
  // an ID3v2 tag makes the script exit 0 silently, which gives an empty map.
  const ProcessRun run = RunProgram({MutagenPython(), "-c", kDump, path});
  if (run.status != 0) {
    frames["error"] = run.err;
    return frames;
  }
  std::size_t start = 0;
  // Each output line is key, tab, value. Lines without a tab are skipped, and a repeated key keeps
  // its last value.
  while (start < run.out.size()) {
    std::size_t end = run.out.find('\n', start);
    if (end == std::string::npos) end = run.out.size();
    const std::string line = run.out.substr(start, end - start);
    if (const auto tab = line.find('\t'); tab != std::string::npos)
      frames[line.substr(0, tab)] = line.substr(tab + 1);
    start = end + 1;
  }
  return frames;
}

std::string Sha256Of(const std::string& path) {
  const ProcessRun run = RunProgram({"sha256sum", "--", path});
  // sha256sum prints the hash, a space and the path, so the text before the first space is the
  // hash; empty output gives an empty string.
  return run.out.substr(0, run.out.find(' '));
}

std::vector<std::string> FolderListing(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error ends the listing quietly, so a missing folder gives an empty list.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace dunefold::testing
