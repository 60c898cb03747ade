#include "ui/main_window_layout.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <map>

#include "ui/twips.h"
#include "ui_fakes.h"

namespace dunefold {
namespace {

using testing::WindowFixture;

std::map<std::string, TwipRect> Places(OuterSize size) {
  std::map<std::string, TwipRect> places;
  for (const auto& [name, place] : LayOutMainWindow(size)) places[std::string(name)] = place;
  return places;
}

TEST(LayOutMainWindow, MinimumSizeGivesTheDesignPlaces) {
  const auto places = Places({6135, 4900});
  ASSERT_EQ(places.size(), 18u) << "every direct control, frame children excluded";
  for (const auto& [name, design] : MainWindowDesign()) {
    if (name == "chkTag" || name == "cmdConf" || name == "chkNogap" || name == "cmdAlbum") {
      EXPECT_EQ(places.count(std::string(name)), 0u) << name;
      continue;
    }
    TwipRect expected = design;
    if (name == "lvMp3") expected.width = 4900;  // the rules' one difference from the design
    EXPECT_EQ(places.at(std::string(name)), expected) << name;
  }
}

TEST(LayOutMainWindow, LargerSizeMovesAndStretches) {
  const auto places = Places({9135, 7900});
  const std::map<std::string, TwipRect> expected = {
      {"lvMp3", {60, 60, 7900, 5655}},           {"cmdAdd", {8040, 60, 915, 375}},
      {"cmdRmv", {8040, 435, 915, 375}},         {"cmdClear", {8040, 810, 915, 375}},
      {"chkOntop", {8040, 1185, 915, 375}},      {"cmdConfig", {8040, 1560, 915, 375}},
      {"cmdDecode", {8040, 1935, 915, 375}},     {"cmdGo", {8040, 2310, 915, 375}},
      {"Frame1", {60, 5760, 3100, 735}},         {"Frame2", {3240, 5760, 2730, 735}},
      {"Label1", {60, 6690, 690, 195}},          {"cmbPreset", {1050, 6630, 6910, 315}},
      {"cmd_AddPreset", {8040, 6630, 455, 315}}, {"cmd_RmvPreset", {8500, 6630, 455, 315}},
      {"lblDesc", {60, 7090, 960, 195}},         {"txtPath", {1050, 7030, 6910, 315}},
      {"Command1", {8040, 7030, 455, 315}},      {"cmdAbout", {8500, 7030, 455, 315}},
  };
  EXPECT_EQ(places, expected);
}

TEST(ClampToMinimum, EachSideRaisedToItsMinimum) {
  EXPECT_EQ(ClampToMinimum({100, 100}), (OuterSize{6135, 4900}));
  EXPECT_EQ(ClampToMinimum({6134, 9000}), (OuterSize{6135, 9000}));
  EXPECT_EQ(ClampToMinimum({9000, 4899}), (OuterSize{9000, 4900}));
  EXPECT_EQ(ClampToMinimum({6135, 4900}), (OuterSize{6135, 4900}));
}

// The pixel rectangle a twip place takes: its edges rounded, so touching controls touch.
QRect Pixels(const TwipRect& r) {
  const int left = TwipsToPixels(r.left);
  const int top = TwipsToPixels(r.top);
  return {left, top, TwipsToPixels(r.left + r.width) - left, TwipsToPixels(r.top + r.height) - top};
}

// Every control of the window where the rules put it for its current size.
void ExpectLaidOut(const WindowFixture& f) {
  const QSize client = f.window->size();
  const OuterSize outer{PixelsToTwips(client.width()) + kFrameExtraWidth,
                        PixelsToTwips(client.height()) + kFrameExtraHeight};
  for (const auto& [name, place] : LayOutMainWindow(outer)) {
    const QWidget* widget = f.Find(std::string(name).c_str());
    ASSERT_NE(widget, nullptr) << name;
    const QRect expected = Pixels(place);
    const QRect actual = widget->geometry();
    EXPECT_EQ(actual.topLeft(), expected.topLeft()) << name;
    if (qobject_cast<const QLabel*>(widget)) {
      // Labels are sized to their text.
      EXPECT_GE(actual.width(), expected.width()) << name;
    } else {
      EXPECT_EQ(actual.size(), expected.size()) << name;
    }
  }
  // The one column always spans the list.
  const auto* list = f.Find<QTreeView>("lvMp3");
  EXPECT_EQ(list->header()->sectionSize(0), list->viewport()->width());
}

TEST(MainWindowLayout, FirstStartHasTheDesignSize) {
  WindowFixture f;
  f.window->show();
  EXPECT_EQ(f.window->size(), QSize(400, 300));
  ExpectLaidOut(f);
  EXPECT_EQ(f.Find<QLineEdit>("txtPath")->text().toStdString(), "<< same as input folder >>");
  EXPECT_EQ(f.Find<QComboBox>("cmbPreset")->currentText().toStdString(), "");
  EXPECT_EQ(f.Find<QComboBox>("cmbPreset")->count(), 0);
  // Frame children keep their design places inside their frame.
  for (const char* name : {"chkTag", "cmdConf", "chkNogap", "cmdAlbum"}) {
    for (const auto& [designName, place] : MainWindowDesign()) {
      if (designName == name) {
        EXPECT_EQ(f.Find(name)->geometry(), Pixels(place)) << name;
      }
    }
  }
  EXPECT_EQ(f.Find("chkTag")->parentWidget(), f.Find("Frame1"));
  EXPECT_EQ(f.Find("chkNogap")->parentWidget(), f.Find("Frame2"));
}

TEST(MainWindowLayout, LargerSizeSnapBackMaximiseMinimiseRestore) {
  WindowFixture f;
  f.window->show();
  f.window->resize(640, 480);
  EXPECT_EQ(f.window->size(), QSize(640, 480));
  ExpectLaidOut(f);
  EXPECT_EQ(f.Find("lvMp3")->geometry(), QRect(4, 4, 567, 357));

  // Dragging it smaller than the minimum snaps it back, one side or both.
  f.window->resize(200, 480);
  EXPECT_EQ(f.window->size(), QSize(400, 480));
  ExpectLaidOut(f);
  f.window->resize(100, 100);
  EXPECT_EQ(f.window->size(), QSize(400, 300));
  ExpectLaidOut(f);
  EXPECT_EQ(f.Find("cmdGo")->geometry(), Pixels({5040, 2310, 915, 375}));

  f.window->showMaximized();
  QTest::qWait(20);
  EXPECT_TRUE(f.window->isMaximized());
  EXPECT_GT(f.window->width(), 400);
  ExpectLaidOut(f);

  const QRect listWhenMaximised = f.Find("lvMp3")->geometry();
  f.window->showMinimized();
  QTest::qWait(20);
  EXPECT_EQ(f.Find("lvMp3")->geometry(), listWhenMaximised) << "minimising changes nothing";

  f.window->showNormal();
  QTest::qWait(20);
  ExpectLaidOut(f);
}

struct ControlCase {
  const char* name;
  const char* caption;
  const char* toolTip;
};

TEST(MainWindowControls, CaptionsAndToolTips) {
  WindowFixture f;
  const ControlCase cases[] = {
      {"cmdAdd", "Add Files", "Add files to the list (you can also drag 'n drop files onto list)"},
      {"cmdRmv", "Remove", "Remove the selected file(s) from the list"},
      {"cmdClear", "Clear", "Clear the contents of the list"},
      {"chkOntop", "On Top", "Toggles \"Always On Top\""},
      {"cmdConfig", "Locations", "Locations of the back-end programs"},
      {"cmdDecode", "Decode", ""},
      {"cmdGo", "Encode", ""},
      {"chkTag", "Add ID3 tags", ""},
      {"cmdConf", "Tag configuration", ""},
      {"chkNogap", "No Gap", "Sets the --nogap switch"},
      {"cmdAlbum", "Album Seperator", "Add An Album Seperator (only for \"No Gap\" mode)"},
      {"cmd_AddPreset", "+", "Save this command line"},
      {"cmd_RmvPreset", "-", "Remove this command line from the presets"},
      {"Command1", "...", "Browse for an output folder"},
      {"cmdAbout", "?", "About DUNEFOLD"},
  };
  for (const auto& c : cases) {
    const auto* button = f.Find<QAbstractButton>(c.name);
    ASSERT_NE(button, nullptr) << c.name;
    EXPECT_EQ(button->text().toStdString(), c.caption) << c.name;
    EXPECT_EQ(button->toolTip().toStdString(), c.toolTip) << c.name;
  }
  EXPECT_EQ(f.window->windowTitle().toStdString(), "DUNEFOLD");
  EXPECT_EQ(f.Find<QGroupBox>("Frame1")->title().toStdString(), "ID3 tags");
  EXPECT_EQ(f.Find<QGroupBox>("Frame2")->title().toStdString(), "Gapless encoding");
  EXPECT_EQ(f.Find<QLabel>("Label1")->text().toStdString(), "Switches:");
  EXPECT_EQ(f.Find<QLabel>("lblDesc")->text().toStdString(), "Output folder:");
  EXPECT_EQ(f.Find<QLabel>("lblDesc")->property("controlIndex").toInt(), 2);

  // The kinds: a toggle button, plain check boxes, an editable unsorted combo box.
  EXPECT_TRUE(f.Find<QPushButton>("chkOntop")->isCheckable());
  EXPECT_NE(f.Find<QCheckBox>("chkTag"), nullptr);
  EXPECT_NE(f.Find<QCheckBox>("chkNogap"), nullptr);
  const auto* presets = f.Find<QComboBox>("cmbPreset");
  EXPECT_TRUE(presets->isEditable());
  EXPECT_EQ(presets->insertPolicy(), QComboBox::NoInsert);
  const auto* list = f.Find<QTreeView>("lvMp3");
  EXPECT_EQ(list->model()->columnCount(), 1);
  EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Files");
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_TRUE(list->acceptDrops());

  // Fonts: Encode bold, "+" and "-" in a Courier face of 9.75 points, "..." in a
  // Times face of 9 points.
  EXPECT_TRUE(f.Find("cmdGo")->font().bold());
  EXPECT_FALSE(f.Find("cmdDecode")->font().bold());
  for (const char* name : {"cmd_AddPreset", "cmd_RmvPreset"}) {
    const QFont font = f.Find(name)->font();
    EXPECT_EQ(font.families().value(0).toStdString(), "Courier New") << name;
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 9.75) << name;
  }
  const QFont browse = f.Find("Command1")->font();
  EXPECT_EQ(browse.families().value(0).toStdString(), "Times New Roman");
  EXPECT_DOUBLE_EQ(browse.pointSizeF(), 9);
}

}  // namespace
}  // namespace dunefold
