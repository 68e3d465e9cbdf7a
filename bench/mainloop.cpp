// One turn of the game's main loop with nothing to do: no message waiting,
// game time running but less than a tick passed (the keys read for the
// shortcuts, the music fed, the pump polled, the time step).  When a turn
// has nothing to do the loop waits (bench_idle measures how often it
// wakes); what a turn costs counts only while the game is busy.  Goal: a
// turn within 0.1 % of a tick of game time (0.02 % measured: 11 us).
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
  state.counters["tick_share"] = kv::bench::ShareOf(kv::bench::kTick);
}
BENCHMARK(BM_TourBoucleAVide);

KV_GOAL("BM_TourBoucleAVide", "tick_share", kv::bench::Slower, 0.001);
