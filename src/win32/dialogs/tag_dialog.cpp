#include "win32/dialogs/tag_dialog.h"

// clang-format off
#include <windows.h>
// clang-format on

#include <iterator>

#include "forms/desktop_program.h"
#include "forms/tag_dialog_rules.h"
#include "settings/job_settings_model.h"
#include "win32/win32_services.h"

namespace dunefold::win32 {

namespace {
std::string Std(std::string_view text) { return std::string(text); }
}  // namespace

TagDialog::TagDialog(HWND owner, DialogOwner* dialogOwner, std::string formStateFile,
                     TagHelpSetup help) {
  Create("DunefoldTag", "Tag configuration", kDialogStyle | WS_THICKFRAME, WS_EX_DLGMODALFRAME,
         owner, kTagDialogMinWidth - kDialogFrameExtraWidth,
         kTagDialogHeight - kDialogFrameExtraHeight);
  font_ = CreateDesignedFont(dpi_);
  BuildControls();
  // Captions wider than their designed room (another font than the designed one) widen
  // it, and the dialog's least width with it.
  Layout();
  CentreOnMonitor(hwnd_, owner);

  formView_ = std::make_unique<Win32FormView>(hwnd_, std::string(kTagFormName), controls_,
                                              kDialogFrameExtraWidth, kDialogFrameExtraHeight,
                                              [this](const Control& control) { Clicked(control); });
  presenter_ =
      std::make_unique<TagDialogPresenter>(static_cast<TagDialogView&>(*this), *formView_,
                                           std::move(formStateFile), std::move(help), dialogOwner);
  // Restoring an option button tells the window as a click does: the scheme rule runs.
  presenter_->Load();
}

TagDialog::~TagDialog() = default;

// Controls are created in the order the form state store walks and keys them. The
// marked letters are the Alt keys.
void TagDialog::BuildControls() {
  Add("Frame2", ControlKind::Frame, "BUTTON", "Method", BS_GROUPBOX);
  Add(Std(kTagAutoControl.control), ControlKind::Option, "BUTTON", "&Auto detect filename scheme",
      WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, "Frame2");
  Add(Std(kTagCustomControl.control), ControlKind::Option, "BUTTON",
      "C&ustom filename scheme:", WS_TABSTOP | BS_AUTORADIOBUTTON, "Frame2");
  Add(Std(kSchemeControl.control), ControlKind::Text, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL,
      "Frame2");
  Add(Std(kTagCopyControl.control), ControlKind::Option, "BUTTON", "Co&py tags from source files",
      WS_TABSTOP | BS_AUTORADIOBUTTON, "Frame2");
  Add(Std(kOtherOptionsWantedControl.control), ControlKind::CheckBox, "BUTTON",
      "&Other tag.exe options:", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, "Frame2");
  Add(Std(kOtherOptionsControl.control), ControlKind::Text, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL,
      "Frame2");

  Add("Frame1", ControlKind::Frame, "BUTTON", "", BS_GROUPBOX);
  const SavedControl fields[] = {kArtistControl, kAlbumControl, kYearControl, kGenreControl,
                                 kCommentControl};
  const char* labels[] = {"Artist:", "Album:", "Year:", "Genre:", "Comment:"};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    Add("Label" + std::to_string(i + 1), ControlKind::Label, "STATIC", labels[i],
        SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX, "Frame1");
    if (fields[i].type == SavedType::ComboBox) {
      const HWND genre = Add(Std(fields[i].control), ControlKind::Combo, "COMBOBOX", "",
                             WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, "Frame1");
      for (const std::string_view name : kGenreNames)
        SendMessageA(genre, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Std(name).c_str()));
    } else {
      Add(Std(fields[i].control), ControlKind::Text, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL,
          "Frame1");
    }
  }
  Add("cmdClear", ControlKind::Button, "BUTTON", "Clear all &fields", kDialogButton, "Frame1");
  Add("cmdTagHelp", ControlKind::Button, "BUTTON", "Tag.exe &help", kDialogButton, "Frame1");
  Add("cmdOK", ControlKind::Button, "BUTTON", "OK", kDialogDefaultButton | WS_GROUP);
  Add("cmdCancel", ControlKind::Button, "BUTTON", "Cancel", kDialogButton);

  ArrangeForKeyboard(TagDialogTabOrder());

  AddToolTips({{ControlHandle(kTagCustomControl.control), std::string(kSchemeToolTip)},
               {ControlHandle(kSchemeControl.control), std::string(kSchemeToolTip)}});
}

