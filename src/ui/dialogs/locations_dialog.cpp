#include "ui/dialogs/locations_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forms/locations_rows.h"
#include "forms/twips.h"
#include "ui/byte_text.h"
#include "ui/caption_width.h"
#include "ui/dialogs/dialog_support.h"
#include "ui/platform_services.h"
#include "ui/qt_form_view.h"

namespace dunefold {

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

LocationsDialog::LocationsDialog(QWidget* parent, DialogOwner* owner, std::string formStateFile,
                                 Dialect dialect, FileDialogs& fileDialogs)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      fileDialogs_(fileDialogs) {
  setObjectName(Q(kLocationsFormName));
  setWindowTitle(QStringLiteral("Locations"));
  setFont(DialogFont());

  // Created in keyboard order: OK, Cancel, the text boxes, then the browse buttons.
  QPushButton* ok = MakeButton(this, "OKButton", QStringLiteral("OK"));
  ok->setDefault(true);
  QPushButton* cancel = MakeButton(this, "CancelButton", QStringLiteral("Cancel"));
  connect(ok, &QPushButton::clicked, this, [this] { presenter_->OkClicked(); });
  connect(cancel, &QPushButton::clicked, this, [this] { presenter_->CancelClicked(); });
  // Only the default button answers Enter, wherever the focus is.
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);

  for (std::size_t row = 0; row < kToolCount; ++row) {
    const Tool tool = kLocationsRows[row];
    auto* box = new QLineEdit(this);
    box->setObjectName(Q(ToolPathControl(tool).control));
    boxes_[static_cast<std::size_t>(tool)] = box;
  }
  for (std::size_t row = 0; row < kToolCount; ++row) {
    const Tool tool = kLocationsRows[row];
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(Q(LocationsBrowseNames()[row]));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this, tool] { presenter_->BrowseClicked(tool); });

    auto* label = new QLabel(Q(ToolName(tool)), this);
    label->setObjectName(Q(LocationsLabelNames()[row]));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }

  // Made last, so the store walks the designed controls first.
  auto* jobsLabel = new QLabel(QStringLiteral("Jobs"), this);
  jobsLabel->setObjectName(QStringLiteral("lblJobs"));
  jobsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  jobs_ = new QLineEdit(this);
  jobs_->setObjectName(Q(kJobsControl.control));
  jobs_->setToolTip(Q(kJobsToolTip));
  jobsLabel->setBuddy(jobs_);
  auto* jobsNote = new QLabel(QStringLiteral("files or albums at once"), this);
  jobsNote->setObjectName(QStringLiteral("lblJobsNote"));
  jobsNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  // The designed places, widened where the font the system gave runs wider than the
  // designed one.
  const LocationsLayout layout =
      LayOutLocationsDialog(MeasureCaptions(this, LocationsCaptionedControls()));
  setFixedSize(TwipsToPixels(layout.insideWidth), TwipsToPixels(kLocationsInsideHeight));
  for (const auto& [name, place] : LocationsPlaces(layout))
    PlaceTwips(findChild<QWidget*>(Q(name)), place.left, place.top, place.width, place.height);

  formView_ = std::make_unique<QtFormView>(this, std::string(kLocationsFormName),
                                           kDialogFrameExtraWidth, kDialogFrameExtraHeight);
  presenter_ = std::make_unique<LocationsPresenter>(static_cast<LocationsView&>(*this), *formView_,
                                                    std::move(formStateFile), dialect, owner);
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

OpenDialogResult LocationsDialog::AskForToolFile(std::string_view filterText) {
  return fileDialogs_.ShowOpenDialog(this, filterText);
}

void LocationsDialog::SetAlwaysOnTop(AlwaysOnTop mode) { dunefold::SetAlwaysOnTop(this, mode); }

void LocationsDialog::Close(DialogEnd end) {
  if (end == DialogEnd::Accepted)
    accept();
  else
    reject();
}

void LocationsDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    presenter_->EscPressed();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace dunefold
