#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "forms/about_controls.h"
#include "forms/about_presenter.h"
#include "win32/dialogs/modal_window.h"
#include "win32/win32_services.h"

namespace dunefold::win32 {

// The About box (frmAbout), built from its control table: name, version (from the
// program's version resource), author line, mail address and the logo; the name and the mail
// address light up under the mouse until it reaches the box's own background. Enter and Esc close
// it.
class AboutBox final : public ModalWindow, private AboutView {
 public:
  AboutBox(HWND owner, DialogOwner* dialogOwner, LinkOpener& links);
  ~AboutBox() override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DpiChanged() override;

 private:
  void MakeFonts();
  void DeleteFonts();
  void ApplyFonts();
  void Layout();
  void SetVersionText(const std::string& text) override;
  void SetLinkLit(AboutPart part, bool lit) override;
  void OpenLink(std::string_view address) override;
  void SetAlwaysOnTop(AlwaysOnTop mode) override;
  void Close() override { Finish(DialogEnd::Accepted); }
  // The table's entry for a control the box made; none for any other window.
  const AboutControl* TableEntryOf(HWND control) const;
  std::optional<AboutPart> PartOf(HWND control) const;

  LinkOpener& links_;
  HFONT bold_ = nullptr;
  HFONT underlined_ = nullptr;
  HFONT boldUnderlined_ = nullptr;
  HBITMAP logo_ = nullptr;
  std::array<bool, 3> lit_{};
  std::unique_ptr<AboutPresenter> presenter_;
};

// The version in the program's version resource, as the About box shows it; none when
// the program has none.
std::optional<std::string> VersionFromResource();

}  // namespace dunefold::win32
