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

// What the desktop program's command line asks for, read as dunefold-cli reads its
// own: --help and --version answer and end; any other argument that starts with "-"
// (but "-" itself) is an unknown option, so that a typo never becomes a list row; "--"
// ends the options, and everything else names files and folders to open.
struct DesktopArguments {
  enum class Action { Open, Help, Version, Unknown };
  Action action = Action::Open;
  std::vector<std::string> items;  // for Open
  std::string unknown;             // the first unknown option
};
DesktopArguments ParseDesktopArguments(const std::vector<std::string>& arguments);

// The text of `dunefold --help`.
extern const char* const kDesktopUsage;

// The files and folders named on the program's command line, made ready for
// AddDroppedItems: a relative one is taken from currentFolder, "." and ".." steps are
// resolved and a trailing separator dropped, so that each reads as a dropped path.
std::vector<std::string> OpenedPaths(const std::vector<std::string>& arguments,
                                     const std::string& currentFolder);

// Whether a '*' and '?' wildcard pattern matches a name, without letter case.
bool WildcardMatches(std::string_view pattern, std::string_view name);

}  // namespace dunefold
