// The dated script on the sample world: kinds made available, the rising
// sea's telexes and the flood of 2250 through the clock, the ruin and tax
// tests, the year-2500 endings, the election chart scales, and the shell's
// state after an adviser dialogue.
#include "shell/evenements.h"

#include <compat/bytes.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fenetres_fixture.h"
#include "model/compta.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/gens.h"
#include "model/horloge.h"
#include "model/host.h"
#include "model/journal.h"
#include "model/map.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/pays.h"
#include "platform/files.h"
#include "shell/etat_panneaux.h"
#include "shell/fin_partie.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "testutil.h"

namespace {

// Counts telexes by kind and state, and the newspapers shown at once.
int Telex(int type, int etat) {
  int n = 0;
  for (int s = 0; s < NB_TELEX_ETAT; ++s) {
    const STelex& t = cJournal.Telex(etat, s);
    // A slot counts only when its date is nonzero, so a journal just reset with CJournal() gives 0
    // for every kind and state.
    if (t.date && t.type == type) ++n;
  }
  return n;
}

// Model host for the script tests: run flags and the yearly and monthly events go to the shell's
// own functions, ChooseFli does nothing, and each Journal call is recorded so a test can compare
// which states' newspapers were opened.
struct Hote : IModelHost {
  std::vector<int> journaux;
  int32_t GetRunFlags() override { return RunFlags; }
  void SetRunFlags(int32_t f) override { ::SetRunFlags(f); }
  // Appended in call order and never cleared here; a test that compares the list clears it before
  // each year it runs.
  void Journal(int etat) override { journaux.push_back(etat); }
  void ChooseFli() override {}
  void RunEventAn() override { ::RunEventAn(); }
  int RunEventMois() override { return ::RunEventMois(); }
};

struct Script : ::testing::Test {
  Hote hote;
  IModelHost* ancien = nullptr;
  void SetUp() override {
    // The previous host is kept so TearDown can put it back after DetruireModele.
    ancien = SetModelHost(&hote);
    Remettre();
  }
  // A fresh sample world, within a test too.
  void Remettre() {
    CreerPartieExemple();
    // Each state's journal is emptied, so telex counts start at zero.
    cJournal = CJournal();
    RunFlags = 0;
    bRun = 1;
    // RunFlags is zeroed and then set through SetRunFlags(0xFF); the tests read 0xFF afterwards as
    // "no ending ran".
    SetRunFlags(0xFF);
    std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
    std::memset(tPaysJoueur, 0, sizeof tPaysJoueur);
    // Tax 0.3, no accounting flags and a treasury of 1e6 keep every state clear of both the ruin
    // test and the tax test until a case changes them.
    for (int e = 0; e < NB_ETATS; ++e) {
      ptEtat[e]->TauxImpot = 0.3f;
      ptEtat[e]->Compta()->Flags = 0;
      ptEtat[e]->Compta()->Tresor = 1e6;
    }
  }
  void TearDown() override {
    DetruireModele();
    SetModelHost(ancien);
  }
  // Sits just under the thresholds the later test probes: savings of 10 instead of 9.99, or
  // F_IMPORT without F_SALAIRES, make EtatRuine false.
  static void Ruiner(int e) {
    ptEtat[e]->Compta()->Flags = CCompta::F_IMPORT | CCompta::F_SALAIRES;
    ptEtat[e]->Compta()->Tresor = 9;
    ptEtat[e]->Gens()->Epargne = 9.99;
  }
  static bool Disponible(int pays, int type) {
    return (ptPays[pays]->tTypeExplo[type].Regles & REGLE_DISPONIBLE) != 0;
  }
};

TEST_F(Script, EachDatedKindBecomesAvailableInEveryCountryAndSkipsTheYearsTests) {
  struct Cas {
    int annee, type;
  };
  const Cas cas[] = {{2010, 45}, {2020, 1},  {2031, 17}, {2036, 69}, {2042, 9},  {2045, 5},
                     {2057, 85}, {2063, 101}, {2095, 97}, {2198, 98}, {2221, 99}, {2246, 2},
                     {2247, 2},  {2289, 86}, {2310, 42}, {2344, 55}, {2358, 87}, {2364, 66}};
  // States 3 and 4 are held and ruined, so any year that ran the ruin test would end the game with
  // a ruin telex.
  tEtatJoueur[3] = tEtatJoueur[4] = 1;
  Ruiner(3);
  Ruiner(4);  // would end the game in an ordinary year
  for (const Cas& c : cas) {
    // Clears every dated kind before each year, so the inner loop can require that only this
    // year's kind is on; 2246 and 2247 both open kind 2.
    RetirerTypesDates();
    cHorloge.Annee = c.annee;
    // A dated year returns 1, and RunFlags staying 0xFF with no ruin telex shows the ruin and tax
    // tests were skipped.
    EXPECT_EQ(RunEventAn(), 1) << c.annee;
    for (int p = 0; p < NB_PAYS; ++p) {
      EXPECT_TRUE(Disponible(p, c.type)) << c.annee;
      for (const Cas& autre : cas) {
        if (autre.type == c.type) continue;
        EXPECT_FALSE(Disponible(p, autre.type)) << c.annee << " " << autre.type;
      }
    }
    EXPECT_EQ(RunFlags, 0xFF) << c.annee;
    EXPECT_EQ(Telex(TELEX_RUINE, 3), 0);
  }
  // Other kinds keep their bit.
  EXPECT_TRUE(Disponible(0, 0));
}

TEST_F(Script, RuinAndTaxTestsAtTheEndOfAnOrdinaryYear) {
  struct Cas {
    const char* quoi;
    int ruines;     // held states ruined (3, then 4)
    float impot;    // tax of held state 5
    int annee;
    bool finPartie, impots;
  };
  // Worked cases: one ruined state does not end the game, two do (RF_GAME_OVER); a tax of exactly
  // 0.85 gives nothing and 0.86 gives RF_CREDITS; two ruined states with a tax of 0.9 still give
  // RF_GAME_OVER.
  const Cas cas[] = {
      {"one ruined state alone", 1, 0.3f, 2100, false, false},
      {"two ruined states", 2, 0.3f, 2100, true, false},
      {"two ruined states in a telex year", 2, 0.3f, 2248, true, false},
      {"ruin wins over taxes", 2, 0.9f, 2101, true, false},
      {"a tax of exactly 0.85", 0, 0.85f, 2100, false, false},
      {"a tax above 0.85", 0, 0.86f, 2100, false, true},
      {"a tax above 0.85 in a telex year", 1, 0.9f, 2249, false, true},
  };
  for (const Cas& c : cas) {
    Remettre();
    tEtatJoueur[3] = tEtatJoueur[4] = tEtatJoueur[5] = 1;
    if (c.ruines >= 1) Ruiner(3);
    if (c.ruines >= 2) Ruiner(4);
    ptEtat[5]->TauxImpot = c.impot;
    cHorloge.Annee = c.annee;
    // Ordinary years return 0, unlike the dated years above.
    EXPECT_EQ(RunEventAn(), 0) << c.quoi;
    // The tax end plays its clip and runs the game-over sequence there
    // (its credits; without a window they end at once).
    EXPECT_EQ(RunFlags, c.finPartie ? RF_GAME_OVER : c.impots ? RF_CREDITS : 0xFF) << c.quoi;
    EXPECT_EQ(Telex(TELEX_RUINE, 3), c.finPartie ? 1 : 0) << c.quoi;
    // The month step after an ending also returns 0.
    EXPECT_EQ(RunEventMois(), 0) << c.quoi;
    if (c.finPartie) {
      // Nouveau(3) picks state 3's newest telex; its first text is that state's name.
      const STelex& t = cJournal.Telex(3, cJournal.Nouveau(3));
      EXPECT_STREQ(t.txt[0], ttEtat[3]);
    }
    // Each case destroys its model before Remettre builds the next; the final Remettre leaves a
    // world for the fixture's own TearDown.
    TearDown();
  }
  Remettre();
}

TEST_F(Script, UnheldStatesAreNeverTestedAndSavingsOrCashSaveAState) {
  Ruiner(3);
  // State 4 is ruined but not held, so it never counts; only state 3 is tested.
  Ruiner(4);  // not held
  tEtatJoueur[3] = 1;
  EXPECT_TRUE(EtatRuine(3));
  ptEtat[3]->Gens()->Epargne = 10;
  EXPECT_FALSE(EtatRuine(3));
  Ruiner(3);
  ptEtat[3]->Compta()->Flags = CCompta::F_IMPORT;
  EXPECT_FALSE(EtatRuine(3));
  // With only state 3 ruined, the year ends with RunFlags still 0xFF: one ruined state is not
  // enough.
  cHorloge.Annee = 2100;
  Ruiner(3);
  EXPECT_EQ(RunEventAn(), 0);
  EXPECT_EQ(RunFlags, 0xFF);
}

TEST_F(Script, SeaTelexesGoToHeldStatesAndShowTheDefaultStatesNewspaper) {
  // State 3 is held but gets no newspaper; only the states recorded by Journal, 1 and 7, have one
  // opened.
  tEtatJoueur[3] = tEtatJoueur[1] = tEtatJoueur[7] = 1;  // defaults: 1 (Ardanie), 7 (Valdorie)
  const int kinds[] = {TELEX_EAU_1, TELEX_EAU_2, TELEX_EAU_3};
  const int annees[] = {2246, 2248, 2249};
  for (int i = 0; i < 3; ++i) {
    hote.journaux.clear();
    cHorloge.Annee = annees[i];
    RunEventAn();
    // Each held state gets exactly one telex of that year's kind and unheld states none.
    for (int e = 0; e < NB_ETATS; ++e) EXPECT_EQ(Telex(kinds[i], e), tEtatJoueur[e] ? 1 : 0) << e;
    EXPECT_EQ(hote.journaux, (std::vector<int>{1, 7})) << annees[i];
  }
  // 2246 also makes the nomad city available.
  EXPECT_TRUE(Disponible(0, 2));
}

TEST_F(Script, NoHeldStateNoTelexButTheFloodStill) {
  kvtest::TempDir dir;
  // The map files are read from this folder, so both files of the flooded level are written here.
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", dir.path().c_str());
  std::vector<uint8_t> cellules(MAP_CELLULES * 2, 0), couche(MAP_CELLULES, 7);
  kvtest::write_file(dir / "map2.dat", cellules);
  kvtest::write_file(dir / "couche2_2.dat", couche);
  ASSERT_NE(pMap, nullptr);
  cHorloge.Annee = 2248;
  RunEventAn();
  cHorloge.Annee = ANNEE_CRUE;
  RunEventAn();
  // No state is held, so no journal gains a telex, yet NiveauEaux 1 shows the flooded map was
  // still loaded.
  for (int e = 0; e < NB_ETATS; ++e) EXPECT_EQ(cJournal.Nouveau(e), 0) << e;
  for (int e = 0; e < NB_ETATS; ++e) EXPECT_EQ(Telex(TELEX_RAZ_DE_MAREE, e), 0);
  ASSERT_NE(pMap->pGeo, nullptr);
  EXPECT_EQ(pMap->NiveauEaux, 1);
}

TEST_F(Script, TheFloodOf2250AndItsLossesThroughTheClock) {
  kvtest::TempDir dir;
  std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", dir.path().c_str());
  // A flooded grid where state 3's land is sea.
  std::vector<uint8_t> cellules(MAP_CELLULES * 2), couche(MAP_CELLULES, 2);
  for (int32_t p = 0; p < MAP_CELLULES; ++p)
    compat::store_le16(&cellules[2 * p], static_cast<uint16_t>((((p / MAP_LARGEUR) % 31) << 8) | (1 << 3)));
  // Level 0 uses map.dat and couche2.dat, level 1 map2.dat and couche2_2.dat, so the model starts
  // on level 0 and the flood can switch to level 1.
  for (int niveau = 0; niveau < 2; ++niveau) {
    kvtest::write_file(dir / (niveau ? "map2.dat" : "map.dat"), cellules);
    kvtest::write_file(dir / (niveau ? "couche2_2.dat" : "couche2.dat"), couche);
  }
  DetruireModele();
  CreerPartieExemple(true);
  ASSERT_NE(pMap, nullptr);
  ASSERT_NE(pMap->pGeo, nullptr);
  ASSERT_EQ(pMap->NiveauEaux, 0);
  std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
  tEtatJoueur[1] = tEtatJoueur[3] = 1;
  cHorloge.Annee = 2249;
  // Month 11 is December (January is month 0 in the later cases), so the clock stands on the last
  // day of 2249.
  cHorloge.Mois = 11;
  cHorloge.Jour = 31;
  cJournal = CJournal();
  // 1 January: telex 148 and the flood; 4 January: telex 149.
  cHorloge.Run(3 * MINUTES_JOUR);
  EXPECT_EQ(cHorloge.Jour, 3);
  EXPECT_EQ(pMap->NiveauEaux, 1);
  EXPECT_EQ(Telex(TELEX_RAZ_DE_MAREE, 1), 1);
  EXPECT_EQ(Telex(TELEX_RAZ_DE_MAREE, 3), 1);
  EXPECT_EQ(Telex(TELEX_PERTES, 3), 0);
  cHorloge.Run(MINUTES_JOUR);
  EXPECT_EQ(Telex(TELEX_PERTES, 1), 1);
  EXPECT_EQ(Telex(TELEX_PERTES, 3), 1);
  EXPECT_EQ(Telex(TELEX_PERTES, 0), 0);
  // A further day does not repeat the losses telex.
  cHorloge.Run(MINUTES_JOUR);
  EXPECT_EQ(Telex(TELEX_PERTES, 3), 1);  // once
}

TEST_F(Script, LossesOnlyOnTheFourthOfJanuary2250) {
  tEtatJoueur[2] = 1;
  struct Cas {
    int jour, mois, annee, semaine;
    bool telex;
  };
  // Only the exact date counts: weekday 0 or 6 both send the losses telex, while the year, day or
  // month off by one sends none.
  const Cas cas[] = {{4, 0, 2250, 0, true},  {4, 0, 2250, 6, true}, {4, 0, 2249, 0, false},
                     {3, 0, 2250, 0, false}, {5, 0, 2250, 0, false}, {4, 1, 2250, 0, false}};
  for (const Cas& c : cas) {
    cJournal = CJournal();
    cHorloge.Jour = c.jour;
    cHorloge.Mois = c.mois;
    cHorloge.Annee = c.annee;
    cHorloge.JourSemaine = c.semaine;
    EXPECT_EQ(RunEventMois(), 0);
    EXPECT_EQ(Telex(TELEX_PERTES, 2), c.telex ? 1 : 0) << c.jour << "/" << c.mois << "/" << c.annee;
  }
}

TEST_F(Script, TheYear2500) {
  // Four countries: telex 143 for the first country's default state, game over.
  for (int p = 0; p < 4; ++p) tPaysJoueur[p] = 1;
  tEtatJoueur[1] = tEtatJoueur[8] = 1;
  FirstPaysJoueur = 0;
  cHorloge.Annee = ANNEE_FIN;
  EXPECT_EQ(RunEventAn(), 1);
  EXPECT_EQ(Telex(TELEX_PEUT_MIEUX, 1), 1);
  EXPECT_EQ(hote.journaux, std::vector<int>{1});
  EXPECT_EQ(RunFlags, RF_GAME_OVER);

  // Its default state not held: the lowest held state.
  Remettre();
  tPaysJoueur[0] = 1;
  // Country 0's default state is not held, so the telex goes to state 4, the lower of the held
  // states 4 and 8.
  tEtatJoueur[8] = tEtatJoueur[4] = 1;
  FirstPaysJoueur = 0;
  cHorloge.Annee = ANNEE_FIN;
  RunEventAn();
  EXPECT_EQ(Telex(TELEX_PEUT_MIEUX, 4), 1);
  // Nothing held at all: the first country's default state.
  Remettre();
  FirstPaysJoueur = 2;
  cHorloge.Annee = ANNEE_FIN;
  RunEventAn();
  EXPECT_EQ(Telex(TELEX_PEUT_MIEUX, tNumEtat[2][2]), 1);

  // Five countries: the winning end runs there (every state the player's,
  // the credits), then the main loop is told to end.
  Remettre();
  // Every country held takes the winning branch: RunEventAn still returns 1, but bRun drops to 0
  // and every state is given to the player.
  for (int32_t& p : tPaysJoueur) p = 1;
  cHorloge.Annee = ANNEE_FIN;
  EXPECT_EQ(RunEventAn(), 1);
  EXPECT_EQ(bRun, 0);
  for (int e = 0; e < 33; ++e) EXPECT_EQ(tEtatJoueur[e], 1) << e;
  EXPECT_EQ(RunFlags, RF_CREDITS);
  EXPECT_EQ(RunEventMois(), 0);
  bRun = 1;
}

TEST_F(Script, ElectionChartScales) {
  tEtatJoueur[3] = tEtatJoueur[4] = 1;
  // Not president, the demography scale follows the selected country 1; once president it follows
  // the whole world.
  NumPaysSelect = 1;
  NumEtatSelect = 3;
  bPresident = 0;
  Calc_Elec_Bilan_Max();
  // The pollution scale is a fixed 60000; the money scales are only checked to be at least twice
  // the largest magnitude shown.
  EXPECT_EQ(Elec_Bilan_Pollu_Max, 60000.0);
  EXPECT_DOUBLE_EQ(Elec_Bilan_Demo_Max, static_cast<float>(ptPays[1]->Population) * 2.0);
  EXPECT_GE(Elec_Bilan_Max, 2 * std::fabs(pMonde->GetProductionTotJoueur()));
  EXPECT_GE(Elec_Bilan_Max, 2 * pMonde->GetDetteTotJoueur());
  bPresident = 1;
  Calc_Elec_Bilan_Max();
  EXPECT_DOUBLE_EQ(Elec_Bilan_Demo_Max, pMonde->Population * 2.0);

  bPresident = 0;
  // The programme scales repeat the pattern for the selected state 3, and as president they read
  // country 1's figures instead.
  Calc_Elec_Prog_Max();
  CEtat& e = *ptEtat[3];
  EXPECT_EQ(Elec_Prog_Pollu_Max, 60000.0);
  EXPECT_DOUBLE_EQ(Elec_Prog_Demo_Max, static_cast<double>(ptPays[1]->GetMustPopulation()) * 2.0);
  EXPECT_GE(Elec_Prog_Max, 2 * std::fabs(e.GetElecProductionStart()));
  EXPECT_GE(Elec_Prog_Prod_Max, 2 * std::fabs(e.GetElecProdAgr(0)));
  EXPECT_GE(Elec_Prog_Villes_Max, 2 * e.GetElecSante(0));
  bPresident = 1;
  Calc_Elec_Prog_Max();
  EXPECT_DOUBLE_EQ(Elec_Prog_Demo_Max, pMonde->GetMustPopulation() * 2.0);
  EXPECT_GE(Elec_Prog_Max, 2 * std::fabs(ptPays[1]->GetElecProductionStart()));
}

}  // namespace

