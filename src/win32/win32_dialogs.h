#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <array>
#include <memory>
#include <string>

#include "common/host.h"
#include "forms/about_presenter.h"
#include "forms/caption_room.h"
#include "forms/desktop_program.h"
#include "forms/dialog_owner.h"
#include "forms/job_settings_source.h"
#include "forms/locations_presenter.h"
#include "forms/stored_job_settings.h"
#include "forms/tag_dialog_presenter.h"
#include "win32/win32_form_view.h"
#include "win32/win32_main_window.h"
#include "win32/win32_services.h"
#include "win32/win32_support.h"

namespace dunefold {
class Launcher;
}

namespace dunefold::win32 {

// A modal dialog window: closed when its presenter says so, or by its close box.
class ModalWindow : public Window {
 public:
  // Shows the window over its owner and returns when it is closed.
  void ShowModal(HWND owner);
  DialogEnd Ending() const { return end_; }

 protected:
  void Finish(DialogEnd end);
  bool done_ = false;
  DialogEnd end_ = DialogEnd::Rejected;
};

// The Locations dialog (dlgLocations): one text box per back-end tool with a browse
// button, over LocationsPresenter. Constructing it is its load. Enter is OK; Esc does
// nothing; the close box closes without saving.
class LocationsDialog final : public ModalWindow, private LocationsView {
 public:
  LocationsDialog(HWND owner, DialogOwner* dialogOwner, std::string formStateFile, Dialect dialect,
                  FileDialogs& fileDialogs);
  ToolPaths Paths() const { return presenter_->Paths(); }
  unsigned JobCount() const { return presenter_->JobCount(); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DpiChanged() override;

 private:
  void Layout();
  std::string PathText(Tool tool) const override;
  void SetPathText(Tool tool, const std::string& text) override;
  std::string JobsText() const override;
  void SetJobsText(const std::string& text) override;
  OpenDialogResult AskForToolFile(std::string_view filterText) override;
  void SetAlwaysOnTop(AlwaysOnTop mode) override;
  void Close(DialogEnd end) override;

  FileDialogs& fileDialogs_;
  std::array<HWND, kToolCount> boxes_{};  // by Tool
  HWND jobs_ = nullptr;
  std::unique_ptr<Win32FormView> formView_;
  std::unique_ptr<LocationsPresenter> presenter_;
};

// The Tag configuration dialog (frmTag): the tag method, the custom scheme, other
// options and the five field texts, over TagDialogPresenter. Constructing it is its
// load. Enter is OK, Esc and the close box Cancel. Only its width can be changed.
class TagDialog final : public ModalWindow, private TagDialogView {
 public:
  TagDialog(HWND owner, DialogOwner* dialogOwner, std::string formStateFile, TagHelpSetup help);
  ~TagDialog() override;

  TagSettings Settings() const override;
  // Settings from elsewhere (a job's cleaned texts), not saved.
  void SetSettings(const TagSettings& settings) { presenter_->SetSettings(settings); }
  const CaptionNeeds& CaptionWidths() const { return captionNeeds_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DpiChanged() override;

 private:
  void BuildControls();
  void Layout();
  void ApplySizeRule();
  void Clicked(const Control& control);

  void ShowSettings(const TagSettings& settings) override;
  void SetSchemeEditable(bool editable) override;
  void SetOptionsEditable(bool editable) override;
  void SetAlwaysOnTop(AlwaysOnTop mode) override;
  void ShowMessage(std::string_view text) override;
  void Close(DialogEnd end) override;

  CaptionNeeds captionNeeds_;
  std::unique_ptr<Win32FormView> formView_;
  std::unique_ptr<TagDialogPresenter> presenter_;
};

// The About box (frmAbout): name, version (from the program's version resource),
// author line, mail address and the logo; the name and the mail address light up under
// the mouse until it reaches the box's own background. Enter and Esc close it.
class AboutBox final : public ModalWindow, private AboutView {
 public:
  AboutBox(HWND owner, DialogOwner* dialogOwner, LinkOpener& links);
  ~AboutBox() override;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DpiChanged() override;

 private:
  void MakeFonts();
  void DeleteFonts();
  void ApplyFonts();
  void Layout();
  void SetVersionText(const std::string& text) override;
  void SetLinkLit(AboutPart part, bool lit) override;
  void OpenLink(std::string_view address) override;
  void SetAlwaysOnTop(AlwaysOnTop mode) override;
  std::optional<AboutPart> PartOf(HWND control) const;

  LinkOpener& links_;
  HFONT bold_ = nullptr;
  HFONT underlined_ = nullptr;
  HFONT boldUnderlined_ = nullptr;
  HBITMAP logo_ = nullptr;
  std::array<bool, 3> lit_{};
  std::unique_ptr<AboutPresenter> presenter_;
};

// The version in the program's version resource, as the About box shows it; none when
// the program has none.
std::optional<std::string> VersionFromResource();

struct DialogSetServices {
  FileDialogs* fileDialogs = nullptr;
  Launcher* launcher = nullptr;
  LinkOpener* links = nullptr;
};

// The main window's three dialogs, and the job settings two of them edit: read from the
// form state file, where the last OK left them, while the dialogs are closed. A dialog
// is loaded when it is shown and unloaded whenever it closes, saved by OK only; tag
// settings a job wrote back are held until the Tag configuration dialog next shows them.
class DialogSet final : public DialogOpener, public JobSettingsSource, private DialogOwner {
 public:
  DialogSet(DialogSetConfig config, DialogSetServices services);
  ~DialogSet() override;

  // The window whose "On Top" the dialogs follow and which gets the focus back.
  void SetMainWindow(DialogOwner* owner) { mainWindow_ = owner; }

  void ShowLocations(HWND owner) override;
  void ShowTagConfiguration(HWND owner) override;
  void ShowAbout(HWND owner) override;

  ToolPaths Tools() override;
  TagSettings Tags() override;
  unsigned JobCount() override;
  void SetTags(const TagSettings& tags) override;
  void UnloadAll() override;

 private:
  bool OnTopChecked() const override;
  void FocusSourceList(FocusWhen when) override;

  DialogSetConfig config_;
  DialogSetServices services_;
  DialogOwner* mainWindow_ = nullptr;
  StoredJobSettings stored_;
  LocationsDialog* locations_ = nullptr;
  TagDialog* tag_ = nullptr;
};

}  // namespace dunefold::win32
