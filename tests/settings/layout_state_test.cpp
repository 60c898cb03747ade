/*
 * Tests saving and restoring control layout between a FakeForm and an INI file in a TempDir.
 * SaveLayoutState writes list view column widths, cool bar band settings, and sliding divider
 * position and size under [Control Data], as form.control(index).path keys. LoadLayoutState reads
 * them back and applies only values that convert and that fit what the control has. A control
 * whose property access fails is reported through the diagnostics and does not stop the other
 * controls.
 */
#include "settings/layout_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_form.h"
#include "settings/form_state.h"
#include "support/caught_diagnostics.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::CaughtDiagnostics;
using testing::FakeForm;
using testing::ReadFile;
using testing::TempDir;

// Each test gets its own temporary folder and a settings path inside it. The file does not exist
// until a test writes it.
class LayoutStateTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path_ = dir_ / "dunefold.ini";
};

// Only the list with columns, the cool bar and the divider produce lines; the check box and the
// list with zero columns produce none. Widths go through number formatting, so 1234.5 stays
// fractional and 4800 has no decimals. NewRow is written as True. A divider in a control array
// also stores its Index.
TEST_F(LayoutStateTest, SavesColumnsBandsAndDividersInOrder) {
  FakeForm form("frmX");
  form.Add("lvNone", "ListView").With("ColumnHeaders.Count", 0.0);
  form.Add("lv", "ListView", 1)
      .With("ColumnHeaders.Count", 2.0)
      .With("ColumnHeaders(1).Width", 4800.0)
      .With("ColumnHeaders(2).Width", 1234.5);
  form.Add("cb", "CoolBar")
      .With("Bands.Count", 1.0)
      .With("Bands(1).NewRow", true)
      .With("Bands(1).Position", 2.0)
      .With("Bands(1).Height", 375.0)
      .With("Bands(1).Width", 3000.0);
  form.Add("div", "SlidingDivider", 4)
      .With("Left", 10.0)
      .With("Top", 20.0)
      .With("Height", 30.0)
      .With("Width", 40.0);
  form.Add("chk", "CheckBox").With("Value", 1.0);
  ASSERT_TRUE(SaveLayoutState(form, path_));
  EXPECT_EQ(ReadFile(path_),
            "[Control Data]\r\n"
            "frmX.lv(1).ColumnHeader.Item(1).Width=4800\r\n"
            "frmX.lv(1).ColumnHeader.Item(2).Width=1234.5\r\n"
            "frmX.cb.Bands.Item(1).NewRow=True\r\n"
            "frmX.cb.Bands.Item(1).Position=2\r\n"
            "frmX.cb.Bands.Item(1).Height=375\r\n"
            "frmX.cb.Bands.Item(1).Width=3000\r\n"
            "frmX.div(4).Index=4\r\n"
            "frmX.div(4).Left=10\r\n"
            "frmX.div(4).Top=20\r\n"
            "frmX.div(4).Height=30\r\n"
            "frmX.div(4).Width=40\r\n");
}

// Restoring rounds halves to even, so 1234.5 becomes 1234 and 1235.5 becomes 1236. "wide" is not a
// number, so column 2 keeps its designed width. Column 4 has no entry. The entry for column 5 is
// ignored and never creates that property, because the list has only four columns.
TEST_F(LayoutStateTest, ListViewRestoresTheColumnsItHasRoundingHalvesToEven) {
  dir_.Write("dunefold.ini",
             "[Control Data]\r\n"
             "frmX.lv.ColumnHeader.Item(1).Width=1234.5\r\n"
             "frmX.lv.ColumnHeader.Item(2).Width=wide\r\n"
             "frmX.lv.ColumnHeader.Item(3).Width=1235.5\r\n"
             "frmX.lv.ColumnHeader.Item(5).Width=99\r\n");
  FakeForm form("frmX");
  auto& lv = form.Add("lv", "ListView")
                 .With("ColumnHeaders.Count", 4.0)
                 .With("ColumnHeaders(1).Width", 1.0)
                 .With("ColumnHeaders(2).Width", 2.0)
                 .With("ColumnHeaders(3).Width", 3.0)
                 .With("ColumnHeaders(4).Width", 4.0);
  LoadLayoutState(form, path_);
  EXPECT_EQ(lv.properties["ColumnHeaders(1).Width"], PropertyValue(1234.0));
  EXPECT_EQ(lv.properties["ColumnHeaders(2).Width"], PropertyValue(2.0));
  EXPECT_EQ(lv.properties["ColumnHeaders(3).Width"], PropertyValue(1236.0));
  EXPECT_EQ(lv.properties["ColumnHeaders(4).Width"], PropertyValue(4.0));
  EXPECT_EQ(lv.properties.count("ColumnHeaders(5).Width"), 0U);
}

