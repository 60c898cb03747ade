#include "forms/main_window_presenter.h"

#include "common/host.h"
#include "forms/job_settings_source.h"
#include "jobs/job_request.h"
#include "settings/job_settings_model.h"
#include "sources/folder_scan.h"

namespace dunefold {

namespace {

constexpr std::string_view kBrowseTitle = "Select an output folder";

// The "Add Files" filter, description then pattern.
constexpr std::pair<std::string_view, std::string_view> kAudioFilterPairs[] = {
    {"All supported file types",
     "*.wav; *.mp3; *.ogg; *.mpc; *.mp+; *.aac; *.mp4; *.ape; *.ofr; *.pac; *.shn; *.wv; *.flac"},
    {"WAVE files (*.wav)", "*.wav"},
    {"MP3 files (*.mp3)", "*.mp3"},
    {"Ogg Vorbis files (*.ogg)", "*.ogg"},
    {"AAC files (*.aac)", "*.aac"},
    {"MP4 files (*.mp4)", "*.mp4"},
    {"MusePack files (*.mpc, *.mp+)", "*.mpc; *.mp+"},
    {"FLAC files (*.flac)", "*.flac"},
    {"Monkey's Audio files (*.ape)", "*.ape"},
    {"WavPack files (*.wv)", "*.wv"},
    {"LPAC files (*.pac)", "*.pac"},
    {"Shorten files (*.shn)", "*.shn"},
    {"OptimFrog files (*.ofr)", "*.ofr"},
    {"All files (*.*)", "*.*"},
};

}  // namespace

std::string AudioFileFilter() {
  std::string filter;
  for (const auto& [description, pattern] : kAudioFilterPairs) {
    if (!filter.empty()) filter += '\0';
    filter += description;
    filter += '\0';
    filter += pattern;
  }
  return filter;
}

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

void MainWindowPresenter::BrowseOutputFolderClicked() {
  // A cancel keeps the text.
  const std::string folder = view_.AskForFolder(kBrowseTitle);
  if (!folder.empty()) view_.SetOutputFolderText(folder);
}

void MainWindowPresenter::AddFilesClicked() {
  const OpenDialogResult result = view_.AskForSourceFiles(AudioFileFilter());
  if (!result.Cancelled)
    view_.AppendSources(EntriesFromDialog(result.FileNames, result.Folder, NativePathStyle()));
  view_.FitLastColumn();
  view_.SetCurrentRowSelected(false);
}

void MainWindowPresenter::RemoveClicked() {
  view_.RemoveSelectedSources();
  view_.SetCurrentRowSelected(true);
  view_.FitLastColumn();
}

void MainWindowPresenter::ClearClicked() {
  view_.ClearSources();
  view_.FitLastColumn();
}

void MainWindowPresenter::AlbumSeparatorClicked() {
  if (!view_.AppendAlbumSeparator()) return;
  view_.FitLastColumn();
  view_.SetCurrentRowSelected(false);
}

void MainWindowPresenter::Dropped(const std::vector<std::string>& paths) {
  view_.AppendSources(AddDroppedItems(paths, NativePathStyle()));
  view_.FitLastColumn();
}

}  // namespace dunefold
