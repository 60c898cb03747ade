#pragma once

#include <string>
#include <string_view>

#include "common/path_style.h"

namespace dunefold {

// The characters a trim takes off: spaces alone, or spaces and tabs.
inline constexpr std::string_view kSpaces = " ";
inline constexpr std::string_view kBlanks = " \t";

// The text without the given characters at either end.
std::string_view Trim(std::string_view text, std::string_view characters);

// Trims spaces, then CR, LF and NUL characters, then spaces again, at both ends.
// Tabs and everything inside the text are left alone.
std::string CleanText(std::string_view text);

// Appends the style's separator unless the text already ends in it.
std::string EnsureTrailingSeparator(std::string_view text, PathStyle style);
inline std::string EnsureTrailingBackslash(std::string_view text) {
  return EnsureTrailingSeparator(text, PathStyle::Windows);
}

// The folder part of a path, ending in a separator; empty when the path has none.
std::string FolderOfPath(std::string_view path, PathStyle style = PathStyle::Windows);

enum class SplitMode { FileName = 1, BaseName = 2, Extension = 3, DotExtension = 4 };

// Takes a path apart: file name, base name, extension, or dot and extension. A mode
// outside these gives empty text.
std::string SplitPath(std::string_view path, SplitMode mode, PathStyle style = PathStyle::Windows);

// Compares two paths as the file system of the style would: without letter case
// (ASCII letters) for Windows, exactly for POSIX.
bool SamePath(std::string_view a, std::string_view b, PathStyle style);

// Nearest whole number, a half going to the even neighbour (as the designed forms and
// the settings file round their numbers).
double RoundHalfToEven(double value);

// The text with ASCII capitals made small; other bytes stay as they are.
char AsciiLower(char c);
std::string AsciiLower(std::string_view text);

// The last n characters of a text, all of it when it is shorter.
std::string_view LastChars(std::string_view text, std::size_t n);

// Sixteen lower-case hex digits that tell texts apart (FNV-1a, 64 bits): for names that
// must differ wherever the texts they are made from differ, not for secrecy.
std::string HexDigest(std::string_view text);

}  // namespace dunefold
