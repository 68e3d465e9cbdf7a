// A governor's career in the real program on the sample disc, headless: a
// governor's game saved by kvrun on 31 December 2009, the eve of his first
// state election, loaded from the start pages.  The election won, the
// newspaper tells it and time stands still until it goes, whatever way the
// player leaves it; the laws and the major works open, and a major work
// launched from a parcel of the region starts its sites, told on the works'
// window while it shows and not the next time it opens, then becomes the
// exploitation chosen.  Outside states won and held beside his own, until
// the whole country makes him its president; a lost election that waits
// for its verdict, then the game's end.
// Screenshots of each step are kept when KV_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "jeu_run_fixture.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/etat_terres.h"
#include "model/horloge.h"
#include "model/lois.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "model/parcelle.h"
#include "platform/tablelong.h"
#include "role_sauve.h"
#include "shell/carte.h"
#include "shell/cinema.h"
#include "shell/credits.h"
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

bool Preparer(const kvtest::TempDir& dir, jeurun::Parcours& p, const std::string& nom, int pays = 3) {
  if (!jeurun::PreparerDisque(dir) || !SauverGouverneur(pays, dir / "disc", dir / "install")) return false;
  ChargerAuDepart(p, dir, nom);
  return true;
}

// The text of the zone bound to `code` on the page a control shows.
std::string TexteDe(CHyperControl* control, int code) {
  for (const ZONE& z : control->Emplacements())
    if (CodeDe(z.hc->Item2) == code) return GetTexte(z.hc->Item2);
  return "(aucune zone)";
}

int Chantiers(int etat) { return ptEtat[etat]->ChantiersT()->GetCount(); }

// A screen point over a state on the map: the middle one of its points seen
// in the view (in scan order), away from the edges; false when none shows.
bool CliquerEtat(int etat) {
  std::vector<POINT> points;
  for (int y = 40; y < pMap->HauteurVue - 40; y += 4)
    for (int x = 40; x < pMap->LargeurVue - 40; x += 4)
      if (pMap->GetEtatXY(x, y) == etat) points.push_back({x, y});
  if (points.empty()) return false;
  POINT p = points[points.size() / 2];
  ClientToScreen(hWndMap, &p);
  jeurun::Cliquer(p.x, p.y);
  return true;
}

// The election that waits (the eve's day button, advisers answered).
void Scrutin(jeurun::Parcours& p, const std::string& nom, int niveauElec) {
  p.pas.push_back({nom,
                   [niveauElec] {
                     if (FlagOnRvf || cHorloge.Annee != 2010 || Repondre()) return false;
                     EXPECT_TRUE(Election_On);
                     EXPECT_EQ(NiveauElec, niveauElec);
                     return true;
                   },
                   40});
}

