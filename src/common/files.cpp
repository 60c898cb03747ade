#include "common/files.h"

#include <cerrno>
#include <cstdint>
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
#include <sys/stat.h>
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

namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kTempNameAttempts = 100;

bool IsDiskFull(int error) {
#ifdef EDQUOT
  if (error == EDQUOT) return true;
#endif
  return error == ENOSPC;
}

// "Cannot ..." for the messages that stand as a sentence of their own.
std::string AsSentence(std::string_view text) {
  if (text.empty() || text.front() < 'a' || text.front() > 'z') return std::string(text);
  return static_cast<char>(text.front() - 'a' + 'A') + std::string(text.substr(1));
}

// Writes all bytes into an open descriptor; 0 or the system error.
#ifndef _WIN32
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}
#endif

}  // namespace

std::optional<fs::path> FollowLinks(const fs::path& path) {
  fs::path current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(current, ec)) || ec) return current;
    const fs::path target = fs::read_symlink(current, ec);
    if (ec) return current;
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return std::nullopt;
}

std::string WriteFailureText(const std::string& path, int error) {
  if (IsDiskFull(error)) return "the disk is full: cannot write " + path;
  return "cannot write " + path + ": " + std::generic_category().message(error);
}

fs::path CreateTempFileIn(const fs::path& folder, std::string_view prefix, int& error) {
  std::random_device rd;
  error = 0;
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    fs::path candidate = folder / (std::string(prefix) + std::to_string(rd() % 1000000000U));
#ifndef _WIN32
    // O_EXCL: a name that is taken (by a file or a link) is never opened.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return candidate;
    }
#else
    const HANDLE file = CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return candidate;
    }
    errno = GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES;
#endif
    error = errno;
    if (error != EEXIST) return {};
  }
  return {};
}

Status CommitTempFile(const fs::path& temp, const fs::path& target, const std::string& shownName) {
#ifndef _WIN32
  // The data must be on disk before the rename makes it the file; a full disk may only
  // show here, when the system allocates what it had put off.
  const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::Failure(WriteFailureText(shownName, errno));
  const int synced = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (synced != 0) return Status::Failure(WriteFailureText(shownName, synced));
#endif
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) return Status::Failure("cannot replace " + shownName + ": " + ec.message());
#ifndef _WIN32
  // The rename itself is kept only once the folder is on disk.
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
#endif
  return {};
}

Status CreateFileExclusively(const std::string& path, std::string_view bytes) {
  const fs::path target = NativePath(path);
  int error = 0;
#ifndef _WIN32
  // O_EXCL with O_NOFOLLOW: neither a file nor a planted link at the path is opened.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0)
    return Status::Failure("Cannot create the file " + path + ": " +
                           std::generic_category().message(errno));
  error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
#else
  // CREATE_NEW fails on anything at the path, a link included (the C runtime here
  // takes no "x" mode and would open an existing file).
  const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return Status::Failure("Cannot create the file " + path + " (error " +
                           std::to_string(GetLastError()) + ")");
  DWORD written = 0;
  if (!bytes.empty() &&
      (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
       written != bytes.size()))
    error = GetLastError() == ERROR_DISK_FULL ? ENOSPC : EIO;
  if (error == 0 && !FlushFileBuffers(file)) error = EIO;
  CloseHandle(file);
#endif
  if (error != 0) {
    std::error_code ignored;
    fs::remove(target, ignored);
    return Status::Failure(AsSentence(WriteFailureText(path, error)));
  }
  return {};
}

int WriteFileContents(const fs::path& path, std::string_view bytes) {
#ifndef _WIN32
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
#else
  FILE* file = ::_wfopen(path.c_str(), L"wb");
  if (file == nullptr) return errno;
  errno = 0;
  int error = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) error = errno ? errno : EIO;
  if (std::fclose(file) != 0 && error == 0) error = errno ? errno : EIO;
  return error;
#endif
}

Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const auto target = FollowLinks(NativePath(path));
  if (!target)
    return Status::Failure("Cannot write the file " + path + ": too many symbolic links");
  std::error_code ec;
  const fs::file_status old = fs::status(*target, ec);
  const bool replacing = fs::exists(old);
  // A FIFO, a device or a folder in the file's place is the user's, not ours to replace.
  if (replacing && !fs::is_regular_file(old))
    return Status::Failure("Cannot write the file " + path +
                           ": it is not a regular file, so it is left as it is");
  fs::path folder = target->parent_path();
  if (folder.empty()) folder = ".";
  int error = 0;
  const fs::path temp = CreateTempFileIn(folder, NativeText(target->filename()) + ".tmp", error);
  if (temp.empty()) return Status::Failure(AsSentence(WriteFailureText(path, error)));
  const auto failed = [&](const std::string& text) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Status::Failure(AsSentence(text));
  };
  // The new file keeps the old one's permissions (a private settings file stays private).
  if (replacing) fs::permissions(temp, old.permissions(), ec);
  if (const int written = WriteFileContents(temp, bytes); written != 0)
    return failed(WriteFailureText(path, written));
  if (Status committed = CommitTempFile(temp, *target, path); !committed)
    return failed(committed.message());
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

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  FileRead result;
  const auto unusable = [&](std::string problem) {
    result.state = FileRead::State::Unusable;
    result.problem = std::move(problem);
    result.bytes.clear();
    return result;
  };
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  constexpr std::string_view kNotRegular = "not a regular file";
  std::error_code ec;
  const fs::file_status status = fs::status(NativePath(path), ec);
  if (status.type() == fs::file_type::not_found) return result;
  if (ec) return unusable(ec.message());
  if (!fs::is_regular_file(status)) return unusable(std::string(kNotRegular));
#ifndef _WIN32
  // Looked at first and opened without waiting: what stands in the file's place may have
  // changed to a FIFO since, and opening one for reading would wait for a writer.
  const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return result;
    return unusable(std::generic_category().message(errno));
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return unusable(std::generic_category().message(errno));
  if (!S_ISREG(info.st_mode)) return unusable(std::string(kNotRegular));
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return unusable(tooLarge);
  result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return unusable(std::generic_category().message(errno));
    }
    if (got == 0) break;
    if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes) return unusable(tooLarge);
    result.bytes.append(buffer, static_cast<std::size_t>(got));
  }
#else
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return unusable("it cannot be opened for reading");
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (result.bytes.size() + got > maxBytes) return unusable(tooLarge);
    result.bytes.append(buffer, got);
  }
  if (in.bad()) return unusable("it cannot be read");
#endif
  result.state = FileRead::State::Read;
  return result;
}

std::string UnreadableFileText(const std::string& path, std::string_view problem) {
  return path + " cannot be read (" + std::string(problem) + ")";
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  FileRead read = ReadRegularFile(path, maxBytes);
  if (read.state != FileRead::State::Read) return std::nullopt;
  return std::move(read.bytes);
}

void CreateFolders(const std::string& folder) {
  std::error_code ignored;
  fs::create_directories(NativePath(folder), ignored);
}

}  // namespace dunefold
