#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <string>

#include "common/host.h"
#include "jobs/tool_paths.h"

class QLineEdit;

namespace dunefold {

class FileDialogs;
class QtFormView;

// The Locations dialog (dlgLocations): one text box per back-end tool with a browse
// button. Its texts are the tool path table every job uses, shown or not.
// Constructing it is its load: each text box starts with its tool's default path and
// takes the text that the last OK saved, when that was not empty. OK saves and closes;
// Cancel and the close box close without saving, so the owner unloads it after either.
// Enter is OK; Esc does nothing.
class LocationsDialog final : public QDialog {
  Q_OBJECT

 public:
  LocationsDialog(QWidget* mainWindow, std::string formStateFile, Dialect dialect,
                  FileDialogs& fileDialogs);
  ~LocationsDialog() override;

  ToolPaths Paths() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Browse(Tool tool);
  void OkClicked();
  void CancelClicked();

  std::string formStateFile_;
  Dialect dialect_;
  FileDialogs& fileDialogs_;
  QWidget* mainWindow_;
  std::array<QLineEdit*, kToolCount> boxes_{};  // by Tool
  std::unique_ptr<QtFormView> formView_;
};

}  // namespace dunefold