// Order promised on the programme page (subject 8 on, its change at 10 or
// more), then the election run.
void Programme(jeurun::Parcours& p, const std::string& nom) {
  p.pas.push_back({nom + "-ordre",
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
  p.pas.push_back({nom + "-lancer", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "CalculeElection", 1); }});
}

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
  Scrutin(p, "election", 2);
  Programme(p, "election");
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
// window, its four places empty: none of the computer's works shows there;
// a work put in a place and launched starts its one site and says so; the
// window opened again says nothing until the next launch; the years go by
// and the site becomes the exploitation chosen.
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
  // Each law's slider, on each page, its right arrow then its left one: the
  // law of his state goes up (unless at its maximum), then down (unless at
  // its minimum), and no other state's law moves.
  static int loi, bout;
  static float vu = 0;
  loi = bout = 0;
  static std::vector<float> autres;
  p.pas.push_back({"curseurs",
                   [] {
                     if (loi >= NB_LOIS_TABLE) return true;
                     const int page = 7 + loi / 22;
                     if (NumHWinTrans != page) {
                       jeurun::CliquerZone(hWndDialog, pHCtransparance1, "GotoHDial", page + 1);
                       return false;
                     }
                     const SLoi& l = sLois[loi];
                     const float v = l.Valeur[kEtat];
                     std::vector<float> ailleurs;
                     for (int e = 0; e < NB_ETATS; ++e)
                       if (e != kEtat) ailleurs.push_back(l.Valeur[e]);
                     if (bout == 0) {
                       autres = ailleurs;
                     } else {
                       EXPECT_EQ(ailleurs, autres) << l.Nom;
                       const bool bouge = bout == 1 ? v > vu || vu == l.Max : v < vu || vu == l.Min;
                       EXPECT_TRUE(bouge) << l.Nom << ": " << vu << " -> " << v;
                     }
                     if (bout == 2 || !l.Nom) {
                       bout = 0, ++loi;
                       return false;
                     }
                     vu = v;
                     const bool place = jeurun::CliquerSi(
                         hWndDialog, pHCtransparance1,
                         [](const HCONTROL& hc) { return hc.Item6 == ItemId(V_LOI, loi % 22); }, bout == 0 ? 1.0 : 0.0);
                     EXPECT_TRUE(place) << l.Nom;
                     ++bout;
                     return false;
                   },
                   400});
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
  static int32_t site = -1;
  static int ouvrage = -1;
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
                     for (int k = 0; k < 4; ++k) EXPECT_EQ(tGrandChantier[k], 0xFFFF) << "place " << k + 1;
                     EXPECT_EQ(jeurun::Zone(pHCGC, "LanceGrandChantier", 0), nullptr);  // nothing to launch yet
                     return true;
                   }});
  // Each family's page of works, the works' window beside it, then the
  // first family again.
  for (int page : {16, 17, 18, 15})
    p.pas.push_back({"famille-" + std::to_string(page), [page] {
                       EXPECT_EQ(NumHWinTrans, page == 16 ? 15 : page == 15 ? 18 : page - 1);
                       EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Grands travaux");
                       EXPECT_TRUE(hWndGC && IsWindowVisible(hWndGC));
                       uint8_t a = 0;
                       ChercherAction("SelectExplo", &a);
                       POINT ouvrage{};
                       EXPECT_TRUE(jeurun::PointSi(hWndDialog, pHCtransparance1,
                                                   [a](const HCONTROL& hc) { return hc.Action >> 8 == a; }, &ouvrage))
                           << "no work offered on page " << NumHWinTrans;
                       return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "GotoHDial", page + 1);
                     }});
  p.pas.push_back({"famille-choisie", [] {
                     EXPECT_EQ(NumHWinTrans, 15);
                     uint8_t a = 0;
                     ChercherAction("SelectExplo", &a);
                     return jeurun::CliquerSi(hWndDialog, pHCtransparance1,
                                              [a](const HCONTROL& hc) { return hc.Action >> 8 == a; });
                   }});
  p.pas.push_back({"place", [] { return jeurun::CliquerZone(hWndGC, pHCGC, "SelectExploGC", 1); }});
  p.pas.push_back({"lancer-travaux", [] {
                     EXPECT_EQ(tGrandChantier[1], ExploSelect);
                     ouvrage = ExploSelect;
                     avant = Chantiers(kEtat);
                     return jeurun::CliquerZone(hWndGC, pHCGC, "LanceGrandChantier", 0);
                   }});
  p.pas.push_back({"lances", [] {
                     EXPECT_EQ(TexteDe(pHCGC, T_RESULTAT_GC), "Grands travaux en cours");
                     EXPECT_EQ(Chantiers(kEtat), avant + 1);
                     for (int i = 0; i < Chantiers(kEtat); ++i) {
                       const CChantier c = CChantier::FromLongs(ptEtat[kEtat]->ChantiersT()->GetRecord(i));
                       if (c.Code == 0x100 + ouvrage) site = c.Parcelle;
                     }
                     EXPECT_GE(site, 0);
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
  // The year button until the site is done (an adviser who talks answered).
  p.pas.push_back({"annees",
                   [] {
                     CChantier c;
                     if (!LireChantier(*ptEtat[kEtat]->ChantiersT(), site, c)) return true;
                     EXPECT_LT(cHorloge.Annee, 2016);
                     if (Repondre() || FlagOnRvf) return false;
                     if (dial_ouvert) jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
                     else jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 1);
                     return false;
                   },
                   400});
  p.pas.push_back({"exploitation", [] {
                     CConst x;
                     EXPECT_TRUE(LireConst(*ptEtat[kEtat]->Exploitations(), site, x));
                     EXPECT_EQ(x.Type(), ouvrage);
                     return true;
                   }});
  p.JouerEnEntier();
}

constexpr int kSien = 19, kAutre = 18;  // the second country's start state, a smaller one

// An outside election won from the country's map: the state `etat` chosen,
// "Élections" (open to him), order promised, the election run; the state
// is his beside the others.
void GagnerDehors(jeurun::Parcours& p, int etat) {
  const std::string e = std::to_string(etat);
  p.pas.push_back({"pays-" + e, [] { return Niveau == 1 || jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 2); }});
  p.pas.push_back({"etat-" + e, [etat] { return CliquerEtat(etat); }});
  p.pas.push_back({"elections-" + e, [etat] {
                     EXPECT_EQ(Niveau, 2);
                     EXPECT_EQ(NumEtatSelect, etat);
                     EXPECT_EQ(info[9], 0);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 9);
                   }});
  Programme(p, "dehors-" + e);
  p.pas.push_back({"gagnee-" + e, [etat] {
                     EXPECT_FALSE(Election_On);
                     EXPECT_TRUE(tEtatJoueur[etat]);
                     EXPECT_TRUE(tEtatJoueur[kSien]);
                     EXPECT_TRUE(bGouverneur);
                     return true;
                   }});
}

