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
namespace {

using testing::FakeControl;
using testing::FakeForm;
using testing::FakeOwner;
using testing::TempDir;

// The dialog's text boxes live in a fake form, so what the presenter shows is what the
// store saves and restores.
struct FakeLocations final : LocationsView {
  FakeLocations() {
    for (const Tool tool : kLocationsRows)
      boxes[tool] = &form.Add(std::string(ToolPathControl(tool).control), "TextBox")
                         .With("Text", std::string());
    jobs = &form.Add(std::string(kJobsControl.control), "TextBox").With("Text", std::string());
  }
  std::string PathText(Tool tool) const override {
    return std::get<std::string>(boxes.at(tool)->properties.at("Text"));
  }
  void SetPathText(Tool tool, const std::string& text) override {
    boxes.at(tool)->properties["Text"] = text;
  }
  std::string JobsText() const override {
    return std::get<std::string>(jobs->properties.at("Text"));
  }
  void SetJobsText(const std::string& text) override { jobs->properties["Text"] = text; }
  OpenDialogResult AskForToolFile(std::string_view filterText) override {
    filters.emplace_back(filterText);
    return answer;
  }
  void SetAlwaysOnTop(AlwaysOnTop mode) override { onTop.push_back(mode); }
  void Close(DialogEnd end) override { ends.push_back(end); }

  FakeForm form{std::string(kLocationsFormName)};
  std::map<Tool, FakeControl*> boxes;
  FakeControl* jobs = nullptr;
  OpenDialogResult answer;
  std::vector<std::string> filters;
  std::vector<AlwaysOnTop> onTop;
  std::vector<DialogEnd> ends;
};

struct Fixture {
  TempDir dir;
  std::string file = dir / "dunefold.ini";
  FakeLocations view;
  FakeOwner owner;
  LocationsPresenter presenter{view, view.form, file, Dialect::Batch, &owner};
};

TEST(LocationsPresenter, LoadShowsTheDefaultsUnderWhatOkSavedAndOkSavesWhatJobsRead) {
  Fixture f;
  f.owner.onTop = true;
  f.presenter.Load();
  EXPECT_EQ(f.presenter.Paths(), DefaultToolPaths(Dialect::Batch));
  EXPECT_EQ(f.view.onTop, std::vector<AlwaysOnTop>{AlwaysOnTop::On});

  f.view.SetPathText(Tool::Lame, "C:\\Tools\\lame.exe");
  f.view.SetPathText(Tool::Wvunpack, "");  // an emptied box comes back as its default
  f.presenter.OkClicked();
  EXPECT_EQ(f.view.ends, std::vector<DialogEnd>{DialogEnd::Accepted});
  EXPECT_EQ(f.owner.focused, std::vector<FocusWhen>{FocusWhen::Always});

  ToolPaths expected = DefaultToolPaths(Dialect::Batch);
  expected[Tool::Lame] = "C:\\Tools\\lame.exe";
  EXPECT_EQ(SavedToolPaths(f.file, Dialect::Batch), expected);
  const SavedJobSettings saved = ReadSavedJobSettings(f.file);
  EXPECT_EQ(saved.toolPaths.front(),
            (std::pair<std::string, std::string>{"lame", "C:\\Tools\\lame.exe"}));

  FakeLocations again;
  LocationsPresenter reloaded(again, again.form, f.file, Dialect::Batch, nullptr);
  reloaded.Load();
  EXPECT_EQ(reloaded.Paths(), expected);
  EXPECT_TRUE(again.onTop.empty()) << "no owner, no On Top";
}

TEST(LocationsPresenter, CancelClosesWithoutSavingAndEscDoesNothing) {
  Fixture f;
  f.presenter.Load();
  f.view.SetPathText(Tool::Flac, "E:\\flac.exe");
  f.presenter.EscPressed();
  EXPECT_TRUE(f.view.ends.empty()) << "no button is bound to Esc";
  EXPECT_TRUE(f.owner.focused.empty());
  EXPECT_EQ(f.view.PathText(Tool::Flac), "E:\\flac.exe");
  f.presenter.CancelClicked();
  EXPECT_EQ(f.view.ends, std::vector<DialogEnd>{DialogEnd::Rejected});
  EXPECT_EQ(f.owner.focused, std::vector<FocusWhen>{FocusWhen::Always});
  EXPECT_FALSE(std::filesystem::exists(f.file));
}

TEST(LocationsPresenter, OkThatCannotSaveLeavesTheFileAndTellsWhy) {
  Fixture f;
  f.dir.MakeFolder("dunefold.ini");  // in the file's way, and never replaced
  testing::CaughtDiagnostics caught;
  f.presenter.Load();
  f.view.SetPathText(Tool::Lame, "C:\\Tools\\lame.exe");
  f.presenter.OkClicked();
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
    EXPECT_EQ(f.view.filters[0], ToolBrowseFilter("lame.exe"));
  }
}

}  // namespace
}  // namespace dunefold
