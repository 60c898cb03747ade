// The source list under load: a dropped folder of 20,000 files and 100,000 rows added
// at once, each into a shown main window, and rows of 100,000 moved by the keys and by
// a drag. Reports time and the process's peak memory (the whole program: Qt, the window
// and the rows).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QEventLoop>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/main_window.h"
#include "ui/source_list_model.h"
#include "ui/source_list_view.h"

namespace {

using namespace dunefold;
namespace fs = std::filesystem;

class NoFileDialogs final : public FileDialogs {
 public:
  OpenDialogResult ShowOpenDialog(QWidget*, std::string_view) override { return {}; }
  std::string BrowseForFolder(QWidget*, std::string_view) override { return {}; }
};
class NoMessages final : public MessageBoxes {
 public:
  MessageAnswer Show(QWidget*, const MessageBoxContent&) override { return MessageAnswer::Cancel; }
};
class NoLauncher final : public Launcher {
 public:
  Status Start(const std::string&) override { return {}; }
};
class DefaultSettings final : public JobSettingsSource {
 public:
  ToolPaths Tools() override { return DefaultToolPaths(NativeDialect()); }
  unsigned JobCount() override { return 1; }
  TagSettings Tags() override { return {}; }
  void SetTags(const TagSettings&) override {}
  void UnloadAll() override {}
};

class NoDialogs final : public DialogOpener {
 public:
  void ShowLocations(QWidget*) override {}
  void ShowTagConfiguration(QWidget*) override {}
  void ShowAbout(QWidget*) override {}
};

// A shown main window over do-nothing services, in a scratch program folder.
struct Window {
  Window() : folder(fs::temp_directory_path() / "dunefold-bench-window") {
    fs::create_directories(folder);
    window = std::make_unique<MainWindow>(
        folder.string(), MainWindowServices{&files, &messages, &launcher, &dialogs, &settings});
    window->show();
    QApplication::processEvents();
    list = window->findChild<SourceListView*>(QStringLiteral("lvMp3"));
  }
  ~Window() {
    window.reset();
    fs::remove_all(folder);
  }
  void Clear() { window->findChild<QAbstractButton*>(QStringLiteral("cmdClear"))->click(); }

  fs::path folder;
  NoFileDialogs files;
  NoMessages messages;
  NoLauncher launcher;
  NoDialogs dialogs;
  DefaultSettings settings;
  std::unique_ptr<MainWindow> window;
  SourceListView* list = nullptr;
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

void BM_DropFolder(benchmark::State& state) {
  const auto files = static_cast<int>(state.range(0));
  const fs::path album = fs::temp_directory_path() / "dunefold-bench-drop";
  fs::remove_all(album);
  fs::create_directories(album);
  const char* extensions[] = {".wav", ".mp3", ".flac", ".ogg", ".txt"};
  // Each file starts as its kind does, so that the look at its first bytes reads them.
  const std::string starts[] = {std::string("RIFF\x24\0\0\0WAVEfmt ", 16),
                                std::string("\xFF\xFB\x90\x00", 4), "fLaC", "OggS", "text"};
  for (int i = 0; i < files; ++i)
    std::ofstream(album / ("Track " + std::to_string(i) + extensions[i % 5]), std::ios::binary)
        << starts[i % 5];

  Window w;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(album.string()))});
  const QPoint at = w.list->viewport()->rect().center();
  for (auto _ : state) {
    // Qt hands a drop to the widget that took the drag when it entered.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.list->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.list->viewport(), &drop);
    // The folder is read, and each file looked at, off the window's thread; its rows
    // come at a poll once all are read.
    while (w.window->ScanningFolders()) QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();  // the list lays out and paints its rows
    state.PauseTiming();
    state.counters["rows"] = static_cast<double>(w.window->Sources().rowCount());
    w.Clear();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = PeakMegabytes();
  fs::remove_all(album);
}
BENCHMARK(BM_DropFolder)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Rows of one album of FLAC tracks.
std::vector<SourceEntry> TrackRows(std::size_t count) {
  std::vector<SourceEntry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    entries.push_back({"Track " + std::to_string(i) + ".flac", "/home/me/rips/Album/"});
  return entries;
}

void BM_AppendRows(benchmark::State& state) {
  const std::vector<SourceEntry> entries = TrackRows(static_cast<std::size_t>(state.range(0)));

  Window w;
  // The window's own model, reached as a view sees it.
  auto* model = qobject_cast<SourceListModel*>(w.list->model());
  for (auto _ : state) {
    model->Append(entries);
    w.list->FitLastColumn();
    QApplication::processEvents();
    state.PauseTiming();
    state.counters["rows"] = static_cast<double>(model->rowCount());
    w.Clear();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_AppendRows)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every tenth row of 100,000 selected, ten thousand runs: Alt+Down moves each one place,
// then a drag takes them all to the top.
void BM_MoveRows(benchmark::State& state) {
  const std::vector<SourceEntry> entries = TrackRows(static_cast<std::size_t>(state.range(0)));

  Window w;
  auto* model = qobject_cast<SourceListModel*>(w.list->model());
  const std::unique_ptr<QMimeData> rows = w.list->DraggedRowsData();
  for (auto _ : state) {
    state.PauseTiming();
    w.Clear();
    model->Append(entries);
    QItemSelection every10th;
    for (int row = 5; row < model->rowCount(); row += 10)
      every10th.select(model->index(row, 0), model->index(row, 0));
    w.list->selectionModel()->select(every10th, QItemSelectionModel::ClearAndSelect);
    QApplication::processEvents();
    state.ResumeTiming();

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QApplication::sendEvent(w.list, &down);
    const QPoint top = w.list->visualRect(model->index(0, 0)).center();
    QDragEnterEvent enter(top, Qt::MoveAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.list->viewport(), &enter);
    QDropEvent drop(top, Qt::MoveAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.list->viewport(), &drop);
    QApplication::processEvents();

    state.PauseTiming();
    if (model->List().At(0).text != "Track 5.flac" || model->List().At(1).text != "Track 15.flac")
      state.SkipWithError("the rows did not move");
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(entries.size());
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_MoveRows)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
