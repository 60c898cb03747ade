#include "forms/locations_presenter.h"

#include "common/diagnostics.h"
#include "forms/locations_rows.h"
#include "jobs/job_request.h"
#include "settings/form_state.h"
#include "settings/job_settings_model.h"

namespace dunefold {

namespace {
constexpr std::string_view kFoundOn = "found: ";
}  // namespace

ToolStatus ToolStatusOf(const ToolLookup& lookup) {
  // "found: PATH" is too long for the label; the path goes to its tool tip.
  if (lookup.text.starts_with(kFoundOn))
    return {lookup.found, "found", lookup.text.substr(kFoundOn.size())};
  return {lookup.found, lookup.text, {}};
}

LocationsPresenter::LocationsPresenter(LocationsView& view, FormView& form,
                                       std::string formStateFile, Dialect dialect,
                                       DialogOwner* owner, std::string programFolder,
                                       ToolLookupFunction lookUp)
    : view_(view),
      form_(form),
      formStateFile_(std::move(formStateFile)),
      dialect_(dialect),
      owner_(owner),
      programFolder_(std::move(programFolder)),
      lookUp_(std::move(lookUp)) {}

void LocationsPresenter::Load() {
  loading_ = true;
  const ToolPaths defaults = DefaultToolPaths(dialect_);
  for (std::size_t i = 0; i < kToolCount; ++i) {
    const Tool tool = static_cast<Tool>(i);
    view_.SetPathText(tool, defaults[tool]);
  }
  view_.SetJobsText(std::to_string(DefaultJobCount(dialect_)));
  LoadFormState(form_, formStateFile_, FormStateLoad::Restore);
  loading_ = false;
  for (const Tool tool : kLocationsRows) ShowStatus(tool);
  if (owner_ != nullptr && owner_->OnTopChecked()) view_.SetAlwaysOnTop(AlwaysOnTop::On);
}

void LocationsPresenter::PathEdited(Tool tool) {
  if (!loading_) ShowStatus(tool);
}

void LocationsPresenter::ShowStatus(Tool tool) {
  view_.ShowToolStatus(tool, ToolStatusOf(lookUp_(view_.PathText(tool), dialect_, programFolder_)));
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
  if (const auto path = BrowsedToolPath(result, StyleOf(dialect_))) {
    view_.SetPathText(tool, *path);
    ShowStatus(tool);
  }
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
