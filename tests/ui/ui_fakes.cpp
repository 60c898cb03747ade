/*
 * Test doubles for the main window's platform services: each records who called it and with what,
 * then answers from what the test queued or set. The launcher can also really run a job and wait
 * for it at the end. WindowFixture owns these fakes and a MainWindow built over them in a program
 * folder, and Reopen rebuilds the window over the same ones.
 */
#include "ui_fakes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include "common/process.h"
#include "jobs/tool_paths.h"
#include "support/run_program.h"
#include "ui/source_list_model.h"

namespace dunefold::testing {

OpenDialogResult FakeFileDialogs::ShowOpenDialog(QWidget* owner, std::string_view filterText) {
  owners.push_back(owner);
  openFilters.emplace_back(filterText);
  // With nothing queued, a default-constructed result goes back, which the header treats as a
  // cancel.
  if (openAnswers.empty()) return {};
  OpenDialogResult answer = openAnswers.front();
  openAnswers.pop_front();
  return answer;
}

std::string FakeFileDialogs::BrowseForFolder(QWidget* owner, std::string_view title) {
  owners.push_back(owner);
  browseTitles.emplace_back(title);
  if (folderAnswers.empty()) return {};
  std::string answer = folderAnswers.front();
  folderAnswers.pop_front();
  return answer;
}

MessageAnswer FakeMessageBoxes::Show(QWidget* owner, const MessageBoxContent& content) {
  owners.push_back(owner);
  shown.push_back(content);
  // Only an OK-only box answers Ok; any other set of buttons gets questionAnswer, which is Cancel
  // unless the test changes it.
  return content.buttons == MessageButtons::Ok ? MessageAnswer::Ok : questionAnswer;
}

Status FakeLauncher::Start(const std::string& scriptPath) {
  started.push_back(scriptPath);
  // Without a run log, or when answer holds a failure, the script is only recorded and answer is
  // returned.
  if (runLog.empty() || !answer) return answer;
  const std::vector<std::string> argv = JobWrapperCommand(scriptPath);
  const int pid = StartLogged(argv, runLog, Detached::OwnSession);
  if (pid < 0) return Status::Failure("cannot start " + argv[0]);
  // Kept so the destructor waits for the job before the test ends.
  running.push_back(pid);
  return {};
}

FakeLauncher::~FakeLauncher() {
  for (const long pid : running) WaitForProcess(static_cast<int>(pid));
}

FakeJobSettings::FakeJobSettings() : tools(DefaultToolPaths(NativeDialect())) {}

ToolLookup FindsEveryTool(std::string_view, Dialect, std::string_view) { return {true, "found"}; }

WindowFixture::WindowFixture(std::string folder) {
  // An empty folder means a temporary one that the fixture owns and removes along with itself.
  if (folder.empty()) {
    ownFolder = std::make_unique<TempDir>();
    folder = ownFolder->str();
  }
  programFolder = std::move(folder);
  Make();
}

WindowFixture::~WindowFixture() { window.reset(); }

void WindowFixture::Make() {
  window = std::make_unique<MainWindow>(
      programFolder, MainWindowServices{&fileDialogs, &messages, &launcher, &dialogs, &jobSettings,
                                        &notifier, lookUpTool});
}

void WindowFixture::Close() {
  if (window) window->close();
}

void WindowFixture::Reopen() {
  // Closing first lets the window's closing sequence run before it is destroyed.
  Close();
  window.reset();
  Make();
}

void WindowFixture::Click(const char* name) const {
  auto* button = Find<QAbstractButton>(name);
  if (button == nullptr) {
    // A missing button fails the test but lets it carry on.
    ADD_FAILURE() << "no button " << name;
    return;
  }
  button->click();
}

std::vector<std::string> WindowFixture::Rows() const {
  std::vector<std::string> rows;
  // Folder "/a" and text "x" give the row "/a|x".
  for (const auto& entry : window->Sources().List().Entries())
    rows.push_back(entry.folder + "|" + entry.text);
  return rows;
}

}  // namespace dunefold::testing
