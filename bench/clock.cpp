// The game clock: one game day and one month, with the model's monthly work
// stubbed (the default host and the model calls do nothing), beside the
// least a day asks of it: its text written once.  The clock runs from the
// game's first year and starts again before it passes 2500, its last.  A
// game day lasts 384 ticks; the clock's own work for a day (0.9-1.8e-6 of a
// tick measured) stays within 1e-5 of one tick, and within 3 x writing its
// text (1.2-2.0 x measured); a month in one step (2.6e-5 of a tick) within
// 1e-4.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "model/horloge.h"
#include "ratio.h"

namespace {

// Runs `minutes` at a time from a new clock, made again (not timed) when
// the next step would pass 2500.
void Horloge(benchmark::State& state, int32_t minutes) {
  CHorloge h;
  for (auto _ : state) {
    if (h.Annee == 2499 && h.Mois == 11) {
      state.PauseTiming();
      h = CHorloge();
      state.ResumeTiming();
    }
    h.Run(minutes);
    benchmark::DoNotOptimize(h.Jour);
  }
}

}  // namespace

static void BM_ClockDay(benchmark::State& state) {
  Horloge(state, MINUTES_JOUR);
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
  Horloge(state, MINUTES_MOIS);
  state.counters["tick_share"] = kv::bench::ShareOf(kv::bench::kTick);
}
BENCHMARK(BM_ClockMonth);

KV_RATIO("BM_ClockDay", "BM_DayText", kv::bench::Slower, 3.0);
KV_GOAL("BM_ClockDay", "tick_share", kv::bench::Slower, 1e-5);
KV_GOAL("BM_ClockMonth", "tick_share", kv::bench::Slower, 1e-4);
