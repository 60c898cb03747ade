#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/caption_room.h"
#include "forms/main_window_layout.h"
#include "settings/control_kind.h"

namespace dunefold::win32 {

// The text of a window or control, in the ANSI code page as the files keep it.
std::string WindowText(HWND window);
void SetText(HWND window, std::string_view text);

// Dots per inch of the monitor a window is on (per-monitor aware), else the system's.
int DpiOf(HWND window);
// Twips to device pixels at a DPI: 15 twips to a pixel at 96 DPI.
int TwipsToDevice(double twips, int dpi);
double DeviceToTwips(int pixels, int dpi);

// The designed 8-point "MS Sans Serif" where the system has it, else the system's
// message font, for a DPI; bold on request. The caller deletes it.
HFONT CreateDesignedFont(int dpi, bool bold = false);
// A named face at a point size, for the few buttons designed in another one.
HFONT CreateFaceFont(const char* face, double points, int dpi);

// What a control is, for the form state store and for measuring its caption.
using ::dunefold::ControlKind;
using ::dunefold::TypeNameOf;

// The window class and the styles a kind of control is made with.
const char* WindowClassOf(ControlKind kind);
DWORD StyleOf(ControlKind kind);

// One control of a window: its name (and array index), what it is, and the frame it
// is placed in (by name; empty for the window itself).
struct Control {
  std::string name;
  std::optional<int> index;
  ControlKind kind = ControlKind::Label;
  HWND hwnd = nullptr;
  int id = 0;
  std::string frame;
};

// Places a control by its edges in twips (so that neighbours that touch in twips touch
// on screen), offset by the frame it sits in. A zero width or height is the caption's
// own; a label is never narrower than its text, a picture keeps its size, and a combo
// box's height takes in its dropped-down list.
void PlaceControl(const struct Control& control, const TwipRect& place, double frameLeft,
                  double frameTop, int dpi);

// The room (twips at 96 DPI) a control's caption needs in the font it has.
double CaptionNeed(const Control& control, int dpi);
CaptionNeeds MeasureCaptions(const std::vector<Control>& controls,
                             const std::vector<std::string_view>& names, int dpi);

// The base of the program's windows: a registered class whose procedure reaches the
// object, and controls created as children with the window's font.
class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  // The program's window behind a handle; none for any other window.
  static Window* FromHandle(HWND hwnd);

  HWND Handle() const { return hwnd_; }
  const std::vector<Control>& Controls() const { return controls_; }
  HWND ControlHandle(std::string_view name) const;
  const Control* Find(std::string_view name) const;
  const Control* FindById(int id) const;

 protected:
  // Creates the top-level window, hidden, with the given inside size in twips.
  bool Create(const char* className, const std::string& title, DWORD style, DWORD exStyle,
              HWND owner, double insideWidth, double insideHeight, HICON icon = nullptr);
  HWND Add(std::string name, ControlKind kind, const char* windowClass, std::string_view text,
           DWORD style, std::string frame = {}, std::optional<int> index = {});
  // The window's outer size for an inside size in device pixels.
  SIZE OuterFor(int insideWidth, int insideHeight) const;
  void SetFonts(HFONT font);
  // Puts the controls in keyboard order, which is their order on screen, with the
  // frames and labels behind all the others, each clipping its siblings.
  void ArrangeForKeyboard(const std::vector<std::string_view>& tabOrder);
  // Places the controls named in the list; a frame comes before its children, which
  // are placed inside it.
  void PlaceAll(const std::vector<ControlPlace>& places);
  // Tool tips for controls, each with its text.
  void AddToolTips(const std::vector<std::pair<HWND, std::string>>& tips);
  // Puts a control's tool tip in place of the one it had; an empty text takes it away.
  void SetToolTip(HWND control, const std::string& text);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // The window moved to a monitor of another DPI (dpi_ says which) and took the place
  // the system suggested: new fonts, and the layout again.
  virtual void DpiChanged() {}

  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  HFONT font_ = nullptr;
  HWND tooltips_ = nullptr;
  std::vector<Control> controls_;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  int nextId_ = 100;
};

// Tab, Enter, Esc and the Alt keys of a message meant for one of the program's windows,
// handled as a dialog handles them; false when the message is for others to dispatch.
bool HandleDialogKeys(MSG& msg);

// Shows a window modally over its owner: the owner is disabled until `done` turns
// true, and Tab, Enter and Esc work as in a dialog.
void RunModal(HWND window, HWND owner, const bool& done);

// Keeps a window above all others, or releases it.
void SetTopMost(HWND window, bool onTop);

// Whether a check box, option button or toggle button is checked.
bool Checked(HWND button);
void SetChecked(HWND button, bool checked);

// The application icon from the program's resources.
HICON ProgramIcon(int size);

}  // namespace dunefold::win32
