/*
 * Makes, names and styles the Qt widgets that stand for form controls, chosen by control kind and
 * caption face; the dialogs call MakeFormWidget and NameFormWidget for each row of their tables.
 */
#include "ui/form_widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/qt_form_view.h"

namespace dunefold {

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The families are tried in the order given, so the first one installed is the one used.
QFont FaceFont(const QStringList& families, double points) {
  QFont font;
  font.setFamilies(families);
  font.setPointSizeF(points);
  return font;
}

}  // namespace

QWidget* MakeFormWidget(ControlKind kind, std::string_view caption, QWidget* parent) {
  switch (kind) {
    case ControlKind::Button:
      return new QPushButton(Q(caption), parent);
    // A checkable push button, which stays down once pressed.
    case ControlKind::ToggleButton: {
      auto* toggle = new QPushButton(Q(caption), parent);
      toggle->setCheckable(true);
      return toggle;
    }
    case ControlKind::CheckBox:
      return new QCheckBox(Q(caption), parent);
    case ControlKind::Option:
      return new QRadioButton(Q(caption), parent);
    case ControlKind::Label:
      // A label takes no Alt key of its own.
      return new QLabel(Q(CaptionText(caption)), parent);
    case ControlKind::Frame:
      return new QGroupBox(Q(CaptionText(caption)), parent);
    case ControlKind::Text:
      // The caption becomes the box's starting text.
      return new QLineEdit(Q(caption), parent);
    case ControlKind::Combo:
    case ControlKind::List:
      // Combo boxes and lists fall through to nullptr, because their windows build them.
      break;
  }
  return nullptr;
}

void NameFormWidget(QWidget* widget, std::string_view name, std::optional<int> index) {
  widget->setObjectName(Q(name));
  // Only array elements get the index property; a plain control has none.
  if (index) widget->setProperty(kControlIndexProperty, *index);
}

void ApplyCaptionFace(QWidget* widget, CaptionFace face) {
  switch (face) {
    case CaptionFace::Designed:
      break;
    case CaptionFace::Bold: {
      // Bold starts from the widget's current font, so its family and size are kept.
      QFont bold = widget->font();
      bold.setBold(true);
      widget->setFont(bold);
      break;
    }
    // Courier and Times replace the font outright, each at its own fixed point size.
    case CaptionFace::Courier:
      widget->setFont(FaceFont({QStringLiteral("Courier New"), QStringLiteral("Nimbus Mono PS"),
                                QStringLiteral("Liberation Mono"), QStringLiteral("Courier")},
                               9.75));
      break;
    case CaptionFace::Times:
      widget->setFont(FaceFont({QStringLiteral("Times New Roman"), QStringLiteral("Nimbus Roman"),
                                QStringLiteral("Liberation Serif"), QStringLiteral("Times")},
                               9));
      break;
  }
}

}  // namespace dunefold
