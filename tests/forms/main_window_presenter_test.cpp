/*
 * Tests MainWindowPresenter by driving its event methods and checking what it asks of the window,
 * the settings and the launcher. FakeMainWindow keeps the saved controls in a FakeForm and records
 * every other call in plain fields. FakeSettings and RecordingLauncher record tag writes and
 * started script paths, and Fixture wires all of them into a presenter with callbacks for job
 * liveness, source problems and tool lookup. A test sets the fakes' answers and list, calls events
 * such as Load, RunJob, PollJobs or Dropped, then checks the recorded calls and the files written
 * under temporary folders. Folder drops finish only through repeated PollFolderScan calls, and the
 * POSIX end-to-end tests run real job scripts through BackgroundLauncher.
 */
#include "forms/main_window_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
extern char** environ;
#endif
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "common/files.h"
#include "common/host.h"
#include "common/process.h"
#include "fake_views.h"
#include "forms/file_dialog_answers.h"
#include "forms/job_settings_source.h"
#include "forms/main_window_controls.h"
#include "forms/main_window_layout.h"
#include "jobs/job_files.h"
#include "jobs/job_request.h"
#include "jobs/output_tree.h"
#include "settings/form_state.h"
#include "settings/ini_file.h"
#include "settings/job_settings_model.h"
#include "support/temp_folder.h"
#ifndef _WIN32
#include "support/run_program.h"
#endif

namespace dunefold {
namespace {

// The window's saved controls live in a fake form, so what the presenter reads is what
// the store restores and saves.
struct FakeMainWindow final : MainWindowView {
  // Adds the five saved controls in a fixed order, and every accessor below depends on it: 0 is
  // the gapless box, 1 tagging, 2 the switch-line combo, 3 on top and 4 the output folder, which
  // starts out holding the placeholder text.
  FakeMainWindow() {
    form.Add(std::string(kGaplessControl.control), "CheckBox").With("Value", 0.0);
    form.Add(std::string(kTaggingControl.control), "CheckBox").With("Value", 0.0);
    form.Add(std::string(kSwitchLineControl.control), "ComboBox").With("Text", std::string());
    form.Add(std::string(kOnTopControl.control), "CheckBox").With("Value", 0.0);
    form.Add(std::string(kOutputFolderControl.control), "TextBox")
        .With("Text", std::string(kOutputFolderPlaceholder));
  }
  // Reads the control's "Value" property as a double, and any non-zero value counts as checked.
  // The const_cast lets const getters reach FakeForm::Control. at() throws if the property is
  // missing, and std::get throws if it holds another type.
  bool Checked(std::size_t i) const {
    return std::get<double>(
               const_cast<testing::FakeForm&>(form).Control(i).properties.at("Value")) != 0;
  }
  // Returns a mutable reference even from const methods, so the setters below and direct writes
  // such as Text(2) = "-b 320" change the same storage that the form store saves and restores.
  std::string& Text(std::size_t i) const {
    return std::get<std::string>(
        const_cast<testing::FakeForm&>(form).Control(i).properties.at("Text"));
  }
  // Writes 1.0 or 0.0, the same double encoding that Checked reads back and that the ini file
  // stores as "=1" or "=0".
  void Check(std::size_t i, bool on) { form.Control(i).properties["Value"] = on ? 1.0 : 0.0; }

  // Index 4 is the output folder box added last in the constructor, so presenter reads and writes
  // go through the saved form.
  std::string OutputFolderText() const override { return Text(4); }
  void SetOutputFolderText(const std::string& text) override { Text(4) = text; }
  bool GaplessChecked() const override { return Checked(0); }
  bool TaggingChecked() const override { return Checked(1); }
  bool OnTopChecked() const override { return Checked(3); }
  void SetAlbumSeparatorEnabled(bool enabled) override { albumEnabled = enabled; }
  // Every call is appended, so a test can check both how many times the presenter set the mode and
  // in what order, such as On then Off.
  void SetAlwaysOnTop(AlwaysOnTop mode) override { onTopModes.push_back(mode); }
  bool IncludeSubfoldersChecked() const override { return subfolders; }
  void SetIncludeSubfolders(bool on) override { subfolders = on; }
  // Records the filter text the presenter passed and returns filesAnswer. A default-constructed
  // answer acts as a cancelled dialog that adds nothing.
  OpenDialogResult AskForSourceFiles(std::string_view filterText) override {
    filters.emplace_back(filterText);
    return filesAnswer;
  }
  std::string AskForFolder(std::string_view title) override {
    titles.emplace_back(title);
    return folderAnswer;
  }
  // Each list-changing call appends a token to log, so a test can check the exact order of view
  // calls, for example "append,fit,deselect,".
  void AppendSources(std::vector<SourceEntry> entries) override {
    list.AppendAll(std::move(entries));
    log += "append,";
  }
  void RemoveSelectedSources() override {
    // Removes the rows at the selected indices and then clears the selection, so a later
    // selection-dependent call sees nothing selected.
    list.RemoveRows(std::vector<std::size_t>(selected.begin(), selected.end()));
    selected.clear();
    log += "remove,";
  }
  void ClearSources() override {
    list.Clear();
    log += "clear,";
  }
  std::optional<SourceEntry> LastSource() const override {
    if (list.Empty()) return std::nullopt;
    return list.Entries().back();
  }
  std::size_t SourceCount() const override { return list.Count(); }
  std::vector<std::size_t> SelectedSourceRows() const override { return selected; }
  // As the real lists do: each row takes its selection along.
  void ReorderSources(const RowOrder& order) override {
    list.Reorder(order);
    selected = PositionsAfter(order, selected);
    log += "reorder,";
  }
  // Logs "select," or "deselect," so the tests can tell which buttons leave the focused row
  // selected.
  void SetCurrentRowSelected(bool on) override { log += on ? "select," : "deselect,"; }
  void FitLastColumn() override { log += "fit,"; }
  std::vector<SourceEntry> SourceEntries() const override { return list.Entries(); }
  // The picked item and the items come from the stored list, but the text always comes from
  // control 2, so typing into the combo box is what the presenter sees.
  PresetList Presets() const override {
    PresetList shown = presets;
    shown.text = Text(2);
    return shown;
  }
  // Stores the list and writes its text into control 2, so the shown text is saved with the window
  // as the switch-line control.
  void ShowPresets(const PresetList& p) override {
    presets = p;
    Text(2) = p.text;
  }
  void SetPickedPreset(std::optional<std::size_t> picked) override { presets.picked = picked; }
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  // Records the question and returns existingAnswer, which defaults to Cancel so a job stops
  // unless a test chooses otherwise.
  ExistingOutputs AskAboutExistingOutputs(const std::string& question) override {
    questions.push_back(question);
    return existingAnswer;
  }
  bool AskToLeaveOutSources(const std::string& question) override {
    leaveOutQuestions.push_back(question);
    return leaveOut;
  }
  void ShowJobStatus(const std::string& text) override { statusLines.push_back(text); }
  // The window grows and shrinks by the line's room, as the real ones do.
  void SetStatusLineRoom(double twips) override {
    // Changes the saved height by the difference from the previous room. Starting at 4900, a room
    // of kStatusLineTwips makes the height 4900 + kStatusLineTwips, and a later room of 0 takes it
    // back to 4900.
    const auto height = static_cast<std::size_t>(PlacementPart::Height);
    form.placement[height] += twips - (statusRooms.empty() ? 0 : statusRooms.back());
    statusRooms.push_back(twips);
  }
  void FollowJobs() override { ++follows; }
  void ShowDialog(MainWindowDialog dialog) override { dialogs.push_back(dialog); }
  bool IsActiveWindow() const override { return active; }
  void NotifyDesktop(const std::string& text) override { notifications.push_back(text); }
  // Keeps only the found count of each update, which is enough to check that counting starts at 0
  // and stays within each folder's file count.
  void ShowFolderScan(const FolderScanCount& count) override { scanCounts.push_back(count.found); }
  void EndFolderScan() override { ++scanEnds; }