namespace {

TEST(EffaceDialogue, AfterADialogueTheOverlayComesBackOnItsPage) {
  AvecFenetres fenetres;
  // Every pressed head and the selected interlocutor are set, so the test can check that
  // EffaceDialogue clears them all.
  for (int32_t& t : Tete_Enfonce) t = 1;
  interlocuteur_selectionne = interlocuteur_selectionne_icone = DialogueTraites = 1;
  ShowWindow(hWndVisio, SW_SHOW);
  // A plain child of the frame becomes hWndDialog, so the test can check that this window is
  // destroyed and a new one takes its place.
  HWND ancien = CreateWindowExA(0, "KvTestFrame", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, hWndApp, nullptr,
                                hInst, nullptr);
  hWndDialog = ancien;
  dial_ouvert = 1;
  // Page 31 is the advisers' page; because the dialogue closes there, the overlay is opened again,
  // which keeps dial_ouvert at 1 with a new hWndDialog.
  NumHWinTrans = 31;
  EffaceDialogue();
  for (int32_t t : Tete_Enfonce) EXPECT_EQ(t, 0);
  EXPECT_EQ(interlocuteur_selectionne, 0);
  EXPECT_EQ(interlocuteur_selectionne_icone, 0);
  EXPECT_EQ(DialogueTraites, 0);
  EXPECT_FALSE(IsWindowVisible(hWndVisio));
  EXPECT_FALSE(IsWindow(ancien));
  // The overlay is shown again on the advisers' page.
  EXPECT_EQ(dial_ouvert, 1);
  EXPECT_EQ(NumHWinTrans, 31);
  EXPECT_NE(hWndDialog, ancien);
}

}  // namespace
