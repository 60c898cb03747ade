#include "common/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "common/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>
#endif

namespace dunefold {

namespace fs = std::filesystem;

namespace {

fs::path ToPath(const std::string& text) {
#ifdef _WIN32
  return fs::path(text);  // ANSI code page on Windows builds
#else
  return fs::path(text);
#endif
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool IsNormalFile(const fs::directory_entry& entry) {
  std::error_code ec;
  if (!entry.is_regular_file(ec)) return false;
#ifdef _WIN32
  const DWORD attrs = GetFileAttributesW(entry.path().c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES &&
      (attrs & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
    return false;
#else
  const auto name = entry.path().filename().string();
  if (!name.empty() && name.front() == '.') return false;
#endif
  return true;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
#ifdef _WIN32
  return PathMatchSpecA(name.c_str(), pattern.c_str());
#else
  return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
#endif
}

bool NormalFileMatches(const std::string& spec) {
  std::error_code ec;
  const fs::path p = ToPath(spec);
  const std::string name = p.filename().string();
  if (!HasWildcard(name)) {
    const fs::directory_entry entry(p, ec);
    return !ec && IsNormalFile(entry);
  }
  fs::path dir = p.parent_path();
  if (dir.empty()) dir = ".";
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (WildcardMatch(name, it->path().filename().string()) && IsNormalFile(*it)) return true;
  }
  return false;
}

}  // namespace

bool PathExists(const std::optional<std::string>& file, const std::optional<std::string>& folder) {
  if (file && file->empty()) return false;
  if (!file && folder && folder->empty()) return false;
  if (!folder) return file && NormalFileMatches(*file);
  if (!file) return IsFolder(*folder);
  return NormalFileMatches(EnsureTrailingSeparator(*folder, NativePathStyle()) + *file);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(ToPath(path), ec);
}

std::string TempFolder() {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return {};
  return EnsureTrailingSeparator(CleanText(temp.string()), NativePathStyle());
}

Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const fs::path target = ToPath(path);
  std::random_device rd;
  const fs::path temp = target.parent_path() /
                        (target.filename().string() + ".tmp" + std::to_string(rd() % 1000000U));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return Status::Failure("Cannot write the file " + path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      fs::remove(temp, ignored);
      return Status::Failure("Cannot write the file " + path + " (is the disk full?)");
    }
  }
#ifndef _WIN32
  // The data must be on disk before the rename makes it the file.
  if (const int fd = ::open(temp.c_str(), O_RDONLY); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#endif
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Status::Failure("Cannot replace the file " + path + ": " + ec.message());
  }
  return {};
}

Status WriteTextFile(std::string_view text, const std::string& path, bool append,
                     std::string_view lineEnd) {
  std::string bytes(text);
  bytes += lineEnd;
  if (!append) return WriteFileAtomically(path, bytes);
  std::ofstream out(ToPath(path), std::ios::binary | std::ios::app);
  if (!out) return Status::Failure("Cannot write the file " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) return Status::Failure("Cannot write the file " + path);
  return {};
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  std::ifstream in(ToPath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (data.size() + got > maxBytes) return std::nullopt;
    data.append(buffer, got);
  }
  if (in.bad()) return std::nullopt;
  return data;
}

void CreateFolders(const std::string& folder) {
  std::error_code ignored;
  fs::create_directories(ToPath(folder), ignored);
}

}  // namespace dunefold
