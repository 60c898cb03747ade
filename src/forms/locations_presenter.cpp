#include "forms/locations_presenter.h"

#include "common/diagnostics.h"
#include "forms/locations_rows.h"
#include "jobs/job_request.h"
#include "settings/form_state.h"
#include "settings/job_settings_model.h"

namespace dunefold {

LocationsPresenter::LocationsPresenter(LocationsView& view, FormView& form,
                                       std::string formStateFile, Dialect dialect,
                                       DialogOwner* owner)
    : view_(view),
      form_(form),
      formStateFile_(std::move(formStateFile)),
      dialect_(dialect),
      owner_(owner) {}

void LocationsPresenter::Load() {
  const ToolPaths defaults = DefaultToolPaths(dialect_);
  for (std::size_t i = 0; i < kToolCount; ++i) {
    const Tool tool = static_cast<Tool>(i);
    view_.SetPathText(tool, defaults[tool]);
  }
  view_.SetJobsText(std::to_string(DefaultJobCount(dialect_)));
  LoadFormState(form_, formStateFile_, FormStateLoad::Restore);
  if (owner_ != nullptr && owner_->OnTopChecked()) view_.SetAlwaysOnTop(AlwaysOnTop::On);
}

ToolPaths LocationsPresenter::Paths() const {
  ToolPaths paths;
  for (std::size_t i = 0; i < kToolCount; ++i) {
    const Tool tool = static_cast<Tool>(i);
    paths[tool] = view_.PathText(tool);
  }
  return paths;
}

unsigned LocationsPresenter::JobCount() const {
  return JobCountFromText(view_.JobsText()).value_or(DefaultJobCount(dialect_));
}

void LocationsPresenter::BrowseClicked(Tool tool) {
  const std::string defaultName = DefaultToolPaths(dialect_)[tool];
  const OpenDialogResult result = view_.AskForToolFile(ToolBrowseFilter(defaultName));
  if (const auto path = BrowsedToolPath(result, StyleOf(dialect_))) view_.SetPathText(tool, *path);
}

void LocationsPresenter::OkClicked() {
  // What is saved is what jobs will use, so the box never keeps a count they ignore.
  view_.SetJobsText(std::to_string(JobCount()));
  // A file that cannot be written keeps its old settings; no message box tells the
  // user, as with every other form state save, but the failure is told.
  ReportIfFailed(SaveFormState(form_, formStateFile_, TextBoxes::Kept),
                 "the Locations dialog's settings were not saved");
  view_.Close(DialogEnd::Accepted);
  if (owner_ != nullptr) owner_->FocusSourceList(FocusWhen::Always);
}

void LocationsPresenter::CancelClicked() {
  view_.Close(DialogEnd::Rejected);
  if (owner_ != nullptr) owner_->FocusSourceList(FocusWhen::Always);
}

}  // namespace dunefold
