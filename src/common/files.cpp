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

#ifdef _WIN32

// A directory search as the system does it: the pattern rules (and the short names)
// are the system's own. Folders and hidden or system files do not count.
bool NormalFileMatches(const std::string& pattern) {
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  constexpr DWORD kNotNormal =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  bool any = false;
  do {
    any = (found.dwFileAttributes & kNotNormal) == 0;
  } while (!any && FindNextFileA(search, &found));
  FindClose(search);
  return any;
}

#else

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool IsNormalFile(const fs::directory_entry& entry) {
  std::error_code ec;
  if (!entry.is_regular_file(ec)) return false;
  const auto name = entry.path().filename().string();
  return name.empty() || name.front() != '.';
}

bool NormalFileMatches(const std::string& pattern) {
  std::error_code ec;
  const fs::path p = NativePath(pattern);
  const std::string name = p.filename().string();
  if (!HasWildcard(name)) {
    const fs::directory_entry entry(p, ec);
    return !ec && IsNormalFile(entry);
  }
  fs::path dir = p.parent_path();
  if (dir.empty()) dir = ".";
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (fnmatch(name.c_str(), it->path().filename().c_str(), FNM_CASEFOLD) == 0 &&
        IsNormalFile(*it))
      return true;
  }
  return false;
}

#endif

}  // namespace

#ifdef _WIN32

fs::path NativePath(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wideLen = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideLen), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), wideLen);
  return fs::path(std::move(wide));
}

std::string NativeText(const fs::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int len = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(len), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), len, nullptr, nullptr);
  return text;
}

#else

fs::path NativePath(std::string_view text) { return fs::path(text); }

std::string NativeText(const fs::path& path) { return path.native(); }

#endif

bool PathExists(const std::optional<std::string>& file, const std::optional<std::string>& folder) {
  if (file && file->empty()) return false;
  if (!file && folder && folder->empty()) return false;
  if (!folder) return file && NormalFileMatches(*file);
  if (!file) return IsFolder(*folder);
  return NormalFileMatches(EnsureTrailingSeparator(*folder, NativePathStyle()) + *file);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(NativePath(path), ec);
}

std::string TempFolder() {
#ifdef _WIN32
  // The answer ends in a backslash; one that does not fit the buffer leaves it blank.
  std::string buffer(256, ' ');
  GetTempPathA(static_cast<DWORD>(buffer.size()), buffer.data());
  return CleanText(buffer.substr(0, buffer.find('\0')));
#else
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return {};
  return EnsureTrailingSeparator(CleanText(NativeText(temp)), NativePathStyle());
#endif
}

Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const fs::path target = NativePath(path);
  std::random_device rd;
  fs::path temp = target;
  temp += ".tmp" + std::to_string(rd() % 1000000U);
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
  std::ofstream out(NativePath(path), std::ios::binary | std::ios::app);
  if (!out) return Status::Failure("Cannot write the file " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) return Status::Failure("Cannot write the file " + path);
  return {};
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  std::ifstream in(NativePath(path), std::ios::binary);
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
  fs::create_directories(NativePath(folder), ignored);
}

}  // namespace dunefold
