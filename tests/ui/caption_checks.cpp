/*
 * Assertion helpers for UI tests that measure real widgets: whether a caption fits, whether one
 * control ends before another begins, and whether a control lies inside its parent. Each returns a
 * gtest AssertionResult whose failure message names the control and the pixel sizes that were
 * compared. EndsBefore compares positions through InWindow, so controls under different parents
 * can be compared in one coordinate system. PictureFileName picks a picture name that depends on
 * the FONTCONFIG_FILE environment variable.
 */
#include "caption_checks.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace dunefold::testing {

namespace {

// Names a control and its width in pixels for failure messages, for example "cmdOK 75 wide".
std::string Describe(const QWidget* control) {
  return control->objectName().toStdString() + " " + std::to_string(control->width()) + " wide";
}

}  // namespace

QRect InWindow(const QWidget* control) {
  // Maps the control's top-left corner into its top-level window; the size carries over unchanged
  // because the mapping only translates.
  return {control->mapTo(control->window(), QPoint(0, 0)), control->size()};
}

::testing::AssertionResult CaptionFits(const QWidget* control) {
  if (control == nullptr) return ::testing::AssertionFailure() << "no control";
  // Push buttons are measured against the style's contents rectangle rather than against a size
  // hint, because frame and margins take width that the bare widget width would hide.
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    // The option must carry the default and auto-default features so that the contents rectangle
    // the style returns matches the one the button is drawn with.
    if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    const int room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    // As drawn: the mark of an Alt key takes no room, it underlines its letter.
    const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    if (room >= text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(control) << ": its text needs " << text
                                         << " pixels, the button has " << room << " inside";
  }
  // Other captioned controls compare their actual width with a hint. A group box with an empty
  // title needs no room, so its hint becomes 0 and any width passes.
  int hint = control->sizeHint().width();
  if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
    hint = frame->title().isEmpty() ? 0 : frame->minimumSizeHint().width();
  } else if (!qobject_cast<const QLabel*>(control) && !qobject_cast<const QCheckBox*>(control) &&
             !qobject_cast<const QRadioButton*>(control)) {
    // Any widget that is not a push button, group box, label, check box or option button fails, so
    // a test cannot pass by pointing at a control with no caption.
    return ::testing::AssertionFailure() << Describe(control) << " has no caption to check";
  }
  if (control->width() >= hint) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Describe(control) << ", its caption needs " << hint;
}

::testing::AssertionResult EndsBefore(const QWidget* left, const QWidget* right) {
  if (left == nullptr || right == nullptr) return ::testing::AssertionFailure() << "no control";
  const QRect a = InWindow(left);
  const QRect b = InWindow(right);
  // The strict comparison demands a gap of at least one pixel: a control at x 90 that is 10 wide
  // ends at 100, and a neighbour starting at 100 fails.
  if (a.x() + a.width() < b.x()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << left->objectName().toStdString() << " ends at " << a.x() + a.width() << ", "
         << right->objectName().toStdString() << " begins at " << b.x();
}

::testing::AssertionResult InsideParent(const QWidget* control) {
  if (control == nullptr) return ::testing::AssertionFailure() << "no control";
  // Requires a parent widget. The geometry is in the parent's coordinates, which is why it is
  // compared with parent->rect(), whose corner is at 0,0.
  const QRect parent = control->parentWidget()->rect();
  if (parent.contains(control->geometry())) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << control->objectName().toStdString() << " reaches " << control->geometry().right()
         << ", its parent ends at " << parent.right();
}

std::string PictureFileName(std::string_view base) {
  std::string name(base);
  const QString fonts = qEnvironmentVariable("FONTCONFIG_FILE");
  // completeBaseName drops only the last suffix, so a fontconfig file named narrow.conf turns base
  // into base-narrow.png.
  if (!fonts.isEmpty()) name += "-" + QFileInfo(fonts).completeBaseName().toStdString();
  return name + ".png";
}

}  // namespace dunefold::testing
