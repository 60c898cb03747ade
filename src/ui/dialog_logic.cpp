/*
 * Helpers for the file and window dialogs. QtNameFilters turns description/pattern pairs into Qt
 * name filters. SelectedFilterPosition maps a dialog's answer back to a 1-based pair position.
 * CentredPosition computes the corner that centres a window.
 */
#include "ui/dialog_logic.h"

#include <QString>

#include "common/text.h"
#include "forms/twips.h"

namespace dunefold {

namespace {

// "*.wav" becomes "*.[wW][aA][vV]": Linux file systems tell letter case apart.
QString EitherCase(std::string_view pattern) {
  QString out;
  // Non-letters and letters without case are copied as they are.
  for (const QChar c : QString::fromStdString(std::string(pattern))) {
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      out += QLatin1Char('[');
      out += c.toLower();
      out += c.toUpper();
      out += QLatin1Char(']');
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

QStringList QtNameFilters(const std::vector<FilterPair>& pairs) {
  QStringList filters;
  for (const auto& pair : pairs) {
    QStringList patterns;
    std::string_view rest = pair.pattern;
    while (true) {
      // Example: "*.wav;*.mp3;" gives "*.[wW][aA][vV]" and "*.[mM][pP]3". The empty piece after
      // the trailing ';' is dropped.
      const auto cut = rest.find(';');
      const std::string one = CleanText(rest.substr(0, cut));
      if (!one.empty()) patterns << EitherCase(one);
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
    filters << QString::fromStdString(pair.description) + QStringLiteral(" (") +
                   patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

int SelectedFilterPosition(const std::vector<FilterPair>& pairs, const QStringList& filters,
                           const QString& selected) {
  // The description first: the dialogs hide the patterns, and a whole filter such as
  // "All files (*.*)" may also be another pair's description.
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (QString::fromStdString(pairs[i].description) == selected) return static_cast<int>(i) + 1;
  // Falls back to the whole filter text; the positions agree, because filters holds one entry per
  // pair.
  for (qsizetype i = 0; i < filters.size(); ++i)
    if (filters[i] == selected) return static_cast<int>(i) + 1;
  return 0;
}

QPoint CentredPosition(QSize screen, QSize window) {
  // Example: screen 1920 wide, window 301 wide: 960 - 150.5 = 809.5, rounded to the even 810.
  const double x = screen.width() / 2.0 - window.width() / 2.0;
  const double y = screen.height() / 2.0 - window.height() / 2.0;
  return {static_cast<int>(RoundHalfToEven(x)), static_cast<int>(RoundHalfToEven(y))};
}

}  // namespace dunefold
