// A governor's career in the real program on the sample disc, headless: a
// governor's game saved by kvrun on 31 December 2009, the eve of his first
// state election, loaded from the start pages.  The election won, the
// newspaper tells it and time stands still until it goes, whatever way the
// player leaves it; the laws and the major works open, and a major work
// launched from a parcel of the region starts its sites, told on the works'
// window while it shows and not the next time it opens.
// Screenshots of each step are kept when KV_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "jeu_run_fixture.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/etat_terres.h"
#include "platform/tablelong.h"
#include "model/horloge.h"
#include "model/lois.h"
#include "model/monde_tables.h"
#include "role_sauve.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/codes_liaison.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/windows.h"

namespace {

constexpr int kEtat = 21;  // the third country's starting state

bool Conversation() { return pDialogue && pDialogue->Occupe; }

// An adviser who talks is answered (his first answer); true while one
// talks.
bool Repondre() {
  if (!Conversation()) return false;
  if (pDialogue->NbReponses > 0) jeurun::CliquerZone(hWndDialog, pHCDialog, "Repondre", 1);
  return true;
}

bool JeuLibre() { return !dial_ouvert && !Election_On && (RunFlags & RF_MAP) && !DepartJeuEnCours; }

// The governor of the third country on the eve of his first state
// election, as the only save of the install folder.
bool SauverGouverneur(const std::string& disque, const std::string& install) {
  std::filesystem::create_directories(install + "/saves");
  return kvtest::with_shared_folder(
      "roles/GOUVSCRUT3", {"tools/kvrun/kvrun", "tools/mkdata/mkdata"},
      [&](const std::string& dossier) {
        rolesauve::Kvrun(disque, "--sample --governor 3 --days 3652 --save '" + dossier + "/GOUVSCRUT3.sav'", dossier);
        return kvtest::file_exists(dossier + "/GOUVSCRUT3.sav");
      },
      [&](const std::string& dossier) {
        std::error_code ec;
        std::filesystem::copy_file(dossier + "/GOUVSCRUT3.sav", install + "/saves/GOUVSCRUT3.sav",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        return !ec;
      });
}

bool Preparer(const kvtest::TempDir& dir, jeurun::Parcours& p, const std::string& nom) {
  if (!jeurun::PreparerDisque(dir) || !SauverGouverneur(dir / "disc", dir / "install")) return false;
  p.dossier = jeurun::DossierImages(dir) + "/" + nom;
  std::filesystem::create_directories(p.dossier);
  ChargerAuDepart(p);
  return true;
}

// The text of the zone bound to `code` on the page a control shows.
std::string TexteDe(CHyperControl* control, int code) {
  for (const ZONE& z : control->Emplacements())
    if (CodeDe(z.hc->Item2) == code) return GetTexte(z.hc->Item2);
  return "(aucune zone)";
}

int Chantiers() { return ptEtat[kEtat]->ChantiersT()->GetCount(); }

// The election of the eve run and won, order promised; the newspaper tells
// it, time standing still; the zoom button `niveau` (1-4) is clicked.
void ElectionGagnee(jeurun::Parcours& p, int niveau) {
  p.pas.push_back({"veille", [] {
                     EXPECT_EQ(cHorloge.Annee, 2009);
                     EXPECT_FALSE(bGouverneur);
                     EXPECT_TRUE(tEtatJoueur[kEtat]);
                     return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 3);
                   }});
  p.pas.push_back({"sans-lois", [] {
                     EXPECT_EQ(Niveau, 2);
                     EXPECT_EQ(NumEtatSelect, kEtat);
                     EXPECT_EQ(info[7], 2);  // "Lois": not before the election
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3);
                   }});
  p.pas.push_back({"election",
                   [] {
                     if (FlagOnRvf || cHorloge.Annee != 2010 || Repondre()) return false;
                     EXPECT_TRUE(Election_On);
                     EXPECT_EQ(NiveauElec, 2);
                     return true;
                   },
                   40});
  p.pas.push_back({"ordre",
                   [] {
                     const SBoutonElection& ordre = BoutonsElectionsOnOff[8];
                     if (NumHWinTrans != 1) jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 1);
                     else if (!ordre.OnOff) jeurun::CliquerZone(hWndDialog, pHCElec, "BoutonsElections", 8);
                     else if (ordre.Changement < 10)
                       jeurun::CliquerSi(
                           hWndDialog, pHCElec, [](const HCONTROL& hc) { return hc.Item6 == ItemId(V_ELEC_PROG, 8); },
                           0.9);
                     else return true;
                     return false;
                   },
                   8});
  p.pas.push_back({"lancer", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "CalculeElection", 1); }});
  p.pas.push_back({"gagnee", [niveau] {
                     EXPECT_FALSE(Election_On);
                     EXPECT_FALSE(dial_ouvert);
                     EXPECT_TRUE(bGouverneur);
                     EXPECT_EQ(Niveau, 2);
                     EXPECT_EQ(NumHWinStat, 39);
                     EXPECT_FALSE(RunFlags & RF_TEMPS);
                     return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", niveau);
                   }});
  p.pas.push_back({"journal-quitte", [niveau] {
                     EXPECT_EQ(Niveau, niveau - 1);
                     EXPECT_NE(NumHWinStat, 39);
                     EXPECT_TRUE(RunFlags & RF_TEMPS) << "time stands still with no newspaper shown";
                     return true;
                   }});
}

