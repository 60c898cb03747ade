/*
 * Runs the program's main window. It builds the controls from the main window's table and hands
 * them to a form view for saved state and to MainWindowPresenter. It turns window messages into
 * presenter calls, and the presenter drives the window back through the view methods here. The
 * source list view, list_ and the cache shownStatuses_ hold the same rows in the same order; each
 * method that adds, moves, removes or clears rows keeps them aligned and then calls ShowStatuses.
 * Timers poll running jobs, folder scans and drag scrolling.
 */
#include "win32/win32_main_window.h"

// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
// clang-format on

#include <algorithm>
#include <utility>

#include "forms/desktop_program.h"
#include "forms/main_window_controls.h"
#include "settings/job_settings_model.h"

namespace dunefold::win32 {

namespace {

constexpr const char* kMainClass = "DunefoldMainWindow";
// Set on the output folder box: the procedure it had before the window took its clicks.
constexpr const char* kOldProcedure = "DunefoldOldProcedure";
// Set on the output folder box: the main window's handle, to which its procedure posts the click.
constexpr const char* kOwnerWindow = "DunefoldOwner";

// Only a click takes the placeholder out of the output folder box; moving in with the
// keyboard leaves it. The box tells its window of a click with this message.
constexpr UINT kOutputFolderClicked = WM_APP + 1;

// The box handles the message first, so the button-up has placed the caret and taken the focus.
// The click is posted rather than sent, so the presenter runs only after the box has finished its
// own work.
LRESULT CALLBACK OutputFolderProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto old = reinterpret_cast<WNDPROC>(GetPropA(box, kOldProcedure));
  const LRESULT result = CallWindowProcA(old, box, message, wParam, lParam);
  if (message == WM_LBUTTONUP)
    PostMessageA(static_cast<HWND>(GetPropA(box, kOwnerWindow)), kOutputFolderClicked, 0, 0);
  return result;
}

// Alt+Up and Alt+Down in the source list (wParam: the RowStep).
constexpr UINT kRowsStepped = WM_APP + 2;

// Timer ids must differ, since WM_TIMER tells the three polls apart only by these numbers.
constexpr UINT_PTR kJobTimer = 1;
constexpr UINT_PTR kScanTimer = 2;
// While rows are dragged: the list scrolls when the mouse is near its top or bottom.
constexpr UINT_PTR kDragScrollTimer = 3;
constexpr UINT kDragScrollMilliseconds = 80;
constexpr UINT_PTR kListSubclass = 1;
// Polls of a folder scan before its window shows: a quick scan shows none.
constexpr int kScanQuietPolls = 4;
// The one icon the window puts in the notification area.
constexpr UINT kJobNoticeId = 1;

}  // namespace

// The order matters. The controls must exist and be measured before the form view copies their
// list, and the form view must exist before the presenter that takes it.
MainWindow::MainWindow(std::string programFolder, MainWindowServices services)
    : services_(std::move(services)) {
  Create(kMainClass, std::string(kProgramTitle), WS_OVERLAPPEDWINDOW, 0, nullptr,
         kDesignClientWidth, kDesignClientHeight, ProgramIcon(32));
  SendMessageA(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ProgramIcon(16)));
  MakeFonts();
  BuildControls();
  MeasureAndLimit();
  DragAcceptFiles(hwnd_, TRUE);

  // Check-box and option clicks raised by the form state store come back through Clicked, which
  // ignores them until presenter_ is set.
  formView_ = std::make_unique<Win32FormView>(hwnd_, std::string(kMainFormName), controls_,
                                              kFrameExtraWidth, kFrameExtraHeight,
                                              [this](const Control& control) { Clicked(control); });
  MainWindowSetup setup;
  setup.programFolder = std::move(programFolder);
  setup.dialect = Dialect::Batch;
  setup.pauseWanted = DesktopPauseWanted();
  setup.launcher = services_.launcher;
  setup.jobStillRuns = services_.jobStillRuns;
  setup.jobRows = static_cast<JobRowsView*>(this);
  setup.lookUpTool = services_.lookUpTool;
  presenter_ = std::make_unique<MainWindowPresenter>(
      static_cast<MainWindowView&>(*this), *formView_, *services_.jobSettings, std::move(setup));
  // Load runs with every control and the form view in place; the layout then fits whatever size
  // the window has after it.
  presenter_->Load();
  ApplyLayout();
}

