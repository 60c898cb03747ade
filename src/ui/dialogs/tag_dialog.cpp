/*
 * Builds the Tag configuration dialog from its control table and leaves its rules to
 * TagDialogPresenter, which reaches the controls back through the private TagDialogView methods;
 * each of these finds a control by its object name. The caption room is measured once, at
 * construction. Every resize then lays the controls out again for the new width, while the height
 * stays fixed. SetTextBoxEnabled gives the scheme and options boxes their enabled or disabled
 * background.
 */
#include "ui/dialogs/tag_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <iterator>

#include "forms/tag_dialog_controls.h"
#include "forms/tag_dialog_rules.h"
#include "forms/twips.h"
#include "ui/byte_text.h"
#include "ui/caption_width.h"
#include "ui/dialogs/dialog_support.h"
#include "ui/form_widgets.h"
#include "ui/platform_services.h"
#include "ui/qt_form_view.h"

namespace dunefold {

namespace {

std::string Std(const QString& text) { return BytesFromText(text); }

}  // namespace

// The background comes from the application palette for this widget and is set in all three colour
// groups, so a disabled box shows the button colour and not the style's own disabled base.
void SetTextBoxEnabled(QLineEdit* box, bool enabled) {
  const QPalette app = QApplication::palette(box);
  const QColor back = enabled ? app.color(QPalette::Active, QPalette::Base)
                              : app.color(QPalette::Active, QPalette::Button);
  QPalette palette = box->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, back);
  box->setPalette(palette);
  box->setEnabled(enabled);
}

// Unlike the Locations dialog this one has no fixed-size hint; the limits set below leave only the
// width free.
TagDialog::TagDialog(QWidget* parent, TagDialogContext context)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      messages_(context.messages) {
  setObjectName(Q(kTagFormName));
  setWindowTitle(QStringLiteral("Tag configuration"));
  setFont(DialogFont());
  BuildControls();
  // Captions wider than their designed room (another font than the designed one) widen
  // it, and the dialog's least width with it. Only the width can be changed.
  captionNeeds_ = MeasureCaptions(this, TagDialogCaptionedControls());
  // The same height serves as both the least and the greatest, so only the width can change.
  const int insideHeight = TwipsToPixels(kTagDialogHeight - kDialogFrameExtraHeight);
  // The minWidth of a layout asked for width 0 becomes the least width, which is the room the
  // measured captions need.
  setMinimumSize(TwipsToPixels(LayOutTagDialog(0, captionNeeds_).minWidth - kDialogFrameExtraWidth),
                 insideHeight);
  setMaximumHeight(insideHeight);
  resize(minimumSize());
  // Places the controls now, for the starting width, without waiting for a resize event.
  ApplySizeRule();

  formView_ = std::make_unique<QtFormView>(this, std::string(kTagFormName), kDialogFrameExtraWidth,
                                           kDialogFrameExtraHeight);
  presenter_ = std::make_unique<TagDialogPresenter>(static_cast<TagDialogView&>(*this), *formView_,
                                                    context.formStateFile, std::move(context.help),
                                                    context.owner);
  // Restoring an option button notifies it as a click does, which runs the scheme rule.
  presenter_->Load();
}

TagDialog::~TagDialog() = default;