// The governor of the second country loses his first election with order
// promised, and his coup keeps his state; then "Élections" on a smaller
// state of his country (the outside election open to him) wins it: he
// holds both, each chosen on the map and named on the pages of its own.
// Ten years on for each (the blocking periods an outside election set
// put back to 0), the other three states won make him the country's
// president: its treaties open.
TEST(GouverneurRun, AGovernorWinsTheStatesOfHisCountryOneByOneThenLeadsIt) {
  kvtest::TempDir dir("kvgouvdeux");
  jeurun::Parcours p;
  ASSERT_TRUE(Preparer(dir, p, "deux", 2));
  p.pas.push_back({"jour", [] { return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3); }});
  Scrutin(p, "sienne", 2);
  Programme(p, "sienne");
  p.pas.push_back({"coup", [] {
                     EXPECT_EQ(NumHWinTrans, 6);
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Vous avez perdu les élections");
                     EXPECT_NE(TexteDe(pHCtransparance1, T_SELECTION).find(ttEtat[kSien]), std::string::npos);
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "CoupEtatOui", 0);
                   }});
  p.pas.push_back({"garde", [] {
                     EXPECT_FALSE(Election_On);
                     EXPECT_TRUE(tEtatJoueur[kSien]);
                     return true;
                   }});
  GagnerDehors(p, kAutre);
  p.pas.push_back({"deux", [] {
                     EXPECT_FALSE(bPresident);
                     return true;
                   }});
  for (int etat : {kAutre, kSien}) {
    const std::string e = std::to_string(etat);
    p.pas.push_back({"choisir-" + e, [etat] { return NumEtatSelect == etat || CliquerEtat(etat); }});
    p.pas.push_back({"gestion-" + e, [etat] {
                       EXPECT_EQ(NumEtatSelect, etat);
                       EXPECT_EQ(info[1], 0);
                       EXPECT_EQ(info[7], 0);
                       return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 1);
                     }});
    p.pas.push_back({"gestion-" + e + "-ouverte", [etat] {
                       EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Gestion de l'État");
                       EXPECT_EQ(TexteDe(pHCtransparance1, T_ETAT_SELECT), ttEtat[etat]);
                       return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
                     }});
    p.pas.push_back({"lois-" + e, [] { return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 7); }});
    p.pas.push_back({"lois-" + e + "-ouvertes", [etat] {
                       EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Les lois");
                       EXPECT_NE(TexteDe(pHCtransparance1, T_SELECTION).find(ttEtat[etat]), std::string::npos);
                       return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
                     }});
  }
  for (int etat : {15, 16, 17}) {
    p.pas.push_back({"dix-ans-" + std::to_string(etat), [] {
                       for (int s = tNumEtat[2][0]; s <= tNumEtat[2][1]; ++s) ptElection[s]->Blocage = 0;
                       return true;
                     }});
    GagnerDehors(p, etat);
  }
  p.pas.push_back({"president", [] {
                     EXPECT_TRUE(bPresident);
                     EXPECT_TRUE(tPaysJoueur[2]);
                     return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 2);
                   }});
  p.pas.push_back({"traites", [] {
                     EXPECT_EQ(NumPaysSelect, 2);
                     for (int b : {0, 1, 4}) EXPECT_EQ(info[b], 0) << b;
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 0);
                   }});
  p.pas.push_back({"traites-ouverts", [] {
                     EXPECT_EQ(NumHWinTrans, 11);
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Relations internationales");
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
                   }});
  p.JouerEnEntier();
}

