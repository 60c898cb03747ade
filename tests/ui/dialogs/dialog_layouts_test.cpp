#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "caption_checks.h"
#include "dialog_test_support.h"
#include "forms/about_box_content.h"
#include "forms/locations_rows.h"
#include "forms/tag_dialog_rules.h"
#include "forms/twips.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/locations_dialog.h"
#include "ui/dialogs/tag_dialog.h"

namespace dunefold {
namespace {

using testing::CaptionFits;
using testing::Child;
using testing::DialogFixture;
using testing::EndsBefore;
using testing::InsideParent;

// The growth arithmetic, without fonts: captions that fit change nothing; wider ones
// widen their room, push what follows and widen the dialog.

TEST(LayOutLocationsDialog, WideCaptionsWidenTheirRoomAndTheDialog) {
  struct Case {
    const char* what;
    CaptionNeeds needs;
    LocationsLayout expected;
  };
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
    EXPECT_LE(layout.statusLeft + layout.statusWidth, layout.insideWidth - 150);
    EXPECT_EQ(layout.okLeft + layout.buttonWidth + 200, layout.cancelLeft);
    EXPECT_LE(layout.cancelLeft + layout.buttonWidth, layout.insideWidth - 60);
  }
}

TEST(LayOutAboutBox, WideTextsWidenTheBoxToTheRight) {
  struct Case {
    const char* what;
    CaptionNeeds needs;
    AboutLayout expected;
  };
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
    const TagDialogLayout least = LayOutTagDialog(0, c.needs);
    EXPECT_EQ(least.minWidth, c.expected.minWidth);
    EXPECT_EQ(least.windowWidth, c.expected.minWidth);
    EXPECT_EQ(least.boxesLeft, c.expected.boxesLeft);
    EXPECT_EQ(least.fieldLeft, c.expected.fieldLeft);
    EXPECT_EQ(least.frameButtonWidth, c.expected.frameButtonWidth);
    EXPECT_EQ(least.buttonWidth, c.expected.buttonWidth);
    for (const double width : {c.expected.minWidth, c.expected.minWidth + 2000}) {
      SCOPED_TRACE(width);
      const TagDialogLayout l = LayOutTagDialog(width, c.needs);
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
      EXPECT_LE(l.cancelLeft + l.buttonWidth, width - 120 - 60);
    }
  }
  // Without needs, the designed rule as before at any width.
  for (const double width : {3000.0, 4845.0, 6845.0}) {
    const TagDialogLayout plain = LayOutTagDialog(width);
    const TagDialogLayout fitting = LayOutTagDialog(width, cases[0].needs);
    EXPECT_EQ(fitting.frameWidth, plain.frameWidth);
    EXPECT_EQ(fitting.okLeft, plain.okLeft);
    EXPECT_EQ(fitting.helpLeft, plain.helpLeft);
    EXPECT_EQ(fitting.optionsWidth, plain.optionsWidth);
    EXPECT_EQ(fitting.fieldWidth, plain.fieldWidth);
  }
}

// On screen, in whatever font the system gives: every caption whole, none running into
// the control after it, every control at least at its designed place.

QRect Pixels(double left, double top, double width, double height) {
  const int x = TwipsToPixels(left);
  const int y = TwipsToPixels(top);
  return {x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y};
}

void ExpectAtLeast(const QWidget* control, const QRect& design) {
  ASSERT_NE(control, nullptr);
  const std::string name = control->objectName().toStdString();
  EXPECT_GE(control->x(), design.x()) << name;
  EXPECT_EQ(control->y(), design.y()) << name;
  EXPECT_GE(control->width(), design.width()) << name;
}

TEST(DialogCaptions, LocationsShowsEveryCaptionWhole) {
  DialogFixture f;
  LocationsDialog& d = f.dialogs->LoadLocations();
  d.show();
  SCOPED_TRACE(QFontInfo(d.font()).family().toStdString());
  EXPECT_DOUBLE_EQ(d.font().pointSizeF(), 8) << "the designed size, never shrunk";
  EXPECT_GE(d.width(), TwipsToPixels(5805));
  const LocationsLayout design = LayOutLocationsDialog();
  for (std::size_t row = 0; row < kToolCount; ++row) {
    const std::string name(ToolName(kLocationsRows[row]));
    SCOPED_TRACE(name);
    const double top = 240 + 400 * static_cast<double>(row);
    auto* label = Child<QLabel>(d, ("lbl" + name).c_str());
    auto* box = Child<QLineEdit>(d, ("txt" + name).c_str());
    auto* browse = Child<QPushButton>(d, ("cmd" + name).c_str());
    EXPECT_TRUE(CaptionFits(label));
    EXPECT_TRUE(CaptionFits(browse));
    EXPECT_TRUE(EndsBefore(label, box));
    EXPECT_TRUE(EndsBefore(box, browse));
    EXPECT_TRUE(InsideParent(browse));
    ExpectAtLeast(label, Pixels(120, top, 0, 285));
    ExpectAtLeast(box, Pixels(960, top, 4215, 285));
    EXPECT_EQ(box->width(), Pixels(960, top, 4215, 285).width()) << "the boxes keep their width";
    ExpectAtLeast(browse, Pixels(5280, top, 375, 285));
    // The status label has room for the widest text a lookup shows.
    auto* status = Child<QLabel>(d, ("lbl" + name + "Status").c_str());
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(EndsBefore(browse, status));
    EXPECT_TRUE(InsideParent(status));
    ExpectAtLeast(status, Pixels(design.statusLeft, top, design.statusWidth, 285));
    EXPECT_GE(status->width(),
              status->fontMetrics().horizontalAdvance(QString::fromUtf8(kWidestToolStatus)));
  }
  auto* ok = Child<QPushButton>(d, "OKButton");
  auto* cancel = Child<QPushButton>(d, "CancelButton");
  EXPECT_TRUE(CaptionFits(ok));
  EXPECT_TRUE(CaptionFits(cancel));
  EXPECT_TRUE(EndsBefore(ok, cancel));
  EXPECT_TRUE(InsideParent(cancel));
  ExpectAtLeast(ok, Pixels(design.okLeft, kLocationsButtonsTop, 1215, 375));
  ExpectAtLeast(cancel, Pixels(design.cancelLeft, kLocationsButtonsTop, 1215, 375));
}

