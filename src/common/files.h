#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace dunefold {

// The core's 8-bit texts name files as this system does. On Windows they are in the
// ANSI code page, as the system's "A" functions take and give them (and as job scripts
// and settings files store them); characters that the code page lacks come back as '?'.
// On POSIX they are the bytes of the name as they are.
std::filesystem::path NativePath(std::string_view text);
std::string NativeText(const std::filesystem::path& path);

// True when a normal (not hidden, not a folder) file matches the name or, with only a
// folder given, when that folder exists. Empty texts are false without a search.
// The file text may hold the wildcards '*' and '?' in its last component.
bool PathExists(const std::optional<std::string>& file, const std::optional<std::string>& folder);

// The system's temporary folder, ending in a separator; empty when it cannot be told.
std::string TempFolder();

// Whether the path names an existing folder.
bool IsFolder(const std::string& path);

// Writes the bytes so that the file is either the old one or the complete new one:
// a temporary file beside it is written, flushed and renamed over it.
Status WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes the text followed by one line end, replacing the file (or appending).
Status WriteTextFile(std::string_view text, const std::string& path, bool append,
                     std::string_view lineEnd);

// Reads a whole file of at most maxBytes; nullopt when it cannot be read or is larger.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Creates the folder and every missing parent; failures are ignored.
void CreateFolders(const std::string& folder);

}  // namespace dunefold
