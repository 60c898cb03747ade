#pragma once

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dunefold::testing {

// Acts on a window that a modal loop of this thread shows, from a thread timer that the
// loop itself runs: the first visible, enabled top-level window of this thread with the
// class name (and the title, when one is given). A window still open a few seconds
// after the action, or none shown within ten seconds, is closed, so a fault fails the
// test instead of hanging it.
class WhenShown {
 public:
  WhenShown(std::string className, std::function<void(HWND)> act, std::string title = {});
  ~WhenShown();
  WhenShown(const WhenShown&) = delete;
  WhenShown& operator=(const WhenShown&) = delete;

  bool Acted() const { return acted_; }
  // Whether the window had to be closed for the test.
  bool LeftOpen() const { return leftOpen_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
  void OnTick();

  std::string className_;
  std::string title_;
  std::function<void(HWND)> act_;
  UINT_PTR timer_ = 0;
  int ticks_ = 0;
  HWND actedOn_ = nullptr;
  bool acted_ = false;
  bool leftOpen_ = false;
};

// Runs the thread's messages for a while, as the program's message loop does, so that
// windows paint and keys reach them.
void PumpMessages(int milliseconds);
// Pumps messages until `done` holds, or fails the test after `milliseconds`.
void PumpUntil(const std::function<bool()>& done, int milliseconds = 30000);

// Presses a button as a click does.
void Click(HWND button);
// A key pressed and released on the window that has the focus, through the thread's
// message queue (where the dialog keys are handled).
void PressKey(HWND focus, WPARAM key);
// Alt and a letter, as a mnemonic is typed.
void PressAltKey(HWND focus, char letter);

// A drop from Explorer: a DROPFILES block with the paths in the ANSI code page,
// allocated as the shell does; the window that gets WM_DROPFILES frees it.
HDROP BuildDrop(const std::vector<std::string>& paths);

// The texts of a list view's rows (in one column: 0 the first), and the text of a static
// or button child.
std::vector<std::string> ListViewRows(HWND list, int column = 0);
std::string TextOf(HWND window);

// The window as it is drawn, frame included, saved as an RGB PNG; the number of
// pixels that are not black, so that a test can tell an empty capture.
std::size_t SaveScreenshot(HWND window, const std::string& pngPath);

// A PNG file of 8-bit RGB rows (top to bottom), stored without compression.
std::string EncodePng(std::uint32_t width, std::uint32_t height,
                      const std::vector<std::uint8_t>& rgb);

}  // namespace dunefold::testing
