#pragma once

#include <functional>
#include <string>

#include "win32/win32_support.h"

namespace dunefold::win32 {

// The small window that counts the audio files of dropped folders while they are read,
// over the main window (which is disabled meanwhile), with a Cancel button; Esc and its
// close box cancel too. It only tells: the main window destroys it when the scan ends.
class FolderScanWindow final : public Window {
 public:
  FolderScanWindow(HWND owner, std::function<void()> cancel);
  void SetText(const std::string& text);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::function<void()> cancel_;
};

}  // namespace dunefold::win32
