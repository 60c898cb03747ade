#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "forms/about_presenter.h"

class QLabel;

namespace dunefold {

class DialogOwner;
class LinkOpener;

// The About box (frmAbout), built from its control table: name, version, author line,
// mail address and the logo.
// The name opens the program's web page, the mail address a new mail, the logo the
// LAME project's page; the two text links light up under the mouse until it moves on
// to the box's own background. Enter and Esc close it. It keeps nothing.
class AboutDialog final : public QDialog, private AboutView {
  Q_OBJECT

 public:
  // "On Top" of the owner reaches the box as it loads.
  AboutDialog(QWidget* mainWindow, LinkOpener& links, DialogOwner* owner = nullptr);
  ~AboutDialog() override;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetVersionText(const std::string& text) override;
  void SetLinkLit(AboutPart label, bool lit) override;
  void OpenLink(std::string_view address) override;
  void SetAlwaysOnTop(AlwaysOnTop mode) override;
  void Close() override { accept(); }
  int IndexOf(const QObject* object) const;

  LinkOpener& links_;
  QLabel* picture_ = nullptr;
  std::array<QLabel*, 3> descriptions_{};  // lblDescription(0) to (2)
  bool centred_ = false;
  QLabel* version_ = nullptr;
  std::unique_ptr<AboutPresenter> presenter_;
};

}  // namespace dunefold
