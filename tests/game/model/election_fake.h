// A fake of what the elections ask of the world, and a fixture that builds
// the 36 election records and leaves the globals clean.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fakes.h"
#include "model/election.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/journal.h"

struct FakeElectionMonde : IElectionMonde {
  double lignes[NB_ELECTIONS][NB_LIGNES_PROG] = {};
  float rep[NB_ELECTIONS][5] = {};
  int politique[NB_ELECTIONS] = {};
  double poids[NB_ETATS] = {};
  float figure[NB_PAYS] = {};
  uint8_t relation[NB_PAYS][NB_PAYS] = {};

  double Programme(int a, int l) override { return lignes[a][l]; }
  int Politique(int a) override { return politique[a]; }
  float Representativite(int a, int g) override { return rep[a][g]; }
  const char* NomCandidat(int etat, int parti) override {
    static std::string n;
    n = "Cand" + std::to_string(etat) + "-" + std::to_string(parti);
    return n.c_str();
  }
  double PoidsEtat(int e) override { return poids[e]; }
  float FigurePays(int p) override { return figure[p]; }
  uint8_t RelationPays(int p, int v) override { return relation[p][v]; }
};

// The shell's side of an election: the window, the selection level and the
// overlay, recorded.
struct HoteElection : IModelHost {
  SFenetreElection fenetre;  // the election window, new for each test
  SFenetreElection& FenetreElection() override { return fenetre; }
  std::vector<std::string> appels;
  int niveau = 0;
  int32_t flags = 0;
  void EffaceJournal() override { appels.push_back("EffaceJournal"); }
  void CreateElecWin() override { appels.push_back("CreateElecWin"); }
  void SetNiveau(int n) override { niveau = n; appels.push_back("Niveau" + std::to_string(n)); }
  int Niveau() override { return niveau; }
  void ExitDialog(int n) override { appels.push_back("ExitDialog" + std::to_string(n)); }
  void OuvrirTransparence(int p) override { appels.push_back("Transparence" + std::to_string(p)); }
  void Journal(int e) override { appels.push_back("Journal" + std::to_string(e)); }
  void UpdateMap() override { appels.push_back("UpdateMap"); }
  void Update_Dispo_info() override { appels.push_back("Dispo"); }
  void Updateinfo6() override { appels.push_back("info6"); }
  void SetRunFlags(int32_t f) override { flags = f; }
};

struct ElectionTest : ::testing::Test {
  FakeElectionMonde monde;
  HoteElection hote;
  void SetUp() override {
    SetElectionMonde(&monde);
    CreerElections();
    ResetTablesMonde();
    SetModelHost(&hote);
    std::strcpy(PlayerName, "Ysolde Marvan");
    cJournal = CJournal();
  }
  void TearDown() override {
    DetruireElections();
    SetElectionMonde(nullptr);
    SetModelHost(nullptr);
  }
  // The newest telex of a state.
  static const STelex& Dernier(int etat) { return cJournal.Telex(etat, cJournal.Nouveau(etat)); }
};
