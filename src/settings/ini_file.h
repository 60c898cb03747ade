#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/result.h"

namespace dunefold {

// Settings files larger than this are not ours (or are damaged) and read as absent.
inline constexpr std::size_t kMaxIniFileBytes = 4 * 1024 * 1024;
// A value comes back with at most this many characters, as from a 255-byte buffer.
inline constexpr std::size_t kMaxIniValueChars = 254;

// An INI profile file held in memory, read and edited the way the Windows profile
// functions do it, so that the file moves between machines unchanged:
// - lines end in CR LF (a bare LF also ends a line when reading); text is 8-bit bytes;
// - section and key names match without ASCII letter case, blanks around them ignored;
// - a value is read with the blanks around it and one pair of enclosing quotes ("..."
//   or '...') dropped, cut at 254 characters;
// - lines starting with ';' are comments; lines that are no section and hold no '='
//   are kept but never match;
// - a changed key keeps its line and its name's spelling; a new key goes after the
//   last line of its section; a new section goes at the end of the file.
class IniDocument {
 public:
  IniDocument() = default;
  explicit IniDocument(std::string text) : text_(std::move(text)) {}

  // The file's document: empty when there is no file. A file that is there but cannot
  // be read, is not a regular file or is too large fails, so that a save does not destroy
  // it; the failure's text is the reason alone ("not a regular file", ...), for
  // UnreadableFileText to name the file with.
  static Result<IniDocument> Open(const std::string& path);

  // The value, or none when the section or key is absent.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The value, empty when absent.
  std::string Value(std::string_view section, std::string_view key) const;

  // Writes key=value, creating the section when missing. A line break cannot live in a
  // profile value, so the value is cut at its first CR, LF or NUL.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Reads the file once, lets `edit` change the document and writes it back once,
// atomically. A file that is there but cannot be used is left as it is: that fails, with
// "PATH cannot be read (why)", and `edit` is not called.
Status EditIniFile(const std::string& path, const std::function<void(IniDocument&)>& edit);

// The three file operations of the form state store, one read or write per call.
// Reading: empty when the file, section or key is absent or the file is unreadable.
std::string ReadIniValue(const std::string& path, std::string_view section, std::string_view key);
// Writing replaces the file atomically; on failure the old file stays as it was.
Status WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                     std::string_view value);
// Deleting a missing file is not a failure.
Status DeleteIniFile(const std::string& path);

}  // namespace dunefold
