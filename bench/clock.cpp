// The game clock: one game day and one month, with the model's monthly work
// stubbed (the default host and the model calls do nothing), beside the
// least a day asks of it: its text written once.  A game day lasts 384
// ticks; the clock's own work for a day stays within 1 % of one tick.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "model/horloge.h"
#include "ratio.h"

static void BM_ClockDay(benchmark::State& state) {
  CHorloge h;
  for (auto _ : state) {
    h.Run(MINUTES_JOUR);
    benchmark::DoNotOptimize(h.Jour);
  }
  state.counters["tick_share"] = kv::bench::ShareOf(kv::bench::kTick);
}
BENCHMARK(BM_ClockDay);

static void BM_DayText(benchmark::State& state) {
  int jour = 0;
  for (auto _ : state) {
    char txt[16];
    std::snprintf(txt, sizeof txt, "%s %d", ttJour[jour % 7], jour % 31 + 1);
    benchmark::DoNotOptimize(txt);
    ++jour;
  }
}
BENCHMARK(BM_DayText);

static void BM_ClockMonth(benchmark::State& state) {
  CHorloge h;
  for (auto _ : state) {
    h.Run(MINUTES_MOIS);
    benchmark::DoNotOptimize(h.Jour);
  }
}
BENCHMARK(BM_ClockMonth);

KV_RATIO("BM_ClockDay", "BM_DayText", kv::bench::Slower, 2.0);
KV_GOAL("BM_ClockDay", "tick_share", kv::bench::Slower, 0.01);
