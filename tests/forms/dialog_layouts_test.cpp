// The dialogs' growth arithmetic, without fonts: captions that fit change nothing; wider
// ones widen their room, push what follows and widen the dialog. Measured needs stand in
// for a font's.
#include <gtest/gtest.h>

#include <string>

#include "forms/about_box_content.h"
#include "forms/about_controls.h"
#include "forms/locations_rows.h"
#include "forms/tag_dialog_rules.h"

namespace dunefold {
namespace {

TEST(LayOutLocationsDialog, WideCaptionsWidenTheirRoomAndTheDialog) {
  struct Case {
    const char* what;
    CaptionNeeds needs;
    LocationsLayout expected;
  };
  // The expected values read insideWidth, boxLeft, browseLeft, browseWidth, okLeft, cancelLeft,
  // buttonWidth, statusLeft and statusWidth, as the checks below bear out: 2445+1215+200 gives
  // 3860. In the wide-label case lblwvunpack needs 120+1000+60=1180, so the boxes move from 960 to
  // 1185, and the browse buttons, statuses and inside width follow by the same 225. A status
  // needing 1790 gets a width of 1800, and the dialog grows by those 300.
  const Case cases[] = {
      {"no needs: the design and the status column",
       {},
       {7425, 960, 5280, 375, 2445, 3860, 1215, 5775, 1500}},
      {"captions exactly their rooms",
       {{"lbloptimfrog", 780},
        {"cmdlame", 375},
        {"OKButton", 1215},
        {"CancelButton", 1215},
        {"lblflacStatus", 1500}},
       {7425, 960, 5280, 375, 2445, 3860, 1215, 5775, 1500}},
      {"a wide label moves the boxes, browse buttons and statuses",
       {{"lblwvunpack", 1000}, {"lbllame", 400}},
       {7650, 1185, 5505, 375, 2550, 3965, 1215, 6000, 1500}},
      {"a wide browse button widens them all",
       {{"cmdflac", 500}},
       {7560, 960, 5280, 510, 2505, 3920, 1215, 5910, 1500}},
      {"a wide Cancel widens both buttons",
       {{"CancelButton", 1500}},
       {7425, 960, 5280, 375, 2160, 3860, 1500, 5775, 1500}},
      {"a wide status widens its column",
       {{"lbllameStatus", 1790}},
       {7725, 960, 5280, 375, 2595, 4010, 1215, 5775, 1800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LocationsLayout layout = LayOutLocationsDialog(c.needs);
    EXPECT_EQ(layout, c.expected);
    for (const std::string& label : LocationsLabelNames())
      EXPECT_LE(120 + NeedOf(c.needs, label) + 60, layout.boxLeft) << label;
    EXPECT_LT(layout.boxLeft + 4215, layout.browseLeft);
    EXPECT_LT(layout.browseLeft + layout.browseWidth, layout.statusLeft);
    for (const std::string& status : LocationsStatusNames())
      EXPECT_LE(NeedOf(c.needs, status), layout.statusWidth) << status;
    // The status column ends at least 150 inside the right edge.
    EXPECT_LE(layout.statusLeft + layout.statusWidth, layout.insideWidth - 150);
    EXPECT_EQ(layout.okLeft + layout.buttonWidth + 200, layout.cancelLeft);
    // Cancel ends at least 60 inside the right edge.
    EXPECT_LE(layout.cancelLeft + layout.buttonWidth, layout.insideWidth - 60);
  }
}

TEST(LayOutAboutBox, WideTextsWidenTheBoxToTheRight) {
  struct Case {
    const char* what;
    CaptionNeeds needs;
    AboutLayout expected;
  };
  // Values are insideWidth, okLeft and okWidth: 3360-2343-900 leaves the 117 margin. A mail text
  // of 2000 needs 1597+2000+60=3657, so the box becomes 3660 and OK moves right by the same 300;
  // an OK needing 1000 gets 1005, and the box widens to 2343+1005+117=3465.
  const Case cases[] = {
      {"no needs: the design", {}, {3360, 2343, 900}},
      {"texts that fit", {{"name", 1710}, {"mail", 1703}, {"cmdOK", 900}}, {3360, 2343, 900}},
      {"a wide mail address", {{"mail", 2000}, {"author", 1900}}, {3660, 2643, 900}},
      {"a wide bold name", {{"name", 1800}}, {3450, 2433, 900}},
      {"a wide OK button", {{"cmdOK", 1000}}, {3465, 2343, 1005}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AboutLayout layout = LayOutAboutBox(c.needs);
    EXPECT_EQ(layout, c.expected);
    EXPECT_LE(1597 + NeedOf(c.needs, "mail") + 60, layout.insideWidth);
    EXPECT_EQ(layout.insideWidth - layout.okLeft - layout.okWidth, 117) << "OK keeps its margin";
  }
}

TEST(LayOutTagDialog, WideCaptionsWidenTheirRoomAndTheDialog) {
  struct Grown {
    double minWidth, boxesLeft, fieldLeft, frameButtonWidth, buttonWidth;
  };
  struct Case {
    const char* what;
    CaptionNeeds needs;
    Grown expected;
  };
  // Frame2 at 4600 plus 245 gives the least width 4845. A custom option of 2400 needs
  // 120+2400+60=2580, so boxesLeft becomes 2585, and 2585+2155+145+245 gives 5130. A Clear of 2500
  // makes both frame buttons 2505, with the help button at 120+2505+60=2685, so the least width is
  // 2685+2505+145+245=5580.
  const Case cases[] = {
      {"captions exactly their rooms",
       {{"optCustom", 2120},
        {"chkOpts", 2120},
        {"optAuto", 4420},
        {"Label5", 660},
        {"cmdTagHelp", 1455},
        {"cmdOK", 1340},
        {"Frame2", 4600}},
       {4845, 2300, 840, 1455, 1340}},
      {"a wide custom scheme option moves both boxes",
       {{"optCustom", 2400}},
       {5130, 2585, 840, 1455, 1340}},
      {"a wide field label moves the five fields",
       {{"Label5", 900}, {"Label1", 700}},
       {5085, 2300, 1080, 1455, 1340}},
      {"a wider help button fits the frame as it is",
       {{"cmdTagHelp", 1800}},
       {4845, 2300, 840, 1800, 1340}},
      {"a much wider Clear widens the frame", {{"cmdClear", 2500}}, {5580, 2300, 840, 2505, 1340}},
      {"a wide Cancel widens OK and Cancel", {{"cmdCancel", 1500}}, {4845, 2300, 840, 1455, 1505}},
      {"a long option on its own widens the frame",
       {{"optCopyTags", 4700}},
       {5130, 2300, 840, 1455, 1340}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Width 0 asks for the least layout, so the window takes minWidth.
    const TagDialogLayout least = LayOutTagDialog(0, c.needs);
    EXPECT_EQ(least.minWidth, c.expected.minWidth);
    EXPECT_EQ(least.windowWidth, c.expected.minWidth);
    EXPECT_EQ(least.boxesLeft, c.expected.boxesLeft);
    EXPECT_EQ(least.fieldLeft, c.expected.fieldLeft);
    EXPECT_EQ(least.frameButtonWidth, c.expected.frameButtonWidth);
    EXPECT_EQ(least.buttonWidth, c.expected.buttonWidth);
    // Each rule is checked at the least width and again 2000 wider, where the extra room must not
    // break it.
    for (const double width : {c.expected.minWidth, c.expected.minWidth + 2000}) {
      SCOPED_TRACE(width);
      const TagDialogLayout l = LayOutTagDialog(width, c.needs);
      // At every width, the frame is the window less 245.
      EXPECT_EQ(l.frameWidth, width - 245);
      EXPECT_GE(l.optionsWidth, 2155);
      EXPECT_GE(l.fieldWidth, 3615);
      EXPECT_LE(l.boxesLeft + 2155, l.frameWidth - 145) << "the scheme box stays in its frame";
      for (const char* option : {"optCustom", "chkOpts"})
        EXPECT_LE(120 + NeedOf(c.needs, option) + 60, l.boxesLeft) << option;
      for (const char* option : {"optAuto", "optCopyTags"})
        EXPECT_LE(120 + NeedOf(c.needs, option) + 60, l.frameWidth) << option;
      EXPECT_LE(120 + NeedOf(c.needs, "Label5") + 60, l.fieldLeft);
      EXPECT_LE(120 + l.frameButtonWidth + 60, l.helpLeft) << "Clear ends before the help";
      EXPECT_EQ(l.helpLeft + l.frameButtonWidth, l.frameWidth - 145);
      EXPECT_GE(l.okLeft, 60);
      EXPECT_EQ(l.okLeft + l.buttonWidth + 120, l.cancelLeft);
      // Cancel ends at least 120 plus 60 short of the window's width.
      EXPECT_LE(l.cancelLeft + l.buttonWidth, width - 120 - 60);
    }
  }
  // Without needs, the designed rule as before at any width.
  for (const double width : {3000.0, 4845.0, 6845.0}) {
    const TagDialogLayout plain = LayOutTagDialog(width);
    // Captions that fit their rooms must leave every place as it is with no needs, even at 3000,
    // below the least width.
    const TagDialogLayout fitting = LayOutTagDialog(width, cases[0].needs);
    EXPECT_EQ(fitting.frameWidth, plain.frameWidth);
    EXPECT_EQ(fitting.okLeft, plain.okLeft);
    EXPECT_EQ(fitting.helpLeft, plain.helpLeft);
    EXPECT_EQ(fitting.optionsWidth, plain.optionsWidth);
    EXPECT_EQ(fitting.fieldWidth, plain.fieldWidth);
  }
}

}  // namespace
}  // namespace dunefold
