#include "forms/main_window_layout.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string_view>

#include "caption_checks.h"
#include "forms/main_window_controls.h"
#include "forms/twips.h"
#include "ui/designed_font.h"
#include "ui/qt_form_view.h"
#include "ui_fakes.h"

namespace dunefold {

void PrintTo(const TwipRect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

namespace {

using testing::WindowFixture;

// The pixel rectangle a twip place takes: its edges rounded, so touching controls touch.
QRect Pixels(const TwipRect& r) {
  const int left = TwipsToPixels(r.left);
  const int top = TwipsToPixels(r.top);
  return {left, top, TwipsToPixels(r.left + r.width) - left, TwipsToPixels(r.top + r.height) - top};
}

// Every control of the window where the rules put it for its current size and the
// captions it measured.
void ExpectLaidOut(const WindowFixture& f) {
  const QSize client = f.window->size();
  const OuterSize outer{PixelsToTwips(client.width()) + kFrameExtraWidth,
                        PixelsToTwips(client.height()) + kFrameExtraHeight};
  for (const auto& [name, place] : LayOutMainWindow(outer, f.window->CaptionWidths()).places) {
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

// The least client size: the designed one, or wider where the captions need more.
QSize LeastSize(const WindowFixture& f) {
  const OuterSize least = LayOutMainWindow({0, 0}, f.window->CaptionWidths()).minimum;
  return {TwipsToPixels(least.width - kFrameExtraWidth),
          TwipsToPixels(least.height - kFrameExtraHeight)};
}

TEST(MainWindowLayout, FirstStartHasTheDesignSize) {
  WindowFixture f;
  f.window->show();
  EXPECT_GE(LeastSize(f).width(), 400);
  EXPECT_EQ(LeastSize(f).height(), 300);
  EXPECT_EQ(f.window->minimumSize(), LeastSize(f));
  EXPECT_EQ(f.window->size(), LeastSize(f)) << "the design size, or as much wider as needed";
  ExpectLaidOut(f);
  EXPECT_EQ(f.Find<QLineEdit>("txtPath")->text().toStdString(), "<< same as input folder >>");
  EXPECT_EQ(f.Find<QComboBox>("cmbPreset")->currentText().toStdString(), "");
  // A first start offers the well-known lines, each with its meaning in its tool tip.
  const auto* presets = f.Find<QComboBox>("cmbPreset");
  ASSERT_EQ(presets->count(), 5);
  EXPECT_EQ(presets->itemText(1).toStdString(), "-V 2");
  EXPECT_EQ(presets->itemData(1, Qt::ToolTipRole).toString().toStdString(),
            "Variable bit rate, transparent for most listeners (about 190 kbit/s)");
  EXPECT_EQ(f.Find("chkTag")->parentWidget(), f.Find("Frame1"));
  EXPECT_EQ(f.Find("chkNogap")->parentWidget(), f.Find("Frame2"));
}

// Whatever font the system gives, every caption shows whole, no caption runs into the
// control after it, and every control has at least its designed place and room.
void ExpectCaptionsWhole(const WindowFixture& f) {
  using testing::CaptionFits;
  using testing::EndsBefore;
  using testing::InsideParent;
  for (const char* name :
       {"Label1", "lblDesc", "cmdAdd", "cmdRmv", "cmdClear", "chkOntop", "cmdConfig", "cmdDecode",
        "cmdGo", "cmd_AddPreset", "cmd_RmvPreset", "Command1", "cmdAbout", "Frame1", "chkTag",
        "cmdConf", "Frame2", "chkNogap", "cmdAlbum"})
    EXPECT_TRUE(CaptionFits(f.Find(name)));
  for (const char* label : {"Label1", "lblDesc"})
    for (const char* box : {"cmbPreset", "txtPath"})
      EXPECT_TRUE(EndsBefore(f.Find(label), f.Find(box)));
  EXPECT_TRUE(EndsBefore(f.Find("chkTag"), f.Find("cmdConf")));
  EXPECT_TRUE(EndsBefore(f.Find("chkNogap"), f.Find("cmdAlbum")));
  EXPECT_TRUE(EndsBefore(f.Find("Frame1"), f.Find("Frame2")));
  for (const char* name : {"lvMp3", "cmbPreset", "txtPath"})
    EXPECT_TRUE(EndsBefore(f.Find(name), f.Find("cmdAdd")));
  EXPECT_TRUE(EndsBefore(f.Find("cmd_AddPreset"), f.Find("cmd_RmvPreset")));
  EXPECT_TRUE(EndsBefore(f.Find("Command1"), f.Find("cmdAbout")));
  for (const auto& [name, design] : MainWindowDesign()) {
    const QWidget* control = f.Find(std::string(name).c_str());
    EXPECT_TRUE(InsideParent(control));
    const QRect least = Pixels(design);
    EXPECT_GE(control->x(), least.x()) << name;
    EXPECT_GE(control->y(), least.y()) << name;
    EXPECT_GE(control->width(), least.width() - (name == "lvMp3" ? 1 : 0)) << name;
    EXPECT_GE(control->height(), least.height()) << name;
  }
}

// The designed face where the system has it, else the first look-alike it has, Liberation
// Sans before Arial; always at the designed size, whatever room the captions then need.
TEST(DesignedFont, FirstOfItsFamiliesTheSystemHasAtEightPoints) {
  const QFont font = DesignedFont();
  const QStringList families = font.families();
  ASSERT_GE(families.indexOf(QStringLiteral("Liberation Sans")), 0);
  EXPECT_LT(families.indexOf(QStringLiteral("Liberation Sans")),
            families.indexOf(QStringLiteral("Arial")));
  QString expected;
  for (const QString& family : families) {
    if (QFontDatabase::hasFamily(family)) {
      expected = family;
      break;
    }
  }
  if (expected.isEmpty())
    EXPECT_FALSE(QFontInfo(font).family().isEmpty()) << "some face of the system";
  else
    EXPECT_EQ(QFontInfo(font).family().toStdString(), expected.toStdString());
  EXPECT_DOUBLE_EQ(font.pointSizeF(), 8);
}

TEST(MainWindowLayout, CaptionsShowWholeAtTheLeastAndALargerSize) {
  WindowFixture f;
  f.window->show();
  SCOPED_TRACE(QFontInfo(f.window->font()).family().toStdString());
  EXPECT_DOUBLE_EQ(f.window->font().pointSizeF(), 8) << "the designed size, never shrunk";
  {
    SCOPED_TRACE("least size");
    ExpectCaptionsWhole(f);
  }
  f.window->resize(700, 520);
  {
    SCOPED_TRACE("larger size");
    ExpectCaptionsWhole(f);
  }
}

TEST(MainWindowLayout, LargerSizeSnapBackMaximiseMinimiseRestore) {
  WindowFixture f;
  f.window->show();
  const QSize least = LeastSize(f);
  f.window->resize(640, 480);
  EXPECT_EQ(f.window->size(), QSize(640, 480));
  ExpectLaidOut(f);
  // What the right-hand column took beyond its designed 61 pixels, the list gives up.
  const int columnGrowth = f.Find("cmdAdd")->width() - 61;
  EXPECT_GE(columnGrowth, 0);
  EXPECT_EQ(f.Find("lvMp3")->geometry(), QRect(4, 4, 567 - columnGrowth, 357));

  // Dragging it smaller than the minimum snaps it back, one side or both.
  f.window->resize(200, 480);
  EXPECT_EQ(f.window->size(), QSize(least.width(), 480));
  ExpectLaidOut(f);
  f.window->resize(100, 100);
  EXPECT_EQ(f.window->size(), least);
  ExpectLaidOut(f);
  const QRect go = f.Find("cmdGo")->geometry();
  EXPECT_EQ(go.topLeft(), Pixels({5040, 2310, 915, 375}).topLeft() +
                              QPoint(least.width() - 400 - columnGrowth, 0));
  EXPECT_EQ(go.size(), Pixels({5040, 2310, 915, 375}).size() + QSize(columnGrowth, 0));

  f.window->showMaximized();
  QTest::qWait(20);
  EXPECT_TRUE(f.window->isMaximized());
  EXPECT_GT(f.window->width(), least.width());
  ExpectLaidOut(f);

  const QRect listWhenMaximised = f.Find("lvMp3")->geometry();
  f.window->showMinimized();
  QTest::qWait(20);
  EXPECT_EQ(f.Find("lvMp3")->geometry(), listWhenMaximised) << "minimising changes nothing";

  f.window->showNormal();
  QTest::qWait(20);
  ExpectLaidOut(f);
}

// The captions as the window shows them, "&" before the Alt key, as on Windows.
struct ControlCase {
  const char* name;
  const char* caption;
  const char* toolTip;
};

TEST(MainWindowControls, CaptionsAndToolTips) {
  WindowFixture f;
  const ControlCase cases[] = {
      {"cmdAdd", "&Add Files", "Add files to the list (you can also drag 'n drop files onto list)"},
      {"cmdRmv", "&Remove", "Remove the selected file(s) from the list"},
      {"cmdClear", "C&lear", "Clear the contents of the list"},
      {"chkOntop", "On &Top", "Toggles \"Always On Top\""},
      {"cmdConfig", "L&ocations", "Locations of the back-end programs"},
      {"cmdDecode", "&Decode", ""},
      {"cmdGo", "&Encode", ""},
      {"chkTag", "Add ID&3 tags", ""},
      {"cmdConf", "Tag &configuration", ""},
      {"chkNogap", "No &Gap", "Sets the --nogap switch"},
      {"cmdAlbum", "Album &Seperator", "Add An Album Seperator (only for \"No Gap\" mode)"},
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
  // "Files", and "Status", shown only once a row has one and never saved.
  EXPECT_EQ(list->model()->columnCount(), 2);
  EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString().toStdString(), "Files");
  EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString().toStdString(), "Status");
  EXPECT_TRUE(list->header()->isSectionHidden(1));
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

// Every control of the table is a widget of its kind, where the table puts it, with its
// caption, tool tip and place in keyboard order.
TEST(MainWindowControls, TheWindowIsBuiltFromItsTable) {
  WindowFixture f;
  std::vector<std::string_view> order;
  for (const MainWindowControl& c : MainWindowControls()) {
    SCOPED_TRACE(c.name);
    const QWidget* widget = f.Find(std::string(c.name).c_str());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(FormTypeName(widget), TypeNameOf(c.kind));
    const QWidget* parent = c.frame.empty() ? f.window.get() : f.Find(std::string(c.frame).c_str());
    EXPECT_EQ(widget->parentWidget(), parent);
    EXPECT_EQ(widget->toolTip().toStdString(), c.toolTip);
    EXPECT_EQ(widget->property("controlIndex").isValid(), c.index.has_value());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
      EXPECT_EQ(button->text().toStdString(), c.caption);
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      EXPECT_EQ(label->text().toStdString(), CaptionText(c.caption));
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
      EXPECT_EQ(frame->title().toStdString(), c.caption);
    }
  }
  // Tab walks the controls in the table's keyboard order.
  const auto tabStop = [](const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) != 0 &&
           FindControl(MainWindowControls(), w->objectName().toStdString()) != nullptr;
  };
  const QWidget* at = f.Find(std::string(MainWindowTabOrder().front()).c_str());
  for (const std::string_view name : MainWindowTabOrder()) {
    EXPECT_EQ(at->objectName().toStdString(), name);
    for (int step = 0; step < 100; ++step) {
      at = at->nextInFocusChain();
      if (tabStop(at)) break;
    }
  }
  EXPECT_EQ(at->objectName().toStdString(), MainWindowTabOrder().front()) << "round again";
}

// The Alt keys work as on Windows: Alt+G checks "No Gap", Alt+A adds files, Alt+O opens
// the Locations dialog. A button answers its Alt key with an animated click, which the
// event loop finishes.
TEST(MainWindowControls, AltKeysWorkTheirControls) {
  WindowFixture f;
  f.window->show();
  f.window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
  EXPECT_EQ(f.Find<QPushButton>("cmdAdd")->shortcut().toString().toStdString(), "Alt+A");
  const auto* noGap = f.Find<QCheckBox>("chkNogap");
  ASSERT_FALSE(noGap->isChecked());
  QTest::keyClick(f.window.get(), Qt::Key_G, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return noGap->isChecked(); }));
  EXPECT_TRUE(f.Find("cmdAlbum")->isEnabled()) << "its rule ran too";
  QTest::keyClick(f.window.get(), Qt::Key_A, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.fileDialogs.openFilters.size() == 1; }));
  QTest::keyClick(f.window.get(), Qt::Key_O, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !f.dialogs.opened.empty(); }));
  EXPECT_EQ(f.dialogs.opened, std::vector<std::string>{"Locations"});
}

}  // namespace
}  // namespace dunefold
