/*
 * Drives TagDialogPresenter through a fake view and checks what it shows, saves and starts. The
 * fake view keeps its controls in a FakeForm that the presenter also receives. The presenter reads
 * and writes the choice through IsOn, SetOn, TextOf and SetTextOf, while enable states,
 * always-on-top calls, messages and closes are recorded for the tests to inspect. OK writes an ini
 * file in a temporary folder, which SavedTagSettings and ReadSavedJobSettings read back; Cancel
 * and Esc leave that file absent. Most tests call Load first, and Help is checked through a
 * launcher that only records the script paths it is asked to start.
 */
#include "forms/tag_dialog_presenter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/files.h"
#include "common/process.h"
#include "fake_views.h"
#include "forms/tag_dialog_rules.h"
#include "settings/job_settings_model.h"
#include "settings/saved_job_settings.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::FakeControl;
using testing::FakeForm;
using testing::FakeOwner;
using testing::TempDir;

// The dialog's controls live in a fake form, so what the presenter shows is what the
// store saves and restores.
struct FakeTagDialog final : TagDialogView {
  // Adds the eleven saved controls, each with the property its type holds: option buttons a bool
  // Value, the check box a double Value, and text and combo boxes a Text string.
  FakeTagDialog() {
    for (const SavedControl* c : {&kTagAutoControl, &kTagCustomControl, &kTagCopyControl})
      form.Add(std::string(c->control), "OptionButton").With("Value", false);
    form.Add(std::string(kSchemeControl.control), "TextBox").With("Text", std::string());
    form.Add(std::string(kOtherOptionsWantedControl.control), "CheckBox").With("Value", 0.0);
    form.Add(std::string(kOtherOptionsControl.control), "TextBox").With("Text", std::string());
    for (const SavedControl* c : {&kArtistControl, &kAlbumControl, &kYearControl})
      form.Add(std::string(c->control), "TextBox").With("Text", std::string());
    form.Add(std::string(kGenreControl.control), "ComboBox").With("Text", std::string());
    form.Add(std::string(kCommentControl.control), "TextBox").With("Text", std::string());
  }
  FakeControl& At(std::size_t i) { return form.Control(i); }
  // The const overloads cast away const only to reach FakeForm's non-const lookups.
  const FakeControl& At(std::size_t i) const { return const_cast<FakeForm&>(form).Control(i); }
  std::string Text(std::size_t i) const { return testing::TextOf(At(i)); }

  // The fake form's controls by their saved names.
  FakeControl& Of(const SavedControl& control) const {
    // Finds the control by a linear search over the names; a control missing from the form throws
    // std::out_of_range carrying its name.
    for (ControlView* c : const_cast<FakeForm&>(form).Controls())
      if (c->Name() == control.control) return static_cast<FakeControl&>(*c);
    throw std::out_of_range(std::string(control.control));
  }
  bool IsOn(const SavedControl& control) const override {
    // An option button stores a bool and the check box a double, so any nonzero number counts as
    // on.
    const PropertyValue& value = Of(control).properties.at("Value");
    if (const bool* on = std::get_if<bool>(&value)) return *on;
    return std::get<double>(value) != 0;
  }
  void SetOn(const SavedControl& control, bool on) override {
    // Setting one option button leaves the others untouched, which lets the tests turn all three
    // off, or all three on, at once.
    FakeControl& c = Of(control);
    if (c.TypeName() == "OptionButton")
      c.properties["Value"] = on;
    else
      c.properties["Value"] = on ? 1.0 : 0.0;
  }
  std::string TextOf(const SavedControl& control) const override {
    return testing::TextOf(Of(control));
  }
  void SetTextOf(const SavedControl& control, const std::string& text) override {
    Of(control).properties["Text"] = text;
  }
  void SetSchemeEditable(bool editable) override { schemeEditable = editable; }
  void SetOptionsEditable(bool editable) override { optionsEditable = editable; }
  void SetAlwaysOnTop(AlwaysOnTop mode) override { onTop.push_back(mode); }
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void Close(DialogEnd end) override { ends.push_back(end); }

  FakeForm form{std::string(kTagFormName)};
  // Each stays empty until the presenter first calls its setter, so a test can tell a missing call
  // from a call with false.
  std::optional<bool> schemeEditable;
  std::optional<bool> optionsEditable;
  std::vector<AlwaysOnTop> onTop;
  std::vector<std::string> messages;
  std::vector<DialogEnd> ends;
};

// Records each path and returns a default Status, so nothing is really started.
struct RecordingLauncher final : Launcher {
  Status Start(const std::string& path) override {
    started.push_back(path);
    return {};
  }
  std::vector<std::string> started;
};

