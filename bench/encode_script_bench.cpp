/*
 * Times BuildEncodeScript on a batch-dialect job of 10,000 or 100,000 entries, reporting the
 * script's size and entries handled per second.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "jobs/job_request.h"

namespace {

using namespace dunefold;

JobRequest MakeRequest(std::size_t entries) {
  JobRequest request;
  request.dialect = Dialect::Batch;
  request.programFolder = "D:\\Apps\\Enc";
  request.switchLine = "-V 2";
  request.outputFolder = "F:\\MP3\\";
  request.tools = DefaultToolPaths(Dialect::Batch);
  request.pauseWanted = true;
  const char* names[] = {"Intro.flac", "Song.wav", "Live.ogg", "Demo.mpc", "Take.wv"};
  request.entries.reserve(entries);
  for (std::size_t i = 0; i < entries; ++i)
    request.entries.push_back({std::to_string(i) + " " + names[i % 5], "E:\\Rips\\Album\\"});
  return request;
}

void BM_BuildEncodeScript(benchmark::State& state) {
  // The request is built once, outside the timed loop, so only script building is measured.
  const JobRequest request = MakeRequest(static_cast<std::size_t>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const JobResult result = BuildEncodeScript(request);
    bytes = result.script.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["script_bytes"] = static_cast<double>(bytes);
  // Counting entries as items gives a rate of entries per second.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildEncodeScript)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
