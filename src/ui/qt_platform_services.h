#pragma once

#include <QString>
#include <memory>
#include <utility>

#include "ui/platform_services.h"

class QMessageBox;

namespace dunefold {

// The real dialogs. One instance serves the whole run, so that the filter the user
// last confirmed is preselected in the next open-file dialog, whoever opens it.
class QtFileDialogs final : public FileDialogs {
 public:
  OpenDialogResult ShowOpenDialog(QWidget* owner, std::string_view filterText) override;
  std::string BrowseForFolder(QWidget* owner, std::string_view title) override;

 private:
  int rememberedFilter_ = 0;  // 1-based; 0 until a dialog was confirmed
};

// The box QtMessageBoxes shows, built but not shown.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const MessageBoxContent& content);

class QtMessageBoxes final : public MessageBoxes {
 public:
  MessageAnswer Show(QWidget* owner, const MessageBoxContent& content) override;
};

// Notifications over the session bus (or the named bus connection a test made);
// without a bus or a service, none.
class DBusNotifier final : public DesktopNotifier {
 public:
  explicit DBusNotifier(QString connectionName = {}) : connectionName_(std::move(connectionName)) {}
  void Notify(const std::string& title, const std::string& text) override;

 private:
  QString connectionName_;
};

}  // namespace dunefold
