/*
 * Drives the Locations dialog's presenter through a fake view, whose text boxes live in a
 * FakeForm, and a FakeLookup that answers tool lookups by fixed rules and records each call. The
 * fixture links the view back to the presenter, so setting a box's text calls PathEdited as a real
 * window would. Load puts in the defaults, then the saved texts, and marks each tool's status
 * once; OK saves the boxes to the ini file and Cancel saves nothing. Browse fills one row from the
 * file dialog's answer and re-marks it, and ToolStatusOf turns a lookup's text into a short label
 * and a tool tip.
 */
#include "forms/locations_presenter.h"

#include <gtest/gtest.h>

#include <map>

#include "fake_views.h"
#include "forms/locations_rows.h"
#include "settings/form_state.h"
#include "settings/job_settings_model.h"
#include "settings/saved_job_settings.h"
#include "support/caught_diagnostics.h"
#include "support/temp_folder.h"

namespace dunefold {

// Lets gtest print a ToolStatus in a failed comparison as found or missing, with its text and tool
// tip.
void PrintTo(const ToolStatus& status, std::ostream* out) {
  *out << (status.found ? "found" : "missing") << " \"" << status.text << "\" tip \""
       << status.toolTip << "\"";
}

namespace {

using testing::FakeControl;
using testing::FakeForm;
using testing::FakeOwner;
using testing::TempDir;

// The dialog's text boxes live in a fake form, so what the presenter shows is what the
// store saves and restores. Like the real windows, a box the program sets tells the
// presenter of the edit.
struct FakeLocations final : LocationsView {
  // Each tool row's box and the Jobs box are named from the same control names the settings store
  // uses, so what Load and OK touch in the form is what the file holds.
  FakeLocations() {
    for (const Tool tool : kLocationsRows)
      boxes[tool] = &form.Add(std::string(ToolPathControl(tool).control), "TextBox")
                         .With("Text", std::string());
    jobs = &form.Add(std::string(kJobsControl.control), "TextBox").With("Text", std::string());
  }
  std::string PathText(Tool tool) const override {
    return std::get<std::string>(boxes.at(tool)->properties.at("Text"));
  }
  // As with a real edit, setting a box's text tells the presenter, but only once edits is linked;
  // a test that must not notify writes to the properties directly.
  void SetPathText(Tool tool, const std::string& text) override {
    boxes.at(tool)->properties["Text"] = text;
    if (edits != nullptr) edits->PathEdited(tool);
  }
  void ShowToolStatus(Tool tool, const ToolStatus& status) override {
    statuses[tool] = status;
    shownFor.push_back(tool);
  }
  std::string JobsText() const override {
    return std::get<std::string>(jobs->properties.at("Text"));
  }
  void SetJobsText(const std::string& text) override { jobs->properties["Text"] = text; }
  // Records the filter shown and returns the answer the test set beforehand; a default-constructed
  // answer acts as a cancelled dialog.
  OpenDialogResult AskForToolFile(std::string_view filterText) override {
    filters.emplace_back(filterText);
    return answer;
  }
  void SetAlwaysOnTop(AlwaysOnTop mode) override { onTop.push_back(mode); }
  void Close(DialogEnd end) override { ends.push_back(end); }

