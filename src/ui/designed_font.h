#pragma once

#include <QFont>
#include <QString>

namespace dunefold {

// The windows were designed in 8-point MS Sans Serif; where it is missing, the nearest
// look-alike the system has.
inline QFont DesignedFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8);
  return font;
}

}  // namespace dunefold
