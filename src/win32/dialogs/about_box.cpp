#include "win32/dialogs/about_box.h"

// clang-format off
#include <windows.h>
// clang-format on

#include <iterator>
#include <vector>

#include "forms/about_box_content.h"
#include "win32/resources/resource_ids.h"

namespace dunefold::win32 {

namespace {
std::string Std(std::string_view text) { return std::string(text); }
}  // namespace

std::optional<std::string> VersionFromResource() {
  char path[MAX_PATH] = {};
  if (GetModuleFileNameA(nullptr, path, MAX_PATH) == 0) return std::nullopt;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return std::nullopt;
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path, 0, size, data.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) ||
      info == nullptr || length < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  return AboutVersionText(static_cast<int>(HIWORD(info->dwFileVersionMS)),
                          static_cast<int>(LOWORD(info->dwFileVersionMS)),
                          static_cast<int>(HIWORD(info->dwFileVersionLS)));
}

AboutBox::AboutBox(HWND owner, DialogOwner* dialogOwner, LinkOpener& links) : links_(links) {
  Create("DunefoldAbout", "About", kDialogStyle, WS_EX_DLGMODALFRAME, owner, 3360,
         kAboutInsideHeight);
  MakeFonts();
  const HWND picture =
      Add("Picture1", ControlKind::Label, "STATIC", "", SS_BITMAP | SS_NOTIFY | SS_REALSIZECONTROL);
  const DWORD label = SS_LEFTNOWORDWRAP | SS_NOTIFY | SS_NOPREFIX;
  Add("lblDescription", ControlKind::Label, "STATIC", "by " + Std(kAuthorName), label, {}, 0);
  Add("lblDescription", ControlKind::Label, "STATIC", kAuthorContact, label, {}, 1);
  const HWND name = Add("lblDescription", ControlKind::Label, "STATIC", "DUNEFOLD", label, {}, 2);
  Add("lblVersion", ControlKind::Label, "STATIC", "version", SS_LEFTNOWORDWRAP | SS_NOPREFIX);
  AddToolTips({{picture, std::string(kLogoToolTip)}, {name, std::string(kNameToolTip)}});
  Add("cmdOK", ControlKind::Button, "BUTTON", "OK", kDialogDefaultButton);
  ApplyFonts();

  presenter_ = std::make_unique<AboutPresenter>(static_cast<AboutView&>(*this), dialogOwner);
  presenter_->Load();
  Layout();
  SetFocus(ControlHandle("cmdOK"));
  CentreOnMonitor(hwnd_, owner);
}

AboutBox::~AboutBox() { DeleteFonts(); }

void AboutBox::DeleteFonts() {
  for (HFONT* font : {&font_, &bold_, &underlined_, &boldUnderlined_}) {
    if (*font != nullptr) DeleteObject(*font);
    *font = nullptr;
  }
  if (logo_ != nullptr) DeleteObject(logo_);
  logo_ = nullptr;
}

// The fonts and the logo for the window's DPI.
void AboutBox::MakeFonts() {
  DeleteFonts();
  font_ = CreateDesignedFont(dpi_);
  bold_ = CreateDesignedFont(dpi_, true);
  LOGFONTA underline{};
  GetObjectA(font_, sizeof underline, &underline);
  underline.lfUnderline = TRUE;
  underlined_ = CreateFontIndirectA(&underline);
  underline.lfWeight = FW_BOLD;
  boldUnderlined_ = CreateFontIndirectA(&underline);
  logo_ = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(DUNEFOLD_LOGO_ID), IMAGE_BITMAP,
                 MulDiv(94, dpi_, 96), MulDiv(120, dpi_, 96), LR_DEFAULTCOLOR));
}

