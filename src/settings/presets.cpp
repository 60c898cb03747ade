/*
 * Keeps the presets of the switch-line box. It reads and writes the presets file as CR LF lines,
 * passing the bytes through SettingsText and SettingsBytes, and it applies the "+", "-", pick and
 * typing edits to a PresetList. LoadPresets only appends, and seeds the starter presets only when
 * the file is missing; SavePresets rewrites the whole file from the items. After a pick or a
 * removal the text equals the picked item, and a picked index that has gone stale is cleared
 * rather than used.
 */
#include "settings/presets.h"

#include <algorithm>

#include "common/code_page.h"
#include "common/files.h"
#include "common/host.h"
#include "common/text.h"

namespace dunefold {

namespace {

constexpr std::string_view kPresetLineEnd = "\r\n";
// A presets file is a few lines of switches; anything larger is not one.
constexpr std::size_t kMaxPresetsFileBytes = 4 * 1024 * 1024;

}  // namespace

std::string PresetsPathIn(const std::string& programFolder) {
  return JoinPath(programFolder, std::string(kPresetsFileName), NativePathStyle());
}

std::vector<std::string> ParsePresets(std::string_view bytes) {
  std::vector<std::string> presets;
  // Only CR LF ends a line: a lone LF stays inside the preset, as it always has.
  for (std::size_t start = 0; start <= bytes.size();) {
    auto end = bytes.find(kPresetLineEnd, start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view piece = bytes.substr(start, end - start);
    // CleanText serves only the emptiness test; the piece is stored raw, so " -V 2 " keeps its
    // blanks.
    if (!CleanText(piece).empty()) presets.emplace_back(piece);
    start = end + kPresetLineEnd.size();
  }
  return presets;
}

std::string PresetsFileBytes(const std::vector<std::string>& items) {
  std::string bytes;
  for (const auto& item : items) {
    bytes += item;
    bytes += kPresetLineEnd;
  }
  return bytes;
}

Status LoadPresets(const std::string& path, PresetList& list) {
  const FileRead read = ReadRegularFile(path, kMaxPresetsFileBytes);
  if (read.state == FileRead::State::Missing) {
    // Only a missing file seeds the starters; an existing empty file adds nothing.
    for (const auto& starter : kStarterPresets) list.items.emplace_back(starter.line);
    return {};
  }
  if (read.state == FileRead::State::Unusable)
    return Status::Failure(UnreadableFileText(path, read.problem));
  auto presets = ParsePresets(SettingsText(read.bytes));
  list.items.insert(list.items.end(), std::make_move_iterator(presets.begin()),
                    std::make_move_iterator(presets.end()));
  return {};
}

Status SavePresets(const std::string& path, const PresetList& list) {
  return WriteFileAtomically(path, SettingsBytes(PresetsFileBytes(list.items)));
}

void AddPreset(PresetList& list) {
  std::string line(Trim(list.text, kSpaces));
  // The trimmed text is compared exactly with the stored items, so a raw item " -V 2" read from a
  // file does not count as a duplicate of "-V 2".
  if (line.empty() || std::find(list.items.begin(), list.items.end(), line) != list.items.end())
    return;
  list.items.push_back(std::move(line));
}

const std::vector<StarterPreset> kStarterPresets = {
    {"-V 0", "Variable bit rate, best quality (about 245 kbit/s)"},
    {"-V 2", "Variable bit rate, transparent for most listeners (about 190 kbit/s)"},
    {"-V 5", "Variable bit rate, small files (about 130 kbit/s)"},
    {"-b 320", "Constant 320 kbit/s, the largest MP3 files"},
    {"-b 192", "Constant 192 kbit/s, for players that want a constant rate"},
};

std::string_view PresetMeaning(std::string_view line) {
  const std::string_view trimmed = Trim(line, kSpaces);
  for (const auto& starter : kStarterPresets)
    if (starter.line == trimmed) return starter.meaning;
  return {};
}

void RemovePreset(PresetList& list) {
  if (!list.picked) return;
  const std::size_t k = *list.picked;
  // A picked index past the end removes nothing and is only cleared.
  if (k >= list.items.size()) {
    list.picked.reset();
    return;
  }
  if (k == 0) {
    list.picked.reset();
    list.text.clear();
  } else {
    // The new pick is set before the erase, while k - 1 still names the same item: with A, B, C
    // and C picked, B becomes picked and its text fills the box, and then C is erased.
    list.picked = k - 1;
    list.text = list.items[k - 1];
  }
  list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(k));
}

void PickPreset(PresetList& list, std::size_t index) {
  // An index outside the list changes neither the pick nor the text.
  if (index >= list.items.size()) return;
  list.picked = index;
  list.text = list.items[index];
}

void TypePresetText(PresetList& list, std::string text) {
  list.text = std::move(text);
  list.picked.reset();
}

int FitDropDownWidth(const PresetList& list,
                     const std::function<int(std::string_view)>& measureText) {
  int widest = 0;
  for (const auto& item : list.items) widest = std::max(widest, measureText(item));
  // An empty list gives just the extra 30 pixels.
  return widest + kDropDownExtraPixels;
}

}  // namespace dunefold
