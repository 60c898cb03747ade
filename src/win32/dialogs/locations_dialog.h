#pragma once

// clang-format off
#include <windows.h>
// clang-format on

#include <array>
#include <memory>
#include <string>

#include "common/host.h"
#include "forms/locations_presenter.h"
#include "win32/dialogs/modal_window.h"
#include "win32/win32_form_view.h"
#include "win32/win32_services.h"

namespace dunefold::win32 {

// The Locations dialog (dlgLocations): one text box per back-end tool with a browse
// button and a label that tells whether the tool is there, and the Jobs box, over
// LocationsPresenter. Tools are looked up from the program folder with `lookUp`.
// Constructing it is its load. Enter is OK; Esc does nothing; the close box closes
// without saving.
class LocationsDialog final : public ModalWindow, private LocationsView {
 public:
  LocationsDialog(HWND owner, DialogOwner* dialogOwner, std::string formStateFile, Dialect dialect,
                  FileDialogs& fileDialogs, std::string programFolder,
                  ToolLookupFunction lookUp = LookUpTool);
  ToolPaths Paths() const { return presenter_->Paths(); }
  unsigned JobCount() const { return presenter_->JobCount(); }
  const LocationsPresenter& Presenter() const { return *presenter_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DpiChanged() override;

 private:
  void Layout();
  std::string PathText(Tool tool) const override;
  void SetPathText(Tool tool, const std::string& text) override;
  void ShowToolStatus(Tool tool, const ToolStatus& status) override;
  std::string JobsText() const override;
  void SetJobsText(const std::string& text) override;
  OpenDialogResult AskForToolFile(std::string_view filterText) override;
  void SetAlwaysOnTop(AlwaysOnTop mode) override;
  void Close(DialogEnd end) override;

  FileDialogs& fileDialogs_;
  std::array<HWND, kToolCount> boxes_{};     // by Tool
  std::array<HWND, kToolCount> statuses_{};  // by Tool
  HWND jobs_ = nullptr;
  std::unique_ptr<Win32FormView> formView_;
  std::unique_ptr<LocationsPresenter> presenter_;
};
}  // namespace dunefold::win32
