/*
 * The POSIX half of the file helpers: names pass between text and path byte for byte, and the work
 * goes through descriptors. WriteAll serves both exclusive creation and content overwrites.
 * CommitTempFile expects a fully written temporary file: it syncs the data, renames the file over
 * the target, then syncs the folder. ReadRegularFile checks the file's type both before and after
 * opening it, so a FIFO or device swapped in is reported rather than read.
 */
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "common/files.h"
#include "common/files_system.h"
#include "common/text.h"

namespace dunefold {

namespace fs = std::filesystem;

namespace {

// Only '*' and '?' count as wildcards; a name without them is looked up directly rather than by
// listing its folder.
bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

// is_regular_file follows a symbolic link, so a link to a regular file counts; a leading '.' marks
// a hidden name, and any error gives false.
bool IsNormalFile(const fs::directory_entry& entry) {
  std::error_code ec;
  if (!entry.is_regular_file(ec)) return false;
  const auto name = entry.path().filename().string();
  return name.empty() || name.front() != '.';
}

// Writes all bytes into an open descriptor; 0 or the system error.
int WriteAll(int fd, std::string_view bytes) {
  // A write may take fewer bytes than asked, so the rest is retried: 100 bytes written as 60 and
  // then 40 ends with an empty view; EINTR retries the same write.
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

}  // namespace

namespace files_system {

bool NormalFileMatches(const std::string& pattern) {
  std::error_code ec;
  const fs::path p = NativePath(pattern);
  const std::string name = p.filename().string();
  if (!HasWildcard(name)) {
    const fs::directory_entry entry(p, ec);
    return !ec && IsNormalFile(entry);
  }
  fs::path dir = p.parent_path();
  // A bare pattern such as "*.txt" is searched in the current folder.
  if (dir.empty()) dir = ".";
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (fnmatch(name.c_str(), it->path().filename().c_str(), FNM_CASEFOLD) == 0 &&
        IsNormalFile(*it))
      return true;
  }
  return false;
}

// The 0666 mode is reduced by the process umask.
int CreateNewFile(const fs::path& path) {
  // O_EXCL: a name that is taken (by a file or a link) is never opened.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

}  // namespace files_system

fs::path NativePath(std::string_view text) { return fs::path(text); }

bool IsRunnableFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

std::string NativeText(const fs::path& path) { return path.native(); }

std::string TempFolder() {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) return {};
  return EnsureTrailingSeparator(CleanText(NativeText(temp)), NativePathStyle());
}

Status CommitTempFile(const fs::path& temp, const fs::path& target, const std::string& shownName) {
  // The data must be on disk before the rename makes it the file; a full disk may only
  // show here, when the system allocates what it had put off.
  const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::Failure(WriteFailureText(shownName, errno));
  // errno is kept before close, which could change it.
  const int synced = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (synced != 0) return Status::Failure(WriteFailureText(shownName, synced));
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) return Status::Failure("cannot replace " + shownName + ": " + ec.message());
  // The rename itself is kept only once the folder is on disk.
  fs::path folder = target.parent_path();
  // A target without a folder part lies in the current folder.
  if (folder.empty()) folder = ".";
  // The folder sync is best effort: its failure does not fail the commit, since the rename has
  // already happened.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

Status CreateFileExclusively(const std::string& path, std::string_view bytes) {
  const fs::path target = NativePath(path);
  // O_EXCL with O_NOFOLLOW: neither a file nor a planted link at the path is opened.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0)
    return Status::Failure("Cannot create the file " + path + ": " +
                           std::generic_category().message(errno));
  int error = WriteAll(fd, bytes);
  // Only the first failure is kept: fsync runs only after a full write, and a close error counts
  // only when nothing failed before it.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    std::error_code ignored;
    // The path was free before this call, so removing the partial file loses no earlier one.
    fs::remove(target, ignored);
    return Status::Failure(files_system::AsSentence(WriteFailureText(path, error)));
  }
  return {};
}

int WriteFileContents(const fs::path& path, std::string_view bytes) {
  // Without O_CREAT a missing file fails with ENOENT; O_TRUNC empties the old contents first, and
  // there is no fsync.
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  int error = WriteAll(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

std::optional<FileId> FileIdOf(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link and its target give the same id.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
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
  // Checked before ec: fs::status sets ec for a missing file too, and a missing file must be
  // reported as Missing, not Unusable.
  if (status.type() == fs::file_type::not_found) return result;
  if (ec) return unusable(ec.message());
  if (!fs::is_regular_file(status)) return unusable(std::string(kNotRegular));
  // Looked at first and opened without waiting: what stands in the file's place may have
  // changed to a FIFO since, and opening one for reading would wait for a writer.
  const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // The file vanished between the check and the open, so it is reported as missing.
    if (errno == ENOENT) return result;
    return unusable(std::generic_category().message(errno));
  }
  // From here on, every return closes the descriptor through this guard.
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return unusable(std::generic_category().message(errno));
  // fstat examines what was actually opened, not what the name showed earlier.
  if (!S_ISREG(info.st_mode)) return unusable(std::string(kNotRegular));
  // With maxBytes 1000 and st_size 1500, this fails as "larger than 1000 bytes" before reading.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return unusable(tooLarge);
  result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // EAGAIN is possible because of O_NONBLOCK, and the read is retried.
      if (errno == EINTR || errno == EAGAIN) continue;
      return unusable(std::generic_category().message(errno));
    }
    if (got == 0) break;
    // Checked again while reading, since the file can grow after fstat.
    if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes) return unusable(tooLarge);
    result.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  result.state = FileRead::State::Read;
  return result;
}

}  // namespace dunefold
