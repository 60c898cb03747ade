#include "forms/main_window_presenter.h"

#include <gtest/gtest.h>

#include "forms/job_settings_source.h"
#include "jobs/job_request.h"

namespace dunefold {
namespace {

struct FakeMainWindow final : MainWindowView {
  std::string OutputFolderText() const override { return folder; }
  void SetOutputFolderText(const std::string& text) override { folder = text; }
  bool GaplessChecked() const override { return gapless; }
  bool OnTopChecked() const override { return onTop; }
  void SetAlbumSeparatorEnabled(bool enabled) override { albumEnabled = enabled; }
  void SetAlwaysOnTop(AlwaysOnTop mode) override { onTopModes.push_back(mode); }

  std::string folder{kOutputFolderPlaceholder};
  bool gapless = false;
  bool onTop = false;
  std::optional<bool> albumEnabled;
  std::vector<AlwaysOnTop> onTopModes;
};

struct FakeSettings final : JobSettingsSource {
  ToolPaths Tools() override { return {}; }
  TagSettings Tags() override { return tags; }
  void SetTags(const TagSettings& t) override {
    tags = t;
    ++writes;
  }
  void UnloadAll() override {}
  TagSettings tags;
  int writes = 0;
};

TEST(MainWindowPresenter, LoadAppliesOnTopTheAlbumButtonAndMakesSureOfATagMethod) {
  const struct {
    bool onTop, gapless;
    TagMethod before, after;
    int writes;
  } cases[] = {{true, true, TagMethod::None, TagMethod::Auto, 1},
               {false, false, TagMethod::Auto, TagMethod::Auto, 0},
               {false, true, TagMethod::Custom, TagMethod::Custom, 0},
               {true, false, TagMethod::Copy, TagMethod::Copy, 0}};
  for (const auto& c : cases) {
    FakeMainWindow view;
    view.onTop = c.onTop;
    view.gapless = c.gapless;
    FakeSettings settings;
    settings.tags.method = c.before;
    settings.tags.album = "kept";
    MainWindowPresenter presenter(view, settings);
    presenter.Loaded();
    EXPECT_EQ(view.onTopModes,
              std::vector<AlwaysOnTop>{c.onTop ? AlwaysOnTop::On : AlwaysOnTop::Off});
    EXPECT_EQ(view.albumEnabled, c.gapless);
    EXPECT_EQ(settings.tags.method, c.after);
    EXPECT_EQ(settings.tags.album, "kept");
    EXPECT_EQ(settings.writes, c.writes);
  }
}

TEST(MainWindowPresenter, OutputFolderPlaceholderGoesOnAClickAndComesBackWhenLeftEmpty) {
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
    FakeMainWindow view;
    FakeSettings settings;
    MainWindowPresenter presenter(view, settings);
    view.folder = c.before;
    if (c.click)
      presenter.OutputFolderClicked();
    else
      presenter.OutputFolderLeft();
    EXPECT_EQ(view.folder, c.after);
  }
}

TEST(MainWindowPresenter, TogglesReachTheWindowAtOnce) {
  FakeMainWindow view;
  FakeSettings settings;
  MainWindowPresenter presenter(view, settings);
  presenter.GaplessToggled(true);
  EXPECT_EQ(view.albumEnabled, true);
  presenter.GaplessToggled(false);
  EXPECT_EQ(view.albumEnabled, false);
  presenter.OnTopToggled(true);
  presenter.OnTopToggled(false);
  EXPECT_EQ(view.onTopModes, (std::vector<AlwaysOnTop>{AlwaysOnTop::On, AlwaysOnTop::Off}));
}

}  // namespace
}  // namespace dunefold
