/*
 * Checks the adapters that present Qt widgets as named forms and controls with string-keyed
 * properties. FormTypeName maps a widget to a control type name. QtControlView reads and writes
 * properties such as Value, Text, PasswordChar and column widths on one widget. QtFormView lists a
 * form's named controls and reads and sets its placement, window state and tag. Values are
 * variants holding double, bool or std::string; a setter returns false when the property or the
 * value does not suit the widget. Sizes and positions are in twips, 15 per pixel in these tests:
 * 1500 twips is 100 pixels.
 */
#include "ui/qt_form_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTreeView>

namespace dunefold {
namespace {

// The new widget is created as a child of parent, which then owns and deletes it.
template <typename T>
T* Named(QWidget* parent, const char* name) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The type name follows behaviour as well as class: a checkable push button is a CheckBox, a plain
// one a CommandButton, and a bare QWidget gets an empty name.
TEST(FormTypeName, NamesTheStoreKnows) {
  QWidget form;
  auto* toggle = Named<QPushButton>(&form, "toggle");
  toggle->setCheckable(true);
  EXPECT_EQ(FormTypeName(Named<QCheckBox>(&form, "c")), "CheckBox");
  EXPECT_EQ(FormTypeName(toggle), "CheckBox");
  EXPECT_EQ(FormTypeName(Named<QPushButton>(&form, "b")), "CommandButton");
  EXPECT_EQ(FormTypeName(Named<QRadioButton>(&form, "o")), "OptionButton");
  EXPECT_EQ(FormTypeName(Named<QLineEdit>(&form, "t")), "TextBox");
  EXPECT_EQ(FormTypeName(Named<QComboBox>(&form, "k")), "ComboBox");
  EXPECT_EQ(FormTypeName(Named<QTreeView>(&form, "l")), "ListView");
  EXPECT_EQ(FormTypeName(Named<QLabel>(&form, "lb")), "Label");
  EXPECT_EQ(FormTypeName(Named<QGroupBox>(&form, "f")), "Frame");
  EXPECT_EQ(FormTypeName(&form), "");
}

// For a check box, Value is a double: 0 is unchecked, 1 checked and 2 partially checked; 3 and
// string values are refused.
TEST(QtControlView, CheckBoxValuesAndTheClickNotification) {
  QWidget form;
  auto* box = Named<QCheckBox>(&form, "chkNogap");
  QtControlView view(box);
  QSignalSpy toggled(box, &QCheckBox::toggled);
  EXPECT_TRUE(view.SetProperty("Value", 1.0));
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(toggled.count(), 1) << "restoring a check box notifies as a click does";
  EXPECT_EQ(std::get<double>(*view.Property("Value")), 1.0);
  // 2 puts the box in the partially checked state.
  EXPECT_TRUE(view.SetProperty("Value", 2.0));
  EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(std::get<double>(*view.Property("Value")), 2.0);
  EXPECT_FALSE(view.SetProperty("Value", 3.0));
  EXPECT_FALSE(view.SetProperty("Value", std::string("1")));
  EXPECT_TRUE(view.SetProperty("Value", 0.0));
  EXPECT_EQ(std::get<double>(*view.Property("Value")), 0.0);
  // A check box has no Text property, so Property returns an empty optional instead of a value.
  EXPECT_FALSE(view.Property("Text").has_value());
}

TEST(QtControlView, ToggleButtonIsACheckBox) {
  QWidget form;
  auto* toggle = Named<QPushButton>(&form, "chkOntop");
  toggle->setCheckable(true);
  QtControlView view(toggle);
  EXPECT_TRUE(view.SetProperty("Value", 1.0));
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_EQ(std::get<double>(*view.Property("Value")), 1.0);
  // A toggle button has no third state, so 2 is refused and the button stays checked.
  EXPECT_FALSE(view.SetProperty("Value", 2.0));
  EXPECT_TRUE(toggle->isChecked());
}

// For option buttons Value is a bool; clearing both requires auto-exclusivity to be off during the
// set, and the test checks it is on again afterwards.
TEST(QtControlView, OptionButtonsCanAllBeCleared) {
  QWidget form;
  auto* a = Named<QRadioButton>(&form, "optAuto");
  auto* b = Named<QRadioButton>(&form, "optCustom");
  a->setChecked(true);
  QtControlView viewA(a);
  QtControlView viewB(b);
  EXPECT_TRUE(viewA.SetProperty("Value", false));
  EXPECT_TRUE(viewB.SetProperty("Value", false));
  EXPECT_FALSE(a->isChecked());
  EXPECT_FALSE(b->isChecked());
  EXPECT_TRUE(a->autoExclusive()) << "exclusivity comes back after the restore";
  EXPECT_TRUE(viewB.SetProperty("Value", true));
  EXPECT_EQ(std::get<bool>(*viewB.Property("Value")), true);
  EXPECT_EQ(std::get<bool>(*viewA.Property("Value")), false);
}

// PasswordChar is derived from the echo mode: "" for normal text, "*" for Password. Text takes
// only strings.
TEST(QtControlView, TextBoxTextAndPasswordCharacter) {
  QWidget form;
  auto* edit = Named<QLineEdit>(&form, "txtPath");
  QtControlView view(edit);
  EXPECT_TRUE(view.SetProperty("Text", std::string("D:\\Music\\Encoded\\")));
  EXPECT_EQ(edit->text().toStdString(), "D:\\Music\\Encoded\\");
  EXPECT_EQ(std::get<std::string>(*view.Property("Text")), "D:\\Music\\Encoded\\");
  EXPECT_EQ(std::get<std::string>(*view.Property("PasswordChar")), "");
  edit->setEchoMode(QLineEdit::Password);
  EXPECT_EQ(std::get<std::string>(*view.Property("PasswordChar")), "*");
  EXPECT_FALSE(view.SetProperty("Text", 1.0));
}

// On an editable combo box, Text sets the edit field and leaves the list of items unchanged.
TEST(QtControlView, ComboBoxTextIsItsEditField) {
  QWidget form;
  auto* combo = Named<QComboBox>(&form, "cmbPreset");
  combo->setEditable(true);
  combo->addItems({QStringLiteral("-V 2"), QStringLiteral("-b 320")});
  QtControlView view(combo);
  EXPECT_TRUE(view.SetProperty("Text", std::string("-b 192")));
  EXPECT_EQ(combo->currentText().toStdString(), "-b 192");
  EXPECT_EQ(combo->count(), 2) << "the text is not added to the list";
  EXPECT_EQ(std::get<std::string>(*view.Property("Text")), "-b 192");
}

// A value from a file of an older system (Latin-1 bytes) goes back as it came, and the
// user's edits around it do not change it.
TEST(QtControlView, TextThatIsNoUtf8ComesBackByteForByte) {
  QWidget form;
  auto* edit = Named<QLineEdit>(&form, "txtPath");
  auto* combo = Named<QComboBox>(&form, "cmbPreset");
  combo->setEditable(true);
  // 0xE9 on its own is not valid UTF-8, so an exact round trip shows the bytes are kept rather
  // than decoded and re-encoded.
  const std::string latin1 = "C:\\Musik\\Caf\xE9\\";
  for (QWidget* widget : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo)}) {
    QtControlView view(widget);
    ASSERT_TRUE(view.SetProperty("Text", latin1));
    EXPECT_EQ(std::get<std::string>(*view.Property("Text")), latin1);
  }
  edit->setText(edit->text() + QStringLiteral("Neu"));
  // A new view on the same widget still returns the original bytes with the user's edit appended,
  // so the bytes are recovered from the widget and not from the view object.
  EXPECT_EQ(std::get<std::string>(*QtControlView(edit).Property("Text")), latin1 + "Neu");
}

