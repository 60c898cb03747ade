#pragma once

#include <string>
#include <string_view>

#include "forms/dialog_owner.h"

namespace dunefold {

// The parts of the About box that answer the mouse: the three entries of the
// lblDescription array by their index, and the picture.
enum class AboutPart { Author = 0, Mail = 1, Name = 2, Picture };

// The About box as its rules see it.
class AboutView {
 public:
  virtual ~AboutView() = default;
  virtual void SetVersionText(const std::string& text) = 0;
  // A lit link is blue and underlined under the pointing hand; an unlit one black.
  virtual void SetLinkLit(AboutPart label, bool lit) = 0;
  // Opens an address with the desktop's handler; what it makes of it is not looked at.
  virtual void OpenLink(std::string_view address) = 0;
  virtual void SetAlwaysOnTop(AlwaysOnTop mode) = 0;
  virtual void Close() = 0;
};

// Every rule of the About box: the version text, the two text links that light up
// until the mouse reaches the box's own background, and what each part opens.
class AboutPresenter {
 public:
  AboutPresenter(AboutView& view, DialogOwner* owner);

  void Load();
  void PointerOver(AboutPart part);
  void PointerOverBackground();
  void Clicked(AboutPart part);
  // OK, and Enter and Esc with it, close the box.
  void OkClicked() { view_.Close(); }
  void EscPressed() { view_.Close(); }

 private:
  AboutView& view_;
  DialogOwner* owner_;
};

}  // namespace dunefold
