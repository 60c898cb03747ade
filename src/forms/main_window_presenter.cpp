#include "forms/main_window_presenter.h"

#include "forms/job_settings_source.h"
#include "jobs/job_request.h"
#include "settings/job_settings_model.h"

namespace dunefold {

MainWindowPresenter::MainWindowPresenter(MainWindowView& view, JobSettingsSource& jobSettings)
    : view_(view), jobSettings_(jobSettings) {}

void MainWindowPresenter::Loaded() {
  OnTopToggled(view_.OnTopChecked());
  GaplessToggled(view_.GaplessChecked());
  // Reading the tag method loads the tag settings; with no method chosen, auto
  // detection is, and the settings hold it from now on.
  TagSettings tags = jobSettings_.Tags();
  if (const TagMethod method = ChosenOrAuto(tags.method); method != tags.method) {
    tags.method = method;
    jobSettings_.SetTags(tags);
  }
}

void MainWindowPresenter::OutputFolderClicked() {
  if (view_.OutputFolderText() == kOutputFolderPlaceholder) view_.SetOutputFolderText({});
}

void MainWindowPresenter::OutputFolderLeft() {
  if (view_.OutputFolderText().empty())
    view_.SetOutputFolderText(std::string(kOutputFolderPlaceholder));
}

void MainWindowPresenter::GaplessToggled(bool checked) { view_.SetAlbumSeparatorEnabled(checked); }

void MainWindowPresenter::OnTopToggled(bool checked) {
  view_.SetAlwaysOnTop(checked ? AlwaysOnTop::On : AlwaysOnTop::Off);
}

}  // namespace dunefold
