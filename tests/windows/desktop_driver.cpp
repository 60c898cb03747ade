/*
 * Drives this thread's windows for tests. WhenShown watches for a window that a modal loop shows
 * and acts on it once, from a thread timer. Because timer callbacks carry only an id, a shared map
 * from timer id to watcher routes each tick to its object. The object adds itself on construction
 * and removes itself on destruction. The pumping helpers run messages as the program's loop does,
 * and small senders click, type and drop through messages. SaveScreenshot turns a window into RGB
 * rows, and EncodePng wraps them in an uncompressed PNG built from the CRC and chunk helpers.
 */
#include "desktop_driver.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>

#include "win32/win32_support.h"

namespace dunefold::testing {

namespace {

// The counts below are in 50 ms ticks: 200 ticks wait ten seconds for the window, and 60 ticks
// give it three seconds to close after the action.
constexpr int kTickMilliseconds = 50;
constexpr int kTicksToShow = 200;  // ten seconds
constexpr int kTicksToClose = 60;  // three seconds

// A function-local static, so the map exists whenever the first WhenShown is built; only the
// constructor, the destructor and Tick use it.
std::map<UINT_PTR, WhenShown*>& Watchers() {
  static std::map<UINT_PTR, WhenShown*> watchers;
  return watchers;
}

struct Search {
  std::string className;
  std::string title;
  HWND found = nullptr;
};

// Returning FALSE stops the enumeration, so found holds the first visible, enabled window of the
// class. An empty title matches any title.
BOOL CALLBACK Visit(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  char className[128] = {};
  GetClassNameA(window, className, sizeof className);
  if (search->className != className || !IsWindowVisible(window) || !IsWindowEnabled(window))
    return TRUE;
  if (!search->title.empty() && TextOf(window) != search->title) return TRUE;
  search->found = window;
  return FALSE;
}

// Closing every enabled window ends any modal loop that would otherwise hang the test. Owners
// disabled under a modal window are skipped.
BOOL CALLBACK CloseEnabled(HWND window, LPARAM) {
  if (IsWindowVisible(window) && IsWindowEnabled(window)) PostMessageA(window, WM_CLOSE, 0, 0);
  return TRUE;
}

// Big-endian, as PNG stores lengths, sizes and checksums; 15 gives the bytes 00 00 00 0F.
void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The table is built once, on the first call. Checksumming starts at from, so the caller can leave
// earlier bytes out.
std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i)
    crc = table[(crc ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// The CRC covers the type and data but not the length, which is why start is taken after the
// length is written. Empty data gives a 12-byte chunk, as for IEND.
void PutChunk(std::string& png, const char* type, const std::string& data) {
  Put32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png += type;
  png += data;
  const std::uint32_t crc = Crc32(png, start);
  Put32(png, crc);
}

}  // namespace

// The timer has no window, so the system picks its id. The modal loop's own pump dispatches
// WM_TIMER, which is how Tick runs while the test is blocked in a call that shows a dialog.
WhenShown::WhenShown(std::string className, std::function<void(HWND)> act, std::string title)
    : className_(std::move(className)), title_(std::move(title)), act_(std::move(act)) {
  timer_ = SetTimer(nullptr, 0, kTickMilliseconds, &WhenShown::Tick);
  Watchers()[timer_] = this;
}

// The map entry must go with the object, or a later tick would call into a destroyed watcher.
// timer_ keeps its value after OnTick kills the timer, so erasing by it still finds the entry.
WhenShown::~WhenShown() {
  if (timer_ != 0) KillTimer(nullptr, timer_);
  Watchers().erase(timer_);
}

void CALLBACK WhenShown::Tick(HWND, UINT, UINT_PTR id, DWORD) {
  const auto watcher = Watchers().find(id);
  if (watcher != Watchers().end()) watcher->second->OnTick();
}

// Before acting, each tick searches, and after kTicksToShow it gives up by closing the thread's
// enabled windows. After acting, ticks_ restarts at zero and counts toward kTicksToClose while the
// window stays visible.
void WhenShown::OnTick() {
  ++ticks_;
  if (acted_) {
    // After the action the window should be gone; one left open is closed.
    if (IsWindow(actedOn_) && IsWindowVisible(actedOn_)) {
      if (ticks_ >= kTicksToClose) {
        leftOpen_ = true;
        PostMessageA(actedOn_, WM_CLOSE, 0, 0);
        KillTimer(nullptr, timer_);
      }
    } else {
      KillTimer(nullptr, timer_);
    }
    return;
  }
  Search search{className_, title_};
  EnumThreadWindows(GetCurrentThreadId(), Visit, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) {
    if (ticks_ >= kTicksToShow) {
      KillTimer(nullptr, timer_);
      EnumThreadWindows(GetCurrentThreadId(), CloseEnabled, 0);
    }
    return;
  }
  // State is set before act_ runs because the action can pump messages itself (an OK ends one
  // modal loop, a button may start another). A tick dispatched inside it must find the watcher
  // done.
  acted_ = true;
  actedOn_ = search.found;
  ticks_ = 0;
  act_(search.found);
}

// Polls rather than blocks, sleeping 10 ms between drains. Dialog keys are handled first, so Tab,
// Enter and Esc move through the dialog instead of reaching the focused control.
void PumpMessages(int milliseconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  while (GetTickCount64() < end) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // As the program's own message loop does.
      if (win32::HandleDialogKeys(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(10);
  }
}

// done is checked before each 20 ms pump, so a condition that already holds returns at once. On
// timeout the test is marked failed but goes on.
void PumpUntil(const std::function<bool()>& done, int milliseconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  while (!done()) {
    if (GetTickCount64() >= end) {
      ADD_FAILURE() << "still waiting after " << milliseconds << " ms";
      return;
    }
    PumpMessages(20);
  }
}

void Click(HWND button) { SendMessageA(button, BM_CLICK, 0, 0); }

// Posted rather than sent, so the keys pass through the queue and PumpMessages' dialog-key
// handling. Nothing arrives until messages are pumped.
void PressKey(HWND focus, WPARAM key) {
  SetFocus(focus);
  PostMessageA(focus, WM_KEYDOWN, key, 1);
  PostMessageA(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

void PressAltKey(HWND focus, char letter) {
  SetFocus(focus);
  // The context bit says Alt is down.
  PostMessageA(focus, WM_SYSCHAR, static_cast<WPARAM>(letter), static_cast<LPARAM>(0x20000001));
}

// The list ends with a second null after the last name's own. Zeroed memory leaves the drop point
// and the non-client flag cleared.
HDROP BuildDrop(const std::vector<std::string>& paths) {
  // Wide names, as the shell drops them.
  std::wstring names;
  for (const std::string& path : paths) {
    const int size = static_cast<int>(path.size());
    std::wstring wide(path.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_ACP, 0, path.data(), size, wide.data(), size)));
    names += wide;
    names += L'\0';
  }
  names += L'\0';
  const std::size_t bytes = names.size() * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  CopyMemory(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), bytes);
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

// Texts beyond 1023 characters are cut. The row count is read once, at the start.
std::vector<std::string> ListViewRows(HWND list, int column) {
  std::vector<std::string> rows;
  const auto count = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT row = 0; row < count; ++row) {
    char text[1024] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    rows.emplace_back(text);
  }
  return rows;
}

std::string TextOf(HWND window) {
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// rgb must hold width*height*3 bytes. Each stored block holds at most 65535 bytes, followed by its
// length and that length's complement, little-endian. The do-while writes at least one block, so
// empty data still ends with a final block.
std::string EncodePng(std::uint32_t width, std::uint32_t height,
                      const std::vector<std::uint8_t>& rgb) {
  // The rows, each after its filter byte (none), in stored deflate blocks.
  std::string raw;
  for (std::uint32_t y = 0; y < height; ++y) {
    raw += '\0';
    raw.append(reinterpret_cast<const char*>(rgb.data()) + std::size_t{y} * width * 3,
               std::size_t{width} * 3);
  }
  std::string zlib = "\x78\x01";
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    zlib += static_cast<char>(last ? 1 : 0);
    zlib += static_cast<char>(n & 0xFF);
    zlib += static_cast<char>(n >> 8);
    zlib += static_cast<char>(~n & 0xFF);
    zlib += static_cast<char>((~n >> 8) & 0xFF);
    zlib.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, stored big-endian after the blocks. For the test's row 00
  // FF 00 00, a=256 and b=769, giving 0x03010100.
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char c : raw) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  Put32(zlib, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, width);
  Put32(header, height);
  header +=
      std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", {});
  return png;
}

// Pumps first so the window has painted. An empty rectangle returns 0 and writes no file. The
// top-down 32-bit DIB holds blue, green, red, so each pixel is reordered to RGB.
std::size_t SaveScreenshot(HWND window, const std::string& pngPath) {
  PumpMessages(200);
  RECT r{};
  GetWindowRect(window, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return 0;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, dib);
  // What the screen shows of the window; the window drawing itself where it cannot be
  // read back.
  if (!BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY))
    PrintWindow(window, memory, 0);
  GdiFlush();
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                3);
  // Counts non-black pixels so a caller can tell a capture that came back all black.
  std::size_t lit = 0;
  const auto* pixels = static_cast<const std::uint8_t*>(bits);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
       ++i) {
    rgb[i * 3] = pixels[i * 4 + 2];
    rgb[i * 3 + 1] = pixels[i * 4 + 1];
    rgb[i * 3 + 2] = pixels[i * 4];
    if (rgb[i * 3] != 0 || rgb[i * 3 + 1] != 0 || rgb[i * 3 + 2] != 0) ++lit;
  }
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  std::ofstream(pngPath, std::ios::binary)
      << EncodePng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), rgb);
  return lit;
}

}  // namespace dunefold::testing
