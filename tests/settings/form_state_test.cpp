/*
 * Checks how SaveFormState and LoadFormState carry a window's placement, tag, state and control
 * values through an INI file with a [Form Data] and a [Control Data] section, each line ended by
 * CRLF. Each test builds a FakeForm, then saves to or loads from a file in its own temporary
 * folder. It then compares the exact file bytes, the fake's fields or the lines CaughtDiagnostics
 * collected. Parameterised suites cover how stored text is parsed per form key and per control
 * type, and a few tests check KeyStem, ReadProfileValue and FormStatePathIn on their own.
 */
#include "settings/form_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fake_form.h"
#include "support/caught_diagnostics.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::CaughtDiagnostics;
using testing::FakeControl;
using testing::FakeForm;
using testing::ReadFile;
using testing::TempDir;

constexpr std::size_t kLeft = 0, kTop = 1, kHeight = 2, kWidth = 3;

// The main window as the desktop program declares it: the controls that store nothing
// (buttons, labels, frames) sit between those that do.
void AddMainWindowControls(FakeForm& form) {
  // Positions matter: the round-trip test reaches controls by index, so lvMp3 is 0, chkTag 5,
  // cmbPreset 7 and txtPath 9, and adding a control above them shifts those indices. The list
  // view's column width is stored under a ColumnHeader.Item(1) key, not under the property name
  // used here.
  form.Add("lvMp3", "ListView")
      .With("ColumnHeaders.Count", 1.0)
      .With("ColumnHeaders(1).Width", 4800.0);
  form.Add("cmdAdd", "CommandButton").With("Caption", std::string("Add"));
  form.Add("Frame2", "Frame");
  form.Add("chkNogap", "CheckBox").With("Value", 0.0);
  form.Add("Frame1", "Frame");
  form.Add("chkTag", "CheckBox").With("Value", 1.0);
  form.Add("lblSwitches", "Label").With("Caption", std::string("Switches:"));
  form.Add("cmbPreset", "ComboBox").With("Text", std::string("-b 192"));
  form.Add("chkOntop", "CheckBox").With("Value", 1.0);
  // An empty PasswordChar lets the text be stored; the save test with a "*" shows that a set one
  // blanks it.
  form.Add("txtPath", "TextBox")
      .With("Text", std::string("D:\\Music\\Encoded\\"))
      .With("PasswordChar", std::string());
  // Buttons, frames and labels carry nothing the save stores, so none of them appears in the
  // expected file.
  form.Add("cmdGo", "CommandButton");
}

class FormStateTest : public ::testing::Test {
 protected:
  // Reads the file whole, so comparisons see the CRLF endings and any stray bytes.
  std::string Saved() const { return ReadFile(path_); }

  TempDir dir_;
  // The same name tests pass to dir_.Write, so prepared files and saved ones are one file.
  std::string path_ = dir_ / "dunefold.ini";
};

TEST_F(FormStateTest, FirstCloseOfTheMainWindowWritesTheFileByteForByte) {
  FakeForm form("frmMain");
  form.placement = {1200, 900, 4900, 6135};
  AddMainWindowControls(form);
  ASSERT_TRUE(SaveFormState(form, path_, TextBoxes::Kept));
  // With no file yet, both sections are created. Form keys come in the order Left, Top, Height,
  // Width, Tag, WindowState, and a Normal state is written as an empty value. Every control key
  // ends in .Value whatever property it came from, e.g. cmbPreset's Text "-b 192".
  EXPECT_EQ(Saved(),
            "[Form Data]\r\n"
            "frmMain.Left=1200\r\n"
            "frmMain.Top=900\r\n"
            "frmMain.Height=4900\r\n"
            "frmMain.Width=6135\r\n"
            "frmMain.Tag=\r\n"
            "frmMain.WindowState=\r\n"
            "[Control Data]\r\n"
            "frmMain.lvMp3.ColumnHeader.Item(1).Width=4800\r\n"
            "frmMain.chkNogap.Value=0\r\n"
            "frmMain.chkTag.Value=1\r\n"
            "frmMain.cmbPreset.Value=-b 192\r\n"
            "frmMain.chkOntop.Value=1\r\n"
            "frmMain.txtPath.Value=D:\\Music\\Encoded\\\r\n");
}

