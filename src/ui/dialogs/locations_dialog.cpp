/*
 * Builds the Locations dialog from its control table, lays it out in twips, and leaves its
 * behaviour to LocationsPresenter, which reaches the widgets back through the private
 * LocationsView methods. The constructor runs in a fixed order: widgets with their click handlers,
 * tab order, layout, form view, presenter, text-change hooks, then the presenter's Load. The view
 * methods find a row's box or status label by Tool in boxes_ and statuses_, which the table fills,
 * and convert text between bytes and QString.
 */
#include "ui/dialogs/locations_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forms/locations_controls.h"
#include "forms/locations_rows.h"
#include "forms/twips.h"
#include "ui/byte_text.h"
#include "ui/caption_width.h"
#include "ui/dialogs/dialog_support.h"
#include "ui/form_widgets.h"
#include "ui/platform_services.h"
#include "ui/qt_form_view.h"

namespace dunefold {

// MSWindowsFixedSizeDialogHint, together with setFixedSize below, keeps the dialog's size from
// being changed.
LocationsDialog::LocationsDialog(QWidget* parent, DialogOwner* owner, std::string formStateFile,
                                 Dialect dialect, FileDialogs& fileDialogs,
                                 std::string programFolder, ToolLookupFunction lookUp)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      fileDialogs_(fileDialogs) {
  setObjectName(Q(kLocationsFormName));
  setWindowTitle(QStringLiteral("Locations"));
  setFont(DialogFont());

  // Created in the table's order, which the store walks.
  for (const LocationsControl& c : LocationsControls()) {
    QWidget* widget = MakeFormWidget(c.kind, c.caption, this);
    DressDialogControl(widget, c.name, c.index, c.toolTip, c.rule.defaultButton);
    // The lambdas read presenter_ only when a control is worked, so they can be connected before
    // the presenter exists.
    if (c.handler != nullptr)
      OnControlWorked(widget, this, [this, handler = c.handler] { ((*presenter_).*handler)(); });
    if (c.rule.browses)
      OnControlWorked(widget, this,
                      [this, tool = *c.rule.browses] { presenter_->BrowseClicked(tool); });
    // A row's box and its status label are stored at their Tool's index; qobject_cast leaves a
    // null there where the table's kind is not a line edit or a label.
    if (c.rule.pathOf)
      boxes_[static_cast<std::size_t>(*c.rule.pathOf)] = qobject_cast<QLineEdit*>(widget);
    if (c.rule.statusOf)
      statuses_[static_cast<std::size_t>(*c.rule.statusOf)] = qobject_cast<QLabel*>(widget);
  }
  ArrangeTabOrder(this, LocationsTabOrder());
  jobs_ = findChild<QLineEdit*>(Q(kJobsControl.control));
  // The label's Alt key moves the focus to the Jobs box.
  findChild<QLabel*>(Q(kJobsLabelName))->setBuddy(jobs_);

  // The designed places, widened where the font the system gave runs wider than the
  // designed one.
  const LocationsLayout layout =
      LayOutLocationsDialog(MeasureCaptions(this, LocationsCaptionedControls()));
  // The width comes from the widened layout and the height is the designed constant; both are
  // fixed.
  setFixedSize(TwipsToPixels(layout.insideWidth), TwipsToPixels(kLocationsInsideHeight));
  for (const auto& [name, place] : LocationsPlaces(layout))
    PlaceTwips(findChild<QWidget*>(Q(name)), place.left, place.top, place.width, place.height);

  formView_ = std::make_unique<QtFormView>(this, std::string(kLocationsFormName),
                                           kDialogFrameExtraWidth, kDialogFrameExtraHeight);
  presenter_ = std::make_unique<LocationsPresenter>(static_cast<LocationsView&>(*this), *formView_,
                                                    std::move(formStateFile), dialect, owner,
                                                    std::move(programFolder), std::move(lookUp));
  // Every change of a box's text, typed, pasted, browsed or loaded.
  for (const Tool tool : kLocationsRows)
    connect(boxes_[static_cast<std::size_t>(tool)], &QLineEdit::textChanged, this,
            [this, tool] { presenter_->PathEdited(tool); });
  presenter_->Load();
}

LocationsDialog::~LocationsDialog() = default;

ToolPaths LocationsDialog::Paths() const { return presenter_->Paths(); }

unsigned LocationsDialog::JobCount() const { return presenter_->JobCount(); }

std::string LocationsDialog::JobsText() const { return BytesFromText(jobs_->text()); }

void LocationsDialog::SetJobsText(const std::string& text) { jobs_->setText(TextFromBytes(text)); }

std::string LocationsDialog::PathText(Tool tool) const {
  return BytesFromText(boxes_[static_cast<std::size_t>(tool)]->text());
}

void LocationsDialog::SetPathText(Tool tool, const std::string& text) {
  boxes_[static_cast<std::size_t>(tool)]->setText(TextFromBytes(text));
}

void LocationsDialog::ShowToolStatus(Tool tool, const ToolStatus& status) {
  QLabel* label = statuses_[static_cast<std::size_t>(tool)];
  label->setText(TextFromBytes(status.text));
  label->setToolTip(TextFromBytes(status.toolTip));
}

OpenDialogResult LocationsDialog::AskForToolFile(std::string_view filterText) {
  return fileDialogs_.ShowOpenDialog(this, filterText);
}

void LocationsDialog::SetAlwaysOnTop(AlwaysOnTop mode) { dunefold::SetAlwaysOnTop(this, mode); }

// Any end other than Accepted rejects; either call ends the modal loop.
void LocationsDialog::Close(DialogEnd end) {
  if (end == DialogEnd::Accepted)
    accept();
  else
    reject();
}

void LocationsDialog::keyPressEvent(QKeyEvent* event) {
  // Plain Esc goes to the presenter instead of QDialog's own handling, which would reject. Esc
  // with a modifier, and every other key including Enter, goes to QDialog.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    presenter_->EscPressed();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace dunefold