  // Named kMainFormName so the presenter's form store reads and writes this form's controls under
  // that name in the ini file.
  testing::FakeForm form{std::string(kMainFormName)};
  // Empty until the presenter first sets it, so a test can tell "never set" apart from "set to
  // false".
  std::optional<bool> albumEnabled;
  bool subfolders = false;
  std::vector<AlwaysOnTop> onTopModes;
  OpenDialogResult filesAnswer;
  std::string folderAnswer;
  std::vector<std::string> filters;
  std::vector<std::string> titles;
  SourceList list;
  std::vector<std::size_t> selected;
  std::string log;
  PresetList presets;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  // Cancel unless a test chooses Overwrite or Update, so outputs that already exist stop the job
  // by default.
  ExistingOutputs existingAnswer = ExistingOutputs::Cancel;
  std::vector<std::string> leaveOutQuestions;
  bool leaveOut = false;
  std::vector<std::string> statusLines;
  std::vector<double> statusRooms;
  int follows = 0;
  std::vector<MainWindowDialog> dialogs;
  std::vector<std::string> notifications;
  std::vector<std::size_t> scanCounts;
  int scanEnds = 0;
  // True by default, which means no desktop notifications. A test sets it to false to expect one
  // for each job summary.
  bool active = true;
};

// Records what the presenter does with the job settings: Tools gives the default paths for sh,
// SetTags keeps the tags and counts each write, and UnloadAll counts the unloads made at closing.
struct FakeSettings final : JobSettingsSource {
  ToolPaths Tools() override { return DefaultToolPaths(Dialect::Sh); }
  unsigned JobCount() override { return jobs; }
  TagSettings Tags() override { return tags; }
  void SetTags(const TagSettings& t) override {
    tags = t;
    ++writes;
  }
  void UnloadAll() override { ++unloads; }
  TagSettings tags;
  unsigned jobs = 1;
  int writes = 0;
  int unloads = 0;
};

// Records each script path instead of running it and returns a default Status, which these tests
// treat as a start that worked.
struct RecordingLauncher final : Launcher {
  Status Start(const std::string& path) override {
    started.push_back(path);
    // As the Windows launcher does, which knows the process it started. The process
    // named is this test's own, alive while it runs: a test running beside this one
    // reads the same per-user list of running jobs, and would clean up after a job
    // whose process is gone, its files included.
    if (recordsProcess) {
      // The file is created exclusively beside the script with this process's id. If the file
      // already exists, the creation fails and so does the test.
      EXPECT_TRUE(CreateFileExclusively(path + ".pid", std::to_string(CurrentProcessId())));
    }
    return {};
  }
  std::vector<std::string> started;
  bool recordsProcess = false;
};

// The presenter member is declared last so that it is built after the view, settings, launcher and
// program folder it is given. Setup's lambdas capture this, so a Fixture stays where it was
// constructed.
struct Fixture {
  explicit Fixture(Dialect dialect = Dialect::Sh)
      : presenter(view, view.form, settings, Setup(dialect)) {}
  // Fills a MainWindowSetup whose callbacks answer from the fixture's own sets. A test can also
  // call it again to build a second presenter with extra options such as jobRows or stopJob.
  MainWindowSetup Setup(Dialect dialect) {
    MainWindowSetup setup;
    // The program folder holds dunefold.ini, presets.cfg, the job scripts and their jobs folder,
    // so each fixture's files stay in a fresh temporary folder.
    setup.programFolder = program.str();
    setup.dialect = dialect;
    setup.pauseWanted = false;
    setup.launcher = &launcher;
    // A job counts as alive exactly while its run script path is in running. A test inserts
    // launcher.started[0] to keep it alive and clears the set to let it end.
    setup.jobStillRuns = [this](const JobFiles& files) {
      return running.count(files.runScript) > 0;
    };
    // Most rows name files that are not there; a test says which cannot be used.
    setup.sourceProblem = [this](std::string_view path) {
      // Looks up the full path first, then the name after the last slash or backslash. With no
      // separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is tried
      // again. For example, "/m/gone.wav" falls back to "gone.wav". An empty string means the
      // source can be used.
      auto found = problems.find(std::string(path));
      // Or by its name, whichever separator the path took.
      if (found == problems.end())
        found = problems.find(std::string(path.substr(path.find_last_of("/\\") + 1)));
      return found == problems.end() ? std::string() : found->second;
    };
    // No test here depends on the tools of the machine it runs on.
    setup.lookUpTool = [this](std::string_view path, Dialect, std::string_view) {
      // Every lookup is recorded so a test can check that this callback was asked. A tool listed
      // in missingTools fails with the reason that the presenter's message repeats in brackets.
      lookedUp.emplace_back(path);
      if (missingTools.count(std::string(path)) > 0) return ToolLookup{false, "not found on PATH"};
      return ToolLookup{true, "found"};
    };
    return setup;
  }
  std::set<std::string> missingTools;
  std::vector<std::string> lookedUp;
  testing::TempDir program;
  FakeMainWindow view;
  FakeSettings settings;
  RecordingLauncher launcher;
  std::set<std::string> running;                // the jobs whose process is alive
  std::map<std::string, std::string> problems;  // by path or name; the others can be used
  // Built from the members above it. Load is not called here, so each test chooses whether the
  // saved state is read.
  MainWindowPresenter presenter;
};

// Polls a folder scan as the window's timer does, until it ends.
void ReadDroppedFolders(MainWindowPresenter& presenter) {
  // Polls every millisecond until PollFolderScan returns false. ASSERT_LT returns from this void
  // function after 30000 polls, so a scan that never ends fails the test instead of hanging it.
  for (int i = 0; presenter.PollFolderScan(); ++i) {
    ASSERT_LT(i, 30000) << "the folder scan ends";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Drops the paths and waits for the scan, because rows from a folder only reach the list when the
// presenter is polled.
void DropAndRead(Fixture& f, const std::vector<std::string>& paths) {
  f.presenter.Dropped(paths);
  ReadDroppedFolders(f.presenter);
}

TEST(MainWindowPresenter, LoadRestoresTheWindowThenAppliesOnTopTheAlbumButtonAndATagMethod) {
  // Each case sets the saved on-top and gapless boxes and a tag method. Only None becomes Auto,
  // with exactly one tag write, while every other method stays and is never written.
  const struct {
    bool onTop, gapless;
    TagMethod before, after;
    int writes;
  } cases[] = {{true, true, TagMethod::None, TagMethod::Auto, 1},
               {false, false, TagMethod::Auto, TagMethod::Auto, 0},
               {false, true, TagMethod::Custom, TagMethod::Custom, 0},
               {true, false, TagMethod::Copy, TagMethod::Copy, 0}};
  for (const auto& c : cases) {
    Fixture f;
    // The ini text uses the "[Control Data]" section, CRLF line ends and key=value lines, the same
    // form that Closing writes back.
    f.program.Write("dunefold.ini", "[Control Data]\r\n" + kOnTopControl.Key() + "=" +
                                        (c.onTop ? "1" : "0") + "\r\n" + kGaplessControl.Key() +
                                        "=" + (c.gapless ? "1" : "0") + "\r\n" +
                                        kOutputFolderControl.Key() + "=/srv/mp3/\r\n");
    f.settings.tags.method = c.before;
    f.settings.tags.album = "kept";
    f.presenter.Load();
    // The restored folder text shows that Load reads the saved form before it applies the on-top,
    // album-button and tag rules.
    EXPECT_EQ(f.view.OutputFolderText(), "/srv/mp3/") << "restored before the rules run";
    EXPECT_EQ(f.view.onTopModes,
              std::vector<AlwaysOnTop>{c.onTop ? AlwaysOnTop::On : AlwaysOnTop::Off});
    EXPECT_EQ(f.view.albumEnabled, c.gapless);
    EXPECT_EQ(f.settings.tags.method, c.after);
    // The album text is kept, so the tag rules change only the method and leave the other tag
    // fields as they were read.
    EXPECT_EQ(f.settings.tags.album, "kept");
    EXPECT_EQ(f.settings.writes, c.writes);
    EXPECT_TRUE(f.view.messages.empty());
  }
}

TEST(MainWindowPresenter, PresetsAreReadAtLoadSavedAtOnceAndWithTheWindowAtClosing) {
  Fixture f;
  f.program.Write("presets.cfg", "-V 2\r\n");
  // Load reads each CRLF line of presets.cfg as one preset item.
  f.presenter.Load();
  EXPECT_EQ(f.view.presets.items, std::vector<std::string>{"-V 2"});

  f.view.Text(2) = "-b 320";
  // Adding a preset rewrites presets.cfg at once, appending the combo text as one more CRLF line
  // after the existing ones.
  f.presenter.AddPresetClicked();
  EXPECT_EQ(testing::ReadFile(f.program / "presets.cfg"), "-V 2\r\n-b 320\r\n");
  f.view.Check(0, true);
  f.view.SetOutputFolderText("/srv/mp3/");
  // Closing unloads the settings once and saves the window's controls, including the gapless box,
  // the output folder and the switch-line text, which the presets code wrote into control 2.
  f.presenter.Closing();
  EXPECT_EQ(f.settings.unloads, 1);
  const std::string ini = testing::ReadFile(f.program / "dunefold.ini");
  EXPECT_NE(ini.find(kGaplessControl.Key() + "=1\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find(kOutputFolderControl.Key() + "=/srv/mp3/\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find(kSwitchLineControl.Key() + "=-b 320\r\n"), std::string::npos) << ini;
  EXPECT_TRUE(f.view.messages.empty());
}

TEST(MainWindowPresenter, UnusableSettingsFilesAreNamedOnceAndLeftAlone) {
  Fixture f;
  // A folder at each settings path can be neither read nor written as a file. Load names
  // presets.cfg first and dunefold.ini second, each with a message.
  std::filesystem::create_directory(f.program.path() / "presets.cfg");
  std::filesystem::create_directory(f.program.path() / "dunefold.ini");
  f.presenter.Load();
  ASSERT_EQ(f.view.messages.size(), 2u);
  EXPECT_NE(f.view.messages[0].find("presets.cfg"), std::string::npos) << f.view.messages[0];
  EXPECT_NE(f.view.messages[0].find("neither loaded nor saved"), std::string::npos);
  EXPECT_NE(f.view.messages[1].find("dunefold.ini"), std::string::npos) << f.view.messages[1];
  f.view.Text(2) = "-b 320";
  f.presenter.AddPresetClicked();
  f.presenter.Closing();
  // Adding a preset and closing try again to save, but stay silent, and both folders are left in
  // place.
  EXPECT_EQ(f.view.messages.size(), 2u) << "said once";
  EXPECT_TRUE(std::filesystem::is_directory(f.program.path() / "presets.cfg"));
  EXPECT_TRUE(std::filesystem::is_directory(f.program.path() / "dunefold.ini"));
}

// A presets.cfg that is there but could not be read holds the user's presets all the
// same: neither a new preset nor closing the window may put the short list in its place.
struct UnreadablePresetsCase {
  // Shown in test names and failure output through PrintTo, in place of the bytes.
  const char* name;
  std::string bytes;
  bool unreadable;  // no permission to read it, for root too
};

// Without this, googletest would print the case's bytes, which run to 4 MiB for the size case.
void PrintTo(const UnreadablePresetsCase& c, std::ostream* os) { *os << c.name; }

class UnreadablePresets : public ::testing::TestWithParam<UnreadablePresetsCase> {};

TEST_P(UnreadablePresets, AreNeverRewritten) {
  const UnreadablePresetsCase& c = GetParam();
  Fixture f;
  const std::string presets = f.program.Write("presets.cfg", c.bytes);
  // Returns the first failed check as text, or an empty string, so the same checks can be run
  // through RunAsUnprivilegedUser and compared with "" in both branches below.
  const auto session = [&f]() -> std::string {
    f.presenter.Load();
    if (f.view.messages.size() != 1 || f.view.messages[0].find("presets.cfg") == std::string::npos)
      return "the unreadable presets.cfg was not named once";
    if (!f.view.presets.items.empty()) return "presets came from a file that was not read";
    f.view.Text(2) = "-b 320";
    f.presenter.AddPresetClicked();
    f.presenter.Closing();
    if (f.view.messages.size() != 1) return "said more than once: " + f.view.messages.back();
    return {};
  };
#ifdef _WIN32
  ASSERT_FALSE(c.unreadable) << "no such case on Windows";
  EXPECT_EQ(session(), "");
#else
  // Removes every permission, and the session runs as an unprivileged user because root could
  // still read the file.
  if (c.unreadable) std::filesystem::permissions(presets, std::filesystem::perms::none);
  EXPECT_EQ(testing::RunAsUnprivilegedUser(f.program.path(), session), "");
  // Gives the owner read permission back so the bytes can be read for the checks below.
  std::filesystem::permissions(presets, std::filesystem::perms::owner_read);
#endif
  const std::string after = testing::ReadFile(presets);
  // The size is checked first, and the byte comparison sits inside EXPECT_TRUE, so a failure
  // prints a short message instead of a 4 MiB difference.
  EXPECT_EQ(after.size(), c.bytes.size());
  EXPECT_TRUE(after == c.bytes) << "presets.cfg was changed";
}

std::vector<UnreadablePresetsCase> UnreadablePresetsCases() {
  // The reader takes up to 4 MiB.
  std::vector<UnreadablePresetsCase> cases = {
      {"OneByteOverTheReadersLimit", "-V 2\r\n" + std::string(4 * 1024 * 1024 + 1 - 6, ';'),
       false}};
#ifndef _WIN32
  // Permissions that deny reading exist only off Windows, where the file can be locked against its
  // owner.
  cases.push_back({"NoPermissionToRead", "-V 2\r\n-b 192\r\n", true});
#endif
  return cases;
}

// Each instantiated test takes its case's name as its suffix, for example
// Files/UnreadablePresets.AreNeverRewritten/NoPermissionToRead.
INSTANTIATE_TEST_SUITE_P(Files, UnreadablePresets, ::testing::ValuesIn(UnreadablePresetsCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// Uses one readable wave source with tagging checked and a custom tag method. The run shows that
// the job's settings are cleaned, written back and put into the script that is started.
TEST(MainWindowPresenter, AJobWritesItsScriptStartsItAndKeepsTheCleanedSettings) {
  Fixture f;
  testing::TempDir music;
  music.Write("a.wav", testing::kWaveStart);
  f.view.list.Append({"a.wav", music.str() + "/"});
  f.view.Text(2) = "-V 2";
  f.view.Check(1, true);  // tagging
  f.settings.tags.method = TagMethod::Custom;
  f.settings.tags.scheme = "N - T";
  f.settings.tags.artist = "  The Band ";
  f.view.SetOutputFolderText("/srv/mp3");
  f.presenter.RunJob(JobKind::Encode);
  EXPECT_TRUE(f.view.messages.empty()) << f.view.messages.front();
  ASSERT_EQ(f.launcher.started.size(), 1u);
  // "/srv/mp3" was typed without a separator and is written back to the box as "/srv/mp3/".
  EXPECT_EQ(f.view.OutputFolderText(), "/srv/mp3/") << "the normalised folder stays";
  // The artist "  The Band " is trimmed and written back to the settings through SetTags.
  EXPECT_EQ(f.settings.tags.artist, "The Band") << "the cleaned texts are written back";
  const std::string script = testing::ReadFile(JobScriptPath(f.program.str(), Dialect::Sh));
  EXPECT_NE(script.find("-V 2"), std::string::npos) << script;
  // The trimmed artist appears single-quoted after --artist in the sh script.
  EXPECT_NE(script.find("--artist 'The Band'"), std::string::npos) << script;
}

TEST(MainWindowPresenter, TheJobCountReachesEncodeAndDecode) {
  // Runs both job kinds with one and with three jobs, because the job count must reach the script
  // of each.
  for (const JobKind kind : {JobKind::Encode, JobKind::Decode}) {
    for (const unsigned jobs : {1u, 3u}) {
      SCOPED_TRACE(std::to_string(jobs) + (kind == JobKind::Encode ? " encode" : " decode"));
      Fixture f;
      testing::TempDir music;
      for (const char* name : {"a.wav", "b.mp3"}) {
        music.Write(name, testing::kWaveStart);
        f.view.list.Append({name, music.str() + "/"});
      }
      f.view.SetOutputFolderText(music / "out");  // no output replaces its source
      f.settings.jobs = jobs;
      f.presenter.RunJob(kind);
      ASSERT_EQ(f.launcher.started.size(), 1u);
      const std::string script = testing::ReadFile(f.launcher.started[0]);
      // Two units: never more workers than units.
      EXPECT_EQ(script.find("run_units 2\n") != std::string::npos, jobs > 1) << script;
      EXPECT_EQ(script.find("unit_1()") != std::string::npos, jobs > 1);
    }
  }
}

// A job the window started: the status line says it started, then how it ended; the
// desktop is told too when the user works in another window.
TEST(MainWindowPresenter, AJobThatEndsIsSummedUpOnTheStatusLineAndOnTheDesktopWhenInactive) {
  // Each case gives the content of the job's result file and the expected summary. An empty result
  // means no file is written and the process simply goes away.
  const struct {
    const char* what;
    bool active;
    std::string result;  // none: the job is killed without one
    std::string summary;
  } cases[] = {
      {"done, window active", true,
       "dunefold-result 1\nunit 1 done 1\nunit 2 done 2\nfiles 2\nfailed 0\nstatus 0\n",
       "Encode finished: 2 done."},
      {"a failure, window inactive", false,
       "dunefold-result 1\nunit 1 done 1\nunit 2 failed 2 LOG\nfiles 2\nfailed 1\nstatus 1\n",
       "Encode finished: 1 done, 1 failed (b.mp3). Log: LOG"},
      {"killed, window inactive", false, "",
       "Encode ended without a result: its terminal was closed or the job was stopped."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    testing::TempDir music;
    for (const char* name : {"a.wav", "b.mp3"}) {
      music.Write(name, testing::kWaveStart);
      f.view.list.Append({name, music.str() + "/"});
    }
    f.view.SetOutputFolderText(music / "out");
    f.settings.jobs = 2;
    f.view.active = c.active;
    // Nothing is watched before a job starts, so WatchingJobs turns true only because of RunJob.
    EXPECT_FALSE(f.presenter.WatchingJobs());
    f.presenter.RunJob(JobKind::Encode);
    ASSERT_EQ(f.launcher.started.size(), 1u);
    const std::string run = f.launcher.started[0];
    f.running.insert(run);
    EXPECT_TRUE(f.presenter.WatchingJobs());
    // The start line gives the file count and, because jobs is 2, how many run at once.
    EXPECT_EQ(f.view.statusLines,
              (std::vector<std::string>{"Encode started: 2 files, up to 2 at once."}));

    // The process is alive and no result file exists yet, so a poll adds no status line.
    f.presenter.PollJobs();  // still running, nothing to tell
    EXPECT_EQ(f.view.statusLines.size(), 1u);
    std::string summary = c.summary;
    // The summary and the result name the log of unit 2 beside the run script, run + ".2.log", a
    // path known only once the job has started.
    if (const auto at = summary.find("LOG"); at != std::string::npos) {
      summary.replace(at, 3, run + ".2.log");
    }
    std::string result = c.result;
    if (const auto at = result.find("LOG"); at != std::string::npos)
      result.replace(at, 3, run + ".2.log");
    // With a result, the file is written while the process still runs. Without one, clearing
    // running makes the process vanish with nothing to read.
    if (!result.empty())
      std::ofstream(run + ".result", std::ios::binary) << result;
    else
      f.running.clear();
    f.presenter.PollJobs();
    EXPECT_EQ(f.view.statusLines.back(), summary);
    // Only an inactive window tells the desktop, with the same text as the status line.
    EXPECT_EQ(f.view.notifications,
              c.active ? std::vector<std::string>{} : std::vector<std::string>{summary});
    // The result file is removed as soon as it has been read.
    EXPECT_FALSE(std::filesystem::exists(run + ".result"));
    // A terminal that still shows its pause is followed until it ends, to clean up.
    EXPECT_EQ(f.presenter.WatchingJobs(), !c.result.empty());
    // Ending the process lets the next poll finish following the job and remove its run script,
    // without adding a second status line.
    f.running.clear();
    f.presenter.PollJobs();
    EXPECT_FALSE(f.presenter.WatchingJobs());
    EXPECT_FALSE(std::filesystem::exists(run));
    EXPECT_EQ(f.view.statusLines.size(), 2u) << "told once";
  }
}

// With a view for them, the window shows each file of its own job on its row, the
// progress on the status line, and stops the job on request.
TEST(MainWindowPresenter, SourcesThatCannotBeUsedAreMarkedAsTheyJoinTheList) {
  // Problems are looked up by name here. The next calls add rows through the file dialog, a file
  // drop and a folder drop, and an album separator is added last.
  Fixture f;
  testing::TempDir music;
  const std::string folder = music.str() + "/";
  f.problems["gone.wav"] = "not found";
  f.problems["noise.flac"] = "its first bytes are not those of a FLAC file";
  music.Write("Drop/inner.wav");
  f.problems["inner.wav"] = "empty";

  // The dialog answers with two names in one folder. a.wav has no problem entry and so can be
  // used, while gone.wav is marked "not found".
  f.view.filesAnswer = {2, {"a.wav", "gone.wav"}, folder, false};
  f.presenter.AddFilesClicked();
  f.presenter.Dropped({folder + "noise.flac"});
  // The folder drop finds inner.wav below Drop, and its name gets the "empty" mark after the scan
  // is polled.
  DropAndRead(f, {music / "Drop"});
  f.presenter.AlbumSeparatorClicked();

  std::vector<std::pair<std::string, std::string>> marks;
  for (const SourceEntry& row : f.view.list.Entries()) marks.emplace_back(row.text, row.problem);
  EXPECT_EQ(marks, (std::vector<std::pair<std::string, std::string>>{
                       {"a.wav", ""},
                       {"gone.wav", "not found"},
                       {"noise.flac", "its first bytes are not those of a FLAC file"},
                       {"inner.wav", "empty"},
                       {std::string(kAlbumSeparatorMarker), ""}}));
  // What the list shows of each, and a double click on a marked row tells why.
  EXPECT_EQ(StatusShown(f.view.list.At(1), {}),
            (RowStatus{std::string(kUnusableRowText), "not found"}));
  EXPECT_EQ(StatusShown(f.view.list.At(0), {}), RowStatus{});
  // A job status such as "done" is shown in place of the mark.
  EXPECT_EQ(StatusShown(f.view.list.At(1), {"done", ""}), (RowStatus{"done", ""}));
  // A double click on a row that can be used tells nothing, and one on a marked row shows its
  // problem, so only "empty" is said.
  f.presenter.RowDoubleClicked(0);
  f.presenter.RowDoubleClicked(3);
  EXPECT_EQ(f.view.messages, std::vector<std::string>{"empty"});
}

// Checks both answers to the question about sources that cannot be used: a cancel starts nothing,
// and leaving them out runs only the sources that can be used.
TEST(MainWindowPresenter, UnusableSourcesAreAskedAboutOnceAndLeftOutOrTheJobIsNotStarted) {
  for (const bool leaveOut : {false, true}) {
    SCOPED_TRACE(leaveOut ? "leave them out" : "cancel");
    testing::FakeRowsView rows;
    Fixture f;
    // A second presenter is built from the fixture's setup with a rows view, because the fixture's
    // own presenter has none.
    MainWindowSetup setup = f.Setup(Dialect::Sh);
    setup.jobRows = &rows;
    MainWindowPresenter presenter(f.view, f.view.form, f.settings, setup);
    testing::TempDir music;
    const std::string folder = music.str() + "/";
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
      music.Write(name, testing::kWaveStart);
      f.view.list.Append({name, folder});
    }
    f.view.SetOutputFolderText(music / "out");
    // Marked neither when added nor now: the file went after it was added.
    f.problems[folder + "b.wav"] = "not found";
    f.view.leaveOut = leaveOut;
    presenter.RunJob(JobKind::Encode);
    EXPECT_EQ(f.view.leaveOutQuestions,
              std::vector<std::string>{
                  "1 source cannot be used:\n\nb.wav: not found\n\nLeave them out of the job?"});
    if (!leaveOut) {
      // After a cancel, no script is started, no status line is shown and the rows view is never
      // shown.
      EXPECT_TRUE(f.launcher.started.empty());
      EXPECT_TRUE(f.view.statusLines.empty());
      EXPECT_EQ(rows.shown, 0);
      continue;
    }
    ASSERT_EQ(f.launcher.started.size(), 1u);
    const std::string script = testing::ReadFile(f.launcher.started[0]);
    EXPECT_NE(script.find("a.wav"), std::string::npos);
    // b.wav is left out of the script entirely, and the status line counts only the 2 sources that
    // remain.
    EXPECT_EQ(script.find("b.wav"), std::string::npos);
    EXPECT_EQ(f.view.statusLines, std::vector<std::string>{"Encode started: 2 files."});
    // The rows view keeps the removed source's row and marks it "cannot be used", with its problem
    // as the tip, while the others wait.
    EXPECT_EQ(rows.Texts(), (std::vector<std::string>{"waiting", "cannot be used", "waiting"}));
    EXPECT_EQ(rows.statuses[1].tip, "not found");
    presenter.RowDoubleClicked(1);
    EXPECT_EQ(f.view.messages, std::vector<std::string>{"not found"});
  }
}

TEST(MainWindowPresenter, LeavingOutFilesNeverMakesAnAlbumOfNone) {
  // Rows as letters, "|" an album separator; "x" marks a file that cannot be used.
  const struct {
    const char* rows;
    const char* unusable;
    const char* kept;
  } cases[] = {
      {"ab|cd", "    x", "ab|c"},
      {"ab|cd", "   xx", "ab|"},  // the last album goes; its separator ends the first
      {"ab|cd", "xx   ", "cd"},   // the first album goes with its separator
      {"ab|cd|e", "   xx  ", "ab|e"},
      {"|ab", " xx", "|"},     // a separator the user put first stays
      {"a||b", "x   ", "|b"},  // as does one that followed another
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    std::vector<SourceEntry> rows;
    std::vector<std::string> problems;
    // Builds one row per letter and one problem per row. The two strings are indexed together, so
    // each unusable string is exactly as long as its rows string.
    for (std::size_t i = 0; c.rows[i] != '\0'; ++i) {
      rows.push_back(c.rows[i] == '|' ? SourceEntry::AlbumSeparator()
                                      : SourceEntry{std::string(1, c.rows[i]), "/m/"});
      problems.push_back(c.unusable[i] == 'x' ? "not found" : "");
    }
    std::string kept;
    // Letters and "|" are joined so the whole kept list compares as one string, for example
    // "ab|c".
    for (const SourceEntry& row : UsableRows(rows, problems))
      kept += row.IsAlbumSeparator() ? "|" : row.text;
    EXPECT_EQ(kept, c.kept);
  }
}

TEST(MainWindowPresenter, TheUnusableSourcesQuestionNamesTheFirstTenAndCountsTheRest) {
  std::vector<std::string> named;
  // Builds twelve entries named "1.wav: empty" through "12.wav: empty".
  for (int i = 1; i <= 12; ++i) named.push_back(std::to_string(i) + ".wav: empty");
  const std::string question = UnusableSourcesQuestion(named);
  EXPECT_TRUE(question.starts_with("12 sources cannot be used:\n\n1.wav: empty\n")) << question;
  // The question names entries 1 to 10 and then says "and 2 more" for the other two, so 11.wav
  // never appears.
  EXPECT_NE(question.find("\n10.wav: empty\nand 2 more\n\nLeave them out of the job?"),
            std::string::npos)
      << question;
  EXPECT_EQ(question.find("11.wav"), std::string::npos);
}

// While the window's own job runs, Encode stops it instead of starting a second one. Once the job
// has ended, Encode starts another.
TEST(MainWindowPresenter, EncodeStopsTheWindowsOwnJobWhileItRuns) {
  testing::FakeRowsView rows;
  Fixture f;
  MainWindowSetup setup = f.Setup(Dialect::Sh);
  setup.jobRows = &rows;
  std::vector<std::string> stopped;
  // Records which job is asked to stop and returns a default Status, which these tests treat as a
  // stop that worked.
  setup.stopJob = [&](const JobFiles& files) {
    stopped.push_back(files.runScript);
    return Status{};
  };
  MainWindowPresenter presenter(f.view, f.view.form, f.settings, setup);
  testing::TempDir music;
  music.Write("a.wav", testing::kWaveStart);
  f.view.list.Append({"a.wav", music.str() + "/"});
  f.view.SetOutputFolderText(music / "out");
  presenter.EncodeClicked();
  ASSERT_EQ(f.launcher.started.size(), 1u);
  f.running.insert(f.launcher.started[0]);
  // The job is still running, so this click goes to stopJob with the same run script and starts
  // nothing.
  presenter.EncodeClicked();
  EXPECT_EQ(f.launcher.started.size(), 1u) << "no second job";
  EXPECT_EQ(stopped, std::vector<std::string>{f.launcher.started[0]});
  // Once the job has ended, Encode starts a job again.
  f.running.clear();
  // A result file with no process left lets the next poll end the job, and the rows view then no
  // longer offers Stop.
  std::ofstream(f.launcher.started[0] + ".result", std::ios::binary)
      << "dunefold-result 1\nfiles 1\nfailed 0\nstatus 0\n";
  presenter.PollJobs();
  EXPECT_FALSE(rows.stopAvailable);
  presenter.EncodeClicked();
  EXPECT_EQ(f.launcher.started.size(), 2u);
}

// Builds the setup by hand, with a rows view and a stopJob that always fails, to check that
// progress reaches each row and that a failed stop is reported.
TEST(MainWindowPresenter, ItsOwnJobsFilesAreFollowedRowByRowAndStoppedOnRequest) {
  testing::FakeRowsView rows;
  std::vector<std::string> stopped;
  MainWindowSetup setup;
  testing::TempDir program;
  setup.programFolder = program.str();
  setup.dialect = Dialect::Sh;
  setup.pauseWanted = false;
  RecordingLauncher launcher;
  setup.launcher = &launcher;
  std::set<std::string> running;
  // The job is alive while its script path is in running, the same rule the Fixture uses.
  setup.jobStillRuns = [&](const JobFiles& files) { return running.count(files.runScript) > 0; };
  setup.lookUpTool = [](std::string_view, Dialect, std::string_view) {
    return ToolLookup{true, "found"};
  };
  setup.jobRows = &rows;
  setup.stopJob = [&](const JobFiles& files) {
    stopped.push_back(files.runScript);
    return Status::Failure("The job (process 1) could not be stopped: denied");
  };
  FakeMainWindow view;
  FakeSettings settings;
  MainWindowPresenter presenter(view, view.form, settings, setup);
  testing::TempDir music;
  for (const char* name : {"a.wav", "b.wav"}) {
    music.Write(name, testing::kWaveStart);
    view.list.Append({name, music.str() + "/"});
  }
  view.SetOutputFolderText(music / "out");
  // With no job started, Stop does nothing and stopJob is never called.
  presenter.StopClicked();
  EXPECT_TRUE(stopped.empty()) << "no job to stop";
  presenter.RunJob(JobKind::Encode);
  ASSERT_EQ(launcher.started.size(), 1u);
  const std::string run = launcher.started[0];
  running.insert(run);
  EXPECT_EQ(rows.Texts(), (std::vector<std::string>{"waiting", "waiting"}));
  EXPECT_TRUE(rows.stopAvailable);
  EXPECT_EQ(view.statusLines, std::vector<std::string>{"Encode started: 2 files."});

  // The progress file tells unit 1 started and failed and unit 2 started. After the poll, row 0
  // shows "failed", row 1 "encoding", and the status line counts 0 done and 1 failed.
  std::ofstream(run + ".progress", std::ios::binary) << "start 1 0\nend 1 failed\nstart 2 0\n";
  presenter.PollJobs();
  EXPECT_EQ(rows.Texts(), (std::vector<std::string>{"failed", "encoding"}));
  EXPECT_TRUE(view.statusLines.back().starts_with("0 of 2 done, 1 failed"))
      << view.statusLines.back();
  presenter.RowDoubleClicked(0);
  presenter.RowDoubleClicked(1);  // not failed: nothing to tell
  // The failed row has no log here, so its double click gives kNoLogReason, and the encoding row
  // gives nothing.
  EXPECT_EQ(view.messages, std::vector<std::string>{std::string(kNoLogReason)});

  // A stop that fails is told; the rows stay as they are.
  presenter.StopClicked();
  EXPECT_EQ(stopped, std::vector<std::string>{run});
  // The failure text from stopJob is shown as it is, and the job stays followed.
  EXPECT_EQ(view.messages.back(), "The job (process 1) could not be stopped: denied");

  // Opened in append mode, so the progress file keeps its earlier lines and gains the end of unit
  // 2.
  std::ofstream(run + ".progress", std::ios::binary | std::ios::app) << "end 2 done\n";
  // The result names a.wav as the failed source by its full path, and the summary shows only the
  // name.
  std::ofstream(run + ".result", std::ios::binary)
      << "dunefold-result 1\nfailed-source " << music.str() << "/a.wav\nfiles 2\nfailed 1\n"
      << "status 1\n";
  presenter.PollJobs();
  EXPECT_EQ(rows.Texts(), (std::vector<std::string>{"failed", "done"}));
  EXPECT_EQ(view.statusLines.back(), "Encode finished: 1 done, 1 failed (a.wav).");
  EXPECT_FALSE(rows.stopAvailable);
  EXPECT_EQ(rows.title, "DUNEFOLD");
}

// The status line's room is added to the window height once and taken away at closing, so the
// saved height stays the designed one.
TEST(MainWindowPresenter, TheStatusLineGrowsTheWindowOnceAndIsGoneBeforeItsSizeIsSaved) {
  Fixture f;
  const auto height = static_cast<std::size_t>(PlacementPart::Height);
  f.view.form.placement[height] = 4900;
  testing::TempDir music;
  music.Write("a.wav", testing::kWaveStart);
  f.view.list.Append({"a.wav", music.str() + "/"});
  f.view.SetOutputFolderText(music / "out");
  f.presenter.RunJob(JobKind::Encode);
  ASSERT_TRUE(f.presenter.WatchingJobs());
  EXPECT_EQ(f.view.follows, 1) << "the window follows the job it started";
  f.presenter.PollJobs();
  // A second job while the first is followed does not grow the window again, so only one room of
  // kStatusLineTwips is recorded.
  f.presenter.RunJob(JobKind::Decode);
  EXPECT_GE(f.view.statusLines.size(), 2u);
  EXPECT_EQ(f.view.statusRooms, std::vector<double>{kStatusLineTwips}) << "grown once";
  EXPECT_EQ(f.view.form.placement[height], 4900 + kStatusLineTwips);

  // Closing sets the room to 0 before saving, so the fake height goes back to 4900 and that is the
  // value written under the form's height key.
  f.presenter.Closing();
  EXPECT_EQ(f.view.statusRooms, (std::vector<double>{kStatusLineTwips, 0}));
  EXPECT_EQ(ReadIniValue(FormStatePathIn(f.program.str()), kFormDataSection,
                         std::string(kMainFormName) + std::string(kHeightKey)),
            "4900")
      << "the designed window's size is saved, not the grown one";
}

TEST(MainWindowPresenter, PickingAPresetPicksItAndTypingUnpicksIt) {
  Fixture f;
  // Three items with nothing picked and the text "-V 2" in the box.
  f.view.ShowPresets({{"-V 2", "-b 192", "-V 0"}, std::nullopt, "-V 2"});
  f.presenter.PresetPicked(1);
  EXPECT_EQ(f.view.presets.picked, std::optional<std::size_t>(1));
  // Index 7 is out of range, so the pick is ignored.
  f.presenter.PresetPicked(7);  // no such item: what was picked stays
  EXPECT_EQ(f.view.presets.picked, std::optional<std::size_t>(1));
  // "-" now removes the picked item and shows the one before it.
  f.presenter.RemovePresetClicked();
  EXPECT_EQ(f.view.presets.items, (std::vector<std::string>{"-V 2", "-V 0"}));
  EXPECT_EQ(f.view.Presets().text, "-V 2");

  f.presenter.PresetPicked(1);
  f.view.Text(2) = "-V 0 --preset";
  // Typing clears the pick and keeps the typed text, so a following remove finds nothing picked
  // and removes nothing.
  f.presenter.PresetTyped();
  EXPECT_EQ(f.view.presets.picked, std::nullopt);
  EXPECT_EQ(f.view.Presets().text, "-V 0 --preset") << "typing keeps the text";
  f.presenter.RemovePresetClicked();
  EXPECT_EQ(f.view.presets.items.size(), 2u) << "nothing picked, nothing removed";
}

// Every control of the window's table that answers a click runs its rule.
TEST(MainWindowPresenter, EachControlOfTheTableRunsItsRule) {
  using Check = std::function<bool(const FakeMainWindow&)>;
  // Encode and Decode run over an empty list, which stops them before anything starts.
  static const std::vector<std::string> nothingToDo = {std::string(kNothingToDo)};
  // Maps each control name from the window's table to the effect its handler must leave on the
  // fake.
  const std::map<std::string_view, Check> effects = {
      {"cmdAdd", [](const FakeMainWindow& v) { return v.filters.size() == 1; }},
      {"cmdRmv", [](const FakeMainWindow& v) { return v.log == "remove,select,fit,"; }},
      {"cmdClear", [](const FakeMainWindow& v) { return v.list.Empty(); }},
      {"chkOntop", [](const FakeMainWindow& v) { return v.onTopModes.size() == 1; }},
      {"chkNogap", [](const FakeMainWindow& v) { return v.albumEnabled == false; }},
      {"cmdAlbum", [](const FakeMainWindow& v) { return v.list.Count() == 2; }},
      {"cmdGo", [](const FakeMainWindow& v) { return v.messages == nothingToDo; }},
      {"cmdDecode", [](const FakeMainWindow& v) { return v.messages == nothingToDo; }},
      {"cmdConfig",
       [](const FakeMainWindow& v) {
         return v.dialogs == std::vector<MainWindowDialog>{MainWindowDialog::Locations};
       }},
      {"cmdConf",
       [](const FakeMainWindow& v) {
         return v.dialogs == std::vector<MainWindowDialog>{MainWindowDialog::TagConfiguration};
       }},
      {"cmdAbout",
       [](const FakeMainWindow& v) {
         return v.dialogs == std::vector<MainWindowDialog>{MainWindowDialog::About};
       }},
      {"cmd_AddPreset", [](const FakeMainWindow& v) { return v.presets.items.size() == 2; }},
      {"cmd_RmvPreset", [](const FakeMainWindow& v) { return v.presets.items.empty(); }},
      {"Command1", [](const FakeMainWindow& v) { return v.titles.size() == 1; }},
  };
  // Counts the controls whose handler is set. Comparing the count with the map's size at the end
  // makes each map entry belong to exactly one such control.
  int handled = 0;
  for (const MainWindowControl& c : MainWindowControls()) {
    if (c.handler == nullptr) continue;
    SCOPED_TRACE(c.name);
    ++handled;
    ASSERT_TRUE(effects.count(c.name)) << "a rule the table names is checked here";
    Fixture f;
    // Encode and Decode get an empty list so they stop at once with kNothingToDo. Every other
    // handler gets one selected row to act on.
    if (c.handler != &MainWindowPresenter::EncodeClicked &&
        c.handler != &MainWindowPresenter::DecodeClicked) {
      f.view.list.Append({"a.wav", "music/"});
      f.view.selected = {0};
    }
    // One preset picked with "-b 192" typed, so adding a preset gives two items and removing the
    // picked one leaves none.
    f.view.ShowPresets({{"-V 2"}, 0, "-b 192"});
    (f.presenter.*(c.handler))();
    EXPECT_TRUE(effects.at(c.name)(f.view));
  }
  EXPECT_EQ(handled, static_cast<int>(effects.size()));
}

// The dialog clicks each open their own dialog. The gapless and on-top clicks read their boxes'
// current state instead of flipping a stored one.
TEST(MainWindowPresenter, ClicksOpenTheirDialogsAndTheTogglesReadTheirBoxes) {
  Fixture f;
  f.presenter.LocationsClicked();
  f.presenter.TagConfigurationClicked();
  f.presenter.AboutClicked();
  EXPECT_EQ(f.view.dialogs, (std::vector<MainWindowDialog>{MainWindowDialog::Locations,
                                                           MainWindowDialog::TagConfiguration,
                                                           MainWindowDialog::About}));
  // Box 0 is gapless: checked, it enables the album separator button, and unchecked it disables
  // it.
  f.view.Check(0, true);
  f.presenter.GaplessClicked();
  EXPECT_EQ(f.view.albumEnabled, true);
  f.view.Check(0, false);
  f.presenter.GaplessClicked();
  EXPECT_EQ(f.view.albumEnabled, false);
  // Box 3 is on top, and each click passes the box's state on as On or Off.
  f.view.Check(3, true);
  f.presenter.OnTopClicked();
  f.view.Check(3, false);
  f.presenter.OnTopClicked();
  EXPECT_EQ(f.view.onTopModes, (std::vector<AlwaysOnTop>{AlwaysOnTop::On, AlwaysOnTop::Off}));
}

#ifndef _WIN32
// Starts a job as the terminal would, with the same wrapper, but without a terminal; the
// pause at the end reads an empty input and goes on.
struct BackgroundLauncher final : Launcher {
  Status Start(const std::string& path) override {
    // A terminal runs its command in a session of its own, which leads the job's group.
    const int pid =
        testing::StartLogged(JobWrapperCommand(path), log,
                             ownSession ? testing::Detached::OwnSession : testing::Detached::No);
    // A negative pid means the shell could not be started, and that is returned as a failure
    // status.
    if (pid < 0) return Status::Failure("cannot start sh");
    pids.push_back(pid);
    return {};
  }
  // Waits for each started process, so the job has fully ended before the test reads what it left.
  void WaitForAll() {
    for (const pid_t pid : pids) testing::WaitForProcess(pid);
    pids.clear();
  }
  std::string log;
  bool ownSession = false;
  std::vector<pid_t> pids;
};

// Settings whose tool paths a test can change, for example to point the encoder at a script. Tags
// are always empty and writes are ignored.
struct StandInSettings final : JobSettingsSource {
  ToolPaths Tools() override { return tools; }
  unsigned JobCount() override { return jobs; }
  TagSettings Tags() override { return {}; }
  void SetTags(const TagSettings&) override {}
  void UnloadAll() override {}
  ToolPaths tools = DefaultToolPaths(Dialect::Sh);
  unsigned jobs = 1;
};

// A real job script, run by the terminal's wrapper with a stand-in for LAME that fails
// on one source, tells the window how it went, one unit at a time or several.
TEST(MainWindowPresenterEndToEnd, ARealJobsSummaryArrivesAndItsFilesAreCleanedUp) {
  // Runs the same three-source job with one unit at a time and with two, because a unit that fails
  // leaves its log only when units run in parallel.
  for (const unsigned jobs : {1u, 2u}) {
    SCOPED_TRACE(std::to_string(jobs) + " at once");
    testing::TempDir dir;
    // The tool script takes the second-to-last argument as its source and the last as its output.
    // It fails on any source whose path contains "bad" and otherwise copies the source byte for
    // byte.
    const std::string lame =
        dir.Write("tools/lame",
                  "#!/bin/sh\n"
                  "eval \"src=\\${$(($# - 1))}\" \"out=\\${$#}\"\n"
                  "case $src in *bad*) echo \"cannot read $src\" >&2; exit 1 ;; esac\n"
                  "cp -- \"$src\" \"$out\"\n");
    std::filesystem::permissions(lame, std::filesystem::perms::owner_all);
    // The folder names hold a quote, spaces and an ampersand, so the job only works if the script
    // quotes its paths.
    const std::string program = dir.MakeFolder("program 'x'");
    const std::string music = dir.MakeFolder("music & more");
    FakeMainWindow view;
    for (const char* name : {"a.wav", "bad.wav", "c.wav"}) {
      dir.Write(std::string("music & more/") + name, testing::kWaveStart);
      view.list.Append({name, music + "/"});
    }
    // Inactive, so the summary must also reach the desktop.
    view.active = false;
    StandInSettings settings;
    settings.tools[Tool::Lame] = lame;
    settings.jobs = jobs;
    BackgroundLauncher launcher;
    launcher.log = dir / "job.log";
    MainWindowSetup setup;
    setup.programFolder = program;
    setup.dialect = Dialect::Sh;
    // The pause at the end reads empty input under BackgroundLauncher and goes on, so the job
    // still ends by itself.
    setup.pauseWanted = true;
    setup.launcher = &launcher;
    MainWindowPresenter presenter(view, view.form, settings, setup);
    presenter.RunJob(JobKind::Encode);
    ASSERT_TRUE(view.messages.empty()) << view.messages.front();
    ASSERT_EQ(launcher.pids.size(), 1u);

    // Polled as the window's timer does, until the job has told its end (or a generous
    // while has passed, which fails the test rather than hanging it).
    for (int i = 0; i < 600 && presenter.WatchingJobs(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      presenter.PollJobs();
    }
    // Reaps the wrapper before the checks, so its files have settled and no process is left
    // behind.
    launcher.WaitForAll();
    ASSERT_FALSE(presenter.WatchingJobs()) << testing::ReadFile(launcher.log);
    std::string expected = "Encode finished: 2 done, 1 failed (bad.wav).";
    std::set<std::string> left;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(program) / "jobs"))
      left.insert(e.path().filename().string());
    // With two units, only unit 2's log remains in the jobs folder, because unit 2 is bad.wav. It
    // holds the tool's "cannot read" line, and the summary names it.
    if (jobs > 1) {
      ASSERT_EQ(left.size(), 1u) << "only the failed unit's log stays";
      const std::string log = (std::filesystem::path(program) / "jobs" / *left.begin()).string();
      EXPECT_TRUE(log.ends_with(".sh.2.log")) << log;
      EXPECT_NE(testing::ReadFile(log).find("cannot read"), std::string::npos);
      expected += " Log: " + log;
    } else {
      EXPECT_TRUE(left.empty()) << *left.begin();
    }
    EXPECT_EQ(view.statusLines.back(), expected) << testing::ReadFile(launcher.log);
    EXPECT_EQ(view.notifications, std::vector<std::string>{expected});
    // The tool copies its source, so a.mp3 holds exactly the wave bytes, and the failed source
    // leaves no bad.mp3.
    EXPECT_EQ(testing::ReadFile(music + "/a.mp3"), testing::kWaveStart);
    EXPECT_FALSE(std::filesystem::exists(music + "/bad.mp3"));
  }
}

// A real job with a slow stand-in for LAME: its rows go from waiting through encoding to
// done, and Stop ends it mid-way, its tools too, leaving no part of a file.
TEST(MainWindowPresenterEndToEnd, ARealJobsRowsFollowItsFilesAndStopEndsIt) {
  // A real job whose rows are followed as its tool runs, and which Stop ends while the second file
  // is being encoded.
  testing::TempDir dir;
  // The first file waits until the test has seen it being encoded.
  const std::string goAhead = dir / "go-ahead";
  // The tool writes a progress line to stderr and copies its source. For a.wav it then waits until
  // the go-ahead file exists, and for slow.wav it replaces itself with a 60-second sleep.
  const std::string lame = dir.Write("tools/lame",
                                     "#!/bin/sh\n"
                                     "eval \"src=\\${$(($# - 1))}\" \"out=\\${$#}\"\n"
                                     "printf '   10/100   (10%%)|\\r' >&2\n"
                                     "cp -- \"$src\" \"$out\"\n"
                                     "case $src in *a.wav) while [ ! -e '" +
                                         goAhead +
                                         "' ]; do sleep 0.05; done ;; esac\n"
                                         "case $src in *slow*) exec sleep 60 ;; esac\n");
  std::filesystem::permissions(lame, std::filesystem::perms::owner_all);
  const std::string program = dir.MakeFolder("program");
  const std::string music = dir.MakeFolder("music");
  FakeMainWindow view;
  for (const char* name : {"a.wav", "slow.wav", "c.wav"}) {
    dir.Write(std::string("music/") + name, testing::kWaveStart);
    view.list.Append({name, music + "/"});
  }
  StandInSettings settings;
  settings.tools[Tool::Lame] = lame;
  BackgroundLauncher launcher;
  launcher.log = dir / "job.log";
  // The job needs a session of its own, so that Stop can end the sleeping tool along with the
  // script.
  launcher.ownSession = true;
  testing::FakeRowsView rows;
  MainWindowSetup setup;
  setup.programFolder = program;
  setup.dialect = Dialect::Sh;
  setup.pauseWanted = true;
  setup.launcher = &launcher;
  setup.jobRows = &rows;
  MainWindowPresenter presenter(view, view.form, settings, setup);
  presenter.RunJob(JobKind::Encode);
  ASSERT_TRUE(view.messages.empty()) << view.messages.front();
  ASSERT_EQ(launcher.pids.size(), 1u);
  // Polled as the window's timer does, until the first file is being encoded, then
  // until the slow one is.
  for (int i = 0; i < 600 && rows.Texts().at(0) != "encoding"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    presenter.PollJobs();
  }
  EXPECT_EQ(rows.Texts(), (std::vector<std::string>{"encoding", "waiting", "waiting"}));
  EXPECT_EQ(view.statusLines.back(), "0 of 3 done");
  // Writing go-ahead lets a.wav finish, and the loop then waits for slow.wav to start encoding.
  dir.Write("go-ahead");
  for (int i = 0; i < 600 && rows.Texts().at(1) != "encoding"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    presenter.PollJobs();
  }
  ASSERT_EQ(rows.Texts(), (std::vector<std::string>{"done", "encoding", "waiting"}))
      << testing::ReadFile(launcher.log);
  // Stop is clicked while slow.wav's tool sleeps. Its output was already copied before the sleep,
  // so it exists at this point.
  presenter.StopClicked();
  for (int i = 0; i < 600 && presenter.WatchingJobs(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    presenter.PollJobs();
  }
  launcher.WaitForAll();
  ASSERT_FALSE(presenter.WatchingJobs()) << testing::ReadFile(launcher.log);
  // rows.seen keeps every status a row showed, so row 0 is shown to pass through waiting and
  // encoding to done.
  EXPECT_EQ(rows.seen.at(0), (std::vector<std::string>{"waiting", "encoding", "done"}));
  EXPECT_EQ(rows.Texts(), (std::vector<std::string>{"done", "stopped", "not run"}));
  // After the stop, the rows and the summary say a.wav was done, slow.wav stopped and c.wav never
  // ran.
  EXPECT_EQ(view.statusLines.back(), "Encode stopped: 1 done, 1 stopped, 1 not run.");
  EXPECT_TRUE(view.messages.empty()) << view.messages.front();
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(music))
    left.insert(e.path().filename().string());
  // slow.mp3 existed when Stop came, so its absence shows that the partial output was removed. The
  // jobs folder is left empty as well.
  EXPECT_EQ(left, (std::set<std::string>{"a.mp3", "a.wav", "c.wav", "slow.wav"}))
      << "no part of slow.mp3";
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(program) / "jobs"));
}
#endif

// A batch job whose launcher records no process is started, but it is neither followed nor given a
// status line.
TEST(MainWindowPresenter, ABatchJobWithoutARecordedProcessIsStartedButNotFollowed) {
  Fixture f(Dialect::Batch);
  testing::TempDir music;
  music.Write("a.wav", testing::kWaveStart);
  // The folder ends in the host's native separator, so the batch dialect's paths hold on any host.
  f.view.list.Append({"a.wav", music.str() + SeparatorOf(NativePathStyle())});
  f.settings.jobs = 2;
  f.presenter.RunJob(JobKind::Encode);
  ASSERT_TRUE(f.view.messages.empty()) << f.view.messages.front();
  EXPECT_EQ(f.launcher.started.size(), 1u);
  EXPECT_FALSE(f.presenter.WatchingJobs());
  EXPECT_TRUE(f.view.statusLines.empty());
}

// The job the window follows tells it each file's start and end; go.bat, for the user,
// keeps the plain lines that dunefold-cli prints.
TEST(MainWindowPresenter, TheRunCopyTellsEachFileAndGoBatKeepsItsPlainLines) {
  // The batch run script writes each unit's start to the progress file, while go.bat, the script
  // written for the user, keeps the plain lines without any progress writes.
  Fixture f(Dialect::Batch);
  testing::TempDir music;
  music.Write("a.wav", testing::kWaveStart);
  f.view.list.Append({"a.wav", music.str() + SeparatorOf(NativePathStyle())});
  f.presenter.RunJob(JobKind::Encode);
  ASSERT_TRUE(f.view.messages.empty()) << f.view.messages.front();
  ASSERT_EQ(f.launcher.started.size(), 1u);
  const std::string run = testing::ReadFile(f.launcher.started[0]);
  const std::string user = testing::ReadFile(f.program / "go.bat");
  // The run script appends "start 1 0" to the file named by %progress%.
  EXPECT_NE(run.find(">>\"%progress%\" echo start 1 0\r\n"), std::string::npos) << run;
  EXPECT_EQ(user.find("progress"), std::string::npos) << user;
  EXPECT_NE(user.find("win2dos go.bat\r\n\"lame\" "), std::string::npos) << user;
}

// A batch job run a unit at a time writes no result: once its process is gone, the
// outputs it was to make tell which sources failed.
TEST(MainWindowPresenter, ABatchJobWhoseProcessIsKnownIsJudgedByItsOutputs) {
  // Each case lists the outputs present when the job's process ends and the summary that judges
  // the job by them.
  const struct {
    std::vector<std::string> made;  // outputs the job writes before it ends
    std::string summary;
  } cases[] = {
      {{"a.mp3", "b.mp3"}, "Encode finished: 2 done."},
      {{"b.mp3"}, "Encode finished: 1 done, 1 failed (a.wav)."},
      {{}, "Encode finished: 0 done, 2 failed (a.wav, b.wav)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.summary);
    Fixture f(Dialect::Batch);
    // The launcher writes the pid file, which is what lets a batch job be followed.
    f.launcher.recordsProcess = true;
    testing::TempDir music;
    const std::string folder = music.str() + SeparatorOf(NativePathStyle());
    for (const char* name : {"a.wav", "b.wav"}) {
      music.Write(name, testing::kWaveStart);
      f.view.list.Append({name, folder});
    }
    f.presenter.RunJob(JobKind::Encode);
    ASSERT_TRUE(f.view.messages.empty()) << f.view.messages.front();
    ASSERT_EQ(f.launcher.started.size(), 1u);
    const std::string run = f.launcher.started.front();
    f.running.insert(run);
    // The process is alive and no result is read, so the job is still watched.
    f.presenter.PollJobs();
    EXPECT_TRUE(f.presenter.WatchingJobs()) << "a running job has not ended";
    // An empty output is no output.
    music.Write("a.mp3", "");
    for (const std::string& name : c.made) music.Write(name, "ID3");
    f.running.clear();
    f.presenter.PollJobs();
    EXPECT_FALSE(f.presenter.WatchingJobs());
    ASSERT_FALSE(f.view.statusLines.empty());
    EXPECT_EQ(f.view.statusLines.back(), c.summary);
    // Once the job has ended, its script and pid file are removed.
    EXPECT_FALSE(std::filesystem::exists(run)) << "the job's files go once it has ended";
    EXPECT_FALSE(std::filesystem::exists(run + ".pid"));
  }
}

TEST(MainWindowPresenter, AJobThatDoesNotStartIsNotFollowed) {
  Fixture f;
  testing::TempDir music;
  music.Write("a.wav", testing::kWaveStart);
  f.view.list.Append({"a.wav", music.str() + "/"});
  // An album separator without the gapless box stops the job with a message before anything
  // starts.
  f.view.list.Append(SourceEntry::AlbumSeparator());  // without No Gap: the job stops
  f.presenter.RunJob(JobKind::Encode);
  EXPECT_EQ(f.view.messages,
            std::vector<std::string>{"Album seperators only allowed in NOGAP mode"});
  EXPECT_FALSE(f.presenter.WatchingJobs());
  EXPECT_TRUE(f.view.statusLines.empty());
}

// Decode of an empty list with a relative output folder stops with one message, and the folder
// text and tag settings stay untouched.
TEST(MainWindowPresenter, AJobThatStopsSaysWhyAndAnEmptyListTouchesNothing) {
  Fixture f;
  f.view.SetOutputFolderText("relative/folder");
  f.presenter.RunJob(JobKind::Decode);
  EXPECT_EQ(f.view.messages.size(), 1u) << "the builder's stop message";
  EXPECT_TRUE(f.launcher.started.empty());
  EXPECT_EQ(f.view.OutputFolderText(), "relative/folder") << "nothing to do, nothing rewritten";
  EXPECT_EQ(f.settings.writes, 0);
}

// A job that needs a tool that is not there is not started: before anything is asked,
// written or started, the user is told which tools are missing; once they are there,
// the same job starts.
TEST(MainWindowPresenter, AJobThatNeedsAMissingToolSaysWhichAndStartsNothing) {
  // Each case names the tools reported missing and the message expected, or an empty message when
  // the job must start.
  const struct {
    const char* what;
    JobKind kind;
    bool tagged;
    std::set<std::string> missing;
    std::string message;  // none: the job starts
  } cases[] = {
      {"a missing decoder",
       JobKind::Encode,
       false,
       {"flac"},
       "The job needs tools that cannot be found: flac (not found on PATH)"},
      {"LAME and a decoder",
       JobKind::Encode,
       false,
       {"flac", "lame"},
       "The job needs tools that cannot be found: lame (not found on PATH), flac (not found "
       "on PATH)"},
      {"the tag tool of a tagged job",
       JobKind::Encode,
       true,
       {"dunefold-tag"},
       "The job needs tools that cannot be found: tag (not found on PATH)"},
      {"a tag tool an untagged job does not call", JobKind::Encode, false, {"dunefold-tag"}, ""},
      {"a decoder a decode does not call", JobKind::Decode, false, {"flac"}, ""},
      {"every tool there", JobKind::Encode, true, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Against real files, whose paths only the host's own dialect knows.
    Fixture f(NativeDialect());
    testing::TempDir music;
    const std::string folder = music.str() + SeparatorOf(NativePathStyle());
    if (c.kind == JobKind::Encode) {
      music.Write("a.flac", "fLaC");
      // An output already present would raise the overwrite question, so a job stopped for missing
      // tools shows that it asked nothing.
      music.Write("a.mp3", "ID3");  // an output there already
      music.Write("b.wav", "RIFF");
      f.view.list.Append({"a.flac", folder});
      f.view.list.Append({"b.wav", folder});
    } else {
      music.Write("c.mp3", "ID3");
      f.view.list.Append({"c.mp3", folder});
    }
    f.view.Check(1, c.tagged);
    // Answers Overwrite, so a job that gets past the tool check starts without a stop at the
    // question.
    f.view.existingAnswer = ExistingOutputs::Overwrite;
    f.missingTools = c.missing;
    f.presenter.RunJob(c.kind);
    EXPECT_FALSE(f.lookedUp.empty()) << "the window's own lookup is asked";
    if (c.message.empty()) {
      EXPECT_TRUE(f.view.messages.empty()) << f.view.messages.front();
      EXPECT_EQ(f.launcher.started.size(), 1u);
      continue;
    }
    // Missing tools are listed in one message, lame before flac when both are missing, each
    // followed by its lookup reason in brackets.
    EXPECT_EQ(f.view.messages, std::vector<std::string>{c.message});
    // The tool check comes first: nothing is asked, no script or jobs folder is written, nothing
    // is watched, and the existing a.mp3 keeps its content.
    EXPECT_TRUE(f.view.questions.empty()) << "nothing asked about the outputs";
    EXPECT_TRUE(f.launcher.started.empty());
    EXPECT_FALSE(std::filesystem::exists(JobScriptPath(f.program.str(), NativeDialect())))
        << "nothing written";
    EXPECT_FALSE(std::filesystem::exists(f.program / "jobs"));
    EXPECT_TRUE(f.view.statusLines.empty());
    EXPECT_FALSE(f.presenter.WatchingJobs());
    EXPECT_EQ(testing::ReadFile(music / "a.mp3"), "ID3");

    // The tools put in place, the same job starts.
    f.missingTools.clear();
    f.view.messages.clear();
    f.presenter.RunJob(c.kind);
    EXPECT_TRUE(f.view.messages.empty()) << f.view.messages.front();
    EXPECT_EQ(f.launcher.started.size(), 1u);
  }
}

// An existing output raises one question that names it. Cancel starts nothing, and Overwrite
// starts one job.
TEST(MainWindowPresenter, OutputsThatExistAlreadyAreAskedAboutOnce) {
  const struct {
    ExistingOutputs answer;
    std::size_t started;
  } cases[] = {{ExistingOutputs::Cancel, 0}, {ExistingOutputs::Overwrite, 1}};
  for (const auto& c : cases) {
    // Against real files, whose paths only the host's own dialect knows.
    Fixture f(NativeDialect());
    testing::TempDir music;
    music.Write("a.wav", testing::kWaveStart);
    music.Write("a.mp3", "ID3");
    f.view.list.Append({"a.wav", music.str() + SeparatorOf(NativePathStyle())});
    f.view.existingAnswer = c.answer;
    f.presenter.RunJob(JobKind::Encode);
    ASSERT_EQ(f.view.questions.size(), 1u);
    EXPECT_NE(f.view.questions[0].find("a.mp3"), std::string::npos) << f.view.questions[0];
    EXPECT_EQ(f.launcher.started.size(), c.started);
    EXPECT_TRUE(f.view.messages.empty());
  }
}

// "Only changed": outputs older than their source are redone, the others left; the
// status line tells the counts and a message lists the outputs left without a source.
TEST(MainWindowPresenter, OnlyChangedRedoesOlderOutputsAndTellsWhatItFound) {
  // All three sources are an hour old, a.mp3 and b.mp3 are one minute newer, and c has no output.
  // Touching b.wav now makes 1 new, 1 changed and 1 up to date, so two files run. Without that, it
  // is 1 new, 0 changed and 2 up to date, so one runs.
  const struct {
    const char* what;
    bool sourceChanged;
    std::size_t started;
    std::string status;
  } cases[] = {
      {"one source changed", true, 1,
       "Encode started: 2 files. 3 files: 1 new, 1 changed, 1 up to date."},
      {"nothing changed since", false, 1,
       "Encode started: 1 file. 3 files: 1 new, 0 changed, 2 up to date."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(NativeDialect());
    // Needed because NativeDialect may be batch, and a batch job is followed only when its process
    // is recorded.
    f.launcher.recordsProcess = true;  // so that a batch job is followed too
    testing::TempDir music;
    const std::string out = music / "out" + SeparatorOf(NativePathStyle());
    const auto hourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
      const std::string source = music.Write(name, testing::kWaveStart);
      f.view.list.Append({name, music.str() + SeparatorOf(NativePathStyle())});
      std::filesystem::last_write_time(NativePath(source), hourAgo);
      if (name[0] == 'c') continue;  // no output yet
      const std::string output = music.Write("out/" + std::string(1, name[0]) + ".mp3", "ID3");
      std::filesystem::last_write_time(NativePath(output), hourAgo + std::chrono::minutes(1));
    }
    if (c.sourceChanged)
      std::filesystem::last_write_time(NativePath(music / "b.wav"),
                                       std::filesystem::file_time_type::clock::now());
    // gone.mp3 has no source in the list, so Update lists it in a message but leaves the file in
    // place.
    music.Write("out/gone.mp3", "ID3");
    const std::string orphan = out + "gone.mp3";
    f.view.SetOutputFolderText(out);
    f.view.existingAnswer = ExistingOutputs::Update;
    f.presenter.RunJob(JobKind::Encode);
    ASSERT_EQ(f.view.questions.size(), 1u);
    ASSERT_EQ(f.launcher.started.size(), c.started);
    const std::string script = testing::ReadFile(f.launcher.started[0]);
    // a.wav's output is newer than its source, so it stays out of the script in both cases.
    EXPECT_EQ(script.find("a.wav"), std::string::npos) << script;
    EXPECT_EQ(script.find("b.wav") != std::string::npos, c.sourceChanged) << script;
    EXPECT_NE(script.find("c.wav"), std::string::npos) << script;
    EXPECT_EQ(f.view.statusLines, std::vector<std::string>{c.status});
    ASSERT_EQ(f.view.messages.size(), 1u);
    EXPECT_EQ(f.view.messages[0],
              "1 MP3 file" + std::string(kWithoutSourceAnyMore) + "\n" + orphan + "\n");
    EXPECT_EQ(testing::ReadFile(orphan), "ID3") << "listed, never removed";
  }
}

// An output one second newer than its only source leaves nothing to redo. The counts reach the
// status line, with no start and no "started" wording.
TEST(MainWindowPresenter, OnlyChangedOverAnUnchangedListStartsNothing) {
  Fixture f(NativeDialect());
  testing::TempDir music;
  const std::string source = music.Write("a.wav", testing::kWaveStart);
  f.view.list.Append({"a.wav", music.str() + SeparatorOf(NativePathStyle())});
  const std::string output = music.Write("a.mp3", "ID3");
  std::filesystem::last_write_time(
      NativePath(output),
      std::filesystem::last_write_time(NativePath(source)) + std::chrono::seconds(1));
  f.view.existingAnswer = ExistingOutputs::Update;
  f.presenter.RunJob(JobKind::Encode);
  EXPECT_TRUE(f.launcher.started.empty());
  EXPECT_FALSE(f.presenter.WatchingJobs());
  EXPECT_EQ(f.view.statusLines,
            std::vector<std::string>{"Encode: 1 file: 0 new, 0 changed, 1 up to date."});
  EXPECT_TRUE(f.view.messages.empty()) << f.view.messages.front();
}

// The list's "Include sub-folders" option: restored at load, saved when it changes, and
// a drop with it brings a folder's tree, each folder an album of its own in No Gap mode.
TEST(MainWindowPresenter, IncludeSubFoldersIsSavedAtOnceAndADropBringsTheTree) {
  // The first block checks saving and dropping with the option, the second restoring and clearing
  // it, and the third a settings file that cannot be written.
  testing::TempDir music;
  const char sep = SeparatorOf(NativePathStyle());
  music.Write("Lib/top.wav", testing::kWaveStart);
  music.Write("Lib/Album/01.wav", testing::kWaveStart);
  music.Write("Lib/Album/02.wav", testing::kWaveStart);
  const std::string lib = music / "Lib";
  const std::string tree = std::string("Lib") + sep;
  {
    Fixture f;
    f.presenter.Load();
    // With nothing saved, the option is off, and a dropped folder brings only its own files, not
    // its sub-folders.
    EXPECT_FALSE(f.view.subfolders) << "off unless saved";
    DropAndRead(f, {lib});
    EXPECT_EQ(f.view.list.Entries(), (std::vector<SourceEntry>{{"top.wav", lib + sep}}));

    // Toggling saves the ini at once, before any Closing.
    f.presenter.IncludeSubfoldersToggled(true);
    EXPECT_TRUE(f.view.subfolders);
    EXPECT_NE(testing::ReadFile(f.program / "dunefold.ini").find(kSubfoldersControl.Key() + "=1"),
              std::string::npos)
        << "saved before the window closes";
    f.view.list.Clear();
    DropAndRead(f, {lib});
    const std::string album = lib + sep + "Album" + sep;
    // The third field, as expected here, is the path from the drop's parent: Lib/ for top.wav and
    // Lib/Album/ for the album's files.
    const std::vector<SourceEntry> rows = {{"top.wav", lib + sep, tree},
                                           {"01.wav", album, tree + "Album" + sep},
                                           {"02.wav", album, tree + "Album" + sep}};
    EXPECT_EQ(f.view.list.Entries(), rows);
    f.view.list.Clear();
    f.view.Check(0, true);  // No Gap
    DropAndRead(f, {lib});
    // In gapless mode, a separator is inserted before the rows of the Album folder, so each folder
    // becomes its own album.
    EXPECT_EQ(f.view.list.Entries(),
              (std::vector<SourceEntry>{rows[0], SourceEntry::AlbumSeparator(), rows[1], rows[2]}));
    f.presenter.Closing();
    EXPECT_NE(testing::ReadFile(f.program / "dunefold.ini").find(kSubfoldersControl.Key() + "=1"),
              std::string::npos)
        << "kept by the window's own save";
  }
  {
    Fixture f;
    f.program.Write("dunefold.ini", "[Control Data]\r\n" + kSubfoldersControl.Key() + "=1\r\n");
    f.presenter.Load();
    EXPECT_TRUE(f.view.subfolders);
    f.presenter.IncludeSubfoldersToggled(false);
    EXPECT_NE(testing::ReadFile(f.program / "dunefold.ini").find(kSubfoldersControl.Key() + "=0"),
              std::string::npos);
  }
  {
    Fixture f;  // a settings file in the way is left alone
    // A folder at the ini path is named once, at load. The toggle still reaches the view but saves
    // nothing and says nothing more.
    std::filesystem::create_directory(f.program.path() / "dunefold.ini");
    f.presenter.Load();
    f.presenter.IncludeSubfoldersToggled(true);
    EXPECT_TRUE(f.view.subfolders);
    EXPECT_TRUE(std::filesystem::is_directory(f.program.path() / "dunefold.ini"));
    EXPECT_EQ(f.view.messages.size(), 1u) << "named once, at load";
  }
}

// Three drops are queued while the first is read, and their rows arrive in drop order only when
// the scan is polled.
TEST(MainWindowPresenter, FoldersAreReadOffTheWindowsThreadCountedAndInDropOrder) {
  testing::TempDir music;
  const char sep = SeparatorOf(NativePathStyle());
  for (const char* name : {"A/1.wav", "A/2.wav", "A/x/3.wav", "B/4.flac", "c.wav"})
    music.Write(name, testing::kWaveStart);
  const std::string a = music / "A";
  const std::string b = music / "B";
  Fixture f;
  f.presenter.Load();
  f.presenter.IncludeSubfoldersToggled(true);
  f.presenter.Dropped({a});
  // A second and third drop while the first is read wait for their turn.
  f.presenter.Dropped({music / "c.wav"});
  f.presenter.Dropped({b});
  // The first drop started a scan, and the two drops after it wait behind it, even the one that is
  // only a file.
  EXPECT_TRUE(f.presenter.ScanningFolders());
  EXPECT_TRUE(f.view.list.Empty()) << "rows come when the window polls, not from the drop";
  ReadDroppedFolders(f.presenter);
  EXPECT_FALSE(f.presenter.ScanningFolders());
  std::vector<std::string> names;
  for (const auto& row : f.view.list.Entries()) names.push_back(row.text);
  // A's tree gives 1, 2 and then 3 from A/x, followed by the dropped c.wav and then B's 4.flac.
  EXPECT_EQ(names, (std::vector<std::string>{"1.wav", "2.wav", "3.wav", "c.wav", "4.flac"}));
  EXPECT_EQ(f.view.list.At(2).folder, a + sep + "x" + sep);
  EXPECT_EQ(f.view.scanEnds, 1) << "the count goes once, when the last drop is read";
  ASSERT_FALSE(f.view.scanCounts.empty());
  EXPECT_EQ(f.view.scanCounts.front(), 0u) << "the count shows from the drop";
  // Each folder's scan counts its own files, from 0.
  EXPECT_LE(*std::max_element(f.view.scanCounts.begin(), f.view.scanCounts.end()), 3u);

  // Files alone are taken at once, with no count.
  f.view.scanCounts.clear();
  // A drop of files alone, with no scan running, is added at once and shows no count, making six
  // rows.
  f.presenter.Dropped({music / "c.wav"});
  EXPECT_FALSE(f.presenter.ScanningFolders());
  EXPECT_EQ(f.view.list.Count(), 6u);
  EXPECT_TRUE(f.view.scanCounts.empty());
}

#ifndef _WIN32
// A folder of the dropped tree that cannot be read is named, with the reason, once its
// drop is read: its files are missing from the list, not gone.
TEST(MainWindowPresenter, AFolderThatCannotBeReadIsNamedWhenTheDropIsRead) {
  // A folder with no permissions inside a dropped tree is named with its reason, and only the
  // readable folder's file is listed.
  testing::TempDir music;
  music.Write("Lib/A/1.wav", testing::kWaveStart);
  music.Write("Lib/Locked/2.wav", testing::kWaveStart);
  std::filesystem::permissions(music.path() / "Lib/Locked", std::filesystem::perms::none);
  Fixture f;
  f.presenter.Load();
  f.presenter.IncludeSubfoldersToggled(true);
  const std::size_t before = f.view.messages.size();
  const char sep = SeparatorOf(NativePathStyle());
  // Root reads any folder: the window runs as a user whom the permissions hold back.
  const std::string problem = testing::RunAsUnprivilegedUser(music.path(), [&]() -> std::string {
    DropAndRead(f, {music / "Lib"});
    const std::vector<std::string> expected = {std::string(kFolderUnreadable) + music / "Lib" +
                                               sep + "Locked" + sep + " (Permission denied)"};
    const std::vector<std::string> said(f.view.messages.begin() + static_cast<long>(before),
                                        f.view.messages.end());
    if (said != expected)
      return "said " + std::to_string(said.size()) +
             " messages: " + (said.empty() ? std::string() : said.front());
    if (f.view.list.Count() != 1) return std::to_string(f.view.list.Count()) + " rows, not 1";
    return {};
  });
  // Put back before the result is checked, whether the session passed or not.
  std::filesystem::permissions(music.path() / "Lib/Locked", std::filesystem::perms::owner_all);
  EXPECT_EQ(problem, "");
}
#endif

TEST(MainWindowPresenter, ACancelledFolderScanAddsNothingAndDropsWhatWaited) {
  testing::TempDir music;
  music.Write("A/1.wav", testing::kWaveStart);
  music.Write("B/2.wav", testing::kWaveStart);
  Fixture f;
  f.presenter.Load();
  f.presenter.Dropped({music / "A"});
  f.presenter.Dropped({music / "B"});
  // The cancel ends the running scan and drops the waiting one. Polling then adds no rows and ends
  // the count once.
  f.presenter.CancelFolderScan();
  ReadDroppedFolders(f.presenter);
  EXPECT_TRUE(f.view.list.Empty());
  EXPECT_EQ(f.view.scanEnds, 1);
  // The next drop is read as usual.
  DropAndRead(f, {music / "B"});
  EXPECT_EQ(f.view.list.Count(), 1u);
  // After the next drop is read, there is no scan left, and a poll reports at once that nothing is
  // running.
  EXPECT_FALSE(f.presenter.PollFolderScan()) << "nothing left to poll";
}

TEST(FolderScanText, CountsInWholeWords) {
  // The first field is the found count and the second the checked count, and the flag picks the
  // checking wording. Counts are grouped by commas, so 12345 shows as "12,345", and 1 takes the
  // singular "file".
  EXPECT_EQ(FolderScanText({0, 0, false}), "Reading folders: 0 audio files found");
  EXPECT_EQ(FolderScanText({1, 0, false}), "Reading folders: 1 audio file found");
  EXPECT_EQ(FolderScanText({12345, 0, false}), "Reading folders: 12,345 audio files found");
  EXPECT_EQ(FolderScanText({12345, 1200, true}), "Checking files: 1,200 of 12,345");
  EXPECT_EQ(FolderScanText({1, 0, true}), "Checking files: 0 of 1");
}

TEST(MainWindowPresenter, OutputFolderPlaceholderGoesOnAClickAndComesBackWhenLeftEmpty) {
  // A click empties the box only when it holds the placeholder. Leaving the box puts the
  // placeholder back only when the box is fully empty, so blanks count as text.
  const struct {
    const char* what;
    std::string before;
    bool click;
    std::string after;
  } cases[] = {
      {"a click takes the placeholder out", std::string(kOutputFolderPlaceholder), true, ""},
      {"a click keeps a folder", "/music/", true, "/music/"},
      {"leaving an empty box puts it back", "", false, std::string(kOutputFolderPlaceholder)},
      {"blanks stay", "  ", false, "  "},
      {"a folder stays", "/music/", false, "/music/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    f.view.SetOutputFolderText(c.before);
    if (c.click)
      f.presenter.OutputFolderClicked();
    else
      f.presenter.OutputFolderLeft();
    EXPECT_EQ(f.view.OutputFolderText(), c.after);
  }
}

// The Toggled events take the new state as an argument and pass it straight to the view, without
// reading the boxes.
TEST(MainWindowPresenter, TogglesReachTheWindowAtOnce) {
  Fixture f;
  auto& view = f.view;
  auto& presenter = f.presenter;
  presenter.GaplessToggled(true);
  EXPECT_EQ(view.albumEnabled, true);
  presenter.GaplessToggled(false);
  EXPECT_EQ(view.albumEnabled, false);
  presenter.OnTopToggled(true);
  presenter.OnTopToggled(false);
  EXPECT_EQ(view.onTopModes, (std::vector<AlwaysOnTop>{AlwaysOnTop::On, AlwaysOnTop::Off}));
}

// Checks the order of view calls for each list button. Only a removal reselects the focused row, a
// drop changes no selection, and every change ends by fitting the last column.
TEST(MainWindowPresenter, SourceListButtonsKeepTheFocusedRowSelectedOnlyAfterARemoval) {
  const char sep = SeparatorOf(NativePathStyle());
  const std::string music = std::string("music") + sep;
  Fixture f;
  auto& view = f.view;
  auto& presenter = f.presenter;

  // The list is empty, so the separator is refused and no view call follows.
  presenter.AlbumSeparatorClicked();
  EXPECT_EQ(view.log, "") << "an empty list takes no separator, and nothing follows";
  view.log.clear();

  view.filesAnswer = {2, {"a.wav", "b.flac"}, music, false};
  presenter.AddFilesClicked();
  EXPECT_EQ(view.log, "append,fit,deselect,");
  ASSERT_EQ(view.filters, std::vector<std::string>{AudioFileFilter()});
  EXPECT_EQ(view.list.Entries(), (std::vector<SourceEntry>{{"a.wav", music}, {"b.flac", music}}));

  view.log.clear();
  // A cancelled dialog adds no rows, but the column is still fitted and the row deselected.
  view.filesAnswer = {};  // a cancel adds nothing, the rest still happens
  presenter.AddFilesClicked();
  EXPECT_EQ(view.log, "fit,deselect,");
  EXPECT_EQ(view.list.Count(), 2u);

  view.log.clear();
  presenter.AlbumSeparatorClicked();
  // The second click finds a separator already last and adds nothing, so the list has 3 rows and
  // the log holds only one append.
  presenter.AlbumSeparatorClicked();
  EXPECT_EQ(view.log, "append,fit,deselect,") << "never two separators in a row";
  EXPECT_EQ(view.list.Count(), 3u);
  EXPECT_TRUE(view.list.At(2).IsAlbumSeparator());

  view.log.clear();
  // Removes a.wav and the separator at rows 0 and 2, leaving b.flac.
  view.selected = {0, 2};
  presenter.RemoveClicked();
  EXPECT_EQ(view.log, "remove,select,fit,");
  EXPECT_EQ(view.list.Entries(), (std::vector<SourceEntry>{{"b.flac", music}}));

  view.log.clear();
  presenter.Dropped({music + "c.wav"});
  EXPECT_EQ(view.log, "append,fit,");
  EXPECT_EQ(view.list.At(1), (SourceEntry{"c.wav", music}));

  view.log.clear();
  presenter.ClearClicked();
  EXPECT_EQ(view.log, "clear,fit,");
  EXPECT_TRUE(view.list.Empty());
}

// Shows each row as its first letter or "|" for a separator, for example "adbce". Every row text
// here is non-empty.
std::string Letters(const std::vector<SourceEntry>& rows) {
  std::string letters;
  for (const auto& e : rows) letters += e.IsAlbumSeparator() ? '|' : e.text[0];
  return letters;
}

TEST(MainWindowPresenter, TheKeysAndADragMoveTheSelectedRowsAndNothingElse) {
  Fixture f;
  for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})
    f.view.list.Append({name, "/m/"});
  // Each step sets the selection, acts, and expects the new letters and selection. The log must
  // stay empty whenever the letters do not change.
  struct Step {
    std::function<void(MainWindowPresenter&)> act;
    std::vector<std::size_t> selected;
    std::string_view after;
    std::vector<std::size_t> selectedAfter;
  };
  const auto up = [](MainWindowPresenter& p) { p.SourcesStepped(RowStep::Up); };
  const auto down = [](MainWindowPresenter& p) { p.SourcesStepped(RowStep::Down); };
  const auto dropOn = [](std::size_t row) {
    return [row](MainWindowPresenter& p) { p.SourcesDraggedBefore(row); };
  };
  // Each step starts from the list the one before left.
  const Step steps[] = {
      {down, {1, 2}, "adbce", {2, 3}},
      {down, {2, 3}, "adebc", {3, 4}},
      {down, {3, 4}, "adebc", {3, 4}},  // at the end: stays
      {up, {0}, "adebc", {0}},          // at the top: stays
      {up, {1, 4}, "daecb", {0, 3}},
      {dropOn(0), {4}, "bdaec", {0}},
      {dropOn(5), {0, 2}, "decba", {3, 4}},  // below the last row
      {dropOn(3), {3}, "decba", {3}},        // onto itself
      {dropOn(1), {}, "decba", {}},          // nothing selected
  };
  for (const Step& step : steps) {
    f.view.selected = step.selected;
    const std::string before = Letters(f.view.list.Entries());
    f.view.log.clear();
    step.act(f.presenter);
    EXPECT_EQ(Letters(f.view.list.Entries()), step.after) << before;
    EXPECT_EQ(f.view.selected, step.selectedAfter) << before;
    EXPECT_EQ(f.view.log, before == step.after ? "" : "reorder,")
        << "a move that changes nothing is no edit";
  }
}

// Moving rows while a job's rows view shows statuses clears those statuses, but only when some row
// actually changes place.
TEST(MainWindowPresenter, MovingRowsTakesTheJobsStatusesOffThem) {
  testing::FakeRowsView rows;
  testing::TempDir program;
  RecordingLauncher launcher;
  MainWindowSetup setup;
  setup.programFolder = program.str();
  setup.dialect = Dialect::Sh;
  setup.pauseWanted = false;
  setup.launcher = &launcher;
  // The job counts as running forever, so its statuses stay until a move clears them.
  setup.jobStillRuns = [](const JobFiles&) { return true; };
  setup.jobRows = &rows;
  setup.lookUpTool = [](std::string_view, Dialect, std::string_view) {
    return ToolLookup{true, "found"};
  };
  FakeMainWindow view;
  FakeSettings settings;
  MainWindowPresenter presenter(view, view.form, settings, setup);
  testing::TempDir music;
  for (const char* name : {"a.wav", "b.wav"}) {
    music.Write(name, testing::kWaveStart);
    view.list.Append({name, music.str() + "/"});
  }
  view.SetOutputFolderText(music / "out");
  presenter.RunJob(JobKind::Encode);
  ASSERT_EQ(rows.Texts(), (std::vector<std::string>{"waiting", "waiting"}));

  view.selected = {0};
  // Row 0 cannot step up, and dragging it before row 1 leaves it in place, so neither move changes
  // the statuses.
  presenter.SourcesStepped(RowStep::Up);
  presenter.SourcesDraggedBefore(1);
  EXPECT_EQ(rows.Texts(), (std::vector<std::string>{"waiting", "waiting"}))
      << "rows that stay where they were keep their statuses";
  // Stepping a below b reorders the list, so the job's statuses no longer match the rows and are
  // all taken off.
  presenter.SourcesStepped(RowStep::Down);
  EXPECT_EQ(Letters(view.list.Entries()), "ba");
  EXPECT_TRUE(rows.statuses.empty()) << "the job's rows are no longer these";
}

TEST(MainWindowPresenter, BrowseTakesTheChosenFolderAndACancelKeepsTheText) {
  Fixture f;
  // The folder answer is empty, which acts as a cancel, so the text keeps its placeholder. The
  // dialog is still opened with its title.
  f.presenter.BrowseOutputFolderClicked();
  EXPECT_EQ(f.view.OutputFolderText(), kOutputFolderPlaceholder);
  f.view.folderAnswer = "/srv/mp3/";
  f.presenter.BrowseOutputFolderClicked();
  EXPECT_EQ(f.view.OutputFolderText(), "/srv/mp3/");
  EXPECT_EQ(f.view.titles,
            (std::vector<std::string>{"Select an output folder", "Select an output folder"}));
}

TEST(AudioFileFilter, FourteenPairsAllSupportedFirstAllFilesLast) {
  // Parses the dialog's filter string into description and pattern pairs: 14 in all, with the
  // combined entry first and "*.*" last.
  const std::vector<FilterPair> pairs = ParseFilterText(AudioFileFilter());
  ASSERT_EQ(pairs.size(), 14u);
  EXPECT_EQ(pairs.front().description, "All supported file types");
  EXPECT_EQ(pairs.back().pattern, "*.*");
}

}  // namespace
}  // namespace dunefold
