#pragma once

#include <filesystem>
#include <string>

namespace dunefold::testing {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Texts as the core takes them (see NativePath).
  std::string str() const;
  // Path of a name inside the folder.
  std::string operator/(const std::string& name) const;

  // Creates a file (and its parent folders) holding the bytes.
  std::string Write(const std::string& relative, const std::string& bytes = {}) const;
  std::string MakeFolder(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);

// The first bytes of a WAVE file: enough for a window that looks at a file's start to
// take it for one (the tests' stand-in tools copy or ignore it).
inline const std::string kWaveStart("RIFF\x24\0\0\0WAVEfmt ", 16);
// The first bytes of a file of the kind its name's extension promises (a WAVE start
// for a name of no known kind).
std::string SourceStart(const std::string& name);

}  // namespace dunefold::testing