// Controls are created in the order of the dialog's table, which is the order the form
// state store walks and keys them.
void TagDialog::BuildControls() {
  for (const TagDialogControl& c : TagDialogControls(NativeDialect())) {
    // A control inside a frame looks the frame up by name, so each frame must come before its
    // contents in the table.
    QWidget* parent = c.frame.empty() ? this : findChild<QWidget*>(Q(c.frame));
    QWidget* widget = nullptr;
    if (c.kind == ControlKind::Combo) {
      auto* genre = new QComboBox(parent);
      genre->setEditable(true);
      genre->setInsertPolicy(QComboBox::NoInsert);
      // Whatever is typed is kept as typed; no completion towards a listed name.
      genre->setCompleter(nullptr);
      genre->setMaxVisibleItems(16);
      for (const std::string_view name : kGenreNames) genre->addItem(Q(name));
      // Index -1 and an empty edit text start the box blank instead of on the first genre.
      genre->setCurrentIndex(-1);
      genre->setEditText(QString());
      widget = genre;
    } else {
      widget = MakeFormWidget(c.kind, c.caption, parent);
    }
    DressDialogControl(widget, c.name, c.index, c.toolTip, c.rule.defaultButton);
    if (c.handler != nullptr)
      OnControlWorked(widget, this, [this, handler = c.handler] {
        // A signal sent before presenter_ exists runs nothing.
        if (presenter_) ((*presenter_).*handler)();
      });
  }
  // These two are kept for SetSchemeEditable and SetOptionsEditable.
  txtScheme_ = findChild<QLineEdit*>(Q(kSchemeControl.control));
  txtOpts_ = findChild<QLineEdit*>(Q(kOtherOptionsControl.control));

  ArrangeTabOrder(this, TagDialogTabOrder());
}

void TagDialog::SetSettings(const TagSettings& settings) { presenter_->SetSettings(settings); }

bool TagDialog::IsOn(const SavedControl& control) const {
  // When no button has that name, the control reads as off.
  const auto* button = findChild<const QAbstractButton*>(Q(control.control));
  return button != nullptr && button->isChecked();
}

void TagDialog::SetOn(const SavedControl& control, bool on) {
  auto* button = findChild<QAbstractButton*>(Q(control.control));
  if (button == nullptr) return;
  // An option button of an exclusive group cannot be cleared by itself.
  const bool exclusive = button->autoExclusive();
  // Auto-exclusivity is dropped only while the button is being cleared, and is then put back as it
  // was.
  if (!on) button->setAutoExclusive(false);
  button->setChecked(on);
  button->setAutoExclusive(exclusive);
}

std::string TagDialog::TextOf(const SavedControl& control) const {
  // A line edit is tried first, then the combo box's current text; a name that matches neither
  // gives empty text.
  if (const auto* box = findChild<const QLineEdit*>(Q(control.control))) return Std(box->text());
  if (const auto* box = findChild<const QComboBox*>(Q(control.control)))
    return Std(box->currentText());
  return {};
}

void TagDialog::SetTextOf(const SavedControl& control, const std::string& text) {
  if (auto* box = findChild<QLineEdit*>(Q(control.control))) box->setText(TextFromBytes(text));
  // The combo box takes the text as its edit text, so a genre that is not in its list still shows
  // as typed.
  if (auto* box = findChild<QComboBox*>(Q(control.control))) box->setEditText(TextFromBytes(text));
}

void TagDialog::SetSchemeEditable(bool editable) { SetTextBoxEnabled(txtScheme_, editable); }

void TagDialog::SetOptionsEditable(bool editable) { SetTextBoxEnabled(txtOpts_, editable); }

void TagDialog::SetAlwaysOnTop(AlwaysOnTop mode) { dunefold::SetAlwaysOnTop(this, mode); }

void TagDialog::ShowMessage(std::string_view text) {
  // When there is no message service, nothing is shown.
  if (messages_ != nullptr) messages_->Show(this, ProgramMessage(text));
}

void TagDialog::Close(DialogEnd end) {
  if (end == DialogEnd::Accepted)
    accept();
  else
    reject();
}

void TagDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Every change of width lays the controls out again.
  ApplySizeRule();
}

void TagDialog::ApplySizeRule() {
  // The inside width in pixels is converted back to twips and given the frame's extra width, which
  // makes it the window width the layout works in.
  const TagDialogLayout layout =
      LayOutTagDialog(PixelsToTwips(width()) + kDialogFrameExtraWidth, captionNeeds_);
  for (const auto& [name, place] : TagDialogPlaces(layout))
    PlaceTwips(findChild<QWidget*>(Q(name)), place.left, place.top, place.width, place.height);
}

void TagDialog::keyPressEvent(QKeyEvent* event) {
  // Plain Esc goes to the presenter instead of QDialog's reject; every other key, Enter included,
  // takes QDialog's handling.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    presenter_->EscPressed();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace dunefold
