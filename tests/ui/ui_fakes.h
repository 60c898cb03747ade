#pragma once

#include <QString>
#include <QWidget>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/process.h"
#include "forms/job_settings_source.h"
#include "support/temp_folder.h"
#include "ui/main_window.h"
#include "ui/platform_services.h"

namespace dunefold::testing {

// Hands out the answers a test queued and records what was asked.
class FakeFileDialogs final : public FileDialogs {
 public:
  OpenDialogResult ShowOpenDialog(QWidget* owner, std::string_view filterText) override;
  std::string BrowseForFolder(QWidget* owner, std::string_view title) override;

  std::deque<OpenDialogResult> openAnswers;  // a cancel when none is left
  std::deque<std::string> folderAnswers;     // empty (a cancel) when none is left
  std::vector<std::string> openFilters;
  std::vector<std::string> browseTitles;
  std::vector<QWidget*> owners;
};

class FakeMessageBoxes final : public MessageBoxes {
 public:
  MessageAnswer Show(QWidget* owner, const MessageBoxContent& content) override;

  std::vector<MessageBoxContent> shown;
  // What a question box answers (an OK box always answers Ok).
  MessageAnswer questionAnswer = MessageAnswer::Cancel;
  std::vector<QWidget*> owners;
};

class FakeLauncher final : public Launcher {
 public:
  ~FakeLauncher() override;
  Status Start(const std::string& scriptPath) override;

  std::vector<std::string> started;
  Status answer;
  // When set, the job really runs, as a terminal would run it (in a session of its own,
  // with nothing to read), its output going to this file.
  std::string runLog;
  std::vector<long> running;  // the processes of jobs that really run, waited for at the end
};

class FakeDialogOpener final : public DialogOpener {
 public:
  void ShowLocations(QWidget*) override { opened.push_back("Locations"); }
  void ShowTagConfiguration(QWidget*) override { opened.push_back("Tag configuration"); }
  void ShowAbout(QWidget*) override { opened.push_back("About"); }

  std::vector<std::string> opened;
};

// Settings held in memory; what the window writes back is kept and counted.
class FakeJobSettings final : public JobSettingsSource {
 public:
  FakeJobSettings();
  ToolPaths Tools() override { return tools; }
  unsigned JobCount() override { return jobs; }
  TagSettings Tags() override { return tags; }
  void SetTags(const TagSettings& t) override {
    tags = t;
    ++setTagsCalls;
  }
  void UnloadAll() override { ++unloadCalls; }

  ToolPaths tools;
  unsigned jobs = 1;
  TagSettings tags;
  int setTagsCalls = 0;
  int unloadCalls = 0;
};

class FakeNotifier final : public DesktopNotifier {
 public:
  void Notify(const std::string& title, const std::string& text) override {
    shown.push_back(title + ": " + text);
  }
  std::vector<std::string> shown;
};

// A tool lookup that finds every tool, for windows whose jobs never run their tools.
ToolLookup FindsEveryTool(std::string_view path, Dialect dialect, std::string_view programFolder);

// A main window over fakes, in a program folder of its own (or a given one); its jobs
// find every tool unless a test gives it another lookup (and reopens it).
struct WindowFixture {
  explicit WindowFixture(std::string folder = {});
  ~WindowFixture();
  // Closes the window as the user does (its closing sequence runs) and makes a new one
  // over the same program folder and fakes.
  void Reopen();
  void Close();

  template <typename T = QWidget>
  T* Find(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  // Clicks a button by its control name.
  void Click(const char* name) const;
  // The texts and folders of the rows, "folder|text" each.
  std::vector<std::string> Rows() const;

  std::unique_ptr<TempDir> ownFolder;
  std::string programFolder;
  FakeFileDialogs fileDialogs;
  FakeMessageBoxes messages;
  FakeLauncher launcher;
  FakeDialogOpener dialogs;
  FakeJobSettings jobSettings;
  FakeNotifier notifier;
  ToolLookupFunction lookUpTool = FindsEveryTool;
  std::unique_ptr<MainWindow> window;

 private:
  void Make();
};

}  // namespace dunefold::testing
