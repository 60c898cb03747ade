#include "forms/main_window_presenter.h"

#include <gtest/gtest.h>

#include "common/host.h"
#include "forms/file_dialog_answers.h"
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
  OpenDialogResult AskForSourceFiles(std::string_view filterText) override {
    filters.emplace_back(filterText);
    return filesAnswer;
  }
  std::string AskForFolder(std::string_view title) override {
    titles.emplace_back(title);
    return folderAnswer;
  }
  void AppendSources(std::vector<SourceEntry> entries) override {
    list.AppendAll(std::move(entries));
    log += "append,";
  }
  void RemoveSelectedSources() override {
    list.RemoveRows(std::vector<std::size_t>(selected.begin(), selected.end()));
    selected.clear();
    log += "remove,";
  }
  void ClearSources() override {
    list.Clear();
    log += "clear,";
  }
  bool AppendAlbumSeparator() override {
    log += "separator,";
    return list.AddAlbumSeparator();
  }
  void SetCurrentRowSelected(bool on) override {
    log += on ? "select," : "deselect,";
  }
  void FitLastColumn() override { log += "fit,"; }

  std::string folder{kOutputFolderPlaceholder};
  bool gapless = false;
  bool onTop = false;
  std::optional<bool> albumEnabled;
  std::vector<AlwaysOnTop> onTopModes;
  OpenDialogResult filesAnswer;
  std::string folderAnswer;
  std::vector<std::string> filters;
  std::vector<std::string> titles;
  SourceList list;
  std::vector<std::size_t> selected;
  std::string log;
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

TEST(MainWindowPresenter, SourceListButtonsKeepTheFocusedRowSelectedOnlyAfterARemoval) {
  const char sep = SeparatorOf(NativePathStyle());
  const std::string music = std::string("music") + sep;
  FakeMainWindow view;
  FakeSettings settings;
  MainWindowPresenter presenter(view, settings);

  presenter.AlbumSeparatorClicked();
  EXPECT_EQ(view.log, "separator,") << "an empty list takes no separator, and nothing follows";
  view.log.clear();

  view.filesAnswer = {2, {"a.wav", "b.flac"}, music, false};
  presenter.AddFilesClicked();
  EXPECT_EQ(view.log, "append,fit,deselect,");
  ASSERT_EQ(view.filters, std::vector<std::string>{AudioFileFilter()});
  EXPECT_EQ(view.list.Entries(),
            (std::vector<SourceEntry>{{"a.wav", music}, {"b.flac", music}}));

  view.log.clear();
  view.filesAnswer = {};  // a cancel adds nothing, the rest still happens
  presenter.AddFilesClicked();
  EXPECT_EQ(view.log, "fit,deselect,");
  EXPECT_EQ(view.list.Count(), 2u);

  view.log.clear();
  presenter.AlbumSeparatorClicked();
  presenter.AlbumSeparatorClicked();
  EXPECT_EQ(view.log, "separator,fit,deselect,separator,") << "never two separators in a row";
  EXPECT_EQ(view.list.Count(), 3u);

  view.log.clear();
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

TEST(MainWindowPresenter, BrowseTakesTheChosenFolderAndACancelKeepsTheText) {
  FakeMainWindow view;
  FakeSettings settings;
  MainWindowPresenter presenter(view, settings);
  presenter.BrowseOutputFolderClicked();
  EXPECT_EQ(view.folder, kOutputFolderPlaceholder);
  view.folderAnswer = "/srv/mp3/";
  presenter.BrowseOutputFolderClicked();
  EXPECT_EQ(view.folder, "/srv/mp3/");
  EXPECT_EQ(view.titles, (std::vector<std::string>{"Select an output folder",
                                                   "Select an output folder"}));
}

TEST(AudioFileFilter, FourteenPairsAllSupportedFirstAllFilesLast) {
  const std::vector<FilterPair> pairs = ParseFilterText(AudioFileFilter());
  ASSERT_EQ(pairs.size(), 14u);
  EXPECT_EQ(pairs.front().description, "All supported file types");
  EXPECT_EQ(pairs.back().pattern, "*.*");
}

}  // namespace
}  // namespace dunefold