TEST_F(FormStateTest, SavedStateComesBackIntoAFreshWindow) {
  FakeForm saved("frmMain");
  saved.placement = {1200, 900, 4900, 6135};
  saved.tag = "note";
  AddMainWindowControls(saved);
  ASSERT_TRUE(SaveFormState(saved, "" + path_, TextBoxes::Kept));

  FakeForm loaded("frmMain");
  AddMainWindowControls(loaded);
  // Give the fresh window values that differ from the saved ones, so each check below proves the
  // file was applied: width 100 becomes 4800 and chkTag 0 becomes 1.
  loaded.Control(0).With("ColumnHeaders(1).Width", 100.0);
  loaded.Control(5).With("Value", 0.0);           // chkTag
  loaded.Control(7).With("Text", std::string());  // cmbPreset
  loaded.Control(9).With("Text", std::string("<< same as input folder >>"));
  LoadFormState(loaded, path_, FormStateLoad::Restore);
  EXPECT_EQ(loaded.placement, saved.placement);
  EXPECT_EQ(loaded.tag, "note");
  // The file holds an empty WindowState, which leaves the state Normal.
  EXPECT_EQ(loaded.state, WindowState::Normal);
  EXPECT_EQ(loaded.Control(0).properties["ColumnHeaders(1).Width"], PropertyValue(4800.0));
  EXPECT_EQ(loaded.Control(5).properties["Value"], PropertyValue(1.0));
  EXPECT_EQ(loaded.Control(7).properties["Text"], PropertyValue(std::string("-b 192")));
  EXPECT_EQ(loaded.Control(9).properties["Text"],
            PropertyValue(std::string("D:\\Music\\Encoded\\")));
}

TEST_F(FormStateTest, MaximisedSaveKeepsTheEarlierPlacementAndMinimisedSaveKeepsAllFormData) {
  FakeForm form("frmMain");
  form.placement = {1200, 900, 4900, 6135};
  form.Add("chkOntop", "CheckBox").With("Value", 0.0);
  ASSERT_TRUE(SaveFormState(form, path_, TextBoxes::Kept));

  form.placement = {0, 0, 9000, 12000};
  form.state = WindowState::Maximised;
  form.tag = "big";
  // A maximised save writes Tag and WindowState=2 but keeps the Left, Top, Height and Width from
  // the first save.
  ASSERT_TRUE(SaveFormState(form, path_, TextBoxes::Kept));
  const std::string maximised =
      "[Form Data]\r\nfrmMain.Left=1200\r\nfrmMain.Top=900\r\nfrmMain.Height=4900\r\n"
      "frmMain.Width=6135\r\nfrmMain.Tag=big\r\nfrmMain.WindowState=2\r\n";
  EXPECT_EQ(Saved(), maximised + "[Control Data]\r\nfrmMain.chkOntop.Value=0\r\n");

  form.state = WindowState::Minimised;
  form.tag = "small";
  form.Control(0).With("Value", 1.0);
  // A minimised save leaves the whole [Form Data] section as it was (Tag stays big, state stays 2)
  // while still rewriting the control values.
  ASSERT_TRUE(SaveFormState(form, path_, TextBoxes::Kept));
  EXPECT_EQ(Saved(), maximised + "[Control Data]\r\nfrmMain.chkOntop.Value=1\r\n");

  FakeForm loaded("frmMain");
  // Loading the result gives the earlier placement and, from WindowState=2, a maximised window.
  LoadFormState(loaded, path_, FormStateLoad::Restore);
  EXPECT_EQ(loaded.placement, (std::array<double, 4>{1200, 900, 4900, 6135}));
  EXPECT_EQ(loaded.tag, "big");
  EXPECT_EQ(loaded.state, WindowState::Maximised);
}