// Each text in its font (the name bold, a lit link underlined), the logo in its size.
void AboutBox::ApplyFonts() {
  SetFonts(font_);
  for (std::size_t i = 0; i < lit_.size(); ++i) {
    HFONT font = lit_[i] ? underlined_ : font_;
    if (static_cast<AboutPart>(i) == AboutPart::Name) font = lit_[i] ? boldUnderlined_ : bold_;
    SendMessageA(controls_[i + 1].hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  const HWND picture = ControlHandle("Picture1");
  SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
  SetWindowPos(picture, nullptr, 0, 0, MulDiv(94, dpi_, 96), MulDiv(120, dpi_, 96),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Texts wider than the designed box (another font than the designed one) widen it.
void AboutBox::Layout() {
  // The parts by the names the layout knows them by, as they were made.
  const std::string_view parts[] = {"picture", "author", "mail", "name", "version", "cmdOK"};
  CaptionNeeds needs;
  for (std::size_t i = 1; i < std::size(parts); ++i)
    needs.push_back({parts[i], CaptionNeed(controls_[i], dpi_)});
  const AboutLayout layout = LayOutAboutBox(needs);
  const SIZE outer =
      OuterFor(TwipsToDevice(layout.insideWidth, dpi_), TwipsToDevice(kAboutInsideHeight, dpi_));
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
  for (const auto& [part, place] : AboutPlaces(layout))
    for (std::size_t i = 0; i < std::size(parts); ++i)
      if (parts[i] == part) PlaceControl(controls_[i], place, 0, 0, dpi_);
}

void AboutBox::DpiChanged() {
  MakeFonts();
  ApplyFonts();
  Layout();
}

std::optional<AboutPart> AboutBox::PartOf(HWND control) const {
  for (const Control& c : controls_) {
    if (c.hwnd != control) continue;
    if (c.name == "Picture1") return AboutPart::Picture;
    if (c.name == "lblDescription" && c.index) return static_cast<AboutPart>(*c.index);
  }
  return std::nullopt;
}

void AboutBox::SetVersionText(const std::string& text) {
  // The version the program's resource names, as Windows shows it in the file's
  // properties; the built-in one where there is none.
  SetText(ControlHandle("lblVersion"), VersionFromResource().value_or(text));
}

void AboutBox::SetLinkLit(AboutPart part, bool lit) {
  const auto index = static_cast<std::size_t>(part);
  if (index >= lit_.size() || lit_[index] == lit) return;
  lit_[index] = lit;
  ApplyFonts();
  InvalidateRect(controls_[index + 1].hwnd, nullptr, TRUE);
}

void AboutBox::OpenLink(std::string_view address) { links_.Open(hwnd_, address); }

void AboutBox::SetAlwaysOnTop(AlwaysOnTop mode) { SetTopMost(hwnd_, mode == AlwaysOnTop::On); }

LRESULT AboutBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const auto control = reinterpret_cast<HWND>(lParam);
      if (presenter_ && (id == IDOK || control == ControlHandle("cmdOK"))) presenter_->OkClicked();
      if (presenter_ && id == IDCANCEL) presenter_->EscPressed();
      if (HIWORD(wParam) == STN_CLICKED && presenter_)
        if (const auto part = PartOf(control)) presenter_->Clicked(*part);
      return 0;
    }
    case WM_SETCURSOR: {
      // The window under the mouse: the box's own background turns the links off; the
      // picture and the button leave a lit label lit.
      const auto under = reinterpret_cast<HWND>(wParam);
      if (presenter_ && LOWORD(lParam) == HTCLIENT) {
        if (under == hwnd_) {
          presenter_->PointerOverBackground();
        } else if (const auto part = PartOf(under)) {
          presenter_->PointerOver(*part);
          const auto index = static_cast<std::size_t>(*part);
          if (*part == AboutPart::Picture || (index < lit_.size() && lit_[index])) {
            SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
            return TRUE;
          }
        }
      }
      return Window::HandleMessage(message, wParam, lParam);
    }
    case WM_CTLCOLORSTATIC: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      const auto part = PartOf(reinterpret_cast<HWND>(lParam));
      const bool lit = part && *part != AboutPart::Picture && lit_[static_cast<std::size_t>(*part)];
      SetTextColor(dc, lit ? RGB(0, 0, 255) : RGB(0, 0, 0));
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CLOSE:
      Finish(DialogEnd::Rejected);
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace dunefold::win32
