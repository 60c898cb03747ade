#include "win32/dialogs/locations_dialog.h"

#include "forms/desktop_program.h"
#include "forms/locations_rows.h"
#include "settings/job_settings_model.h"

namespace dunefold::win32 {

LocationsDialog::LocationsDialog(HWND owner, DialogOwner* dialogOwner, std::string formStateFile,
                                 Dialect dialect, FileDialogs& fileDialogs)
    : fileDialogs_(fileDialogs) {
  Create("DunefoldLocations", "Locations", kDialogStyle, WS_EX_DLGMODALFRAME, owner, 6000,
         kLocationsInsideHeight);
  font_ = CreateDesignedFont(dpi_);

  // Created in keyboard order: OK, Cancel, the text boxes, then the browse buttons.
  Add("OKButton", ControlKind::Button, "BUTTON", "OK", kDialogDefaultButton);
  Add("CancelButton", ControlKind::Button, "BUTTON", "Cancel", kDialogButton);
  for (const Tool tool : kLocationsRows)
    boxes_[static_cast<std::size_t>(tool)] =
        Add(std::string(ToolPathControl(tool).control), ControlKind::Text, "EDIT", "",
            WS_TABSTOP | ES_AUTOHSCROLL);
  for (std::size_t row = 0; row < kToolCount; ++row) {
    const Tool tool = kLocationsRows[row];
    Add(LocationsBrowseNames()[row], ControlKind::Button, "BUTTON", "...", kDialogButton);
    Add(LocationsLabelNames()[row], ControlKind::Label, "STATIC", ToolName(tool),
        SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX);
  }
  // Made last, so the store walks the designed controls first.
  Add("lblJobs", ControlKind::Label, "STATIC", "Jobs",
      SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX);
  jobs_ = Add(std::string(kJobsControl.control), ControlKind::Text, "EDIT", "",
              WS_TABSTOP | ES_AUTOHSCROLL);
  Add("lblJobsNote", ControlKind::Label, "STATIC", "files or albums at once",
      SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX);
  AddToolTips({{jobs_, std::string(kJobsToolTip)}});

  Layout();
  CentreOnMonitor(hwnd_, owner);

  formView_ =
      std::make_unique<Win32FormView>(hwnd_, std::string(kLocationsFormName), controls_,
                                      kDialogFrameExtraWidth, kDialogFrameExtraHeight, nullptr);
  presenter_ = std::make_unique<LocationsPresenter>(static_cast<LocationsView&>(*this), *formView_,
                                                    std::move(formStateFile), dialect, dialogOwner);
  presenter_->Load();
}

// The designed places, widened where the font runs wider than the designed one.
void LocationsDialog::Layout() {
  const LocationsLayout layout =
      LayOutLocationsDialog(MeasureCaptions(controls_, LocationsCaptionedControls(), dpi_));
  const SIZE outer = OuterFor(TwipsToDevice(layout.insideWidth, dpi_),
                              TwipsToDevice(kLocationsInsideHeight, dpi_));
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
  PlaceAll(LocationsPlaces(layout));
}

void LocationsDialog::DpiChanged() {
  DeleteObject(font_);
  font_ = CreateDesignedFont(dpi_);
  SetFonts(font_);
  Layout();
}

LRESULT LocationsDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      // Enter comes as IDOK, Esc as IDCANCEL.
      if (id == IDOK) presenter_->OkClicked();
      if (id == IDCANCEL) presenter_->EscPressed();
      if (const Control* control = FindById(id)) {
        if (control->name == "OKButton") presenter_->OkClicked();
        if (control->name == "CancelButton") presenter_->CancelClicked();
        for (std::size_t row = 0; row < kToolCount; ++row)
          if (control->name == LocationsBrowseNames()[row])
            presenter_->BrowseClicked(kLocationsRows[row]);
      }
      return 0;
    }
    case WM_CLOSE:
      Finish(DialogEnd::Rejected);
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

std::string LocationsDialog::JobsText() const { return WindowText(jobs_); }

void LocationsDialog::SetJobsText(const std::string& text) { SetText(jobs_, text); }

std::string LocationsDialog::PathText(Tool tool) const {
  return WindowText(boxes_[static_cast<std::size_t>(tool)]);
}

void LocationsDialog::SetPathText(Tool tool, const std::string& text) {
  SetText(boxes_[static_cast<std::size_t>(tool)], text);
}

OpenDialogResult LocationsDialog::AskForToolFile(std::string_view filterText) {
  return fileDialogs_.ShowOpenDialog(hwnd_, filterText);
}

void LocationsDialog::SetAlwaysOnTop(AlwaysOnTop mode) {
  SetTopMost(hwnd_, mode == AlwaysOnTop::On);
}

void LocationsDialog::Close(DialogEnd end) { Finish(end); }

}  // namespace dunefold::win32
