/*
 * Builds the Locations, Tag configuration and About dialogs as native windows, and the DialogSet
 * that opens them. Each dialog creates its window and named controls, sizes itself from measured
 * captions, centres on its owner's monitor, then creates a presenter and calls Load. Clicks reach
 * the presenter through HandleMessage, and the presenter answers through the view methods and
 * Close, which ends ShowModal. DialogSet points at the open Locations or Tag dialog only while it
 * is shown, so tools, job count and tags come from the live controls then and from the stored form
 * state otherwise.
 */
#include "win32/win32_dialogs.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <iterator>

#include "forms/about_box_content.h"
#include "forms/desktop_program.h"
#include "forms/locations_rows.h"
#include "forms/tag_dialog_rules.h"
#include "settings/job_settings_model.h"
#include "win32/resources/resource_ids.h"

namespace dunefold::win32 {

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefaultButton = WS_TABSTOP | BS_DEFPUSHBUTTON;

// A box shows in the middle of its owner's monitor the first time.
void CentreOnMonitor(HWND window, HWND owner) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // With no owner the window's own monitor is used; a window on no monitor falls back to the
  // primary one.
  GetMonitorInfoA(MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTOPRIMARY),
                  &monitor);
  RECT r{};
  GetWindowRect(window, &r);
  const RECT& area = monitor.rcWork;
  // Each axis centres in the work area, which leaves out the taskbar: a work area from 0 to 1920
  // and a window 600 wide give x = (1920 - 600) / 2 = 660.
  SetWindowPos(window, nullptr, area.left + ((area.right - area.left) - (r.right - r.left)) / 2,
               area.top + ((area.bottom - area.top) - (r.bottom - r.top)) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void ModalWindow::ShowModal(HWND owner) {
  // Cleared first, so a window shown again after an earlier Finish does not count as done from the
  // start.
  done_ = false;
  RunModal(hwnd_, owner, done_);
}

void ModalWindow::Finish(DialogEnd end) {
  // The ending is stored before done_ is raised, so it is in place by the time the modal loop sees
  // the flag.
  end_ = end;
  done_ = true;
}

// ---------------------------------------------------------------------------------------
// dlgLocations

LocationsDialog::LocationsDialog(HWND owner, DialogOwner* dialogOwner, std::string formStateFile,
                                 Dialect dialect, FileDialogs& fileDialogs)
    : fileDialogs_(fileDialogs) {
  // The inside width here is only a start; Layout sets the real one from the measured captions.
  Create("DunefoldLocations", "Locations", kDialogStyle, WS_EX_DLGMODALFRAME, owner, 6000,
         kLocationsInsideHeight);
  font_ = CreateDesignedFont(dpi_);

  // Created in keyboard order: OK, Cancel, the text boxes, then the browse buttons.
  Add("OKButton", ControlKind::Button, "BUTTON", "OK", kDefaultButton);
  Add("CancelButton", ControlKind::Button, "BUTTON", "Cancel", kButton);
  // boxes_ is indexed by the Tool value, not by row, so PathText and SetPathText can go straight
  // from a tool to its box.
  for (const Tool tool : kLocationsRows)
    boxes_[static_cast<std::size_t>(tool)] =
        Add(std::string(ToolPathControl(tool).control), ControlKind::Text, "EDIT", "",
            WS_TABSTOP | ES_AUTOHSCROLL);
  for (std::size_t row = 0; row < kToolCount; ++row) {
    const Tool tool = kLocationsRows[row];
    // Row order picks the browse button's and the label's names, so LocationsBrowseNames,
    // LocationsLabelNames and kLocationsRows must list the rows alike.
    Add(LocationsBrowseNames()[row], ControlKind::Button, "BUTTON", "...", kButton);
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

  // Sizing comes before centring, so the centre is worked out from the final size.
  Layout();
  CentreOnMonitor(hwnd_, owner);

  // No click callback is given: every Locations button is handled in HandleMessage.
  formView_ =
      std::make_unique<Win32FormView>(hwnd_, std::string(kLocationsFormName), controls_,
                                      kDialogFrameExtraWidth, kDialogFrameExtraHeight, nullptr);
  presenter_ = std::make_unique<LocationsPresenter>(static_cast<LocationsView&>(*this), *formView_,
                                                    std::move(formStateFile), dialect, dialogOwner);
  // Load runs once the presenter and the form view both exist, so every control it restores is
  // already there.
  presenter_->Load();
}

// The designed places, widened where the font runs wider than the designed one.
void LocationsDialog::Layout() {
  // The layout gives an inside width in its own units; TwipsToDevice turns it into device units
  // for dpi_, and OuterFor gives the window size around it.
  const LocationsLayout layout =
      LayOutLocationsDialog(MeasureCaptions(controls_, LocationsCaptionedControls(), dpi_));
  const SIZE outer = OuterFor(TwipsToDevice(layout.insideWidth, dpi_),
                              TwipsToDevice(kLocationsInsideHeight, dpi_));
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
  PlaceAll(LocationsPlaces(layout));
}

void LocationsDialog::DpiChanged() {
  // The font is remade for the new dpi_ and applied again before Layout measures the captions.
  DeleteObject(font_);
  font_ = CreateDesignedFont(dpi_);
  SetFonts(font_);
  Layout();
}

LRESULT LocationsDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Other notifications, such as those of the text boxes, are ignored.
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      // Enter comes as IDOK; no button is bound to Esc, so the dialog stays open.
      if (id == IDOK) presenter_->OkClicked();
      // Named buttons are told apart by name; each browse button maps, through its row, to the
      // tool it picks a file for.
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
      // The close box rejects the dialog without asking the presenter, even though Esc leaves it
      // open.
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

// ---------------------------------------------------------------------------------------
// frmTag

namespace {
std::string Std(std::string_view text) { return std::string(text); }
}  // namespace

TagDialog::TagDialog(HWND owner, DialogOwner* dialogOwner, std::string formStateFile,
                     TagHelpSetup help) {
  // Starts at the least designed width and the fixed height, less the frame's extra; Layout widens
  // it where the captions need more.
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
  // Controls given "Frame2" or "Frame1" as their last argument are named as belonging to that
  // group box.
  Add("Frame2", ControlKind::Frame, "BUTTON", "Method", BS_GROUPBOX);
  // WS_GROUP on the first option and on the check box after the third bounds the radio group, so
  // the automatic radio buttons clear one another only among the three methods.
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
  // fields and labels pair by index, and the labels are named Label1 to Label5 in that order.
  const SavedControl fields[] = {kArtistControl, kAlbumControl, kYearControl, kGenreControl,
                                 kCommentControl};
  const char* labels[] = {"Artist:", "Album:", "Year:", "Genre:", "Comment:"};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    Add("Label" + std::to_string(i + 1), ControlKind::Label, "STATIC", labels[i],
        SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX, "Frame1");
    // A combo-box field becomes a drop-down combo, which takes typed text as well as the listed
    // genre names.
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
  Add("cmdClear", ControlKind::Button, "BUTTON", "Clear all &fields", kButton, "Frame1");
  Add("cmdTagHelp", ControlKind::Button, "BUTTON", "Tag.exe &help", kButton, "Frame1");
  // WS_GROUP on OK ends the frame's group of controls before the two dialog buttons.
  Add("cmdOK", ControlKind::Button, "BUTTON", "OK", kDefaultButton | WS_GROUP);
  Add("cmdCancel", ControlKind::Button, "BUTTON", "Cancel", kButton);

  ArrangeForKeyboard(TagDialogTabOrder());

  AddToolTips({{ControlHandle(kTagCustomControl.control), std::string(kSchemeToolTip)},
               {ControlHandle(kSchemeControl.control), std::string(kSchemeToolTip)}});
}

void TagDialog::Layout() {
  // Kept because ApplySizeRule and WM_GETMINMAXINFO lay out from the same measures; a layout at
  // width zero is asked only for its least width.
  captionNeeds_ = MeasureCaptions(controls_, TagDialogCaptionedControls(), dpi_);
  const double least = LayOutTagDialog(0, captionNeeds_).minWidth;
  RECT inside{};
  GetClientRect(hwnd_, &inside);
  // A dialog already wide enough keeps its width and one too narrow grows to the least width; the
  // height stays fixed.
  const SIZE outer = OuterFor(
      std::max(static_cast<int>(inside.right), TwipsToDevice(least - kDialogFrameExtraWidth, dpi_)),
      TwipsToDevice(kTagDialogHeight - kDialogFrameExtraHeight, dpi_));
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
  // Run here too, so the controls take the new measures even when the size did not change.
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
  // Each option reports its method only while it is checked.
  if (name == kTagAutoControl.control && Checked(control.hwnd))
    presenter_->MethodChosen(TagMethod::Auto);
  if (name == kTagCustomControl.control && Checked(control.hwnd))
    presenter_->MethodChosen(TagMethod::Custom);
  if (name == kTagCopyControl.control && Checked(control.hwnd))
    presenter_->MethodChosen(TagMethod::Copy);
  // The check box reports every click, whether it is now checked or not.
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
      // Enter is OK; Esc is the Cancel button, focus step included.
      if (id == IDOK && presenter_) presenter_->OkClicked();
      if (id == IDCANCEL && presenter_) presenter_->CancelClicked();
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

TagSettings TagDialog::Settings() const {
  TagSettings settings;
  // The method is the first checked of Auto, Custom and Copy, in that order; with none checked it
  // is None.
  if (Checked(ControlHandle(kTagAutoControl.control)))
    settings.method = TagMethod::Auto;
  else if (Checked(ControlHandle(kTagCustomControl.control)))
    settings.method = TagMethod::Custom;
  else if (Checked(ControlHandle(kTagCopyControl.control)))
    settings.method = TagMethod::Copy;
  else
    settings.method = TagMethod::None;
  settings.scheme = WindowText(ControlHandle(kSchemeControl.control));
  settings.otherOptionsWanted = Checked(ControlHandle(kOtherOptionsWantedControl.control));
  settings.otherOptions = WindowText(ControlHandle(kOtherOptionsControl.control));
  settings.album = WindowText(ControlHandle(kAlbumControl.control));
  settings.artist = WindowText(ControlHandle(kArtistControl.control));
  settings.year = WindowText(ControlHandle(kYearControl.control));
  settings.genre = WindowText(ControlHandle(kGenreControl.control));
  settings.comment = WindowText(ControlHandle(kCommentControl.control));
  return settings;
}

void TagDialog::ShowSettings(const TagSettings& settings) {
  const std::pair<const SavedControl*, TagMethod> options[] = {
      {&kTagAutoControl, TagMethod::Auto},
      {&kTagCustomControl, TagMethod::Custom},
      {&kTagCopyControl, TagMethod::Copy}};
  // chosenNow turns true only when an option goes from unchecked to checked. Showing Custom while
  // Auto is checked sets it; showing the method already checked, or None, leaves it false.
  bool chosenNow = false;
  for (const auto& [control, method] : options) {
    const HWND option = ControlHandle(control->control);
    const bool on = settings.method == method;
    chosenNow = chosenNow || (on && !Checked(option));
    SetChecked(option, on);
  }
  // The texts are set before the method is reported, so the presenter finds them already in place.
  SetText(ControlHandle(kSchemeControl.control), settings.scheme);
  SetChecked(ControlHandle(kOtherOptionsWantedControl.control), settings.otherOptionsWanted);
  SetText(ControlHandle(kOtherOptionsControl.control), settings.otherOptions);
  SetText(ControlHandle(kAlbumControl.control), settings.album);
  SetText(ControlHandle(kArtistControl.control), settings.artist);
  SetText(ControlHandle(kYearControl.control), settings.year);
  SetText(ControlHandle(kGenreControl.control), settings.genre);
  SetText(ControlHandle(kCommentControl.control), settings.comment);
  // Choosing an option reports back as a click does.
  if (chosenNow && presenter_) presenter_->MethodChosen(settings.method);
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

// ---------------------------------------------------------------------------------------
// frmAbout

std::optional<std::string> VersionFromResource() {
  // Gets the running program's own path in a MAX_PATH buffer; if that fails, no version is read.
  char path[MAX_PATH] = {};
  if (GetModuleFileNameA(nullptr, path, MAX_PATH) == 0) return std::nullopt;
  DWORD ignored = 0;
  // A size of zero means there is no version resource, and the caller falls back to its built-in
  // text.
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return std::nullopt;
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path, 0, size, data.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  // The root block gives the fixed file information; a block shorter than that structure counts as
  // none.
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) ||
      info == nullptr || length < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  // Major, minor and build come from the high and low words: a dwFileVersionMS of 0x00020005 and a
  // dwFileVersionLS of 0x00070000 give 2, 5 and 7. The last word is not used.
  return AboutVersionText(static_cast<int>(HIWORD(info->dwFileVersionMS)),
                          static_cast<int>(LOWORD(info->dwFileVersionMS)),
                          static_cast<int>(HIWORD(info->dwFileVersionLS)));
}

AboutBox::AboutBox(HWND owner, DialogOwner* dialogOwner, LinkOpener& links) : links_(links) {
  // The inside width here is only a start; Layout sets the real one.
  Create("DunefoldAbout", "About", kDialogStyle, WS_EX_DLGMODALFRAME, owner, 3360,
         kAboutInsideHeight);
  MakeFonts();
  const HWND picture =
      Add("Picture1", ControlKind::Label, "STATIC", "", SS_BITMAP | SS_NOTIFY | SS_REALSIZECONTROL);
  const DWORD label = SS_LEFTNOWORDWRAP | SS_NOTIFY | SS_NOPREFIX;
  // The three description labels share one name and are told apart by index. PartOf turns that
  // index into an AboutPart, so the index order must match the parts.
  Add("lblDescription", ControlKind::Label, "STATIC", "by " + Std(kAuthorName), label, {}, 0);
  Add("lblDescription", ControlKind::Label, "STATIC", kAuthorContact, label, {}, 1);
  const HWND name = Add("lblDescription", ControlKind::Label, "STATIC", "DUNEFOLD", label, {}, 2);
  Add("lblVersion", ControlKind::Label, "STATIC", "version", SS_LEFTNOWORDWRAP | SS_NOPREFIX);
  AddToolTips({{picture, std::string(kLogoToolTip)}, {name, std::string(kNameToolTip)}});
  Add("cmdOK", ControlKind::Button, "BUTTON", "OK", kDefaultButton);
  // ApplyFonts reaches the labels through controls_ from index 1, so it must run after every
  // control is made.
  ApplyFonts();

  presenter_ = std::make_unique<AboutPresenter>(static_cast<AboutView&>(*this), dialogOwner);
  // Load runs before Layout, so any text it sets, the version among them, is measured.
  presenter_->Load();
  Layout();
  SetFocus(ControlHandle("cmdOK"));
  CentreOnMonitor(hwnd_, owner);
}

AboutBox::~AboutBox() { DeleteFonts(); }

void AboutBox::DeleteFonts() {
  for (HFONT* font : {&font_, &bold_, &underlined_, &boldUnderlined_}) {
    // Each handle is nulled after deletion, so MakeFonts can call this again on a DPI change, and
    // the destructor after that, without deleting anything twice.
    if (*font != nullptr) DeleteObject(*font);
    *font = nullptr;
  }
  if (logo_ != nullptr) DeleteObject(logo_);
  logo_ = nullptr;
}

// The fonts and the logo for the window's DPI.
void AboutBox::MakeFonts() {
  DeleteFonts();
  font_ = CreateDesignedFont(dpi_);
  bold_ = CreateDesignedFont(dpi_, true);
  LOGFONTA underline{};
  // The underlined fonts copy font_'s description, so they match it in face and size; the second
  // one adds bold weight to the underline.
  GetObjectA(font_, sizeof underline, &underline);
  underline.lfUnderline = TRUE;
  underlined_ = CreateFontIndirectA(&underline);
  underline.lfWeight = FW_BOLD;
  boldUnderlined_ = CreateFontIndirectA(&underline);
  // The logo is loaded at a size scaled from 96 DPI: at 144 DPI, MulDiv gives 141 by 180.
  logo_ = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(DUNEFOLD_LOGO_ID), IMAGE_BITMAP,
                 MulDiv(94, dpi_, 96), MulDiv(120, dpi_, 96), LR_DEFAULTCOLOR));
}

// Each text in its font (the name bold, a lit link underlined), the logo in its size.
void AboutBox::ApplyFonts() {
  SetFonts(font_);
  for (std::size_t i = 0; i < lit_.size(); ++i) {
    // lit_[i] belongs to controls_[i + 1], skipping the picture at index 0. A lit link is
    // underlined, and the name part is bold, underlined as well when lit.
    HFONT font = lit_[i] ? underlined_ : font_;
    if (static_cast<AboutPart>(i) == AboutPart::Name) font = lit_[i] ? boldUnderlined_ : bold_;
    SendMessageA(controls_[i + 1].hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  const HWND picture = ControlHandle("Picture1");
  // The picture gets the logo for the current DPI and is resized to the same scaled size.
  SendMessageA(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
  SetWindowPos(picture, nullptr, 0, 0, MulDiv(94, dpi_, 96), MulDiv(120, dpi_, 96),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Texts wider than the designed box (another font than the designed one) widen it.
void AboutBox::Layout() {
  // The parts by the names the layout knows them by, as they were made.
  const std::string_view parts[] = {"picture", "author", "mail", "name", "version", "cmdOK"};
  CaptionNeeds needs;
  // Measuring starts at index 1, because the picture has no caption to measure.
  for (std::size_t i = 1; i < std::size(parts); ++i)
    needs.push_back({parts[i], CaptionNeed(controls_[i], dpi_)});
  const AboutLayout layout = LayOutAboutBox(needs);
  const SIZE outer =
      OuterFor(TwipsToDevice(layout.insideWidth, dpi_), TwipsToDevice(kAboutInsideHeight, dpi_));
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
  // Each placed part is matched by name to its index in parts, which is also its index in
  // controls_.
  for (const auto& [part, place] : AboutPlaces(layout))
    for (std::size_t i = 0; i < std::size(parts); ++i)
      if (parts[i] == part) PlaceControl(controls_[i], place, 0, 0, dpi_);
}

void AboutBox::DpiChanged() {
  MakeFonts();
  ApplyFonts();
  Layout();
}

// Only the picture and the indexed description labels have a part; the version label and OK give
// none.
std::optional<AboutPart> AboutBox::PartOf(HWND control) const {
  for (const Control& c : controls_) {
    if (c.hwnd != control) continue;
    if (c.name == "Picture1") return AboutPart::Picture;
    if (c.name == "lblDescription" && c.index) return static_cast<AboutPart>(*c.index);
  }
  return std::nullopt;
}

void AboutBox::SetVersionText(const std::string& text) {
  // The version the program's resource names, as Windows shows it in the file's
  // properties; the built-in one where there is none.
  SetText(ControlHandle("lblVersion"), VersionFromResource().value_or(text));
}

void AboutBox::SetLinkLit(AboutPart part, bool lit) {
  const auto index = static_cast<std::size_t>(part);
  // An index past lit_, or an unchanged state, returns early, so the frequent pointer messages do
  // not apply the fonts again each time.
  if (index >= lit_.size() || lit_[index] == lit) return;
  lit_[index] = lit;
  ApplyFonts();
  InvalidateRect(controls_[index + 1].hwnd, nullptr, TRUE);
}

void AboutBox::OpenLink(std::string_view address) { links_.Open(hwnd_, address); }

void AboutBox::SetAlwaysOnTop(AlwaysOnTop mode) { SetTopMost(hwnd_, mode == AlwaysOnTop::On); }

LRESULT AboutBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Enter and Esc both close the box as accepted.
      if (id == IDOK || id == IDCANCEL) Finish(DialogEnd::Accepted);
      const auto control = reinterpret_cast<HWND>(lParam);
      if (control == ControlHandle("cmdOK")) Finish(DialogEnd::Accepted);
      // Clicks on labels and the picture, which SS_NOTIFY enables, go to the presenter by part.
      if (HIWORD(wParam) == STN_CLICKED && presenter_)
        if (const auto part = PartOf(control)) presenter_->Clicked(*part);
      return 0;
    }
    case WM_SETCURSOR: {
      // The window under the mouse: the box's own background turns the links off; the
      // picture and the button leave a lit label lit.
      const auto under = reinterpret_cast<HWND>(wParam);
      // Only the client area counts; over the frame the pointer keeps its default handling.
      if (presenter_ && LOWORD(lParam) == HTCLIENT) {
        if (under == hwnd_) {
          presenter_->PointerOverBackground();
        } else if (const auto part = PartOf(under)) {
          presenter_->PointerOver(*part);
          const auto index = static_cast<std::size_t>(*part);
          // The hand shows over the picture and over any lit label; returning TRUE keeps the
          // default handling from replacing it.
          if (*part == AboutPart::Picture || (index < lit_.size() && lit_[index])) {
            SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
            return TRUE;
          }
        }
      }
      return Window::HandleMessage(message, wParam, lParam);
    }
    case WM_CTLCOLORSTATIC: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      const auto part = PartOf(reinterpret_cast<HWND>(lParam));
      // The picture is never coloured as lit; a lit label draws blue and the others draw black.
      const bool lit = part && *part != AboutPart::Picture && lit_[static_cast<std::size_t>(*part)];
      SetTextColor(dc, lit ? RGB(0, 0, 255) : RGB(0, 0, 0));
      SetBkMode(dc, TRANSPARENT);
      // GetSysColorBrush returns a brush the system owns, so nothing here deletes it.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CLOSE:
      Finish(DialogEnd::Rejected);
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

// ---------------------------------------------------------------------------------------
// The dialog set

DialogSet::DialogSet(DialogSetConfig config, DialogSetServices services)
    : config_(std::move(config)),
      services_(services),
      stored_(config_.formStateFile, config_.dialect) {}

DialogSet::~DialogSet() = default;

bool DialogSet::OnTopChecked() const {
  // Without a main window yet, the on-top box counts as unchecked.
  return mainWindow_ != nullptr && mainWindow_->OnTopChecked();
}

void DialogSet::FocusSourceList(FocusWhen when) {
  if (mainWindow_ != nullptr) mainWindow_->FocusSourceList(when);
}

void DialogSet::ShowLocations(HWND owner) {
  // The dialog lives on this stack frame, so locations_ points at it only while ShowModal runs.
  LocationsDialog dialog(owner, this, config_.formStateFile, config_.dialect,
                         *services_.fileDialogs);
  locations_ = &dialog;
  dialog.ShowModal(owner);
  // OK has saved by now; whichever way it closed, the next reader gets what was saved.
  locations_ = nullptr;
}

void DialogSet::ShowTagConfiguration(HWND owner) {
  TagHelpSetup help;
  help.programFolder = config_.programFolder;
  help.dialect = config_.dialect;
  help.pauseWanted = config_.helpPauseWanted;
  help.tempFolder = config_.tempFolder;
  help.launcher = services_.launcher;
  // The tag tool's path is looked up each time help asks for it, so a Locations dialog open at
  // that moment gives its live text.
  help.tagToolPath = [this] { return Tools()[Tool::Tag]; };
  TagDialog dialog(owner, this, config_.formStateFile, std::move(help));
  // What a job wrote back since the last OK shows, as it would in a loaded dialog.
  if (stored_.HeldTags()) dialog.SetSettings(*stored_.HeldTags());
  // tag_ points at the dialog only while it is shown, so Tags and SetTags reach its controls
  // during that time.
  tag_ = &dialog;
  dialog.ShowModal(owner);
  tag_ = nullptr;
  // stored_.Drop runs however the dialog was closed, as UnloadAll does.
  stored_.Drop();
}

void DialogSet::ShowAbout(HWND owner) {
  AboutBox box(owner, this, *services_.links);
  box.ShowModal(owner);
}

unsigned DialogSet::JobCount() {
  // With the Locations dialog open, the answer is its unsaved text; otherwise it comes from the
  // stored state.
  if (locations_ != nullptr) return locations_->JobCount();
  return stored_.JobCount();
}

ToolPaths DialogSet::Tools() {
  if (locations_ != nullptr) return locations_->Paths();
  return stored_.Tools();
}

TagSettings DialogSet::Tags() {
  if (tag_ != nullptr) return tag_->Settings();
  return stored_.Tags();
}

void DialogSet::SetTags(const TagSettings& tags) {
  // Shown in the open dialog without saving; otherwise handed to the stored state.
  if (tag_ != nullptr)
    tag_->SetSettings(tags);
  else
    stored_.SetTags(tags);
}

void DialogSet::UnloadAll() { stored_.Drop(); }

}  // namespace dunefold::win32
