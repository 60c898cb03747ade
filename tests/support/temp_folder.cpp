/*
 * Gives each test its own folder under the system temporary folder, removed with everything in it
 * when the TempDir ends, along with helpers that write, create and read files there. Paths go in
 * and come back as text through NativePath and NativeText, so callers deal only in strings in the
 * form the rest of the code takes. SourceStart picks a few leading bytes by a name's extension, so
 * a file a test writes begins like audio of that kind.
 */
#include "support/temp_folder.h"

#include <cctype>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "common/files.h"

namespace dunefold::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  std::mt19937_64 gen(rd());
  // Up to 100 random names are tried; create_directory returns false for a name that already
  // exists, and the error_code overload keeps a failure from throwing, so a clash just moves on to
  // the next number.
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = fs::temp_directory_path() / ("dunefold-test-" + std::to_string(gen() % 100000000ULL));
    std::error_code ec;
    if (fs::create_directory(path_, ec)) return;
  }
  // Reached only when all 100 attempts found no new folder, which leaves path_ naming a folder
  // this object does not own.
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  fs::remove_all(path_, ec);
}

std::string TempDir::str() const { return NativeText(path_); }

std::string TempDir::operator/(const std::string& name) const {
  return NativeText(path_ / NativePath(name));
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path p = path_ / NativePath(relative);
  // The parent folders are made first, so a name such as "a/b/c.txt" works; trunc makes a second
  // Write to the same name replace the earlier bytes.
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  return NativeText(p);
}

std::string TempDir::MakeFolder(const std::string& relative) const {
  const fs::path p = path_ / NativePath(relative);
  fs::create_directories(p);
  return NativeText(p);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string SourceStart(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // The extension runs from the last dot, so "x.tar.flac" gives ".flac"; a name with no dot gives
  // an empty extension, which matches no row.
  std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  // Lowercased so that "01 Song.FLAC" matches the ".flac" row.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::pair<const char*, std::string> kStarts[] = {
      {".mp3", std::string("\xFF\xFB\x90\x00", 4)},
      {".mp2", std::string("\xFF\xFD\x90\x00", 4)},
      {".ogg", "OggS"},
      {".aac", std::string("\xFF\xF1\x50\x80", 4)},
      {".mp4", std::string("\0\0\0\x18"
                           "ftypM4A ",
                           12)},
      {".m4a", std::string("\0\0\0\x18"
                           "ftypM4A ",
                           12)},
      {".mpc", "MPCK"},
      {".mp+", "MP+\x07"},
      {".flac", "fLaC"},
      {".ape", "MAC "},
      {".ofr", "OFR "},
      {".shn", "ajkg"},
      {".wv", "wvpk"},
      {".la", "LA04"},
  };
  // The table is searched in order and the first exact match is returned; anything else falls back
  // to the WAVE start.
  for (const auto& [ext, start] : kStarts)
    if (extension == ext) return start;
  return kWaveStart;
}

}  // namespace dunefold::testing
