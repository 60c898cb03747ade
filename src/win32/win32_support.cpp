/*
 * Gives the program's windows their Win32 base: twips-to-pixel conversion at a window's DPI,
 * fonts, control classes and styles, control placement and caption measurement, and the Window
 * class with its modal loop. A Window registers its class on first use with Procedure, which binds
 * the object to the handle through GWLP_USERDATA at WM_NCCREATE and hands every later message to
 * the virtual HandleMessage. FromHandle checks the class procedure before reading that pointer
 * back. Add needs hwnd_ set by Create, as each control's parent. RunModal pumps messages through
 * HandleDialogKeys until the caller's flag turns true.
 */
#include "win32/win32_support.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <cmath>

#include "common/text.h"
#include "forms/twips.h"
#include "win32/resources/resource_ids.h"

namespace dunefold::win32 {

namespace {

constexpr const char* kDesignedFace = "MS Sans Serif";
constexpr double kDesignedPoints = 8;

// Any matching family sets the flag; returning 0 stops the enumeration after the first match.
int CALLBACK FaceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceExists(const char* face) {
  LOGFONTA wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // lstrcpynA truncates a longer face name to fit LF_FACESIZE with its terminator.
  lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  const HDC screen = GetDC(nullptr);
  EnumFontFamiliesExA(screen, &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

int SystemDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // 96 is used if the screen reports no vertical DPI.
  return dpi > 0 ? dpi : 96;
}

// The text extent of a caption in a control's font, mnemonic marks left out.
SIZE TextExtent(HWND control, const std::string& text) {
  const HDC dc = GetDC(control);
  const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  // Without the control's own font the DC's default font would be measured; a null WM_GETFONT
  // result means the control uses the system font, which the DC already has.
  const HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  RECT r{0, 0, 0, 0};
  std::string copy = text;
  // DT_CALCRECT only measures into r and draws nothing; r starts empty so right and bottom give
  // the size.
  DrawTextA(dc, copy.c_str(), static_cast<int>(copy.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  if (old != nullptr) SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  // One more character for the terminator GetWindowTextA writes; the string is then cut to the
  // count actually copied, so empty text gives an empty string.
  std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  const int got = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

void SetText(HWND window, std::string_view text) {
  SetWindowTextA(window, std::string(text).c_str());
}

int DpiOf(HWND window) {
  // Windows 10 1607 and later; older systems scale the whole desktop alike.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // Looked up once per process; DpiOf falls back to the system DPI when the export is missing, the
  // window is null or the call returns 0.
  static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  if (getDpi != nullptr && window != nullptr) {
    const UINT dpi = getDpi(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

int TwipsToDevice(double twips, int dpi) {
  // E.g. 1440 twips is 96 pixels at 96 DPI and 144 at 144 DPI.
  return static_cast<int>(RoundHalfToEven(twips / kTwipsPerPixel * dpi / 96.0));
}

double DeviceToTwips(int pixels, int dpi) {
  // The inverse without rounding: 96 pixels at 144 DPI give 96 * 15 * 96 / 144 = 960 twips.
  return static_cast<double>(pixels) * kTwipsPerPixel * 96.0 / dpi;
}

HFONT CreateDesignedFont(int dpi, bool bold) {
  LOGFONTA font{};
  if (FaceExists(kDesignedFace)) {
    // A negative height asks for the character height rather than the cell height: 8 points at 96
    // DPI is 10.67, rounded to 11, so -11; at 120 DPI -13.
    font.lfHeight = -static_cast<LONG>(std::lround(kDesignedPoints * dpi / 72.0));
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, kDesignedFace, LF_FACESIZE);
  } else {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font = metrics.lfMessageFont;
    // The metrics are for the system's DPI; the window may be on another monitor.
    font.lfHeight = MulDiv(font.lfHeight, dpi, SystemDpi());
  }
  // The weight is set after either branch, so it overrides the message font's own weight.
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  return CreateFontIndirectA(&font);
}

HFONT CreateFaceFont(const char* face, double points, int dpi) {
  LOGFONTA font{};
  // Same point-to-pixel height as CreateDesignedFont, without checking that the face exists; the
  // caller deletes the font.
  font.lfHeight = -static_cast<LONG>(std::lround(points * dpi / 72.0));
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfWeight = FW_NORMAL;
  lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
  return CreateFontIndirectA(&font);
}

const char* WindowClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
      return "STATIC";
    case ControlKind::Text:
      return "EDIT";
    case ControlKind::Combo:
      return "COMBOBOX";
    case ControlKind::List:
      return WC_LISTVIEWA;
    // Every other kind, such as Button, CheckBox, ToggleButton, Option and Frame, is a button
    // class; StyleOf tells them apart.
    default:
      return "BUTTON";
  }
}

// Labels and frames get no WS_TABSTOP, so Tab passes over them; a kind with no case gives 0.
DWORD StyleOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
      return WS_TABSTOP | BS_PUSHBUTTON;
    case ControlKind::CheckBox:
      return WS_TABSTOP | BS_AUTOCHECKBOX;
    case ControlKind::ToggleButton:
      return WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE;
    case ControlKind::Option:
      return WS_TABSTOP | BS_AUTORADIOBUTTON;
    case ControlKind::Text:
      return WS_TABSTOP | ES_AUTOHSCROLL;
    case ControlKind::Combo:
      // WS_VSCROLL lets the dropped-down list scroll when it holds more items than it shows.
      return WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    case ControlKind::List:
      return WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
    case ControlKind::Label:
      // A label's caption is shown as it stands: it takes no Alt key of its own.
      return SS_LEFTNOWORDWRAP | SS_NOPREFIX;
    case ControlKind::Frame:
      return BS_GROUPBOX;
  }
  return 0;
}

void PlaceControl(const Control& control, const TwipRect& r, double frameLeft, double frameTop,
                  int dpi) {
  // Left and right edges are converted separately and subtracted: at 120 DPI a control at 100
  // twips, 100 twips wide, spans pixels 8 to 17, 9 wide, where converting the width alone would
  // give 8.
  const int left = TwipsToDevice(frameLeft + r.left, dpi);
  const int top = TwipsToDevice(frameTop + r.top, dpi);
  // A static bitmap with zero width and height is only moved; its size stays the one its bitmap
  // gave it.
  if (r.width == 0 && r.height == 0 &&
      (GetWindowLongPtrA(control.hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
    SetWindowPos(control.hwnd, nullptr, left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  const SIZE text = TextExtent(control.hwnd, WindowText(control.hwnd));
  // A zero width takes the caption's need, which CaptionNeed gives in twips and is converted back;
  // a zero height takes the text height in pixels.
  int width = r.width > 0 ? TwipsToDevice(frameLeft + r.left + r.width, dpi) - left
                          : TwipsToDevice(CaptionNeed(control, dpi), dpi);
  int height = r.height > 0 ? TwipsToDevice(frameTop + r.top + r.height, dpi) - top
                            : static_cast<int>(text.cy);
  if (control.kind == ControlKind::Label) width = std::max(width, static_cast<int>(text.cx));
  // The window of a drop-down combo box includes its list, so 3000 twips (200 pixels at 96 DPI)
  // are added as the list's height.
  if (control.kind == ControlKind::Combo) height += TwipsToDevice(3000, dpi);
  SetWindowPos(control.hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

double CaptionNeed(const Control& control, int dpi) {
  const SIZE text = TextExtent(control.hwnd, WindowText(control.hwnd));
  // What each kind of control draws beside its caption, at 96 DPI.
  int extra = 0;
  switch (control.kind) {
    case ControlKind::Button:
    case ControlKind::ToggleButton:
      extra = 12;
      break;
    case ControlKind::CheckBox:
    case ControlKind::Option:
      extra = 20;
      break;
    case ControlKind::Frame:
      extra = 16;
      break;
    default:
      break;
  }
  // The extra pixels scale with the DPI: a check box caption 50 pixels wide at 144 DPI adds 20 *
  // 144 / 96 = 30, so 80 pixels, which DeviceToTwips turns into 800 twips.
  return DeviceToTwips(static_cast<int>(text.cx) + MulDiv(extra, dpi, 96), dpi);
}

CaptionNeeds MeasureCaptions(const std::vector<Control>& controls,
                             const std::vector<std::string_view>& names, int dpi) {
  // Needs come in the order of names; a name shared by several controls (an array) gives one entry
  // for each, and a name matching no control gives none.
  CaptionNeeds needs;
  for (const std::string_view name : names) {
    for (const Control& control : controls)
      if (control.name == name) needs.push_back({name, CaptionNeed(control, dpi)});
  }
  return needs;
}

Window::~Window() {
  // The tool tip window is owned by no window, so it is not destroyed with hwnd_ and is destroyed
  // here.
  if (tooltips_ != nullptr) DestroyWindow(tooltips_);
  if (hwnd_ != nullptr) {
    // Clearing the pointer first sends the messages of the destruction to DefWindowProcA through
    // Procedure instead of into an object being destroyed.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  // Deleted only after the controls that use it are gone.
  if (font_ != nullptr) DeleteObject(font_);
}

Window* Window::FromHandle(HWND hwnd) {
  char className[64] = {};
  GetClassNameA(hwnd, className, sizeof className);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // Windows of other classes, system controls among them, have another procedure, so their user
  // data is never read as a Window.
  if (!GetClassInfoExA(GetModuleHandleA(nullptr), className, &wc) || wc.lpfnWndProc != &Procedure)
    return nullptr;
  return reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

HWND Window::ControlHandle(std::string_view name) const {
  const Control* control = Find(name);
  return control != nullptr ? control->hwnd : nullptr;
}

const Control* Window::Find(std::string_view name) const {
  // The first control with the name; controls of an array share it, so the one added first is
  // returned.
  for (const Control& control : controls_)
    if (control.name == name) return &control;
  return nullptr;
}

const Control* Window::FindById(int id) const {
  for (const Control& control : controls_)
    if (control.id == id) return &control;
  return nullptr;
}

bool Window::Create(const char* className, const std::string& title, DWORD style, DWORD exStyle,
                    HWND owner, double insideWidth, double insideHeight, HICON icon) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // The class is registered on the first Create with its name; later windows of that class reuse
  // it, icon included.
  if (!GetClassInfoExA(instance, className, &wc)) {
    wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Window::Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    wc.hIcon = icon;
    wc.hIconSm = icon;
    RegisterClassExA(&wc);
  }
  // A dialog starts on its owner's monitor, so that it is made for that monitor's DPI.
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  // The window starts at its owner's top-left corner.
  if (RECT ownerPlace{}; owner != nullptr && GetWindowRect(owner, &ownerPlace)) {
    x = ownerPlace.left;
    y = ownerPlace.top;
  }
  // WS_EX_CONTROLPARENT lets dialog navigation enter child controls. `this` reaches Procedure at
  // WM_NCCREATE, which sets hwnd_ before CreateWindowExA returns. The 100 by 100 size is replaced
  // below once the DPI is known.
  hwnd_ = CreateWindowExA(exStyle | WS_EX_CONTROLPARENT, className, title.c_str(), style, x, y, 100,
                          100, owner, nullptr, instance, this);
  if (hwnd_ == nullptr) return false;
  dpi_ = DpiOf(hwnd_);
  // The inside size is converted at the window's own DPI, then grown by the frame and caption
  // through OuterFor.
  const SIZE outer = OuterFor(TwipsToDevice(insideWidth, dpi_), TwipsToDevice(insideHeight, dpi_));
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

SIZE Window::OuterFor(int insideWidth, int insideHeight) const {
  RECT r{0, 0, insideWidth, insideHeight};
  // Uses the window's current styles, with no menu.
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE)));
  return {r.right - r.left, r.bottom - r.top};
}

HWND Window::Add(std::string name, ControlKind kind, const char* windowClass, std::string_view text,
                 DWORD style, std::string frame, std::optional<int> index) {
  // Ids start at 100 and grow by one with each Add; they are never reused.
  const int id = nextId_++;
  DWORD exStyle = 0;
  if (kind == ControlKind::Text || kind == ControlKind::List) exStyle = WS_EX_CLIENTEDGE;
  // Made 10 by 10 at the origin; PlaceAll gives the real place and size.
  const HWND control = CreateWindowExA(
      exStyle, windowClass, std::string(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10,
      hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  // No redraw yet; with no font_ the control keeps the system font.
  if (font_ != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  controls_.push_back({std::move(name), index, kind, control, id, std::move(frame)});
  return control;
}

void Window::SetFonts(HFONT font) {
  // font_ is left as it was, so controls added later still get font_ from Add.
  for (const Control& control : controls_)
    SendMessageA(control.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void Window::ArrangeForKeyboard(const std::vector<std::string_view>& tabOrder) {
  constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  // Each control is put right after the previous one in Z order, which is the order Tab follows in
  // dialog navigation.
  HWND previous = HWND_TOP;
  for (const std::string_view name : tabOrder) {
    const HWND control = ControlHandle(name);
    SetWindowPos(control, previous, 0, 0, 0, 0, kOrderOnly);
    previous = control;
  }
  // Captions below the controls they name, and frames below everything: a frame drawn
  // over a caption inside it would hide the caption.
  for (const ControlKind below : {ControlKind::Label, ControlKind::Frame}) {
    for (const Control& control : controls_)
      if (control.kind == below) SetWindowPos(control.hwnd, HWND_BOTTOM, 0, 0, 0, 0, kOrderOnly);
  }
  // WS_CLIPSIBLINGS keeps overlapping controls, such as a frame and what it holds, from painting
  // over one another.
  for (const Control& control : controls_)
    SetWindowLongPtrA(control.hwnd, GWL_STYLE,
                      GetWindowLongPtrA(control.hwnd, GWL_STYLE) | WS_CLIPSIBLINGS);
}

void Window::PlaceAll(const std::vector<ControlPlace>& places) {
  std::vector<std::pair<std::string_view, TwipRect>> frames;
  // Places are taken in list order and a frame is recorded when it is reached, so a child listed
  // before its frame gets a default TwipRect as its offset; of two frames with the same name, the
  // later one wins.
  for (const auto& [name, place] : places) {
    const Control* control = Find(name);
    if (control == nullptr) continue;
    if (control->kind == ControlKind::Frame) frames.emplace_back(name, place);
    TwipRect frame;
    for (const auto& [frameName, framePlace] : frames)
      if (frameName == control->frame) frame = framePlace;
    PlaceControl(*control, place, frame.left, frame.top, dpi_);
  }
}

void Window::AddToolTips(const std::vector<std::pair<HWND, std::string>>& tips) {
  // Owned by no window: an owned topmost pop-up keeps Wine from making its owner
  // topmost ("On Top").
  if (tooltips_ == nullptr)
    tooltips_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  for (const auto& [control, text] : tips) {
    // lpszText is a non-const pointer, hence the copy of the text.
    std::string tip = text;
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    // With TTF_IDISHWND, uId is the control's handle; TTF_SUBCLASS lets the tool tip see the
    // control's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = tip.data();
    SendMessageA(tooltips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // A maximum width makes long tips wrap onto several lines.
  SendMessageA(tooltips_, TTM_SETMAXTIPWIDTH, 0, 400);
}

void Window::SetToolTip(HWND control, const std::string& text) {
  if (tooltips_ != nullptr) {
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    // The tool is found by hwnd and uId, the same pair AddToolTips used.
    SendMessageA(tooltips_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
  // With no tool tip window yet and a text given, AddToolTips creates one.
  if (!text.empty()) AddToolTips({{control, text}});
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED, Windows 8.1 and later
  if (message == kDpiChanged) {
    // The high word of wParam is the new vertical DPI, and lParam points to the place the system
    // suggests.
    dpi_ = HIWORD(wParam);
    const auto* suggested = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    DpiChanged();
    return 0;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that come before WM_NCCREATE find no pointer yet and go to DefWindowProcA below.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    auto* self = static_cast<Window*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

bool HandleDialogKeys(MSG& msg) {
  if (msg.hwnd == nullptr) return false;
  const HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  // IsDialogMessageA returns true when it handled the message, which then must not be dispatched
  // again.
  return root != nullptr && Window::FromHandle(root) != nullptr && IsDialogMessageA(root, &msg);
}

// `done` is read after each dispatched message, so a handler that sets it ends the loop.
void RunModal(HWND window, HWND owner, const bool& done) {
  if (owner != nullptr) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  bool quit = false;
  int quitCode = 0;
  MSG msg;
  while (!done) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    // 0 means WM_QUIT and -1 an error; either ends the loop, and the quit code is posted again
    // below so the outer loop ends too.
    if (got <= 0) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    if (HandleDialogKeys(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // The owner comes back before the window goes, so that it takes the activation.
  if (owner != nullptr) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
  ShowWindow(window, SW_HIDE);
  // Only after the owner is enabled and the window hidden.
  if (quit) PostQuitMessage(quitCode);
}

void SetTopMost(HWND window, bool onTop) {
  SetWindowPos(window, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// BST_INDETERMINATE counts as not checked.
bool Checked(HWND button) { return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void SetChecked(HWND button, bool checked) {
  SendMessageA(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

HICON ProgramIcon(int size) {
  // Loaded at the requested size without LR_SHARED, so the caller destroys the icon.
  return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr),
                                       MAKEINTRESOURCEA(DUNEFOLD_ICON_ID), IMAGE_ICON, size, size,
                                       LR_DEFAULTCOLOR));
}

}  // namespace dunefold::win32