// The governor of the second country holds his state and an outside one;
// ten years on (its countdown put at a year), his own state's election,
// lost: "Accepter le verdict" gives it away and play goes on with the
// other, whose map, pages and time answer again.
TEST(GouverneurRun, AGovernorWhoLosesOneOfHisTwoStatesGoesOnWithTheOther) {
  kvtest::TempDir dir("kvgouvun");
  jeurun::Parcours p;
  ASSERT_TRUE(Preparer(dir, p, "un-sur-deux", 2));
  p.pas.push_back({"jour", [] { return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3); }});
  Scrutin(p, "sienne", 2);
  Programme(p, "sienne");
  p.pas.push_back({"coup", [] { return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "CoupEtatOui", 0); }});
  GagnerDehors(p, kAutre);
  p.pas.push_back({"dix-ans", [] {
                     ptElection[kSien]->Duree = 1;
                     ptElection[kAutre]->Duree = 5;
                     return true;
                   }});
  // The year button until his state's election (advisers answered, their
  // page closed).
  p.pas.push_back({"annee",
                   [] {
                     if (FlagOnRvf || Repondre()) return false;
                     if (Election_On) return true;
                     if (dial_ouvert) jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
                     else jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 1);
                     return false;
                   },
                   60});
  p.pas.push_back({"lancer", [] {
                     EXPECT_EQ(NiveauElec, 2);
                     EXPECT_EQ(NumEtatSelect, kSien);
                     return jeurun::CliquerZone(hWndDialog, pHCElec, "CalculeElection", 1);
                   }});
  p.pas.push_back({"verdict", [] {
                     EXPECT_EQ(NumHWinTrans, 6) << "his state's election was won";
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "CoupEtatNon", 0);
                   }});
  p.pas.push_back({"apres", [] {
                     EXPECT_FALSE(Election_On);
                     EXPECT_FALSE(dial_ouvert);
                     EXPECT_FALSE(tEtatJoueur[kSien]);
                     EXPECT_TRUE(tEtatJoueur[kAutre]);
                     EXPECT_EQ(RunFlags & (RF_MAP | RF_TEMPS | RF_BOUTONS), RF_MAP | RF_TEMPS | RF_BOUTONS)
                         << "the panels and time wait for an election settled (run flags " << RunFlags << ")";
                     return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 2);
                   }});
  p.pas.push_back({"autre", [] { return CliquerEtat(kAutre); }});
  p.pas.push_back({"lois", [] {
                     EXPECT_EQ(Niveau, 2);
                     EXPECT_EQ(NumEtatSelect, kAutre);
                     EXPECT_EQ(info[7], 0);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 7);
                   }});
  p.pas.push_back({"lois-ouvertes", [] {
                     EXPECT_TRUE(dial_ouvert);
                     EXPECT_NE(TexteDe(pHCtransparance1, T_SELECTION).find(ttEtat[kAutre]), std::string::npos);
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
                   }});
  p.JouerEnEntier();
}