struct Fixture {
  // Members are built in declaration order, so dir, file, view and owner all exist before
  // presenter is given them; file is dir's path joined with dunefold.ini.
  explicit Fixture(TagHelpSetup help = {})
      : presenter(view, view.form, file, std::move(help), &owner) {}
  TempDir dir;
  std::string file = dir / "dunefold.ini";
  FakeTagDialog view;
  FakeOwner owner;
  TagDialogPresenter presenter;
};

// Every field is non-empty, so round trips can be compared field by field and the effect of Clear
// is visible.
TagSettings Full(TagMethod method) {
  TagSettings s;
  s.method = method;
  s.scheme = "N - T";
  s.otherOptionsWanted = true;
  s.otherOptions = "--v2";
  s.artist = "The Band";
  s.album = "Live";
  s.year = "1999";
  s.genre = "Dune Rock";
  s.comment = "ripped";
  return s;
}

TEST(TagDialogPresenter, AFirstLoadChoosesAutoDetectionAndGreysBothBoxes) {
  Fixture f;
  // With the owner on top, Load passes that on to the dialog exactly once.
  f.owner.onTop = true;
  f.presenter.Load();
  // Nothing is saved yet, so Load yields the default settings, whose method is auto detection.
  EXPECT_EQ(f.presenter.Settings(), TagSettings{});
  EXPECT_EQ(f.view.schemeEditable, false);
  EXPECT_EQ(f.view.optionsEditable, false);
  EXPECT_EQ(f.view.onTop, std::vector<AlwaysOnTop>{AlwaysOnTop::On});
}

TEST(TagDialogPresenter, EnablingRulesFollowTheMethodAndTheOptionsBox) {
  Fixture f;
  f.presenter.Load();
  const struct {
    TagMethod method;
    bool schemeEditable;
  } methods[] = {{TagMethod::Custom, true}, {TagMethod::Copy, false}, {TagMethod::Auto, false}};
  for (const auto& m : methods) {
    // Only Custom makes the scheme editable; Copy and Auto grey it again.
    f.presenter.MethodChosen(m.method);
    EXPECT_EQ(f.view.schemeEditable, m.schemeEditable);
  }
  for (const bool wanted : {true, false}) {
    // The box is ticked on the view first, as a click would do, and then the presenter is told.
    f.view.SetOn(kOtherOptionsWantedControl, wanted);
    f.presenter.OtherOptionsClicked();
    EXPECT_EQ(f.view.optionsEditable, wanted);
  }
}

TEST(TagDialogPresenter, OkRefusesACustomMethodWithoutSchemeElseSavesWhatJobsRead) {
  Fixture f;
  f.presenter.Load();
  TagSettings s = Full(TagMethod::Custom);
  // A Custom method with an empty scheme is what OK refuses.
  s.scheme = "";
  f.presenter.SetSettings(s);
  f.presenter.OkClicked();
  EXPECT_EQ(f.view.messages, std::vector<std::string>{std::string(kCustomSchemeMissing)});
  EXPECT_TRUE(f.view.ends.empty()) << "the dialog stays open";
  EXPECT_FALSE(std::filesystem::exists(f.file)) << "nothing is saved";

  for (const TagMethod method : {TagMethod::Auto, TagMethod::Copy, TagMethod::Custom}) {
    SCOPED_TRACE(static_cast<int>(method));
    TagSettings next = Full(method);
    if (method != TagMethod::Custom) next.scheme = "";  // no matter then
    // These are cleared on each pass, so every OK is checked to close the dialog once and give
    // focus back once.
    f.view.ends.clear();
    f.owner.focused.clear();
    f.presenter.SetSettings(next);
    f.presenter.OkClicked();
    EXPECT_EQ(f.view.ends, std::vector<DialogEnd>{DialogEnd::Accepted});
    EXPECT_EQ(f.owner.focused, std::vector<FocusWhen>{FocusWhen::OnlyWhenEnabled});
    // Both readers of the file agree with what was set: one returns the full tag settings, the
    // other the method a job reads.
    EXPECT_EQ(SavedTagSettings(f.file), next);
    EXPECT_EQ(ReadSavedJobSettings(f.file).tagMethod, method);
  }
  // Only the first refusal raised a message; the three accepted OKs raised none.
  EXPECT_EQ(f.view.messages.size(), 1u);
}

