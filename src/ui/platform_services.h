#pragma once

#include <string>
#include <string_view>

#include "forms/desktop_program.h"
#include "forms/dialog_owner.h"
#include "ui/dialog_logic.h"

class QWidget;

namespace dunefold {

// The open-file dialog and the folder browser; tests put fakes in their place.
class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Modal, owned by `owner`, several files selectable; the filter text as
  // ParseFilterText takes it.
  virtual OpenDialogResult ShowOpenDialog(QWidget* owner, std::string_view filterText) = 0;
  // The chosen folder with a trailing separator, or empty text.
  virtual std::string BrowseForFolder(QWidget* owner, std::string_view title) = 0;
};

// The buttons a message box offers; the program's messages offer OK alone, the
// question about outputs that exist already four answers.
enum class MessageButtons { Ok, OverwriteSkipUpdateCancel, LeaveOutCancel };

// The button the user pressed (Esc and closing the box answer Cancel, or Ok); Update is
// "Only changed", LeaveOut "Leave them out".
enum class MessageAnswer { Ok, Overwrite, Skip, Update, LeaveOut, Cancel };

// What a message box shows.
struct MessageBoxContent {
  std::string title;
  std::string text;
  MessageButtons buttons = MessageButtons::Ok;
  bool operator==(const MessageBoxContent&) const = default;
};

// The program's own message: its text under the program title, with OK only.
inline MessageBoxContent ProgramMessage(std::string_view text) {
  return {std::string(kProgramTitle), std::string(text), MessageButtons::Ok};
}

// Modal message boxes; tests record them instead.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MessageAnswer Show(QWidget* owner, const MessageBoxContent& content) = 0;
};

// The Locations, Tag configuration and About dialogs, opened modally from the main
// window.
class DialogOpener {
 public:
  virtual ~DialogOpener() = default;
  virtual void ShowLocations(QWidget* owner) = 0;
  virtual void ShowTagConfiguration(QWidget* owner) = 0;
  virtual void ShowAbout(QWidget* owner) = 0;
};

// The desktop's notifications (org.freedesktop.Notifications); tests record them.
class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  // Shown without waiting; nothing happens where no notification service answers.
  virtual void Notify(const std::string& title, const std::string& text) = 0;
};

// Keeps the window above all others, or releases it.
void SetAlwaysOnTop(QWidget* window, AlwaysOnTop mode);

}  // namespace dunefold
