#include "ui/dialogs/dialog_support.h"

#include <QAbstractButton>
#include <QWidget>

#include "ui/designed_font.h"
#include "ui/twips.h"

namespace dunefold {

QFont DialogFont() { return DesignedFont(); }

void PlaceTwips(QWidget* widget, double left, double top, double width, double height) {
  const int x = TwipsToPixels(left);
  const int y = TwipsToPixels(top);
  const int w = width > 0 ? TwipsToPixels(left + width) - x : widget->sizeHint().width();
  const int h = height > 0 ? TwipsToPixels(top + height) - y : widget->sizeHint().height();
  widget->setGeometry(x, y, w, h);
}

bool MainWindowOnTop(const QWidget* mainWindow) {
  if (mainWindow == nullptr) return false;
  const auto* onTop = mainWindow->findChild<const QAbstractButton*>(QStringLiteral("chkOntop"));
  return onTop != nullptr && onTop->isChecked();
}

void FocusSourceList(QWidget* mainWindow, bool onlyWhenEnabled) {
  if (mainWindow == nullptr) return;
  auto* list = mainWindow->findChild<QWidget*>(QStringLiteral("lvMp3"));
  if (list == nullptr || (onlyWhenEnabled && !list->isEnabled())) return;
  list->setFocus(Qt::OtherFocusReason);
}

}  // namespace dunefold
