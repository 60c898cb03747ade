/*
 * Widget tests for the About dialog. They check that it shows this build's version, is built
 * control by control from the AboutControls table, opens the right address on a link click while
 * staying open, lights text links on hover until the mouse reaches the background, opens centred
 * on the primary screen, and closes on Enter or Esc. Mouse events are sent straight to widgets
 * with QApplication::sendEvent, so no real pointer is needed. Link openings go to a
 * RecordingLinkOpener, whose recorded addresses and owners the tests compare.
 */
#include "ui/dialogs/about_dialog.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "dialog_test_support.h"
#include "forms/about_box_content.h"
#include "forms/about_controls.h"
#include "ui/dialog_logic.h"
#include "ui/qt_form_view.h"

namespace dunefold {
namespace {

using testing::Child;
using testing::Press;
using testing::RecordingLinkOpener;

// Several labels share the name lblDescription and differ only by the array index held in
// kControlIndexProperty. When none matches, the helper records a failure and returns nullptr.
QLabel* Description(QWidget& box, int index) {
  for (QLabel* label : box.findChildren<QLabel*>(QStringLiteral("lblDescription")))
    if (label->property(kControlIndexProperty).toInt() == index) return label;
  ADD_FAILURE() << "no lblDescription(" << index << ")";
  return nullptr;
}

void MoveOver(QWidget* widget) {
  // Moves to local point (2,2) with no button held. The global position is mapped from the same
  // point, so handlers reading either coordinate see the same place.
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

void ClickOn(QWidget* widget) {
  const QPointF at(2, 2);
  // A press followed by a release at the same point makes one left click on the widget.
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
}

// Blue, underlined and the pointing hand; or black, plain and the usual pointer.
void ExpectLit(const QLabel* label, bool lit) {
  ASSERT_NE(label, nullptr);
  SCOPED_TRACE(label->text().toStdString());
  // Colours are compared as exact values: pure blue when lit and pure black when plain.
  EXPECT_EQ(label->palette().color(QPalette::WindowText),
            lit ? QColor(0, 0, 255) : QColor(0, 0, 0));
  EXPECT_EQ(label->font().underline(), lit);
  // WA_SetCursor is on only while a cursor is set on the label, so an unlit label must have its
  // cursor unset, not merely show an arrow.
  EXPECT_EQ(label->testAttribute(Qt::WA_SetCursor), lit);
  if (lit) {
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
  }
}

TEST(AboutBox, ShowsTheVersionOfThisBuild) {
  // The version text is "version " followed by major, minor and revision joined with dots.
  EXPECT_EQ(AboutVersionText(1, 9, 1), "version 1.9.1");
  EXPECT_EQ(AboutVersionText(0, 10, 0), "version 0.10.0");
  RecordingLinkOpener links;
  AboutDialog box(nullptr, links);
  EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
  auto* version = Child<QLabel>(box, "lblVersion");
  ASSERT_NE(version, nullptr);
  // DUNEFOLD_VERSION_TEXT is joined to the "version " literal at compile time, so the label must
  // match this build exactly.
  EXPECT_EQ(version->text(), QStringLiteral("version " DUNEFOLD_VERSION_TEXT));
  EXPECT_EQ(Description(box, 2)->text(), QStringLiteral("DUNEFOLD"));
  EXPECT_EQ(Description(box, 0)->text().toStdString(), "by " + std::string(kAuthorName));
  EXPECT_EQ(Description(box, 1)->text(),
            QStringLiteral("https://github.com/dunefold/dunefold/issues"));
  auto* picture = Child<QLabel>(box, "Picture1");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixmap().size(), QSize(94, 120)) << "the logo is there";
  EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor);
}

// Every control of the table is a widget of its kind, made in the table's order, with
// its caption, array index, tool tip and face; OK is the default button and closes it.
TEST(AboutBox, TheBoxIsBuiltFromItsTable) {
  testing::DialogFixture f;
  AboutDialog about(nullptr, f.links);
  std::vector<const QWidget*> made;
  // Collects the direct children that are widgets and have an object name. children() keeps
  // creation order, which is then compared with the table's order.
  for (const QObject* child : about.children())
    if (const auto* widget = qobject_cast<const QWidget*>(child);
        widget != nullptr && !widget->objectName().isEmpty())
      made.push_back(widget);
  const std::vector<AboutControl>& table = AboutControls();
  ASSERT_EQ(made.size(), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const AboutControl& c = table[i];
    const QWidget* widget = made[i];
    SCOPED_TRACE(std::string(c.name) + (c.index ? "(" + std::to_string(*c.index) + ")" : ""));
    EXPECT_EQ(widget->objectName().toStdString(), c.name) << "made in the table's order";
    EXPECT_EQ(FormTypeName(widget), TypeNameOf(c.kind));
    EXPECT_EQ(widget->property(kControlIndexProperty).isValid(), c.index.has_value());
    if (c.index) {
      EXPECT_EQ(widget->property(kControlIndexProperty).toInt(), *c.index);
    }
    EXPECT_EQ(widget->toolTip().toStdString(), c.toolTip);
    EXPECT_EQ(widget->font().bold(), c.face == CaptionFace::Bold);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      if (c.rule.logo) {
        EXPECT_FALSE(label->pixmap().isNull());
      } else if (c.name != "lblVersion") {
        EXPECT_EQ(label->text().toStdString(), CaptionText(c.caption));
      }
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
      // Button text is compared with the raw caption, while label text is compared through
      // CaptionText.
      EXPECT_EQ(button->text().toStdString(), c.caption);
      EXPECT_EQ(button->isDefault(), c.rule.defaultButton);
    }
  }
  about.show();
  Child<QPushButton>(about, "cmdOK")->click();
  EXPECT_FALSE(about.isVisible()) << "OK closes it";
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(AboutBox, EachLinkOpensItsAddressAndTheBoxStaysOpen) {
  struct Case {
    const char* what;
    int description;  // -1: the picture
    std::vector<std::string> opened;
  };
  // The author line has no address, so clicking it must open nothing.
  const Case cases[] = {
      {"picture", -1, {"https://lame.sourceforge.io/"}},
      {"name", 2, {"https://github.com/dunefold/dunefold"}},
      {"contact", 1, {"https://github.com/dunefold/dunefold/issues"}},
      {"author line", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingLinkOpener links;
    AboutDialog box(nullptr, links);
    box.show();
    QWidget* target =
        c.description < 0 ? Child<QLabel>(box, "Picture1") : Description(box, c.description);
    ASSERT_NE(target, nullptr);
    ClickOn(target);
    EXPECT_EQ(links.opened, c.opened);
    // Every opening must name the About box as its owner.
    for (QWidget* owner : links.owners) EXPECT_EQ(owner, &box);
    EXPECT_TRUE(box.isVisible());
  }
}

TEST(AboutBox, TextLinksLightUpUntilTheMouseReachesTheBackground) {
  RecordingLinkOpener links;
  AboutDialog box(nullptr, links);
  box.show();
  QLabel* author = Description(box, 0);
  QLabel* mail = Description(box, 1);
  QLabel* name = Description(box, 2);

  MoveOver(mail);
  ExpectLit(mail, true);
  ExpectLit(name, false);
  MoveOver(author);  // the author line has no hover effect, and leaves the mail lit
  ExpectLit(author, false);
  ExpectLit(mail, true);
  MoveOver(name);
  ExpectLit(name, true);
  {
    SCOPED_TRACE("passing over the picture leaves the link lit");
    MoveOver(Child<QLabel>(box, "Picture1"));
    ExpectLit(name, true);
  }
  // Only reaching the box's own background turns the links off; passing over the picture does not.
  MoveOver(&box);
  ExpectLit(mail, false);
  ExpectLit(name, false);
  EXPECT_TRUE(links.opened.empty());
}

TEST(AboutBox, OpensInTheMiddleOfTheScreen) {
  RecordingLinkOpener links;
  AboutDialog box(nullptr, links);
  box.show();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The frame, title bar included, is what gets centred, offset by the screen's top-left corner
  // for screens not placed at the origin.
  EXPECT_EQ(box.frameGeometry().topLeft(),
            screen.topLeft() + CentredPosition(screen.size(), box.frameGeometry().size()));
}

TEST(AboutBox, EnterAndEscCloseIt) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    testing::DialogFixture f;
    bool shown = false;
    // The callback records whether the dialog it received is the About box, presses the key and
    // expects the box hidden. If no dialog ever reaches it, shown stays false and the test fails.
    testing::WhenModal([&](QDialog& d) {
      shown = d.objectName() == QStringLiteral("frmAbout");
      Press(d, key);
      EXPECT_FALSE(d.isVisible());
    });
    f.dialogs->ShowAbout(nullptr);
    EXPECT_TRUE(shown);
  }
}

}  // namespace
}  // namespace dunefold
