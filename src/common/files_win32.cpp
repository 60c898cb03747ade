/*
 * The Windows half of the file helpers: 8-bit names are converted through the ANSI code page to
 * the wide paths the system takes. Searches use the system's own FindFirstFileA matching, and
 * creation uses CreateFileW with CREATE_NEW. Writes go through stdio, and reads go through
 * ifstream. System errors are mapped to errno values (EEXIST, ENOSPC, EIO, EACCES), so the shared
 * WriteFailureText can name them. CommitTempFile only renames; it flushes nothing.
 */
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "common/files.h"
#include "common/files_system.h"
#include "common/text.h"

namespace dunefold {

namespace fs = std::filesystem;

namespace files_system {

// A directory search as the system does it: the pattern rules (and the short names)
// are the system's own. Folders and hidden or system files do not count.
bool NormalFileMatches(const std::string& pattern) {
  // FindFirstFileA matches the whole pattern; the loop stops at the first entry without a folder,
  // hidden or system attribute, and the search handle is always closed.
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

int CreateNewFile(const fs::path& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  // Only an existing file maps to EEXIST; every other failure is reported as EACCES.
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES;
  CloseHandle(file);
  return 0;
}

}  // namespace files_system

bool IsRunnableFile(const fs::path& path) {
  std::error_code ec;
  // Any regular file counts, since its extension decides how the system starts it.
  return fs::is_regular_file(path, ec);
}

fs::path NativePath(std::string_view text) {
  // Empty text gives an empty path without calling the converter.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The first call, given no buffer, returns the number of wide characters needed, and the second
  // fills a string of exactly that size.
  const int wideLen = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideLen), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), wideLen);
  return fs::path(std::move(wide));
}

std::string NativeText(const fs::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Characters the code page lacks become the system's default character.
  const int len = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(len), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), len, nullptr, nullptr);
  return text;
}

std::string TempFolder() {
  // The answer ends in a backslash; asked in wide characters, so that a user name beyond
  // the ANSI code page is whole in any code page the program runs in.
  std::wstring buffer(MAX_PATH + 1, L'\0');
  const DWORD n = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
  // 0 means the call failed; a result at least the buffer's size is the size it would need, so the
  // answer did not fit.
  if (n == 0 || n >= buffer.size()) return {};
  buffer.resize(n);
  return CleanText(NativeText(fs::path(buffer)));
}

// Only the rename happens here; nothing is flushed, and shownName appears only in the failure
// text.
Status CommitTempFile(const fs::path& temp, const fs::path& target, const std::string& shownName) {
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) return Status::Failure("cannot replace " + shownName + ": " + ec.message());
  return {};
}

Status CreateFileExclusively(const std::string& path, std::string_view bytes) {
  const fs::path target = NativePath(path);
  // CREATE_NEW fails on anything at the path, a link included (the C runtime here
  // takes no "x" mode and would open an existing file).
  const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  // The failure names the system error number, since it is not turned into text here.
  if (file == INVALID_HANDLE_VALUE)
    return Status::Failure("Cannot create the file " + path + " (error " +
                           std::to_string(GetLastError()) + ")");
  int error = 0;
  DWORD written = 0;
  // Empty bytes skip the write. A short write counts as a failure. A full disk maps to ENOSPC so
  // that WriteFailureText can name it, and every other failure maps to EIO.
  if (!bytes.empty() &&
      (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
       written != bytes.size()))
    error = GetLastError() == ERROR_DISK_FULL ? ENOSPC : EIO;
  // Data is flushed only when the write succeeded, so a flush failure never hides an earlier
  // error.
  if (error == 0 && !FlushFileBuffers(file)) error = EIO;
  CloseHandle(file);
  if (error != 0) {
    std::error_code ignored;
    // The partial file is removed; CREATE_NEW guarantees no earlier file stood at the path.
    fs::remove(target, ignored);
    return Status::Failure(files_system::AsSentence(WriteFailureText(path, error)));
  }
  return {};
}

int WriteFileContents(const fs::path& path, std::string_view bytes) {
  FILE* file = ::_wfopen(path.c_str(), L"wb");
  if (file == nullptr) return errno;
  // errno is cleared so that a failed fwrite or fclose that leaves it unset is reported as EIO,
  // not 0.
  errno = 0;
  int error = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) error = errno ? errno : EIO;
  if (std::fclose(file) != 0 && error == 0) error = errno ? errno : EIO;
  return error;
}

std::optional<FileId> FileIdOf(const std::string& path) {
  // Access 0 with full sharing asks for no content, and backup semantics lets a folder be opened
  // too.
  const HANDLE file =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known) return std::nullopt;
  // The 64-bit file index is built from its high and low 32-bit halves.
  return FileId{info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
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
  std::error_code ec;
  const fs::file_status status = fs::status(NativePath(path), ec);
  if (status.type() == fs::file_type::not_found) return result;
  if (ec) return unusable(ec.message());
  if (!fs::is_regular_file(status)) return unusable("not a regular file");
  // Unlike the POSIX half, the type is checked only before opening.
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) return unusable("it cannot be opened for reading");
  char buffer[65536];
  // The last, partial read sets eof, but its gcount bytes are still appended; bad() afterwards
  // tells a read error apart from the end.
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto got = static_cast<std::size_t>(in.gcount());
    // With maxBytes 100000, a 131072-byte file fails on the second chunk: 65536 plus 65536 exceeds
    // 100000.
    if (result.bytes.size() + got > maxBytes) return unusable(tooLarge);
    result.bytes.append(buffer, got);
  }
  if (in.bad()) return unusable("it cannot be read");
  result.state = FileRead::State::Read;
  return result;
}

}  // namespace dunefold
