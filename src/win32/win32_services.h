#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <string>
#include <string_view>

#include "forms/file_dialog_answers.h"
#include "jobs/job_command.h"

namespace dunefold::win32 {

// The common open-file dialog and the folder browser; tests put stand-ins in their place.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Modal, owned by `owner`, several files selectable; the filter text as
  // ParseFilterText takes it.
  virtual OpenDialogResult ShowOpenDialog(HWND owner, std::string_view filterText) = 0;
  // The chosen folder with a trailing separator, or empty text.
  virtual std::string BrowseForFolder(HWND owner, std::string_view title) = 0;
};

// The system's own: GetOpenFileName in the explorer style, and SHBrowseForFolder.
class SystemFileDialogs final : public FileDialogs {
 public:
  OpenDialogResult ShowOpenDialog(HWND owner, std::string_view filterText) override;
  std::string BrowseForFolder(HWND owner, std::string_view title) override;

 private:
  int rememberedFilter_ = 0;  // 1-based; 0 until a dialog was confirmed
};

// Opens a web or mail address with the desktop's handler; tests record it instead.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual void Open(HWND owner, std::string_view address) = 0;
};

class ShellLinkOpener final : public LinkOpener {
 public:
  void Open(HWND owner, std::string_view address) override;
};

// The program's message: its text under the program title, with OK.
void ShowProgramMessage(HWND owner, std::string_view text);

// The question about outputs that exist already: "Overwrite", "Skip these" or Cancel
// (Esc and the close box too); Enter does not overwrite.
ExistingOutputs AskAboutExistingOutputs(HWND owner, const std::string& question);

// The question about sources that cannot be used: true for "Leave them out", false for
// Cancel (Esc and the close box too, and Enter).
bool AskToLeaveOutSources(HWND owner, const std::string& question);

}  // namespace dunefold::win32
