/*
 * Adapts Qt widgets to the form state store's control and form views, so that check states, option
 * choices, texts, list column widths and the window's placement and state can be read and written
 * in the store's terms. FormKindOf sorts a widget into a ControlKind by its Qt class.
 * QtControlView answers each query by casting its guarded widget to the class that query concerns,
 * and gives 0, false or empty text when the cast fails or the widget is gone. QtFormView gathers
 * its controls once, at construction, and converts placements between pixels and twips, adding the
 * frame allowance to the client size.
 */
#include "ui/qt_form_view.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <algorithm>
#include <cmath>

#include "forms/twips.h"
#include "ui/byte_text.h"

namespace dunefold {

// A widget of none of these classes, such as a plain QWidget or a QAbstractButton that is no check
// box, radio button or push button, gets no kind.
std::optional<ControlKind> FormKindOf(const QWidget* widget) {
  if (qobject_cast<const QCheckBox*>(widget)) return ControlKind::CheckBox;
  if (qobject_cast<const QRadioButton*>(widget)) return ControlKind::Option;
  // Only a checkable push button counts as a toggle button; any other push button is a plain
  // button.
  if (const auto* button = qobject_cast<const QPushButton*>(widget))
    return button->isCheckable() ? ControlKind::ToggleButton : ControlKind::Button;
  if (qobject_cast<const QLineEdit*>(widget)) return ControlKind::Text;
  if (qobject_cast<const QComboBox*>(widget)) return ControlKind::Combo;
  if (qobject_cast<const QTreeView*>(widget)) return ControlKind::List;
  if (qobject_cast<const QLabel*>(widget)) return ControlKind::Label;
  if (qobject_cast<const QGroupBox*>(widget)) return ControlKind::Frame;
  return std::nullopt;
}

std::string FormTypeName(const QWidget* widget) {
  const auto kind = FormKindOf(widget);
  return kind ? std::string(TypeNameOf(*kind)) : std::string();
}

namespace {

// An absent property means the control is no array element; a property that is set but cannot
// convert reads as 0.
std::optional<int> IndexOf(const QWidget* widget) {
  const QVariant index = widget->property(kControlIndexProperty);
  if (!index.isValid()) return std::nullopt;
  return index.toInt();
}

}  // namespace

// The store knows the control by the widget's object name; widget_ is a guarded pointer, so Alive
// turns false once Qt deletes the widget.
QtControlView::QtControlView(QWidget* widget, ControlKind kind)
    : TypedControlView(widget->objectName().toStdString(), IndexOf(widget), kind),
      widget_(widget) {}

// A check box maps its three states to 0, 1 and 2; any other button gives 1 when checked, and a
// deleted widget gives 0.
int QtControlView::CheckValue() const {
  if (const auto* box = qobject_cast<const QCheckBox*>(widget_.data())) {
    switch (box->checkState()) {
      case Qt::Unchecked:
        return 0;
      case Qt::Checked:
        return 1;
      case Qt::PartiallyChecked:
        return 2;
    }
  }
  const auto* button = qobject_cast<const QAbstractButton*>(widget_.data());
  return button != nullptr && button->isChecked() ? 1 : 0;
}

void QtControlView::SetCheckValue(int value) {
  if (auto* box = qobject_cast<QCheckBox*>(widget_.data())) {
    // A partial check only holds on a tristate box, so tristate is switched on before the state is
    // set; any value other than 1 or 2, such as 3, clears the box.
    if (value == 2) box->setTristate(true);
    box->setCheckState(value == 2   ? Qt::PartiallyChecked
                       : value == 1 ? Qt::Checked
                                    : Qt::Unchecked);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget_.data())) {
    // Other buttons know no partial state: only 1 checks them, so 2 clears a toggle button.
    button->setChecked(value == 1);
  }
}

bool QtControlView::Chosen() const {
  const auto* option = qobject_cast<const QAbstractButton*>(widget_.data());
  return option != nullptr && option->isChecked();
}

void QtControlView::SetChosen(bool chosen) {
  auto* option = qobject_cast<QAbstractButton*>(widget_.data());
  if (option == nullptr) return;
  // An exclusive option button cannot be cleared by itself; the store clears each
  // button whose key says so, so take the exclusivity away for the moment.
  const bool exclusive = option->autoExclusive();
  // The original exclusivity is put back afterwards, so that later clicks in the group still clear
  // the other buttons.
  option->setAutoExclusive(false);
  option->setChecked(chosen);
  option->setAutoExclusive(exclusive);
}

std::string QtControlView::Text() const {
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget_.data()))
    return BytesFromText(edit->text());
  if (const auto* combo = qobject_cast<const QComboBox*>(widget_.data()))
    return BytesFromText(combo->currentText());
  // Controls other than text and combo boxes have no text for the store.
  return {};
}

void QtControlView::SetText(const std::string& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget_.data())) edit->setText(TextFromBytes(text));
  if (auto* combo = qobject_cast<QComboBox*>(widget_.data()))
    combo->setEditText(TextFromBytes(text));
}

