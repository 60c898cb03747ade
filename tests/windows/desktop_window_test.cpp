// dunefold.exe's windows as a user drives them: the real main window and its dialogs,
// made in this process, clicked, typed into and dropped on through their messages;
// what they save and the job scripts they write checked against the files and against
// dunefold-cli.exe. Screenshots of each window go to the build folder.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "command_line/desktop_arguments.h"
#include "common/code_page.h"
#include "common/files.h"
#include "common/host.h"
#include "common/process.h"
#include "common/text.h"
#include "desktop_driver.h"
#include "forms/about_box_content.h"
#include "forms/about_controls.h"
#include "forms/desktop_program.h"
#include "forms/locations_controls.h"
#include "forms/locations_rows.h"
#include "forms/main_window_controls.h"
#include "forms/main_window_layout.h"
#include "forms/tag_dialog_rules.h"
#include "forms/twips.h"
#include "jobs/job_request.h"
#include "jobs/script_dialect.h"
#include "jobs/tool_check.h"
#include "settings/form_state.h"
#include "settings/job_settings_model.h"
#include "settings/number_text.h"
#include "settings/presets.h"
#include "support/temp_folder.h"
#include "win32/dialogs/about_box.h"
#include "win32/dialogs/dialog_set.h"
#include "win32/win32_main_window.h"
#include "windows_support.h"

namespace dunefold::testing {
namespace {

using win32::Checked;
using win32::Window;

// Stand-ins, so that nothing starts and no system dialog waits for a person.
class StandInFileDialogs final : public win32::FileDialogs {
 public:
  OpenDialogResult next;
  std::string nextFolder;
  OpenDialogResult ShowOpenDialog(HWND, std::string_view) override { return next; }
  std::string BrowseForFolder(HWND, std::string_view) override { return nextFolder; }
};

class RecordingLauncher final : public Launcher {
 public:
  std::vector<std::string> paths;
  std::vector<std::string> scripts;  // each as it was when it was started
  // Whether it records the job's process, as the system's launcher does, so that the
  // window follows the job.
  bool recordsProcess = false;
  Status Start(const std::string& scriptPath) override {
    paths.push_back(scriptPath);
    scripts.push_back(ReadFile(scriptPath));
    if (recordsProcess) std::ofstream(scriptPath + ".pid") << GetCurrentProcessId() << "\n";
    return {};
  }
};

class RecordingLinks final : public win32::LinkOpener {
 public:
  std::vector<std::string> opened;
  void Open(HWND, std::string_view address) override { opened.emplace_back(address); }
};

std::string ScreenshotPath(const std::string& name) {
  const std::string folder = ExecutableFolder() + "\\screenshots";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder + "\\" + name + ".png";
}

// A control of one of the program's windows, by its designed name.
HWND ControlOf(HWND window, std::string_view name) {
  const Window* program = Window::FromHandle(window);
  return program != nullptr ? program->ControlHandle(name) : nullptr;
}

// The controls in the order Tab reaches them (an option group at its chosen option),
// which is their order on screen; frames and labels take no focus.
std::vector<std::string> KeyboardOrder(HWND window) {
  std::vector<std::string> order;
  const Window* program = Window::FromHandle(window);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    for (const win32::Control& control : program->Controls())
      if (control.hwnd == child && control.kind != win32::ControlKind::Frame &&
          control.kind != win32::ControlKind::Label)
        order.push_back(control.name);
  }
  return order;
}

// The controls that sit in a frame but lie below it: a frame drawn over them hides them
// (a caption most of all, which is drawn once and not again).
std::vector<std::string> HiddenUnderTheirFrames(HWND window) {
  const Window* program = Window::FromHandle(window);
  std::vector<HWND> fromTop;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    fromTop.push_back(child);
  const auto depth = [&](HWND hwnd) { return std::find(fromTop.begin(), fromTop.end(), hwnd); };
  std::vector<std::string> hidden;
  for (const win32::Control& control : program->Controls()) {
    if (control.frame.empty()) continue;
    if (depth(control.hwnd) > depth(program->ControlHandle(control.frame)))
      hidden.push_back(control.name);
  }
  return hidden;
}

std::vector<std::string> Names(const std::vector<std::string_view>& names) {
  return {names.begin(), names.end()};
}

bool TopMost(HWND window) { return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

std::string CommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::string line = QuoteForCommandLine(program);
  for (const auto& a : args) line += " " + QuoteForCommandLine(a);
  return line;
}

// The program folder as the user unpacks it, with the program's windows over it.
class DesktopWindowTest : public ::testing::Test {
 protected:
  struct Session {
    Session(const DialogSetConfig& config, win32::DialogSetServices services,
            win32::FileDialogs& files, Launcher& launcher, JobWatcher::StillRuns stillRuns,
            ToolLookupFunction lookUpTool)
        : dialogs(config, services),
          window(config.programFolder, {&files, &launcher, &dialogs, &dialogs, std::move(stillRuns),
                                        std::move(lookUpTool)}) {
      dialogs.SetMainWindow(&window);
      window.Show();
      PumpMessages(50);
    }
    HWND Main() const { return window.Handle(); }
    HWND Control(std::string_view name) const { return window.ControlHandle(name); }
    win32::DialogSet dialogs;
    win32::MainWindow window;
  };

  void SetUp() override {
    program_ = dir_.MakeFolder("Program Files & Co");
    CopyFileOrThrow(AppProgram("dunefold-cli.exe"), program_ + "\\dunefold-cli.exe");
    temp_ = dir_.MakeFolder("temp") + "\\";
  }

  std::unique_ptr<Session> Open(JobWatcher::StillRuns stillRuns = JobStillRuns) {
    DialogSetConfig config;
    config.programFolder = program_;
    config.formStateFile = FormState();
    config.dialect = Dialect::Batch;
    config.helpPauseWanted = DesktopPauseWanted();
    config.tempFolder = temp_;
    return std::make_unique<Session>(config, win32::DialogSetServices{&files_, &launcher_, &links_},
                                     files_, *jobLauncher_, std::move(stillRuns), lookUpTool_);
  }

  static void Close(std::unique_ptr<Session>& session) {
    SendMessageA(session->Main(), WM_CLOSE, 0, 0);
    EXPECT_EQ(session->Main(), nullptr) << "closing destroys the window";
    session.reset();
  }

  std::string FormState() const { return FormStatePathIn(program_); }
  std::string Saved(const std::string& key) const {
    return ReadProfileValue(kControlDataSection, key, FormState());
  }

  // Jobs run for real, each in a console of its own: win2dos beside the program, and a
  // stand-in for LAME saved in Locations with `jobs` files at a time when given.
  void UseRealJobs(std::optional<int> jobs = std::nullopt) {
    CopyFileOrThrow(AppProgram("win2dos.exe"), program_ + "\\win2dos.exe");
    const std::string tools = dir_.MakeFolder("tools");
    CopyFileOrThrow(HelperProgram("recording_tool.exe"), tools + "\\lame.exe");
    std::ofstream ini(FormState(), std::ios::binary);
    ini << "[" << kControlDataSection << "]\r\n"
        << ToolPathControl(Tool::Lame).Key() << "=" << tools << "\\lame.exe\r\n";
    if (jobs) ini << kJobsControl.Key() << "=" << *jobs << "\r\n";
    jobLauncher_ = &systemLauncher_;
  }

  // Drops the paths on the window and waits until they are read.
  static void DropAndRead(Session& session, const std::vector<std::string>& paths) {
    SendMessageA(session.Main(), WM_DROPFILES, reinterpret_cast<WPARAM>(BuildDrop(paths)), 0);
    PumpUntil([&] { return !session.window.ScanningFolders(); });
  }

  // Waits until the window follows no job, for at most half a minute.
  static void WaitForJobEnd(Session& session) {
    for (int tries = 0; tries < 300 && session.window.WatchingJobs(); ++tries) PumpMessages(100);
  }

