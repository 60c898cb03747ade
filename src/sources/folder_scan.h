#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/path_style.h"
#include "sources/source_list.h"

namespace dunefold {

// The extensions a dropped folder is scanned for, in the order they are listed.
inline constexpr std::string_view kDropPatternList =
    "*.mp3;*.wav;*.ogg;*.mpc;*.mp+;*.aac;*.mp4;*.ape;*.ofr;*.pac;*.shn;*.wv;*.flac";

// Names of the files (not folders) directly in the folder that match the patterns
// (separated by ';', letter case ignored), grouped by pattern in pattern order and
// sorted by name within a pattern. A file matching two patterns is listed twice.
std::vector<std::string> ListFolderFiles(std::string_view folder, std::string_view patternList,
                                         PathStyle style);

// Rows for dropped paths, in order: a folder gives one row per file that the scan
// finds (folder text: the dropped path plus one separator, always); anything else is
// taken as a file and gives one row, whatever its extension.
std::vector<SourceEntry> AddDroppedItems(const std::vector<std::string>& items, PathStyle style);

// The files and folders named on the program's command line, made ready for
// AddDroppedItems: a relative one is taken from currentFolder, "." and ".." steps are
// resolved and a trailing separator dropped, so that each reads as a dropped path.
std::vector<std::string> OpenedPaths(const std::vector<std::string>& arguments,
                                     const std::string& currentFolder);

// Whether a '*' and '?' wildcard pattern matches a name, without letter case.
bool WildcardMatches(std::string_view pattern, std::string_view name);

}  // namespace dunefold