  FakeForm form{std::string(kLocationsFormName)};
  std::map<Tool, FakeControl*> boxes;
  FakeControl* jobs = nullptr;
  LocationsPresenter* edits = nullptr;
  std::map<Tool, ToolStatus> statuses;
  std::vector<Tool> shownFor;
  OpenDialogResult answer;
  std::vector<std::string> filters;
  std::vector<AlwaysOnTop> onTop;
  std::vector<DialogEnd> ends;
};

// A stand-in for the tools on a machine: a path in C:\Tools\ is found, a bare name
// "lame.exe" is found on PATH, and nothing else; every lookup is recorded.
struct FakeLookup {
  struct Call {
    std::string path;
    Dialect dialect;
    std::string programFolder;
  };
  std::vector<Call> calls;
  ToolLookup operator()(std::string_view path, Dialect dialect, std::string_view folder) {
    calls.push_back({std::string(path), dialect, std::string(folder)});
    if (path.starts_with("C:\\Tools\\")) return {true, "found"};
    if (path == "lame.exe") return {true, "found: C:\\Windows\\lame.exe"};
    if (path.empty()) return {false, "no path given"};
    const bool bare = path.find('\\') == std::string_view::npos;
    return {false, bare ? "not found on PATH" : "not found"};
  }
};

// file is built from dir, so dir must be declared first; view.edits is linked in the body because
// presenter is constructed after view.
struct Fixture {
  Fixture() { view.edits = &presenter; }
  TempDir dir;
  std::string file = dir / "dunefold.ini";
  FakeLocations view;
  FakeOwner owner;
  FakeLookup lookup;
  // The presenter gets the fake form to store from, the ini path, the batch dialect, an owner, a
  // program folder, and a lookup that forwards to FakeLookup so every call is recorded.
  LocationsPresenter presenter{
      view,
      view.form,
      file,
      Dialect::Batch,
      &owner,
      "C:\\Program\\",
      [this](std::string_view path, Dialect dialect, std::string_view folder) {
        return lookup(path, dialect, folder);
      }};
};

TEST(LocationsPresenter, LoadShowsTheDefaultsUnderWhatOkSavedAndOkSavesWhatJobsRead) {
  Fixture f;
  // An owner that is on top makes Load put the dialog on top as well.
  f.owner.onTop = true;
  f.presenter.Load();
  EXPECT_EQ(f.presenter.Paths(), DefaultToolPaths(Dialect::Batch));
  EXPECT_EQ(f.view.onTop, std::vector<AlwaysOnTop>{AlwaysOnTop::On});

  f.view.SetPathText(Tool::Lame, "C:\\Tools\\lame.exe");
  f.view.SetPathText(Tool::Wvunpack, "");  // an emptied box comes back as its default
  // OK closes accepted, asks the owner to take focus and saves; the emptied Wvunpack box comes
  // back as its default, so only lame differs from the defaults.
  f.presenter.OkClicked();
  EXPECT_EQ(f.view.ends, std::vector<DialogEnd>{DialogEnd::Accepted});
  EXPECT_EQ(f.owner.focused, std::vector<FocusWhen>{FocusWhen::Always});

  ToolPaths expected = DefaultToolPaths(Dialect::Batch);
  expected[Tool::Lame] = "C:\\Tools\\lame.exe";
  EXPECT_EQ(SavedToolPaths(f.file, Dialect::Batch), expected);
  const SavedJobSettings saved = ReadSavedJobSettings(f.file);
  // The saved tool paths begin with lame's, keyed by its lower-case short name.
  EXPECT_EQ(saved.toolPaths.front(),
            (std::pair<std::string, std::string>{"lame", "C:\\Tools\\lame.exe"}));

  FakeLocations again;
  // A second presenter over a fresh form reads back what OK wrote; with no owner it never calls
  // SetAlwaysOnTop, and with no lookup given it looks at the real files.
  LocationsPresenter reloaded(again, again.form, f.file, Dialect::Batch, nullptr, f.dir.str());
  reloaded.Load();
  EXPECT_EQ(reloaded.Paths(), expected);
  EXPECT_TRUE(again.onTop.empty()) << "no owner, no On Top";
}

TEST(LocationsPresenter, CancelClosesWithoutSavingAndEscDoesNothing) {
  Fixture f;
  f.presenter.Load();
  f.view.SetPathText(Tool::Flac, "E:\\flac.exe");
  // Esc leaves the dialog open, the owner unfocused and the edit in its box.
  f.presenter.EscPressed();
  EXPECT_TRUE(f.view.ends.empty()) << "no button is bound to Esc";
  EXPECT_TRUE(f.owner.focused.empty());
  EXPECT_EQ(f.view.PathText(Tool::Flac), "E:\\flac.exe");
  f.presenter.CancelClicked();
  EXPECT_EQ(f.view.ends, std::vector<DialogEnd>{DialogEnd::Rejected});
  EXPECT_EQ(f.owner.focused, std::vector<FocusWhen>{FocusWhen::Always});
  // Cancel closes rejected and writes nothing, so the ini file never comes to exist.
  EXPECT_FALSE(std::filesystem::exists(f.file));
}

TEST(LocationsPresenter, OkThatCannotSaveLeavesTheFileAndTellsWhy) {
  Fixture f;
  // A folder at the ini file's path makes the save fail.
  f.dir.MakeFolder("dunefold.ini");  // in the file's way, and never replaced
  testing::CaughtDiagnostics caught;
  f.presenter.Load();
  f.view.SetPathText(Tool::Lame, "C:\\Tools\\lame.exe");
  f.presenter.OkClicked();
  // The dialog still closes accepted, and the failure becomes one diagnostic line naming the file.
  EXPECT_EQ(f.view.ends, std::vector<DialogEnd>{DialogEnd::Accepted});
  EXPECT_TRUE(std::filesystem::is_directory(f.file));
  EXPECT_EQ(caught.lines,
            std::vector<std::string>{"the Locations dialog's settings were not saved: " + f.file +
                                     " cannot be read (not a regular file)"});
}

TEST(LocationsPresenter, BrowseFillsTheRowFromTheFirstChosenFileAndACancelKeepsIt) {
  struct Case {
    const char* what;
    OpenDialogResult answer;
    std::string expected;
  };
  // The answer holds the number of files chosen, their names and the folder; the path joins the
  // folder and the first name, adding a backslash when the folder has none, as in "C:\Tools" and
  // "a.exe".
  const Case cases[] = {
      {"one file", {1, {"lame.exe"}, "C:\\Tools\\", false}, "C:\\Tools\\lame.exe"},
      {"two files", {2, {"a.exe", "b.exe"}, "C:\\Tools", false}, "C:\\Tools\\a.exe"},
      {"a cancel", {}, "C:\\Old\\lame.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    f.presenter.Load();
    f.view.SetPathText(Tool::Lame, "C:\\Old\\lame.exe");
    f.view.answer = c.answer;
    f.presenter.BrowseClicked(Tool::Lame);
    EXPECT_EQ(f.view.PathText(Tool::Lame), c.expected);
    EXPECT_EQ(f.view.PathText(Tool::Tag), "tag.exe") << "other rows keep their text";
    ASSERT_EQ(f.view.filters.size(), 1u);
    // The file filter is built from the tool's default file name.
    EXPECT_EQ(f.view.filters[0], ToolBrowseFilter("lame.exe"));
  }
}

// A lookup text "found: <path>" becomes the label "found" with the path, spaces and all, as its
// tool tip; the other texts pass through whole with no tip.
TEST(ToolStatusOf, KeepsTheLabelShortAndPutsAFoundProgramsPathInItsToolTip) {
  const struct {
    ToolLookup lookup;
    ToolStatus expected;
  } cases[] = {
      {{true, "found"}, {true, "found", ""}},
      {{true, "found: /usr/bin/lame"}, {true, "found", "/usr/bin/lame"}},
      {{true, "found: C:\\My Tools\\lame.exe"}, {true, "found", "C:\\My Tools\\lame.exe"}},
      {{false, "not found"}, {false, "not found", ""}},
      {{false, "not found on PATH"}, {false, "not found on PATH", ""}},
      {{false, "no path given"}, {false, "no path given", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lookup.text);
    EXPECT_EQ(ToolStatusOf(c.lookup), c.expected);
  }
}

TEST(LocationsPresenter, LoadMarksEveryToolOnceForTheTextItEndsWith) {
  Fixture f;
  // flac and tag get saved paths; the other tools keep their defaults.
  f.dir.Write("dunefold.ini",
              "[Control Data]\r\ndlgLocations.txtflac.Value=C:\\Tools\\flac.exe\r\n"
              "dlgLocations.txttag.Value=D:\\Gone\\tag.exe\r\n");
  f.presenter.Load();
  // Once each, in row order, after the saved texts are in: not for every default that
  // Load puts in first.
  EXPECT_EQ(f.view.shownFor, std::vector<Tool>(kLocationsRows.begin(), kLocationsRows.end()));
  // One lookup per tool, each given the batch dialect and the program folder, so it looks where a
  // job started there would.
  ASSERT_EQ(f.lookup.calls.size(), kToolCount);
  for (const auto& call : f.lookup.calls) {
    EXPECT_EQ(call.dialect, Dialect::Batch);
    EXPECT_EQ(call.programFolder, "C:\\Program\\") << "as a job started there looks";
  }
  EXPECT_EQ(f.view.statuses[Tool::Flac], (ToolStatus{true, "found", ""}));
  EXPECT_EQ(f.view.statuses[Tool::Tag], (ToolStatus{false, "not found", ""}));
  // Lame's default bare name is found on PATH by the fake, and the path it was found at goes to
  // the tool tip.
  EXPECT_EQ(f.view.statuses[Tool::Lame], (ToolStatus{true, "found", "C:\\Windows\\lame.exe"}))
      << "a bare name found on PATH";
  // Faad's default is a bare name the fake does not find.
  EXPECT_EQ(f.view.statuses[Tool::Faad], (ToolStatus{false, "not found on PATH", ""}));
}

TEST(LocationsPresenter, AnEditReMarksItsOwnToolOnly) {
  Fixture f;
  f.presenter.Load();
  f.view.shownFor.clear();
  const struct {
    const char* typed;
    ToolStatus expected;
  } cases[] = {
      {"C:\\Tools\\faad.exe", {true, "found", ""}},
      {"C:\\Tool", {false, "not found", ""}},
      {"", {false, "no path given", ""}},
      {"lame.exe", {true, "found", "C:\\Windows\\lame.exe"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Written straight to the property rather than through SetPathText, which would itself call
    // PathEdited and record a second lookup for each case.
    f.view.boxes[Tool::Faad]->properties["Text"] = std::string(c.typed);  // as typed
    f.presenter.PathEdited(Tool::Faad);
    EXPECT_EQ(f.view.statuses[Tool::Faad], c.expected);
    // The lookup is given the box's text exactly as typed, the empty string included.
    EXPECT_EQ(f.lookup.calls.back().path, c.typed);
  }
  // Four edits give four marks, all for Faad; no other row is looked up again.
  EXPECT_EQ(f.view.shownFor, std::vector<Tool>(std::size(cases), Tool::Faad));
  EXPECT_EQ(f.view.statuses[Tool::Flac], (ToolStatus{false, "not found on PATH", ""}))
      << "other rows keep theirs";
}

TEST(LocationsPresenter, BrowseReMarksTheRowItFilledAndACancelLeavesIt) {
  Fixture f;
  f.presenter.Load();
  f.view.shownFor.clear();
  f.view.answer = {1, {"oggdec.exe"}, "C:\\Tools\\", false};
  // The browsed file lies under C:\Tools\, so the fake finds it.
  f.presenter.BrowseClicked(Tool::Oggdec);
  EXPECT_EQ(f.view.statuses[Tool::Oggdec], (ToolStatus{true, "found", ""}));
  ASSERT_FALSE(f.view.shownFor.empty());
  EXPECT_EQ(f.view.shownFor.back(), Tool::Oggdec);

  f.view.shownFor.clear();
  f.view.answer = {};
  // A cancelled browse leaves the text as it was and calls ShowToolStatus for no row.
  f.presenter.BrowseClicked(Tool::Oggdec);
  EXPECT_TRUE(f.view.shownFor.empty()) << "nothing changed, nothing to mark";
  EXPECT_EQ(f.view.statuses[Tool::Oggdec], (ToolStatus{true, "found", ""}));
}

// Without a stand-in the dialog looks at the files themselves.
TEST(LocationsPresenter, TheRealLookupMarksWhatIsThere) {
  TempDir dir;
  // dir.Write returns the path of the file it created, which is then typed into the box.
  const std::string there = dir.Write("tools/lame.exe", "program");
  FakeLocations view;
  LocationsPresenter presenter(view, view.form, dir / "dunefold.ini", Dialect::Batch, nullptr,
                               dir.str());
  // Linked by hand here, as the Fixture does, so that SetPathText re-marks the row.
  view.edits = &presenter;
  presenter.Load();
  view.SetPathText(Tool::Lame, there);
  EXPECT_EQ(view.statuses[Tool::Lame], (ToolStatus{true, "found", ""}));
  // A file in the same folder that was never written is not found.
  view.SetPathText(Tool::Lame, dir / "tools/lame2.exe");
  EXPECT_EQ(view.statuses[Tool::Lame], (ToolStatus{false, "not found", ""}));
}

}  // namespace
}  // namespace dunefold
