#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "common/host.h"
#include "jobs/tag_settings.h"
#include "ui/caption_room.h"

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
  std::string programFolder;  // the help script changes into it first
  Dialect dialect = NativeDialect();
  bool helpPauseWanted = true;
  std::string tempFolder;  // ends in a separator; the help script is written there
  MessageBoxes* messages = nullptr;
  Launcher* launcher = nullptr;
  std::function<std::string()> tagToolPath;  // read when the help is asked for
};

// The Tag configuration dialog (frmTag): the tag method, the custom scheme, other
// options and the five field texts that every tagged job uses. Constructing it is its
// load: the settings of the last OK come back from the form state file. OK checks the
// custom scheme, saves and closes; Cancel (Esc) and the close box close without saving,
// so the owner unloads it after either. Only its width can be changed.
class TagDialog final : public QDialog {
  Q_OBJECT

 public:
  TagDialog(QWidget* mainWindow, TagDialogContext context);
  ~TagDialog() override;

  TagSettings Settings() const;
  // Puts settings into the controls (the cleaned ones of a job, the default method)
  // without saving them.
  void SetSettings(const TagSettings& settings);
  // The room its captions need in the font it got, measured once when it was made.
  const CaptionNeeds& CaptionWidths() const { return captionNeeds_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void ApplySchemeRule();
  void ApplyOptionsRule();
  void ApplySizeRule();
  void ClearFields();
  void ShowHelp();
  void OkClicked();
  void CancelClicked();

  TagDialogContext context_;
  QWidget* mainWindow_;
  QGroupBox* frame1_ = nullptr;
  QGroupBox* frame2_ = nullptr;
  QRadioButton* optAuto_ = nullptr;
  QRadioButton* optCustom_ = nullptr;
  QRadioButton* optCopyTags_ = nullptr;
  QLineEdit* txtScheme_ = nullptr;
  QCheckBox* chkOpts_ = nullptr;
  QLineEdit* txtOpts_ = nullptr;
  QLineEdit* txtArtist_ = nullptr;
  QLineEdit* txtAlbum_ = nullptr;
  QLineEdit* txtYear_ = nullptr;
  QComboBox* cmbGenre_ = nullptr;
  QLineEdit* txtComment_ = nullptr;
  QPushButton* cmdClear_ = nullptr;
  QPushButton* cmdTagHelp_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  CaptionNeeds captionNeeds_;
  std::unique_ptr<QtFormView> formView_;
};

// Enables a text box on the text background colour, or disables it on the button face
// colour.
void SetTextBoxEnabled(QLineEdit* box, bool enabled);

}  // namespace dunefold
