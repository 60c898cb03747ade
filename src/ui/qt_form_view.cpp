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
#include <cmath>

#include "forms/twips.h"
#include "ui/byte_text.h"

namespace dunefold {

namespace {

constexpr std::string_view kValue = "Value";
constexpr std::string_view kText = "Text";
constexpr std::string_view kPasswordChar = "PasswordChar";

std::optional<double> AsNumber(const PropertyValue& value) {
  if (const double* number = std::get_if<double>(&value)) return *number;
  return std::nullopt;
}

std::optional<std::string> AsText(const PropertyValue& value) {
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  return std::nullopt;
}

}  // namespace

std::string FormTypeName(const QWidget* widget) {
  if (qobject_cast<const QCheckBox*>(widget)) return "CheckBox";
  if (qobject_cast<const QRadioButton*>(widget)) return "OptionButton";
  if (const auto* button = qobject_cast<const QPushButton*>(widget))
    return button->isCheckable() ? "CheckBox" : "CommandButton";
  if (qobject_cast<const QLineEdit*>(widget)) return "TextBox";
  if (qobject_cast<const QComboBox*>(widget)) return "ComboBox";
  if (qobject_cast<const QTreeView*>(widget)) return "ListView";
  if (qobject_cast<const QLabel*>(widget)) return "Label";
  if (qobject_cast<const QGroupBox*>(widget)) return "Frame";
  return {};
}

QtControlView::QtControlView(QWidget* widget) : widget_(widget), typeName_(FormTypeName(widget)) {}

std::string QtControlView::Name() const {
  return widget_ ? widget_->objectName().toStdString() : std::string();
}

std::optional<int> QtControlView::Index() const {
  if (!widget_) return std::nullopt;
  const QVariant index = widget_->property(kControlIndexProperty);
  if (!index.isValid()) return std::nullopt;
  return index.toInt();
}

std::optional<PropertyValue> QtControlView::Property(std::string_view name) const {
  if (!widget_) return std::nullopt;
  if (const auto* box = qobject_cast<const QCheckBox*>(widget_.data()); box && name == kValue) {
    switch (box->checkState()) {
      case Qt::Unchecked:
        return 0.0;
      case Qt::Checked:
        return 1.0;
      case Qt::PartiallyChecked:
        return 2.0;
    }
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget_.data());
      button && typeName_ == "CheckBox" && name == kValue)
    return button->isChecked() ? 1.0 : 0.0;
  if (const auto* option = qobject_cast<const QRadioButton*>(widget_.data());
      option && name == kValue)
    return option->isChecked();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget_.data())) {
    if (name == kText) return BytesFromText(edit->text());
    if (name == kPasswordChar) return std::string(edit->echoMode() == QLineEdit::Normal ? "" : "*");
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(widget_.data()); combo && name == kText)
    return BytesFromText(combo->currentText());
  if (const auto* list = qobject_cast<const QTreeView*>(widget_.data())) {
    if (name == CountPropertyName(kColumnHeaders))
      return static_cast<double>(list->header()->count());
    if (const auto column = ColumnOfWidthProperty(name);
        column && *column >= 1 && *column <= list->header()->count())
      return PixelsToTwips(list->header()->sectionSize(*column - 1));
  }
  return std::nullopt;
}

bool QtControlView::SetProperty(std::string_view name, const PropertyValue& value) {
  if (!widget_) return false;
  if (auto* box = qobject_cast<QCheckBox*>(widget_.data()); box && name == kValue) {
    const auto number = AsNumber(value);
    if (!number) return false;
    if (*number == 0) {
      box->setCheckState(Qt::Unchecked);
    } else if (*number == 1) {
      box->setCheckState(Qt::Checked);
    } else if (*number == 2) {
      box->setTristate(true);
      box->setCheckState(Qt::PartiallyChecked);
    } else {
      return false;
    }
    return true;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget_.data());
      button && typeName_ == "CheckBox" && name == kValue) {
    const auto number = AsNumber(value);
    if (!number || (*number != 0 && *number != 1)) return false;
    button->setChecked(*number == 1);
    return true;
  }
  if (auto* option = qobject_cast<QRadioButton*>(widget_.data()); option && name == kValue) {
    const bool* on = std::get_if<bool>(&value);
    if (on == nullptr) return false;
    // An exclusive option button cannot be cleared by itself; the store clears each
    // button whose key says so, so take the exclusivity away for the moment.
    const bool exclusive = option->autoExclusive();
    option->setAutoExclusive(false);
    option->setChecked(*on);
    option->setAutoExclusive(exclusive);
    return true;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget_.data()); edit && name == kText) {
    const auto text = AsText(value);
    if (!text) return false;
    edit->setText(TextFromBytes(*text));
    return true;
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget_.data()); combo && name == kText) {
    const auto text = AsText(value);
    if (!text || !combo->isEditable()) return false;
    combo->setEditText(TextFromBytes(*text));
    return true;
  }
  if (auto* list = qobject_cast<QTreeView*>(widget_.data())) {
    const auto column = ColumnOfWidthProperty(name);
    const auto number = AsNumber(value);
    if (!column || !number || *column < 1 || *column > list->header()->count() || *number < 0)
      return false;
    list->header()->resizeSection(*column - 1, TwipsToPixels(*number));
    return true;
  }
  return false;
}

QtFormView::QtFormView(QWidget* window, std::string name, double frameExtraWidth,
                       double frameExtraHeight)
    : window_(window),
      name_(std::move(name)),
      frameExtraWidth_(frameExtraWidth),
      frameExtraHeight_(frameExtraHeight) {
  Collect(window);
}

void QtFormView::Collect(QWidget* parent) {
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget->isWindow() || widget->objectName().isEmpty() ||
        FormTypeName(widget).empty())
      continue;
    controls_.push_back(std::make_unique<QtControlView>(widget));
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
      window_->resize(std::max(1, TwipsToPixels(twips - frameExtraWidth_)), window_->height());
      return true;
    case PlacementPart::Height:
      window_->resize(window_->width(), std::max(1, TwipsToPixels(twips - frameExtraHeight_)));
      return true;
  }
  return false;
}

bool QtFormView::SetTag(const std::string& tag) {
  tag_ = tag;
  return true;
}

WindowState QtFormView::State() const {
  if (!window_) return WindowState::Normal;
  if (window_->isMinimized()) return WindowState::Minimised;
  if (window_->isMaximized()) return WindowState::Maximised;
  return WindowState::Normal;
}

bool QtFormView::SetState(WindowState state) {
  if (!window_) return false;
  Qt::WindowStates states = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == WindowState::Maximised) states |= Qt::WindowMaximized;
  if (state == WindowState::Minimised) states |= Qt::WindowMinimized;
  window_->setWindowState(states);
  return true;
}

std::vector<ControlView*> QtFormView::Controls() {
  std::vector<ControlView*> controls;
  controls.reserve(controls_.size());
  for (auto& control : controls_) controls.push_back(control.get());
  return controls;
}

}  // namespace dunefold
