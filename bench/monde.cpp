// The world's year (market, migrations, countries' years, birth-rate pull,
// war counter) and a 366-day jump of the clock with the world installed.
// The states answer through a small in-memory stand-in: real accounts per
// state and a population by category and age.
#include <benchmark/benchmark.h>

#include <compat/crt.h>

#include "model/banque.h"
#include "model/horloge.h"
#include "model/monde_classe.h"
#include "model/pays.h"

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

static void BM_MondeRunAn(benchmark::State& state) {
  Monde m;
  cHorloge.Annee = 2010;
  for (auto _ : state) {
    m.monde.RunAn();
    benchmark::DoNotOptimize(m.monde.Population);
  }
}
BENCHMARK(BM_MondeRunAn);

static void BM_HorlogeAnMonde(benchmark::State& state) {
  Monde m;
  for (auto _ : state) {
    CHorloge h;
    h.Run(MINUTES_JOUR * 366);
    benchmark::DoNotOptimize(h.Annee);
  }
}
BENCHMARK(BM_HorlogeAnMonde);
