#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/result.h"

namespace dunefold {

// The core's 8-bit texts name files as this system does. On Windows they are in the
// ANSI code page, as the system's "A" functions take and give them (and as job scripts
// and settings files store them); characters that the code page lacks come back as '?'.
// On POSIX they are the bytes of the name as they are.
std::filesystem::path NativePath(std::string_view text);
std::string NativeText(const std::filesystem::path& path);

// Whether the path names a regular file that this system starts as a program: on POSIX
// one that this user may execute; on Windows any (its extension decides how).
bool IsRunnableFile(const std::filesystem::path& path);

// True when a normal (not hidden, not a folder) file matches the name or, with only a
// folder given, when that folder exists. Empty texts are false without a search.
// The file text may hold the wildcards '*' and '?' in its last component.
bool PathExists(const std::optional<std::string>& file, const std::optional<std::string>& folder);

// The system's temporary folder, ending in a separator; empty when it cannot be told.
std::string TempFolder();

// Whether the path names an existing folder.
bool IsFolder(const std::string& path);

// Writes the bytes so that the file is either the old one or the complete new one:
// a temporary file beside it is written, flushed and renamed over it. A symbolic link
// stays a link: the file it points to is the one replaced. Something that is not a
// regular file (a folder, a FIFO, a device) is never replaced; that fails.
Status WriteFileAtomically(const std::string& path, std::string_view bytes);

// The path with the symbolic links of its last part followed, so that a replacement
// written beside the result goes where the link points; a link that points nowhere
// gives the name it points to. Fails on a loop of links.
std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& path);

// The user's text for a write that failed with the system error `error`: a full disk
// (or a used-up quota) is named as such, as "the disk is full: cannot write PATH".
std::string WriteFailureText(const std::string& path, int error);

// A new, empty file of a fresh name ("<prefix><random>") in the folder, created
// exclusively with the usual permissions for new files; empty with `error` set to the
// system error when none can be made.
std::filesystem::path CreateTempFileIn(const std::filesystem::path& folder, std::string_view prefix,
                                       int& error);

// Creates a new file with the bytes, failing when anything (a file, a planted symbolic
// link) is already at the path; the data is on disk when it returns, and a file that
// could not be written whole is removed again.
Status CreateFileExclusively(const std::string& path, std::string_view bytes);

// Writes the bytes over the contents of the file at the path (created when missing is
// not wanted: the file must exist); 0, or the system error of the step that failed.
int WriteFileContents(const std::filesystem::path& path, std::string_view bytes);

// Puts a finished temporary file in the target's place: the data is flushed to disk,
// the file renamed over the target and the folder flushed. `shownName` names the target
// in the failure text. The temporary file is left for the caller to remove on failure.
Status CommitTempFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                      const std::string& shownName);

// What reading a whole file found. A file that is there but cannot be used carries the
// reason in `problem`: "not a regular file", "larger than N bytes" or the system's text.
struct FileRead {
  enum class State { Read, Missing, Unusable };
  State state = State::Missing;
  std::string bytes;
  std::string problem;
};

// "PATH cannot be read (PROBLEM)": how the programs name a file that is there but that
// they leave alone.
std::string UnreadableFileText(const std::string& path, std::string_view problem);

// Reads a whole regular file of at most maxBytes. Never waits on what it finds: a FIFO
// or a device in the file's place is reported as not a regular file, not read.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Writes the text followed by one line end, replacing the file (or appending).
Status WriteTextFile(std::string_view text, const std::string& path, bool append,
                     std::string_view lineEnd);

// Reads a whole regular file of at most maxBytes (see ReadRegularFile); nullopt when it
// is missing, cannot be read or is larger.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// What the system knows a file by, whatever the name that reaches it: the device and
// the file's number there (inode; volume serial and file index on Windows).
using FileId = std::pair<std::uint64_t, std::uint64_t>;
// The file's id; none when there is no file or it cannot be told.
std::optional<FileId> FileIdOf(const std::string& path);

// Creates the folder and every missing parent; failures are ignored.
void CreateFolders(const std::string& folder);

}  // namespace dunefold
