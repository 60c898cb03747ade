/*
 * Helpers the dialogs use as they build their controls: the designed font, placement by twip
 * edges, naming and dressing a control from its table row, and keyboard order by object name.
 */
#include "ui/dialogs/dialog_support.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "forms/twips.h"
#include "ui/designed_font.h"
#include "ui/form_widgets.h"

namespace dunefold {

QFont DialogFont() { return DesignedFont(); }

void PlaceTwips(QWidget* widget, double left, double top, double width, double height) {
  const int x = TwipsToPixels(left);
  const int y = TwipsToPixels(top);
  // Converting the far edge and subtracting, rather than converting the width, gives two widgets
  // whose twip edges meet the same pixel edge whatever the rounding; a width or height of zero or
  // less takes the size hint.
  const int w = width > 0 ? TwipsToPixels(left + width) - x : widget->sizeHint().width();
  const int h = height > 0 ? TwipsToPixels(top + height) - y : widget->sizeHint().height();
  widget->setGeometry(x, y, w, h);
}

void DressDialogControl(QWidget* widget, std::string_view name, std::optional<int> index,
                        std::string_view toolTip, bool defaultButton) {
  NameFormWidget(widget, name, index);
  if (!toolTip.empty()) widget->setToolTip(Q(toolTip));
  if (auto* label = qobject_cast<QLabel*>(widget))
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    // Only the default button answers Enter, wherever the focus is.
    button->setAutoDefault(false);
    button->setDefault(defaultButton);
  }
}

void ArrangeTabOrder(QWidget* dialog, const std::vector<std::string_view>& order) {
  // Links each name to the next, so n names make n − 1 links and fewer than two names set nothing.
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(dialog->findChild<QWidget*>(Q(order[i - 1])),
                         dialog->findChild<QWidget*>(Q(order[i])));
}

}  // namespace dunefold