// When WM_NCDESTROY has already run, hwnd_ is null and the window is not destroyed a second time.
MainWindow::~MainWindow() {
  if (hwnd_ != nullptr) {
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  for (HFONT font : {bold_, courier_, times_})
    if (font != nullptr) DeleteObject(font);
}

// Every control first gets the designed font; then the controls the table marks as bold, Courier
// or Times get their own face.
void MainWindow::ApplyFonts() {
  SetFonts(font_);
  for (const MainWindowControl& c : MainWindowControls()) {
    HFONT face = nullptr;
    if (c.face == CaptionFace::Bold) face = bold_;
    if (c.face == CaptionFace::Courier) face = courier_;
    if (c.face == CaptionFace::Times) face = times_;
    if (face != nullptr)
      SendMessageA(ControlHandle(c.name), WM_SETFONT, reinterpret_cast<WPARAM>(face), TRUE);
  }
}

// The fonts must be remade before captions are measured, since the caption widths and the minimum
// size depend on the new fonts.
void MainWindow::DpiChanged() {
  MakeFonts();
  ApplyFonts();
  MeasureAndLimit();
  ApplyLayout();
}

// The old fonts are deleted before the new ones exist, so controls hold deleted handles until
// ApplyFonts runs; DpiChanged calls it right after.
void MainWindow::MakeFonts() {
  for (HFONT* font : {&font_, &bold_, &courier_, &times_})
    if (*font != nullptr) DeleteObject(*font);
  font_ = CreateDesignedFont(dpi_);
  bold_ = CreateDesignedFont(dpi_, true);
  courier_ = CreateFaceFont("Courier New", 9.75, dpi_);
  times_ = CreateFaceFont("Times New Roman", 9, dpi_);
}

// Controls are created in the order of the window's table, which is the order in which
// the form state store walks them and writes their keys. The marked letters of the
// captions are the Alt keys.
void MainWindow::BuildControls() {
  // Label captions pass through CaptionText; other controls keep the caption exactly as the table
  // gives it.
  for (const MainWindowControl& c : MainWindowControls()) {
    const std::string caption =
        c.kind == ControlKind::Label ? CaptionText(c.caption) : std::string(c.caption);
    Add(std::string(c.name), c.kind, WindowClassOf(c.kind), caption, StyleOf(c.kind),
        std::string(c.frame), c.index);
  }
  // Not a saved control: it tells how the last job went, and shows once a job started.
  status_ = Add("lblStatus", ControlKind::Label, "STATIC", "",
                StyleOf(ControlKind::Label) | SS_ENDELLIPSIS | SS_CENTERIMAGE);
  ShowWindow(status_, SW_HIDE);
  // The progress bar is created without WS_VISIBLE and at zero size. ShowJobProgress shows it, and
  // the layout gives it its place.
  progress_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD, 0, 0, 0, 0, hwnd_, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  listView_ = ControlHandle(kSourceListName);
  // The status column, inserted while a row has a status, is no saved column.
  SetPropA(listView_, kSavedColumnsProp, reinterpret_cast<HANDLE>(1));
  // A row's tool tip tells its folder (LVN_GETINFOTIP).
  SendMessageA(listView_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP,
               LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  // Alt and an arrow reach a control as a system key, which the list itself ignores.
  SetWindowSubclass(listView_, &MainWindow::ListProcedure, kListSubclass,
                    reinterpret_cast<DWORD_PTR>(this));
  // The width of 100 is only a start; FitLastColumn sets the real width on every layout.
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<char*>("Files");
  column.cx = 100;
  SendMessageA(listView_, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  const HWND path = ControlHandle(kOutputFolderControl.control);

  ApplyFonts();

  // Both properties must be on the box before OutputFolderProcedure runs, since it reads them on
  // every message.
  SetPropA(path, kOwnerWindow, hwnd_);
  SetPropA(path, kOldProcedure,
           reinterpret_cast<HANDLE>(SetWindowLongPtrA(
               path, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OutputFolderProcedure))));

  ArrangeForKeyboard(MainWindowTabOrder());

  std::vector<std::pair<HWND, std::string>> tips;
  for (const auto& [name, tip] : MainWindowToolTips())
    tips.emplace_back(ControlHandle(name), std::string(tip));
  AddToolTips(tips);
}

// Captions wider than their designed room (another font than the designed one) grow
// it, and the window with them; the layout rules keep the outer size at its minimum.
void MainWindow::MeasureAndLimit() {
  // The window only grows here, never shrinks. Example: with a current inside width of 600 pixels
  // and a minimum that converts to 640, the inside becomes 640. The height also keeps room for the
  // status line.
  captionNeeds_ = MeasureCaptions(controls_, MainWindowCaptionedControls(), dpi_);
  minimum_ = LayOutMainWindow({kMinOuterWidth, kMinOuterHeight}, captionNeeds_).minimum;
  RECT inside{};
  GetClientRect(hwnd_, &inside);
  const int width = std::max(static_cast<int>(inside.right),
                             TwipsToDevice(minimum_.width - kFrameExtraWidth, dpi_));
  const int height =
      std::max(static_cast<int>(inside.bottom),
               TwipsToDevice(minimum_.height - kFrameExtraHeight, dpi_) + statusLine_);
  const SIZE outer = OuterFor(width, height);
  SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The state comes from Load through the form view, which held it while the window was hidden.
void MainWindow::Show() {
  switch (formView_->PendingState()) {
    case WindowState::Maximised:
      ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
      break;
    case WindowState::Minimised:
      ShowWindow(hwnd_, SW_SHOWMINIMIZED);
      break;
    case WindowState::Normal:
      ShowWindow(hwnd_, SW_SHOWNORMAL);
      break;
  }
  UpdateWindow(hwnd_);
  SetFocus(listView_);
}

// A minimised window has an empty client area, so laying it out would squeeze every control. It is
// skipped, and WM_SIZE lays it out again on restore.
void MainWindow::ApplyLayout() {
  if (hwnd_ == nullptr || IsIconic(hwnd_)) return;
  RECT inside{};
  GetClientRect(hwnd_, &inside);
  // The layout rules see the window without the status line below it.
  const OuterSize outer =
      ClampToMinimum({DeviceToTwips(inside.right, dpi_) + kFrameExtraWidth,
                      DeviceToTwips(DesignedInsideHeight(), dpi_) + kFrameExtraHeight},
                     minimum_);
  // The status line takes the strip below the designed area; the progress bar is placed only while
  // it is visible.
  if (statusLine_ > 0) {
    const bool barShown = IsWindowVisible(progress_) != FALSE;
    const StatusLinePlaces line =
        PlaceStatusLine(inside.right, inside.bottom, statusLine_, barShown,
                        [this](double twips) { return TwipsToDevice(twips, dpi_); });
    const auto place = [](HWND control, const DeviceRect& r) {
      SetWindowPos(control, nullptr, r.left, r.top, r.width, r.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    };
    if (barShown) place(progress_, line.bar);
    place(status_, line.text);
  }
  PlaceAll(LayOutMainWindow(outer, captionNeeds_).places);
  FitLastColumn();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// This is the client height minus the status line, which is the height the designed layout works
// with.
int MainWindow::DesignedInsideHeight() const {
  RECT inside{};
  GetClientRect(hwnd_, &inside);
  return static_cast<int>(inside.bottom) - statusLine_;
}

// Calling this again only restarts the same timer id. WM_TIMER kills the timer when the presenter
// stops watching jobs.
void MainWindow::FollowJobs() { SetTimer(hwnd_, kJobTimer, kJobPollMilliseconds, nullptr); }

void MainWindow::ShowDialog(MainWindowDialog dialog) {
  switch (dialog) {
    case MainWindowDialog::Locations:
      return services_.dialogs->ShowLocations(hwnd_);
    case MainWindowDialog::TagConfiguration:
      return services_.dialogs->ShowTagConfiguration(hwnd_);
    case MainWindowDialog::About:
      return services_.dialogs->ShowAbout(hwnd_);
  }
}

void MainWindow::ShowFolderScan(const FolderScanCount& count) {
  // The first poll of a scan disables the window and starts the scan timer. The counting window
  // appears only once scanPolls_ passes kScanQuietPolls: on the fifth call, since the count is
  // taken before it increases.
  if (scanPolls_++ == 0) {
    // No job starts from a half-read list, and no drop lands in it meanwhile.
    EnableWindow(hwnd_, FALSE);
    SetTimer(hwnd_, kScanTimer, kFolderScanPollMilliseconds, nullptr);
  }
  if (scanWindow_ == nullptr && scanPolls_ > kScanQuietPolls) {
    scanWindow_ =
        std::make_unique<FolderScanWindow>(hwnd_, [this] { presenter_->CancelFolderScan(); });
    ShowWindow(scanWindow_->Handle(), SW_SHOW);
  }
  if (scanWindow_ != nullptr) scanWindow_->SetText(FolderScanText(count));
}

// Resetting the poll count lets the next scan start with a quiet period again.
void MainWindow::EndFolderScan() {
  KillTimer(hwnd_, kScanTimer);
  scanPolls_ = 0;
  // The window comes back before the count goes, so that it takes the activation.
  EnableWindow(hwnd_, TRUE);
  if (scanWindow_ != nullptr) {
    SetActiveWindow(hwnd_);
    scanWindow_.reset();
  }
}

void MainWindow::ShowJobStatus(const std::string& text) {
  // The line shows what fits, ending in an ellipsis; the tool tip the whole text.
  SetText(status_, text);
  AddToolTips({{status_, text}});
  ApplyLayout();
}

// The window grows or shrinks by the change so the designed area keeps its size. Example: going
// from no line to a 24-pixel line makes the window 24 pixels taller. A maximised window keeps its
// size, so its designed area gives up the room instead.
void MainWindow::SetStatusLineRoom(double twips) {
  const int line = TwipsToDevice(twips, dpi_);
  const int change = line - statusLine_;
  statusLine_ = line;
  RECT outer{};
  GetWindowRect(hwnd_, &outer);
  if (!IsZoomed(hwnd_))
    SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + change,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(status_, line > 0 ? SW_SHOWNA : SW_HIDE);
  ApplyLayout();
}

bool MainWindow::IsActiveWindow() const { return GetActiveWindow() == hwnd_; }

// Truncation: each text is copied into its fixed array with a terminating zero, so a 300-character
// summary in the 256-character info field keeps 255 characters.
void MainWindow::NotifyDesktop(const std::string& text) {
  // The task bar button flashes until the user comes back to the window, and the
  // notification area shows the summary as a balloon under the program's icon; the
  // icon goes when the window is active again. Without a notification area the flash
  // alone tells.
  FLASHWINFO flash{};
  flash.cbSize = sizeof flash;
  flash.hwnd = hwnd_;
  flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
  FlashWindowEx(&flash);

  NOTIFYICONDATAA notice{};
  notice.cbSize = sizeof notice;
  notice.hWnd = hwnd_;
  notice.uID = kJobNoticeId;
  notice.uFlags = NIF_ICON | NIF_TIP | NIF_INFO;
  notice.hIcon = ProgramIcon(GetSystemMetrics(SM_CXSMICON));
  notice.dwInfoFlags = NIIF_INFO;
  const auto copy = [](char* to, std::size_t room, std::string_view from) {
    const std::size_t n = std::min(room - 1, from.size());
    std::copy_n(from.data(), n, to);
    to[n] = '\0';
  };
  copy(notice.szTip, sizeof notice.szTip, kProgramTitle);
  copy(notice.szInfoTitle, sizeof notice.szInfoTitle, kProgramTitle);
  copy(notice.szInfo, sizeof notice.szInfo, text);
  // Once the icon has been added, noticeShown_ stays true even if a later modify fails, so the
  // icon is still removed afterwards.
  noticeShown_ =
      Shell_NotifyIconA(noticeShown_ ? NIM_MODIFY : NIM_ADD, &notice) != FALSE || noticeShown_;
  if (notice.hIcon != nullptr) DestroyIcon(notice.hIcon);  // the shell keeps a copy
}

// Does nothing when no icon was added, so activation and destruction can both call it freely.
void MainWindow::RemoveJobNotice() {
  if (!noticeShown_) return;
  NOTIFYICONDATAA notice{};
  notice.cbSize = sizeof notice;
  notice.hWnd = hwnd_;
  notice.uID = kJobNoticeId;
  Shell_NotifyIconA(NIM_DELETE, &notice);
  noticeShown_ = false;
}

bool MainWindow::OnTopChecked() const { return Checked(ControlHandle(kOnTopControl.control)); }

// Returns without moving the focus when the caller asks only for an enabled list and the list is
// disabled.
void MainWindow::FocusSourceList(FocusWhen when) {
  if (when == FocusWhen::OnlyWhenEnabled && !IsWindowEnabled(listView_)) return;
  SetFocus(listView_);
}

// A button pressed, or a check box's state set as a click would: the table's handler.
void MainWindow::Clicked(const Control& control) {
  // Clicks raised while the presenter is still being built are dropped. Table entries without a
  // handler are ignored; the others call their presenter member through a member pointer.
  if (!presenter_) return;
  if (const MainWindowControl* c = FindControl(MainWindowControls(), control.name);
      c != nullptr && c->handler != nullptr)
    ((*presenter_).*(c->handler))();
}

// Combo selections pass the picked index, unless it is CB_ERR; typing in the combo reports a typed
// preset. When any Text-kind control loses the focus, the presenter is told the output folder was
// left.
void MainWindow::Command(const Control& control, int code) {
  switch (control.kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::ToggleButton:
      if (code == BN_CLICKED && presenter_) Clicked(control);
      break;
    case ControlKind::Combo:
      if (code == CBN_SELCHANGE && presenter_) {
        const auto index = SendMessageA(control.hwnd, CB_GETCURSEL, 0, 0);
        if (index != CB_ERR) presenter_->PresetPicked(static_cast<std::size_t>(index));
      }
      if (code == CBN_EDITCHANGE && presenter_) presenter_->PresetTyped();
      if (code == CBN_DROPDOWN) FitPresetDropDown();
      break;
    case ControlKind::Text:
      if (code == EN_KILLFOCUS && presenter_) presenter_->OutputFolderLeft();
      break;
    default:
      break;
  }
}

// The list's menu holds the option that decides how much of a dropped folder it takes.
void MainWindow::ShowListMenu(LPARAM at) {
  // The coordinates are cast to short so that positions left of or above the primary monitor stay
  // negative.
  POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  // Shift+F10 or the menu key: at the list's corner.
  if (at == -1) {
    RECT list{};
    GetWindowRect(listView_, &list);
    point = {list.left + 8, list.top + 8};
  }
  const HMENU menu = CreatePopupMenu();
  // The check mark shows subfolders_ as it is now. Picking the item passes its opposite to the
  // presenter, in WM_COMMAND.
  const UINT check = subfolders_ ? MF_CHECKED : MF_UNCHECKED;
  AppendMenuA(menu, MF_STRING | check, kIncludeSubfoldersCommand, "Include &sub-folders");
  // The choice comes back as a WM_COMMAND.
  TrackPopupMenu(menu, TPM_RIGHTBUTTON, point.x, point.y, 0, hwnd_, nullptr);
  DestroyMenu(menu);
}

// The count query uses 0xFFFFFFFF, and each path's length excludes the terminating zero, so each
// buffer gets one byte more and is then trimmed. DragFinish frees the drop before the presenter
// sees the copied paths.
void MainWindow::DropFiles(HDROP drop) {
  std::vector<std::string> paths;
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileA(drop, i, nullptr, 0);
    std::string path(length + 1, '\0');
    DragQueryFileA(drop, i, path.data(), length + 1);
    path.resize(length);
    paths.push_back(std::move(path));
  }
  DragFinish(drop);
  presenter_->Dropped(paths);
}

// WM_NCDESTROY removes the subclass and is still passed on. Alt+Up and Alt+Down count only without
// Ctrl or Shift; they are sent to the main window, which handles them at once.
LRESULT CALLBACK MainWindow::ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR self) {
  // The list takes its procedure back as it goes.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(list, &MainWindow::ListProcedure, id);
  if (message == WM_SYSKEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) &&
      (GetKeyState(VK_CONTROL) & 0x8000) == 0 && (GetKeyState(VK_SHIFT) & 0x8000) == 0) {
    const RowStep step = wParam == VK_UP ? RowStep::Up : RowStep::Down;
    SendMessageA(reinterpret_cast<MainWindow*>(self)->hwnd_, kRowsStepped,
                 static_cast<WPARAM>(step), 0);
    return 0;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

// A row outside the list gives an empty tip. The path and the failure reason are joined by a blank
// line, and the text is cut to cchTextMax − 1 characters plus the terminating zero.
void MainWindow::ShowRowTip(NMLVGETINFOTIPA& tip) const {
  if (tip.pszText == nullptr || tip.cchTextMax <= 0) return;
  // The row's whole path and, when its status has one, why it failed or cannot be used
  // (the list asks one tip a row, whatever its column); an empty text shows none.
  std::string text;
  if (tip.iItem >= 0 && static_cast<std::size_t>(tip.iItem) < list_.Count()) {
    const auto row = static_cast<std::size_t>(tip.iItem);
    text = RowToolTip(list_.At(row));
    const std::string why =
        StatusShown(list_.At(row), row < jobStatuses_.size() ? jobStatuses_[row] : RowStatus{}).tip;
    if (!why.empty()) text += (text.empty() ? "" : "\n\n") + why;
  }
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(tip.cchTextMax - 1));
  std::copy_n(text.data(), n, tip.pszText);
  tip.pszText[n] = '\0';
}

// The main window takes the capture, so the mouse moves and the button-up of the drag reach
// HandleMessage, not the list.
void MainWindow::BeginRowDrag() {
  if (SelectedSourceRows().empty()) return;
  draggingRows_ = true;
  SetCapture(hwnd_);
  SetTimer(hwnd_, kDragScrollTimer, kDragScrollMilliseconds, nullptr);
  FollowRowDrag();
}

// Returns nothing outside the list's client area, or the row under the point. Above the first row
// shown, where the header is, it returns that top row. Anywhere else it returns Count, which means
// after the last row: with 5 rows, a drop below them gives 5.
std::optional<std::size_t> MainWindow::DropRowAt(POINT screen) const {
  POINT at = screen;
  ScreenToClient(listView_, &at);
  RECT inside{};
  GetClientRect(listView_, &inside);
  if (!PtInRect(&inside, at)) return std::nullopt;
  LVHITTESTINFO hit{};
  hit.pt = at;
  const auto row = SendMessageA(listView_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (row >= 0) return static_cast<std::size_t>(row);
  // Over the column header, above the first row shown: before that row.
  const auto top = SendMessageA(listView_, LVM_GETTOPINDEX, 0, 0);
  RECT first{};
  first.left = LVIR_BOUNDS;
  if (!list_.Empty() && top >= 0 &&
      SendMessageA(listView_, LVM_GETITEMRECT, static_cast<WPARAM>(top),
                   reinterpret_cast<LPARAM>(&first)) != FALSE &&
      at.y < first.top)
    return static_cast<std::size_t>(top);
  return list_.Count();
}

// The mark index is clamped to the last row and drawn after it when the drop goes past the end:
// with 5 rows, row 5 marks row 4 with LVIM_AFTER. An empty list or a point outside the list clears
// the mark.
void MainWindow::FollowRowDrag() {
  POINT at{};
  GetCursorPos(&at);
  // The mark shows where the rows go: before the row under the mouse, or after the last.
  LVINSERTMARK mark{};
  mark.cbSize = sizeof mark;
  mark.iItem = -1;
  if (const auto row = DropRowAt(at); row && !list_.Empty()) {
    mark.iItem = static_cast<int>(std::min(*row, list_.Count() - 1));
    mark.dwFlags = *row >= list_.Count() ? LVIM_AFTER : 0;
  }
  SendMessageA(listView_, LVM_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
}

// draggingRows_ is cleared before ReleaseCapture because releasing the capture sends
// WM_CAPTURECHANGED. Its call here then returns at once instead of ending the drag twice.
void MainWindow::EndRowDrag(bool dropped) {
  if (!draggingRows_) return;
  draggingRows_ = false;
  KillTimer(hwnd_, kDragScrollTimer);
  LVINSERTMARK mark{};
  mark.cbSize = sizeof mark;
  mark.iItem = -1;
  SendMessageA(listView_, LVM_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
  if (GetCapture() == hwnd_) ReleaseCapture();
  if (!dropped) return;
  POINT at{};
  GetCursorPos(&at);
  if (const auto before = DropRowAt(at)) presenter_->SourcesDraggedBefore(*before);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kRowsStepped:
      presenter_->SourcesStepped(static_cast<RowStep>(wParam));
      return 0;
    case WM_MOUSEMOVE:
      if (!draggingRows_) return Window::HandleMessage(message, wParam, lParam);
      FollowRowDrag();
      return 0;
    case WM_LBUTTONUP:
      if (!draggingRows_) return Window::HandleMessage(message, wParam, lParam);
      EndRowDrag(true);
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window that takes the capture; losing it to any other window calls the drag
      // off without moving rows.
      if (reinterpret_cast<HWND>(lParam) != hwnd_) EndRowDrag(false);
      return Window::HandleMessage(message, wParam, lParam);
    case WM_COMMAND:
      // Esc (the dialog keys make it IDCANCEL) calls a drag of rows off.
      if (draggingRows_ && LOWORD(wParam) == IDCANCEL) {
        EndRowDrag(false);
        return 0;
      }
      // A menu choice arrives with a zero high word, which sets the popup menu's command apart
      // from control notifications.
      if (HIWORD(wParam) == 0 && LOWORD(wParam) == kIncludeSubfoldersCommand) {
        presenter_->IncludeSubfoldersToggled(!subfolders_);
        return 0;
      }
      if (const Control* control = FindById(LOWORD(wParam))) Command(*control, HIWORD(wParam));
      return 0;
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) != listView_)
        return Window::HandleMessage(message, wParam, lParam);
      ShowListMenu(lParam);
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == listView_ && header->code == LVN_KEYDOWN &&
          reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey == VK_DELETE)
        presenter_->RemoveClicked();
      if (header->hwndFrom == listView_ && header->code == NM_DBLCLK) {
        const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
        if (row >= 0) presenter_->RowDoubleClicked(static_cast<std::size_t>(row));
      }
      if (header->hwndFrom == listView_ && header->code == LVN_BEGINDRAG) BeginRowDrag();
      if (header->hwndFrom == listView_ && header->code == LVN_GETINFOTIPA)
        ShowRowTip(*reinterpret_cast<NMLVGETINFOTIPA*>(lParam));
      return 0;
    }
    case WM_TIMER:
      // Each timer is killed by its own poll: job polling stops when the presenter no longer
      // watches jobs, and scan polling stops when PollFolderScan returns false.
      if (wParam == kJobTimer) {
        presenter_->PollJobs();
        if (!presenter_->WatchingJobs()) KillTimer(hwnd_, kJobTimer);
      }
      if (wParam == kScanTimer && !presenter_->PollFolderScan()) KillTimer(hwnd_, kScanTimer);
      if (wParam == kDragScrollTimer && draggingRows_) {
        // Near the list's top or bottom edge (or past it) the list scrolls a row.
        POINT at{};
        GetCursorPos(&at);
        ScreenToClient(listView_, &at);
        RECT inside{};
        GetClientRect(listView_, &inside);
        // The top zone is 240 twips deep but the bottom one only half that. The list scrolls by
        // one row's height, at least 1 pixel, and only while the mouse is within the list's width.
        const int edge = TwipsToDevice(240, dpi_);
        const int rows = at.y < inside.top + edge ? -1 : at.y > inside.bottom - edge / 2 ? 1 : 0;
        if (rows != 0 && at.x >= inside.left && at.x < inside.right) {
          RECT row{};
          row.left = LVIR_BOUNDS;
          SendMessageA(listView_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
          SendMessageA(listView_, LVM_SCROLL, 0, rows * std::max(1L, row.bottom - row.top));
          FollowRowDrag();
        }
      }
      return 0;
    case kOutputFolderClicked:
      presenter_->OutputFolderClicked();
      return 0;
    case WM_DROPFILES:
      DropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_SIZE:
      ApplyLayout();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // The smallest outer size is the minimum inside size plus the status line, turned into an
      // outer size.
      const SIZE least =
          OuterFor(TwipsToDevice(minimum_.width - kFrameExtraWidth, dpi_),
                   TwipsToDevice(minimum_.height - kFrameExtraHeight, dpi_) + statusLine_);
      info->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    case WM_CLOSE:
      // Closing is never refused.
      EndRowDrag(false);
      // closed_ ensures the timers are killed and Closing is called only once, even if WM_CLOSE
      // arrives again.
      if (!closed_) {
        closed_ = true;
        KillTimer(hwnd_, kJobTimer);
        KillTimer(hwnd_, kScanTimer);
        presenter_->Closing();
      }
      DestroyWindow(hwnd_);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) RemoveJobNotice();
      return Window::HandleMessage(message, wParam, lParam);
    case WM_DESTROY:
      RemoveJobNotice();
      // Quits the message loop only when quitOnClose_ is set.
      if (quitOnClose_) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      // Clearing hwnd_ stops the destructor from destroying the window again and makes ApplyLayout
      // return early.
      hwnd_ = nullptr;
      return 0;
    default:
      return Window::HandleMessage(message, wParam, lParam);
  }
}

std::string MainWindow::OutputFolderText() const {
  return WindowText(ControlHandle(kOutputFolderControl.control));
}

void MainWindow::SetOutputFolderText(const std::string& text) {
  SetText(ControlHandle(kOutputFolderControl.control), text);
}

bool MainWindow::GaplessChecked() const { return Checked(ControlHandle(kGaplessControl.control)); }

bool MainWindow::TaggingChecked() const { return Checked(ControlHandle(kTaggingControl.control)); }

void MainWindow::SetAlbumSeparatorEnabled(bool enabled) {
  EnableWindow(ControlHandle(kAlbumButtonName), enabled ? TRUE : FALSE);
}

void MainWindow::SetAlwaysOnTop(AlwaysOnTop mode) { SetTopMost(hwnd_, mode == AlwaysOnTop::On); }

OpenDialogResult MainWindow::AskForSourceFiles(std::string_view filterText) {
  return services_.fileDialogs->ShowOpenDialog(hwnd_, filterText);
}

std::string MainWindow::AskForFolder(std::string_view title) {
  return services_.fileDialogs->BrowseForFolder(hwnd_, title);
}

// Each row is inserted at the current end of list_ before it is appended to list_, so the list
// view and list_ keep the same indexes.
void MainWindow::AppendSources(std::vector<SourceEntry> entries) {
  for (SourceEntry& entry : entries) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(list_.Count());
    item.pszText = entry.text.data();
    SendMessageA(listView_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    list_.Append(std::move(entry));
  }
  ShowStatuses();
}

void MainWindow::ShowRowStatuses(const std::vector<RowStatus>& rows) {
  jobStatuses_ = rows;
  ShowStatuses();
}

// The status column exists only while some row has a status text. When it comes or goes, the cache
// is reset to empty texts. Only texts that differ from the cache are sent: after the column is
// added, every non-empty text is sent once.
void MainWindow::ShowStatuses() {
  const std::size_t rows = list_.Count();
  std::vector<std::string> texts(rows);
  bool any = false;
  for (std::size_t i = 0; i < rows; ++i) {
    texts[i] =
        StatusShown(list_.At(i), i < jobStatuses_.size() ? jobStatuses_[i] : RowStatus{}).text;
    any = any || !texts[i].empty();
  }
  if (any != statusColumn_) {
    statusColumn_ = any;
    if (any) {
      LVCOLUMNA column{};
      column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
      column.pszText = const_cast<char*>("Status");
      column.cx = StatusColumnWidth();
      column.iSubItem = 1;
      SendMessageA(listView_, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
    } else {
      SendMessageA(listView_, LVM_DELETECOLUMN, 1, 0);
    }
    shownStatuses_.assign(rows, std::string());
    FitLastColumn();
  }
  shownStatuses_.resize(rows);
  if (!statusColumn_) return;
  for (std::size_t i = 0; i < rows; ++i) {
    if (texts[i] == shownStatuses_[i]) continue;
    shownStatuses_[i] = texts[i];
    LVITEMA item{};
    item.iSubItem = 1;
    item.pszText = shownStatuses_[i].data();
    SendMessageA(listView_, LVM_SETITEMTEXTA, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(&item));
  }
}

// The widest of the fixed status texts in the designed font, plus two average character widths of
// padding.
int MainWindow::StatusColumnWidth() const {
  const HDC dc = GetDC(listView_);
  const HGDIOBJ old = SelectObject(dc, font_);
  int widest = 0;
  for (const std::string_view text : kWidestStatusTexts) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(listView_, dc);
  return widest + 2 * static_cast<int>(metrics.tmAveCharWidth);
}

// Zero files hides the bar. The layout is redone only when the bar's visibility changes, not on
// every position update.
void MainWindow::ShowJobProgress(std::size_t ended, std::size_t files) {
  const bool shown = files > 0;
  if (shown) {
    SendMessageA(progress_, PBM_SETRANGE32, 0, static_cast<LPARAM>(files));
    SendMessageA(progress_, PBM_SETPOS, static_cast<WPARAM>(ended), 0);
  }
  if ((IsWindowVisible(progress_) != FALSE) != shown) {
    ShowWindow(progress_, shown ? SW_SHOWNA : SW_HIDE);
    ApplyLayout();
  }
}

void MainWindow::SetWindowTitle(const std::string& title) { SetText(hwnd_, title); }

void MainWindow::SetStopAvailable(bool available) {
  SetText(ControlHandle(kGoButtonName), std::string(GoButtonCaption(available)));
}

bool MainWindow::AskToLeaveOutSources(const std::string& question) {
  return win32::AskToLeaveOutSources(hwnd_, question);
}

// Starting at -1 makes the search begin at the first row, so the rows come back in ascending
// order.
std::vector<std::size_t> MainWindow::SelectedSourceRows() const {
  std::vector<std::size_t> rows;
  for (int row = -1;
       (row = static_cast<int>(SendMessageA(listView_, LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                            LVNI_SELECTED))) >= 0;)
    rows.push_back(static_cast<std::size_t>(row));
  return rows;
}

// Only rows first to last are rewritten. Example: order {0, 2, 1, 3} gives first 1 and last 2. Row
// 1 takes its text from the reordered list_ and its selection and focus from states[2 − 1], the
// state of old row 2.
void MainWindow::ReorderSources(const RowOrder& order) {
  if (!IsRowOrder(order, list_.Count()) || KeepsEveryRow(order)) return;
  // Only the rows between the first and the last that move change.
  std::size_t first = 0;
  while (order[first] == first) ++first;
  std::size_t last = order.size() - 1;
  while (order[last] == last) --last;
  constexpr UINT kCarried = LVIS_SELECTED | LVIS_FOCUSED;
  std::vector<UINT> states;
  for (std::size_t row = first; row <= last; ++row)
    states.push_back(static_cast<UINT>(SendMessageA(listView_, LVM_GETITEMSTATE, row, kCarried)));
  list_.Reorder(order);
  std::optional<std::size_t> focused;
  for (std::size_t row = first; row <= last; ++row) {
    LVITEMA item{};
    item.iSubItem = 0;
    item.pszText = const_cast<char*>(list_.At(row).text.c_str());
    SendMessageA(listView_, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    item.stateMask = kCarried;
    item.state = states[order[row] - first];
    SendMessageA(listView_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    if ((item.state & LVIS_FOCUSED) != 0) focused = row;
  }
  ShowStatuses();
  if (focused) {
    // Shift+click and Shift+arrows extend the selection from the row that moved.
    SendMessageA(listView_, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(*focused));
    SendMessageA(listView_, LVM_ENSUREVISIBLE, *focused, FALSE);
  }
}

// Rows are deleted from the bottom up so the indexes still to be deleted stay valid, and the
// matching cache entry goes with each row.
void MainWindow::RemoveSelectedSources() {
  std::vector<std::size_t> rows = SelectedSourceRows();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    SendMessageA(listView_, LVM_DELETEITEM, *row, 0);
    if (*row < shownStatuses_.size())
      shownStatuses_.erase(shownStatuses_.begin() + static_cast<std::ptrdiff_t>(*row));
  }
  list_.RemoveRows(std::move(rows));
  ShowStatuses();
}

void MainWindow::ClearSources() {
  SendMessageA(listView_, LVM_DELETEALLITEMS, 0, 0);
  list_.Clear();
  shownStatuses_.clear();
  ShowStatuses();
}

std::optional<SourceEntry> MainWindow::LastSource() const {
  if (list_.Empty()) return std::nullopt;
  return list_.Entries().back();
}

// The focused row, when there is one, is selected or unselected; with no focused row nothing
// changes.
void MainWindow::SetCurrentRowSelected(bool selected) {
  const auto row = SendMessageA(listView_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
  if (row < 0) return;
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED;
  item.state = selected ? LVIS_SELECTED : 0;
  SendMessageA(listView_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
}

// Without a status column, the files column is the last one and fills the list's width. With it,
// the status column takes at most half the width. Example: a 400-pixel list with a status width of
// 150 gives 150 and 250; a 200-pixel list gives 100 and 100.
void MainWindow::FitLastColumn() {
  if (!statusColumn_) {
    SendMessageA(listView_, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE_USEHEADER);
    return;
  }
  // The files take what the status column leaves.
  RECT inside{};
  GetClientRect(listView_, &inside);
  const int status = std::min(StatusColumnWidth(), static_cast<int>(inside.right) / 2);
  SendMessageA(listView_, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(status, 0));
  SendMessageA(listView_, LVM_SETCOLUMNWIDTH, 0,
               MAKELPARAM(std::max(0, static_cast<int>(inside.right) - status), 0));
}

std::vector<SourceEntry> MainWindow::SourceEntries() const { return list_.Entries(); }

PresetList MainWindow::Presets() const {
  const HWND box = ControlHandle(kSwitchLineControl.control);
  PresetList presets;
  // A negative length, as from CB_ERR, is read as an empty item.
  const auto count = SendMessageA(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const auto length = SendMessageA(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    std::string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
    presets.items.push_back(std::move(text));
  }
  presets.picked = pickedPreset_;
  presets.text = WindowText(box);
  return presets;
}

void MainWindow::ShowPresets(const PresetList& presets) {
  const HWND box = ControlHandle(kSwitchLineControl.control);
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : presets.items)
    SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  pickedPreset_ = presets.picked;
  // No picked preset sends -1, which clears the selection. The text is set afterwards because
  // setting the selection also replaces the edit field's text.
  SendMessageA(box, CB_SETCURSEL,
               presets.picked ? static_cast<WPARAM>(*presets.picked) : static_cast<WPARAM>(-1), 0);
  SetText(box, presets.text);
}

void MainWindow::SetPickedPreset(std::optional<std::size_t> picked) { pickedPreset_ = picked; }

// Measures the items in the designed font, the same font the box shows them in.
void MainWindow::FitPresetDropDown() {
  const HWND box = ControlHandle(kSwitchLineControl.control);
  const HDC dc = GetDC(box);
  const HGDIOBJ old = SelectObject(dc, font_);
  const int widest = FitDropDownWidth(Presets(), [&](std::string_view text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  });
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  // The window system keeps the list at least as wide as the box.
  SendMessageA(box, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest), 0);
}

void MainWindow::ShowMessage(std::string_view text) { ShowProgramMessage(hwnd_, text); }

ExistingOutputs MainWindow::AskAboutExistingOutputs(const std::string& question) {
  return win32::AskAboutExistingOutputs(hwnd_, question);
}

}  // namespace dunefold::win32
