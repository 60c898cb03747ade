/*
 * Builds the About box from the AboutControls table, then lets an AboutPresenter load its content
 * and answer clicks and pointer moves through the AboutView overrides below. Controls are created
 * in the table's order, so controls_[i] is the window for table[i]; TableEntryOf, ApplyFonts,
 * Layout and SetLinkLit all rely on that to go from a table entry to its window by position.
 * MakeFonts creates the fonts and the logo for the current DPI, and ApplyFonts gives each label
 * one of them according to its lit_ flag. Both run again, followed by Layout, when the DPI
 * changes. HandleMessage turns command, cursor and colour messages into presenter calls and link
 * colouring.
 */
#include "win32/dialogs/about_box.h"

// clang-format off
#include <windows.h>
// clang-format on

#include <iterator>
#include <vector>

#include "common/files.h"
#include "common/host.h"
#include "forms/about_box_content.h"
#include "forms/about_controls.h"
#include "win32/resources/resource_ids.h"

namespace dunefold::win32 {

std::optional<std::string> VersionFromResource() {
  const std::wstring path = NativePath(ExecutablePath()).native();
  if (path.empty()) return std::nullopt;
  DWORD ignored = 0;
  // A size of zero means the file has no version resource or could not be read.
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<char> data(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The "\\" query returns the root block; the length check rejects a block too short to be a
  // VS_FIXEDFILEINFO before its fields are read.
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) ||
      info == nullptr || length < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  return AboutVersionText(static_cast<int>(HIWORD(info->dwFileVersionMS)),
                          static_cast<int>(LOWORD(info->dwFileVersionMS)),
                          static_cast<int>(HIWORD(info->dwFileVersionLS)));
}

// Fonts are made before the controls so ApplyFonts has them. The presenter is made only after
// every control exists, because its view methods look controls up by name.
AboutBox::AboutBox(HWND owner, DialogOwner* dialogOwner, LinkOpener& links) : links_(links) {
  Create("DunefoldAbout", "About", kDialogStyle, WS_EX_DLGMODALFRAME, owner, 3360,
         kAboutInsideHeight);
  MakeFonts();
  // Made in the table's order; the fonts, the layout and the mouse find them by it.
  std::vector<std::pair<HWND, std::string>> tips;
  for (const AboutControl& c : AboutControls()) {
    DWORD style = StyleOf(c.kind);
    if (c.kind == ControlKind::Label) {
      // A static hears the mouse only when asked to: the logo and the links do.
      if (c.rule.part) style |= SS_NOTIFY;
      // The logo's style replaces the kind's style entirely, so the bitmap is stretched to the
      // control's size and the control still reports clicks.
      if (c.rule.logo) style = SS_BITMAP | SS_NOTIFY | SS_REALSIZECONTROL;
    }
    // The default button's style replaces the one derived from its kind.
    if (c.rule.defaultButton) style = kDialogDefaultButton;
    const HWND control =
        Add(std::string(c.name), c.kind, WindowClassOf(c.kind),
            c.kind == ControlKind::Label ? CaptionText(c.caption) : std::string(c.caption), style,
            std::string(c.frame), c.index);
    if (!c.toolTip.empty()) tips.emplace_back(control, std::string(c.toolTip));
  }
  // Tool tips are registered in one call once every control exists.
  AddToolTips(tips);
  ApplyFonts();

  // AboutView is a private base, so the cast is written here inside the class, where that base is
  // reachable.
  presenter_ = std::make_unique<AboutPresenter>(static_cast<AboutView&>(*this), dialogOwner);
  presenter_->Load();
  // Layout comes after Load, so the texts measured are the ones loading has set.
  Layout();
  SetFocus(ControlHandle("cmdOK"));
  CentreOnMonitor(hwnd_, owner);
}

AboutBox::~AboutBox() { DeleteFonts(); }

// Each handle is set back to null, so MakeFonts can call this before re-creating and the
// destructor frees nothing twice.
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
  // The underlined fonts copy the plain font's description. The bold-underlined one only raises
  // the weight on that copy; it is not derived from bold_.
  LOGFONTA underline{};
  GetObjectA(font_, sizeof underline, &underline);
  underline.lfUnderline = TRUE;
  underlined_ = CreateFontIndirectA(&underline);
  underline.lfWeight = FW_BOLD;
  boldUnderlined_ = CreateFontIndirectA(&underline);
  // The 94 × 120 logo is scaled from 96 DPI; at 144 DPI MulDiv gives 141 × 180.
  logo_ = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(DUNEFOLD_LOGO_ID), IMAGE_BITMAP,
                 MulDiv(94, dpi_, 96), MulDiv(120, dpi_, 96), LR_DEFAULTCOLOR));
}

