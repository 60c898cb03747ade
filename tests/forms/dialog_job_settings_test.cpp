/*
 * Checks DialogJobSettings, which answers the tool paths, job count and tag settings a job needs.
 * While a dialog's presenter is registered through LocationsLoaded or TagLoaded, the answers come
 * from that open dialog's controls; after the matching unload they fall back to what the ini file
 * holds. Tags a job wrote back through SetTags are held and pushed into the tag dialog when it
 * loads, and are dropped by TagUnloaded or UnloadAll. The plain views below keep control values in
 * maps, so a test types into a dialog by writing a map entry.
 */
#include "forms/dialog_job_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "fake_views.h"
#include "forms/locations_presenter.h"
#include "forms/tag_dialog_presenter.h"
#include "settings/job_settings_model.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::FakeForm;
using testing::TempDir;

// Dialogs that hold their settings as plain values; their forms keep no controls, so a
// load restores nothing and the presenters' defaults stand.
struct PlainLocations final : LocationsView {
  std::string PathText(Tool tool) const override { return paths.at(tool); }
  void SetPathText(Tool tool, const std::string& text) override { paths[tool] = text; }
  void ShowToolStatus(Tool, const ToolStatus&) override {}
  std::string JobsText() const override { return jobs; }
  void SetJobsText(const std::string& text) override { jobs = text; }
  OpenDialogResult AskForToolFile(std::string_view) override { return {}; }
  void SetAlwaysOnTop(AlwaysOnTop) override {}
  void Close(DialogEnd) override {}
  std::map<Tool, std::string> paths;
  std::string jobs;
};

struct PlainTagDialog final : TagDialogView {
  // Both maps are keyed by control name; a control never set reads as off or as empty text.
  bool IsOn(const SavedControl& control) const override { return on.count(control.control) > 0; }
  void SetOn(const SavedControl& control, bool value) override {
    if (value)
      on.insert(control.control);
    else
      on.erase(control.control);
  }
  std::string TextOf(const SavedControl& control) const override {
    const auto it = texts.find(control.control);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetTextOf(const SavedControl& control, const std::string& text) override {
    texts[control.control] = text;
  }
  void SetSchemeEditable(bool) override {}
  void SetOptionsEditable(bool) override {}
  void SetAlwaysOnTop(AlwaysOnTop) override {}
  void ShowMessage(std::string_view) override {}
  void Close(DialogEnd) override {}
  std::set<std::string_view> on;
  std::map<std::string_view, std::string> texts;
};

TEST(DialogJobSettings, ALoadedDialogsControlsElseWhatItsLastOkStored) {
  TempDir dir;
  const std::string file = dir / "dunefold.ini";
  // CRLF line ends and a [Control Data] section keyed form.control.Value; the settings read this
  // file before any dialog opens.
  dir.Write("dunefold.ini",
            "[Control Data]\r\ndlgLocations.txtlame.Value=/opt/lame\r\n"
            "dlgLocations.txtJobs.Value=3\r\nfrmTag.optCopyTags.Value=True\r\n");
  DialogJobSettings settings(file, Dialect::Sh);
  EXPECT_EQ(settings.Tools()[Tool::Lame], "/opt/lame");
  EXPECT_EQ(settings.JobCount(), 3u);
  EXPECT_EQ(settings.Tags().method, TagMethod::Copy);

  {
    PlainLocations view;
    FakeForm form{"dlgLocations"};
    LocationsPresenter locations(view, form, file, Dialect::Sh, nullptr, dir.str());
    locations.Load();
    // Registering the loaded presenter makes later reads go through its view, so the values typed
    // just below are what Tools and JobCount answer.
    settings.LocationsLoaded(locations);
    view.paths[Tool::Lame] = "/typed/lame";
    view.jobs = "5";
    EXPECT_EQ(settings.Tools()[Tool::Lame], "/typed/lame") << "what the open dialog holds";
    EXPECT_EQ(settings.JobCount(), 5u);
    // Unloading without OK drops the dialog, and the reads fall back to the file, which the typed
    // values never reached.
    settings.LocationsUnloaded();
  }
  EXPECT_EQ(settings.Tools()[Tool::Lame], "/opt/lame") << "closed without OK: the stored one";
  EXPECT_EQ(settings.JobCount(), 3u);
}

TEST(DialogJobSettings, TagsAJobWroteBackAreHeldUntilTheDialogLoadsAndUnloads) {
  TempDir dir;
  const std::string file = dir / "dunefold.ini";
  DialogJobSettings settings(file, Dialect::Sh);
  TagSettings cleaned = settings.Tags();
  cleaned.artist = "The Band";
  settings.SetTags(cleaned);
  EXPECT_EQ(settings.Tags().artist, "The Band");

  PlainTagDialog view;
  FakeForm form{"frmTag"};
  TagDialogPresenter tag(view, form, file, {}, nullptr);
  tag.Load();
  // The presenter starts empty, since the held artist is not in the file and its form restores
  // nothing.
  EXPECT_EQ(tag.Settings().artist, "");
  settings.TagLoaded(tag);
  EXPECT_EQ(tag.Settings().artist, "The Band") << "the dialog starts from what the job wrote back";
  view.texts[kArtistControl.control] = "Typed";
  // With the dialog open, Tags reads its controls, so the typed artist replaces the held one.
  EXPECT_EQ(settings.Tags().artist, "Typed");
  TagSettings again = tag.Settings();
  again.album = "Live";
  // SetTags while the dialog is open writes into its controls rather than only holding the value.
  settings.SetTags(again);
  EXPECT_EQ(view.texts[kAlbumControl.control], "Live") << "written into the open dialog";

  settings.TagUnloaded();
  EXPECT_EQ(settings.Tags().artist, "") << "unloaded without OK: nothing held any more";

  settings.SetTags(cleaned);
  settings.UnloadAll();
  // SetTags held the artist again, yet UnloadAll discards it just as a tag dialog's unload does.
  EXPECT_EQ(settings.Tags().artist, "") << "closing the main window drops it too";
}

}  // namespace
}  // namespace dunefold
