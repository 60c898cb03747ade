/*
 * Builds the Tag configuration window from the shared control table and sizes it from measured
 * captions. It then creates the form view, which reports clicks to Clicked, and then the
 * presenter, whose Load restores saved state; that order lets each piece find the ones it needs.
 * The presenter answers through the view overrides, which find each control by its SavedControl
 * name, and through Close, which ends ShowModal.
 */
#include "win32/dialogs/tag_dialog.h"

// clang-format off
#include <windows.h>
// clang-format on

#include <iterator>

#include "forms/desktop_program.h"
#include "forms/tag_dialog_controls.h"
#include "forms/tag_dialog_rules.h"
#include "settings/job_settings_model.h"
#include "win32/win32_services.h"

namespace dunefold::win32 {

namespace {
std::string Std(std::string_view text) { return std::string(text); }
}  // namespace

TagDialog::TagDialog(HWND owner, DialogOwner* dialogOwner, std::string formStateFile,
                     TagHelpSetup help) {
  // The first size is the least designed width and the fixed height, each less the frame's extra;
  // Layout may widen it once captions are measured.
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
  // The presenter sees this window only through TagDialogView and needs the form view, so it is
  // made last.
  presenter_ =
      std::make_unique<TagDialogPresenter>(static_cast<TagDialogView&>(*this), *formView_,
                                           std::move(formStateFile), std::move(help), dialogOwner);
  // Restoring an option button tells the window as a click does: the scheme rule runs.
  presenter_->Load();
}

TagDialog::~TagDialog() = default;

// Controls are created in the order of the dialog's table, which is the order the form
// state store walks and keys them. The marked letters are the Alt keys.
void TagDialog::BuildControls() {
  // Each table row gives one control; its style starts from its kind and gains centring for
  // labels, a group start, or the default push button in place of the plain one.
  for (const TagDialogControl& c : TagDialogControls(Dialect::Batch)) {
    DWORD style = StyleOf(c.kind);
    if (c.kind == ControlKind::Label) style |= SS_CENTERIMAGE;
    if (c.rule.startsGroup) style |= WS_GROUP;
    if (c.rule.defaultButton) style = (style & ~DWORD{BS_PUSHBUTTON}) | BS_DEFPUSHBUTTON;
    const std::string caption =
        c.kind == ControlKind::Label ? CaptionText(c.caption) : std::string(c.caption);
    const HWND control =
        Add(Std(c.name), c.kind, WindowClassOf(c.kind), caption, style, Std(c.frame), c.index);
    // The temporary string lasts until SendMessageA returns, which is enough because the combo box
    // keeps its own copy of each item.
    if (c.kind == ControlKind::Combo)
      for (const std::string_view name : kGenreNames)
        SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Std(name).c_str()));
  }

  ArrangeForKeyboard(TagDialogTabOrder());

  std::vector<std::pair<HWND, std::string>> tips;
  for (const TagDialogControl& c : TagDialogControls(Dialect::Batch))
    if (!c.toolTip.empty()) tips.emplace_back(ControlHandle(c.name), std::string(c.toolTip));
  AddToolTips(tips);
}

void TagDialog::Layout() {
  captionNeeds_ = MeasureCaptions(controls_, TagDialogCaptionedControls(), dpi_);
  const double least = LayOutTagDialog(0, captionNeeds_).minWidth;
  RECT inside{};
  GetClientRect(hwnd_, &inside);
  // Takes the larger of the current client width and the least one: a dialog already wider keeps
  // its width, one too narrow grows, and the height stays fixed.
  const SIZE outer = OuterFor(
      std::max(static_cast<int>(inside.right), TwipsToDevice(least - kDialogFrameExtraWidth, dpi_)),
      TwipsToDevice(kTagDialogHeight - kDialogFrameExtraHeight, dpi_));
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
  // Run here too, so the controls take the new measures even when the window's size did not
  // change.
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
  // The client width goes back from device units to the layout's units and gains the frame's
  // extra, giving the outer width the layout works from.
  PlaceAll(TagDialogPlaces(
      LayOutTagDialog(DeviceToTwips(inside.right, dpi_) + kDialogFrameExtraWidth, captionNeeds_)));
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// A button pressed, or an option or check box set as a click would: the table's
// handler; an option button's only when it is chosen.
void TagDialog::Clicked(const Control& control) {
  // Clicks reported before the presenter exists are dropped.
  if (!presenter_) return;
  const TagDialogControl* c = FindControl(TagDialogControls(Dialect::Batch), control.name);
  if (c == nullptr || c->handler == nullptr) return;
  // Only an option that is now checked calls its handler; an unchecked one does nothing.
  if (c->kind == ControlKind::Option && !Checked(control.hwnd)) return;
  ((*presenter_).*(c->handler))();
}

LRESULT TagDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      const int id = LOWORD(wParam);
      // Enter arrives as IDOK and Esc as IDCANCEL, and each is sent to the presenter before any
      // control with that id is looked up.
      if (id == IDOK && presenter_) presenter_->OkClicked();
      if (id == IDCANCEL && presenter_) presenter_->EscPressed();
      if (const Control* control = FindById(id)) Clicked(*control);
      return 0;
    }
    case WM_CLOSE:
      // The close box rejects directly, without asking the presenter.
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
      // The largest height equals the least one, so the height cannot be dragged.
      info->ptMaxTrackSize.y = least.cy;
      return 0;
    }
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

bool TagDialog::IsOn(const SavedControl& control) const {
  // The view overrides reach each control by the name in its SavedControl.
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