// Each entry is converted on its own. "maybe" is no boolean, 70000 is rejected as a position, and
// an empty Top gives nothing, so those keep their designed values. The other entries of the same
// band and divider are still applied.
TEST_F(LayoutStateTest, CoolBarAndDividerSkipWhatDoesNotConvert) {
  dir_.Write("dunefold.ini",
             "[Control Data]\r\n"
             "frmX.cb.Bands.Item(1).NewRow=maybe\r\n"
             "frmX.cb.Bands.Item(1).Position=70000\r\n"
             "frmX.cb.Bands.Item(1).Height=400\r\n"
             "frmX.cb.Bands.Item(2).NewRow=False\r\n"
             "frmX.div.Left=5\r\nfrmX.div.Top=\r\nfrmX.div.Width=8\r\n");
  FakeForm form("frmX");
  auto& cb = form.Add("cb", "CoolBar")
                 .With("Bands.Count", 2.0)
                 .With("Bands(1).NewRow", true)
                 .With("Bands(1).Position", 1.0)
                 .With("Bands(1).Height", 1.0)
                 .With("Bands(1).Width", 1.0)
                 .With("Bands(2).NewRow", true);
  auto& div = form.Add("div", "SlidingDivider")
                  .With("Left", 1.0)
                  .With("Top", 2.0)
                  .With("Height", 3.0)
                  .With("Width", 4.0);
  LoadLayoutState(form, path_);
  EXPECT_EQ(cb.properties["Bands(1).NewRow"], PropertyValue(true));
  EXPECT_EQ(cb.properties["Bands(1).Position"], PropertyValue(1.0));
  EXPECT_EQ(cb.properties["Bands(1).Height"], PropertyValue(400.0));
  EXPECT_EQ(cb.properties["Bands(1).Width"], PropertyValue(1.0));
  EXPECT_EQ(cb.properties["Bands(2).NewRow"], PropertyValue(false));
  EXPECT_EQ(div.properties["Left"], PropertyValue(5.0));
  EXPECT_EQ(div.properties["Top"], PropertyValue(2.0));
  EXPECT_EQ(div.properties["Height"], PropertyValue(3.0));
  EXPECT_EQ(div.properties["Width"], PropertyValue(8.0));
}

// A divider in a control array is restored only when its stored Index entry matches its own index:
// div(1) stores 1 and takes Left=11, while div(2) stores 7 and keeps 0.
TEST_F(LayoutStateTest, AnArrayDividerRestoresOnlyUnderItsOwnStoredIndex) {
  dir_.Write("dunefold.ini",
             "[Control Data]\r\n"
             "frmX.div(1).Index=1\r\nfrmX.div(1).Left=11\r\n"
             "frmX.div(2).Index=7\r\nfrmX.div(2).Left=22\r\n");
  FakeForm form("frmX");
  auto& first = form.Add("div", "SlidingDivider", 1).With("Left", 0.0);
  auto& second = form.Add("div", "SlidingDivider", 2).With("Left", 0.0);
  LoadLayoutState(form, path_);
  EXPECT_EQ(first.properties["Left"], PropertyValue(11.0));
  EXPECT_EQ(second.properties["Left"], PropertyValue(0.0));
}

// LoadFormState with Restore and no file on disk leaves the designed column width unchanged.
TEST_F(LayoutStateTest, WithoutAFileTheColumnKeepsItsDesignedWidth) {
  FakeForm form("frmMain");
  auto& lv = form.Add("lvMp3", "ListView")
                 .With("ColumnHeaders.Count", 1.0)
                 .With("ColumnHeaders(1).Width", 4800.0);
  LoadFormState(form, path_, FormStateLoad::Restore);
  EXPECT_EQ(lv.properties["ColumnHeaders(1).Width"], PropertyValue(4800.0));
}

// A column count that is negative, not a number or absent counts as zero, so nothing is saved and
// the file is written empty.
TEST_F(LayoutStateTest, ABrokenColumnCountReadsAsNoColumns) {
  FakeForm form("frmX");
  form.Add("a", "ListView").With("ColumnHeaders.Count", -3.0);
  form.Add("b", "ListView").With("ColumnHeaders.Count", std::string("many"));
  form.Add("c", "ListView");
  ASSERT_TRUE(SaveLayoutState(form, path_));
  EXPECT_EQ(ReadFile(path_), "");
}

// When reading a property of lvA fails, the save logs one line naming the form and the control and
// still writes lvB. The load then logs its own line for lvA and still applies lvB's width.
TEST_F(LayoutStateTest, AControlThatFailsIsToldAndTheOthersAreKept) {
  CaughtDiagnostics caught;
  FakeForm form("frmX");
  form.Add("lvA", "ListView")
      .With("ColumnHeaders.Count", 1.0)
      .broken.insert("ColumnHeaders(1).Width");
  auto& b = form.Add("lvB", "ListView")
                .With("ColumnHeaders.Count", 1.0)
                .With("ColumnHeaders(1).Width", 900.0);
  ASSERT_TRUE(SaveLayoutState(form, path_));
  EXPECT_EQ(ReadFile(path_), "[Control Data]\r\nfrmX.lvB.ColumnHeader.Item(1).Width=900\r\n");
  EXPECT_EQ(caught.lines,
            (std::vector<std::string>{"form state: saving the layout of frmX.lvA failed: "
                                      "ColumnHeaders(1).Width is broken"}));

  // Clear the save's diagnostics so only the load's line is checked, and replace the file with
  // entries for both lists.
  caught.lines.clear();
  dir_.Write("dunefold.ini",
             "[Control Data]\r\nfrmX.lvA.ColumnHeader.Item(1).Width=10\r\n"
             "frmX.lvB.ColumnHeader.Item(1).Width=20\r\n");
  LoadLayoutState(form, path_);
  EXPECT_EQ(b.properties["ColumnHeaders(1).Width"], PropertyValue(20.0));
  EXPECT_EQ(caught.lines,
            (std::vector<std::string>{"form state: restoring the layout of frmX.lvA failed: "
                                      "ColumnHeaders(1).Width is broken"}));
}

}  // namespace
}  // namespace dunefold
