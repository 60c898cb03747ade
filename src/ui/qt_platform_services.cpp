#include "ui/qt_platform_services.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#ifndef _WIN32
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace dunefold {

namespace {

// Moves a dialog to the centre of the primary screen when it is first shown, then
// takes itself away, so that the user can move the dialog freely afterwards.
class CentreOnFirstShow final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* window = qobject_cast<QWidget*>(watched)) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
          const QRect area = screen->geometry();
          window->move(area.topLeft() +
                       CentredPosition(area.size(), window->frameGeometry().size()));
        }
      }
      watched->removeEventFilter(this);
    }
    return false;
  }
};

std::string ToNative(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

// The width a box needs for a window manager to show its whole title: the title in
// bold, in the larger of the title bar's font and the box's own, and room for the
// window's icon and its buttons (close, maximise, minimise) beside it, each about as
// wide as the bar is high. A box as narrow as a short text cuts "DUNEFOLD" to "D...".
int TitleRoom(const QWidget& box) {
  QFont titleBar = QApplication::font("QMdiSubWindowTitleBar");
  QFont own = box.font();
  titleBar.setBold(true);
  own.setBold(true);
  const QFontMetrics titleMetrics(titleBar);
  const QFontMetrics ownMetrics(own);
  const int text = std::max(titleMetrics.horizontalAdvance(box.windowTitle()),
                            ownMetrics.horizontalAdvance(box.windowTitle()));
  const int barHeight = std::max(titleMetrics.height(), ownMetrics.height()) * 2;
  int room = text + 4 * barHeight;
  if (const QScreen* screen = box.screen())
    room = std::min(room, screen->availableGeometry().width() / 2);
  return room;
}

}  // namespace

OpenDialogResult QtFileDialogs::ShowOpenDialog(QWidget* owner, std::string_view filterText) {
  const std::vector<FilterPair> pairs = ParseFilterText(filterText);
  const QStringList filters = QtNameFilters(pairs);
  QFileDialog dialog(owner, QStringLiteral("Open"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  // A link is returned as itself, not as its target.
  dialog.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::DontResolveSymlinks);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(
      filters.value(PreselectedFilter(rememberedFilter_, static_cast<int>(filters.size()))));
  CentreOnFirstShow centre;
  dialog.installEventFilter(&centre);
  if (dialog.exec() != QDialog::Accepted) return {};

  if (const int chosen = SelectedFilterPosition(pairs, filters, dialog.selectedNameFilter()))
    rememberedFilter_ = chosen;
  std::vector<std::string> paths;
  for (const QString& path : dialog.selectedFiles()) paths.push_back(ToNative(path));
  return ShapeOpenDialogResult(paths, NativePathStyle());
}

std::string QtFileDialogs::BrowseForFolder(QWidget* owner, std::string_view title) {
  const QString folder = QFileDialog::getExistingDirectory(
      owner, QString::fromStdString(std::string(title)), QString(), QFileDialog::ShowDirsOnly);
  return ShapeBrowsedFolder(ToNative(folder), NativePathStyle());
}

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const MessageBoxContent& content) {
  QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
  switch (content.buttons) {
    case MessageButtons::Ok:
      buttons = QMessageBox::Ok;
      break;
    case MessageButtons::OverwriteSkipUpdateCancel:
    case MessageButtons::LeaveOutCancel:
      break;
  }
  // Owned by the window of the control that asks, so that it opens centred over it.
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::NoIcon, QString::fromStdString(content.title),
      QString::fromStdString(content.text), buttons, owner != nullptr ? owner->window() : nullptr);
  // The box sizes itself to its layout whenever it is shown; its text is what holds the
  // layout's width. Only a text narrower than the title is widened: a fixed least width
  // on a longer one would take the place of the text's own, and the box, sized to it,
  // would neither wrap the text nor show its end.
  if (auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    const int room = TitleRoom(*box);
    if (text->fontMetrics().size(0, text->text()).width() < room) text->setMinimumWidth(room);
  }
  if (content.buttons == MessageButtons::OverwriteSkipUpdateCancel) {
    box->addButton(QStringLiteral("Overwrite"), QMessageBox::DestructiveRole)
        ->setObjectName(QStringLiteral("Overwrite"));
    box->addButton(QStringLiteral("Skip these"), QMessageBox::AcceptRole)
        ->setObjectName(QStringLiteral("Skip"));
    box->addButton(QStringLiteral("Only changed"), QMessageBox::AcceptRole)
        ->setObjectName(QStringLiteral("Update"));
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter must not overwrite the user's files.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
  }
  if (content.buttons == MessageButtons::LeaveOutCancel) {
    box->addButton(QStringLiteral("Leave them out"), QMessageBox::AcceptRole)
        ->setObjectName(QStringLiteral("LeaveOut"));
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter starts no job the user has not looked at.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
  }
  return box;
}

MessageAnswer QtMessageBoxes::Show(QWidget* owner, const MessageBoxContent& content) {
  const auto box = MakeMessageBox(owner, content);
  box->exec();
  if (content.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  const QAbstractButton* clicked = box->clickedButton();
  if (clicked == nullptr) return MessageAnswer::Cancel;
  if (clicked->objectName() == QStringLiteral("Overwrite")) return MessageAnswer::Overwrite;
  if (clicked->objectName() == QStringLiteral("Skip")) return MessageAnswer::Skip;
  if (clicked->objectName() == QStringLiteral("Update")) return MessageAnswer::Update;
  if (clicked->objectName() == QStringLiteral("LeaveOut")) return MessageAnswer::LeaveOut;
  return MessageAnswer::Cancel;
}

void SetAlwaysOnTop(QWidget* window, AlwaysOnTop mode) {
  const bool onTop = mode == AlwaysOnTop::On;
  if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  // Changing a window flag hides a shown window; show it again, in front.
  const bool wasVisible = window->isVisible();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (wasVisible) {
    window->show();
    window->activateWindow();
  }
}

void DBusNotifier::Notify(const std::string& title, const std::string& text) {
#ifndef _WIN32
  QDBusConnection bus =
      connectionName_.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(connectionName_);
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"),
      QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  // app name, replaces id, icon, summary, body, actions, hints, timeout (server's own)
  call << QString::fromUtf8(title.c_str()) << 0u << QString() << QString::fromUtf8(title.c_str())
       << QString::fromUtf8(text.c_str()) << QStringList() << QVariantMap() << -1;
  // Sent without waiting for a reply: a desktop without the service answers nothing.
  bus.send(call);
#else
  (void)title;
  (void)text;
#endif
}

}  // namespace dunefold
