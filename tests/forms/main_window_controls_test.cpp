// The main window's control table, which both front ends build the window from.
#include "forms/main_window_controls.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "settings/job_settings_model.h"

namespace dunefold {
namespace {

// A single & marks the next character as the Alt key, lower-cased, and is left out of the text;
// "&&" gives a literal "&"; a trailing & has nothing after it, so it stays and gives no key.
TEST(FormCaptions, TheAltKeyMarkIsLeftOutAndItsLetterFound) {
  const struct {
    std::string_view caption;
    std::string_view text;
    std::optional<char> key;
  } cases[] = {
      {"&Add Files", "Add Files", 'a'}, {"Add ID&3 tags", "Add ID3 tags", '3'},
      {"On &Top", "On Top", 't'},       {"Switches:", "Switches:", std::nullopt},
      {"R&&B &mix", "R&B mix", 'm'},    {"Trailing &", "Trailing &", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(CaptionText(c.caption), c.text);
    EXPECT_EQ(AltKeyOf(c.caption), c.key);
  }
}

// The table must list each frame before the controls inside it, and a framed control's place is
// measured inside its frame, so its right and bottom edges stay within the frame's width and
// height.
TEST(MainWindowControls, EachControlOnceFramesFirstAndInsideTheirFrame) {
  const auto& controls = MainWindowControls();
  std::map<std::string_view, const MainWindowControl*> seen;
  for (const MainWindowControl& c : controls) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(seen.emplace(c.name, &c).second) << "named once";
    if (c.frame.empty()) continue;
    ASSERT_TRUE(seen.count(c.frame)) << "its frame is made before it";
    const MainWindowControl& frame = *seen.at(c.frame);
    EXPECT_EQ(frame.kind, ControlKind::Frame);
    EXPECT_LE(c.place.left + c.place.width, frame.place.width);
    EXPECT_LE(c.place.top + c.place.height, frame.place.height);
  }
  EXPECT_EQ(seen.size(), 22u);
}

TEST(MainWindowControls, KeyboardOrderAltKeysAndHandlers) {
  std::set<int> tabs;
  std::set<char> keys;
  int altKeys = 0;
  for (const MainWindowControl& c : MainWindowControls()) {
    SCOPED_TRACE(c.name);
    const bool passive = c.kind == ControlKind::Label || c.kind == ControlKind::Frame;
    // Tab 0 is kept for labels and frames exactly; every other control takes a stop.
    EXPECT_EQ(c.tab == 0, passive) << "every control the user works has a tab stop";
    if (c.tab > 0) {
      EXPECT_TRUE(tabs.insert(c.tab).second) << "one place each";
    }
    // An Alt key letter is counted once per window, and only a control that takes focus may have
    // one.
    if (const auto key = AltKeyOf(c.caption)) {
      ++altKeys;
      EXPECT_TRUE(keys.insert(*key).second) << "no Alt key twice in one window";
      EXPECT_FALSE(passive) << "an Alt key reaches a control that takes it";
    }
    // Every button does something; a check box may only hold a setting ("Add ID3 tags").
    if (c.kind == ControlKind::Button || c.kind == ControlKind::ToggleButton) {
      EXPECT_NE(c.handler, nullptr);
    }
    if (passive || c.kind == ControlKind::Text || c.kind == ControlKind::Combo ||
        c.kind == ControlKind::List) {
      EXPECT_EQ(c.handler, nullptr) << "no click to answer";
    }
  }
  EXPECT_EQ(altKeys, 11);
  ASSERT_FALSE(tabs.empty());
  // Stops that start at 1, all differ and end at their count run 1, 2, 3 and so on with no gap.
  EXPECT_EQ(*tabs.begin(), 1);
  EXPECT_EQ(*tabs.rbegin(), static_cast<int>(tabs.size())) << "no gaps in the keyboard order";
  EXPECT_EQ(MainWindowTabOrder().front(), kSourceListName);
}

TEST(MainWindowControls, TheSavedControlsAreTheSettingsModelsOfTheirStoredType) {
  // The On Top box plus the main form's job controls the settings model stores; each must be in
  // the table with the same stored type and control index.
  std::vector<SavedControl> saved = {kOnTopControl};
  for (const SavedControl& c : SavedJobControls())
    if (c.form == kMainFormName) saved.push_back(c);
  ASSERT_EQ(saved.size(), 5u);
  for (const SavedControl& c : saved) {
    SCOPED_TRACE(c.control);
    const MainWindowControl* control = FindControl(MainWindowControls(), c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(TypeNameOf(control->kind), TypeNameOf(c.type));
    EXPECT_EQ(control->index, c.index);
  }
}

TEST(MainWindowControls, TheLayoutListsReadTheTable) {
  const auto& controls = MainWindowControls();
  // The design list mirrors the table entry for entry, in the same order and with the same places.
  ASSERT_EQ(MainWindowDesign().size(), controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(MainWindowDesign()[i].name, controls[i].name);
    EXPECT_EQ(MainWindowDesign()[i].place, controls[i].place);
  }
  EXPECT_EQ(MainWindowTabOrder().size(), 18u);
  // Every listed tool tip must be the one its control carries in the table.
  for (const ControlToolTip& tip : MainWindowToolTips())
    EXPECT_EQ(FindControl(controls, tip.name)->toolTip, tip.text);
  EXPECT_EQ(MainWindowToolTips().size(), 11u);
  // Every caption but the boxes' and the list's content needs its room.
  EXPECT_EQ(MainWindowCaptionedControls().size(), 19u);
}

}  // namespace
}  // namespace dunefold