TEST_F(FormStateTest, AMinimisedFirstSaveWritesNoFormData) {
  FakeForm form("frmMain");
  form.state = WindowState::Minimised;
  form.Add("txtPath", "TextBox").With("Text", std::string("x"));
  // Minimised with no file, no [Form Data] section is created at all.
  ASSERT_TRUE(SaveFormState(form, path_, TextBoxes::Kept));
  EXPECT_EQ(Saved(), "[Control Data]\r\nfrmMain.txtPath.Value=x\r\n");
}

// formData is pasted between the [Form Data] header and a [Control Data] section; placement, tag
// and state are what the window must hold after loading.
struct FormDataCase {
  const char* name;
  std::string formData;
  std::array<double, 4> placement;
  std::string tag;
  WindowState state;
};

class LoadFormDataTest : public FormStateTest,
                         public ::testing::WithParamInterface<FormDataCase> {};

// Every case starts from a window at 1, 2, 3, 4 with the tag "design".
TEST_P(LoadFormDataTest, AppliesTheFormsOwnValuesUpToTheFirstBadNumber) {
  const FormDataCase& c = GetParam();
  // The control line is always present, so each case also checks that controls get restored
  // however the form keys go.
  dir_.Write("dunefold.ini",
             "[Form Data]\r\n" + c.formData + "[Control Data]\r\nfrmTag.chkOpts.Value=1\r\n");
  FakeForm form("frmTag");
  form.placement = {1, 2, 3, 4};
  form.tag = "design";
  auto& check = form.Add("chkOpts", "CheckBox").With("Value", 0.0);
  LoadFormState(form, path_, FormStateLoad::Restore);
  EXPECT_EQ(form.placement, c.placement);
  EXPECT_EQ(form.tag, c.tag);
  EXPECT_EQ(form.state, c.state);
  EXPECT_EQ(check.properties["Value"], PropertyValue(1.0)) << "controls are restored anyway";
}

// Keys apply in the order Left, Top, Height, Width, Tag, WindowState, and the first value that is
// not a number in range stops the rest. With Left=32768 nothing applies, not even WindowState=2,
// while with Height=tall Left 10 and Top 20 stick. Empty values are skipped without stopping,
// -32768 is accepted, 10.5 rounds to 10 and 11.5 to 12. Any non-empty WindowState text maximises,
// and keys of another form are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFormDataTest,
    ::testing::Values(
        FormDataCase{"AllKeys",
                     "frmTag.Left=10\r\nfrmTag.Top=20\r\nfrmTag.Height=30\r\nfrmTag.Width=40\r\n"
                     "frmTag.Tag=t\r\nfrmTag.WindowState=\r\n",
                     {10, 20, 30, 40},
                     "t",
                     WindowState::Normal},
        FormDataCase{"NoKeys", "", {1, 2, 3, 4}, "design", WindowState::Normal},
        FormDataCase{"LeftOverflows",
                     "frmTag.Left=32768\r\nfrmTag.Top=20\r\nfrmTag.Height=30\r\nfrmTag.Width=40\r\n"
                     "frmTag.Tag=t\r\nfrmTag.WindowState=2\r\n",
                     {1, 2, 3, 4},
                     "design",
                     WindowState::Normal},
        FormDataCase{"HeightIsNoNumber",
                     "frmTag.Left=10\r\nfrmTag.Top=20\r\nfrmTag.Height=tall\r\nfrmTag.Width=40\r\n"
                     "frmTag.WindowState=2\r\n",
                     {10, 20, 3, 4},
                     "design",
                     WindowState::Normal},
        FormDataCase{"EmptyValuesSkipped",
                     "frmTag.Left=\r\nfrmTag.Width=40\r\nfrmTag.Tag=\r\n",
                     {1, 2, 3, 40},
                     "design",
                     WindowState::Normal},
        FormDataCase{"FractionRoundsHalfToEven",
                     "frmTag.Left=10.5\r\nfrmTag.Top=11.5\r\n",
                     {10, 12, 3, 4},
                     "design",
                     WindowState::Normal},
        FormDataCase{"NegativePositions",
                     "frmTag.Left=-32768\r\nfrmTag.Top=-120\r\n",
                     {-32768, -120, 3, 4},
                     "design",
                     WindowState::Normal},
        FormDataCase{"AnyWindowStateTextMaximises",
                     "frmTag.WindowState=1\r\n",
                     {1, 2, 3, 4},
                     "design",
                     WindowState::Maximised},
        FormDataCase{"OtherFormsKeysIgnored",
                     "frmMain.Left=10\r\nfrmMain.WindowState=2\r\n",
                     {1, 2, 3, 4},
                     "design",
                     WindowState::Normal}),
    [](const auto& p) { return std::string(p.param.name); });