// Column headers are numbered from 1. Stretching is turned off so the header does not resize the
// last section by itself.
TEST(QtControlView, ListViewColumnWidthsInTwips) {
  QWidget form;
  auto* list = Named<QTreeView>(&form, "lvMp3");
  QStandardItemModel model(0, 2);
  list->setModel(&model);
  list->header()->setStretchLastSection(false);
  QtControlView view(list);
  EXPECT_EQ(std::get<double>(*view.Property("ColumnHeaders.Count")), 2.0);
  EXPECT_TRUE(view.SetProperty("ColumnHeaders(1).Width", 1500.0));
  // 1500 twips divided by 15 is 100 pixels.
  EXPECT_EQ(list->header()->sectionSize(0), 100);
  EXPECT_EQ(std::get<double>(*view.Property("ColumnHeaders(1).Width")), 1500.0);
  // 1507.5 twips is 100.5 pixels: the half goes to the even neighbour.
  EXPECT_TRUE(view.SetProperty("ColumnHeaders(2).Width", 1507.5));
  EXPECT_EQ(list->header()->sectionSize(1), 100);
  // 1522.5 twips is 101.5 pixels, which rounds to the even 102.
  EXPECT_TRUE(view.SetProperty("ColumnHeaders(2).Width", 1522.5));
  EXPECT_EQ(list->header()->sectionSize(1), 102);
  // Index 3 is past the two columns, index 0 is below the range that starts at 1, and a negative
  // width is refused; each leaves the columns unchanged.
  EXPECT_FALSE(view.SetProperty("ColumnHeaders(3).Width", 1500.0));
  EXPECT_FALSE(view.SetProperty("ColumnHeaders(0).Width", 1500.0));
  EXPECT_FALSE(view.SetProperty("ColumnHeaders(1).Width", -15.0));
  EXPECT_FALSE(view.Property("ColumnHeaders(3).Width").has_value());
}