// The newspaper that tells a won election, left by each zoom button: it
// goes, and time runs again.
class GouverneurJournalRun : public ::testing::TestWithParam<int> {};

TEST_P(GouverneurJournalRun, TheZoomButtonsLeaveTheNewspaperAndTimeRunsAgain) {
  const int niveau = GetParam();
  kvtest::TempDir dir("kvgouvjournal");
  jeurun::Parcours p;
  ASSERT_TRUE(Preparer(dir, p, "journal-" + std::to_string(niveau)));
  ElectionGagnee(p, niveau);
  p.JouerEnEntier();
}

INSTANTIATE_TEST_SUITE_P(Niveaux, GouverneurJournalRun, ::testing::Values(1, 2, 4));

// The governor's election won: "Lois" opens the laws of his state; in a
// region, on a parcel, "Travaux" opens the major works beside their
// window; a work put in a place and launched starts its sites and says so;
// the window opened again says nothing until the next launch.
TEST(GouverneurRun, AGovernorsLawsAndMajorWorks) {
  kvtest::TempDir dir("kvgouverneur");
  jeurun::Parcours p;
  ASSERT_TRUE(Preparer(dir, p, "gouverneur"));
  ElectionGagnee(p, 2);
  p.pas.push_back({"etat", [] { return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 3); }});
  p.pas.push_back({"lois", [] {
                     EXPECT_EQ(info[7], 0);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 7);
                   }});
  for (int page : {8, 9, 10, 7})
    p.pas.push_back({"lois-" + std::to_string(page), [page] {
                       EXPECT_TRUE(dial_ouvert);
                       EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Les lois");
                       EXPECT_NE(TexteDe(pHCtransparance1, T_SELECTION).find(ttEtat[kEtat]), std::string::npos);
                       return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "GotoHDial", page + 1);
                     }});
  p.pas.push_back({"lois-fermer", [] { return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0); }});
  p.pas.push_back({"region", [] {
                     if (Repondre()) return false;
                     return JeuLibre() && jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 4);
                   },
                   20});
  p.pas.push_back({"parcelle", [] {
                     EXPECT_EQ(info[5], 2);  // "Travaux": a parcel first
                     RECT r{};
                     GetClientRect(hWndMap, &r);
                     POINT c{r.right / 2, r.bottom / 2};
                     ClientToScreen(hWndMap, &c);
                     jeurun::Cliquer(c.x, c.y);
                     return true;
                   }});
  static int avant = 0;
  p.pas.push_back({"travaux", [] {
                     EXPECT_TRUE(iso_select);
                     EXPECT_EQ(info[5], 0);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 5);
                   }});
  p.pas.push_back({"ouvrage", [] {
                     EXPECT_EQ(NumHWinTrans, 15);
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Grands travaux");
                     EXPECT_TRUE(hWndGC && IsWindowVisible(hWndGC));
                     EXPECT_EQ(TexteDe(pHCGC, T_RESULTAT_GC), "");
                     uint8_t a = 0;
                     ChercherAction("SelectExplo", &a);
                     return jeurun::CliquerSi(hWndDialog, pHCtransparance1,
                                              [a](const HCONTROL& hc) { return hc.Action >> 8 == a; });
                   }});
  p.pas.push_back({"place", [] { return jeurun::CliquerZone(hWndGC, pHCGC, "SelectExploGC", 1); }});
  p.pas.push_back({"lancer-travaux", [] {
                     EXPECT_EQ(tGrandChantier[1], ExploSelect);
                     avant = Chantiers();
                     return jeurun::CliquerZone(hWndGC, pHCGC, "LanceGrandChantier", 0);
                   }});
  p.pas.push_back({"lances", [] {
                     EXPECT_EQ(TexteDe(pHCGC, T_RESULTAT_GC), "Grands travaux en cours");
                     EXPECT_GT(Chantiers(), avant);
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
                   }});
  p.pas.push_back({"rouvrir", [] {
                     EXPECT_FALSE(dial_ouvert);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 5);
                   }});
  p.pas.push_back({"rouvert", [] {
                     EXPECT_EQ(NumHWinTrans, 15);
                     EXPECT_EQ(TexteDe(pHCGC, T_RESULTAT_GC), "") << "the last launch's result, told again";
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
                   }});
  p.JouerEnEntier();
}

}  // namespace
