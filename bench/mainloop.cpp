// One turn of the game's main loop with nothing to do: no message waiting,
// game time running but less than a tick passed; beside it the bare poll
// for messages such a turn makes (PM_NOYIELD, as the loop's pump: the loop
// waits by itself when a turn had nothing to do, which bench_idle
// measures).  The turn adds at most half to its poll.
#include "shell/mainloop.h"

#include <benchmark/benchmark.h>

#include "ratio.h"
#include "shell/kvapp.h"

static void BM_TourBoucleAVide(benchmark::State& state) {
  bRun = 1;
  RunFlags = 0xFF;
  InitTime();
  for (auto _ : state) {
    // Keep the lap start just behind the counter so that no tick passes.
    QueryPerformanceCounter(&Cpu_Lap);
    benchmark::DoNotOptimize(TourBoucle());
  }
  bRun = 0;
}
BENCHMARK(BM_TourBoucleAVide);

static void BM_PollVide(benchmark::State& state) {
  MSG m;
  for (auto _ : state) benchmark::DoNotOptimize(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD));
}
BENCHMARK(BM_PollVide);

KV_RATIO("BM_TourBoucleAVide", "BM_PollVide", kv::bench::Slower, 1.5);
