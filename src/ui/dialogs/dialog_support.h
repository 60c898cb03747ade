#pragma once

#include <QFont>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/desktop_program.h"

class QWidget;

namespace dunefold {

inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The dialogs' designed font, or its nearest look-alike.
QFont DialogFont();

// Places a widget by its edges in twips, so that neighbours that touch in twips touch
// on screen. A zero width or height keeps the widget's own (labels sized to their text).
void PlaceTwips(QWidget* widget, double left, double top, double width = 0, double height = 0);

// A dialog's control made from its table row: named as the form state store knows it,
// its tool tip, labels read from the left, and only the default button answering Enter.
void DressDialogControl(QWidget* widget, std::string_view name, std::optional<int> index,
                        std::string_view toolTip, bool defaultButton);

// Sets the keyboard order of a dialog's controls, by their names.
void ArrangeTabOrder(QWidget* dialog, const std::vector<std::string_view>& order);

}  // namespace dunefold