// type is the control's TypeName and property the one the fake holds at its design value; stored
// is the text after frmTag.ctl.Value= and expected is the property after loading.
struct ControlCase {
  const char* name;
  const char* type;
  const char* property;
  PropertyValue design;
  std::optional<std::string> stored;  // none: no key in the file
  PropertyValue expected;
};

class LoadControlValueTest : public FormStateTest,
                             public ::testing::WithParamInterface<ControlCase> {};

TEST_P(LoadControlValueTest, AppliesTheStoredTextByType) {
  const ControlCase& c = GetParam();
  std::string file = "[Control Data]\r\n";
  if (c.stored) file += "frmTag.ctl.Value=" + *c.stored + "\r\n";
  // A following control with its own key shows that a case which leaves its control untouched does
  // not end the walk.
  file += "frmTag.after.Value=restored\r\n";
  dir_.Write("dunefold.ini", file);
  FakeForm form("frmTag");
  auto& control = form.Add("ctl", c.type).With(c.property, c.design);
  auto& after = form.Add("after", "TextBox").With("Text", std::string());
  LoadFormState(form, path_, FormStateLoad::Restore);
  EXPECT_EQ(control.properties[c.property], c.expected);
  EXPECT_EQ(after.properties["Text"], PropertyValue(std::string("restored")));
}

// In these cases OptionButton values are booleans; the other types use doubles or strings.
const PropertyValue kOn = true;
const PropertyValue kOff = false;
const PropertyValue kDesignText = std::string("design");

