/*
 * Writes, reads and checks files for the core. WriteFileAtomically follows symbolic links to the
 * real target and creates a uniquely named temporary file beside it through CreateTempFileIn. It
 * copies the old file's permissions, writes the bytes and commits the temporary over the target,
 * removing the temporary on any failure. WriteTextFile uses it to replace a whole file and appends
 * in place otherwise. WriteFailureText turns error numbers into user texts, naming disk-full and
 * quota cases apart.
 */
#include "common/files.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "common/files_system.h"
#include "common/text.h"

// What is the same on every system; the rest is in files_posix.cpp and files_win32.cpp.

namespace dunefold {

namespace fs = std::filesystem;

namespace {

// After 40 links FollowLinks gives up, so a loop of links ends as a failure instead of running
// forever.
constexpr int kMaxLinkHops = 40;
// After 100 random names that all exist, the search gives up with EEXIST left in error.
constexpr int kTempNameAttempts = 100;

bool IsDiskFull(int error) {
#ifdef EDQUOT
  // EDQUOT exists only on some systems; where it does, an exceeded quota is reported as a full
  // disk.
  if (error == EDQUOT) return true;
#endif
  return error == ENOSPC;
}

}  // namespace

// Upper-cases only a lowercase ASCII first letter, so "cannot write x" becomes "Cannot write x".
// Empty text and any other first byte, including the start of a UTF-8 letter, come back unchanged.
std::string files_system::AsSentence(std::string_view text) {
  if (text.empty() || text.front() < 'a' || text.front() > 'z') return std::string(text);
  return static_cast<char>(text.front() - 'a' + 'A') + std::string(text.substr(1));
}

bool PathExists(const std::optional<std::string>& file, const std::optional<std::string>& folder) {
  using files_system::NormalFileMatches;
  // An empty name never exists, so "" is never joined to a folder or taken for the current folder.
  if (file && file->empty()) return false;
  if (!file && folder && folder->empty()) return false;
  if (!folder) return file && NormalFileMatches(*file);
  if (!file) return IsFolder(*folder);
  // With both given, the file name is joined to the folder, and a separator is added only if the
  // folder lacks one.
  return NormalFileMatches(EnsureTrailingSeparator(*folder, NativePathStyle()) + *file);
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(NativePath(path), ec);
}

std::optional<fs::path> FollowLinks(const fs::path& path) {
  fs::path current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code ec;
    // A failed check ends the walk at the current path, so a missing target or an unreadable link
    // still yields the last path reached.
    if (!fs::is_symlink(fs::symlink_status(current, ec)) || ec) return current;
    const fs::path target = fs::read_symlink(current, ec);
    if (ec) return current;
    // A relative target is resolved against the link's own folder: a link /a/b pointing to "c"
    // leads to /a/c.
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
    // A name is the prefix plus a number below one billion, for example "x.ini.tmp123456789".
    fs::path candidate = folder / (std::string(prefix) + std::to_string(rd() % 1000000000U));
    error = files_system::CreateNewFile(candidate);
    if (error == 0) return candidate;
    // Any failure other than an existing name ends the search at once, with error holding it; the
    // empty path tells the caller it failed.
    if (error != EEXIST) return {};
  }
  return {};
}

Status WriteFileAtomically(const std::string& path, std::string_view bytes) {
  using files_system::AsSentence;
  const auto target = FollowLinks(NativePath(path));
  if (!target)
    return Status::Failure("Cannot write the file " + path + ": too many symbolic links");
  std::error_code ec;
  // For a missing target the status is "not found", so replacing is false and the new file keeps
  // the permissions it was created with.
  const fs::file_status old = fs::status(*target, ec);
  const bool replacing = fs::exists(old);
  // A FIFO, a device or a folder in the file's place is the user's, not ours to replace.
  if (replacing && !fs::is_regular_file(old))
    return Status::Failure("Cannot write the file " + path +
                           ": it is not a regular file, so it is left as it is");
  fs::path folder = target->parent_path();
  // A bare file name has no parent folder; the temporary then goes in the current folder, where
  // such a target also lies.
  if (folder.empty()) folder = ".";
  int error = 0;
  const fs::path temp = CreateTempFileIn(folder, NativeText(target->filename()) + ".tmp", error);
  if (temp.empty()) return Status::Failure(AsSentence(WriteFailureText(path, error)));
  // Every failure after the temporary exists removes it, so no stray .tmp file is left beside the
  // target.
  const auto failed = [&](const std::string& text) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Status::Failure(AsSentence(text));
  };
  // The new file keeps the old one's permissions (a private settings file stays private).
  if (replacing) fs::permissions(temp, old.permissions(), ec);
  // WriteFileContents returns an error number, and 0 means the bytes were written.
  if (const int written = WriteFileContents(temp, bytes); written != 0)
    return failed(WriteFailureText(path, written));
  if (Status committed = CommitTempFile(temp, *target, path); !committed)
    return failed(committed.message());
  return {};
}

// The line end is added once after the whole text: "a\nb" with "\n" writes "a\nb\n". Appending
// writes in place, not through a temporary, so a failure midway can leave part of the bytes in the
// file.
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

std::string UnreadableFileText(const std::string& path, std::string_view problem) {
  return path + " cannot be read (" + std::string(problem) + ")";
}

// Any outcome other than Read gives nullopt, so the caller cannot tell a missing file from one
// over maxBytes.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  FileRead read = ReadRegularFile(path, maxBytes);
  if (read.state != FileRead::State::Read) return std::nullopt;
  return std::move(read.bytes);
}

// Errors are dropped; a caller learns of a folder that could not be made only when it later writes
// there.
void CreateFolders(const std::string& folder) {
  std::error_code ignored;
  fs::create_directories(NativePath(folder), ignored);
}

}  // namespace dunefold
