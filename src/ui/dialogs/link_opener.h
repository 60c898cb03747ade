#pragma once

#include <string_view>

class QWidget;

namespace dunefold {

// Opens a web or mail address with the desktop's default handler; tests record it.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // The result is not looked at: an address the system cannot open shows nothing of
  // the program's own.
  virtual void Open(QWidget* owner, std::string_view address) = 0;
};

class DesktopLinkOpener final : public LinkOpener {
 public:
  void Open(QWidget* owner, std::string_view address) override;
};

}  // namespace dunefold
