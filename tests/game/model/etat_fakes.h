// A world fake for the states' tests: the recording fake of the model's
// interfaces with law values per state (the sample laws to start with).
#pragma once

#include <memory>

#include "fakes.h"
#include "model/etat.h"
#include "model/etat_exemple.h"

struct FakeMondeEtats : FakeMonde {
  float valeurs[NB_LOIS][NB_ETATS];
  std::vector<int> elections;
  int politiqueRevendicateur = 0, politiqueGouvernement = 0;
  FakeMondeEtats() {
    for (int l = 0; l < NB_LOIS; ++l)
      for (int e = 0; e < NB_ETATS; ++e) valeurs[l][e] = LoiExemple(l).Valeur;
  }
  void Loi(int l, float v) {
    for (int e = 0; e < NB_ETATS; ++e) valeurs[l][e] = v;
  }
  float ValeurLoi(int l, int e) override { return l >= 0 && l < NB_LOIS && e >= 0 && e < NB_ETATS ? valeurs[l][e] : 0; }
  bool LoiEnVigueur(int l, int e) override { return ValeurLoi(l, e) != 0; }
  void ElectionRunMois(int e) override { elections.push_back(e); }
  int PolitiqueRevendicateur(int) override { return politiqueRevendicateur; }
  int PolitiqueGouvernement(int) override { return politiqueGouvernement; }
};

struct AvecEtats {
  FakeMondeEtats monde;
  FakeHost host;
  IModelMonde* ancienMonde;
  IModelHost* ancienHost;
  AvecEtats() : ancienMonde(SetModelMonde(&monde)), ancienHost(SetModelHost(&host)) {}
  ~AvecEtats() {
    DetruireEtatsExemple();
    SetModelMonde(ancienMonde);
    SetModelHost(ancienHost);
  }
};

// A sample state on its own (not in ptEtat).
inline std::unique_ptr<CEtat> EtatExemple(int s) {
  auto e = std::make_unique<CEtat>(s, s < 6 ? 0 : s < 15 ? 1 : s < 20 ? 2 : s < 28 ? 3 : 4, nullptr);
  RemplirEtatExemple(*e);
  return e;
}