// Each text in its font (the name bold, a lit link underlined), the logo in its size.
void AboutBox::ApplyFonts() {
  // Every control first gets the plain font; the loop then replaces it on the labels that belong
  // to a part.
  SetFonts(font_);
  const std::vector<AboutControl>& table = AboutControls();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const AboutControl& c = table[i];
    if (!c.rule.part || c.rule.logo) continue;
    const bool lit = lit_[static_cast<std::size_t>(*c.rule.part)];
    HFONT font = lit ? underlined_ : font_;
    if (c.face == CaptionFace::Bold) font = lit ? boldUnderlined_ : bold_;
    SendMessageA(controls_[i].hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  const HWND picture = ControlHandle("Picture1");
  SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
  // The picture control is resized to the same scaled logo size, because its bitmap is stretched
  // to the control.
  SetWindowPos(picture, nullptr, 0, 0, MulDiv(94, dpi_, 96), MulDiv(120, dpi_, 96),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Texts wider than the designed box (another font than the designed one) widen it.
void AboutBox::Layout() {
  // The controls were made in the table's order, each known to the layout by its place.
  const std::vector<AboutControl>& table = AboutControls();
  // The logo is left out of the measured needs; each other control reports what its caption needs
  // under its place.
  CaptionNeeds needs;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (!table[i].rule.logo)
      needs.push_back({table[i].rule.place, CaptionNeed(controls_[i], dpi_)});
  const AboutLayout layout = LayOutAboutBox(needs);
  const SIZE outer =
      OuterFor(TwipsToDevice(layout.insideWidth, dpi_), TwipsToDevice(kAboutInsideHeight, dpi_));
  // Only the size changes; SWP_NOMOVE keeps the box where it is.
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
  // Each laid-out place goes to every control whose rule names that place.
  for (const auto& [part, place] : AboutPlaces(layout))
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i].rule.place == part) PlaceControl(controls_[i], place, 0, 0, dpi_);
}

// Layout runs last because it measures captions in the fonts that ApplyFonts has just set.
void AboutBox::DpiChanged() {
  MakeFonts();
  ApplyFonts();
  Layout();
}

const AboutControl* AboutBox::TableEntryOf(HWND control) const {
  const std::vector<AboutControl>& table = AboutControls();
  // The scan stops at the shorter of the two lists, so the box's own window and any foreign window
  // give null.
  for (std::size_t i = 0; i < table.size() && i < controls_.size(); ++i)
    if (controls_[i].hwnd == control) return &table[i];
  return nullptr;
}

std::optional<AboutPart> AboutBox::PartOf(HWND control) const {
  const AboutControl* c = TableEntryOf(control);
  return c != nullptr ? c->rule.part : std::nullopt;
}

void AboutBox::SetVersionText(const std::string& text) {
  // The version the program's resource names, as Windows shows it in the file's
  // properties; the built-in one where there is none.
  SetText(ControlHandle("lblVersion"), VersionFromResource().value_or(text));
}

// An out-of-range part or an unchanged state returns early. Otherwise the fonts are reapplied and
// the part's labels are repainted, so WM_CTLCOLORSTATIC recolours them.
void AboutBox::SetLinkLit(AboutPart part, bool lit) {
  const auto index = static_cast<std::size_t>(part);
  if (index >= lit_.size() || lit_[index] == lit) return;
  lit_[index] = lit;
  ApplyFonts();
  const std::vector<AboutControl>& table = AboutControls();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].rule.part == part) InvalidateRect(controls_[i].hwnd, nullptr, TRUE);
}

void AboutBox::OpenLink(std::string_view address) { links_.Open(hwnd_, address); }

void AboutBox::SetAlwaysOnTop(AlwaysOnTop mode) { SetTopMost(hwnd_, mode == AlwaysOnTop::On); }

LRESULT AboutBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const auto control = reinterpret_cast<HWND>(lParam);
      // Enter comes as IDOK, Esc as IDCANCEL.
      if (presenter_ && id == IDOK) presenter_->OkClicked();
      if (presenter_ && id == IDCANCEL) presenter_->EscPressed();
      // A table entry with a handler is called through its member pointer, on button clicks only.
      if (const AboutControl* c = TableEntryOf(control);
          presenter_ && c != nullptr && c->handler != nullptr && HIWORD(wParam) == BN_CLICKED)
        ((*presenter_).*(c->handler))();
      // STN_CLICKED arrives only from statics that have SS_NOTIFY, that is, the part labels and
      // the logo.
      if (HIWORD(wParam) == STN_CLICKED && presenter_)
        if (const auto part = PartOf(control)) presenter_->Clicked(*part);
      return 0;
    }
    case WM_SETCURSOR: {
      // The window under the mouse: the box's own background turns the links off; the
      // picture and the button leave a lit label lit.
      const auto under = reinterpret_cast<HWND>(wParam);
      // Only the client area counts; over borders or the caption, the default cursor handling
      // runs.
      if (presenter_ && LOWORD(lParam) == HTCLIENT) {
        if (under == hwnd_) {
          presenter_->PointerOverBackground();
        } else if (const auto part = PartOf(under)) {
          presenter_->PointerOver(*part);
          const auto index = static_cast<std::size_t>(*part);
          // The picture always shows the hand; a label shows it only while lit. Returning TRUE
          // keeps the default handler from resetting the cursor.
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
      // Lit labels are drawn blue and others black, on a transparent background over the
      // button-face brush.
      const bool lit = part && *part != AboutPart::Picture && lit_[static_cast<std::size_t>(*part)];
      SetTextColor(dc, lit ? RGB(0, 0, 255) : RGB(0, 0, 0));
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    // The close box ends the dialog as rejected, while Close from the presenter accepts it.
    case WM_CLOSE:
      Finish(DialogEnd::Rejected);
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace dunefold::win32
