#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace dunefold {

inline constexpr std::string_view kPresetsFileName = "presets.cfg";
// Added to the widest preset so that the text clears the list's frame and scroll bar.
inline constexpr int kDropDownExtraPixels = 30;

// The switch line box: its drop-down list of presets, the item last picked from it and
// the text in the box (the switch line itself, which is not a preset).
struct PresetList {
  std::vector<std::string> items;
  std::optional<std::size_t> picked;
  std::string text;

  bool operator==(const PresetList&) const = default;
};

std::string PresetsPathIn(const std::string& programFolder);

// The presets in the bytes of a presets file: one per CR LF line, lines that are empty
// after CleanText skipped, the others kept unchanged (blanks included).
std::vector<std::string> ParsePresets(std::string_view bytes);
// The bytes of a presets file: every item followed by CR LF.
std::string PresetsFileBytes(const std::vector<std::string>& items);

// The lines a first start offers, so that nobody needs LAME's manual to begin, each
// with what it means.
struct StarterPreset {
  std::string_view line;
  std::string_view meaning;
};
extern const std::vector<StarterPreset> kStarterPresets;

// What a well-known switch line means, for the list to show beside it; empty when the
// line is none of the starters.
std::string_view PresetMeaning(std::string_view line);

// Appends the file's presets to the list; the text is not touched. A missing file (a
// first start) adds the starter presets; an empty one adds nothing (the user removed
// them all); neither is a failure. A file that is there but cannot be read (or is
// no regular file, or too large to be a presets file) adds nothing and fails with
// "PATH cannot be read (why)": the caller should then not save the presets, so that the
// file is not replaced by what little the list holds.
Status LoadPresets(const std::string& path, PresetList& list);
// Writes all items, replacing the file atomically.
Status SavePresets(const std::string& path, const PresetList& list);

// "+": appends the text without the blanks at its ends, unless that is empty or already
// in the list. Text and picked index stay.
void AddPreset(PresetList& list);
// "-": removes the picked item and picks the one before it (or none, emptying the
// text, when it was the first). Nothing picked: nothing happens.
void RemovePreset(PresetList& list);
// Picking an item puts its text in the box; typing makes the picked index none.
void PickPreset(PresetList& list, std::size_t index);
void TypePresetText(PresetList& list, std::string text);

// The drop-down width in pixels: the widest item as measured, plus 30. The window
// system keeps the list at least as wide as the box, which the caller applies.
int FitDropDownWidth(const PresetList& list,
                     const std::function<int(std::string_view)>& measureText);

}  // namespace dunefold
