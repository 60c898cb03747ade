#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "common/host.h"
#include "forms/caption_room.h"
#include "forms/tag_dialog_presenter.h"
#include "jobs/tag_settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dunefold {

class Launcher;
class MessageBoxes;
class QtFormView;

// What the tag dialog needs from outside: where its state and its help script go, and
// the services tests replace.
struct TagDialogContext {
  std::string formStateFile;
  TagHelpSetup help;
  MessageBoxes* messages = nullptr;
  DialogOwner* owner = nullptr;  // the main window; none for a dialog on its own
};

// The Tag configuration dialog (frmTag): the tag method, the custom scheme, other
// options and the five field texts, over TagDialogPresenter, which holds its rules.
// Constructing it is its load. Cancel (Esc) and the close box close without saving, so
// the owner unloads it after either. Only its width can be changed.
class TagDialog final : public QDialog, private TagDialogView {
  Q_OBJECT

 public:
  TagDialog(QWidget* parent, TagDialogContext context);
  ~TagDialog() override;

  TagSettings Settings() const { return presenter_->Settings(); }
  // Puts settings into the controls (the cleaned ones of a job, the default method)
  // without saving them.
  void SetSettings(const TagSettings& settings);
  TagDialogPresenter& Presenter() { return *presenter_; }
  // The room its captions need in the font it got, measured once when it was made.
  const CaptionNeeds& CaptionWidths() const { return captionNeeds_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void ApplySizeRule();

  bool IsOn(const SavedControl& control) const override;
  void SetOn(const SavedControl& control, bool on) override;
  std::string TextOf(const SavedControl& control) const override;
  void SetTextOf(const SavedControl& control, const std::string& text) override;
  void SetSchemeEditable(bool editable) override;
  void SetOptionsEditable(bool editable) override;
  void SetAlwaysOnTop(AlwaysOnTop mode) override;
  void ShowMessage(std::string_view text) override;
  void Close(DialogEnd end) override;

  MessageBoxes* messages_;
  QLineEdit* txtScheme_ = nullptr;
  QLineEdit* txtOpts_ = nullptr;
  CaptionNeeds captionNeeds_;
  std::unique_ptr<QtFormView> formView_;
  std::unique_ptr<TagDialogPresenter> presenter_;
};

// Enables a text box on the text background colour, or disables it on the button face
// colour.
void SetTextBoxEnabled(QLineEdit* box, bool enabled);

}  // namespace dunefold
