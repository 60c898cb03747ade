/*
 * Builds the Locations dialog from the LocationsControls table and lets a LocationsPresenter drive
 * it through the LocationsView overrides below. While the controls are created, each tool's path
 * box and status label are recorded in boxes_ and statuses_ by Tool index, so the view methods
 * reach them without searching. A Win32FormView over the same controls is handed to the presenter
 * along with the form state file, the dialect and the tool lookup. HandleMessage passes every
 * change of a path box's text to the presenter, along with OK, Esc, table handlers and browse
 * clicks.
 */
#include "win32/dialogs/locations_dialog.h"

#include "forms/desktop_program.h"
#include "forms/locations_controls.h"
#include "forms/locations_rows.h"
#include "settings/job_settings_model.h"

namespace dunefold::win32 {

// Controls, tool tips, layout and centring all come before the presenter exists, so its Load finds
// a fully built window.
LocationsDialog::LocationsDialog(HWND owner, DialogOwner* dialogOwner, std::string formStateFile,
                                 Dialect dialect, FileDialogs& fileDialogs,
                                 std::string programFolder, ToolLookupFunction lookUp)
    : fileDialogs_(fileDialogs) {
  Create("DunefoldLocations", "Locations", kDialogStyle, WS_EX_DLGMODALFRAME, owner, 6000,
         kLocationsInsideHeight);
  font_ = CreateDesignedFont(dpi_);

  // Created in the table's order, which the store walks.
  std::vector<std::pair<HWND, std::string>> tips;
  for (const LocationsControl& c : LocationsControls()) {
    DWORD style = StyleOf(c.kind);
    // Labels centre their text vertically in the designed frame.
    if (c.kind == ControlKind::Label) style |= SS_CENTERIMAGE;
    // A static shows a tool tip only when it hears the mouse.
    if (c.rule.statusOf) style |= SS_NOTIFY;
    // The push-button bit is swapped for the default-button bit, keeping the rest of the kind's
    // style.
    if (c.rule.defaultButton) style = (style & ~DWORD{BS_PUSHBUTTON}) | BS_DEFPUSHBUTTON;
    const HWND control =
        Add(std::string(c.name), c.kind, WindowClassOf(c.kind),
            c.kind == ControlKind::Label ? CaptionText(c.caption) : std::string(c.caption), style,
            std::string(c.frame), c.index);
    if (!c.toolTip.empty()) tips.emplace_back(control, std::string(c.toolTip));
    // A control's rule ties it to a tool as either its path box or its status label.
    if (c.rule.pathOf) boxes_[static_cast<std::size_t>(*c.rule.pathOf)] = control;
    if (c.rule.statusOf) statuses_[static_cast<std::size_t>(*c.rule.statusOf)] = control;
  }
  // Keyboard order follows LocationsTabOrder rather than creation order.
  ArrangeForKeyboard(LocationsTabOrder());
  jobs_ = ControlHandle(kJobsControl.control);
  AddToolTips(tips);

  Layout();
  CentreOnMonitor(hwnd_, owner);

  // The form view shares controls_ and the dialog's frame sizes.
  formView_ =
      std::make_unique<Win32FormView>(hwnd_, std::string(kLocationsFormName), controls_,
                                      kDialogFrameExtraWidth, kDialogFrameExtraHeight, nullptr);
  presenter_ = std::make_unique<LocationsPresenter>(static_cast<LocationsView&>(*this), *formView_,
                                                    std::move(formStateFile), dialect, dialogOwner,
                                                    std::move(programFolder), std::move(lookUp));
  presenter_->Load();
}

// The designed places, widened where the font runs wider than the designed one.
void LocationsDialog::Layout() {
  // The status labels are measured with the widest text they show, whatever they show
  // now (after a move to another monitor, a lookup's).
  std::array<std::string, kToolCount> shown;
  // Each label's current text is saved, and the widest status text is measured in its place.
  // Example: a label showing a short status is measured as kWidestToolStatus, then gets its short
  // text back.
  for (std::size_t i = 0; i < kToolCount; ++i) {
    shown[i] = WindowText(statuses_[i]);
    SetText(statuses_[i], kWidestToolStatus);
  }
  const LocationsLayout layout =
      LayOutLocationsDialog(MeasureCaptions(controls_, LocationsCaptionedControls(), dpi_));
  for (std::size_t i = 0; i < kToolCount; ++i) SetText(statuses_[i], shown[i]);
  const SIZE outer = OuterFor(TwipsToDevice(layout.insideWidth, dpi_),
                              TwipsToDevice(kLocationsInsideHeight, dpi_));
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
  PlaceAll(LocationsPlaces(layout));
}

// The old font is freed before the one for the new DPI replaces it on every control.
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
      // Every change of a box's text, typed, pasted, browsed or loaded; none reaches
      // the presenter before it is made.
      if (HIWORD(wParam) == EN_CHANGE && presenter_ != nullptr) {
        // The command id leads to the control and its name, and the name leads to the table entry;
        // only entries with a path rule are reported.
        if (const Control* control = FindById(id)) {
          if (const LocationsControl* c = FindControl(LocationsControls(), control->name);
              c != nullptr && c->rule.pathOf)
            presenter_->PathEdited(*c->rule.pathOf);
        }
      }
      // Any other notification, such as a focus change, ends here.
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      // Enter comes as IDOK, Esc as IDCANCEL.
      if (id == IDOK) presenter_->OkClicked();
      if (id == IDCANCEL) presenter_->EscPressed();
      if (const Control* control = FindById(id)) {
        if (const LocationsControl* c = FindControl(LocationsControls(), control->name)) {
          // A button can have both a table handler and a browse rule; both then run, in that
          // order.
          if (c->handler != nullptr) ((*presenter_).*(c->handler))();
          if (c->rule.browses) presenter_->BrowseClicked(*c->rule.browses);
        }
      }
      return 0;
    }
    // The close box ends the dialog as rejected.
    case WM_CLOSE:
      Finish(DialogEnd::Rejected);
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

std::string LocationsDialog::JobsText() const { return WindowText(jobs_); }

void LocationsDialog::SetJobsText(const std::string& text) { SetText(jobs_, text); }

// The box is found by the tool's index into boxes_, as filled in the constructor.
std::string LocationsDialog::PathText(Tool tool) const {
  return WindowText(boxes_[static_cast<std::size_t>(tool)]);
}

void LocationsDialog::SetPathText(Tool tool, const std::string& text) {
  SetText(boxes_[static_cast<std::size_t>(tool)], text);
}

// The text and the tool tip change together, so the label's hover help matches what it shows.
void LocationsDialog::ShowToolStatus(Tool tool, const ToolStatus& status) {
  const HWND label = statuses_[static_cast<std::size_t>(tool)];
  SetText(label, status.text);
  SetToolTip(label, status.toolTip);
}

// The file dialog is owned by this window, so it stays modal to the dialog.
OpenDialogResult LocationsDialog::AskForToolFile(std::string_view filterText) {
  return fileDialogs_.ShowOpenDialog(hwnd_, filterText);
}

void LocationsDialog::SetAlwaysOnTop(AlwaysOnTop mode) {
  SetTopMost(hwnd_, mode == AlwaysOnTop::On);
}

void LocationsDialog::Close(DialogEnd end) { Finish(end); }

}  // namespace dunefold::win32
