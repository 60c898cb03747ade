// Wall time of a whole encode job against LAME run by hand: one file after another,
// `xargs -P<cores> lame`, and `dunefold-cli encode --jobs <cores>`, on twelve 30-second
// files of pink noise and on a thousand 0.2-second ones. Prints the figures and checks
// that the job's MP3s are byte for byte those of LAME run by hand with the same
// switches. It reports; it decides nothing.
//
// Usage: dunefold_parallel_bench [RUNS]   (each figure is the median of RUNS, default 5)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSwitches = "-V 2";

struct Set {
  const char* name;
  int files;
  double seconds;
  unsigned jobs;  // 0: every processor
};

bool Run(const std::string& command) {
  const int status = std::system(command.c_str());
  if (status != 0) std::fprintf(stderr, "failed (%d): %s\n", status, command.c_str());
  return status == 0;
}

std::string Quoted(const fs::path& path) {
  std::string out = "'";
  for (char c : path.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Timing {
  std::string prepare;  // runs untimed before each run (it empties the output folder)
  std::string command;
  std::vector<double> seconds;
};

// Runs the commands in turn, `runs` rounds, so that a machine shared with other work
// slows each of them alike; each figure is then the median of its rounds.
bool TimeInTurn(std::vector<Timing*> timings, int runs) {
  for (int i = 0; i < runs; ++i) {
    for (Timing* t : timings) {
      if (!Run(t->prepare)) return false;
      const auto start = std::chrono::steady_clock::now();
      if (!Run(t->command)) return false;
      t->seconds.push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  return true;
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether every MP3 of `made` has the bytes of the one of that name in `reference`.
bool SameMp3s(const fs::path& made, const fs::path& reference, int expected) {
  int compared = 0;
  for (const auto& e : fs::directory_iterator(reference)) {
    if (Bytes(e.path()) != Bytes(made / e.path().filename())) {
      std::printf("  differs: %s\n", e.path().filename().string().c_str());
      return false;
    }
    ++compared;
  }
  return compared == expected;
}

void Measure(const Set& set, const fs::path& root, unsigned cores, int runs) {
  const unsigned jobs = set.jobs == 0 ? cores : set.jobs;
  const fs::path sources = root / set.name / "sources";
  fs::create_directories(sources);
  std::printf("%s: %d files of %.1f s pink noise, LAME %s, %u at a time\n", set.name, set.files,
              set.seconds, kSwitches, jobs);
  // One file made with sox; the others copy it, which is as good for timing.
  const fs::path first = sources / "t0001.wav";
  char synth[64];
  std::snprintf(synth, sizeof synth, " synth %.1f pinknoise", set.seconds);
  if (!Run("sox -n -r 44100 -c 2 -b 16 " + Quoted(first) + synth)) return;
  std::string names;
  for (int i = 2; i <= set.files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "t%04d", i);
    fs::copy_file(first, sources / (std::string(name) + ".wav"),
                  fs::copy_options::overwrite_existing);
  }
  for (int i = 1; i <= set.files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "t%04d\n", i);
    names += name;
  }
  std::ofstream(root / set.name / "names") << names;

  const auto folder = [&](const char* what) { return root / set.name / what; };
  const auto emptied = [&](const fs::path& out) {
    return "rm -rf " + Quoted(out) + " && mkdir -p " + Quoted(out);
  };
  const std::string quiet = " >/dev/null 2>&1";
  const std::string nameList = Quoted(root / set.name / "names");

  const fs::path byHand = folder("one-by-one");
  Timing sequential{emptied(byHand),
                    "while read -r n; do lame " + std::string(kSwitches) + " " + Quoted(sources) +
                        "/$n.wav " + Quoted(byHand) + "/$n.mp3 || exit 1; done < " + nameList +
                        quiet,
                    {}};
  const fs::path xargsOut = folder("xargs");
  Timing xargs{emptied(xargsOut),
               "xargs -P" + std::to_string(jobs) + " -I{} lame " + kSwitches + " " +
                   Quoted(sources) + "/{}.wav " + Quoted(xargsOut) + "/{}.mp3 < " + nameList +
                   quiet,
               {}};
  const fs::path jobOut = folder("dunefold");
  const fs::path program = folder("program");
  fs::create_directories(program);
  Timing job{emptied(jobOut),
             std::string(DUNEFOLD_CLI_PATH) + " encode --program-folder " + Quoted(program) +
                 " --output-folder " + Quoted(jobOut) + " --switches '" + kSwitches + "' --jobs " +
                 std::to_string(jobs) + " " + Quoted(sources) + quiet,
             {}};
  std::vector<Timing*> timings = {&xargs, &job};
  // One after another takes long for a thousand files and is not the yardstick.
  if (set.files <= 100) timings.insert(timings.begin(), &sequential);
  if (!TimeInTurn(timings, runs)) return;

  const double oneByOne = Median(sequential.seconds);
  const double xargsSeconds = Median(xargs.seconds);
  const double jobSeconds = Median(job.seconds);
  if (oneByOne > 0) std::printf("  lame one by one      %8.2f s\n", oneByOne);
  std::printf("  xargs -P%u lame       %8.2f s\n", jobs, xargsSeconds);
  std::printf("  dunefold --jobs %u    %8.2f s\n", jobs, jobSeconds);
  std::printf("  dunefold / xargs     %8.3f\n", jobSeconds / xargsSeconds);
  const bool same = SameMp3s(jobOut, set.files <= 100 ? byHand : xargsOut, set.files);
  std::printf("  MP3s byte-identical to LAME run by hand: %s\n", same ? "yes" : "NO");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const fs::path root = fs::temp_directory_path() / "dunefold-parallel-bench";
  fs::remove_all(root);
  std::printf("%u processors, median of %d runs\n", cores, runs);
  Measure({"long", 12, 30.0, 0}, root, cores, runs);
  Measure({"tiny", 1000, 0.2, 2}, root, cores, runs);
  fs::remove_all(root);
  return 0;
}
