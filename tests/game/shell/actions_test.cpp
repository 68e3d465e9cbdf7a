// The button actions on the sample start state (the game built on the
// sample disc, without windows): the saved-game list and its names, the
// confirmations, starting and restarting, time and the gauges, elections,
// treaties, options; the navigation's page stack, themes and levels with a
// recorder of the refreshers.
#include <compat/testing.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/election.h"
#include "model/etat.h"
#include "model/etat_terres.h"
#include "model/horloge.h"
#include "model/lois.h"
#include "model/map.h"
#include "model/parcelle.h"
#include "model/terre.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/presidence.h"
#include "model/sauvegarde.h"
#include "platform/files.h"
#include "platform/tablelong.h"
#include "shell/actions.h"
#include "shell/actions_jeu.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/codes_liaison.h"
#include "shell/etat_panneaux.h"
#include "shell/fin_partie.h"
#include "shell/globals.h"
#include "shell/jeu.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/liaison.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/rafraichir.h"
#include "shell/popup.h"
#include "shell/windows.h"
#include "fenetres_fixture.h"
#include "testutil.h"

namespace {

std::vector<std::string> g_appels;
void Noter(const char* nom) { g_appels.push_back(nom); }
bool Appele(const char* nom) {
  for (const std::string& a : g_appels)
    if (a == nom) return true;
  return false;
}

class Actions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new kvtest::TempDir("kvactions");
    ASSERT_TRUE(kvtest::sample_disc(*dir / "disc", *dir / "install"));
  }
  static void TearDownTestSuite() { delete dir; }
  void SetUp() override {
    std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", (*dir / "disc").c_str());
    std::snprintf(_txtExtDUR, sizeof _txtExtDUR, "%s/", (*dir / "install").c_str());
    std::filesystem::remove_all(*dir / "install/saves");
    std::filesystem::create_directories(*dir / "install/saves");
    HRes = 1024, VRes = 768;
    SetLayout(ComputeLayout(HRes, VRes));
    InstallerHoteModele();
    ASSERT_EQ(InitGame(), 1);
    ::InitTableSave();
    DepartJeuEnCours = 0;
    RunFlags = 0xFF;
    compat::testing::clear_message_boxes();
    g_appels.clear();
    SetObservateurRafraichir(Noter);
    SetLecteurRvf([](const char*) {});  // clips end at once
  }
  void TearDown() override {
    SetObservateurRafraichir(nullptr);
    SetLecteurRvf(nullptr);
    FreeGame();
    RunFlags = 0;
  }
  static kvtest::TempDir* dir;
};
kvtest::TempDir* Actions::dir = nullptr;

TEST_F(Actions, EveryEntryOfTheTableHasItsHandler) {
  for (int i = 0; i < kNbActions; ++i) EXPECT_NE(Exec[i], &ActionNulle) << NomAction(i);
  EXPECT_EQ(ExecAction(static_cast<uint16_t>(48 << 8)), 0);  // past the table: nothing
  EXPECT_EQ(ExecAction(static_cast<uint16_t>(kActionInerte | (A_Options << 8))), 0);
}

TEST_F(Actions, SaveNamesStayInTheSavesFolder) {
  const struct {
    const char* nom;
    bool accepte;
  } cas[] = {
      {"PARTIE", true},  {"Ma partie", true}, {"\xC9t\xE9 2001", true}, {"", false},     {"   ", false},
      {"..", false},     {"a..b", false},     {"../x", false},          {"a/b", false},  {"a\\b", false},
      {"c:x", false},    {"a\tb", false},     {"a\nb", false},          {"ABCDEFGHIJK", false},
  };
  for (auto c : cas) EXPECT_EQ(*RefusNomSauvegarde(c.nom) == 0, c.accepte) << c.nom;
  // A refused name writes nothing and tells why.
  EXPECT_EQ(Sauver("../x"), 0);
  EXPECT_TRUE(std::filesystem::is_empty(*dir / "install/saves"));
  ASSERT_EQ(compat::testing::message_boxes().size(), 1u);
  EXPECT_TRUE(TableSave.Vide);
}