TEST(DialogCaptions, TagConfigurationShowsEveryCaptionWholeAtAnyWidth) {
  DialogFixture f;
  TagDialog& d = f.dialogs->LoadTag();
  d.show();
  SCOPED_TRACE(QFontInfo(d.font()).family().toStdString());
  EXPECT_DOUBLE_EQ(d.font().pointSizeF(), 8) << "the designed size, never shrunk";
  for (const int width : {0, 600}) {
    d.resize(width, d.height());
    SCOPED_TRACE(d.width());
    EXPECT_GE(d.width(), TwipsToPixels(4845 - 120));
    for (const char* name :
         {"Frame2", "optAuto", "optCustom", "optCopyTags", "chkOpts", "Label1", "Label2", "Label3",
          "Label4", "Label5", "cmdClear", "cmdTagHelp", "cmdOK", "cmdCancel"}) {
      EXPECT_TRUE(CaptionFits(Child<QWidget>(d, name)));
      EXPECT_TRUE(InsideParent(Child<QWidget>(d, name)));
    }
    EXPECT_TRUE(EndsBefore(Child<QWidget>(d, "optCustom"), Child<QWidget>(d, "txtScheme")));
    EXPECT_TRUE(EndsBefore(Child<QWidget>(d, "chkOpts"), Child<QWidget>(d, "txtOpts")));
    const char* fields[] = {"txtArtist", "txtAlbum", "txtYear", "cmbGenre", "txtComment"};
    for (int i = 0; i < 5; ++i) {
      const std::string label = "Label" + std::to_string(i + 1);
      EXPECT_TRUE(EndsBefore(Child<QWidget>(d, label.c_str()), Child<QWidget>(d, fields[i])));
      EXPECT_TRUE(InsideParent(Child<QWidget>(d, fields[i])));
      EXPECT_GE(Child<QWidget>(d, fields[i])->x(), TwipsToPixels(840)) << fields[i];
      EXPECT_GE(Child<QWidget>(d, fields[i])->width(), Pixels(840, 0, 3615, 0).width())
          << fields[i];
    }
    EXPECT_TRUE(EndsBefore(Child<QWidget>(d, "cmdClear"), Child<QWidget>(d, "cmdTagHelp")));
    EXPECT_TRUE(EndsBefore(Child<QWidget>(d, "cmdOK"), Child<QWidget>(d, "cmdCancel")));
    for (const char* name : {"txtScheme", "txtOpts"}) {
      EXPECT_TRUE(InsideParent(Child<QWidget>(d, name)));
      EXPECT_GE(Child<QWidget>(d, name)->x(), TwipsToPixels(2300)) << name;
      EXPECT_GE(Child<QWidget>(d, name)->width(), Pixels(2300, 0, 2155, 0).width()) << name;
    }
  }
}

TEST(DialogCaptions, AboutShowsEveryTextWhole) {
  DialogFixture f;
  AboutDialog about(nullptr, f.links);
  about.show();
  SCOPED_TRACE(QFontInfo(about.font()).family().toStdString());
  EXPECT_DOUBLE_EQ(about.font().pointSizeF(), 8) << "the designed size, never shrunk";
  EXPECT_GE(about.width(), TwipsToPixels(3360));
  const QWidget* picture = Child<QWidget>(about, "Picture1");
  for (QLabel* label : about.findChildren<QLabel*>()) {
    if (label == picture) continue;
    EXPECT_TRUE(CaptionFits(label));
    EXPECT_TRUE(InsideParent(label));
    EXPECT_TRUE(EndsBefore(picture, label));
    EXPECT_GE(label->x(), TwipsToPixels(1590));
  }
  auto* ok = Child<QPushButton>(about, "cmdOK");
  EXPECT_TRUE(CaptionFits(ok));
  EXPECT_TRUE(InsideParent(ok));
  ExpectAtLeast(ok, Pixels(2343, 1594, 900, 345));
}

}  // namespace
}  // namespace dunefold
