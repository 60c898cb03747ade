#include "common/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dunefold {

namespace {

bool IsLineChar(char c) { return c == '\n' || c == '\r' || c == '\0'; }

constexpr std::string_view kWebPrefix = "http://";

// Index of the last separator of the style, found by scanning from the end; npos when the path has
// none.
std::size_t LastSeparator(std::string_view path, PathStyle style) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1], style)) return i - 1;
  }
  return std::string_view::npos;
}

}  // namespace

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

// For example, 2.5 has fraction 0.5 and an even floor, giving 2; 3.5 gives 4; -2.5 floors to the
// odd -3, giving -2.
double RoundHalfToEven(double value) {
  const double down = std::floor(value);
  const double fraction = value - down;
  if (fraction < 0.5) return down;
  if (fraction > 0.5) return down + 1.0;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

std::string_view Trim(std::string_view text, std::string_view characters) {
  const auto first = text.find_first_not_of(characters);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(characters);
  return text.substr(first, last - first + 1);
}

std::string CleanText(std::string_view text) {
  // A line character behind a space stays: "\r \nabc" loses the CR, the loop then stops at the
  // space, and the last trim leaves "\nabc".
  std::string_view t = Trim(text, kSpaces);
  while (!t.empty() && IsLineChar(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsLineChar(t.back())) t.remove_suffix(1);
  return std::string(Trim(t, kSpaces));
}

std::string EnsureTrailingSeparator(std::string_view text, PathStyle style) {
  std::string result(text);
  const char sep = SeparatorOf(style);
  if (result.empty() || result.back() != sep) result.push_back(sep);
  return result;
}

std::string FolderOfPath(std::string_view path, PathStyle style) {
  const auto last = LastSeparator(path, style);
  if (last == std::string_view::npos) return {};
  std::string folder(path.substr(0, last + 1));
  char kind = SeparatorOf(style);
  if (folder == kWebPrefix) {
    // A bare web address: the whole of it is the folder.
    folder = std::string(path);
    kind = '/';
  } else if (folder.find(kWebPrefix) != std::string::npos) {
    kind = '/';
  }
  if (folder.back() != kind) folder.push_back(kind);
  return folder;
}

std::string SplitPath(std::string_view path, SplitMode mode, PathStyle style) {
  std::string_view name = path;
  const auto last = LastSeparator(path, style);
  if (last != std::string_view::npos) {
    name = path.substr(0, last + 1) == kWebPrefix ? std::string_view{} : path.substr(last + 1);
  }
  if (mode == SplitMode::FileName) return std::string(name);
  // Only the last dot splits, so archive.tar.gz gives base archive.tar and extension gz; with no
  // dot, DotExtension gives a lone dot.
  const auto dot = name.rfind('.');
  const std::string_view base = dot == std::string_view::npos ? name : name.substr(0, dot);
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  switch (mode) {
    case SplitMode::BaseName:
      return std::string(base);
    case SplitMode::Extension:
      return std::string(ext);
    case SplitMode::DotExtension:
      return "." + std::string(ext);
    case SplitMode::FileName:
      break;
  }
  return {};
}

bool SamePath(std::string_view a, std::string_view b, PathStyle style) {
  if (style == PathStyle::Posix) return a == b;
  // The four-iterator std::equal gives false for texts of different lengths.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string_view LastChars(std::string_view text, std::size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

std::string HexDigest(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string digest;
  // The digits come lowest nibble first, so a hash ending in 0xab gives a digest that starts with
  // "ba".
  for (int i = 0; i < 16; ++i) digest += kDigits[(hash >> (4 * i)) & 0xF];
  return digest;
}

}  // namespace dunefold
