#pragma once

#include <QFont>
#include <QString>
#include <string_view>

class QWidget;

namespace dunefold {

// The outer frame the dialogs' twip sizes assume around their inside (the tag dialog's
// size rule works on outer widths: 4845 outside for 4725 inside, 5300 for 4890), so the
// sizes saved in the form state file mean the same on every window system.
inline constexpr double kDialogFrameExtraWidth = 120;
inline constexpr double kDialogFrameExtraHeight = 410;

inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The dialogs' designed font, or its nearest look-alike.
QFont DialogFont();

// Places a widget by its edges in twips, so that neighbours that touch in twips touch
// on screen. A zero width or height keeps the widget's own (labels sized to their text).
void PlaceTwips(QWidget* widget, double left, double top, double width = 0, double height = 0);

}  // namespace dunefold
