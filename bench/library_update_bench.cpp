// A library kept up to date: a tree of sources (by default 100,000 in 10,000 folders)
// whose MP3 tree is complete and newer, run again with `dunefold-cli encode --recursive
// --update`. Every output is up to date, so the run plans, checks and ends without
// starting a tool; this prints its wall time and the peak memory of the process. It
// also drops the tree as the window does (sub-folders included): the scan runs on its
// own thread while this one polls it as the window's timer does, and it prints how long
// the reading took, the longest the polling thread was held by one poll (the rows taken
// over at the end included), and how soon a cancel ends a scan. It reports; it decides
// nothing.
//
// Usage: dunefold_library_update_bench [FOLDERS [FILES_PER_FOLDER [RUNS]]]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sources/background_scan.h"
#include "sources/source_list.h"

namespace {

namespace fs = std::filesystem;

struct RunFigures {
  int status = -1;
  double seconds = 0;
  long peakKiB = 0;
};

// Runs dunefold-cli with the arguments, its output to a file, and measures it.
RunFigures RunCli(const std::vector<std::string>& args, const fs::path& log) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(DUNEFOLD_CLI_PATH));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  RunFigures figures;
  std::fflush(nullptr);  // nothing printed so far is printed again by the child
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (std::freopen(log.c_str(), "w", stdout) == nullptr ||
        std::freopen(log.c_str(), "a", stderr) == nullptr)
      ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) return figures;
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  figures.peakKiB = usage.ru_maxrss;
  return figures;
}

void Touch(const fs::path& path, const char* bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The window's drop of the library: polled every 100 ms until its rows join the list.
void MeasureDrop(const fs::path& library) {
  const auto start = std::chrono::steady_clock::now();
  dunefold::BackgroundScan scan({library.string()}, dunefold::NativePathStyle(), {true, false});
  dunefold::SourceList list;
  double longestPoll = 0;
  int polls = 0;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto poll = std::chrono::steady_clock::now();
    ++polls;
    const bool finished = scan.Finished();
    if (finished) {
      auto rows = scan.TakeRows();
      if (rows) list.AppendAll(std::move(*rows));
    } else {
      (void)scan.Found();
    }
    longestPoll = std::max(longestPoll, SecondsSince(poll));
    if (finished) break;
  }
  std::printf(
      "drop with sub-folders: %zu rows in %.2f s off the window's thread, %d polls, "
      "longest poll %.1f ms\n",
      list.Count(), SecondsSince(start), polls, longestPoll * 1000);

  dunefold::BackgroundScan cancelled({library.string()}, dunefold::NativePathStyle(),
                                     {true, false});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto cancel = std::chrono::steady_clock::now();
  const std::size_t found = cancelled.Found();
  cancelled.Cancel();
  while (!cancelled.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::printf("a cancel after 0.2 s (%zu files found) ended the scan in %.1f ms\n", found,
              SecondsSince(cancel) * 1000);
}

}  // namespace

int main(int argc, char** argv) {
  const int folders = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int perFolder = argc > 2 ? std::atoi(argv[2]) : 10;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  if (folders < 1 || perFolder < 1 || runs < 1) {
    std::fprintf(stderr, "usage: %s [FOLDERS [FILES_PER_FOLDER [RUNS]]]\n", argv[0]);
    return 2;
  }
  const fs::path root =
      fs::temp_directory_path() / ("dunefold-library-bench-" + std::to_string(::getpid()));
  const fs::path library = root / "Library";
  const fs::path mp3 = root / "MP3";
  const fs::path program = root / "program";
  fs::create_directories(program);

  // Sources first, then their MP3s, so that every output is newer than its source.
  const auto made = std::chrono::steady_clock::now();
  std::vector<fs::path> outputs;
  outputs.reserve(static_cast<std::size_t>(folders) * static_cast<std::size_t>(perFolder));
  for (int f = 0; f < folders; ++f) {
    const std::string relative =
        "Artist " + std::to_string(f / 10) + "/Album " + std::to_string(f % 10);
    fs::create_directories(library / relative);
    fs::create_directories(mp3 / "Library" / relative);
    for (int i = 0; i < perFolder; ++i) {
      const std::string name = std::to_string(100 + i).substr(1) + " Track";
      Touch(library / relative / (name + ".flac"), "fLaC");
      outputs.push_back(mp3 / "Library" / relative / (name + ".mp3"));
    }
  }
  for (const auto& output : outputs) Touch(output, "ID3");
  const double makeSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - made).count();

  std::printf("library: %zu sources in %d folders (made in %.1f s)\n", outputs.size(), folders,
              makeSeconds);
  std::vector<double> seconds;
  long peakKiB = 0;
  bool ok = true;
  for (int r = 0; r < runs && ok; ++r) {
    const RunFigures figures =
        RunCli({"encode", "--program-folder", program.string(), "--recursive", "--update",
                "--output-folder", mp3.string(), library.string()},
               root / "cli.log");
    seconds.push_back(figures.seconds);
    peakKiB = std::max(peakKiB, figures.peakKiB);
    if (figures.status != 0) {
      std::ifstream log(root / "cli.log");
      std::string line;
      std::fprintf(stderr, "dunefold-cli ended with %d:\n", figures.status);
      for (int n = 0; n < 10 && std::getline(log, line); ++n)
        std::fprintf(stderr, "  %s\n", line.c_str());
      ok = false;
    }
  }
  if (ok) {
    std::ifstream log(root / "cli.log");
    std::string first;
    std::getline(log, first);
    std::sort(seconds.begin(), seconds.end());
    std::printf("--update over the unchanged tree: median %.2f s of %d runs, peak %.0f MB\n",
                seconds[seconds.size() / 2], runs, static_cast<double>(peakKiB) / 1024.0);
    std::printf("it said: %s\n", first.c_str());
  }
  MeasureDrop(library);
  std::error_code ec;
  fs::remove_all(root, ec);
  return ok ? 0 : 1;
}
