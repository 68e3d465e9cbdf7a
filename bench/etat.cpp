// One state of the sample world: its month (production, pay, purchase,
// rating) and its year (budget, regional count, demography, hiring).
#include <benchmark/benchmark.h>

#include "model/etat.h"
#include "model/etat_exemple.h"
#include "model/horloge.h"

namespace {

struct MondeExemple {
  MondeExemple() { CreerEtatsExemple(); }
  ~MondeExemple() { DetruireEtatsExemple(); }
};

}  // namespace

static void BM_EtatMois(benchmark::State& state) {
  MondeExemple monde;
  CEtat& e = *ptEtat[7];
  int mois = 0;
  for (auto _ : state) {
    cHorloge.Mois = mois++ % 12;
    e.RunMois();
    benchmark::DoNotOptimize(e.Compta()->Tresor);
  }
  cHorloge.Mois = 0;
}
BENCHMARK(BM_EtatMois);

static void BM_EtatAn(benchmark::State& state) {
  MondeExemple monde;
  CEtat& e = *ptEtat[7];
  for (auto _ : state) {
    e.Bilan();
    e.RunAn();
    benchmark::DoNotOptimize(e.Gens()->NbPersTot);
  }
}
BENCHMARK(BM_EtatAn);

static void BM_EtatSauveEtRelit(benchmark::State& state) {
  MondeExemple monde;
  CEtat& e = *ptEtat[7];
  CEtat autre(7, 1, nullptr);
  for (auto _ : state) {
    compat::ByteWriter w;
    e.Ecrire(w);
    compat::ByteReader r(w.data().data(), w.size());
    benchmark::DoNotOptimize(autre.Lire(r));
  }
}
BENCHMARK(BM_EtatSauveEtRelit);
