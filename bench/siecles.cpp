// A century of the whole sample game (every model object, the clock's
// days and years, the dated script) at the start of the game and after
// 400 years: the cost of a late year against an early one.
#include <benchmark/benchmark.h>

#include "model/evenements.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/partie.h"
#include "ratio.h"

namespace {

// The script of the world runs as in a long game without a player.
struct HoteScript : IModelHost {
  int32_t flags = 0;
  int32_t GetRunFlags() override { return flags; }
  void SetRunFlags(int32_t f) override { flags = f; }
  void RunEventAn() override { EvenementsDatesAn(cHorloge.Annee); }
  int RunEventMois() override {
    EvenementJour();
    return 0;
  }
};

void Annees(int n) {
  const int32_t fin = cHorloge.Annee + n;
  while (cHorloge.Annee < fin) cHorloge.Run(MINUTES_JOUR);
}

}  // namespace

// Arg: the years lived before the timed century.
static void BM_Siecle(benchmark::State& state) {
  HoteScript hote;
  IModelHost* ancien = SetModelHost(&hote);
  for (auto _ : state) {
    state.PauseTiming();
    CreerPartieExemple();
    Annees(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    Annees(100);
    state.PauseTiming();
    DetruireModele();
    state.ResumeTiming();
  }
  SetModelHost(ancien);
}
BENCHMARK(BM_Siecle)->Arg(0)->Arg(400)->Iterations(1)->Unit(benchmark::kSecond);

KV_RATIO("BM_Siecle/400/iterations:1", "BM_Siecle/0/iterations:1", kv::bench::Slower, 1.2);
