#include "ui/caption_width.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "forms/twips.h"

namespace dunefold {

int CaptionWidth(const QWidget* control) {
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    QStyleOptionButton option;
    option.initFrom(button);
    if (button->isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    // Without its text the style adds only the frame and margins to the text's size.
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button).width();
  }
  // A frame without a layout asks for its title alone.
  if (const auto* frame = qobject_cast<const QGroupBox*>(control))
    return frame->title().isEmpty() ? 0 : frame->minimumSizeHint().width();
  return control->sizeHint().width();
}

CaptionNeeds MeasureCaptions(const QWidget* window, const std::vector<std::string_view>& names) {
  CaptionNeeds needs;
  for (const std::string_view name : names) {
    const auto* control = window->findChild<const QWidget*>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (control != nullptr) needs.push_back({name, PixelsToTwips(CaptionWidth(control))});
  }
  return needs;
}

}  // namespace dunefold