std::string QtControlView::PasswordChar() const {
  const auto* edit = qobject_cast<const QLineEdit*>(widget_.data());
  // Every echo mode but Normal reports "*"; the mask character Qt actually draws is not read.
  return edit != nullptr && edit->echoMode() != QLineEdit::Normal ? "*" : "";
}

bool QtControlView::TakesTypedText() const {
  const auto* combo = qobject_cast<const QComboBox*>(widget_.data());
  return combo != nullptr && combo->isEditable();
}

int QtControlView::ColumnCount() const {
  const auto* list = qobject_cast<const QTreeView*>(widget_.data());
  if (list == nullptr) return 0;
  // A column the program shows only for a while (a job's status) is no saved one.
  const QVariant saved = list->property(kSavedColumnsProperty);
  // The property caps the count, and the header's own count caps the property: with the property
  // at 1 and two columns, only the Files column's width is saved.
  return saved.isValid() ? std::min(saved.toInt(), list->header()->count())
                         : list->header()->count();
}

double QtControlView::ColumnWidth(int column) const {
  const auto* list = qobject_cast<const QTreeView*>(widget_.data());
  // The store counts columns from 1 and the header's sections from 0, so column 1 reads section 0.
  return list != nullptr ? PixelsToTwips(list->header()->sectionSize(column - 1)) : 0;
}

void QtControlView::SetColumnWidth(int column, double twips) {
  if (auto* list = qobject_cast<QTreeView*>(widget_.data()))
    list->header()->resizeSection(column - 1, TwipsToPixels(twips));
}

QtFormView::QtFormView(QWidget* window, std::string name, double frameExtraWidth,
                       double frameExtraHeight)
    : window_(window),
      name_(std::move(name)),
      frameExtraWidth_(frameExtraWidth),
      frameExtraHeight_(frameExtraHeight) {
  // Controls are gathered once, here; widgets added to the window later are not in the store's
  // list.
  Collect(window);
}

void QtFormView::Collect(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Top-level children, such as dialogs parented to the window, and unnamed widgets are skipped,
    // since the store keys controls by name.
    if (widget == nullptr || widget->isWindow() || widget->objectName().isEmpty()) continue;
    const auto kind = FormKindOf(widget);
    if (!kind) continue;
    controls_.push_back(std::make_unique<QtControlView>(widget, *kind));
    // Only group boxes are searched further, right after the box itself, so each frame's children
    // follow it in depth-first order.
    if (qobject_cast<QGroupBox*>(widget)) Collect(widget);
  }
}

double QtFormView::Placement(PlacementPart part) const {
  if (!window_) return 0;
  switch (part) {
    case PlacementPart::Left:
      return PixelsToTwips(window_->pos().x());
    case PlacementPart::Top:
      return PixelsToTwips(window_->pos().y());
    case PlacementPart::Width:
      // The client width gains the frame allowance: a client area of 6000 twips reports 6135.
      return PixelsToTwips(window_->width()) + frameExtraWidth_;
    case PlacementPart::Height:
      return PixelsToTwips(window_->height()) + frameExtraHeight_;
  }
  return 0;
}

bool QtFormView::SetPlacement(PlacementPart part, double twips) {
  if (!window_) return false;
  switch (part) {
    case PlacementPart::Left:
      window_->move(TwipsToPixels(twips), window_->pos().y());
      return true;
    case PlacementPart::Top:
      window_->move(window_->pos().x(), TwipsToPixels(twips));
      return true;
    case PlacementPart::Width:
      // The allowance comes off before conversion, so 6135 twips sets a 6000-twip client area; a
      // width no larger than the allowance still leaves one pixel.
      window_->resize(std::max(1, TwipsToPixels(twips - frameExtraWidth_)), window_->height());
      return true;
    case PlacementPart::Height:
      window_->resize(window_->width(), std::max(1, TwipsToPixels(twips - frameExtraHeight_)));
      return true;
  }
  return false;
}

bool QtFormView::SetTag(const std::string& tag) {
  // The tag lives only in this view; nothing of it is put on the widget.
  tag_ = tag;
  return true;
}

WindowState QtFormView::State() const {
  if (!window_) return WindowState::Normal;
  // Minimised is tested first, so a window flagged both minimised and maximised reports Minimised.
  if (window_->isMinimized()) return WindowState::Minimised;
  if (window_->isMaximized()) return WindowState::Maximised;
  return WindowState::Normal;
}

bool QtFormView::SetState(WindowState state) {
  if (!window_) return false;
  // Both flags are cleared and the other state bits, such as full screen, are kept; Normal sets
  // neither flag again.
  Qt::WindowStates states = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == WindowState::Maximised) states |= Qt::WindowMaximized;
  if (state == WindowState::Minimised) states |= Qt::WindowMinimized;
  window_->setWindowState(states);
  return true;
}

// The pointers are owned by controls_ and stay valid as long as this form view does.
std::vector<ControlView*> QtFormView::Controls() {
  std::vector<ControlView*> controls;
  controls.reserve(controls_.size());
  for (auto& control : controls_) controls.push_back(control.get());
  return controls;
}

}  // namespace dunefold
