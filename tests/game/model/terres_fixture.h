// A small world for the states' land tests: one state (not in ptEtat) on
// a 720 x 360 grid whose cells all belong to it (prairie), type tables the
// test sets, an urban unit without product needs, and plenty of cash.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "etat_fakes.h"
#include "model/economie_types.h"
#include "model/etat.h"
#include "model/etat_terres.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/map.h"
#include "platform/files.h"
#include "platform/tablelong.h"

// Fake world that serves the explo and building type tables from the arrays the tests fill. An
// index outside a table returns false and leaves m untouched. The first int argument is ignored.
struct MondeTerres : FakeMondeEtats {
  SModeleExplo explo[NB_TYPES_EXPLO];
  SModeleBat bat[NB_TYPES_BAT];
  SUniteUrbaine unite;
  bool ModeleExplo(int, int t, SModeleExplo& m) override {
    if (t < 0 || t >= NB_TYPES_EXPLO) return false;
    m = explo[t];
    return true;
  }
  bool ModeleBat(int, int g, SModeleBat& m) override {
    if (g < 0 || g >= NB_TYPES_BAT) return false;
    m = bat[g];
    return true;
  }
  // Returns the same urban unit whatever the state asked for, so every city sees the staffing and
  // weights that SetUp gives it.
  bool UniteUrbaine(int, SUniteUrbaine& u) override {
    u = unite;
    return true;
  }
};

constexpr int SOL_PRAIRIE = 7;
// Packs the state into bits 8 and up and the ground into bits 3 to 7. For example CelluleDe(4, 7)
// gives 0x400 | 0x38 = 0x438. Bits 14-15 stay clear here; Ville sets them.
constexpr uint16_t CelluleDe(int etat, int sol) { return static_cast<uint16_t>((etat << 8) | (sol << 3)); }

struct TerresTest : ::testing::Test {
  static constexpr int S = 4;
  MondeTerres monde;
  FakeHost host;
  // The fakes are swapped in while the members are built, before SetUp runs. monde and host are
  // declared above, so the pointers handed over are already valid. TearDown puts the previous ones
  // back.
  IModelMonde* ancienMonde = SetModelMonde(&monde);
  IModelHost* ancienHost = SetModelHost(&host);
  std::unique_ptr<CEtat> etat;
  std::unique_ptr<CMap> carte;
  // Taken at construction, before SetUp replaces pMap, so TearDown can restore the map that was
  // current before the test.
  CMap* ancienneCarte = pMap;

  void SetUp() override {
    etat = std::make_unique<CEtat>(S, 0, nullptr);
    carte = std::make_unique<CMap>(64, 64);  // no map files: an empty grid
    _pLastError = nullptr;
    ASSERT_NE(carte->pGeo, nullptr);
    // Every cell of the grid is owned by S and has prairie ground, so any kind whose rules allow
    // prairie fits anywhere.
    for (int32_t i = 0; i < MAP_CELLULES; ++i) carte->pGeo[i] = CelluleDe(S, SOL_PRAIRIE);
    for (SNappe& n : carte->tNappe) n = SNappe();
    pMap = carte.get();
    // Only category 0 staffs the urban unit (one person). Every category has weight 1 and salary
    // 2, and there are 1000 available people of category 0.
    for (int c = 0; c < NB_CATEGORIES; ++c) {
      monde.unite.tPersonnel[c] = c == 0 ? 1 : 0;
      monde.unite.tPoids[c] = 1;
      etat->tSalaire[c] = 2;
    }
    etat->Gens()->tCat[0].Disponibles = 1000;
    etat->Compta()->Tresor = 1e9;
    etat->TauxImpot = 0.1f;
    for (int k = 0; k < NB_TYPES_EXPLO; ++k) {
      // Regles is a bitmask of allowed grounds: only the prairie bit is set, for every kind.
      monde.explo[k].Regles = 1u << SOL_PRAIRIE;
      monde.explo[k].Cout = 100;
      monde.explo[k].PersonnelChantier = 10;
      monde.explo[k].AgeRenovation = 20;
    }
    for (int b = 0; b < NB_TYPES_BAT; ++b) {
      monde.bat[b].CoutNiveau = 50;
      monde.bat[b].PersonnelUnite = 5;
    }
    cHorloge.Annee = 2010;
  }
  void TearDown() override {
    pMap = ancienneCarte;
    SetModelMonde(ancienMonde);
    SetModelHost(ancienHost);
  }

  CTableLong& Chantiers() { return *etat->ChantiersT(); }
  // Writes the city record, then sets bits 14-15 of its cell to 0xC000.
  CVille Ville(int32_t p, uint8_t note, uint16_t part) {
    CVille v;
    v.Parcelle = p;
    v.tChiffres[0] = note;
    v.tChiffres[1] = part;
    EcrireVille(*etat->Villes(), v);
    carte->pGeo[p] = static_cast<uint16_t>(carte->pGeo[p] | 0xC000);
    return v;
  }
  // Runs the sites month by month until none is left (at most n months).
  int MoisJusquaFin(int n) {
    int m = 0;
    while (Chantiers().GetCount() > 0 && m < n) {
      etat->RunChantier();
      ++m;
    }
    return m;
  }
  // Counts state S's telex slots that have a nonzero date and the given type.
  int NbTelex(int type) {
    int n = 0;
    for (int s = 0; s < NB_TELEX_ETAT; ++s)
      if (cJournal.Telex(S, s).date && cJournal.Telex(S, s).type == type) ++n;
    return n;
  }
};
