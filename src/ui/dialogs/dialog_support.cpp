#include "ui/dialogs/dialog_support.h"

#include <QWidget>

#include "forms/twips.h"
#include "ui/designed_font.h"

namespace dunefold {

QFont DialogFont() { return DesignedFont(); }

void PlaceTwips(QWidget* widget, double left, double top, double width, double height) {
  const int x = TwipsToPixels(left);
  const int y = TwipsToPixels(top);
  const int w = width > 0 ? TwipsToPixels(left + width) - x : widget->sizeHint().width();
  const int h = height > 0 ? TwipsToPixels(top + height) - y : widget->sizeHint().height();
  widget->setGeometry(x, y, w, h);
}

}  // namespace dunefold
