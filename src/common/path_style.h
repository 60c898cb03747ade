#pragma once

namespace dunefold {

// How paths are taken apart and joined: Windows splits at both slashes and adds a
// backslash; POSIX splits at '/' alone and adds '/'.
enum class PathStyle { Windows, Posix };

constexpr char SeparatorOf(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

constexpr bool IsSeparator(char c, PathStyle style) {
  return c == '/' || (style == PathStyle::Windows && c == '\\');
}

// The style of the machine the program runs on.
constexpr PathStyle NativePathStyle() {
#ifdef _WIN32
  return PathStyle::Windows;
#else
  return PathStyle::Posix;
#endif
}

}  // namespace dunefold