// The governor of the first country loses his first election: whatever
// the player presses or clicks (the keys, the right button, the date and
// information buttons), the lost election's page stays up, time standing
// still (F1 with no help viewer only says so); "Accepter le verdict" gives
// his only state away and ends the game: its end, the credits, the start
// pages.
TEST(GouverneurRun, ALostElectionWaitsForTheVerdictThenTheGameEnds) {
  kvtest::TempDir dir("kvgouvperdu");
  setenv("COMPAT_OPENER", (dir / "aucun-programme").c_str(), 1);
  jeurun::Parcours p;
  ASSERT_TRUE(Preparer(dir, p, "perdu", 0));
  p.pas.push_back({"etat", [] { return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 3); }});
  p.pas.push_back({"jour", [] { return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3); }});
  Scrutin(p, "election", 2);
  p.pas.push_back({"lancer", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "CalculeElection", 1); }});
  static int jour = 0;
  auto attend = [] {
    EXPECT_TRUE(Election_On);
    EXPECT_TRUE(dial_ouvert && hWndDialog && IsWindowVisible(hWndDialog));
    EXPECT_EQ(NumHWinTrans, 6);
    EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Vous avez perdu les élections");
    EXPECT_FALSE(RunFlags & RF_TEMPS);
    EXPECT_EQ(cHorloge.NbJours, jour);
  };
  p.pas.push_back({"perdue", [] {
                     jour = cHorloge.NbJours;
                     EXPECT_NE(TexteDe(pHCtransparance1, T_SELECTION).find(ttEtat[3]), std::string::npos);
                     return true;
                   }});
  static const std::pair<int, const char*> kTouches[] = {{VK_ESCAPE, "echap"}, {VK_F1, "f1"},    {'S', "s"},
                                                         {VK_RETURN, "entree"}, {VK_DELETE, "suppr"}, {'J', "j"},
                                                         {'J', "j-encore"},     {VK_F6, "f6"},    {VK_F10, "f10"}};
  for (const auto& [vk, touche] : kTouches) {
    const std::string t = touche;
    p.pas.push_back({t, [vk = vk, attend] {
                       attend();
                       jeurun::Touche(vk, true);
                       return true;
                     }});
    p.pas.push_back({t + "-lachee", [vk = vk] {
                       jeurun::Touche(vk, false);
                       return true;
                     }});
  }
  p.pas.push_back({"droit", [attend] {
                     attend();
                     RECT r{};
                     GetWindowRect(hWndDialog, &r);
                     jeurun::Cliquer((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
                     return true;
                   }});
  for (int b : {3, 2, 1})
    p.pas.push_back({"date-" + std::to_string(b), [b, attend] {
                       attend();
                       return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", b);
                     }});
  for (int b : {0, 1, 6, 8, 9, 10})
    p.pas.push_back({"info-" + std::to_string(b), [b, attend] {
                       attend();
                       return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", b);
                     }});
  p.pas.push_back({"verdict", [attend] {
                     attend();
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "CoupEtatNon", 0);
                   }});
  p.pas.push_back({"fin", [d = p.dossier] {
                     EXPECT_FALSE(Election_On);
                     EXPECT_FALSE(tEtatJoueur[3]);
                     EXPECT_TRUE(RunFlags & RF_GAME_OVER);
                     jeurun::Generique::Attendre(d + "/generique", 1500);
                     RECT r{};
                     GetWindowRect(hWndMap, &r);
                     jeurun::Cliquer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                     return true;
                   }});
  p.pas.push_back({"rejouer",
                   [] {
                     if (hWndCredits || !DepartJeuEnCours) return false;
                     EXPECT_EQ(jeurun::Generique::Clics(), 2);
                     EXPECT_FALSE(RunFlags & (RF_GAME_OVER | RF_CREDITS)) << RunFlags;
                     return true;
                   },
                   40});
  EXPECT_EQ(p.Jouer(), 0);
  unsetenv("COMPAT_OPENER");
  EXPECT_EQ(p.faits.size(), p.pas.size());
  const auto boites = compat::testing::message_boxes();
  ASSERT_EQ(boites.size(), 1u);
  EXPECT_EQ(boites[0].text.rfind("Aucun programme ne peut afficher l'aide.", 0), 0u) << boites[0].text;
  compat::testing::clear_message_boxes();
}

}  // namespace



