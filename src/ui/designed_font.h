#pragma once

#include <QFont>
#include <QString>

namespace dunefold {

// The windows were designed in 8-point MS Sans Serif; where it is missing, the nearest
// look-alike the system has. Liberation Sans (Debian's fonts-liberation2) comes before
// Arial, whose name fontconfig may hand to any sans face; with none of them the windows
// grow to whatever the system's face needs.
inline QFont DesignedFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8);
  return font;
}

}  // namespace dunefold
