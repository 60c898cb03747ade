/*
 * Builds the main window from its control table, places every control from twip rectangles
 * converted to pixels, and hands user actions to a MainWindowPresenter, which drives the window
 * back through the MainWindowView and JobRowsView methods implemented here. The constructor's
 * order matters: the controls and their caption measurements come before the minimum size, the
 * form view comes before the presenter, and the presenter's Load runs only after the signals are
 * connected. Two timers poll the presenter, one for running jobs and one for folder reading, and
 * each stops itself once the presenter reports nothing left to follow. The status line sits below
 * the designed client area, and its pixel height in statusLine_ is added to every size conversion.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

#include "common/host.h"
#include "forms/main_window_controls.h"
#include "forms/twips.h"
#include "settings/job_settings_model.h"
#include "ui/byte_text.h"
#include "ui/caption_width.h"
#include "ui/designed_font.h"
#include "ui/form_widgets.h"
#include "ui/qt_form_view.h"
#include "ui/source_list_model.h"
#include "ui/source_list_view.h"

namespace dunefold {

namespace {

// Uses the view's length rather than a terminator, so a string_view into a larger buffer converts
// correctly.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Places a widget by its edges, so that neighbours that touch in twips touch on screen.
void Place(QWidget* widget, const TwipRect& r) {
  // Each edge is converted on its own, not the width, so two controls that share an edge in twips
  // round to the same pixel edge instead of leaving a one-pixel gap or overlap.
  const int left = TwipsToPixels(r.left);
  const int top = TwipsToPixels(r.top);
  const int right = TwipsToPixels(r.left + r.width);
  const int bottom = TwipsToPixels(r.top + r.height);
  int width = right - left;
  int height = bottom - top;
  // Labels are sized to their text.
  if (qobject_cast<QLabel*>(widget)) {
    width = std::max(width, widget->sizeHint().width());
    height = std::max(height, widget->sizeHint().height());
  }
  widget->setGeometry(left, top, width, height);
}

// The switch line box, telling the window before its list drops down.
class PresetComboBox final : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Called just before the list opens, so its width can be fitted to the current items; left
  // empty, the popup opens unchanged.
  std::function<void()> beforePopup;

  void showPopup() override {
    if (beforePopup) beforePopup();
    QComboBox::showPopup();
  }
};

}  // namespace

MainWindow::MainWindow(std::string programFolder, MainWindowServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(Q(kMainFormName));
  setWindowTitle(Q(kProgramTitle));
  setFont(DesignedFont());
  BuildControls();
  // Captions wider than their designed room (another font than the designed one) grow
  // it, and the window with them; the layout rules keep the outer size at its minimum.
  captionNeeds_ = MeasureCaptions(this, MainWindowCaptionedControls());
  // Laying out at the smallest allowed outer size yields the minimum once caption growth is taken
  // into account.
  minimum_ = LayOutMainWindow({kMinOuterWidth, kMinOuterHeight}, captionNeeds_).minimum;
  SetMinimumForLayout();
  // Starts at the designed client size unless the measured minimum is larger.
  resize(std::max(TwipsToPixels(kDesignClientWidth), minimumWidth()),
         std::max(TwipsToPixels(kDesignClientHeight), minimumHeight()));
  formView_ = std::make_unique<QtFormView>(this, std::string(kMainFormName));
  MainWindowSetup setup;
  setup.programFolder = std::move(programFolder);
  setup.dialect = NativeDialect();
  setup.pauseWanted = DesktopPauseWanted();
  setup.launcher = services_.launcher;
  setup.jobRows = static_cast<JobRowsView*>(this);
  setup.lookUpTool = services_.lookUpTool;
  // The presenter reads job settings through services_.jobSettings, which must be set before the
  // window is built.
  presenter_ = std::make_unique<MainWindowPresenter>(
      static_cast<MainWindowView&>(*this), *formView_, *services_.jobSettings, std::move(setup));
  jobTimer_ = new QTimer(this);
  jobTimer_->setInterval(kJobPollMilliseconds);
  // FollowJobs starts this timer; each tick polls, and the timer stops itself once the presenter
  // no longer watches any job.
  connect(jobTimer_, &QTimer::timeout, this, [this] {
    presenter_->PollJobs();
    if (!presenter_->WatchingJobs()) jobTimer_->stop();
  });
  scanTimer_ = new QTimer(this);
  scanTimer_->setInterval(kFolderScanPollMilliseconds);
  connect(scanTimer_, &QTimer::timeout, this, [this] {
    // PollFolderScan returning false means the reading is over, so the timer stops.
    if (!presenter_->PollFolderScan()) scanTimer_->stop();
  });
  ConnectControls();
  presenter_->Load();
  // Runs after Load, so the places and the elided status text reflect the restored state.
  ApplyLayout();
}

MainWindow::~MainWindow() = default;

void MainWindow::SetMinimumForLayout() {
  // minimum_ is an outer size in twips including the frame; the frame extras come off to get the
  // client size, and the status line's pixels go on.
  setMinimumSize(TwipsToPixels(minimum_.width - kFrameExtraWidth),
                 TwipsToPixels(minimum_.height - kFrameExtraHeight) + statusLine_);
}

void MainWindow::FollowJobs() {
  // Started only when idle, because starting a running QTimer restarts its interval and a steady
  // stream of calls could delay every poll.
  if (!jobTimer_->isActive()) jobTimer_->start();
}

void MainWindow::ShowDialog(MainWindowDialog dialog) {
  switch (dialog) {
    case MainWindowDialog::Locations:
      return services_.dialogs->ShowLocations(this);
    case MainWindowDialog::TagConfiguration:
      return services_.dialogs->ShowTagConfiguration(this);
    case MainWindowDialog::About:
      return services_.dialogs->ShowAbout(this);
  }
}

void MainWindow::ShowFolderScan(const FolderScanCount& count) {
  // Made once per reading; later calls only change its label. A 0..0 range shows a busy indicator,
  // and with auto reset and auto close off it stays until EndFolderScan removes it.
  if (scanDialog_ == nullptr) {
    // Over the window and keeping it from other input, so that no job starts from a
    // half-read list; shown only when the reading takes a moment.
    scanDialog_ = new QProgressDialog(this);
    scanDialog_->setWindowTitle(Q(kProgramTitle));
    scanDialog_->setWindowModality(Qt::WindowModal);
    scanDialog_->setAutoReset(false);
    scanDialog_->setAutoClose(false);
    scanDialog_->setRange(0, 0);
    scanDialog_->setMinimumDuration(400);
    connect(scanDialog_, &QProgressDialog::canceled, this,
            [this] { presenter_->CancelFolderScan(); });
    scanDialog_->setValue(0);
  }
  scanDialog_->setLabelText(Q(FolderScanText(count)));
  if (!scanTimer_->isActive()) scanTimer_->start();
}

void MainWindow::EndFolderScan() {
  scanTimer_->stop();
  if (scanDialog_ != nullptr) {
    // Disconnecting first keeps a canceled signal sent while the dialog is torn down from reaching
    // CancelFolderScan after the reading has ended; deleteLater defers the deletion to the event
    // loop.
    scanDialog_->disconnect(this);
    scanDialog_->deleteLater();
    scanDialog_ = nullptr;
  }
}

void MainWindow::ShowJobStatus(const std::string& text) {
  // The whole text in the tool tip; the line shows what fits (see ApplyLayout).
  lblStatus_->setToolTip(TextFromBytes(text));
  ApplyLayout();
}

void MainWindow::SetStatusLineRoom(double twips) {
  const int line = TwipsToPixels(twips);
  // Taken before the minimum changes, which may stretch the window on its own.
  const int height = this->height() + line - statusLine_;
  statusLine_ = line;
  lblStatus_->setVisible(line > 0);
  SetMinimumForLayout();
  // A maximized or full-screen window keeps its size; only the layout inside it adapts.
  if (!isMaximized() && !isFullScreen()) resize(width(), height);
  ApplyLayout();
}

bool MainWindow::IsActiveWindow() const { return isActiveWindow(); }

void MainWindow::NotifyDesktop(const std::string& text) {
  if (services_.notifier != nullptr) services_.notifier->Notify(std::string(kProgramTitle), text);
}

bool MainWindow::OnTopChecked() const { return Checked(kOnTopControl); }

void MainWindow::FocusSourceList(FocusWhen when) {
  // With OnlyWhenEnabled a disabled list is left without focus; any other value focuses it
  // regardless.
  if (when == FocusWhen::OnlyWhenEnabled && !lvMp3_->isEnabled()) return;
  lvMp3_->setFocus(Qt::OtherFocusReason);
}

std::string MainWindow::OutputFolderText() const { return BytesFromText(txtPath_->text()); }

void MainWindow::SetOutputFolderText(const std::string& text) {
  txtPath_->setText(TextFromBytes(text));
}

bool MainWindow::GaplessChecked() const { return Checked(kGaplessControl); }

void MainWindow::SetAlbumSeparatorEnabled(bool enabled) {
  Control(kAlbumButtonName)->setEnabled(enabled);
}

bool MainWindow::IncludeSubfoldersChecked() const { return subfolders_->isChecked(); }

void MainWindow::SetIncludeSubfolders(bool checked) { subfolders_->setChecked(checked); }

void MainWindow::SetAlwaysOnTop(AlwaysOnTop mode) { dunefold::SetAlwaysOnTop(this, mode); }

// Controls are created in the order of the window's table, which is the order in which
// the form state store walks them and writes their keys.
void MainWindow::BuildControls() {
  for (const MainWindowControl& c : MainWindowControls()) {
    // A control inside a frame takes the frame's widget as parent, so the table must list each
    // frame before the controls inside it.
    QWidget* parent = c.frame.empty() ? this : Control(c.frame);
    QWidget* widget = nullptr;
    if (c.kind == ControlKind::Combo) {
      auto* presets = new PresetComboBox(parent);
      presets->beforePopup = [this] { FitPresetDropDown(); };
      presets->setEditable(true);
      // Typing and pressing Enter never adds an item; the items change only through ShowPresets.
      presets->setInsertPolicy(QComboBox::NoInsert);
      cmbPreset_ = presets;
      widget = presets;
    } else if (c.kind == ControlKind::List) {
      model_ = new SourceListModel(this);
      lvMp3_ = new SourceListView(parent);
      lvMp3_->setModel(model_);
      widget = lvMp3_;
    } else {
      widget = MakeFormWidget(c.kind, c.caption, parent);
    }
    NameFormWidget(widget, c.name, c.index);
    ApplyCaptionFace(widget, c.face);
    if (!c.toolTip.empty()) widget->setToolTip(Q(c.toolTip));
    // BuildControls runs before the presenter exists, so the check keeps a signal sent during
    // construction from calling through a null presenter.
    if (c.handler != nullptr)
      OnControlWorked(widget, this, [this, handler = c.handler] {
        if (presenter_) ((*presenter_).*handler)();
      });
    controls_.emplace_back(c.name, widget);
  }
  // Relies on the table making the output folder control a line edit.
  txtPath_ = static_cast<QLineEdit*>(Control(kOutputFolderControl.control));

  // Not a saved control: it tells how the last job went, and shows once a job started.
  lblStatus_ = new QLabel(this);
  lblStatus_->setObjectName("lblStatus");
  lblStatus_->setTextFormat(Qt::PlainText);
  lblStatus_->hide();
  progress_ = new QProgressBar(this);
  progress_->setObjectName("barJob");
  progress_->setTextVisible(false);
  progress_->hide();
  // The status column is no saved column, and shows only once a row has a status.
  lvMp3_->setProperty(kSavedColumnsProperty, 1);
  lvMp3_->ShowStatusColumn(false);

  // Where folders are dropped, the option that decides how much of them they bring.
  subfolders_ = new QAction(QStringLiteral("Include sub-folders"), lvMp3_);
  subfolders_->setObjectName(Q(kSubfoldersControl.control));
  subfolders_->setCheckable(true);
  lvMp3_->addAction(subfolders_);
  lvMp3_->setContextMenuPolicy(Qt::ActionsContextMenu);

  const std::vector<std::string_view>& tabOrder = MainWindowTabOrder();
  // Chains the order pairwise: each control in the list is followed by the next one.
  for (std::size_t i = 1; i < tabOrder.size(); ++i)
    setTabOrder(Control(tabOrder[i - 1]), Control(tabOrder[i]));
}

QWidget* MainWindow::Control(std::string_view name) const {
  // A linear search through the table's names; an unknown name gives null, which callers such as
  // the layout loop check for.
  for (const auto& [controlName, widget] : controls_)
    if (controlName == name) return widget;
  return nullptr;
}

bool MainWindow::Checked(const SavedControl& control) const {
  // Relies on the named control being a button; Checked is used only with the check box controls.
  return static_cast<const QAbstractButton*>(Control(control.control))->isChecked();
}

void MainWindow::ConnectControls() {
  // Ctrl+O (the system's Open keys) adds files, as it opens files everywhere else.
  auto* open = new QShortcut(QKeySequence::Open, this);
  connect(open, &QShortcut::activated, this, [this] { presenter_->AddFilesClicked(); });

  connect(lvMp3_, &SourceListView::PathsDropped, this,
          [this](const std::vector<std::string>& paths) { presenter_->Dropped(paths); });
  connect(lvMp3_, &SourceListView::DeleteReleased, this, [this] { presenter_->RemoveClicked(); });
  connect(lvMp3_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    presenter_->RowDoubleClicked(static_cast<std::size_t>(index.row()));
  });
  connect(lvMp3_, &SourceListView::RowsStepped, this,
          [this](RowStep step) { presenter_->SourcesStepped(step); });
  connect(lvMp3_, &SourceListView::RowsDropped, this,
          [this](std::size_t before) { presenter_->SourcesDraggedBefore(before); });
  // Only the user's choice: the load's restore is no change to save.
  connect(subfolders_, &QAction::triggered, this,
          [this](bool checked) { presenter_->IncludeSubfoldersToggled(checked); });

  // activated is sent only for the user's pick, not when ShowPresets sets the index.
  connect(cmbPreset_, &QComboBox::activated, this,
          [this](int index) { presenter_->PresetPicked(static_cast<std::size_t>(index)); });
  // textEdited is sent only for typing, so setEditText in ShowPresets does not count as the user
  // changing the preset.
  connect(cmbPreset_->lineEdit(), &QLineEdit::textEdited, this,
          [this] { presenter_->PresetTyped(); });

  // The filter sees the box's clicks and focus loss; see eventFilter.
  txtPath_->installEventFilter(this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // closed_ makes the stop-and-save step run once even if the window gets more than one close
  // event.
  if (!closed_) {
    closed_ = true;
    jobTimer_->stop();
    scanTimer_->stop();
    presenter_->Closing();
  }
  event->accept();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplyLayout();
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Restoring from the task bar lays the window out again.
  if (event->type() == QEvent::WindowStateChange) ApplyLayout();
}

void MainWindow::ApplyLayout() {
  // A minimized window's size would be clamped up to the minimum, so layout waits until it is
  // restored.
  if (isMinimized()) return;
  // The layout rules see the window without the status line below it.
  OuterSize outer{PixelsToTwips(width()) + kFrameExtraWidth,
                  PixelsToTwips(height() - statusLine_) + kFrameExtraHeight};
  const OuterSize clamped = ClampToMinimum(outer, minimum_);
  // If the window is under its minimum, it is resized back; that resize calls ApplyLayout again
  // through resizeEvent, and outer takes the clamped size so this pass places controls for it too.
  if (clamped != outer) {
    resize(TwipsToPixels(clamped.width - kFrameExtraWidth),
           TwipsToPixels(clamped.height - kFrameExtraHeight) + statusLine_);
    outer = clamped;
  }
  if (statusLine_ > 0) {
    // The status line's places are worked out in pixels, with a converter for any twip margins it
    // uses.
    const StatusLinePlaces line =
        PlaceStatusLine(width(), height(), statusLine_, !progress_->isHidden(),
                        [](double twips) { return TwipsToPixels(twips); });
    const auto place = [](QWidget* widget, const DeviceRect& r) {
      widget->setGeometry(r.left, r.top, r.width, r.height);
    };
    if (!progress_->isHidden()) place(progress_, line.bar);
    place(lblStatus_, line.text);
    // The counts and the names of the failed files come first; a long log path gives
    // way at its end.
    lblStatus_->setText(QFontMetrics(lblStatus_->font())
                            .elidedText(lblStatus_->toolTip(), Qt::ElideRight, line.text.width));
  }
  for (const auto& [name, place] : LayOutMainWindow(outer, captionNeeds_).places) {
    // Design names that no control has are skipped.
    if (QWidget* widget = Control(name)) Place(widget, place);
  }
  // Runs after the list has its new width, so the last column fills what is left.
  lvMp3_->FitLastColumn();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtPath_) {
    // Only a click takes the placeholder out; tabbing into the box leaves it there.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      presenter_->OutputFolderClicked();
    if (event->type() == QEvent::FocusOut) presenter_->OutputFolderLeft();
  }
  // The base result is returned, so the box still gets every event it watched.
  return QWidget::eventFilter(watched, event);
}

void MainWindow::SetCurrentRowSelected(bool selected) {
  const QModelIndex current = lvMp3_->selectionModel()->currentIndex();
  // With no current row there is nothing to select or deselect.
  if (!current.isValid()) return;
  lvMp3_->selectionModel()->select(
      current, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                   QItemSelectionModel::Rows);
}

OpenDialogResult MainWindow::AskForSourceFiles(std::string_view filterText) {
  return services_.fileDialogs->ShowOpenDialog(this, filterText);
}

std::string MainWindow::AskForFolder(std::string_view title) {
  return services_.fileDialogs->BrowseForFolder(this, title);
}

void MainWindow::AppendSources(std::vector<SourceEntry> entries) {
  model_->Append(std::move(entries));
  FitStatusColumn();
}

void MainWindow::FitStatusColumn() { lvMp3_->ShowStatusColumn(model_->HasStatuses()); }

void MainWindow::ShowRowStatuses(const std::vector<RowStatus>& rows) {
  model_->SetJobStatuses(rows);
  FitStatusColumn();
}

void MainWindow::ShowJobProgress(std::size_t ended, std::size_t files) {
  // A file count of zero hides the bar and leaves its range and value as they were.
  const bool shown = files > 0;
  if (shown) {
    // The bar counts in files; a list of more than INT_MAX rows is out of reach anyway.
    progress_->setRange(0, static_cast<int>(files));
    progress_->setValue(static_cast<int>(ended));
  }
  // The bar is shown or hidden, and the layout redone, only when its visibility changes, not on
  // every poll.
  if (progress_->isHidden() == shown) {
    progress_->setVisible(shown);
    ApplyLayout();
  }
}

void MainWindow::SetWindowTitle(const std::string& title) { setWindowTitle(TextFromBytes(title)); }

void MainWindow::SetStopAvailable(bool available) {
  auto* go = static_cast<QAbstractButton*>(Control(kGoButtonName));
  go->setText(Q(GoButtonCaption(available)));
}

bool MainWindow::AskToLeaveOutSources(const std::string& question) {
  // Only the leave-out answer counts as yes; any other answer gives false.
  return services_.messages->Show(
             this, {std::string(kProgramTitle), question, MessageButtons::LeaveOutCancel}) ==
         MessageAnswer::LeaveOut;
}

std::size_t MainWindow::SourceCount() const { return model_->List().Count(); }

std::vector<std::size_t> MainWindow::SelectedSourceRows() const {
  // Read range by range: selectedRows() asks every range about every row, which takes
  // seconds for thousands of rows selected apart.
  std::vector<std::size_t> rows;
  // Ranges may overlap: rows 2–4 and 3–5 give 2,3,4,3,4,5, which the sort and unique below turn
  // into 2,3,4,5.
  for (const QItemSelectionRange& range : lvMp3_->selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row)
      rows.push_back(static_cast<std::size_t>(row));
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void MainWindow::ReorderSources(const RowOrder& order) {
  model_->Reorder(order);
  const QModelIndex current = lvMp3_->selectionModel()->currentIndex();
  // Keeps the current row in view after it moves.
  if (current.isValid()) lvMp3_->scrollTo(current);
}

void MainWindow::RemoveSelectedSources() {
  // The rows are read before anything is removed, sorted and without repeats.
  model_->RemoveRows(SelectedSourceRows());
  FitStatusColumn();
}

void MainWindow::ClearSources() {
  model_->Clear();
  FitStatusColumn();
}

std::optional<SourceEntry> MainWindow::LastSource() const {
  const SourceList& list = model_->List();
  if (list.Empty()) return std::nullopt;
  return list.Entries().back();
}

void MainWindow::FitLastColumn() { lvMp3_->FitLastColumn(); }

ExistingOutputs MainWindow::AskAboutExistingOutputs(const std::string& question) {
  const MessageAnswer answer = services_.messages->Show(
      this, {std::string(kProgramTitle), question, MessageButtons::OverwriteSkipUpdateCancel});
  // Ok, LeaveOut and Cancel all fall through to Cancel below.
  switch (answer) {
    case MessageAnswer::Overwrite:
      return ExistingOutputs::Overwrite;
    case MessageAnswer::Skip:
      return ExistingOutputs::Skip;
    case MessageAnswer::Update:
      return ExistingOutputs::Update;
    case MessageAnswer::Ok:
    case MessageAnswer::LeaveOut:
    case MessageAnswer::Cancel:
      break;
  }
  return ExistingOutputs::Cancel;
}

void MainWindow::ShowMessage(std::string_view text) {
  services_.messages->Show(this, ProgramMessage(text));
}

bool MainWindow::TaggingChecked() const { return Checked(kTaggingControl); }

std::vector<SourceEntry> MainWindow::SourceEntries() const { return model_->List().Entries(); }

PresetList MainWindow::Presets() const {
  PresetList presets;
  for (int i = 0; i < cmbPreset_->count(); ++i)
    presets.items.push_back(BytesFromText(cmbPreset_->itemText(i)));
  // The picked preset comes from pickedPreset_, not from the box's index, which typing may change.
  presets.picked = pickedPreset_;
  presets.text = BytesFromText(cmbPreset_->currentText());
  return presets;
}

void MainWindow::ShowPresets(const PresetList& presets) {
  // Blocks the box's signals while it is rebuilt, so clearing and refilling it sends nothing to
  // the presenter.
  const QSignalBlocker blocker(cmbPreset_);
  cmbPreset_->clear();
  for (const auto& item : presets.items) {
    cmbPreset_->addItem(TextFromBytes(item));
    // Only items that have a meaning get a tool tip.
    if (const std::string_view meaning = PresetMeaning(item); !meaning.empty())
      cmbPreset_->setItemData(cmbPreset_->count() - 1, Q(meaning), Qt::ToolTipRole);
  }
  pickedPreset_ = presets.picked;
  // -1 leaves no item selected when nothing was picked.
  cmbPreset_->setCurrentIndex(presets.picked ? static_cast<int>(*presets.picked) : -1);
  // Set last, because setCurrentIndex replaces the edit text with the picked item's text.
  cmbPreset_->setEditText(TextFromBytes(presets.text));
}

void MainWindow::SetPickedPreset(std::optional<std::size_t> picked) { pickedPreset_ = picked; }

void MainWindow::FitPresetDropDown() {
  const QFontMetrics metrics(font());
  // Each preset is measured in the window's font, and FitDropDownWidth gives the width the widest
  // one needs.
  const int widest = FitDropDownWidth(
      Presets(), [&](std::string_view text) { return metrics.horizontalAdvance(Q(text)); });
  // The window system keeps the list at least as wide as the box.
  cmbPreset_->view()->setMinimumWidth(std::max(widest, cmbPreset_->width()));
}

}  // namespace dunefold
