#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tagging/tag_fields.h"

// Helpers for the dunefold-tag tests: real audio files made by the Debian tools in a
// temporary folder, programs run as separate processes, and tags read back with TagLib.
namespace dunefold::testing {

struct ProcessRun {
  int status = -1;  // exit status; -1 when the program could not be started
  std::string out;
  std::string err;
};

// Runs a program (looked up on PATH when the name has no slash) with empty standard
// input, waits, and returns what it wrote.
ProcessRun RunProgram(const std::vector<std::string>& argv);

// Runs the dunefold-tag built with these tests.
ProcessRun RunDunefoldTag(const std::vector<std::string>& args);

// Whether a program can be found on PATH.
bool OnPath(const std::string& name);

// What TagLib finds in an MP3 file.
struct Mp3Tags {
  int id3v2Version = 0;  // 0: no ID3v2 tag
  std::vector<std::string> id3v2FrameIds;
  TagFields id3v2;  // unset fields are nullopt
  bool hasId3v1 = false;
  TagFields id3v1;
  int id3v1Genre = 255;
  bool hasApe = false;
};
Mp3Tags ReadMp3Tags(const std::string& path);

// The audio of an MPEG file: its bytes without a leading ID3v2 tag and without a
// trailing ID3v1 tag.
std::string AudioBytes(const std::string& path);

// A python3 that has mutagen, the tag library that MusicBrainz Picard is built on: the
// one on PATH, else Debian's own (a python3 of a version manager on PATH may lack the
// Debian module). Empty when there is none.
const std::string& MutagenPython();

// The ID3v2 frames of an MP3 file as mutagen reads them, by mutagen's frame key
// ("TPE2", "TXXX:MusicBrainz Album Id", "UFID:http://musicbrainz.org", "COMM::eng",
// "APIC:"), and "version" ("2.3"). Texts of several values are joined by "/"; a UFID
// gives its identifier, an APIC "MIME TYPE SHA256". An empty map when there is no tag.
std::map<std::string, std::string> Id3FramesByMutagen(const std::string& path);

// The SHA-256 of a file in hexadecimal, by sha256sum.
std::string Sha256Of(const std::string& path);

// The names in a folder, sorted.
std::vector<std::string> FolderListing(const std::string& folder);

}  // namespace dunefold::testing
