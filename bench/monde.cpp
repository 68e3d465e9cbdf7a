// The world's year (market, migrations, countries' years, birth-rate pull,
// war counter) and a 366-day jump of the clock with the world installed:
// on a small in-memory set of states (real accounts, a population
// by category and age), and on the sample world's 31 states.  The world is
// made again (not timed) every ten game years, so that it stays as the
// game has it (a benchmark left to run had turned it thousands of years).
// Goals, a few times what was measured, as shares of a tick of game time:
// the year turn of the small set within 0.5 %, of the sample world within
// 15 %; a day of the clock (a game day lasts 384 ticks) on average within
// 0.002 % of one tick on the small set (0.0004 % measured) and 0.2 % on the
// sample world (0.02 %).
#include <benchmark/benchmark.h>

#include <memory>

#include <compat/crt.h>

#include "model/banque.h"
#include "model/economie_types.h"
#include "model/etat.h"
#include "model/etat_exemple.h"
#include "model/horloge.h"
#include "model/monde_classe.h"
#include "model/pays.h"
#include "ratio.h"

namespace {

struct EtatsBanc : IPaysEtats {
  static constexpr int AGES = 100;
  CCompta compta[NB_ETATS];
  double personnes[NB_ETATS] = {};
  float fecondite[NB_ETATS] = {};
  uint32_t ages[NB_ETATS][NB_CATEGORIES][AGES] = {};

  EtatsBanc() {
    for (int e = 0; e < NB_ETATS; ++e) {
      CCompta& c = compta[e];
      c.Tresor = 1e9;
      for (int g = 0; g < NB_PRODUITS; ++g) {
        c.tProduit[g] = (e * 7 + g * 3) % 11 * 1000.0;
        c.tConsomme[g] = (e * 5 + g * 2) % 13 * 800.0;
        c.tStock[g] = c.tProduit[g];
        c.tDepense[g] = c.tProduit[g] * 2;
      }
      personnes[e] = 2e8;
      fecondite[e] = 2.4f + (e % 4) * 0.2f;
      for (int k = 0; k < NB_CATEGORIES; ++k)
        for (int a = 15; a < 65; ++a) ages[e][k][a] = 1000 + e;
    }
  }
  CCompta* Compta(int e) override { return &compta[e]; }
  void EtatBilan(int e) override { compta[e].Bilan(); }
  void EtatRunAn(int e) override { compta[e].RunAn(); }
  double Personnes(int e) override { return personnes[e]; }
  void AjouterPersonnes(int e, double n) override { personnes[e] += n; }
  uint32_t GetNbGens(int e, int k) override {
    uint32_t s = 0;
    for (uint32_t v : ages[e][k]) s += v;
    return s;
  }
  uint32_t EtatEmploi(int e, int k) override { return 20000 + 1000 * ((e + k) % 5); }
  float EtatEmploiRempli(int e, int) override { return (e % 3) * 0.5f; }
  float GetFecondite(int e) override { return fecondite[e]; }
  void SetFecondite(int e, float f) override { fecondite[e] = f; }
  int PremierAge(int, int) override { return 15; }
  int DernierAge(int, int) override { return 64; }
  uint32_t NbAge(int e, int k, int a) override { return ages[e][k][a]; }
  void DeplacerAge(int de, int vers, int k, int a, uint32_t n) override {
    ages[de][k][a] -= n;
    ages[vers][k][a] += n;
  }
};

struct Monde {
  EtatsBanc etats;
  CMonde monde;
  IPaysEtats* ancien;
  Monde() {
    ancien = SetPaysEtats(&etats);
    for (int p = 0; p < NB_PAYS; ++p) ptPays[p] = new CPays(p, NumEtatPays(p));
    pMonde = &monde;
    compat::rt_srand(1);
  }
  ~Monde() {
    for (CPays*& p : ptPays) {
      delete p;
      p = nullptr;
    }
    pMonde = nullptr;
    SetPaysEtats(ancien);
  }
};

}  // namespace

namespace {

// f(world) for each iteration, the world made again (not timed) every ten.
template <class M, class F>
void DixAns(benchmark::State& state, F&& f) {
  auto m = std::make_unique<M>();
  int ans = 0;
  for (auto _ : state) {
    if (ans == 10) {
      state.PauseTiming();
      m.reset();
      m = std::make_unique<M>();
      ans = 0;
      state.ResumeTiming();
    }
    f(*m);
    ++ans;
  }
}

}  // namespace

static void BM_MondeRunAn(benchmark::State& state) {
  cHorloge.Annee = 2010;
  DixAns<Monde>(state, [](Monde& m) {
    m.monde.RunAn();
    benchmark::DoNotOptimize(m.monde.Population);
  });
  state.counters["tick_share"] = kv::bench::ShareOf(kv::bench::kTick);
}
BENCHMARK(BM_MondeRunAn);

static void BM_HorlogeAnMonde(benchmark::State& state) {
  DixAns<Monde>(state, [](Monde&) {
    CHorloge h;
    h.Run(MINUTES_JOUR * 366);
    benchmark::DoNotOptimize(h.Annee);
  });
  state.counters["day_tick_share"] = kv::bench::ShareOf(366 * kv::bench::kTick);
}
BENCHMARK(BM_HorlogeAnMonde);

namespace {
// The sample world: its states in ptEtat, the countries with the sample
// type records, the world.
struct MondeExemple {
  CMonde monde;
  MondeExemple() {
    CreerPaysExemple();
    CreerEtatsExemple();
    pMonde = &monde;
    compat::rt_srand(1);
  }
  ~MondeExemple() {
    pMonde = nullptr;
    DetruireEtatsExemple();
    DetruirePaysExemple();
  }
};
}  // namespace

static void BM_MondeRunAnExemple(benchmark::State& state) {
  cHorloge.Annee = 2010;
  DixAns<MondeExemple>(state, [](MondeExemple& m) {
    m.monde.RunAn();
    benchmark::DoNotOptimize(m.monde.Population);
  });
  state.counters["tick_share"] = kv::bench::ShareOf(kv::bench::kTick);
}
BENCHMARK(BM_MondeRunAnExemple);

// 366 days of the clock on a fresh sample world each time.
static void BM_HorlogeAnExemple(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto m = std::make_unique<MondeExemple>();
    CHorloge h;
    state.ResumeTiming();
    h.Run(MINUTES_JOUR * 366);
    benchmark::DoNotOptimize(h.Annee);
    state.PauseTiming();
    m.reset();
    state.ResumeTiming();
  }
  state.counters["day_tick_share"] = kv::bench::ShareOf(366 * kv::bench::kTick);
}
BENCHMARK(BM_HorlogeAnExemple)->Unit(benchmark::kMillisecond);

KV_GOAL("BM_MondeRunAn", "tick_share", kv::bench::Slower, 0.005);
KV_GOAL("BM_HorlogeAnMonde", "day_tick_share", kv::bench::Slower, 2e-5);
KV_GOAL("BM_MondeRunAnExemple", "tick_share", kv::bench::Slower, 0.15);
KV_GOAL("BM_HorlogeAnExemple", "day_tick_share", kv::bench::Slower, 0.002);
