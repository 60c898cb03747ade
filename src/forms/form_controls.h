#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/caption_room.h"
#include "forms/main_window_layout.h"
#include "settings/control_kind.h"

namespace dunefold {

// The face a caption is designed in: the window's own, or one of the few others.
enum class CaptionFace { Designed, Bold, Courier, Times };

// One control of a window as both front ends make it, in the order the window makes
// them (which is the order the form state store walks and keys them): its name (and
// array index), what it is, its caption ("&" before the Alt key; a text box's first
// text), its designed place (inside its frame for a frame's child), its frame (empty
// for the window itself), its place in keyboard order (from 1; 0 for none), its tool
// tip, its caption face, the presenter's handler that a click triggers (a change of
// state for a check box, toggle or option button, when it becomes chosen for an option
// button), and what else the window's own rules need to know of it.
template <typename Presenter, typename Rule = int>
struct FormControl {
  std::string_view name{};
  std::optional<int> index{};
  ControlKind kind = ControlKind::Label;
  std::string_view caption{};
  TwipRect place{};
  std::string_view frame{};
  int tab = 0;
  std::string_view toolTip{};
  CaptionFace face = CaptionFace::Designed;
  void (Presenter::*handler)() = nullptr;
  Rule rule{};
};

// A caption as it shows, without the mark of its Alt key ("&&" is a plain "&").
inline std::string CaptionText(std::string_view caption) {
  std::string text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    text += caption[i];
  }
  return text;
}

// The Alt key a caption marks, in lower case; none when it marks none.
inline std::optional<char> AltKeyOf(std::string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') {
      const char key = caption[i + 1];
      return key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
    }
    ++i;
  }
  return std::nullopt;
}

// Whether a kind shows a caption that the layout rules make room for: a text box's or a
// list's text is its content, not a caption.
constexpr bool HasCaption(ControlKind kind) {
  return kind != ControlKind::Text && kind != ControlKind::Combo && kind != ControlKind::List;
}

// The names of a table's controls in keyboard order.
template <typename Control>
std::vector<std::string_view> TabOrderOf(const std::vector<Control>& controls) {
  std::vector<const Control*> stops;
  for (const Control& control : controls)
    if (control.tab > 0) stops.push_back(&control);
  std::stable_sort(stops.begin(), stops.end(),
                   [](const Control* a, const Control* b) { return a->tab < b->tab; });
  std::vector<std::string_view> names;
  names.reserve(stops.size());
  for (const Control* control : stops) names.push_back(control->name);
  return names;
}

// The names of a table's controls whose captions need room.
template <typename Control>
std::vector<std::string_view> CaptionedOf(const std::vector<Control>& controls) {
  std::vector<std::string_view> names;
  for (const Control& control : controls)
    if (HasCaption(control.kind) && !control.caption.empty()) names.push_back(control.name);
  return names;
}

// A table's control by name; none when it has none of that name.
template <typename Control>
const Control* FindControl(const std::vector<Control>& controls, std::string_view name) {
  for (const Control& control : controls)
    if (control.name == name) return &control;
  return nullptr;
}

}  // namespace dunefold
