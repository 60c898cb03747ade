/*
 * Layout tests that show the Locations, Tag and About dialogs in whatever font the system
 * supplies. They check that every caption fits, that neighbouring controls keep a gap, that
 * controls stay inside their parents, and that each control sits at least where its designed twip
 * coordinates place it. Pixels turns a design rectangle in twips into pixels. ExpectAtLeast lets a
 * control move right or grow wider to fit a larger font, but pins its top to the design.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "caption_checks.h"
#include "dialog_test_support.h"
#include "forms/about_box_content.h"
#include "forms/about_controls.h"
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

// On screen, in whatever font the system gives: every caption whole, none running into
// the control after it, every control at least at its designed place.

QRect Pixels(double left, double top, double width, double height) {
  // Both edges are converted and then subtracted, so the width is the distance between the rounded
  // edges; rounding the width on its own could differ by a pixel.
  const int x = TwipsToPixels(left);
  const int y = TwipsToPixels(top);
  return {x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y};
}

void ExpectAtLeast(const QWidget* control, const QRect& design) {
  ASSERT_NE(control, nullptr);
  const std::string name = control->objectName().toStdString();
  // x and width may grow to make room for a larger font, but y must match the design so rows never
  // shift up or down.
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
  EXPECT_GE(d.width(), TwipsToPixels(kLocationsDesignedWidth));
  const LocationsLayout design = LayOutLocationsDialog();
  for (std::size_t row = 0; row < kToolCount; ++row) {
    const std::string name(ToolName(kLocationsRows[row]));
    SCOPED_TRACE(name);
    // Rows start at 240 twips and step down by 400 twips each.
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
    // The edit boxes must keep exactly their designed width, unlike the other controls, which may
    // only grow.
    EXPECT_EQ(box->width(), Pixels(960, top, 4215, 285).width()) << "the boxes keep their width";
    ExpectAtLeast(browse, Pixels(5280, top, 375, 285));
    // The status label has room for the widest text a lookup shows.
    auto* status = Child<QLabel>(d, ("lbl" + name + "Status").c_str());
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(EndsBefore(browse, status));
    EXPECT_TRUE(InsideParent(status));
    ExpectAtLeast(status, Pixels(design.statusLeft, top, design.statusWidth, 285));
    // The widest text a lookup can show must fit within the status label in the dialog's own font.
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
  // Resizing to 0 checks the least width the dialog allows, and 600 checks a wider window. Every
  // caption must fit in both.
  for (const int width : {0, 600}) {
    d.resize(width, d.height());
    SCOPED_TRACE(d.width());
    // 4845 - 120 = 4725 twips is the least width the dialog may take.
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
    // Label1 to Label5 pair in order with the five fields. Each field must start at 840 twips or
    // later and be at least 3615 twips wide.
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
  // Every label except the picture must fit, stay inside the dialog and begin to the right of the
  // picture, at 1590 twips or later.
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
