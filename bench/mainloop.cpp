// One turn of the game's main loop with nothing to do: no message waiting,
// game time running but less than a tick passed.
#include "shell/mainloop.h"

#include <benchmark/benchmark.h>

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
