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

#include "forms/tag_dialog_rules.h"
#include "forms/twips.h"
#include "ui/byte_text.h"
#include "ui/caption_width.h"
#include "ui/dialogs/dialog_support.h"
#include "ui/platform_services.h"
#include "ui/qt_form_view.h"

namespace dunefold {

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// A saved control is named as the settings model keys it.
template <typename W>
W* Named(W* widget, const SavedControl& control) {
  widget->setObjectName(Q(control.control));
  return widget;
}

std::string Std(const QString& text) { return BytesFromText(text); }

}  // namespace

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
  const int insideHeight = TwipsToPixels(kTagDialogHeight - kDialogFrameExtraHeight);
  setMinimumSize(TwipsToPixels(LayOutTagDialog(0, captionNeeds_).minWidth - kDialogFrameExtraWidth),
                 insideHeight);
  setMaximumHeight(insideHeight);
  resize(minimumSize());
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

// Controls are created in the order the form state store walks and keys them.
void TagDialog::BuildControls() {
  frame2_ = Named(new QGroupBox(QStringLiteral("Method"), this), "Frame2");
  optAuto_ = Named(new QRadioButton(QStringLiteral("Auto detect filename scheme"), frame2_),
                   kTagAutoControl);
  optCustom_ = Named(new QRadioButton(QStringLiteral("Custom filename scheme:"), frame2_),
                     kTagCustomControl);
  txtScheme_ = Named(new QLineEdit(frame2_), kSchemeControl);
  optCopyTags_ = Named(new QRadioButton(QStringLiteral("Copy tags from source files"), frame2_),
                       kTagCopyControl);
  chkOpts_ = Named(new QCheckBox(Q(OtherTagOptionsCaption(NativeDialect())), frame2_),
                   kOtherOptionsWantedControl);
  txtOpts_ = Named(new QLineEdit(frame2_), kOtherOptionsControl);
  optCustom_->setToolTip(Q(kSchemeToolTip));
  txtScheme_->setToolTip(Q(kSchemeToolTip));

  frame1_ = Named(new QGroupBox(this), "Frame1");
  const struct {
    QLineEdit** box;
    SavedControl control;
    const char* label;
  } fields[] = {{&txtArtist_, kArtistControl, "Artist:"},
                {&txtAlbum_, kAlbumControl, "Album:"},
                {&txtYear_, kYearControl, "Year:"},
                {nullptr, kGenreControl, "Genre:"},
                {&txtComment_, kCommentControl, "Comment:"}};
  int labelNumber = 1;
  for (const auto& field : fields) {
    auto* label = new QLabel(QString::fromUtf8(field.label), frame1_);
    label->setObjectName(QStringLiteral("Label%1").arg(labelNumber++));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (field.box != nullptr) {
      *field.box = Named(new QLineEdit(frame1_), field.control);
    } else {
      cmbGenre_ = Named(new QComboBox(frame1_), field.control);
      cmbGenre_->setEditable(true);
      cmbGenre_->setInsertPolicy(QComboBox::NoInsert);
      // Whatever is typed is kept as typed; no completion towards a listed name.
      cmbGenre_->setCompleter(nullptr);
      cmbGenre_->setMaxVisibleItems(16);
      for (const std::string_view genre : kGenreNames) cmbGenre_->addItem(Q(genre));
      cmbGenre_->setCurrentIndex(-1);
      cmbGenre_->setEditText(QString());
    }
  }
  cmdClear_ = Named(new QPushButton(QStringLiteral("Clear all fields"), frame1_), "cmdClear");
  cmdTagHelp_ = Named(new QPushButton(Q(TagHelpCaption(NativeDialect())), frame1_), "cmdTagHelp");

  cmdOK_ = Named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
  cmdCancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
  for (QPushButton* button : {cmdClear_, cmdTagHelp_, cmdOK_, cmdCancel_})
    button->setAutoDefault(false);
  cmdOK_->setDefault(true);

  const std::vector<std::string_view>& tabOrder = TagDialogTabOrder();
  for (std::size_t i = 1; i < tabOrder.size(); ++i)
    setTabOrder(findChild<QWidget*>(Q(tabOrder[i - 1])), findChild<QWidget*>(Q(tabOrder[i])));

  const std::pair<QRadioButton*, TagMethod> options[] = {{optAuto_, TagMethod::Auto},
                                                         {optCustom_, TagMethod::Custom},
                                                         {optCopyTags_, TagMethod::Copy}};
  for (const auto& [option, method] : options) {
    connect(option, &QRadioButton::toggled, this, [this, method = method](bool chosen) {
      if (chosen && presenter_) presenter_->MethodChosen(method);
    });
  }
  connect(chkOpts_, &QCheckBox::toggled, this, [this] {
    if (presenter_) presenter_->OtherOptionsClicked();
  });
  connect(cmdClear_, &QPushButton::clicked, this, [this] { presenter_->ClearClicked(); });
  connect(cmdTagHelp_, &QPushButton::clicked, this, [this] { presenter_->HelpClicked(); });
  connect(cmdOK_, &QPushButton::clicked, this, [this] { presenter_->OkClicked(); });
  connect(cmdCancel_, &QPushButton::clicked, this, [this] { presenter_->CancelClicked(); });
}

void TagDialog::SetSettings(const TagSettings& settings) { presenter_->SetSettings(settings); }

bool TagDialog::IsOn(const SavedControl& control) const {
  const auto* button = findChild<const QAbstractButton*>(Q(control.control));
  return button != nullptr && button->isChecked();
}

void TagDialog::SetOn(const SavedControl& control, bool on) {
  auto* button = findChild<QAbstractButton*>(Q(control.control));
  if (button == nullptr) return;
  // An option button of an exclusive group cannot be cleared by itself.
  const bool exclusive = button->autoExclusive();
  if (!on) button->setAutoExclusive(false);
  button->setChecked(on);
  button->setAutoExclusive(exclusive);
}

std::string TagDialog::TextOf(const SavedControl& control) const {
  if (const auto* box = findChild<const QLineEdit*>(Q(control.control))) return Std(box->text());
  if (const auto* box = findChild<const QComboBox*>(Q(control.control)))
    return Std(box->currentText());
  return {};
}

void TagDialog::SetTextOf(const SavedControl& control, const std::string& text) {
  if (auto* box = findChild<QLineEdit*>(Q(control.control))) box->setText(TextFromBytes(text));
  if (auto* box = findChild<QComboBox*>(Q(control.control))) box->setEditText(TextFromBytes(text));
}

void TagDialog::SetSchemeEditable(bool editable) { SetTextBoxEnabled(txtScheme_, editable); }

void TagDialog::SetOptionsEditable(bool editable) { SetTextBoxEnabled(txtOpts_, editable); }

void TagDialog::SetAlwaysOnTop(AlwaysOnTop mode) { dunefold::SetAlwaysOnTop(this, mode); }

void TagDialog::ShowMessage(std::string_view text) {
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
  ApplySizeRule();
}

void TagDialog::ApplySizeRule() {
  const TagDialogLayout layout =
      LayOutTagDialog(PixelsToTwips(width()) + kDialogFrameExtraWidth, captionNeeds_);
  for (const auto& [name, place] : TagDialogPlaces(layout))
    PlaceTwips(findChild<QWidget*>(Q(name)), place.left, place.top, place.width, place.height);
}

void TagDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    presenter_->EscPressed();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace dunefold
