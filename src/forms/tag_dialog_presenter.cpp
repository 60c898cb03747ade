#include "forms/tag_dialog_presenter.h"

#include <array>
#include <utility>

#include "common/diagnostics.h"
#include "common/files.h"
#include "common/process.h"
#include "forms/tag_dialog_rules.h"
#include "jobs/job_command.h"
#include "settings/form_state.h"
#include "settings/job_settings_model.h"

namespace dunefold {

TagDialogPresenter::TagDialogPresenter(TagDialogView& view, FormView& form,
                                       std::string formStateFile, TagHelpSetup help,
                                       DialogOwner* owner)
    : view_(view),
      form_(form),
      formStateFile_(std::move(formStateFile)),
      help_(std::move(help)),
      owner_(owner) {}

void TagDialogPresenter::Load() {
  LoadFormState(form_, formStateFile_, FormStateLoad::Restore);
  TagSettings settings = Settings();
  if (settings.method == TagMethod::None) {
    settings.method = ChosenOrAuto(settings.method);
    SetSettings(settings);
  }
  // Not every window system tells of a choice that a restore made.
  MethodChosen(settings.method);
  if (owner_ != nullptr && owner_->OnTopChecked()) view_.SetAlwaysOnTop(AlwaysOnTop::On);
  OtherOptionsClicked();
}

namespace {

// The fields' texts with their controls.
template <typename Settings>
auto TextFields(Settings& s) {
  return std::array{
      std::pair{&kSchemeControl, &s.scheme},  std::pair{&kOtherOptionsControl, &s.otherOptions},
      std::pair{&kArtistControl, &s.artist},  std::pair{&kAlbumControl, &s.album},
      std::pair{&kYearControl, &s.year},      std::pair{&kGenreControl, &s.genre},
      std::pair{&kCommentControl, &s.comment}};
}

}  // namespace

TagSettings TagDialogPresenter::Settings() const {
  TagSettings settings;
  settings.method = TagMethod::None;
  for (const auto& [option, method] : TagMethodOptions())
    if (settings.method == TagMethod::None && view_.IsOn(*option)) settings.method = method;
  settings.otherOptionsWanted = view_.IsOn(kOtherOptionsWantedControl);
  for (const auto& [control, text] : TextFields(settings)) *text = view_.TextOf(*control);
  return settings;
}

void TagDialogPresenter::SetSettings(const TagSettings& settings) {
  // Unchosen first, so that choosing one never meets another still chosen.
  for (const auto& [option, method] : TagMethodOptions())
    if (method != settings.method) view_.SetOn(*option, false);
  for (const auto& [option, method] : TagMethodOptions())
    if (method == settings.method) view_.SetOn(*option, true);
  view_.SetOn(kOtherOptionsWantedControl, settings.otherOptionsWanted);
  for (const auto& [control, text] : TextFields(settings)) view_.SetTextOf(*control, *text);
  MethodChosen(settings.method);
}

void TagDialogPresenter::MethodChosen(TagMethod method) {
  view_.SetSchemeEditable(method == TagMethod::Custom);
}

void TagDialogPresenter::OtherOptionsClicked() {
  view_.SetOptionsEditable(view_.IsOn(kOtherOptionsWantedControl));
}

void TagDialogPresenter::ClearClicked() {
  // The five field texts only; the method, the scheme and the options stay.
  TagSettings settings = Settings();
  settings.album.clear();
  settings.artist.clear();
  settings.year.clear();
  settings.genre.clear();
  settings.comment.clear();
  SetSettings(settings);
}

void TagDialogPresenter::HelpClicked() {
  const std::string tagPath = help_.tagToolPath ? help_.tagToolPath() : std::string();
  const std::string script =
      TagHelpScript(help_.programFolder, tagPath, help_.dialect, help_.pauseWanted);
  const std::string path = TagHelpScriptPath(help_.tempFolder, help_.dialect);
  Status status = help_.tempFolder.empty()
                      ? Status::Failure("The temporary folder could not be found.")
                      : WriteFileAtomically(path, JobScriptBytes(script, help_.dialect));
  // Nothing is started unless the whole script was written: an older file of that
  // name is not ours to run.
  if (status && help_.launcher != nullptr) status = help_.launcher->Start(path);
  if (!status) view_.ShowMessage(status.message());
}

void TagDialogPresenter::OkClicked() {
  const TagSettings settings = Settings();
  if (settings.method == TagMethod::Custom && settings.scheme.empty()) {
    view_.ShowMessage(kCustomSchemeMissing);
    return;
  }
  // As every form state save: a file that cannot be written keeps its old settings, and
  // the failure is told, not shown.
  ReportIfFailed(SaveFormState(form_, formStateFile_, TextBoxes::Kept),
                 "the Tag configuration dialog's settings were not saved");
  view_.Close(DialogEnd::Accepted);
  if (owner_ != nullptr) owner_->FocusSourceList(FocusWhen::OnlyWhenEnabled);
}

void TagDialogPresenter::CancelClicked() {
  view_.Close(DialogEnd::Rejected);
  if (owner_ != nullptr) owner_->FocusSourceList(FocusWhen::OnlyWhenEnabled);
}

}  // namespace dunefold