TEST(TagDialogPresenter, ClearEmptiesTheFiveFieldsAndCancelSavesNothing) {
  Fixture f;
  f.presenter.Load();
  f.presenter.SetSettings(Full(TagMethod::Custom));
  // Clear empties artist, album, year, genre and comment but keeps the method, the scheme and the
  // other options.
  f.presenter.ClearClicked();
  TagSettings cleared = Full(TagMethod::Custom);
  cleared.artist = cleared.album = cleared.year = cleared.genre = cleared.comment = "";
  EXPECT_EQ(f.presenter.Settings(), cleared);
  f.presenter.CancelClicked();
  EXPECT_EQ(f.view.ends, std::vector<DialogEnd>{DialogEnd::Rejected});
  EXPECT_EQ(f.owner.focused, std::vector<FocusWhen>{FocusWhen::OnlyWhenEnabled});
  EXPECT_FALSE(std::filesystem::exists(f.file));
}

// Which option stands for which method is the presenter's to know.
TEST(TagDialogPresenter, EachOptionStandsForItsMethodAndSettingOneClearsTheOthers) {
  const struct {
    const SavedControl* option;
    TagMethod method;
    bool schemeEditable;
  } cases[] = {{&kTagAutoControl, TagMethod::Auto, false},
               {&kTagCustomControl, TagMethod::Custom, true},
               {&kTagCopyControl, TagMethod::Copy, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option->control);
    Fixture f;
    f.presenter.Load();
    // With all three options off, the presenter reports TagMethod::None.
    for (const auto& other : cases) f.view.SetOn(*other.option, false);
    EXPECT_EQ(f.presenter.Settings().method, TagMethod::None) << "none chosen";
    f.view.SetOn(*c.option, true);
    EXPECT_EQ(f.presenter.Settings().method, c.method);

    // Settings from elsewhere choose exactly the one option and run the scheme rule.
    for (const auto& other : cases) f.view.SetOn(*other.option, true);
    // Reset here so that the check below proves SetSettings itself applied the scheme rule.
    f.view.schemeEditable.reset();
    f.presenter.SetSettings(Full(c.method));
    // After SetSettings only the option for c.method is on, even though all three were on before.
    for (const auto& other : cases)
      EXPECT_EQ(f.view.IsOn(*other.option), other.option == c.option) << other.option->control;
    EXPECT_EQ(f.view.schemeEditable, c.schemeEditable);
    EXPECT_EQ(f.presenter.Settings(), Full(c.method));
  }
}

TEST(TagDialogPresenter, EscIsCancel) {
  Fixture f;
  f.presenter.Load();
  f.presenter.SetSettings(Full(TagMethod::Copy));
  f.presenter.EscPressed();
  EXPECT_EQ(f.view.ends, std::vector<DialogEnd>{DialogEnd::Rejected});
  EXPECT_EQ(f.owner.focused, std::vector<FocusWhen>{FocusWhen::OnlyWhenEnabled});
  EXPECT_FALSE(std::filesystem::exists(f.file)) << "nothing saved";
}

TEST(TagDialogPresenter, HelpWritesTheScriptAndStartsItOrSaysWhyNot) {
  TempDir temp;
  RecordingLauncher launcher;
  TagHelpSetup help;
  help.programFolder = "/opt/dunefold";
  help.dialect = Dialect::Sh;
  help.pauseWanted = false;
  // The temporary folder ends in a slash, and TagHelpScriptPath builds the script path from it.
  help.tempFolder = temp.str() + "/";
  help.launcher = &launcher;
  help.tagToolPath = [] { return std::string("/usr/bin/dunefold-tag"); };
  Fixture f(help);
  f.presenter.HelpClicked();
  const std::string path = TagHelpScriptPath(help.tempFolder, Dialect::Sh);
  EXPECT_EQ(launcher.started, std::vector<std::string>{path});
  // The script written is TagHelpScript's text plus one newline, with pauseWanted false passed
  // through.
  EXPECT_EQ(testing::ReadFile(path),
            TagHelpScript("/opt/dunefold", "/usr/bin/dunefold-tag", Dialect::Sh, false) + "\n");
  EXPECT_TRUE(f.view.messages.empty());

  // An empty temporary folder makes Help show a message and start nothing. The launcher is shared
  // between the two fixtures, so its one earlier start stays the only one.
  help.tempFolder.clear();
  Fixture nowhere(help);
  nowhere.presenter.HelpClicked();
  EXPECT_EQ(launcher.started.size(), 1u) << "nothing is started";
  EXPECT_EQ(nowhere.view.messages,
            std::vector<std::string>{"The temporary folder could not be found."});
}

}  // namespace
}  // namespace dunefold
