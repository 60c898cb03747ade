/*
 * Hands the address to the desktop's default handler; the owner goes unused.
 */
#include "ui/dialogs/link_opener.h"

#include <QDesktopServices>
#include <QUrl>

#include "ui/dialogs/dialog_support.h"

namespace dunefold {

void DesktopLinkOpener::Open(QWidget*, std::string_view address) {
  (void)QDesktopServices::openUrl(QUrl(Q(address)));
}

}  // namespace dunefold