void TagDialog::Layout() {
  captionNeeds_ = MeasureCaptions(controls_, TagDialogCaptionedControls(), dpi_);
  const double least = LayOutTagDialog(0, captionNeeds_).minWidth;
  RECT inside{};
  GetClientRect(hwnd_, &inside);
  const SIZE outer = OuterFor(
      std::max(static_cast<int>(inside.right), TwipsToDevice(least - kDialogFrameExtraWidth, dpi_)),
      TwipsToDevice(kTagDialogHeight - kDialogFrameExtraHeight, dpi_));
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
  ApplySizeRule();
}

void TagDialog::DpiChanged() {
  DeleteObject(font_);
  font_ = CreateDesignedFont(dpi_);
  SetFonts(font_);
  Layout();
}

void TagDialog::ApplySizeRule() {
  RECT inside{};
  GetClientRect(hwnd_, &inside);
  PlaceAll(TagDialogPlaces(
      LayOutTagDialog(DeviceToTwips(inside.right, dpi_) + kDialogFrameExtraWidth, captionNeeds_)));
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TagDialog::Clicked(const Control& control) {
  if (!presenter_) return;
  const std::string_view name = control.name;
  if (name == kTagAutoControl.control && Checked(control.hwnd))
    presenter_->MethodChosen(TagMethod::Auto);
  if (name == kTagCustomControl.control && Checked(control.hwnd))
    presenter_->MethodChosen(TagMethod::Custom);
  if (name == kTagCopyControl.control && Checked(control.hwnd))
    presenter_->MethodChosen(TagMethod::Copy);
  if (name == kOtherOptionsWantedControl.control) presenter_->OtherOptionsClicked();
  if (name == "cmdClear") presenter_->ClearClicked();
  if (name == "cmdTagHelp") presenter_->HelpClicked();
  if (name == "cmdOK") presenter_->OkClicked();
  if (name == "cmdCancel") presenter_->CancelClicked();
}

LRESULT TagDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      const int id = LOWORD(wParam);
      if (id == IDOK && presenter_) presenter_->OkClicked();
      if (id == IDCANCEL && presenter_) presenter_->EscPressed();
      if (const Control* control = FindById(id)) Clicked(*control);
      return 0;
    }
    case WM_CLOSE:
      Finish(DialogEnd::Rejected);
      return 0;
    case WM_SIZE:
      ApplySizeRule();
      return 0;
    case WM_GETMINMAXINFO: {
      // Only the width can be changed, down to the least the captions allow.
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      const SIZE least = OuterFor(
          TwipsToDevice(LayOutTagDialog(0, captionNeeds_).minWidth - kDialogFrameExtraWidth, dpi_),
          TwipsToDevice(kTagDialogHeight - kDialogFrameExtraHeight, dpi_));
      info->ptMinTrackSize = {least.cx, least.cy};
      info->ptMaxTrackSize.y = least.cy;
      return 0;
    }
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

bool TagDialog::IsOn(const SavedControl& control) const {
  return Checked(ControlHandle(control.control));
}

void TagDialog::SetOn(const SavedControl& control, bool on) {
  SetChecked(ControlHandle(control.control), on);
}

std::string TagDialog::TextOf(const SavedControl& control) const {
  return WindowText(ControlHandle(control.control));
}

void TagDialog::SetTextOf(const SavedControl& control, const std::string& text) {
  SetText(ControlHandle(control.control), text);
}

void TagDialog::SetSchemeEditable(bool editable) {
  EnableWindow(ControlHandle(kSchemeControl.control), editable ? TRUE : FALSE);
}

void TagDialog::SetOptionsEditable(bool editable) {
  EnableWindow(ControlHandle(kOtherOptionsControl.control), editable ? TRUE : FALSE);
}

void TagDialog::SetAlwaysOnTop(AlwaysOnTop mode) { SetTopMost(hwnd_, mode == AlwaysOnTop::On); }

void TagDialog::ShowMessage(std::string_view text) { ShowProgramMessage(hwnd_, text); }

void TagDialog::Close(DialogEnd end) { Finish(end); }

}  // namespace dunefold::win32
