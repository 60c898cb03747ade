#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <string>

#include "common/host.h"
#include "forms/locations_presenter.h"
#include "jobs/tool_paths.h"

class QLabel;
class QLineEdit;

namespace dunefold {

class FileDialogs;
class QtFormView;

// The Locations dialog (dlgLocations): one text box per back-end tool with a browse
// button and a label that tells whether the tool is there, and below them the Jobs box
// (how many units a job runs at once), over LocationsPresenter, which holds its rules.
// Tools are looked up from the program folder with `lookUp`. Constructing it is its load.
// Cancel and the close box close without saving, so the owner unloads it after either.
// Enter is OK; Esc does nothing.
class LocationsDialog final : public QDialog, private LocationsView {
  Q_OBJECT

 public:
  LocationsDialog(QWidget* parent, DialogOwner* owner, std::string formStateFile, Dialect dialect,
                  FileDialogs& fileDialogs, std::string programFolder,
                  ToolLookupFunction lookUp = LookUpTool);
  ~LocationsDialog() override;

  ToolPaths Paths() const;
  unsigned JobCount() const;
  const LocationsPresenter& Presenter() const { return *presenter_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string PathText(Tool tool) const override;
  void SetPathText(Tool tool, const std::string& text) override;
  void ShowToolStatus(Tool tool, const ToolStatus& status) override;
  std::string JobsText() const override;
  void SetJobsText(const std::string& text) override;
  OpenDialogResult AskForToolFile(std::string_view filterText) override;
  void SetAlwaysOnTop(AlwaysOnTop mode) override;
  void Close(DialogEnd end) override;

  FileDialogs& fileDialogs_;
  std::array<QLineEdit*, kToolCount> boxes_{};  // by Tool
  std::array<QLabel*, kToolCount> statuses_{};  // by Tool
  QLineEdit* jobs_ = nullptr;
  std::unique_ptr<QtFormView> formView_;
  std::unique_ptr<LocationsPresenter> presenter_;
};

}  // namespace dunefold