  // The names in a folder, sorted, hidden ones too.
  static std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(NativePath(folder), ec), end; !ec && it != end;
         it.increment(ec))
      names.push_back(NativeText(it->path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
  std::string program_;
  std::string temp_;
  StandInFileDialogs files_;
  RecordingLauncher launcher_;
  SystemLauncher systemLauncher_;
  Launcher* jobLauncher_ = &launcher_;  // what starts the main window's jobs
  // How the main window looks up a job's tools: the default paths point nowhere here,
  // and most jobs are only written, so every tool is found unless a test says otherwise.
  ToolLookupFunction lookUpTool_ = [](std::string_view, Dialect, std::string_view) {
    return ToolLookup{true, "found"};
  };
  RecordingLinks links_;
};

TEST_F(DesktopWindowTest, WhatTheUserSetSurvivesCloseAndRestart) {
  auto session = Open();
  EXPECT_EQ(TextOf(session->Main()), "DUNEFOLD");
  EXPECT_FALSE(IsWindowEnabled(session->Control("cmdAlbum"))) << "album separator needs No Gap";
  Click(session->Control("chkNogap"));
  EXPECT_TRUE(IsWindowEnabled(session->Control("cmdAlbum")));
  Click(session->Control("chkTag"));
  Click(session->Control("chkOntop"));
  EXPECT_TRUE(TopMost(session->Main()));
  // The program runs in UTF-8; the settings file keeps the ANSI code page (1252) that
  // the text fits, as earlier versions wrote it.
  SetWindowTextA(session->Control("txtPath"), "C:\\Out \xC3\xA9t\xC3\xA9\\");
  for (const char* line : {"-V 2 --vbr-new", "-b 320"}) {
    SetWindowTextA(session->Control("cmbPreset"), line);
    Click(session->Control("cmd_AddPreset"));
  }
  SetWindowTextA(session->Control("cmbPreset"), "-V 0");
  Close(session);

  // The form state store wrote the controls in creation order, as on Linux.
  const std::string ini = ReadFile(FormState());
  const std::vector<std::string> order = {
      "frmMain.chkNogap.Value=1", "frmMain.chkTag.Value=1", "frmMain.cmbPreset.Value=-V 0",
      "frmMain.chkOntop.Value=1", "frmMain.txtPath.Value=C:\\Out \xE9t\xE9\\"};
  std::size_t last = 0;
  for (const std::string& line : order) {
    const std::size_t at = ini.find(line);
    ASSERT_NE(at, std::string::npos) << line << " in\n" << ini;
    EXPECT_GT(at, last) << line;
    last = at;
  }
  const std::string presets = ReadFile(PresetsPathIn(program_));
  EXPECT_NE(presets.find("-V 2 --vbr-new"), std::string::npos) << presets;
  EXPECT_NE(presets.find("-b 320"), std::string::npos) << presets;

  session = Open();
  EXPECT_TRUE(Checked(session->Control("chkNogap")));
  EXPECT_TRUE(IsWindowEnabled(session->Control("cmdAlbum")));
  EXPECT_TRUE(Checked(session->Control("chkTag")));
  EXPECT_TRUE(Checked(session->Control("chkOntop")));
  EXPECT_TRUE(TopMost(session->Main()));
  EXPECT_EQ(TextOf(session->Control("txtPath")), "C:\\Out \xC3\xA9t\xC3\xA9\\");
  EXPECT_EQ(TextOf(session->Control("cmbPreset")), "-V 0");
  // The five starter lines of a first start, and the one line "+" added that was not
  // among them.
  EXPECT_EQ(SendMessageA(session->Control("cmbPreset"), CB_GETCOUNT, 0, 0), 6);
  // Off again, and saved so.
  Click(session->Control("chkOntop"));
  EXPECT_FALSE(TopMost(session->Main()));
  Close(session);
  EXPECT_EQ(Saved("frmMain.chkOntop.Value"), "0");
}

TEST_F(DesktopWindowTest, PresetsArePickedAndRemovedFromTheSwitchLine) {
  auto session = Open();
  const HWND presets = session->Control("cmbPreset");
  for (const char* line : {"-V 2", "-b 320", "--preset extreme"}) {
    SetWindowTextA(presets, line);
    Click(session->Control("cmd_AddPreset"));
  }
  // The five starter lines, and the one of the three that was not among them.
  ASSERT_EQ(SendMessageA(presets, CB_GETCOUNT, 0, 0), 6);
  // The user picks the second line from the list, then removes it.
  char second[64] = {};
  SendMessageA(presets, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(second));
  SendMessageA(presets, CB_SETCURSEL, 1, 0);
  SendMessageA(session->Main(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(presets), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(presets));
  Click(session->Control("cmd_RmvPreset"));
  EXPECT_EQ(SendMessageA(presets, CB_GETCOUNT, 0, 0), 5);
  const std::string saved = ReadFile(PresetsPathIn(program_));
  EXPECT_EQ(saved.find(second), std::string::npos) << saved;
  // Nothing picked (the line typed anew): "-" removes nothing.
  SetWindowTextA(presets, "-q 0");
  SendMessageA(session->Main(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(presets), CBN_EDITCHANGE),
               reinterpret_cast<LPARAM>(presets));
  Click(session->Control("cmd_RmvPreset"));
  EXPECT_EQ(SendMessageA(presets, CB_GETCOUNT, 0, 0), 5);
  Close(session);
}

TEST_F(DesktopWindowTest, TheOutputFolderPlaceholderLeavesOnAClickAndTheBrowserFillsTheBox) {
  auto session = Open();
  const HWND box = session->Control("txtPath");
  EXPECT_EQ(TextOf(box), kOutputFolderPlaceholder);
  // Moving in with the keyboard leaves it; a click takes it out.
  SetFocus(box);
  PumpMessages(30);
  EXPECT_EQ(TextOf(box), kOutputFolderPlaceholder);
  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpMessages(30);
  EXPECT_EQ(TextOf(box), "");
  // Left empty, it gets the placeholder back.
  SetFocus(session->Control("lvMp3"));
  PumpMessages(30);
  EXPECT_EQ(TextOf(box), kOutputFolderPlaceholder);
  // "..." asks for a folder.
  files_.nextFolder = "D:\\Music\\";
  Click(session->Control("Command1"));
  EXPECT_EQ(TextOf(box), "D:\\Music\\");
  Close(session);
}

// Every control of the main window where the shared layout rules put it for its inside
// size at a DPI, and no caption cut.
void ExpectLaidOut(const win32::MainWindow& window, int dpi) {
  const HWND main = window.Handle();
  const CaptionNeeds& needs = window.CaptionWidths();
  RECT inside{};
  GetClientRect(main, &inside);
  // The layout rules see the window without the status line.
  inside.bottom -= window.StatusLineHeight();
  const MainWindowLayout layout =
      LayOutMainWindow({win32::DeviceToTwips(inside.right, dpi) + kFrameExtraWidth,
                        win32::DeviceToTwips(inside.bottom, dpi) + kFrameExtraHeight},
                       needs);
  EXPECT_GE(inside.right, win32::TwipsToDevice(layout.minimum.width - kFrameExtraWidth, dpi));
  EXPECT_GE(inside.bottom, win32::TwipsToDevice(layout.minimum.height - kFrameExtraHeight, dpi));
  std::map<std::string_view, TwipRect> frames;
  POINT origin{0, 0};
  ClientToScreen(main, &origin);
  for (const auto& [name, place] : layout.places) {
    const win32::Control* control = window.Find(name);
    ASSERT_NE(control, nullptr) << name;
    if (control->kind == win32::ControlKind::Frame) frames[name] = place;
    // A frame's children are placed inside it; on screen every edge is rounded alone.
    const TwipRect frame = control->frame.empty() ? TwipRect{} : frames[control->frame];
    const double left = frame.left + place.left;
    RECT r{};
    GetWindowRect(control->hwnd, &r);
    EXPECT_EQ(r.left - origin.x, win32::TwipsToDevice(left, dpi)) << name;
    EXPECT_EQ(r.right - r.left,
              win32::TwipsToDevice(left + place.width, dpi) - win32::TwipsToDevice(left, dpi))
        << name;
    EXPECT_GE(win32::DeviceToTwips(r.right - r.left, dpi) + kTwipsPerPixel, NeedOf(needs, name))
        << name;
  }
}

TEST_F(DesktopWindowTest, SizeAndPlaceFollowTheLayoutInTwips) {
  auto session = Open();
  const HWND main = session->Main();
  const int dpi = win32::DpiOf(main);
  const CaptionNeeds& needs = session->window.CaptionWidths();
  // The designed 6000 x 4500 twips inside, or wider where the font's captions need it,
  // at 15 twips to a pixel at 96 DPI.
  const OuterSize least = LayOutMainWindow({kMinOuterWidth, kMinOuterHeight}, needs).minimum;
  RECT inside{};
  GetClientRect(main, &inside);
  EXPECT_EQ(inside.right, win32::TwipsToDevice(least.width - kFrameExtraWidth, dpi));
  EXPECT_EQ(inside.bottom, win32::TwipsToDevice(least.height - kFrameExtraHeight, dpi));

  RECT outer{};
  GetWindowRect(main, &outer);
  SetWindowPos(main, nullptr, 40, 30, outer.right - outer.left + 90, outer.bottom - outer.top + 60,
               SWP_NOZORDER);
  GetClientRect(main, &inside);
  ExpectLaidOut(session->window, dpi);
  Close(session);
  EXPECT_EQ(ReadProfileValue(kFormDataSection, "frmMain.Width", FormState()),
            FormatNumber(win32::DeviceToTwips(inside.right, dpi) + kFrameExtraWidth));
  EXPECT_EQ(ReadProfileValue(kFormDataSection, "frmMain.Left", FormState()),
            FormatNumber(win32::DeviceToTwips(40, dpi)));

  // Restored where it was left; smaller than the least size is not taken.
  session = Open();
  GetWindowRect(session->Main(), &outer);
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 30);
  RECT restored{};
  GetClientRect(session->Main(), &restored);
  EXPECT_EQ(restored.right, inside.right);
  EXPECT_EQ(restored.bottom, inside.bottom);
  SetWindowPos(session->Main(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(session->Main(), &restored);
  EXPECT_EQ(restored.right, win32::TwipsToDevice(least.width - kFrameExtraWidth, dpi));
  EXPECT_EQ(restored.bottom, win32::TwipsToDevice(least.height - kFrameExtraHeight, dpi));
  Close(session);
}

// Moved to a monitor of another DPI, the windows take new fonts and lay themselves out
// for it.
TEST_F(DesktopWindowTest, AnotherMonitorsDpiLaysTheWindowsOutAgain) {
  auto session = Open();
  const int dpi = win32::DpiOf(session->Main()) * 3 / 2;
  RECT outer{};
  GetWindowRect(session->Main(), &outer);
  RECT suggested{outer.left, outer.top, outer.left + (outer.right - outer.left) * 3 / 2,
                 outer.top + (outer.bottom - outer.top) * 3 / 2};
  SendMessageA(session->Main(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
               reinterpret_cast<LPARAM>(&suggested));
  ExpectLaidOut(session->window, dpi);

  int tagHeight = 0;
  WhenShown dialog("DunefoldTag", [&](HWND tag) {
    GetWindowRect(tag, &outer);
    suggested = {outer.left, outer.top, outer.left + (outer.right - outer.left) * 3 / 2,
                 outer.top + (outer.bottom - outer.top) * 3 / 2};
    SendMessageA(tag, 0x02E0, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT inside{};
    GetClientRect(tag, &inside);
    tagHeight = inside.bottom;
    Click(ControlOf(tag, "cmdCancel"));
  });
  Click(session->Control("cmdConf"));
  EXPECT_TRUE(dialog.Acted());
  // Only its width follows the captions; its height is the designed one at that DPI.
  EXPECT_EQ(tagHeight, win32::TwipsToDevice(kTagDialogHeight - kDialogFrameExtraHeight, dpi));
  Close(session);
}

TEST_F(DesktopWindowTest, DropsAndTheListButtons) {
  dir_.Write("Album\\01 One.wav", testing::kWaveStart);
  dir_.Write("Album\\02 Two.flac", "fLaC");
  dir_.Write("Album\\cover.jpg", "");
  dir_.Write("Album\\Disc 2\\03 Three.wav", testing::kWaveStart);
  const std::string loose = dir_.Write("Loose.xyz", "");
  auto session = Open();
  SendMessageA(session->Main(), WM_DROPFILES,
               reinterpret_cast<WPARAM>(BuildDrop({dir_ / "Album", loose})), 0);
  // Folders are read off the window's thread; the window takes no input meanwhile.
  EXPECT_FALSE(IsWindowEnabled(session->Main()));
  PumpUntil([&] { return !session->window.ScanningFolders(); });
  EXPECT_TRUE(IsWindowEnabled(session->Main()));
  // A folder gives the files it holds (one level, audio only); a file is taken as it is.
  EXPECT_EQ(ListViewRows(session->Control("lvMp3")),
            (std::vector<std::string>{"01 One.wav", "02 Two.flac", "Loose.xyz"}));
  ASSERT_EQ(session->window.Sources().Count(), 3u);
  EXPECT_EQ(session->window.Sources().At(0).folder, (dir_ / "Album") + "\\");
  EXPECT_GT(SaveScreenshot(session->Main(), ScreenshotPath("frmMain")), 0u);

  // Remove takes the selected rows.
  LVITEMA selected{};
  selected.stateMask = LVIS_SELECTED;
  selected.state = LVIS_SELECTED;
  SendMessageA(session->Control("lvMp3"), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
  Click(session->Control("cmdRmv"));
  EXPECT_EQ(ListViewRows(session->Control("lvMp3")),
            (std::vector<std::string>{"01 One.wav", "Loose.xyz"}));

  // The album separator, once, and only in No Gap mode.
  Click(session->Control("chkNogap"));
  Click(session->Control("cmdAlbum"));
  Click(session->Control("cmdAlbum"));
  EXPECT_EQ(
      ListViewRows(session->Control("lvMp3")),
      (std::vector<std::string>{"01 One.wav", "Loose.xyz", std::string(kAlbumSeparatorMarker)}));

  // Add Files takes what the open dialog returns.
  files_.next = ShapeOpenDialogResult({dir_ / "Album\\02 Two.flac", dir_ / "Album\\01 One.wav"},
                                      PathStyle::Windows);
  Click(session->Control("cmdAdd"));
  EXPECT_EQ(ListViewRows(session->Control("lvMp3")).size(), 5u);

  Click(session->Control("cmdClear"));
  EXPECT_TRUE(ListViewRows(session->Control("lvMp3")).empty());
  EXPECT_EQ(session->window.Sources().Count(), 0u);
  Close(session);
}

// The selected and focused rows of a list view, as "sf" marks per row ("s-" selected,
// "sf" selected and focused, "--" neither).
std::string RowMarks(HWND list) {
  std::string marks;
  const auto count = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT row = 0; row < count; ++row) {
    const auto state = SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row),
                                    LVIS_SELECTED | LVIS_FOCUSED);
    marks += (state & LVIS_SELECTED) != 0 ? 's' : '-';
    marks += (state & LVIS_FOCUSED) != 0 ? 'f' : '-';
    marks += ' ';
  }
  return marks;
}

void SelectRows(HWND list, std::initializer_list<int> rows, int focused) {
  LVITEMA none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  for (const int row : rows) {
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | (row == focused ? LVIS_FOCUSED : 0);
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }
}

// Alt and an arrow, as the system posts them to the control with the focus.
void PressAltArrow(HWND focus, WPARAM key) {
  SetFocus(focus);
  PostMessageA(focus, WM_SYSKEYDOWN, key, static_cast<LPARAM>(0x20000001));
  PostMessageA(focus, WM_SYSKEYUP, key, static_cast<LPARAM>(0xE0000001u));
  PumpMessages(50);
}

TEST_F(DesktopWindowTest, TheSelectedRowsMoveWithAltAndTheArrowsAndByDragging) {
  std::vector<std::string> files;
  for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
    files.push_back(dir_.Write(std::string("In\\") + name, testing::kWaveStart));
  auto session = Open();
  const HWND list = session->Control("lvMp3");
  DropAndRead(*session, files);
  ASSERT_EQ(ListViewRows(list), (std::vector<std::string>{"a.wav", "b.wav", "c.wav", "d.wav"}));

  SelectRows(list, {0, 1}, 1);
  PressAltArrow(list, VK_DOWN);
  EXPECT_EQ(ListViewRows(list), (std::vector<std::string>{"c.wav", "a.wav", "b.wav", "d.wav"}));
  EXPECT_EQ(RowMarks(list), "-- s- sf -- ") << "the selection and the focus go with the rows";
  EXPECT_EQ(session->window.Sources().At(1).text, "a.wav");
  PressAltArrow(list, VK_DOWN);
  PressAltArrow(list, VK_DOWN);
  EXPECT_EQ(ListViewRows(list), (std::vector<std::string>{"c.wav", "d.wav", "a.wav", "b.wav"}))
      << "stops at the end";
  PressAltArrow(list, VK_UP);
  EXPECT_EQ(ListViewRows(list), (std::vector<std::string>{"c.wav", "a.wav", "b.wav", "d.wav"}));
  EXPECT_EQ(RowMarks(list), "-- s- sf -- ");

  // A drag of the selected rows, dropped on the first row: they go before it.
  SelectRows(list, {3}, 3);
  NMLISTVIEW begin{};
  begin.hdr.hwndFrom = list;
  begin.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
  begin.hdr.code = LVN_BEGINDRAG;
  begin.iItem = 3;
  RECT first{};
  first.left = LVIR_BOUNDS;
  SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  POINT at{(first.left + first.right) / 2, (first.top + first.bottom) / 2};
  ClientToScreen(list, &at);
  SetCursorPos(at.x, at.y);
  // Esc calls it off: the button's release then moves nothing.
  SendMessageA(session->Main(), WM_NOTIFY, begin.hdr.idFrom, reinterpret_cast<LPARAM>(&begin));
  PressKey(list, VK_ESCAPE);
  PumpMessages(50);
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageA(session->Main(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(ListViewRows(list), (std::vector<std::string>{"c.wav", "a.wav", "b.wav", "d.wav"}));

  SendMessageA(session->Main(), WM_NOTIFY, begin.hdr.idFrom, reinterpret_cast<LPARAM>(&begin));
  EXPECT_EQ(GetCapture(), session->Main()) << "the window follows the mouse";
  SendMessageA(session->Main(), WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(ListViewRows(list), (std::vector<std::string>{"d.wav", "c.wav", "a.wav", "b.wav"}));
  EXPECT_EQ(RowMarks(list), "sf -- -- -- ");
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(session->window.Sources().At(0).text, "d.wav");
  Close(session);
}

// What the list shows when the mouse rests on a row.
std::string RowTip(HWND window, HWND list, int row) {
  char text[INFOTIPSIZE] = {};
  NMLVGETINFOTIPA tip{};
  tip.hdr.hwndFrom = list;
  tip.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
  tip.hdr.code = LVN_GETINFOTIPA;
  tip.pszText = text;
  tip.cchTextMax = INFOTIPSIZE;
  tip.iItem = row;
  SendMessageA(window, WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
  return text;
}

TEST_F(DesktopWindowTest, ARowsToolTipShowsItsWholePath) {
  const std::string song = dir_.Write("New Album\\01 & Intro.wav", testing::kWaveStart);
  const std::string junk = dir_.Write("New Album\\02 Junk.wav", "no header");
  auto session = Open();
  const HWND list = session->Control("lvMp3");
  EXPECT_NE(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_INFOTIP, 0);
  DropAndRead(*session, {song, junk});
  Click(session->Control("chkNogap"));
  Click(session->Control("cmdAlbum"));
  ASSERT_EQ(ListViewRows(list).size(), 3u);
  EXPECT_EQ(RowTip(session->Main(), list, 0), song);
  // A file that cannot be used says why below its path.
  EXPECT_EQ(RowTip(session->Main(), list, 1),
            junk + "\n\nits first bytes are not those of a WAV file");
  EXPECT_EQ(RowTip(session->Main(), list, 2), "") << "a separator has no tip";
  Close(session);
}

// Every control of the window's table is a child of its kind, in its frame, with its
// caption (the Alt key marked as the table marks it), as the Qt window is.
TEST_F(DesktopWindowTest, TheWindowIsBuiltFromItsTable) {
  auto session = Open();
  const std::vector<win32::Control>& made = session->window.Controls();
  std::size_t at = 0;
  for (const MainWindowControl& c : MainWindowControls()) {
    SCOPED_TRACE(c.name);
    const auto control = std::find_if(made.begin(), made.end(),
                                      [&](const win32::Control& m) { return m.name == c.name; });
    ASSERT_NE(control, made.end());
    EXPECT_GE(static_cast<std::size_t>(control - made.begin()), at) << "made in table order";
    at = static_cast<std::size_t>(control - made.begin());
    EXPECT_EQ(control->kind, c.kind);
    EXPECT_EQ(control->frame, c.frame);
    EXPECT_EQ(control->index, c.index);
    EXPECT_EQ(GetParent(control->hwnd), session->Main());
    if (c.kind == ControlKind::Label) {
      EXPECT_EQ(TextOf(control->hwnd), CaptionText(c.caption));
    } else if (c.kind != ControlKind::List && c.kind != ControlKind::Combo) {
      EXPECT_EQ(TextOf(control->hwnd), c.caption);
    }
  }
  Close(session);
}

TEST_F(DesktopWindowTest, TheKeyboardReachesEveryControl) {
  dir_.Write("In\\01 One.wav", testing::kWaveStart);
  auto session = Open();
  EXPECT_EQ(KeyboardOrder(session->Main()), Names(MainWindowTabOrder()));
  EXPECT_EQ(HiddenUnderTheirFrames(session->Main()), std::vector<std::string>{});
  // Tab goes down the list's buttons first.
  SetFocus(session->Control("lvMp3"));
  for (const char* next : {"cmdAdd", "cmdRmv", "cmdClear", "chkOntop"}) {
    PressKey(GetFocus(), VK_TAB);
    PumpMessages(30);
    EXPECT_EQ(GetFocus(), session->Control(next)) << next;
  }
  // Alt+A is "Add Files", Alt+G "No Gap".
  files_.next = ShapeOpenDialogResult({dir_ / "In\\01 One.wav"}, PathStyle::Windows);
  PressAltKey(session->Control("lvMp3"), 'a');
  PumpMessages(50);
  EXPECT_EQ(ListViewRows(session->Control("lvMp3")), std::vector<std::string>{"01 One.wav"});
  PressAltKey(session->Control("lvMp3"), 'g');
  PumpMessages(50);
  EXPECT_TRUE(Checked(session->Control("chkNogap")));
  EXPECT_TRUE(IsWindowEnabled(session->Control("cmdAlbum")));
  // Delete in the list removes the selected row.
  LVITEMA selected{};
  selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  selected.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(session->Control("lvMp3"), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
  PressKey(session->Control("lvMp3"), VK_DELETE);
  PumpMessages(50);
  EXPECT_TRUE(ListViewRows(session->Control("lvMp3")).empty());
  Close(session);
}

struct JobCase {
  const char* name;
  const char* button;
  const char* verb;
  const char* extension;  // of the sources
  bool gapless;
  bool tagged;  // with the tag settings the window starts with: auto detection
};

class DesktopJobTest : public DesktopWindowTest, public ::testing::WithParamInterface<JobCase> {};

TEST_P(DesktopJobTest, WritesGoBatAsTheCommandLinePrintsIt) {
  const std::string one =
      dir_.Write("Rips 100%\\01 Caf\xC3\xA9 & Co" + std::string(GetParam().extension),
                 testing::SourceStart(std::string(GetParam().extension)));
  const std::string two = dir_.Write("Rips 100%\\02 Two" + std::string(GetParam().extension),
                                     testing::SourceStart(std::string(GetParam().extension)));
  const std::string out = dir_.MakeFolder("Out Folder") + "\\";
  auto session = Open();
  DropAndRead(*session, {one, two});
  if (GetParam().gapless) Click(session->Control("chkNogap"));
  if (GetParam().tagged) Click(session->Control("chkTag"));
  SetWindowTextA(session->Control("cmbPreset"), "-V 2 --vbr-new");
  SetWindowTextA(session->Control("txtPath"), out.c_str());
  std::string message;
  WhenShown unexpected("#32770", [&](HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      message += TextOf(child) + "|";
    PostMessageA(box, WM_CLOSE, 0, 0);
  });
  Click(session->Control(GetParam().button));
  EXPECT_EQ(message, "") << "no message box";
  // The job runs its own copy; go.bat beside the program is the script for the user.
  ASSERT_EQ(launcher_.paths.size(), 1u);
  EXPECT_EQ(launcher_.paths[0].rfind(program_ + "\\jobs\\", 0), 0u) << launcher_.paths[0];
  Close(session);

  const ProgramRun run = RunCapturing(
      CommandLine(program_ + "\\dunefold-cli.exe",
                  {GetParam().verb, "--program-folder", program_, "--switches", "-V 2 --vbr-new",
                   "--output-folder", out, GetParam().gapless ? "--nogap" : "--no-nogap",
                   GetParam().tagged ? "--tag" : "--no-tag", "--tag-method", "auto",
                   DesktopPauseWanted() ? "--pause" : "--no-pause", one, two, "--print"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadFile(program_ + "\\go.bat"), run.out);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, DesktopJobTest,
    ::testing::Values(JobCase{"Encode", "cmdGo", "encode", ".wav", false, false},
                      JobCase{"GaplessEncode", "cmdGo", "encode", ".wav", true, false},
                      JobCase{"TaggedEncode", "cmdGo", "encode", ".wav", false, true},
                      JobCase{"Decode", "cmdDecode", "decode", ".mp3", false, false}),
    [](const auto& job) { return std::string(job.param.name); });

// The program runs in UTF-8: names beyond the ANSI code page are dropped, listed and
// checked as they are, a look-alike beside one stays apart, and a job either carries
// them (a go.bat in UTF-8) or, where cmd reads no UTF-8 script, stops naming one.
TEST_F(DesktopWindowTest, NamesBeyondTheAnsiCodePage) {
  const std::vector<std::string> names = {
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.wav",                                      // Japanese
      "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.flac",         // Greek
      "\xD0\x9A\xD0\xB8\xD1\x80\xD0\xB8\xD0\xBB\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0.wav",  // Cyrillic
      "\xF0\x9F\x8E\xB5 \xC5\xB9"
      "d\xC5\xBA"
      "b\xC5\x82o.wav",       // an emoji, Polish
      "\xEF\xBD\x93ong.wav",  // a fullwidth s
      "song.wav"};
  std::vector<std::string> paths;
  for (const std::string& name : names)
    paths.push_back(dir_.Write("Unicode\\" + name, testing::SourceStart(name) + name));
  const std::string out = dir_.MakeFolder("Out") + "\\";
  auto session = Open();
  DropAndRead(*session, paths);
  EXPECT_EQ(ListViewRows(session->Control("lvMp3")), names);
  EXPECT_GT(SaveScreenshot(session->Main(), ScreenshotPath("frmMain-unicode")), 0u);
  SetWindowTextA(session->Control("txtPath"), out.c_str());
  std::string message;
  WhenShown box("#32770", [&](HWND shown) {
    for (HWND child = GetWindow(shown, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      message += TextOf(child) + "|";
    PostMessageA(shown, WM_CLOSE, 0, 0);
  });
  Click(session->Control("cmdGo"));
  Close(session);
  if (CommandInterpreterReadsUtf8()) {
    EXPECT_EQ(message, "");
    ASSERT_EQ(launcher_.paths.size(), 1u);
    const std::string script = ReadFile(program_ + "\\go.bat");
    EXPECT_EQ(script.rfind(std::string(kBatchUtf8Start), 0), 0u) << script;
    for (const std::string& path : paths) EXPECT_NE(script.find(path), std::string::npos) << path;
  } else {
    EXPECT_NE(message.find(std::string(kNameNotCarried) + paths[0]), std::string::npos) << message;
    EXPECT_TRUE(launcher_.paths.empty());
    EXPECT_FALSE(PathExists(std::string("go.bat"), program_));
  }
  // Nothing was read in the place of another: each file keeps its own bytes.
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(ReadFile(paths[i]), testing::SourceStart(names[i]) + names[i]);
}

TEST_F(DesktopWindowTest, AJobThatEndsIsToldOnAStatusLineBelowTheDesignedWindow) {
  const std::string one = dir_.Write("In\\01 One.wav", testing::kWaveStart);
  // The job's process is gone at the first look.
  launcher_.recordsProcess = true;
  auto session = Open([](const JobFiles&) { return false; });
  DropAndRead(*session, {one});
  RECT before{};
  GetClientRect(session->Main(), &before);
  Click(session->Control("cmdGo"));
  // The user is in another window when the job ends.
  const HWND other =
      CreateWindowExA(0, "STATIC", "Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                      100, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(other);
  SetActiveWindow(other);
  PumpMessages(50);
  ASSERT_NE(GetActiveWindow(), session->Main());
  // Told it started, then, at the next look, how it went.
  const HWND status = session->Control("lblStatus");
  EXPECT_TRUE(IsWindowVisible(status));
  const std::string started = TextOf(status);
  EXPECT_FALSE(started.empty());
  for (int tries = 0; tries < 40 && session->window.WatchingJobs(); ++tries) PumpMessages(100);
  EXPECT_FALSE(session->window.WatchingJobs());
  EXPECT_NE(TextOf(status), started);
  // The notification area tells of it too, until the user comes back to the window.
  EXPECT_TRUE(session->window.ShowsJobNotice());
  SetForegroundWindow(session->Main());
  SetActiveWindow(session->Main());
  PumpMessages(50);
  EXPECT_FALSE(session->window.ShowsJobNotice());
  DestroyWindow(other);
  const int dpi = win32::DpiOf(session->Main());
  EXPECT_EQ(session->window.StatusLineHeight(), win32::TwipsToDevice(kStatusLineTwips, dpi));
  RECT after{};
  GetClientRect(session->Main(), &after);
  EXPECT_EQ(after.bottom, before.bottom + session->window.StatusLineHeight());
  ExpectLaidOut(session->window, dpi);
  EXPECT_GT(SaveScreenshot(session->Main(), ScreenshotPath("frmMain-status")), 0u);
  Close(session);
  // The state saved is that of the designed window.
  EXPECT_EQ(ReadProfileValue(kFormDataSection, "frmMain.Height", FormState()),
            FormatNumber(win32::DeviceToTwips(before.bottom, dpi) + kFrameExtraHeight));
}

// What a user does: an album folder dropped on the window, Encode pressed, the job run
// for real in a console of its own with a stand-in for LAME; the MP3s are made, and
// once the user closes the console at its pause the window tells how the job went.
TEST_F(DesktopWindowTest, AnAlbumFolderDroppedAndEncodedGivesMp3sAndTheWindowTellsTheEnd) {
  UseRealJobs();
  const std::string album = dir_.MakeFolder("Album");
  dir_.Write("Album\\01 One.wav", testing::kWaveStart);
  dir_.Write("Album\\02 Two.wav", testing::kWaveStart);
  lookUpTool_ = LookUpTool;  // the stand-in for LAME is really there
  auto session = Open();
  DropAndRead(*session, {album});
  Click(session->Control("cmdGo"));
  ASSERT_TRUE(session->window.WatchingJobs()) << TextOf(session->Control("lblStatus"));

  const std::string one = album + "\\01 One.mp3";
  const std::string two = album + "\\02 Two.mp3";
  for (int tries = 0; tries < 600 && (ReadFile(one).empty() || ReadFile(two).empty()); ++tries)
    PumpMessages(100);
  EXPECT_EQ(ReadFile(one), "mp3");
  EXPECT_EQ(ReadFile(two), "mp3");
  EXPECT_TRUE(session->window.WatchingJobs()) << "the console waits at its pause";

  // The user closes the console: the process the launcher recorded ends.
  std::vector<std::string> pidFiles;
  for (const auto& entry : std::filesystem::directory_iterator(program_ + "\\jobs"))
    if (entry.path().extension() == ".pid") pidFiles.push_back(entry.path().string());
  ASSERT_EQ(pidFiles.size(), 1u);
  const DWORD pid = static_cast<DWORD>(std::stoul(ReadFile(pidFiles.front())));
  const HANDLE job = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
  ASSERT_NE(job, nullptr);
  TerminateProcess(job, 1);
  WaitForSingleObject(job, 10000);
  CloseHandle(job);
  for (int tries = 0; tries < 100 && session->window.WatchingJobs(); ++tries) PumpMessages(100);
  EXPECT_FALSE(session->window.WatchingJobs());
  EXPECT_EQ(TextOf(session->Control("lblStatus")), "Encode finished: 2 done.");
  EXPECT_TRUE(std::filesystem::is_empty(program_ + "\\jobs")) << "the job's files are gone";
  Close(session);
}

// A real job in a console of its own, two files at a time, with a stand-in for LAME that
// fails on one file and takes long over another: the list follows each file, a file
// whose bytes are no WAVE file is left out at the question, a double click tells why a
// file failed, and Stop ends the job with the rows saying which files were done.
TEST_F(DesktopWindowTest, ARealJobsRowsFollowEachFileAndStopEndsIt) {
  UseRealJobs(2);
  std::vector<std::string> paths;
  for (const char* name : {"a.wav", "junk.wav", "b-fails-.wav", "c-hangs-.wav", "d.wav"})
    paths.push_back(dir_.Write(std::string("In\\") + name, testing::kWaveStart));
  std::ofstream(paths[1], std::ios::binary) << "random bytes, no header";
  auto session = Open();
  DropAndRead(*session, paths);
  const HWND list = session->Control("lvMp3");
  const auto states = [&] { return ListViewRows(list, 1); };
  EXPECT_EQ(states(), (std::vector<std::string>{"", "cannot be used", "", "", ""}));

  WhenShown answer("#32770", [&](HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (TextOf(child) == "Leave them out") return Click(child);
  });
  Click(session->Control("cmdGo"));
  EXPECT_TRUE(answer.Acted());
  ASSERT_TRUE(session->window.WatchingJobs()) << TextOf(session->Control("lblStatus"));
  const std::vector<std::string> running{"done", "cannot be used", "failed", "encoding 19%",
                                         "done"};
  for (int tries = 0; tries < 600 && states() != running; ++tries) PumpMessages(100);
  ASSERT_EQ(states(), running);
  EXPECT_EQ(TextOf(session->Control("cmdGo")), "Sto&p");
  EXPECT_EQ(TextOf(session->Main()).rfind("2 of 4 done, 1 failed", 0), 0u)
      << TextOf(session->Main());
  EXPECT_GT(SaveScreenshot(session->Main(), ScreenshotPath("frmMain-job-running")), 0u);

  std::string reason;
  WhenShown why("#32770", [&](HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      reason += TextOf(child) + "|";
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  NMITEMACTIVATE click{};
  click.hdr.hwndFrom = list;
  click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
  click.hdr.code = NM_DBLCLK;
  click.iItem = 2;
  SendMessageA(session->Main(), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
  EXPECT_TRUE(why.Acted());
  EXPECT_NE(reason.find("cannot read the source"), std::string::npos) << reason;

  Click(session->Control("cmdGo"));  // Stop
  WaitForJobEnd(*session);
  EXPECT_FALSE(session->window.WatchingJobs());
  EXPECT_EQ(TextOf(session->Control("cmdGo")), "&Encode");
  EXPECT_EQ(states(),
            (std::vector<std::string>{"done", "cannot be used", "failed", "stopped", "done"}));
  EXPECT_EQ(TextOf(session->Main()), "DUNEFOLD");
  EXPECT_EQ(ReadFile(dir_ / "In\\a.mp3"), "mp3");
  EXPECT_EQ(ReadFile(dir_ / "In\\d.mp3"), "mp3");
  EXPECT_FALSE(PathExists(std::string("c-hangs-.mp3"), dir_ / "In"));
  // Nor the part that LAME had begun: the folder holds the sources and what was made.
  EXPECT_EQ(NamesIn(dir_ / "In"),
            (std::vector<std::string>{"a.mp3", "a.wav", "b-fails-.wav", "c-hangs-.wav", "d.mp3",
                                      "d.wav", "junk.wav"}));
  Close(session);
}

// A job of one file at a time, stopped while LAME is half way through a file: cmd writes
// no end of its own, yet the rows tell the file done, the one stopped and the one not
// run, and nothing of the stopped file stays, neither under its name nor as its part.
TEST_F(DesktopWindowTest, AJobOfOneFileAtATimeStoppedTellsEachRowAndLeavesNoPart) {
  UseRealJobs(1);
  std::vector<std::string> paths;
  for (const char* name : {"a.wav", "c-hangs-.wav", "d.wav"})
    paths.push_back(dir_.Write(std::string("In\\") + name, testing::kWaveStart));
  auto session = Open();
  DropAndRead(*session, paths);
  const HWND list = session->Control("lvMp3");
  const auto states = [&] { return ListViewRows(list, 1); };
  Click(session->Control("cmdGo"));
  ASSERT_TRUE(session->window.WatchingJobs()) << TextOf(session->Control("lblStatus"));
  const std::string part = dir_ / "In\\.c-hangs-.dunefold-part.mp3";
  const auto begun = [&] {
    return states()[0] == "done" && GetFileAttributesA(part.c_str()) != INVALID_FILE_ATTRIBUTES;
  };
  for (int tries = 0; tries < 600 && !begun(); ++tries) PumpMessages(100);
  ASSERT_TRUE(begun()) << states()[0] << " " << states()[1];
  EXPECT_FALSE(PathExists(std::string("c-hangs-.mp3"), dir_ / "In"));

  Click(session->Control("cmdGo"));  // Stop
  WaitForJobEnd(*session);
  EXPECT_FALSE(session->window.WatchingJobs());
  EXPECT_EQ(states(), (std::vector<std::string>{"done", "stopped", "not run"}));
  EXPECT_EQ(NamesIn(dir_ / "In"),
            (std::vector<std::string>{"a.mp3", "a.wav", "c-hangs-.wav", "d.wav"}));
  Close(session);
}

TEST_F(DesktopWindowTest, LocationsKeepsTheJobCountAndGoesDownTheBoxesToIt) {
  auto session = Open();
  WhenShown dialog("DunefoldLocations", [&](HWND locations) {
    EXPECT_EQ(KeyboardOrder(locations), Names(LocationsTabOrder()));
    SetWindowTextA(ControlOf(locations, kJobsControl.control), "3");
    Click(ControlOf(locations, "OKButton"));
  });
  Click(session->Control("cmdConfig"));
  EXPECT_TRUE(dialog.Acted());
  EXPECT_EQ(session->dialogs.JobCount(), 3u);
  EXPECT_EQ(Saved("dlgLocations.txtJobs.Value"), "3");
  Close(session);
}

// Beside each path box a label tells whether a job would find the tool, as the box
// changes; the Jobs row sits with the tools' rows, above OK and Cancel.
TEST_F(DesktopWindowTest, LocationsTellsWhichToolsAreThere) {
  auto session = Open();
  const std::string there = program_ + "\\dunefold-cli.exe";
  std::vector<std::string> shown;
  std::string afterTyping;
  std::string afterEmptying;
  RECT jobs{}, lame{}, ok{};
  WhenShown dialog("DunefoldLocations", [&](HWND locations) {
    for (const std::string& name : LocationsStatusNames()) {
      const HWND label = ControlOf(locations, name);
      EXPECT_NE(label, nullptr) << name;
      if (label != nullptr) shown.push_back(TextOf(label));
    }
    const HWND box = ControlOf(locations, ToolPathControl(Tool::Lame).control);
    SetWindowTextA(box, there.c_str());
    afterTyping = TextOf(ControlOf(locations, "lbllameStatus"));
    SetWindowTextA(box, "");
    afterEmptying = TextOf(ControlOf(locations, "lbllameStatus"));
    GetWindowRect(ControlOf(locations, kJobsControl.control), &jobs);
    GetWindowRect(box, &lame);
    GetWindowRect(ControlOf(locations, "OKButton"), &ok);
    Click(ControlOf(locations, "CancelButton"));
  });
  Click(session->Control("cmdConfig"));
  EXPECT_TRUE(dialog.Acted());
  ASSERT_EQ(shown.size(), kToolCount);
  for (const std::string& text : shown)
    EXPECT_TRUE(text == "found" || text == "not found on PATH") << text << ": a bare name";
  EXPECT_EQ(shown[0], "not found on PATH") << "no lame.exe in the program folder or on PATH";
  EXPECT_EQ(afterTyping, "found");
  EXPECT_EQ(afterEmptying, "no path given");
  EXPECT_EQ(jobs.left, lame.left);
  EXPECT_LT(jobs.bottom, ok.top);
  Close(session);
}

// With the real lookup and the default paths, which point nowhere here, Encode names
// the missing tool and starts nothing.
TEST_F(DesktopWindowTest, AJobWhoseToolIsMissingSaysSoAndStartsNothing) {
  const std::string one = dir_.Write("In\\01 One.wav", testing::kWaveStart);
  lookUpTool_ = LookUpTool;
  auto session = Open();
  DropAndRead(*session, {one});
  std::string text;
  WhenShown box("#32770", [&](HWND message) {
    for (HWND child = GetWindow(message, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (TextOf(child).rfind("The job needs tools", 0) == 0) text = TextOf(child);
    PostMessageA(message, WM_COMMAND, IDOK, 0);
  });
  Click(session->Control("cmdGo"));
  EXPECT_TRUE(box.Acted());
  EXPECT_EQ(text, "The job needs tools that cannot be found: lame (not found on PATH)");
  EXPECT_TRUE(launcher_.paths.empty());
  EXPECT_FALSE(PathExists(std::string("go.bat"), program_));
  Close(session);
}

TEST_F(DesktopWindowTest, MessagesAreTitledWithTheProgramsName) {
  auto session = Open();
  std::string title;
  std::string text;
  WhenShown box("#32770", [&](HWND message) {
    title = TextOf(message);
    EXPECT_FALSE(IsWindowEnabled(session->Main())) << "owned by the main window";
    EXPECT_EQ(GetWindow(message, GW_OWNER), session->Main());
    for (HWND child = GetWindow(message, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (TextOf(child) == kNothingToDo) text = TextOf(child);
    PostMessageA(message, WM_COMMAND, IDOK, 0);
  });
  Click(session->Control("cmdGo"));
  EXPECT_TRUE(box.Acted());
  EXPECT_EQ(title, kProgramTitle);
  EXPECT_EQ(text, kNothingToDo);
  EXPECT_TRUE(launcher_.paths.empty());
  Close(session);
}

TEST_F(DesktopWindowTest, ExistingOutputsAreAskedAboutAndSkipped) {
  const std::string one = dir_.Write("In\\01 One.wav", testing::kWaveStart);
  const std::string two = dir_.Write("In\\02 Two.wav", testing::kWaveStart);
  dir_.Write("In\\01 One.mp3", "old");
  auto session = Open();
  DropAndRead(*session, {one, two});
  std::string title;
  WhenShown answer("#32770", [&](HWND box) {
    title = TextOf(box);
    // The task dialog's own buttons, by the texts they show.
    HWND skip = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
      if (TextOf(child) == "Skip these") skip = child;
    ASSERT_NE(skip, nullptr);
    Click(skip);
  });
  Click(session->Control("cmdGo"));
  EXPECT_TRUE(answer.Acted());
  EXPECT_FALSE(answer.LeftOpen());
  EXPECT_EQ(title, "DUNEFOLD");
  ASSERT_EQ(launcher_.scripts.size(), 1u);
  EXPECT_EQ(launcher_.scripts[0].find("01 One.wav"), std::string::npos);
  EXPECT_NE(launcher_.scripts[0].find("02 Two.wav"), std::string::npos);
  Close(session);
}

// A source that went after it was added is asked about once; left out, it says why in
// the status column beside the others' states, and Encode is Stop while the job runs.
TEST_F(DesktopWindowTest, AnUnusableSourceIsLeftOutAndTheListShowsEachRowsState) {
  const std::string one = dir_.Write("In\\01 One.wav", testing::kWaveStart);
  const std::string two = dir_.Write("In\\02 Two.wav", testing::kWaveStart);
  auto session = Open();
  DropAndRead(*session, {one, two});
  const HWND list = session->Control("lvMp3");
  const HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 1) << "no status yet: Files alone";
  DeleteFileA(one.c_str());
  launcher_.recordsProcess = true;
  std::string question;
  WhenShown answer("#32770", [&](HWND box) {
    HWND leaveOut = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (TextOf(child) == "Leave them out") leaveOut = child;
      if (TextOf(child).find("cannot be used") != std::string::npos) question = TextOf(child);
    }
    ASSERT_NE(leaveOut, nullptr);
    Click(leaveOut);
  });
  Click(session->Control("cmdGo"));
  EXPECT_TRUE(answer.Acted());
  ASSERT_EQ(launcher_.scripts.size(), 1u);
  EXPECT_EQ(launcher_.scripts[0].find("01 One.wav"), std::string::npos);
  EXPECT_NE(launcher_.scripts[0].find("02 Two.wav"), std::string::npos);

  const auto cell = [&](std::size_t row) { return ListViewRows(list, 1).at(row); };
  EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(cell(0), "cannot be used");
  EXPECT_EQ(cell(1), "waiting");
  EXPECT_EQ(TextOf(session->Control("cmdGo")), "Sto&p");
  EXPECT_GT(SaveScreenshot(session->Main(), ScreenshotPath("frmMain-job")), 0u);
  // The status column is no saved column.
  Close(session);
  EXPECT_EQ(Saved("frmMain.lvMp3.ColumnHeader.Item(2).Width"), "");
}

// The list menu's "Include sub-folders" is kept in dunefold.ini; a folder dropped with it
// brings its tree, whose two 01 tracks go to their own places under the output folder,
// and "Only changed" leaves the output that is newer than its source.
TEST_F(DesktopWindowTest, ALibraryDroppedWithItsSubFoldersRedoesOnlyWhatChanged) {
  const std::string lib = dir_.MakeFolder("Lib");
  dir_.Write("Lib\\A\\01 One.wav", testing::kWaveStart);
  dir_.Write("Lib\\B\\01 One.wav", testing::kWaveStart);
  const std::string kept = dir_.Write("Out\\Lib\\A\\01 One.mp3", "newer than its source");
  std::filesystem::last_write_time(
      kept,
      std::filesystem::last_write_time(dir_ / "Lib\\A\\01 One.wav") + std::chrono::seconds(10));
  auto session = Open();
  SendMessageA(session->Main(), WM_COMMAND, win32::kIncludeSubfoldersCommand, 0);
  EXPECT_EQ(Saved(kSubfoldersControl.Key()), "1");
  SetWindowTextA(session->Control(kOutputFolderControl.control), (dir_ / "Out").c_str());
  DropAndRead(*session, {lib});
  WhenShown answer("#32770", [&](HWND box) {
    HWND onlyChanged = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
      if (TextOf(child) == "Only changed") onlyChanged = child;
    ASSERT_NE(onlyChanged, nullptr);
    Click(onlyChanged);
  });
  Click(session->Control("cmdGo"));
  EXPECT_TRUE(answer.Acted());
  ASSERT_EQ(launcher_.scripts.size(), 1u);
  EXPECT_EQ(launcher_.scripts[0].find("Lib\\A\\01 One.wav"), std::string::npos);
  EXPECT_NE(launcher_.scripts[0].find(dir_ / "Out\\Lib\\B\\01 One.mp3"), std::string::npos)
      << launcher_.scripts[0];
  EXPECT_EQ(ReadFile(kept), "newer than its source");
  Close(session);
}

struct LocationsCase {
  const char* name;
  bool byKeyboard;
  const char* button;  // for a click
  bool saved;
};

class DesktopLocationsTest : public DesktopWindowTest,
                             public ::testing::WithParamInterface<LocationsCase> {};

TEST_P(DesktopLocationsTest, OpensModallyAndSavesOnlyOnOk) {
  auto session = Open();
  const std::string box(ToolPathControl(Tool::Lame).control);
  const std::string before = session->dialogs.Tools()[Tool::Lame];
  bool wasModal = false;
  WhenShown dialog("DunefoldLocations", [&](HWND locations) {
    wasModal =
        !IsWindowEnabled(session->Main()) && GetWindow(locations, GW_OWNER) == session->Main();
    EXPECT_EQ(TextOf(locations), "Locations");
    EXPECT_EQ(TextOf(ControlOf(locations, box)), before);
    if (GetParam().saved && !GetParam().byKeyboard) {
      EXPECT_GT(SaveScreenshot(locations, ScreenshotPath("dlgLocations")), 0u);
    }
    SetWindowTextA(ControlOf(locations, box), "D:\\Tools\\lame.exe");
    EXPECT_EQ(session->dialogs.Tools()[Tool::Lame], "D:\\Tools\\lame.exe") << "while it is open";
    if (GetParam().byKeyboard)
      PressKey(ControlOf(locations, box), VK_RETURN);
    else
      Click(ControlOf(locations, GetParam().button));
  });
  Click(session->Control("cmdConfig"));
  EXPECT_TRUE(dialog.Acted());
  EXPECT_FALSE(dialog.LeftOpen());
  EXPECT_TRUE(wasModal);
  EXPECT_TRUE(IsWindowEnabled(session->Main()));
  const std::string expected = GetParam().saved ? "D:\\Tools\\lame.exe" : before;
  EXPECT_EQ(session->dialogs.Tools()[Tool::Lame], expected);
  EXPECT_EQ(SavedToolPaths(FormState(), Dialect::Batch)[Tool::Lame], expected);
  Close(session);
}

INSTANTIATE_TEST_SUITE_P(Endings, DesktopLocationsTest,
                         ::testing::Values(LocationsCase{"OkButton", false, "OKButton", true},
                                           LocationsCase{"EnterKey", true, nullptr, true},
                                           LocationsCase{"CancelButton", false, "CancelButton",
                                                         false}),
                         [](const auto& ending) { return std::string(ending.param.name); });

TEST_F(DesktopWindowTest, LocationsBrowseFillsTheRowFromTheOpenDialog) {
  auto session = Open();
  files_.next = ShapeOpenDialogResult({"D:\\Encoders\\lame 3.100.exe"}, PathStyle::Windows);
  std::string browsed;
  WhenShown dialog("DunefoldLocations", [&](HWND locations) {
    Click(ControlOf(locations, "cmdlame"));
    browsed = TextOf(ControlOf(locations, ToolPathControl(Tool::Lame).control));
    Click(ControlOf(locations, "CancelButton"));
  });
  Click(session->Control("cmdConfig"));
  EXPECT_TRUE(dialog.Acted());
  EXPECT_EQ(browsed, "D:\\Encoders\\lame 3.100.exe");
  Close(session);
}

TEST_F(DesktopWindowTest, TagHelpStartsTheTagToolsHelpScript) {
  auto session = Open();
  WhenShown dialog("DunefoldTag", [&](HWND tag) {
    Click(ControlOf(tag, "cmdTagHelp"));
    Click(ControlOf(tag, "cmdCancel"));
  });
  Click(session->Control("cmdConf"));
  EXPECT_TRUE(dialog.Acted());
  ASSERT_EQ(launcher_.paths, std::vector<std::string>{TagHelpScriptPath(temp_, Dialect::Batch)});
  EXPECT_EQ(launcher_.scripts[0], TagHelpScript(program_, session->dialogs.Tools()[Tool::Tag],
                                                Dialect::Batch, DesktopPauseWanted()) +
                                      "\r\n");
  Close(session);
}

TEST_F(DesktopWindowTest, TagConfigurationChecksTheSchemeAndSavesOnOk) {
  auto session = Open();
  std::string message;
  bool stillOpenAfterRefusal = false;
  WhenShown dialog("DunefoldTag", [&](HWND tag) {
    EXPECT_FALSE(IsWindowEnabled(session->Main()));
    EXPECT_EQ(TextOf(tag), "Tag configuration");
    EXPECT_EQ(KeyboardOrder(tag), Names(TagDialogTabOrder()));
    EXPECT_EQ(HiddenUnderTheirFrames(tag), std::vector<std::string>{});
    EXPECT_EQ(SendMessageA(ControlOf(tag, "cmbGenre"), CB_GETCOUNT, 0, 0),
              static_cast<LRESULT>(kGenreCount));
    // Auto detection is the method until another is chosen; its scheme box is shut.
    EXPECT_TRUE(Checked(ControlOf(tag, "optAuto")));
    EXPECT_FALSE(IsWindowEnabled(ControlOf(tag, "txtScheme")));
    EXPECT_FALSE(IsWindowEnabled(ControlOf(tag, "txtOpts")));
    Click(ControlOf(tag, "optCustom"));
    EXPECT_FALSE(Checked(ControlOf(tag, "optAuto")));
    EXPECT_TRUE(IsWindowEnabled(ControlOf(tag, "txtScheme")));
    Click(ControlOf(tag, "chkOpts"));
    EXPECT_TRUE(IsWindowEnabled(ControlOf(tag, "txtOpts")));
    // Only the width can be changed; the fields take what it gains.
    RECT before{};
    GetClientRect(tag, &before);
    RECT artist{};
    GetWindowRect(ControlOf(tag, "txtArtist"), &artist);
    RECT outer{};
    GetWindowRect(tag, &outer);
    SetWindowPos(tag, nullptr, 0, 0, outer.right - outer.left + 60, outer.bottom - outer.top + 40,
                 SWP_NOMOVE | SWP_NOZORDER);
    RECT after{};
    GetClientRect(tag, &after);
    RECT wider{};
    GetWindowRect(ControlOf(tag, "txtArtist"), &wider);
    EXPECT_EQ(after.right, before.right + 60);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(wider.right - wider.left, artist.right - artist.left + 60);
    SetWindowPos(tag, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(SaveScreenshot(tag, ScreenshotPath("frmTag")), 0u);
    {
      WhenShown refusal("#32770", [&](HWND box) {
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
          if (TextOf(child) == kCustomSchemeMissing) message = TextOf(child);
        EXPECT_EQ(TextOf(box), "DUNEFOLD");
        EXPECT_EQ(GetWindow(box, GW_OWNER), tag) << "over the dialog that tells it";
        PostMessageA(box, WM_COMMAND, IDOK, 0);
      });
      Click(ControlOf(tag, "cmdOK"));
      EXPECT_TRUE(refusal.Acted());
    }
    stillOpenAfterRefusal = IsWindowVisible(tag) != 0;
    SetWindowTextA(ControlOf(tag, "txtScheme"), "N - T");
    SetWindowTextA(ControlOf(tag, "txtOpts"), "--v1");
    SetWindowTextA(ControlOf(tag, "txtArtist"), "Caf\xC3\xA9 Band");
    SetWindowTextA(ControlOf(tag, "cmbGenre"), "Rock");
    Click(ControlOf(tag, "cmdOK"));
  });
  Click(session->Control("cmdConf"));
  EXPECT_TRUE(dialog.Acted());
  EXPECT_FALSE(dialog.LeftOpen());
  EXPECT_EQ(message, kCustomSchemeMissing);
  EXPECT_TRUE(stillOpenAfterRefusal);
  const TagSettings saved = SavedTagSettings(FormState());
  EXPECT_EQ(saved.method, TagMethod::Custom);
  EXPECT_EQ(saved.scheme, "N - T");
  EXPECT_TRUE(saved.otherOptionsWanted);
  EXPECT_EQ(saved.otherOptions, "--v1");
  EXPECT_EQ(saved.artist, "Caf\xC3\xA9 Band");
  EXPECT_EQ(saved.genre, "Rock");
  EXPECT_EQ(session->dialogs.Tags().method, TagMethod::Custom);

  // Esc is Cancel: nothing saved.
  WhenShown again("DunefoldTag", [&](HWND tag) {
    EXPECT_TRUE(Checked(ControlOf(tag, "optCustom"))) << "restored from the last OK";
    SetWindowTextA(ControlOf(tag, "txtArtist"), "Other");
    PressKey(ControlOf(tag, "txtArtist"), VK_ESCAPE);
  });
  Click(session->Control("cmdConf"));
  EXPECT_TRUE(again.Acted());
  EXPECT_FALSE(again.LeftOpen());
  EXPECT_EQ(SavedTagSettings(FormState()).artist, "Caf\xC3\xA9 Band");
  Close(session);
}

// Every control of the About box's table is a child of its kind, made in the table's
// order, with its caption and array index, as the Qt box is; OK closes the box.
TEST_F(DesktopWindowTest, AboutIsBuiltFromItsTable) {
  auto session = Open();
  std::vector<std::string> mismatches;
  std::size_t made = 0;
  WhenShown about("DunefoldAbout", [&](HWND box) {
    const Window* window = Window::FromHandle(box);
    ASSERT_NE(window, nullptr);
    const std::vector<win32::Control>& controls = window->Controls();
    const std::vector<AboutControl>& table = AboutControls();
    made = controls.size();
    for (std::size_t i = 0; i < table.size() && i < controls.size(); ++i) {
      const AboutControl& c = table[i];
      const win32::Control& control = controls[i];
      const std::string what = std::string(c.name) + " at " + std::to_string(i);
      if (control.name != c.name || control.index != c.index || control.kind != c.kind)
        mismatches.push_back(what + ": " + control.name);
      const LONG_PTR style = GetWindowLongPtrA(control.hwnd, GWL_STYLE);
      if (c.rule.logo && (style & SS_TYPEMASK) != SS_BITMAP)
        mismatches.push_back(what + ": no picture");
      if (!c.rule.logo && c.kind == ControlKind::Label && c.name != "lblVersion" &&
          TextOf(control.hwnd) != CaptionText(c.caption))
        mismatches.push_back(what + ": " + TextOf(control.hwnd));
      if (c.rule.defaultButton && (style & BS_TYPEMASK) != BS_DEFPUSHBUTTON)
        mismatches.push_back(what + ": not the default button");
    }
    Click(ControlOf(box, "cmdOK"));
  });
  Click(session->Control("cmdAbout"));
  EXPECT_TRUE(about.Acted());
  EXPECT_FALSE(about.LeftOpen()) << "OK closes it";
  EXPECT_EQ(made, AboutControls().size());
  EXPECT_EQ(mismatches, std::vector<std::string>{});
  Close(session);
}

TEST_F(DesktopWindowTest, AboutShowsTheVersionFollowsOnTopAndOpensLinks) {
  auto session = Open();
  Click(session->Control("chkOntop"));
  WhenShown about("DunefoldAbout", [&](HWND box) {
    EXPECT_FALSE(IsWindowEnabled(session->Main()));
    EXPECT_TRUE(TopMost(box)) << "On Top reaches the dialogs";
    EXPECT_EQ(TextOf(box), "About");
    EXPECT_EQ(TextOf(ControlOf(box, "lblVersion")), AboutVersionText());
    EXPECT_GT(SaveScreenshot(box, ScreenshotPath("frmAbout")), 0u);
    // The name is a link to the program's page.
    const Window* window = Window::FromHandle(box);
    ASSERT_NE(window, nullptr);
    for (const win32::Control& control : window->Controls()) {
      if (control.name == "lblDescription" && control.index == 2) {
        SendMessageA(control.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(control.hwnd, WM_LBUTTONUP, 0, 0);
      }
    }
    PressKey(ControlOf(box, "cmdOK"), VK_ESCAPE);
  });
  Click(session->Control("cmdAbout"));
  EXPECT_TRUE(about.Acted());
  EXPECT_FALSE(about.LeftOpen());
  EXPECT_EQ(links_.opened, std::vector<std::string>{std::string(kAuthorWebPage)});
  EXPECT_TRUE(IsWindowEnabled(session->Main()));
  Close(session);
}

struct FoundWindow {
  DWORD process = 0;
  HWND window = nullptr;
};

BOOL CALLBACK MainWindowOf(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<FoundWindow*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  // Shown once it has taken the files it was started with.
  if (process != found->process || std::string_view(className) != "DunefoldMainWindow" ||
      !IsWindowVisible(window))
    return TRUE;
  found->window = window;
  return FALSE;
}

TEST_F(DesktopWindowTest, TheProgramTakesTheFilesItIsStartedWithAndSavesOnClose) {
  const std::string program = program_ + "\\dunefold.exe";
  CopyFileOrThrow(AppProgram("dunefold.exe"), program);
  const std::string album = dir_.MakeFolder("Album");
  dir_.Write("Album\\01 One.wav", testing::kWaveStart);
  dir_.Write("Album\\02 Two.wav", testing::kWaveStart);
  std::string line = CommandLine(program, {album});
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             dir_.str().c_str(), &startup, &started));
  WaitForInputIdle(started.hProcess, 20000);
  FoundWindow found{started.dwProcessId};
  for (int tries = 0; tries < 200 && found.window == nullptr; ++tries) {
    Sleep(50);
    EnumWindows(MainWindowOf, reinterpret_cast<LPARAM>(&found));
  }
  ASSERT_NE(found.window, nullptr) << "no main window";
  EXPECT_EQ(TextOf(found.window), "DUNEFOLD");
  // The folder it was started with, as a drop: its two files.
  // The folder is read off the window's thread: its rows come a moment later.
  HWND list = FindWindowExA(found.window, nullptr, WC_LISTVIEWA, nullptr);
  for (int tries = 0; tries < 200 && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) < 2; ++tries)
    Sleep(50);
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);
  PostMessageA(found.window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(started.hProcess, 20000), WAIT_OBJECT_0);
  DWORD status = 1;
  GetExitCodeProcess(started.hProcess, &status);
  EXPECT_EQ(status, 0u);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  // Its settings beside it.
  EXPECT_NE(ReadFile(FormState()).find("frmMain.Width="), std::string::npos);
}

// Started from a prompt with its output redirected, the window program answers as the Qt
// one does, and opens no window.
TEST_F(DesktopWindowTest, HelpVersionAndUnknownOptionsAnswerOnTheirStreams) {
  const std::string program = program_ + "\\dunefold.exe";
  CopyFileOrThrow(AppProgram("dunefold.exe"), program);
  const std::string version = std::string("dunefold ") + DUNEFOLD_VERSION_TEXT + "\n";
  const std::string nonsense = "dunefold: unknown option --nonsense (see dunefold --help)\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"--help"}, 0, DesktopUsage(), ""},
      {{"a.wav", "-h"}, 0, DesktopUsage(), ""},
      {{"--version"}, 0, version, ""},
      {{"a.wav", "--nonsense"}, 2, "", nonsense},
      {{"-x.wav"}, 2, "", "dunefold: unknown option -x.wav (see dunefold --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ProgramRun run = RunCapturing(CommandLine(program, c.args), dir_.str());
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_FALSE(std::filesystem::exists(FormState())) << "no window opened, none saved";
}

struct OpenCase {
  const char* name;
  const char* typed;  // into the dialog's file name box
  std::vector<std::string> expected;
};

class SystemOpenDialogTest : public ::testing::TestWithParam<OpenCase> {};

// The system's own open dialog, as Wine draws it: a name typed and OK pressed.
TEST_P(SystemOpenDialogTest, ReturnsTheChosenFilesInTheirFolder) {
  TempDir dir;
  dir.Write("In\\01 One.wav", testing::kWaveStart);
  dir.Write("In\\02 Two.wav", testing::kWaveStart);
  dir.Write("In\\\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x8E\xB5.wav", testing::kWaveStart);
  char before[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, before);
  SetCurrentDirectoryA((dir / "In").c_str());
  std::string title;
  WhenShown open("#32770", [&](HWND box) {
    title = TextOf(box);
    // The file name box: the explorer style's combo box, or the old style's edit box.
    HWND name = GetDlgItem(box, 0x47c);
    if (name == nullptr) name = GetDlgItem(box, 0x480);
    ASSERT_NE(name, nullptr);
    SetWindowTextA(name, GetParam().typed);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  win32::SystemFileDialogs dialogs;
  const OpenDialogResult result = dialogs.ShowOpenDialog(nullptr, AudioFileFilter());
  SetCurrentDirectoryA(before);
  EXPECT_TRUE(open.Acted());
  EXPECT_EQ(title, "Open");
  std::vector<std::string> chosen;
  for (const std::string& name : result.FileNames)
    chosen.push_back(EnsureTrailingSeparator(result.Folder, PathStyle::Windows) + name);
  std::vector<std::string> expected;
  for (const std::string& name : GetParam().expected)
    expected.push_back((dir / "In") + "\\" + name);
  EXPECT_FALSE(result.Cancelled);
  EXPECT_EQ(chosen, expected);
  EXPECT_EQ(result.Count, static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SystemOpenDialogTest,
    ::testing::Values(
        OpenCase{"OneFile", "01 One.wav", {"01 One.wav"}},
        OpenCase{"TwoFiles", "\"01 One.wav\" \"02 Two.wav\"", {"01 One.wav", "02 Two.wav"}},
        // Japanese and an emoji: the program runs in UTF-8.
        OpenCase{"UnicodeName",
                 "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x8E\xB5.wav",
                 {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x8E\xB5.wav"}}),
    [](const auto& choice) { return std::string(choice.param.name); });

// This test program runs in UTF-8, as the programs do: texts become the ANSI code page
// (1252 here) only where they fit it exactly, and settings files tell their code page by
// the UTF-8 byte order mark.
TEST(CodePageTest, TheUtf8ProgramKeepsTheAnsiBytesWhereTheTextFits) {
  ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)) << "the manifest asks for UTF-8";
  EXPECT_EQ(ToAnsiCodePage("Caf\xC3\xA9"), "Caf\xE9");
  EXPECT_EQ(FromAnsiCodePage("Caf\xE9"), "Caf\xC3\xA9");
  // Never a look-alike: a fullwidth s is not an s, nor Japanese a question mark.
  EXPECT_EQ(ToAnsiCodePage("\xEF\xBD\x93ong"), std::nullopt);
  EXPECT_EQ(ToAnsiCodePage("\xE6\x97\xA5"), std::nullopt);
  // The euro sign is in 1252 but not in the OEM code page 437.
  EXPECT_TRUE(FitsOemCodePage("Caf\xC3\xA9"));
  EXPECT_FALSE(FitsOemCodePage("\xE2\x82\xAC"));

  EXPECT_EQ(SettingsBytes("x=Caf\xC3\xA9\r\n"), "x=Caf\xE9\r\n");
  EXPECT_EQ(SettingsBytes("x=\xE6\x97\xA5\r\n"), "\xEF\xBB\xBFx=\xE6\x97\xA5\r\n");
  EXPECT_EQ(SettingsText("x=Caf\xE9\r\n"), "x=Caf\xC3\xA9\r\n");
  EXPECT_EQ(SettingsText("\xEF\xBB\xBFx=\xE6\x97\xA5\r\n"), "x=\xE6\x97\xA5\r\n");
}

TEST(DesktopResourceTest, TheProgramsVersionResourceIsTheBuildsVersion) {
  EXPECT_EQ(win32::VersionFromResource(), AboutVersionText());
}

TEST(PngTest, StoredBlocksAndChecksums) {
  // One red pixel: signature, a stored deflate block of the row (filter byte first),
  // its Adler-32, and the fixed CRC of the IEND chunk.
  const std::string png = EncodePng(1, 1, {255, 0, 0});
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  const std::size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  EXPECT_EQ(png.substr(idat - 4, 4), std::string("\0\0\0\x0f", 4));
  EXPECT_EQ(png.substr(idat + 4, 15),
            std::string("\x78\x01\x01\x04\x00\xfb\xff\x00\xff\x00\x00\x03\x01\x01\x00", 15));
  EXPECT_EQ(png.substr(png.size() - 4), "\xae\x42\x60\x82");
}

}  // namespace
}  // namespace dunefold::testing
