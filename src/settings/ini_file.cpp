#include "settings/ini_file.h"

#include <filesystem>
#include <system_error>

#include "common/code_page.h"
#include "common/files.h"
#include "common/text.h"

namespace dunefold {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// A profile line cannot hold a line break; NUL ends the text as the C functions see it.
std::string_view UpToLineBreak(std::string_view text) {
  return text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
}

// One line of the file: [begin, end) is its text without the line end, next is where
// the following line starts.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
};

enum class LineKind { Blank, Comment, Section, Key, Other };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed, quotes still on
};

ParsedLine Parse(std::string_view text) {
  const std::string_view t = Trim(text, kBlanks);
  if (t.empty()) return {LineKind::Blank, {}, {}};
  if (t.front() == ';') return {LineKind::Comment, {}, {}};
  if (t.front() == '[') {
    std::string_view name = t.substr(1);
    name = name.substr(0, name.find(']'));
    return {LineKind::Section, Trim(name, kBlanks), {}};
  }
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return {LineKind::Other, {}, {}};
  return {LineKind::Key, Trim(t.substr(0, eq), kBlanks), Trim(t.substr(eq + 1), kBlanks)};
}

// Walks the lines of a text; a line ends at LF, a CR before it is dropped.
class LineWalker {
 public:
  explicit LineWalker(std::string_view text) : text_(text) {}
  bool Next(Line& line) {
    if (pos_ >= text_.size()) return false;
    const auto lf = text_.find('\n', pos_);
    line.begin = pos_;
    line.next = lf == std::string_view::npos ? text_.size() : lf + 1;
    line.end = lf == std::string_view::npos ? text_.size() : lf;
    if (line.end > line.begin && text_[line.end - 1] == '\r') --line.end;
    pos_ = line.next;
    return true;
  }
  std::string_view TextOf(const Line& line) const {
    return text_.substr(line.begin, line.end - line.begin);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == '"' || value.front() == '\''))
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

Result<IniDocument> IniDocument::Open(const std::string& path) {
  FileRead read = ReadRegularFile(path, kMaxIniFileBytes);
  switch (read.state) {
    case FileRead::State::Missing:
      return IniDocument();
    case FileRead::State::Read:
      return IniDocument(SettingsText(read.bytes));
    case FileRead::State::Unusable:
      break;
  }
  return Result<IniDocument>::Failure(std::move(read.problem));
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
  section = Trim(UpToLineBreak(section), kBlanks);
  key = Trim(UpToLineBreak(key), kBlanks);
  LineWalker walker(text_);
  bool inSection = false;
  for (Line line; walker.Next(line);) {
    const ParsedLine parsed = Parse(walker.TextOf(line));
    if (parsed.kind == LineKind::Section) {
      inSection = SameName(parsed.name, section);
    } else if (inSection && parsed.kind == LineKind::Key && SameName(parsed.name, key)) {
      std::string_view value = Unquote(parsed.value);
      value = value.substr(0, value.find('\0'));
      return std::string(value.substr(0, kMaxIniValueChars));
    }
  }
  return std::nullopt;
}

std::string IniDocument::Value(std::string_view section, std::string_view key) const {
  return Find(section, key).value_or(std::string());
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(UpToLineBreak(section), kBlanks);
  key = Trim(UpToLineBreak(key), kBlanks);
  value = UpToLineBreak(value);

  LineWalker walker(text_);
  bool inSection = false;
  bool inFirstSection = false;
  bool sectionSeen = false;
  std::optional<Line> insertAfter;  // last non-blank line of the first matching section
  for (Line line; walker.Next(line);) {
    const ParsedLine parsed = Parse(walker.TextOf(line));
    if (parsed.kind == LineKind::Section) {
      inSection = SameName(parsed.name, section);
      inFirstSection = inSection && !sectionSeen;
      sectionSeen = sectionSeen || inSection;
      if (inFirstSection) insertAfter = line;
      continue;
    }
    if (!inSection) continue;
    if (parsed.kind == LineKind::Key && SameName(parsed.name, key)) {
      // Keep the name as the file spells it; replace the rest of the line.
      std::string replacement(parsed.name);
      replacement += '=';
      replacement += value;
      text_.replace(line.begin, line.end - line.begin, replacement);
      return;
    }
    // New keys go to the first of several equal sections, after its last non-blank line.
    if (inFirstSection && parsed.kind != LineKind::Blank) insertAfter = line;
  }
  std::string keyLine(key);
  keyLine += '=';
  keyLine += value;
  keyLine += kLineEnd;
  if (insertAfter) {
    std::size_t at = insertAfter->next;
    if (at == 0 || text_[at - 1] != '\n') {
      // The file's last line has no line end, or only a CR that no reader takes for one.
      text_.replace(insertAfter->end, at - insertAfter->end, kLineEnd);
      at = insertAfter->end + kLineEnd.size();
    }
    text_.insert(at, keyLine);
    return;
  }
  if (!text_.empty() && text_.back() != '\n') {
    if (text_.back() == '\r') text_.pop_back();
    text_ += kLineEnd;
  }
  text_ += '[';
  text_ += section;
  text_ += ']';
  text_ += kLineEnd;
  text_ += keyLine;
}

std::string ReadIniValue(const std::string& path, std::string_view section, std::string_view key) {
  const auto doc = IniDocument::Open(path);
  return doc ? doc.value().Value(section, key) : std::string();
}

Status EditIniFile(const std::string& path, const std::function<void(IniDocument&)>& edit) {
  auto doc = IniDocument::Open(path);
  if (!doc) return Status::Failure(UnreadableFileText(path, doc.message()));
  edit(doc.value());
  return WriteFileAtomically(path, SettingsBytes(doc.value().Text()));
}

Status WriteIniValue(const std::string& path, std::string_view section, std::string_view key,
                     std::string_view value) {
  return EditIniFile(path, [&](IniDocument& doc) { doc.SetValue(section, key, value); });
}

Status DeleteIniFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(NativePath(path), ec);
  if (ec) return Status::Failure("Cannot delete the settings file " + path + ": " + ec.message());
  return {};
}

}  // namespace dunefold
