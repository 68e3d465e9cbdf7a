// A small world of 31 fake states for the countries, market and world
// tests: real accounts per state, a population by category and age, and a
// record of the calls the countries and the world make.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "model/banque.h"
#include "model/compta.h"
#include "model/monde_classe.h"
#include "model/pays.h"
#include "model/pays_etats.h"

// Serves every IPaysEtats call from plain per-state arrays that the tests set directly, runs each
// state's real CCompta unless comptaReelle is off, and notes the calls that have effects elsewhere
// as short strings in appels.
struct FakeEtats : IPaysEtats {
  static constexpr int AGES = 100;
  CCompta compta[NB_ETATS];
  double personnes[NB_ETATS] = {};
  float fecondite[NB_ETATS] = {};
  // Head counts indexed by state, category and age; all of the counts come from here, and
  // GetNbGens sums one row of it.
  uint32_t ages[NB_ETATS][NB_CATEGORIES][AGES] = {};
  int premierAge[NB_CATEGORIES] = {};
  int dernierAge[NB_CATEGORIES] = {};
  uint32_t emploi[NB_ETATS][NB_CATEGORIES] = {};
  float rempli[NB_ETATS][NB_CATEGORIES] = {};
  int32_t pollution[NB_ETATS] = {};
  // The second index runs over three construction kinds, which the country reads as its military
  // branches.
  float nbConst[NB_ETATS][3] = {}, efficacite[NB_ETATS][3] = {};
  bool desequilibre[NB_ETATS] = {};
  float attaqueRendue = -1;  // what Attaque returns; -1: the whole force
  // Research status per state and invention, returned as stored by StatutInvention.
  int statut[NB_ETATS][48] = {};
  std::vector<std::string> appels;
  int32_t assassines[NB_ETATS] = {};
  bool comptaReelle = true;  // EtatBilan and EtatRunAn run the accounts

  // Gives category c working ages from 15 + c to 60 + c, so category 2, for example, spans 17 to
  // 62.
  FakeEtats() {
    for (int c = 0; c < NB_CATEGORIES; ++c) {
      premierAge[c] = 15 + c;
      dernierAge[c] = 60 + c;
    }
  }
  void note(const std::string& s) { appels.push_back(s); }

  // Only this accessor checks the state index; out of range it returns null, while the other
  // methods index their arrays directly.
  CCompta* Compta(int e) override { return e >= 0 && e < NB_ETATS ? &compta[e] : nullptr; }
  void EtatBilan(int e) override {
    if (comptaReelle) compta[e].Bilan();
  }
  // Example: 8000 people with fertility 2 give 200 births and about 114.3 deaths, so about 85.7
  // are added; a negative result is held at 0.
  void EtatRunAn(int e) override {
    if (comptaReelle) compta[e].RunAn();
    // A simple year of births and deaths from the fertility.
    double naissances = personnes[e] * fecondite[e] / 80.0;
    double deces = personnes[e] / 70.0;
    double delta = naissances - deces;
    personnes[e] += delta;
    if (personnes[e] < 0) personnes[e] = 0;
  }
  void EtatReset(int e) override { note("Reset" + std::to_string(e)); }
  void EtatGagneEtat(int e) override { note("Gagne" + std::to_string(e)); }
  void EtatDeclarerGuerre(int e, int a) override { note("Guerre" + std::to_string(e) + "/" + std::to_string(a)); }
  void EtatCessezLeFeu(int e, int a) override { note("Paix" + std::to_string(e) + "/" + std::to_string(a)); }
  // Returns the attacking force unchanged unless attaqueRendue was set to a value of 0 or more.
  float EtatAttaque(int, int, float force, int) override { return attaqueRendue < 0 ? force : attaqueRendue; }
  bool EtatIsDesequilibre(int e) override { return desequilibre[e]; }
  int32_t EtatPollutionVilles(int e) override { return pollution[e]; }
  float EtatNbConst(int e, int k) override { return nbConst[e][k]; }
  float EtatEfficaciteConst(int e, int k) override { return efficacite[e][k]; }
  uint32_t EtatEmploi(int e, int c) override { return emploi[e][c]; }
  float EtatEmploiRempli(int e, int c) override { return rempli[e][c]; }
  double Personnes(int e) override { return personnes[e]; }
  void AjouterPersonnes(int e, double n) override { personnes[e] += n; }
  uint32_t GetNbGens(int e, int c) override {
    uint32_t s = 0;
    for (uint32_t v : ages[e][c]) s += v;
    return s;
  }
  float GetFecondite(int e) override { return fecondite[e]; }
  void SetFecondite(int e, float f) override { fecondite[e] = f; }
  void Assassiner(int e, int, int32_t n) override { assassines[e] = n; }  // the last count
  int PremierAge(int, int c) override { return premierAge[c]; }
  int DernierAge(int, int c) override { return dernierAge[c]; }
  uint32_t NbAge(int e, int c, int a) override { return ages[e][c][a]; }
  // The counts are unsigned, so n must not exceed ages[de][c][a].
  void DeplacerAge(int de, int vers, int c, int a, uint32_t n) override {
    ages[de][c][a] -= n;
    ages[vers][c][a] += n;
  }
  void ElectionRunAn(int a) override { note("ElecAn" + std::to_string(a)); }
  void ElectionRunMois(int a) override { note("ElecMois" + std::to_string(a)); }
  void ElectionDecompte(int a, int q, int v) override {
    note("Decompte" + std::to_string(a) + "/" + std::to_string(q) + "=" + std::to_string(v));
  }
  int StatutInvention(int r, int i) override { return statut[r][i]; }
  // No new patent is ever granted.
  int NouveauBrevet(int) override { return -1; }
  // Saving and loading report success without touching the handle.
  int EtatSave(int, HANDLE) override { return 1; }
  int EtatLoad(int, HANDLE) override { return 1; }
  int ElectionSave(int, HANDLE) override { return 1; }
  int ElectionLoad(int, HANDLE) override { return 1; }
  int RechercheSave(int, HANDLE) override { return 1; }
  int RechercheLoad(int, HANDLE) override { return 1; }
};

// Installs the fake states, five countries and a world; clears the shared
// tables and the market's world tables; undoes it all at the end.
struct MondeDeTest {
  FakeEtats etats;
  // Owned here: each country is allocated in the constructor and deleted in the destructor.
  CPays* pays[NB_PAYS];
  CMonde monde;
  // The IPaysEtats that SetPaysEtats returned, restored when the world is torn down.
  IPaysEtats* ancien;

  MondeDeTest() {
    ancien = SetPaysEtats(&etats);
    // Each country is built from its number and from NumEtatPays(p), and is published in the
    // global ptPays.
    for (int p = 0; p < NB_PAYS; ++p) ptPays[p] = pays[p] = new CPays(p, NumEtatPays(p));
    pMonde = &monde;
    ResetTablesMonde();
    // The market's per-country demand and offer tables, and their maximum, start at zero for every
    // test.
    std::memset(tdDemande, 0, sizeof tdDemande);
    std::memset(tdOffre, 0, sizeof tdOffre);
    dMaxDemandeOffre = 0;
    cBanque = CBanque();
  }
  // The countries are deleted and the world's tables cleared before the previous IPaysEtats comes
  // back, so no country outlives the states it points to.
  ~MondeDeTest() {
    for (int p = 0; p < NB_PAYS; ++p) {
      delete pays[p];
      ptPays[p] = nullptr;
    }
    pMonde = nullptr;
    ResetTablesMonde();
    SetPaysEtats(ancien);
  }
};