// An OptionButton turns on only for True, also inside quotes; true, 1 or a missing key turn it
// off. Number-valued types take the stored number, keep their design value when it is empty, not a
// number or out of range like 40000, and round 6.5 to 6. A TextBox keeps its design text when the
// value is empty or absent and takes at most 254 of 300 characters. A Label is left alone, and
// type names must match exactly, so checkbox is not a CheckBox.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadControlValueTest,
    ::testing::Values(
        ControlCase{"OptionTrue", "OptionButton", "Value", kOff, "True", kOn},
        ControlCase{"OptionLowerCaseTrue", "OptionButton", "Value", kOn, "true", kOff},
        ControlCase{"OptionOne", "OptionButton", "Value", kOn, "1", kOff},
        ControlCase{"OptionQuotedTrue", "OptionButton", "Value", kOff, "\"True\"", kOn},
        ControlCase{"OptionAbsentClears", "OptionButton", "Value", kOn, std::nullopt, kOff},
        ControlCase{"CheckBoxNumber", "CheckBox", "Value", 0.0, "2", 2.0},
        ControlCase{"CheckBoxNoNumber", "CheckBox", "Value", 1.0, "yes", 1.0},
        ControlCase{"CheckBoxEmpty", "CheckBox", "Value", 1.0, "", 1.0},
        ControlCase{"CheckBoxOverflow", "CheckBox", "Value", 1.0, "40000", 1.0},
        ControlCase{"SliderHalfToEven", "Slider", "Value", 0.0, "6.5", 6.0},
        ControlCase{"HScrollBar", "HScrollBar", "Value", 0.0, "-3", -3.0},
        ControlCase{"VScrollBar", "VScrollBar", "Value", 0.0, "7", 7.0},
        ControlCase{"TextBoxText", "TextBox", "Text", kDesignText, "C:\\Tools\\lame.exe",
                    std::string("C:\\Tools\\lame.exe")},
        ControlCase{"TextBoxEmptyKeepsDesign", "TextBox", "Text", kDesignText, "", kDesignText},
        ControlCase{"TextBoxAbsentKeepsDesign", "TextBox", "Text", kDesignText, std::nullopt,
                    kDesignText},
        ControlCase{"TextBox254", "TextBox", "Text", kDesignText, std::string(300, 'a'),
                    std::string(254, 'a')},
        ControlCase{"ComboBoxText", "ComboBox", "Text", kDesignText, "Blues", std::string("Blues")},
        ControlCase{"FolderTreeview", "FolderTreeview", "SelectedFolder", kDesignText, "C:\\",
                    std::string("C:\\")},
        ControlCase{"DriveListBox", "DriveListBox", "Drive", kDesignText, "d:", std::string("d:")},
        ControlCase{"DirListBox", "DirListBox", "Path", kDesignText, "C:\\x", std::string("C:\\x")},
        ControlCase{"FileListBox", "FileListBox", "Path", kDesignText, "C:\\y",
                    std::string("C:\\y")},
        ControlCase{"UnknownTypeUntouched", "Label", "Caption", kDesignText, "changed",
                    kDesignText},
        ControlCase{"TypeNameIsExact", "checkbox", "Value", 0.0, "1", 0.0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FormStateTest, SavesEachTypesValueAndSkipsEmptyValuesOfOtherTypes) {
  FakeForm form("frmX");
  // Controls of one array share a name and get their index in the key, opt(1) and opt(2).
  form.Add("opt", "OptionButton", 1).With("Value", true);
  form.Add("opt", "OptionButton", 2).With("Value", false);
  form.Add("sld", "Slider").With("Value", 12.0);
  form.Add("drv", "DriveListBox").With("Drive", std::string());
  form.Add("dir", "DirListBox").With("Path", std::string("C:\\a"));
  form.Add("secret", "TextBox")
      .With("Text", std::string("pw"))
      .With("PasswordChar", std::string("*"));
  form.Add("empty", "TextBox").With("Text", std::string());
  form.Add("cmb", "ComboBox").With("Text", std::string());
  form.Add("lbl", "Label", 2).With("Caption", std::string("text"));
  // The fake holds no Value here, so the read gives no value instead of throwing; the save drops
  // the control without a diagnostic.
  form.Add("broken", "CheckBox");  // its Value cannot be read
  form.Add("after", "CheckBox").With("Value", 2.0);
  form.state = WindowState::Minimised;
  ASSERT_TRUE(SaveFormState(form, path_, TextBoxes::Kept));
  // An OptionButton is written as True or False. A DriveListBox with an empty Drive and the Label
  // produce no line. The TextBox with a PasswordChar is stored empty, and empty TextBox and
  // ComboBox texts are still written.
  EXPECT_EQ(Saved(),
            "[Control Data]\r\n"
            "frmX.opt(1).Value=True\r\n"
            "frmX.opt(2).Value=False\r\n"
            "frmX.sld.Value=12\r\n"
            "frmX.dir.Value=C:\\a\r\n"
            "frmX.secret.Value=\r\n"
            "frmX.empty.Value=\r\n"
            "frmX.cmb.Value=\r\n"
            "frmX.after.Value=2\r\n");
}

TEST_F(FormStateTest, TextFlagOffStoresTextBoxesEmptyButNotComboBoxes) {
  FakeForm form("frmX");
  form.state = WindowState::Minimised;
  form.Add("txt", "TextBox").With("Text", std::string("typed"));
  form.Add("cmb", "ComboBox").With("Text", std::string("kept"));
  ASSERT_TRUE(SaveFormState(form, path_, TextBoxes::Empty));
  // TextBoxes::Empty blanks only TextBox values; the ComboBox text is saved as usual.
  EXPECT_EQ(Saved(), "[Control Data]\r\nfrmX.txt.Value=\r\nfrmX.cmb.Value=kept\r\n");
}

TEST_F(FormStateTest, AControlRefusingAValueDoesNotStopTheWalk) {
  dir_.Write("dunefold.ini",
             "[Control Data]\r\nfrmX.a.Value=1\r\nfrmX.b.Value=x\r\nfrmX.c.Value=True\r\n");
  FakeForm form("frmX");
  auto& a = form.Add("a", "CheckBox").With("Value", 0.0);
  a.refused.insert("Value");
  auto& b = form.Add("b", "TextBox");  // has no Text at all
  auto& c = form.Add("c", "OptionButton").With("Value", false);
  LoadFormState(form, path_, FormStateLoad::Restore);
  // SetProperty refused, so a keeps 0; b has no Text to set and gains none; c, after them, still
  // gets True.
  EXPECT_EQ(a.properties["Value"], PropertyValue(0.0));
  EXPECT_TRUE(b.properties.empty());
  EXPECT_EQ(c.properties["Value"], PropertyValue(true));
}

TEST_F(FormStateTest, AControlThatFailsIsToldAndTheWalkGoesOn) {
  CaughtDiagnostics caught;
  FakeForm form("frmX");
  form.state = WindowState::Minimised;
  form.Add("a", "CheckBox").With("Value", 1.0).broken.insert("Value");
  form.Add("b", "TextBox", 2).With("Text", std::string("typed")).broken.insert("PasswordChar");
  form.Add("c", "CheckBox").With("Value", 1.0);
  ASSERT_TRUE(SaveFormState(form, path_, TextBoxes::Kept));
  // A throw from any property read skips that control's whole line: b's Text is readable but its
  // PasswordChar throws, so nothing of b is written. Each failure gives one diagnostic naming the
  // key stem, with its index, and the exception message.
  EXPECT_EQ(Saved(), "[Control Data]\r\nfrmX.c.Value=1\r\n");
  EXPECT_EQ(caught.lines, (std::vector<std::string>{
                              "form state: saving frmX.a failed: Value is broken",
                              "form state: saving frmX.b(2) failed: PasswordChar is broken"}));

  caught.lines.clear();
  dir_.Write("dunefold.ini", "[Control Data]\r\nfrmX.a.Value=0\r\nfrmX.c.Value=0\r\n");
  // Control 2 is c; its Value goes from 1 to 0 only if the walk continues past the broken a.
  auto& c = form.Control(2);
  LoadFormState(form, path_, FormStateLoad::Restore);
  EXPECT_EQ(c.properties["Value"], PropertyValue(0.0));
  // Only a is reported, as restoring; the file has no key for b.
  EXPECT_EQ(caught.lines,
            (std::vector<std::string>{"form state: restoring frmX.a failed: Value is broken"}));
}

TEST_F(FormStateTest, AResetThatCannotDeleteTheFileTellsWhy) {
  CaughtDiagnostics caught;
  // A non-empty folder with the settings file's name cannot be removed, which makes the delete
  // fail.
  dir_.MakeFolder("dunefold.ini");
  dir_.Write("dunefold.ini/inside", "x");  // a folder that is not empty stays
  FakeForm form("frmX");
  LoadFormState(form, path_, FormStateLoad::Reset);
  ASSERT_EQ(caught.lines.size(), 1u);
  // Only the start, up to the path, is checked; what follows it is not.
  EXPECT_TRUE(caught.lines[0].starts_with("form state: Cannot delete the settings file " + path_))
      << caught.lines[0];
}

TEST_F(FormStateTest, FolderViewsUseKeysWithoutIndexAndDefaultThePattern) {
  FakeForm form("frmX");
  form.state = WindowState::Minimised;
  // The index 3 does not show up in the keys below: folder views are stored as frmX.tv, not
  // frmX.tv(3).
  form.Add("tv", "CcXploreTreeView", 3)
      .With("CurrentFolder", std::string("C:\\m"))
      .With("RootFolder", std::string("C:\\"));
  auto& list = form.Add("lv", "CcXploreListView")
                   .With("CurrentFolder", std::string("C:\\m\\a"))
                   .With("Pattern", std::string());
  ASSERT_TRUE(SaveFormState(form, path_, TextBoxes::Kept));
  EXPECT_EQ(Saved(),
            "[Control Data]\r\n"
            "frmX.tv.CurrentFolder=C:\\m\r\n"
            "frmX.tv.RootFolder=C:\\\r\n"
            "frmX.lv.CurrentFolder=C:\\m\\a\r\n"
            "frmX.lv.Pattern=*.*\r\n");
  // An empty Pattern is saved as *.* and also written back to the control itself.
  EXPECT_EQ(list.properties["Pattern"], PropertyValue(std::string("*.*")));

  // A tree view takes an empty folder too; an empty pattern becomes "*.*".
  dir_.Write("dunefold.ini", "[Control Data]\r\nfrmX.lv.CurrentFolder=D:\\\r\n");
  FakeForm loaded("frmX");
  auto& tv = loaded.Add("tv", "CcXploreTreeView", 3)
                 .With("CurrentFolder", std::string("C:\\m"))
                 .With("RootFolder", std::string("Z:\\"));
  auto& lv = loaded.Add("lv", "CcXploreListView")
                 .With("CurrentFolder", std::string())
                 .With("Pattern", std::string("*.wav"));
  LoadFormState(loaded, path_, FormStateLoad::Restore);
  EXPECT_EQ(tv.properties["CurrentFolder"], PropertyValue(std::string()));
  EXPECT_EQ(tv.properties["RootFolder"], PropertyValue(std::string("Z:\\")));
  EXPECT_EQ(lv.properties["CurrentFolder"], PropertyValue(std::string("D:\\")));
  EXPECT_EQ(lv.properties["Pattern"], PropertyValue(std::string("*.*")));
}

TEST_F(FormStateTest, WithoutAFileEverythingStaysAsDesignedAndOptionsAreCleared) {
  FakeForm form("frmTag");
  form.placement = {1, 2, 3, 4};
  auto& opt = form.Add("optAuto", "OptionButton").With("Value", true);
  auto& txt = form.Add("txtScheme", "TextBox").With("Text", std::string("design"));
  // With no file, placement and state stay as designed, an OptionButton is switched off as with a
  // missing key, and the TextBox keeps its text; loading does not create the file.
  LoadFormState(form, path_, FormStateLoad::Restore);
  EXPECT_EQ(form.placement, (std::array<double, 4>{1, 2, 3, 4}));
  EXPECT_EQ(form.state, WindowState::Normal);
  EXPECT_EQ(opt.properties["Value"], PropertyValue(false));
  EXPECT_EQ(txt.properties["Text"], PropertyValue(std::string("design")));
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(FormStateTest, ResetDeletesTheFileAndRestoresNothing) {
  dir_.Write("dunefold.ini", "[Control Data]\r\nfrmX.t.Value=saved\r\n");
  FakeForm form("frmX");
  auto& t = form.Add("t", "TextBox").With("Text", std::string("design"));
  // Reset deletes the file and applies none of it, so the TextBox keeps design rather than saved.
  LoadFormState(form, path_, FormStateLoad::Reset);
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_EQ(t.properties["Text"], PropertyValue(std::string("design")));
  LoadFormState(form, path_, FormStateLoad::Reset);  // a missing file is no trouble
}

TEST_F(FormStateTest, FormsShareTheTwoSections) {
  FakeForm main("frmMain");
  main.Add("chkOntop", "CheckBox").With("Value", 1.0);
  FakeForm locations("dlgLocations");
  locations.placement = {15, 30, 45, 60};
  locations.Add("txtlame", "TextBox").With("Text", std::string("lame.exe"));
  ASSERT_TRUE(SaveFormState(main, path_, TextBoxes::Kept));
  ASSERT_TRUE(SaveFormState(locations, path_, TextBoxes::Kept));
  // The second form's keys follow the first form's within each section instead of starting new
  // sections; an untouched placement of zeros is written as 0.
  EXPECT_EQ(
      Saved(),
      "[Form Data]\r\nfrmMain.Left=0\r\nfrmMain.Top=0\r\nfrmMain.Height=0\r\n"
      "frmMain.Width=0\r\nfrmMain.Tag=\r\nfrmMain.WindowState=\r\n"
      "dlgLocations.Left=15\r\ndlgLocations.Top=30\r\ndlgLocations.Height=45\r\n"
      "dlgLocations.Width=60\r\ndlgLocations.Tag=\r\ndlgLocations.WindowState=\r\n"
      "[Control Data]\r\nfrmMain.chkOntop.Value=1\r\ndlgLocations.txtlame.Value=lame.exe\r\n");
  // ReadProfileValue fetches one key from a named section of the file.
  EXPECT_EQ(ReadProfileValue("Control Data", "dlgLocations.txtlame.Value", path_), "lame.exe");
}

TEST_F(FormStateTest, FractionalPlacementIsWrittenWithAPointAndReadBackRounded) {
  FakeForm form("frmX");
  form.placement = {1200.5, 901.25, 4900, 6135};
  ASSERT_TRUE(SaveFormState(form, path_, TextBoxes::Kept));
  // Placement is written with a point as separator and no trailing zeros.
  EXPECT_EQ(ReadProfileValue("Form Data", "frmX.Left", path_), "1200.5");
  EXPECT_EQ(ReadProfileValue("Form Data", "frmX.Top", path_), "901.25");
  FakeForm loaded("frmX");
  LoadFormState(loaded, path_, FormStateLoad::Restore);
  // Loading rounds half to even: 1200.5 gives 1200 and 901.25 gives 901.
  EXPECT_EQ(loaded.placement, (std::array<double, 4>{1200, 901, 4900, 6135}));
}

TEST_F(FormStateTest, KeyStemCarriesTheArrayIndexOnly) {
  FakeForm form("frmMain");
  const auto& single = form.Add("chkOntop", "CheckBox");
  const auto& element = form.Add("lblDesc", "Label", 2);
  // The stem is the form name, a dot and the control name, with (index) added only when the
  // control has one.
  EXPECT_EQ(KeyStem(form, single), "frmMain.chkOntop");
  EXPECT_EQ(KeyStem(form, element), "frmMain.lblDesc(2)");
}

TEST_F(FormStateTest, AnUnreadableFileIsKeptAndTheSaveReportsIt) {
  std::string big(kMaxIniFileBytes + 10, ';');
  dir_.Write("dunefold.ini", big);
  FakeForm form("frmX");
  form.Add("t", "TextBox").With("Text", std::string("design"));
  // A file past kMaxIniFileBytes is refused: the save returns false and leaves the file at its old
  // size, and a load applies nothing from it.
  EXPECT_FALSE(SaveFormState(form, path_, TextBoxes::Kept));
  EXPECT_EQ(Saved().size(), big.size());
  LoadFormState(form, path_, FormStateLoad::Restore);
  EXPECT_EQ(form.Control(0).properties["Text"], PropertyValue(std::string("design")));
}

TEST(FormStatePathTest, TheFileSitsInTheProgramFolder) {
  const std::string path = FormStatePathIn("/opt/prog");
  EXPECT_TRUE(path.ends_with("dunefold.ini"));
  EXPECT_TRUE(path.starts_with("/opt/prog"));
  // The length check rules out a doubled separator: /opt/prog is 9 characters, plus one separator
  // and the 12 of dunefold.ini, gives 22.
  EXPECT_EQ(path.size(), std::string("/opt/prog/dunefold.ini").size());
}

}  // namespace
}  // namespace dunefold
