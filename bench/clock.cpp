// The game clock: one game day and one month, with the model's monthly work
// stubbed (the default host and the model calls do nothing).
#include <benchmark/benchmark.h>

#include "model/horloge.h"

static void BM_ClockDay(benchmark::State& state) {
  CHorloge h;
  for (auto _ : state) {
    h.Run(MINUTES_JOUR);
    benchmark::DoNotOptimize(h.Jour);
  }
}
BENCHMARK(BM_ClockDay);

static void BM_ClockMonth(benchmark::State& state) {
  CHorloge h;
  for (auto _ : state) {
    h.Run(MINUTES_MOIS);
    benchmark::DoNotOptimize(h.Jour);
  }
}
BENCHMARK(BM_ClockMonth);
