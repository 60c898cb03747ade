// The Tag configuration dialog's control table, which both front ends build it from.
#include "forms/tag_dialog_controls.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "forms/tag_dialog_rules.h"
#include "settings/job_settings_model.h"

namespace dunefold {
namespace {

// Runs these checks for each dialect. Every name appears once, and any frame a control sits in
// comes earlier in the table. Labels and frames, and only they, have tab 0, and the other tab
// numbers are unique. No Alt key repeats, every button and option has a handler, and exactly one
// control is the default button.
TEST(TagDialogControls, EachControlOnceKeyboardOrderAltKeysAndHandlers) {
  for (const Dialect dialect : {Dialect::Batch, Dialect::Sh}) {
    SCOPED_TRACE(static_cast<int>(dialect));
    std::set<std::string_view> names;
    std::set<int> tabs;
    std::set<char> keys;
    int defaults = 0;
    for (const TagDialogControl& c : TagDialogControls(dialect)) {
      SCOPED_TRACE(c.name);
      EXPECT_TRUE(names.insert(c.name).second) << "named once";
      if (!c.frame.empty()) {
        EXPECT_TRUE(names.count(c.frame)) << "its frame is made before it";
      }
      const bool passive = c.kind == ControlKind::Label || c.kind == ControlKind::Frame;
      EXPECT_EQ(c.tab == 0, passive);
      if (c.tab > 0) {
        EXPECT_TRUE(tabs.insert(c.tab).second);
      }
      if (const auto key = AltKeyOf(c.caption)) {
        EXPECT_TRUE(keys.insert(*key).second) << "no Alt key twice";
      }
      if (c.kind == ControlKind::Button || c.kind == ControlKind::Option) {
        EXPECT_NE(c.handler, nullptr);
      }
      defaults += c.rule.defaultButton ? 1 : 0;
    }
    // The Alt keys found must be exactly these six, no more and no fewer.
    EXPECT_EQ(keys, (std::set<char>{'a', 'u', 'p', 'o', 'f', 'h'}));
    EXPECT_EQ(defaults, 1) << "Enter presses one button";
    // Unique positive tab numbers whose largest equals their count must run from 1 to n without a
    // hole: tabs {1,2,4} give a top of 4 against a count of 3 and fail.
    EXPECT_EQ(*tabs.rbegin(), static_cast<int>(tabs.size())) << "no gaps in the keyboard order";
  }
  // The keyboard order is one list for both dialects, running from cmdOK to txtOpts.
  EXPECT_EQ(TagDialogTabOrder(),
            (std::vector<std::string_view>{"cmdOK", "cmdCancel", "cmdClear", "txtArtist",
                                           "txtAlbum", "txtYear", "cmbGenre", "txtComment",
                                           "cmdTagHelp", "optAuto", "optCustom", "txtScheme",
                                           "optCopyTags", "chkOpts", "txtOpts"}));
}

// Every control the settings store saves must exist in the Sh table with a matching type name, so
// what is saved can be found on the form.
TEST(TagDialogControls, TheSavedControlsAndTheCaptionsThatNameTheTool) {
  const std::vector<SavedControl> saved = {kTagAutoControl,
                                           kTagCustomControl,
                                           kTagCopyControl,
                                           kSchemeControl,
                                           kOtherOptionsWantedControl,
                                           kOtherOptionsControl,
                                           kArtistControl,
                                           kAlbumControl,
                                           kYearControl,
                                           kGenreControl,
                                           kCommentControl};
  for (const SavedControl& c : saved) {
    SCOPED_TRACE(c.control);
    const TagDialogControl* control = FindControl(TagDialogControls(Dialect::Sh), c.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(TypeNameOf(control->kind), TypeNameOf(c.type));
  }
  // The help button's caption and the caption of the control behind kOtherOptionsWantedControl
  // both depend on the dialect.
  for (const Dialect dialect : {Dialect::Batch, Dialect::Sh}) {
    const auto& controls = TagDialogControls(dialect);
    EXPECT_EQ(FindControl(controls, "cmdTagHelp")->caption, TagHelpCaption(dialect));
    EXPECT_EQ(FindControl(controls, kOtherOptionsWantedControl.control)->caption,
              OtherTagOptionsCaption(dialect));
  }
  // Every control the size rule places is in the table, and no other.
  std::set<std::string_view> placed;
  // The names are compared as sets, so neither the order of the places nor the order of the table
  // rows matters; the Batch table stands for both dialects here.
  for (const ControlPlace& place : TagDialogPlaces(LayOutTagDialog(0))) placed.insert(place.name);
  std::set<std::string_view> made;
  for (const TagDialogControl& c : TagDialogControls(Dialect::Batch)) made.insert(c.name);
  EXPECT_EQ(placed, made);
}

}  // namespace
}  // namespace dunefold