TEST_F(Actions, SavedGamesAreListedInOrderOnlyOnceWritten) {
  EXPECT_TRUE(TableSave.Vide);
  EXPECT_EQ(C_moins(0), 0);  // no saved game: the load field does nothing
  EXPECT_EQ(C_plus(0), 0);
  EXPECT_EQ(C_insert(0), 0);
  ASSERT_EQ(Sauver("a"), 1);
  EXPECT_FALSE(TableSave.Vide);
  EXPECT_STREQ(txtNomLoad, "a");  // the first save shows in the load field
  ASSERT_EQ(Sauver("c"), 1);
  ASSERT_EQ(Sauver("b"), 1);
  ASSERT_EQ(TableSave.Noms, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(index_ecriture, 1);
  EXPECT_STREQ(txtNomSave, "b");
  // The same name again replaces its file and adds no entry.
  ASSERT_EQ(Sauver("a"), 1);
  EXPECT_EQ(TableSave.Noms.size(), 3u);
  // The save arrows go round the list.
  index_ecriture = 2;
  S_plus(0);
  EXPECT_STREQ(txtNomSave, "a");
  S_moins(0);
  EXPECT_STREQ(txtNomSave, "c");
  // A save that cannot be written leaves the list and the old files, and
  // says why in one message.
  std::filesystem::remove_all(*dir / "install/saves");
  kvtest::write_file(*dir / "install/saves", std::string("pas un dossier"));
  compat::testing::clear_message_boxes();
  EXPECT_EQ(Sauver("d"), 0);
  EXPECT_EQ(TableSave.Noms.size(), 3u);
  ASSERT_EQ(compat::testing::message_boxes().size(), 1u);
  EXPECT_EQ(compat::testing::message_boxes()[0].caption, "Kalvenor: ERREUR!");
  EXPECT_EQ(compat::testing::message_boxes()[0].text,
            "Impossible de créer " + (*dir / "install/saves/d.sav") + " : le dossier est introuvable.");
  std::filesystem::remove(*dir / "install/saves");
}

// The saves folder missing from the install folder is made by the listing,
// and again by a save when it went meanwhile.
TEST_F(Actions, AMissingSavesFolderIsMade) {
  std::filesystem::remove_all(*dir / "install/saves");
  ::InitTableSave();
  EXPECT_TRUE(std::filesystem::is_directory(*dir / "install/saves"));
  std::filesystem::remove_all(*dir / "install/saves");
  ASSERT_EQ(Sauver("PARTIE"), 1);
  EXPECT_TRUE(kvtest::file_exists(*dir / "install/saves/PARTIE.sav"));
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

// The fields show the newest save and stand on its entry, whatever its
// place in the list: the save the load field shows is the one read.
TEST_F(Actions, TheLoadFieldReadsTheSaveItShows) {
  const auto t0 = std::filesystem::file_time_type::clock::now();
  for (int annee : {2003, 2001}) {  // BILAN the newer, sorted after AVANT
    cHorloge.Annee = annee;
    const std::string nom = annee == 2001 ? "AVANT" : "BILAN";
    ASSERT_TRUE(SaveGame(CheminSave(nom.c_str()).c_str()));
    std::filesystem::last_write_time(*dir / ("install/saves/" + nom + ".sav"),
                                     t0 - std::chrono::hours(annee == 2001 ? 2 : 1));
  }
  cHorloge.Annee = 2000;
  ::InitTableSave();
  ASSERT_EQ(TableSave.Noms, (std::vector<std::string>{"AVANT", "BILAN"}));
  EXPECT_STREQ(txtNomLoad, "BILAN");
  EXPECT_STREQ(txtNomSave, "BILAN");
  Confirmer(2);
  Valider(0);
  EXPECT_EQ(cHorloge.Annee, 2003);
  // A load leaves the save field on its own entry.
  C_moins(0);
  EXPECT_STREQ(txtNomLoad, "AVANT");
  Confirmer(2);
  Valider(0);
  EXPECT_EQ(cHorloge.Annee, 2001);
  EXPECT_STREQ(txtNomSave, "BILAN");
  EXPECT_EQ(index_ecriture, 1);
}

// Saving under a typed name that a saved game has in another case, or
// that another program saved since the list was made, replaces a game the
// list does not show under that name: the question says so, and the list
// keeps one entry under the file's name.  A name the list shows as typed,
// or an entry picked with the arrows, asks the plain question.
TEST_F(Actions, ReplacingASavedGameIsAskedWhereTheListDoesNotShowIt) {
  ASSERT_TRUE(SaveGame(CheminSave("partie").c_str()));
  ASSERT_TRUE(SaveGame(CheminSave("LISTEE").c_str()));
  ::InitTableSave();
  ASSERT_TRUE(SaveGame(CheminSave("autre").c_str()));  // by another program
  const struct {
    const char* tape;
    const char* question;
  } cas[] = {{"PARTIE", "Remplacer cette partie ?"},
             {"AUTRE", "Remplacer cette partie ?"},
             {"LISTEE", "Voulez-vous SAUVER ?"},
             {"NOUVELLE", "Voulez-vous SAUVER ?"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tape);
    std::snprintf(txtNomSave, sizeof txtNomSave, "%s", c.tape);  // as S_insert leaves it
    NewSave = 1;
    Confirmer(1);
    EXPECT_STREQ(txtConfirmation, c.question);
    Valider(0);
  }
  EXPECT_EQ(TableSave.Noms, (std::vector<std::string>{"LISTEE", "NOUVELLE", "autre", "partie"}));
  std::vector<std::string> fichiers;
  for (const auto& e : std::filesystem::directory_iterator(*dir / "install/saves"))
    fichiers.push_back(e.path().filename().string());
  std::sort(fichiers.begin(), fichiers.end());
  EXPECT_EQ(fichiers, (std::vector<std::string>{"LISTEE.sav", "NOUVELLE.sav", "autre.sav", "partie.sav"}));
  index_ecriture = 2;
  S_plus(0);
  EXPECT_STREQ(txtNomSave, "partie");
  Confirmer(1);
  EXPECT_STREQ(txtConfirmation, "Voulez-vous SAUVER ?");
  Annuler(0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
}

TEST_F(Actions, AFailedLoadChangesNothingAndStopsTheCommand) {
  ASSERT_EQ(Sauver("bon"), 1);
  kvtest::write_file(*dir / "install/saves/casse.sav", std::string("Fichier de donn\xE9" "es Kalvenor.\r\nVersion 1.00 16/11/97\r\n"));
  ::InitTableSave();
  ASSERT_EQ(TableSave.Noms.size(), 2u);
  index_lecture = 1;  // "casse"
  const int annee = cHorloge.Annee;
  DepartJeuEnCours = 1;
  InventionSelect = 7;
  Confirmer(2);
  EXPECT_EQ(FlgConfirmation, 2);
  Valider(0);
  EXPECT_EQ(FlgConfirmation, 0);
  EXPECT_EQ(DepartJeuEnCours, 1);  // the start pages stay: nothing was loaded
  EXPECT_EQ(cHorloge.Annee, annee);
  EXPECT_EQ(InventionSelect, 7);
  ASSERT_FALSE(compat::testing::message_boxes().empty());
  // A good load forgets what was chosen in the game before.
  index_lecture = 0;
  Valider(2);
  EXPECT_EQ(DepartJeuEnCours, 0);
  EXPECT_EQ(InventionSelect, AUCUNE_INVENTION);
  EXPECT_EQ(iso_select, 0);
}

TEST_F(Actions, ConfirmationsHoldTheirWholeText) {
  const char* const textes[] = {"Voulez-vous SAUVER ?", "Voulez-vous CHARGER ?", "Voulez-vous QUITTER ?",
                                "Voulez-vous REJOUER ?"};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(Confirmer(n), 1);
    EXPECT_STREQ(txtConfirmation, textes[n - 1]);
    EXPECT_EQ(FlgConfirmation, n);
  }
  EXPECT_EQ(Confirmer(9), 0);
  ASSERT_EQ(Sauver("vieux"), 1);
  std::snprintf(txtNomSave, sizeof txtNomSave, "tape");
  NewSave = 1;
  Confirmer(1);
  EXPECT_STREQ(txtConfirmation, "Voulez-vous SAUVER ?");
  // Cancelling a save puts the listed name back.
  Annuler(0);
  EXPECT_STREQ(txtNomSave, "vieux");
  EXPECT_EQ(FlgConfirmation, 0);
  EXPECT_EQ(NewSave, 0);
}

// On the start pages the world is the blank start state: "Sauver" asks
// nothing and writes nothing, so the newest save the field shows stays.
TEST_F(Actions, NothingIsSavedFromTheStartPages) {
  cHorloge.Annee = 2042;
  ASSERT_EQ(Sauver("PARTIE"), 1);
  cHorloge.Annee = 2000;
  DepartJeuEnCours = 1;
  EXPECT_STREQ(txtNomSave, "PARTIE");
  EXPECT_EQ(S_insert(0), 0);
  EXPECT_EQ(Confirmer(1), 0);
  EXPECT_EQ(FlgConfirmation, 0);
  Valider(0);
  DepartJeuEnCours = 0;
  Confirmer(2);
  Valider(0);
  EXPECT_EQ(cHorloge.Annee, 2042);
  EXPECT_EQ(TableSave.Noms, (std::vector<std::string>{"PARTIE"}));
}

TEST_F(Actions, StartingAGameNeedsANameThenPlacesThePlayer) {
  DepartJeuEnCours = 1;
  txtNomJoueur[0] = 0;
  EXPECT_EQ(BoutonsDepartJeu(3), 0);
  EXPECT_EQ(SelectDepartJeu, 3);
  EXPECT_EQ(NumHWinTrans, 4);
  EXPECT_EQ(BoutonsDepartJeu(200), 0);  // no name: nothing
  EXPECT_EQ(DepartJeuEnCours, 1);
  std::snprintf(txtNomJoueur, sizeof txtNomJoueur, "JEAN");
  BoutonsDepartJeu(200);
  EXPECT_EQ(DepartJeuEnCours, 0);
  EXPECT_STREQ(PlayerName, "JEAN");
  EXPECT_EQ(txtNomJoueur[0], 0);
  EXPECT_EQ(tEtatJoueur[21], 1);
  EXPECT_EQ(NumEtatSelect, 21);
  EXPECT_EQ(NumPaysSelect, 3);
  EXPECT_EQ(Niveau, 2);
  EXPECT_EQ(tEspions[3][0], 1);
  EXPECT_EQ(tEspions[0][0], 0);
  // Restarting goes back to the start pages with the name in its field,
  // also after game over: the election window takes the modal flags.
  RunFlags = RF_GAME_OVER;
  Rejouer();
  EXPECT_EQ(DepartJeuEnCours, 1);
  EXPECT_STREQ(txtNomJoueur, "JEAN");
  EXPECT_EQ(tEtatJoueur[21], 0);
  EXPECT_EQ(NumHWinTrans, 2);
  EXPECT_EQ(RunFlags, RF_MODAL);
  EXPECT_EQ(dial_ouvert, 1);
}

// With nothing chosen yet, the keys F6 to F8 from the world (F5) go to the
// player's own state: after a start from each country, and after a load
// that follows a look at another country.
TEST_F(Actions, FromTheWorldTheLevelKeysGoToThePlayersStateAfterAStartOrALoad) {
  ASSERT_TRUE(pMap);
  const struct {
    int depart, pays, etat;
  } cas[] = {{1, 0, 3}, {2, 2, 19}, {3, 3, 21}, {5, 1, 14}, {4, 4, 30}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.etat);
    Lastetatp = Lastetate = Lastetatr = 0;  // what the last game looked at
    for (int32_t& e : last_etat) e = 0;
    DepartJeuEnCours = 1;
    SelectDepartJeu = c.depart;
    std::snprintf(txtNomJoueur, sizeof txtNomJoueur, "JEAN");
    BoutonsDepartJeu(200);
    ASSERT_EQ(tEtatJoueur[c.etat], 1);
    for (int niveau : {4, 3, 2}) {
      ASSERT_EQ(gotozoom2(1), 1);
      ASSERT_EQ(gotozoom2(niveau), 1);
      EXPECT_EQ(NumPaysSelect, c.pays) << niveau;
      if (niveau > 2) {
        EXPECT_EQ(NumEtatSelect, c.etat) << niveau;
      }
    }
  }
  // Saved as governor of state 30, then a look at the first country's
  // state 0 and its region, then the load.
  ASSERT_EQ(Sauver("iles"), 1);
  gotozoom2(1);
  Lastetatp = Lastetate = Lastetatr = 0;
  last_etat[0] = last_etat[4] = 0;
  index_lecture = 0;
  Valider(2);
  ASSERT_EQ(tEtatJoueur[30], 1);
  EXPECT_EQ(Niveau, 0);
  ASSERT_EQ(gotozoom2(3), 1);
  EXPECT_EQ(NumEtatSelect, 30);
  ASSERT_EQ(gotozoom2(1), 1);
  ASSERT_EQ(gotozoom2(4), 1);
  EXPECT_EQ(NumEtatSelect, 30);
}

// "Région" from a country opens the region on the state's own land, also
// the first time, when the remembered point (the design screen's
// (400, 197)) lies in the sea or in another state of the state's view.
TEST_F(Actions, TheRegionOfAStateOpensOnItsOwnLand) {
  ASSERT_TRUE(pMap);
  InitZoom();
  for (int e = 0; e < NB_ETATS; ++e) {
    SCOPED_TRACE(e);
    Niveau = 0;
    InitSelection(39);
    const int pays = tPaysEtat[e];
    last_etat[pays] = e;
    ASSERT_EQ(gotozoom2(2), 1);
    InitSelection(33 + pays);
    ASSERT_EQ(gotozoom2(4), 1);
    EXPECT_EQ(Niveau, 3);
    EXPECT_EQ(pMap->GetEtatParc(NumParcCour), e);
  }
}

// The region button from a state leaves the region last entered by a
// click as it is: from the world the button goes back to that one.
TEST_F(Actions, TheRegionLastClickedStaysTheWorldsWay) {
  ASSERT_TRUE(pMap);
  InitZoom();
  Niveau = 0;
  InitSelection(39);
  Lastetatr = 3;
  Lastx = Lasty = 0;
  ASSERT_EQ(gotozoom2(4), 1);  // the region of state 3
  ASSERT_EQ(NumEtatSelect, 3);
  ASSERT_EQ(gotozoom2(1), 1);
  Niveau = 2;
  InitSelection(20);
  ASSERT_EQ(gotozoom2(4), 1);  // a region of state 20, by the button
  EXPECT_EQ(NumEtatSelect, 20);
  EXPECT_EQ(Lastetatr, 3);
  ASSERT_EQ(gotozoom2(1), 1);
  ASSERT_EQ(gotozoom2(4), 1);
  EXPECT_EQ(NumEtatSelect, 3);
  EXPECT_EQ(Niveau, 3);
}

TEST_F(Actions, TimeAndTheGaugeKeepTheirBounds) {
  const int jour = cHorloge.Jour;
  EXPECT_EQ(gotoavancetime(3), 1);
  EXPECT_EQ(cHorloge.Jour, jour + 1);
  EXPECT_EQ(isclik, 0);
  EXPECT_TRUE(Appele("Updatethermometre5"));
  DepartJeuEnCours = 1;  // the start pages: no time
  EXPECT_EQ(gotoavancetime(3), 0);
  EXPECT_EQ(cHorloge.Jour, jour + 1);
  DepartJeuEnCours = 0;
  DispoJoueur = 10;
  gotothermometre5(2);
  EXPECT_EQ(DispoJoueur, 10);
  EXPECT_EQ(thermplus, 1);
  DispoJoueur = 1;
  gotothermometre5(1);
  EXPECT_EQ(DispoJoueur, 1);
  DispoJoueur = 5;
  gotothermometre5(2);
  EXPECT_EQ(DispoJoueur, 6);
}

TEST_F(Actions, ElectionSubjectsHaveOneImportantAndOneHidden) {
  for (auto& b : BoutonsElectionsOnOff) b = SBoutonElection{1, 1, 0};
  SujetImportant = SujetOcculte = 0;
  const struct {
    int sujet;
    int poids, important, occulte;
  } pas[] = {
      {2, 2, 1, 0},  // first: important
      {3, 0, 1, 1},  // then: hidden (the important one stays)
      {2, 1, 0, 1},  // both used: the important one back to normal
      {4, 2, 1, 1},  // none important: a normal one becomes it
      {3, 1, 1, 0},  // both used: the hidden one back
      {5, 0, 1, 1},  // 5 cannot stay hidden...
  };
  for (auto p : pas) {
    SujetsElec(p.sujet);
    EXPECT_EQ(SujetImportant, p.important) << p.sujet;
    if (p.sujet != 5) {
      EXPECT_EQ(BoutonsElectionsOnOff[p.sujet].Poids, p.poids) << p.sujet;
      EXPECT_EQ(SujetOcculte, p.occulte) << p.sujet;
    }
  }
  EXPECT_EQ(BoutonsElectionsOnOff[5].Poids, 1);  // ...it is set back on and normal
  EXPECT_EQ(BoutonsElectionsOnOff[5].OnOff, 1u);
  EXPECT_EQ(SujetOcculte, 0);
  EXPECT_EQ(SujetsElec(NB_PROGRAMME), 0);
  BoutonsElections(7);
  EXPECT_EQ(BoutonsElectionsOnOff[7].OnOff, 0u);
}

TEST_F(Actions, OptionsToggleAndTreatiesStayInTheirTables) {
  const int popup = Popup_On, st = SousTraitanceOn;
  Options(1);
  Options(2);
  EXPECT_EQ(Popup_On, !popup);
  EXPECT_EQ(SousTraitanceOn, !st);
  EXPECT_EQ(Options(7), 0);
  ReponseTraiteDia(2, 7, 1);  // kind 7: the fourth spy column
  EXPECT_EQ(tTraiteStatus[2][7], 1);
  EXPECT_EQ(tEspions[2][3], 1);
  ReponseTraiteDia(9, 1, 1);  // no such country: nothing
  ReponseTraiteDia(1, 12, 1);
  NumHWinTrans = 2;           // not a treaty page
  EXPECT_EQ(TraiteProposition(0), 0);
}

// --- navigation ---

TEST_F(Actions, ThePageStackHoldsOnePage) {
  NumHWinStat = 5;
  SaveNumHWin = -1;
  PushHWin();
  NumHWinStat = 39;
  PushHWin();  // a second push keeps the first page
  NumHWinStat = 21;
  PopHWin();
  EXPECT_EQ(NumHWinStat, 5);
  EXPECT_EQ(SaveNumHWin, -1);
  PopHWin();  // empty: nothing
  EXPECT_EQ(NumHWinStat, 5);
}

TEST_F(Actions, PagesFollowLevelThemeAndSpies) {
  const struct {
    int niveau, theme, pays;
    bool tenu, espion;
    int page;
  } cas[] = {
      {0, 0, 0, false, false, 0}, {1, 0, 1, true, false, 1},  {2, 0, 1, true, false, 5},   {3, 0, 1, false, false, 24},
      {1, 1, 2, false, true, 18}, {1, 1, 2, false, false, 4}, {2, 3, 2, false, false, 4}, {2, 2, 4, true, false, 48},
  };
  for (auto c : cas) {
    Niveau = c.niveau;
    Theme = c.theme;
    NumPaysSelect = c.pays;
    tPaysJoueur[c.pays] = c.tenu;
    tEspions[c.pays][c.theme] = c.espion;
    SaveNumHWin = -1;
    SelectNumHWin(-1);
    EXPECT_EQ(NumHWinStat, c.page) << c.niveau << " " << c.theme;
    tPaysJoueur[c.pays] = 0;
  }
  NumPaysSelect = 5;  // outside the five countries
  Niveau = 1;
  SelectNumHWin(-1);
  EXPECT_EQ(NumHWinStat, 49);
  NumPaysSelect = 0;
}

TEST_F(Actions, ThemesRefreshTheirPanelsOnce) {
  Theme = 0;
  EXPECT_EQ(InitTheme(0), 0);  // the current theme: nothing
  EXPECT_EQ(gototheme3(2), 1);
  EXPECT_EQ(Theme, 1);
  EXPECT_TRUE(Appele("Updatetheme3"));
  EXPECT_TRUE(Appele("UpdateStatis"));
  EXPECT_TRUE(Appele("UpdateMap"));
  EXPECT_EQ(gototheme3(5), 0);
  // Choosing a country for the theme builds its task list; again clears it.
  g_appels.clear();
  Theme = 0;
  SelectStatPays(3);
  EXPECT_EQ(PaysStatSelect[0], 3);
  EXPECT_EQ(Theme, 0);
  SelectStatPays(3);
  EXPECT_EQ(PaysStatSelect[0], -1);
  EXPECT_TRUE(tTaches.empty());
}

TEST_F(Actions, LevelsGoDownAndUpAndRemembered) {
  ASSERT_TRUE(pMap);
  // The world, then the country of state 3, the state, and back.
  Niveau = 0;
  InitSelection(39);
  EXPECT_EQ(gotozoom2(1), 0);  // the current level
  Lastetatp = 3;
  EXPECT_EQ(gotozoom2(2), 1);
  EXPECT_EQ(Niveau, 1);
  EXPECT_EQ(NumPaysSelect, 0);
  EXPECT_EQ(pMap->Zoom, 2);
  last_etat[0] = 3;
  EXPECT_EQ(gotozoom2(3), 1);
  EXPECT_EQ(Niveau, 2);
  EXPECT_EQ(NumEtatSelect, 3);
  EXPECT_EQ(pMap->Zoom, 4);
  EXPECT_TRUE(Appele("Updatezoom2"));
  EXPECT_TRUE(Appele("Update_Dispo_info"));
  Lastetatr = 3;  // the region last entered by a click
  EXPECT_EQ(gotozoom2(4), 1);
  EXPECT_EQ(Niveau, 3);
  EXPECT_EQ(pMap->Zoom, 8);
  EXPECT_EQ(Lastetatr, 3);
  Monter();
  EXPECT_EQ(Niveau, 2);
  Monter();
  EXPECT_EQ(Niveau, 1);
  Monter();
  EXPECT_EQ(Niveau, 0);
  Monter();  // at the world: nothing
  EXPECT_EQ(Niveau, 0);
  // From the world straight to the region last visited.
  EXPECT_EQ(gotozoom2(4), 1);
  EXPECT_EQ(Niveau, 3);
  EXPECT_EQ(NumEtatSelect, 3);
  // No navigation on the start pages.
  DepartJeuEnCours = 1;
  EXPECT_EQ(gotozoom2(1), 0);
  EXPECT_EQ(gotoinfo6(8), 0);
}

TEST_F(Actions, TheMapsStatusPopupStandsBesideItsPointUntilTheMouseLeaves) {
  ASSERT_TRUE(pMap);
  AvecFenetres fenetres;
  Niveau = 0;
  InitSelection(39);
  Lastetatp = last_etat[0] = Lastetatr = 3;
  // A state's name rests under the mouse, then the level changes by key:
  // the popup goes only when the mouse leaves its ten pixels.
  const std::vector<std::function<void()>> changements = {
      [] { gotozoom2(2); }, [] { gotozoom2(4); }, [] { Monter(); }, [] { gotozoom2(1); }};
  for (size_t i = 0; i < changements.size(); ++i) {
    tStatus = "Monts Ferrés";
    CreateStatus(nullptr, 200, 150);
    ASSERT_NE(hWndStatus, nullptr) << i;
    const int avant = Niveau;
    changements[i]();
    EXPECT_NE(Niveau, avant) << i;
    EXPECT_NE(hWndStatus, nullptr) << i;
    DestroyStatus(210, 160);
    EXPECT_NE(hWndStatus, nullptr) << i;
    DestroyStatus(211, 150);
    EXPECT_EQ(hWndStatus, nullptr) << i;
  }
  // The popup is the text's size plus 2, 20 pixels right of and below the
  // point, pushed left to end at the screen's right edge; below the point
  // also at the map's bottom.
  tStatus = "Monts Ferrés";
  SIZE t{0, 0};
  HDC dc = GetDC(hWndApp);
  HGDIOBJ ancienne = SelectObject(dc, hFont[3]);
  GetTextExtentPoint32A(dc, tStatus, static_cast<int>(std::strlen(tStatus)), &t);
  SelectObject(dc, ancienne);
  ReleaseDC(hWndApp, dc);
  RECT carte;
  GetClientRect(hWndMap, &carte);
  const struct {
    int x, y;
    RECT attendu;
  } places[] = {{200, 150, {220, 170, 220 + t.cx + 2, 170 + t.cy + 2}},
                {-40, 10, {0, 30, t.cx + 2, 30 + t.cy + 2}},
                {HRes - 5, 150, {HRes - t.cx - 2, 170, HRes, 170 + t.cy + 2}},
                {100, carte.bottom - 1, {120, carte.bottom + 19, 120 + t.cx + 2, carte.bottom + 21 + t.cy}}};
  for (const auto& p : places) {
    CreateStatus(nullptr, p.x, p.y);
    ASSERT_NE(hWndStatus, nullptr);
    RECT r;
    GetWindowRect(hWndStatus, &r);
    MapWindowPoints(nullptr, hWndApp, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, p.attendu.left) << p.x << " " << p.y;
    EXPECT_EQ(r.top, p.attendu.top) << p.x << " " << p.y;
    EXPECT_EQ(r.right, p.attendu.right) << p.x << " " << p.y;
    EXPECT_EQ(r.bottom, p.attendu.bottom) << p.x << " " << p.y;
    DestroyStatus(0, 0);
  }
  // A help bubble over a panel is not the map's and stays.
  PopupScrollHwnd = hWndzoom2;
  PopupScrollRect = {30, 12, 30, 12};
  InitPopupScroll(0x1404, 30, 12);
  ASSERT_EQ(PopupScrollEnCours, 1);
  gotozoom2(4);
  EXPECT_NE(hWndStatus, nullptr);
  DestroyStatus(0, 0);
}

// Selection codes that name no state or country (31, 32, 38), and a click
// on the map where no state lies, change no selection and read no table
// past its states or countries.
TEST_F(Actions, ASelectionOutsideTheStatesAndCountriesChangesNothing) {
  ASSERT_TRUE(pMap);
  Niveau = 1;
  InitSelection(33 + 2);
  for (int code : {31, 32, 38, -1}) {
    InitSelection(code);
    EXPECT_EQ(EtatSelect, 35) << code;
    EXPECT_EQ(NumPaysSelect, 2) << code;
    EXPECT_EQ(Niveau, 1) << code;
  }
  for (int niveau : {0, 1, 2}) {
    Niveau = niveau;
    InitSelection(niveau == 0 ? 39 : niveau == 1 ? 35 : 16);
    const int etat = NumEtatSelect, pays = NumPaysSelect;
    // A point of the view that no state holds.
    int mx = -1, my = -1;
    for (int y = 0; y < HautMap && mx < 0; y += 4)
      for (int x = 0; x < LargMap; x += 4)
        if (pMap->GetEtatXY(x, y) >= NB_ETATS) {
          mx = x, my = y;
          break;
        }
    ASSERT_GE(mx, 0) << niveau;
    Descendre(mx, my);
    EXPECT_EQ(Niveau, niveau);
    EXPECT_EQ(NumEtatSelect, etat);
    EXPECT_EQ(NumPaysSelect, pays);
  }
}

// In a region, a click where no state lies leaves no current state and the
// statistics show page 0; a click on land after it selects its parcel and
// shows its window's page.
TEST_F(Actions, ALandClickInARegionAfterTheSeaShowsItsParcelsWindow) {
  ASSERT_TRUE(pMap);
  auto point = [](auto&& voulu, int* px, int* py) {
    for (int y = 0; y < pMap->HauteurVue; y += 4)
      for (int x = 0; x < pMap->LargeurVue; x += 4)
        if (voulu(pMap->GetEtatXY(x, y))) {
          *px = x, *py = y;
          return true;
        }
    return false;
  };
  int vus = 0;
  for (int s = 0; s < NB_ETATS && !vus; ++s) {
    Niveau = 2;
    InitSelection(s);
    SelectNumHWin(-1);
    int x = 0, y = 0;
    if (!point([s](int e) { return e == s; }, &x, &y)) continue;
    Descendre(x, y);  // into the region
    ASSERT_EQ(Niveau, 3) << s;
    int mx = 0, my = 0, tx = 0, ty = 0;
    if (point([](int e) { return e >= NB_ETATS; }, &mx, &my) &&
        point([](int e) { return e >= 0 && e < NB_ETATS; }, &tx, &ty)) {
      ASSERT_EQ(NumHWinStat, tHWinStat[Theme][3]) << s;
      Descendre(mx, my);
      EXPECT_EQ(NumHWinStat, 0) << s;
      Descendre(tx, ty);
      EXPECT_EQ(Niveau, 3) << s;
      EXPECT_EQ(iso_select, 1) << s;
      EXPECT_EQ(NumHWinStat, FenetreParc.Page) << s;
      ++vus;
    }
    Monter();
  }
  EXPECT_GT(vus, 0);  // a region by the sea
}

TEST_F(Actions, InformationButtonsFollowTheirAvailability) {
  Niveau = 2;
  NumEtatSelect = 3;
  tEtatJoueur[3] = 1;
  Update_Dispo_info();
  EXPECT_EQ(info[8], 0);  // the news archive: always
  EXPECT_EQ(info[1], 0);  // management of a held state
  EXPECT_EQ(info[0], 2);  // treaties: not president
  info[4] = 3;            // kept as it is
  Update_Dispo_info();
  EXPECT_EQ(info[4], 3);
  info[4] = 2;
  EXPECT_EQ(gotoinfo6(0), 0);  // unavailable: nothing
  EXPECT_EQ(gotoinfo6(8), 1);
  EXPECT_EQ(info[8], 1);
  EXPECT_EQ(NumHWinTrans, 36);
  EXPECT_TRUE(Appele("Updatetransparance1"));
  EXPECT_EQ(gotoinfo6(8), 0);  // open already
  // The options and saved games behind button 10, whatever its state.
  info[10] = 2;
  EXPECT_EQ(gotoinfo6(10), 1);
  EXPECT_EQ(NumHWinTrans, 37);
  EXPECT_EQ(gotoinfo6(10), 0);  // open already
  tEtatJoueur[3] = 0;
}

// A button whose state is 1, 2 or 3 does nothing (button 10: 1 only): no
// page, no refresh, no popup, its state as it was.
TEST_F(Actions, AGreyedOrOpenInformationButtonDoesNothing) {
  AvecFenetres fenetres;
  Niveau = 0;
  for (uint8_t etat : {1, 2, 3})
    for (int b = 0; b < NB_BOUTONS_INFO; ++b) {
      SCOPED_TRACE(std::to_string(etat) + " " + std::to_string(b));
      std::memset(info, etat, sizeof info);
      NumHWinTrans = 2;
      g_appels.clear();
      const int r = gotoinfo6(b);
      if (b == 10 && etat != 1) {
        EXPECT_EQ(r, 1);
        ExitDialog(0);
        continue;
      }
      EXPECT_EQ(r, 0);
      EXPECT_EQ(info[b], etat);
      EXPECT_EQ(NumHWinTrans, 2);
      EXPECT_TRUE(g_appels.empty());
      EXPECT_EQ(hWndStatus, nullptr);
    }
}


// The region of state 3, held by the player, with parcel p selected.
void ChoisirParcelle(int32_t p) {
  Niveau = 3;
  NumEtatSelect = 3;
  tEtatJoueur[3] = 1;
  NumParcCour = p;
  ParcVilleCour = AUCUNE_VILLE;
  carte::ShowWinParc();
  Update_Dispo_info();
}

// Parcel p of state 3 bare again: its site and its record gone.
void Effacer(int32_t p) {
  for (CTableLong* t : {ptEtat[3]->ChantiersT(), ptEtat[3]->ParcellesT()})
    if (const int32_t* r = t->GetItem(p, 0)) t->DelItem(r);
}

// The site a kind would need on parcel p (its goal and its workers).
CChantier SiteAttendu(int32_t p, int type) {
  const CChantier avant = ChantierCour;
  ptEtat[3]->InitChantierCour(static_cast<uint16_t>(0x100 + type), 0, p);
  const CChantier site = ChantierCour;
  ChantierCour = avant;
  return site;
}

// A parcel of state 3 with nothing on it, away from its cities, where at
// least two kinds of different cost can be built.
int32_t ParcelleNue() {
  CEtat& e = *ptEtat[3];
  for (int32_t p = 0; p < MAP_CELLULES; ++p) {
    if (pMap->GetEtatParc(p) != 3 || e.Exploitations()->GetItem(p, 0) || e.ChantiersT()->GetItem(p, 0) ||
        e.ParcellesT()->GetItem(p, 0) || e.Villes()->GetItem(p, 0))
      continue;
    NumParcCour = p;
    if (e.GetListeConst() < 2) continue;
    if (SiteAttendu(p, ListeConst[0]).But != SiteAttendu(p, ListeConst[NbListeConst - 1]).But) return p;
  }
  return -1;
}

bool Chantier(int32_t p, CChantier* site = nullptr) {
  CChantier s;
  return LireChantier(*ptEtat[3]->ChantiersT(), p, site ? *site : s);
}

// The information panel's construction button on a bare parcel opens the
// construction choice, its site prepared by the parcel's construction line
// for the kind last chosen; the kind the player picks then is built at
// its own cost when the page is closed with "Construire", and nothing when
// it is closed otherwise.
TEST_F(Actions, TheConstructionChoiceBuildsTheKindPickedAtItsOwnCost) {
  AvecFenetres fenetres;
  const int32_t p = ParcelleNue();
  ASSERT_GE(p, 0);
  const int premier = ListeConst[0], dernier = ListeConst[NbListeConst - 1];
  for (int lancer : {1, 0}) {
    SCOPED_TRACE(lancer);
    ChoisirParcelle(p);
    ASSERT_EQ(info[3], 0);
    LastExploSelect = premier;
    ExploSelect = NB_TYPES_EXPLO;
    ASSERT_EQ(gotoinfo6(3), 1);
    EXPECT_TRUE(dial_ouvert);
    EXPECT_EQ(NumHWinTrans, 19);
    EXPECT_EQ(type_explo_select, 0);
    EXPECT_EQ(construct_select, 0);  // no kind picked yet: no "Construire"
    EXPECT_EQ(ChantierCour.Parcelle, p);
    EXPECT_EQ(ChantierCour.Code, 0x100 + premier);
    // A kind of another cost picked: the site goes with it.
    EXPECT_EQ(SelectExplo(dernier), 0);
    EXPECT_EQ(construct_select, 1);
    EXPECT_EQ(type_explo_select, 0);
    EXPECT_EQ(LastExploSelect, dernier);
    const CChantier attendu = SiteAttendu(p, dernier);
    EXPECT_EQ(ChantierCour.Code, 0x100 + dernier);
    EXPECT_FLOAT_EQ(ChantierCour.But, attendu.But);
    Exec[A_ExitDialog](lancer);
    EXPECT_FALSE(dial_ouvert);
    EXPECT_EQ(construct_select, 0);
    CChantier site;
    ASSERT_EQ(Chantier(p, &site), lancer != 0);
    if (!lancer) continue;
    EXPECT_EQ(site.Code, 0x100 + dernier);
    EXPECT_FLOAT_EQ(site.But, attendu.But);
    CParcel parc;
    ASSERT_TRUE(LireParcel(*ptEtat[3]->ParcellesT(), p, parc));
    EXPECT_TRUE(parc.Flags & 0x20);  // a building under construction
    Effacer(p);
  }
}

// The information panel's "Terrain" button, in the region of a state the
// player holds, is there whenever a parcel is selected, whatever stands on
// it, as governor or not, and opens the page of what stands there; a site
// started from it, or finished, leaves it there.  With no parcel selected,
// or on another state's land, it is not.
TEST_F(Actions, TheTerrainButtonIsThereOnEveryParcelOfAHeldRegion) {
  AvecFenetres fenetres;
  CEtat& e = *ptEtat[3];
  const int32_t p = ParcelleNue();
  ASSERT_GE(p, 0);
  int32_t urbain = p + 1;  // another bare parcel, urbanised below
  while (urbain < MAP_CELLULES && (pMap->GetEtatParc(urbain) != 3 || pMap->GetCellule(urbain) & 0xC000)) ++urbain;
  int32_t etranger = 0;  // a parcel of a state the player does not hold
  while (etranger < MAP_CELLULES &&
         (pMap->GetEtatParc(etranger) < 0 || pMap->GetEtatParc(etranger) >= NB_ETATS ||
          tEtatJoueur[pMap->GetEtatParc(etranger)] || pMap->GetEtatParc(etranger) == 3))
    ++etranger;
  ASSERT_LT(urbain, MAP_CELLULES);
  ASSERT_LT(etranger, MAP_CELLULES);
  const int32_t q = e.Exploitations()->GetRecord(0)[0];
  const int32_t v = e.Villes()->GetRecord(0)[0];
  auto choisir = [](int32_t parcelle, bool ville) {
    ChoisirParcelle(parcelle);
    const int s = pMap->GetEtatParc(parcelle);
    NumEtatSelect = s;
    pEtatCour = ptEtat[s];
    ParcVilleCour = ville ? parcelle : AUCUNE_VILLE;
    carte::ShowWinParc();
  };
  // The button on the parcel as it stands: unavailable (page 0) or the
  // page it opens.
  auto bouton = [](const char* nom, int page) {
    SCOPED_TRACE(nom);
    for (int32_t gouverneur : {0, 1}) {
      bGouverneur = gouverneur;
      Update_Dispo_info();
      ASSERT_EQ(info[3], page ? 0 : 2) << gouverneur;
      if (!page) continue;
      ASSERT_EQ(gotoinfo6(3), 1) << gouverneur;
      EXPECT_EQ(NumHWinTrans, page) << gouverneur;
      ExitDialog(0);
      EXPECT_EQ(info[3], 0) << gouverneur;
    }
    bGouverneur = 0;
  };
  // The parcel chosen, its window up, and its button.
  auto boutonSur = [&](int32_t parcelle, bool ville, const char* nom, int page) {
    choisir(parcelle, ville);
    EXPECT_EQ(iso_select, 1) << nom;
    bouton(nom, page);
  };
  CParcel parc;
  parc.Parcelle = urbain;
  parc.Flags = 2;
  EcrireParcel(*e.ParcellesT(), parc);
  pMap->pGeo[urbain] = static_cast<uint16_t>((pMap->pGeo[urbain] & 0x3FFF) | 0x4000);

  boutonSur(p, false, "bare land", 19);
  boutonSur(urbain, false, "urbanised land", 19);
  Amenager(e.Terres(), p);
  LancerChantier(e.Terres(), pMap);
  boutonSur(p, false, "land being urbanised", 34);
  boutonSur(q, false, "an exploitation", 34);
  Demolir(e.Terres(), q);
  LancerChantier(e.Terres(), pMap);
  boutonSur(q, false, "an exploitation being pulled down", 34);
  boutonSur(v, true, "the player's city", 32);
  boutonSur(etranger, false, "another state's land", 0);
  choisir(urbain, false);
  carte::DestroyWinParc();
  bouton("no parcel", 0);

  // A construction started from the button, then finished.
  choisir(urbain, false);
  ASSERT_EQ(gotoinfo6(3), 1);
  ASSERT_EQ(NumHWinTrans, 19);
  ASSERT_GT(e.GetListeConst(), 0);
  SelectExplo(ListeConst[0]);
  ExitDialog(1);
  CChantier site;
  ASSERT_TRUE(Chantier(urbain, &site));
  bouton("a site started from the button", 34);
  site.Progres = site.But;
  site.Salaires = 0;
  EcrireChantier(*e.ChantiersT(), site);
  e.Greve = e.Emeute = 0;
  e.RunChantier();
  ASSERT_FALSE(Chantier(urbain));
  CConst c;
  ASSERT_TRUE(LireConst(*e.Exploitations(), urbain, c));
  EXPECT_EQ(Chantier_On, 0);
  EXPECT_EQ(info[3], 0);  // the availability refreshed as the site ended
  bouton("the exploitation just built", 34);
}

// A choice on the parcel's first or second line runs that line's routine
// when the overlay closes: its site starts when closed with a launch, and
// is only prepared otherwise.
TEST_F(Actions, AChoiceOnTheFirstOrSecondLineRunsItsRoutineAsTheOverlayCloses) {
  AvecFenetres fenetres;
  const int32_t p = ParcelleNue();
  ASSERT_GE(p, 0);
  const struct {
    int ligne, lancer;
    uint16_t code;
  } cas[] = {{0, 1, CODE_URBANISER}, {0, 0, CODE_URBANISER}, {1, 1, CODE_EXPLORER}, {1, 0, CODE_EXPLORER}};
  for (auto c : cas) {
    SCOPED_TRACE(std::to_string(c.ligne) + " " + std::to_string(c.lancer));
    ChoisirParcelle(p);
    ChantierCour = CChantier();
    ChantierCour.Code = 0;
    NumHWinTrans = 34;
    Updatetransparance1();
    EXPECT_EQ(ExecStatParc(c.ligne), 1);
    EXPECT_EQ(type_explo_select, c.ligne + 1);
    EXPECT_EQ(construct_select, 1);
    EXPECT_NE(ChantierCour.Code, c.code);  // nothing runs before the close
    ExitDialog(c.lancer);
    EXPECT_EQ(type_explo_select, 0);
    EXPECT_EQ(ChantierCour.Parcelle, p);
    EXPECT_EQ(ChantierCour.Code, c.code);
    CChantier site;
    ASSERT_EQ(Chantier(p, &site), c.lancer != 0);
    if (!c.lancer) continue;
    EXPECT_EQ(site.Code, c.code);
    Effacer(p);
  }
}

// The routines of the parcel statistics are the actions its lines offer:
// on bare land, urbanise, explore, build; on urbanised land the first
// line de-urbanises; a line that offers nothing prepares nothing.
TEST_F(Actions, EachParcelRoutineIsTheActionItsLineOffers) {
  AvecFenetres fenetres;
  const int32_t p = ParcelleNue();
  ASSERT_GE(p, 0);
  LastExploSelect = ListeConst[0];
  const struct {
    int routine;
    uint16_t drapeaux;  // of a parcel record (0xFFFF: none)
    int prepare;
    uint16_t code;
  } cas[] = {
      {0, 0xFFFF, 1, CODE_URBANISER},
      {1, 0xFFFF, 1, CODE_EXPLORER},
      {2, 0xFFFF, 1, static_cast<uint16_t>(0x100 + ListeConst[0])},
      {3, 0xFFFF, 0, 0},
      {0, 2, 1, CODE_DESURBANISER},
      {1, 8, 0, 0},  // explored: the resource, no action
  };
  for (auto c : cas) {
    SCOPED_TRACE(std::to_string(c.routine) + " " + std::to_string(c.drapeaux));
    if (c.drapeaux != 0xFFFF) {
      CParcel parc;
      parc.Parcelle = p;
      parc.Flags = c.drapeaux;
      EcrireParcel(*ptEtat[3]->ParcellesT(), parc);
    }
    ChoisirParcelle(p);
    ChantierCour = CChantier();
    ChantierCour.Code = 0;
    type_explo_select = 1;  // a choice under way: the construction page stays shut
    EXPECT_EQ(RoutineParcelle(c.routine), c.prepare);
    type_explo_select = 0;
    EXPECT_FALSE(dial_ouvert);
    if (c.prepare) {
      EXPECT_EQ(ChantierCour.Parcelle, p);
      EXPECT_EQ(ChantierCour.Code, c.code);
    }
    EXPECT_FALSE(Chantier(p));  // prepared, never started
    Effacer(p);
  }
  // Building with no page open and no choice under way opens the choice.
  ChoisirParcelle(p);
  EXPECT_EQ(RoutineParcelle(2), 1);
  EXPECT_TRUE(dial_ouvert);
  EXPECT_EQ(NumHWinTrans, 19);
  ExitDialog(0);
}

// The exploitation page's buttons run their line and close the overlay,
// starting the site they prepared: "Démolir" starts a demolition.  A
// cancelling line starts nothing: the exploration stopped from the page
// stays stopped, although the site prepared last is that exploration.
TEST_F(Actions, TheExploitationPageRunsItsLinesAndACancelStartsNothing) {
  AvecFenetres fenetres;
  CEtat& e = *ptEtat[3];
  const int32_t q = e.Exploitations()->GetRecord(0)[0];
  ChoisirParcelle(q);
  ASSERT_EQ(gotoinfo6(3), 1);
  EXPECT_EQ(NumHWinTrans, 34);
  ASSERT_EQ(FenetreParc.Info.Ligne[2].Code, AP_DEMOLIR);
  EXPECT_EQ(Exec[A_Detruit](2), 1);
  EXPECT_FALSE(dial_ouvert);
  CChantier site;
  ASSERT_TRUE(Chantier(q, &site));
  EXPECT_EQ(GenreChantier(site.Code), CH_DEMOLIR);
  CConst c;
  ASSERT_TRUE(LireConst(*e.Exploitations(), q, c));
  EXPECT_TRUE(c.Code & 2);

  const int32_t p = ParcelleNue();
  ASSERT_GE(p, 0);
  ChoisirParcelle(p);
  ASSERT_EQ(RoutineParcelle(1), 1);
  LancerChantierParcelle();
  ASSERT_TRUE(Chantier(p));
  ChoisirParcelle(p);
  ASSERT_EQ(gotoinfo6(3), 1);
  EXPECT_EQ(NumHWinTrans, 34);  // a site stands there
  ASSERT_EQ(FenetreParc.Info.Ligne[1].Code, AP_ANNULER);
  EXPECT_EQ(ChantierCour.Code, CODE_EXPLORER);
  EXPECT_EQ(Exec[A_Detruit](1), 1);
  EXPECT_FALSE(dial_ouvert);
  EXPECT_FALSE(Chantier(p));
  CParcel parc;
  EXPECT_FALSE(LireParcel(*e.ParcellesT(), p, parc) && (parc.Flags & 4));
}

// The parcel window is the statistics panel's page of what stands on the
// parcel: a bare parcel's, the player's exploitation's, his city's; closed,
// the region's page is back.  Under another page (a theme's, the journal)
// a refresh brings its lines and its page up to date without showing it,
// and a window closed under the journal leaves it to the region's page.
TEST_F(Actions, TheParcelWindowIsTheStatisticsPageOfWhatStandsOnIt) {
  AvecFenetres fenetres;
  CEtat& e = *ptEtat[3];
  Theme = 0;
  SaveNumHWin = -1;
  const int32_t p = ParcelleNue();
  ASSERT_GE(p, 0);
  const int32_t q = e.Exploitations()->GetRecord(0)[0];
  const int32_t v = e.Villes()->GetRecord(0)[0];
  const struct {
    int32_t parcelle;
    int page;
  } cas[] = {{p, PAGE_PARC_PARCELLE}, {q, PAGE_PARC_EXPLOITATION}, {v, PAGE_PARC_VILLE}};
  for (const auto& c : cas) {
    ChoisirParcelle(c.parcelle);
    if (c.parcelle == v) {
      ParcVilleCour = v;
      carte::ShowWinParc();
    }
    EXPECT_EQ(NumHWinStat, c.page) << c.parcelle;
    carte::DestroyWinParc();
    EXPECT_EQ(NumHWinStat, tHWinStat[0][3]) << c.parcelle;
  }
  // A theme's page over the window: a refresh leaves it there.
  ChoisirParcelle(p);
  SelectNumHWin(-1);
  carte::UpdateParcCour(p);
  EXPECT_EQ(NumHWinStat, tHWinStat[0][3]);
  // The journal over it while the parcel is built on: the journal closed,
  // the window shows the exploitation's page.
  ChoisirParcelle(p);
  PushHWin();
  NumHWinStat = 39;
  CConst c;
  c.Parcelle = p;
  c.Code = static_cast<uint16_t>(ListeConst[0] << 9);
  EcrireConst(*e.Exploitations(), c);
  carte::UpdateParcCour(p);
  EXPECT_EQ(NumHWinStat, 39);
  EffaceJournal();
  EXPECT_EQ(NumHWinStat, PAGE_PARC_EXPLOITATION);
  // Closed under the journal: the journal gives way to the region's page.
  PushHWin();
  NumHWinStat = 39;
  carte::DestroyWinParc();
  EffaceJournal();
  EXPECT_EQ(NumHWinStat, tHWinStat[0][3]);
}

// A programme's law table left open by the player (no vote) goes when
// another information page opens: the law pages show and set the state's
// own laws again, and no change made there is lost in the table. An
// election under way keeps it.
TEST_F(Actions, LawPagesShowTheStatesLawsOnceAnElectionWindowIsLeft) {
  Niveau = 2;
  NumEtatSelect = 3;
  for (bool election : {false, true}) {
    SCOPED_TRACE(election);
    std::memset(info, 0, sizeof info);
    for (int n = 0; n < NB_LOIS_TABLE; ++n) LoisElec[n] = sLois[n].Min;
    LoisElec_On = 1;
    Election_On = election ? 1 : 0;
    ASSERT_EQ(gotoinfo6(7), 1);
    ASSERT_EQ(NumHWinTrans, 7);
    const int n = 0;  // the first law of the first law page
    const uint16_t id = ItemId(V_LOI, n);
    const float avant = sLois[n].Valeur[3];
    EXPECT_EQ(LoisElec_On, election ? 1 : 0);
    EXPECT_FLOAT_EQ(static_cast<float>(GetValeur(id)), election ? 0.0f : avant - sLois[n].Min);
    const float autre = avant == sLois[n].Max ? sLois[n].Min : sLois[n].Max;
    SetValeur(id, autre - sLois[n].Min);
    EXPECT_FLOAT_EQ(sLois[n].Valeur[3], election ? avant : autre);
    sLois[n].Valeur[3] = avant;
    ExitDialog(0);
  }
  Election_On = 0;
  LoisElec_On = 0;
}

}  // namespace
