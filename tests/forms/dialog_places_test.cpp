// The place tables both windowing front ends lay their dialogs out from.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "forms/about_box_content.h"
#include "forms/about_controls.h"
#include "forms/desktop_program.h"
#include "forms/locations_controls.h"
#include "forms/locations_rows.h"
#include "forms/tag_dialog_controls.h"
#include "forms/tag_dialog_rules.h"

namespace dunefold {
namespace {

const TwipRect* PlaceOf(const std::vector<ControlPlace>& places, std::string_view name) {
  for (const ControlPlace& place : places)
    if (place.name == name) return &place.place;
  return nullptr;
}

double RightOf(const TwipRect& r) { return r.left + r.width; }

// Each dialog is declared once: at its least size, with captions that fit, every control
// stands at its table's place, in the table's order; a wider dialog moves only the
// controls whose rules say so.
template <typename Control>
void ExpectTablePlaces(const std::vector<Control>& controls,
                       const std::vector<ControlPlace>& places) {
  ASSERT_EQ(places.size(), controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(places[i].name, controls[i].name);
    EXPECT_EQ(places[i].place, controls[i].place) << controls[i].name;
  }
}

TEST(DialogPlaces, AtTheLeastSizeEveryControlStandsAtItsTablesPlace) {
  ExpectTablePlaces(TagDialogControls(Dialect::Batch), TagDialogPlaces(LayOutTagDialog(0)));
  ExpectTablePlaces(LocationsControls(), LocationsPlaces(LayOutLocationsDialog()));
  const std::vector<ControlPlace> about = AboutPlaces(LayOutAboutBox());
  ASSERT_EQ(about.size(), AboutControls().size());
  for (std::size_t i = 0; i < about.size(); ++i) {
    EXPECT_EQ(about[i].name, AboutControls()[i].rule.place);
    EXPECT_EQ(about[i].place, AboutControls()[i].place) << about[i].name;
  }

  // 2000 twips wider: the frames, the boxes right of the options, the fields and the
  // buttons follow the width; what keeps its designed place keeps it exactly.
  const std::vector<ControlPlace> wide =
      TagDialogPlaces(LayOutTagDialog(kTagDialogMinWidth + 2000));
  const auto& controls = TagDialogControls(Dialect::Batch);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const TagDialogControl& c = controls[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wide[i].place.top, c.place.top);
    EXPECT_EQ(wide[i].place.height, c.place.height);
    if (c.rule.left == TagLeft::Designed) {
      EXPECT_EQ(wide[i].place.left, c.place.left);
    }
    if (c.rule.width == TagWidth::Designed) {
      EXPECT_EQ(wide[i].place.width, c.place.width);
    }
  }
  EXPECT_EQ(PlaceOf(wide, "Frame1")->width, 4600 + 2000);
  EXPECT_EQ(PlaceOf(wide, "txtComment")->width, 3615 + 2000);
  EXPECT_EQ(PlaceOf(wide, "txtOpts")->width, 2155 + 2000);
  EXPECT_EQ(PlaceOf(wide, "cmdTagHelp")->left, 3000 + 2000);
  EXPECT_EQ(PlaceOf(wide, "cmdCancel")->left, 2482.5 + 1000);
}

TEST(TagDialogPlaces, EveryControlOnceAndTheSizeRulesRoomsKept) {
  for (const double width : {0.0, 6000.0}) {
    SCOPED_TRACE(width);
    const TagDialogLayout layout = LayOutTagDialog(width, {{"Label5", 1200}, {"cmdOK", 1600}});
    const std::vector<ControlPlace> places = TagDialogPlaces(layout);
    std::set<std::string_view> names;
    for (const ControlPlace& place : places)
      EXPECT_TRUE(names.insert(place.name).second) << place.name;
    for (const std::string_view name : TagDialogTabOrder()) EXPECT_TRUE(names.count(name)) << name;
    for (const std::string_view name : TagDialogCaptionedControls())
      EXPECT_TRUE(names.count(name)) << name;
    // The frames span the window less its margins; what sits in them ends inside them.
    const double frame = PlaceOf(places, "Frame1")->width;
    EXPECT_EQ(frame, layout.windowWidth - 245);
    for (const char* inside : {"txtScheme", "txtOpts", "txtArtist", "cmbGenre", "cmdTagHelp"})
      EXPECT_LE(RightOf(*PlaceOf(places, inside)), frame) << inside;
    // The field labels end before the fields, and OK before Cancel.
    EXPECT_LT(120 + 1200, PlaceOf(places, "txtComment")->left);
    EXPECT_LT(RightOf(*PlaceOf(places, "cmdOK")), PlaceOf(places, "cmdCancel")->left);
    EXPECT_LE(RightOf(*PlaceOf(places, "cmdCancel")), layout.windowWidth - kDialogFrameExtraWidth);
  }
}

// The tag dialog names the tagging tool the job lines call on each system.
TEST(TagDialogCaptions, NameTheTagToolOfTheSystem) {
  EXPECT_EQ(TagHelpCaption(Dialect::Batch), "Tag.exe &help");
  EXPECT_EQ(OtherTagOptionsCaption(Dialect::Batch), "&Other tag.exe options:");
  EXPECT_EQ(TagHelpCaption(Dialect::Sh), "dunefold-tag &help");
  EXPECT_EQ(OtherTagOptionsCaption(Dialect::Sh), "&Other dunefold-tag options:");
}

TEST(LocationsPlaces, RowsOneBelowTheOtherAndEveryPartOfARowApart) {
  const LocationsLayout layout = LayOutLocationsDialog(
      {{"lblwvunpack", 1000}, {"cmdlame", 500}, {LocationsStatusNames()[3], 1700}});
  const std::vector<ControlPlace> places = LocationsPlaces(layout);
  ASSERT_EQ(places.size(), 2 + 4 * kToolCount + 3);
  for (const std::string_view name : LocationsCaptionedControls())
    EXPECT_NE(PlaceOf(places, name), nullptr) << name;
  double lastBottom = 0;
  for (std::size_t row = 0; row < kToolCount; ++row) {
    const TwipRect& box = *PlaceOf(places, ToolPathControl(kLocationsRows[row]).control);
    const TwipRect& browse = *PlaceOf(places, LocationsBrowseNames()[row]);
    const TwipRect& label = *PlaceOf(places, LocationsLabelNames()[row]);
    const TwipRect& status = *PlaceOf(places, LocationsStatusNames()[row]);
    EXPECT_GT(box.top, lastBottom);
    EXPECT_EQ(browse.top, box.top);
    EXPECT_EQ(label.top, box.top);
    EXPECT_EQ(status.top, box.top);
    EXPECT_LT(RightOf(box), browse.left);
    EXPECT_LT(RightOf(browse), status.left);
    EXPECT_GE(status.width, 1700) << "room for the widest status measured";
    EXPECT_LE(RightOf(status), layout.insideWidth);
    lastBottom = box.top + box.height;
  }
  // The Jobs row lines up with the tools' rows, below the last, and above OK and Cancel.
  const TwipRect& ok = *PlaceOf(places, "OKButton");
  const TwipRect& cancel = *PlaceOf(places, "CancelButton");
  const TwipRect& jobs = *PlaceOf(places, kJobsControl.control);
  const TwipRect& jobsLabel = *PlaceOf(places, "lblJobs");
  const TwipRect& firstBox = *PlaceOf(places, ToolPathControl(kLocationsRows[0]).control);
  EXPECT_GT(jobs.top, lastBottom);
  EXPECT_EQ(jobs.top - (lastBottom - jobs.height), 400) << "the rows' pitch";
  EXPECT_EQ(jobs.left, firstBox.left);
  EXPECT_EQ(jobsLabel.left, PlaceOf(places, LocationsLabelNames()[0])->left);
  EXPECT_EQ(jobsLabel.top, jobs.top);
  EXPECT_LT(RightOf(jobs), PlaceOf(places, "lblJobsNote")->left);
  EXPECT_LT(jobs.top + jobs.height, ok.top);
  EXPECT_EQ(cancel.top, ok.top);
  EXPECT_LE(ok.top + ok.height, kLocationsInsideHeight);
  // OK and Cancel keep to the dialog's middle, as designed.
  const double middle = (ok.left + RightOf(cancel)) / 2;
  EXPECT_NEAR(middle, layout.insideWidth / 2, 60);
}

TEST(AboutPlaces, TheTextsBesideTheLogoAndOkInsideTheBox) {
  const AboutLayout layout = LayOutAboutBox({{"mail", 3000}, {"cmdOK", 1200}});
  const std::vector<ControlPlace> places = AboutPlaces(layout);
  for (const char* text : {"name", "version", "author", "mail"})
    EXPECT_GE(PlaceOf(places, text)->left, 1590) << text;
  const TwipRect& ok = *PlaceOf(places, "cmdOK");
  EXPECT_LE(RightOf(ok), layout.insideWidth);
  EXPECT_LE(ok.top + ok.height, kAboutInsideHeight);
}

}  // namespace
}  // namespace dunefold
