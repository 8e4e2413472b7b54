// A program's start: `gl run trial-balance` on the bench company up to its
// first prompt (the key script is empty, so the program ends there with
// status 3: two process starts, gl and the program), beside `gl --help` (gl
// alone) and `true`, each started the same way in the same iteration.
// Counters: the medians of the three, and how much more than `true` the two
// gl starts take (the goal: at most 5 ms more for `gl run`).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/bench_data.h"

namespace {

namespace fs = std::filesystem;
using gl::bench::ChildRun;

const fs::path& home() {
  return gl::bench::benchHome("startup", fs::path(gl::bench::benchCompany) / "CHART",
                              [](const fs::path& h) {
                                gl::bench::writeBenchChart(h);
                                gl::bench::writeBenchCompany(h);
                              });
}

std::vector<std::string> programArgs() {
  return {"--home", home().string(), "--company", gl::bench::benchCompany,
          "--date", "12/31/26",      "--type",    ""};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_StartUpToTheFirstPrompt(benchmark::State& state) {
  home();
  std::vector<std::string> viaGl = programArgs();
  viaGl.insert(viaGl.begin(), {"run", "trial-balance"});
  std::vector<double> glRun, alone, floor;
  for (auto _ : state) {
    const ChildRun run = gl::bench::runGl(viaGl);
    const ChildRun direct = gl::bench::runGl({"--help"});
    const ChildRun nothing = gl::bench::runExecutable("/bin/true", {});
    // Status 3: the key script ran out at the first prompt.
    if (run.status != 3 || direct.status != 0 || nothing.status != 0) {
      state.SkipWithError("the program did not stop at its first prompt");
      return;
    }
    state.SetIterationTime(run.seconds);
    glRun.push_back(run.seconds * 1e3);
    alone.push_back(direct.seconds * 1e3);
    floor.push_back(nothing.seconds * 1e3);
  }
  state.counters["gl_run_ms"] = median(glRun);
  state.counters["gl_help_ms"] = median(alone);
  state.counters["true_ms"] = median(floor);
  state.counters["gl_run_over_true_ms"] = median(glRun) - median(floor);
  state.counters["gl_help_over_true_ms"] = median(alone) - median(floor);
}

BENCHMARK(BM_StartUpToTheFirstPrompt)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
