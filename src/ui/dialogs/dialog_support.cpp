#include "ui/dialogs/dialog_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <memory>

#include "ui/designed_font.h"
#include "ui/twips.h"

namespace dunefold {

QFont DialogFont() { return DesignedFont(); }

QFont FittedDialogFont(std::initializer_list<CaptionRoom> captions) {
  QFont font = DialogFont();
  const auto width = [&font](const CaptionRoom& caption) {
    // A fresh widget each time: buttons keep their size hint once worked out.
    std::unique_ptr<QWidget> widget;
    switch (caption.kind) {
      case CaptionRoom::Kind::Label:
        widget = std::make_unique<QLabel>(caption.text);
        break;
      case CaptionRoom::Kind::OptionButton:
        widget = std::make_unique<QRadioButton>(caption.text);
        break;
      case CaptionRoom::Kind::CheckBox:
        widget = std::make_unique<QCheckBox>(caption.text);
        break;
    }
    QFont own = font;
    own.setBold(caption.bold);
    widget->setFont(own);
    return widget->sizeHint().width();
  };
  const auto fits = [&] {
    for (const CaptionRoom& caption : captions)
      if (width(caption) > caption.room) return false;
    return true;
  };
  while (font.pointSizeF() > 7.0 && !fits()) font.setPointSizeF(font.pointSizeF() - 0.5);
  return font;
}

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
