// One state of the sample world: its month (production, pay, purchase,
// rating) and its year (budget, regional count, demography, hiring), and
// its record written and read back beside a memcpy of the same bytes there
// and back.  The sample states are made again (not timed) every ten game
// years, so that the state runs as the sample world has it (a benchmark
// left to run had aged it 49,399 years).  Goals, a few times what was
// measured: the month of all 31 states within 2 % of a tick of game time
// (0.3-0.5 % measured), their year turn within 10 % (2.5 %); their records
// within 40 % of the 2 ms a save may take (16-23 %), and a record within
// 100 x its copy (40-59 x).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "model/etat.h"
#include "model/etat_exemple.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "ratio.h"

namespace {

struct MondeExemple {
  MondeExemple() {
    CreerPaysExemple();
    CreerEtatsExemple();
  }
  ~MondeExemple() {
    DetruireEtatsExemple();
    DetruirePaysExemple();
  }
};

// The bytes of a state's record.
size_t Octets(CEtat& e) {
  compat::ByteWriter w;
  e.EcrireBloc(w);
  return w.size();
}

}  // namespace

namespace {

// f(state 7, step) for each iteration, the sample states made again (not
// timed) every `steps` iterations.
template <class F>
void DepuisLExemple(benchmark::State& state, int steps, F&& f) {
  MondeExemple monde;
  int step = 0;
  for (auto _ : state) {
    if (step == steps) {
      state.PauseTiming();
      CreerEtatsExemple();
      step = 0;
      state.ResumeTiming();
    }
    f(*ptEtat[7], step++);
  }
}

}  // namespace

static void BM_EtatMois(benchmark::State& state) {
  DepuisLExemple(state, 120, [](CEtat& e, int mois) {
    cHorloge.Mois = mois % 12;
    e.RunMois();
    benchmark::DoNotOptimize(e.Compta()->Tresor);
  });
  cHorloge.Mois = 0;
  state.counters["tick_share_all"] = kv::bench::ShareOf(kv::bench::kTick / NB_ETATS);
}
BENCHMARK(BM_EtatMois);

static void BM_EtatAn(benchmark::State& state) {
  DepuisLExemple(state, 10, [](CEtat& e, int) {
    e.Bilan();
    e.RunAn();
    benchmark::DoNotOptimize(e.Gens()->NbPersTot);
  });
  state.counters["tick_share_all"] = kv::bench::ShareOf(kv::bench::kTick / NB_ETATS);
}
BENCHMARK(BM_EtatAn);

static void BM_EtatSauveEtRelit(benchmark::State& state) {
  MondeExemple monde;
  CEtat& e = *ptEtat[7];
  CEtat autre(7, 1, nullptr);
  for (auto _ : state) {
    compat::ByteWriter w;
    e.EcrireBloc(w);
    compat::ByteReader r(w.data().data(), w.size());
    benchmark::DoNotOptimize(autre.LireBloc(r));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Octets(e)));
  state.counters["save_share_all"] = kv::bench::ShareOf(0.002 / NB_ETATS);
}
BENCHMARK(BM_EtatSauveEtRelit);

static void BM_CopieAllerRetour(benchmark::State& state) {
  MondeExemple monde;
  const size_t n = Octets(*ptEtat[7]);
  std::vector<uint8_t> a(n, 7), b(n);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), n);
    benchmark::DoNotOptimize(b.data());
    std::memcpy(a.data(), b.data(), n);
    benchmark::DoNotOptimize(a.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_CopieAllerRetour);

KV_GOAL("BM_EtatMois", "tick_share_all", kv::bench::Slower, 0.02);
KV_GOAL("BM_EtatAn", "tick_share_all", kv::bench::Slower, 0.1);
KV_RATIO("BM_EtatSauveEtRelit", "BM_CopieAllerRetour", kv::bench::Slower, 100);
KV_GOAL("BM_EtatSauveEtRelit", "save_share_all", kv::bench::Slower, 0.4);