// Controls lists named widgets in creation order and lists a frame's children right after the
// frame; unnamed widgets are skipped. Index comes from the kControlIndexProperty dynamic property
// and is nullopt without it.
TEST(QtFormView, ControlsInCreationOrderFramesDepthFirst) {
  QWidget form;
  Named<QCheckBox>(&form, "first");
  auto* frame = Named<QGroupBox>(&form, "Frame1");
  Named<QCheckBox>(frame, "inFrame");
  Named<QLineEdit>(&form, "last");
  new QLabel(&form);  // no name: no control
  auto* element = Named<QLabel>(&form, "lblDesc");
  element->setProperty(kControlIndexProperty, 2);
  QtFormView view(&form, "frmTest");
  std::vector<std::string> names;
  for (ControlView* control : view.Controls()) names.push_back(control->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"first", "Frame1", "inFrame", "last", "lblDesc"}));
  EXPECT_EQ(view.Controls()[4]->Index(), 2);
  EXPECT_EQ(view.Controls()[0]->Index(), std::nullopt);
  EXPECT_EQ(view.Name(), "frmTest");
}

// Placement measures the outer frame, so width and height exceed 400 × 15 and 300 × 15 by the
// platform's frame; setting 1500 twips more on each grows the inner size by 100 pixels.
TEST(QtFormView, PlacementIsTheOuterSizeInTwips) {
  QWidget form;
  form.resize(400, 300);
  form.move(80, 60);
  QtFormView view(&form, "frmTest");
  EXPECT_EQ(view.Placement(PlacementPart::Left), 1200);
  EXPECT_EQ(view.Placement(PlacementPart::Top), 900);
  EXPECT_EQ(view.Placement(PlacementPart::Width), 6135);
  EXPECT_EQ(view.Placement(PlacementPart::Height), 4900);

  EXPECT_TRUE(view.SetPlacement(PlacementPart::Width, 7635));
  EXPECT_TRUE(view.SetPlacement(PlacementPart::Height, 6400));
  EXPECT_TRUE(view.SetPlacement(PlacementPart::Left, 1500));
  // 30 twips is 2 pixels.
  EXPECT_TRUE(view.SetPlacement(PlacementPart::Top, 30));
  EXPECT_EQ(form.size(), QSize(500, 400));
  EXPECT_EQ(form.pos(), QPoint(100, 2));

  EXPECT_EQ(view.State(), WindowState::Normal);
  EXPECT_TRUE(view.SetState(WindowState::Maximised));
  EXPECT_TRUE(form.windowState().testFlag(Qt::WindowMaximized));
  EXPECT_TRUE(view.SetState(WindowState::Normal));
  EXPECT_FALSE(form.windowState().testFlag(Qt::WindowMaximized));

  // The tag starts empty and holds whatever string is set.
  EXPECT_EQ(view.Tag(), "");
  EXPECT_TRUE(view.SetTag("kept"));
  EXPECT_EQ(view.Tag(), "kept");
}

}  // namespace
}  // namespace dunefold
