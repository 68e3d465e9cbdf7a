// An election waiting for the player, in the real program on the sample
// disc, headless: a president's game saved by kvrun on 31 December 2009,
// the eve of his first election, loaded from the start pages.  Whatever
// way in and out the pages offer (an adviser who asks to talk on election
// day, at each setting of the availability gauge; the programme, its law
// pages and each of their buttons; Escape and the right button; the
// election pages' own buttons), the election window, or a page reached
// from it that leads back to it, stays up and takes clicks until the
// election is settled; then the panels and the clock answer again.  And a
// game that ends in 2500 on the day its election is called leaves the next
// game, new or loaded, free of it.
// Screenshots of each step are kept when KV_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/dialogue.h"
#include "jeu_run_fixture.h"
#include "model/election.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/lois.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "partie_sauvee.h"
#include "role_sauve.h"
#include "shell/cinema.h"
#include "shell/codes_liaison.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/windows.h"

namespace {

bool Conversation() { return pDialogue && pDialogue->Occupe; }

// An adviser who talks is answered (his first answer); true while one
// talks.
bool Repondre() {
  if (!Conversation()) return false;
  if (pDialogue->NbReponses > 0) jeurun::CliquerZone(hWndDialog, pHCDialog, "Repondre", 1);
  return true;
}

// What the screen lacks while an election waits ("" when nothing): the
// election window on its balance or programme page, the lost election's
// page, or a law page with its way back to the programme; shown, taking
// clicks, and time standing still behind it.
std::string Attente() {
  if (!Election_On) return "";
  if (!hWndDialog || !IsWindow(hWndDialog) || !IsWindowVisible(hWndDialog)) return "no window is up";
  if ((RunFlags & (RF_MODAL | RF_TEMPS)) != RF_MODAL)
    return "the window refuses clicks or time runs behind it (run flags " + std::to_string(RunFlags) + ")";
  const std::string page = jeurun::Classe() + " page " + std::to_string(NumHWinTrans);
  if (jeurun::Classe() == "NRElec")
    return pHCDialog == pHCElec && (NumHWinTrans == 0 || NumHWinTrans == 1) ? "" : page;
  if (pHCDialog != pHCtransparance1) return page;
  if (NumHWinTrans == 6) return "";
  if (NumHWinTrans >= 7 && NumHWinTrans <= 10)
    return jeurun::Zone(pHCtransparance1, "Passage_X_FullWin", 1) ? "" : page + " without its way back";
  return page;
}

// Play goes on: no window, no election, the map and panels take clicks.
bool JeuLibre() { return !dial_ouvert && !Election_On && (RunFlags & RF_MAP) && !DepartJeuEnCours; }

// A played run in `dir`, its screenshots in the folder `nom`: the sample
// disc, the role's save (none: the test writes its own), loaded from the
// start pages.
bool Preparer(const kvtest::TempDir& dir, jeurun::Parcours& p, const std::string& nom, const char* role) {
  if (!jeurun::PreparerDisque(dir) || (role && !SauverRole(role, dir / "disc", dir / "install"))) return false;
  ChargerAuDepart(p, dir, nom);
  return true;
}

// A step that checks the waiting election first, then does `geste`.
jeurun::Pas Etape(const std::string& nom, std::function<bool()> geste, int essais = 1) {
  return {nom,
          [nom, geste] {
            EXPECT_EQ(Attente(), "") << "before " << nom;
            return geste();
          },
          essais};
}

// The availability gauge (Dispo.) moved to `dispo`.
jeurun::Pas Disponibilite(int dispo) {
  return {"dispo-" + std::to_string(dispo),
          [dispo] {
            if (DispoJoueur == dispo) return true;
            jeurun::CliquerZone(hWndthermometre5, pHCthermometre5, "gotothermometre5", DispoJoueur > dispo ? 1 : 2);
            return false;
          },
          12};
}

// The day button on the eve: the year's end (its clip, an adviser who
// speaks answered) brings the election.
void JourDElection(jeurun::Parcours& p) {
  p.pas.push_back({"veille", [] {
                     EXPECT_EQ(cHorloge.Annee, 2009);
                     EXPECT_EQ(cHorloge.Mois, 11);
                     EXPECT_EQ(cHorloge.Jour, 31);
                     EXPECT_TRUE(bPresident);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3);
                   }});
  p.pas.push_back({"election",
                   [] {
                     if (FlagOnRvf || cHorloge.Annee != 2010 || Repondre()) return false;
                     EXPECT_TRUE(Election_On);
                     EXPECT_EQ(NiveauElec, 1);
                     return true;
                   },
                   40});
}

// Play goes on: the day button moves the date by a day (an adviser who
// then talks answered).
void JourSuivant(jeurun::Parcours& p) {
  static int jour = 0;
  p.pas.push_back({"jour", [] {
                     EXPECT_TRUE(JeuLibre()) << RunFlags << " " << Election_On;
                     jour = cHorloge.NbJours;
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3);
                   }});
  p.pas.push_back({"jour-suivant",
                   [] {
                     if (FlagOnRvf || Repondre()) return false;
                     EXPECT_EQ(cHorloge.NbJours, jour + 1);
                     return true;
                   },
                   20});
}

// The election run and settled, order promised (programme subject 8 on,
// its change at 10 or more): won, the next term; lost, a coup, which a
// first term with that promise wins.  Then the panels and the clock answer.
void Regler(jeurun::Parcours& p) {
  p.pas.push_back(Etape("ordre",
                        [] {
                          const SBoutonElection& ordre = BoutonsElectionsOnOff[8];
                          if (NumHWinTrans != 1) jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 1);
                          else if (!ordre.OnOff) jeurun::CliquerZone(hWndDialog, pHCElec, "BoutonsElections", 8);
                          else if (ordre.Changement < 10)
                            jeurun::CliquerSi(
                                hWndDialog, pHCElec,
                                [](const HCONTROL& hc) { return hc.Item6 == ItemId(V_ELEC_PROG, 8); }, 0.9);
                          else return true;
                          return false;
                        },
                        8));
  p.pas.push_back(Etape("lancer", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "CalculeElection", 1); }));
  p.pas.push_back(Etape("resultat", [] {
    if (!Election_On) return true;
    EXPECT_EQ(NumHWinTrans, 6);
    return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "CoupEtatOui", 0);
  }));
  JourSuivant(p);
}

// The balance page's bars ("Ce que les électeurs retiennent"), each on its
// own scale: none empty, none past its end; and where they are on the
// screen.
RECT BarresDuBilan() {
  RECT r{0, 0, 0, 0};
  const HCONTROL* enr = pHCElec->Layout->Page(0);
  int n = 0;
  for (int i = 0; i < pHCElec->Layout->NbZones(0); ++i) {
    const HCONTROL& z = enr[i];
    if (z.Type != 12 || CodeDe(z.Item4) != V_SCORE_ELEC) continue;
    const double part = std::fabs(GetValeur(z.Item4)) / GetRange(z.Item3);
    EXPECT_GT(part, 0.01) << "line " << int{IndexDe(z.Item4)} << ": " << GetValeur(z.Item4) << " of " << GetRange(z.Item3);
    EXPECT_LT(part, 0.99) << "line " << int{IndexDe(z.Item4)} << ": " << GetValeur(z.Item4) << " of " << GetRange(z.Item3);
    RECT b{z.X1, z.Y1, z.X2, z.Y2};
    r = n++ ? *MergeRect(&r, &b) : b;
  }
  EXPECT_EQ(n, 5);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ClientToScreen(hWndDialog, &a);
  ClientToScreen(hWndDialog, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

// The balance page shown: its bars as first shown recorded, or (encore)
// found as recorded.
void Bilan(bool encore) {
  static uint64_t barres = 0;
  EXPECT_EQ(jeurun::Titre(pHCElec), "Bilan de votre mandat");
  int couleurs = 0;
  uint64_t vu = 0;
  jeurun::Pixels(BarresDuBilan(), &couleurs, &vu);
  EXPECT_GE(couleurs, 3);
  if (encore) EXPECT_EQ(vu, barres);
  else barres = vu;
}

// From the programme back to the balance page (the step `nom`): its bars
// as first shown.
void RetourAuBilan(jeurun::Parcours& p, const std::string& nom) {
  p.pas.push_back(Etape(nom, [] {
    EXPECT_EQ(jeurun::Titre(pHCElec), "Votre programme");
    return jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 0);
  }));
  p.pas.push_back(Etape("bilan-encore", [] {
    Bilan(true);
    return true;
  }));
}

// At each setting of the gauge, on election day the advisers wait: the
// election window is up, its buttons answer, and the election is run and
// settled.
class AudienceElection : public ::testing::TestWithParam<int> {};

TEST_P(AudienceElection, OnElectionDayTheElectionWindowStaysUpWhateverTheAvailability) {
  const int dispo = GetParam();
  kvtest::TempDir dir("kvaudience");
  jeurun::Parcours p;
  ASSERT_TRUE(Preparer(dir, p, "audience-" + std::to_string(dispo), "SCRUTIN0"));
  p.pas.push_back(Disponibilite(dispo));
  JourDElection(p);
  // The balance as first shown, its bars as the year's run left the
  // figures, and shown again from the programme.
  p.pas.push_back(Etape("bilan", [] {
    Bilan(false);
    return jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 1);
  }));
  RetourAuBilan(p, "programme");
  Regler(p);
  p.JouerEnEntier();
}

INSTANTIATE_TEST_SUITE_P(Dispo, AudienceElection, ::testing::Range(1, 11));

// Where the programme leans, on the balance page: for each of its two
// bars (political, religious), its value, the groups named at its ends,
// whether its middle is marked, and how many of its columns are filled on
// each side of the middle.
struct Penchant {
  double valeur = 0;
  std::string gauche, droite;
  bool milieu = false;
  int remplies[2] = {0, 0}, colonnes[2] = {0, 0};
};

std::vector<Penchant> Penchants() {
  std::vector<Penchant> r;
  std::vector<std::array<POINT, 3>> points;  // each bar's middle row: its ends and its middle, on the screen
  const HCONTROL* enr = pHCElec->Layout->Page(0);
  const int n = pHCElec->Layout->NbZones(0);
  for (int i = 0; i < n; ++i) {
    const HCONTROL& b = enr[i];
    if (b.Type != HT_BARRE || CodeDe(b.Item6) != V_ORIENTATION) continue;
    Penchant p;
    p.valeur = GetValeur(b.Item6);
    int milieu = -1;
    for (int j = 0; j < n; ++j) {
      const HCONTROL& z = enr[j];
      const bool dessous = z.Y1 >= b.Y2 && z.Y1 <= b.Y2 + 8;
      if (z.Type == HT_TEXTE && dessous && z.X1 == b.X1) p.gauche = GetTexte(z.Item2);
      if (z.Type == HT_TEXTE_DROITE && dessous && z.X2 == b.X2) p.droite = GetTexte(z.Item2);
      if (z.Type == HT_LIGNE && z.X1 > b.X1 && z.X1 < b.X2 && z.Y1 <= b.Y1 && z.Y2 >= b.Y2) milieu = z.X1;
    }
    std::array<POINT, 3> q{POINT{b.X1, (b.Y1 + b.Y2) / 2}, POINT{milieu, (b.Y1 + b.Y2) / 2},
                           POINT{b.X2 - 1, (b.Y1 + b.Y2) / 2}};
    for (POINT& pt : q) ClientToScreen(hWndDialog, &pt);
    if (milieu < 0) q[1].x = -1;
    points.push_back(q);
    r.push_back(p);
  }
  std::lock_guard<std::recursive_mutex> verrou(compat::desktop::mutex());
  const compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
  auto pixel = [&fb](int x, int y) -> uint16_t {
    return reinterpret_cast<const uint16_t*>(fb.bits + static_cast<size_t>(y) * fb.pitch)[x] & 0x7FFF;
  };
  for (size_t k = 0; k < r.size(); ++k) {
    const auto& [a, m, z] = points[k];
    if (m.x < 0) continue;
    Penchant& p = r[k];
    // The track's colour at each end.
    const uint16_t bouts[2] = {pixel(a.x + 1, a.y), pixel(z.x - 1, a.y)};
    p.milieu = pixel(m.x, m.y) != bouts[0] && pixel(m.x, m.y) != bouts[1];
    for (int x = a.x + 1; x < m.x; ++x, ++p.colonnes[0]) p.remplies[0] += pixel(x, a.y) != bouts[0];
    for (int x = m.x + 1; x < z.x; ++x, ++p.colonnes[1]) p.remplies[1] += pixel(x, a.y) != bouts[1];
  }
  return r;
}

// A president's programme leans nowhere until he sets it: each bar shows
// its marked middle and nothing else; order promised (programme subject
// 8), the political bar goes from the middle toward the group the promise
// pleases, the one named at that end, by half the lean for half the bar,
// and the religious one (the promise pleases neither religion more) stays
// at the middle.
TEST(ElectionRun, TheBalancePageShowsWhereTheProgrammeLeansFromTheMiddle) {
  kvtest::TempDir dir("kvpenchant");
  jeurun::Parcours p;
  ASSERT_TRUE(Preparer(dir, p, "penchant", "SCRUTIN0"));
  JourDElection(p);
  p.pas.push_back(Etape("bilan", [] {
    const auto penchants = Penchants();
    EXPECT_EQ(penchants.size(), 2u);
    const std::string noms[2][2] = {{GetTexte(ItemId(T_PARTI, 0)), GetTexte(ItemId(T_PARTI, 2))},
                                    {GetTexte(ItemId(T_RELIGION, 0)), GetTexte(ItemId(T_RELIGION, 1))}};
    for (size_t i = 0; i < penchants.size() && i < 2; ++i) {
      const Penchant& b = penchants[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(b.valeur, 100);
      EXPECT_EQ(b.gauche, noms[i][0]);
      EXPECT_EQ(b.droite, noms[i][1]);
      EXPECT_TRUE(b.milieu);
      EXPECT_EQ(b.remplies[0], 0);
      EXPECT_EQ(b.remplies[1], 0);
    }
    return jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 1);
  }));
  p.pas.push_back(Etape("ordre",
                        [] {
                          const SBoutonElection& ordre = BoutonsElectionsOnOff[8];
                          if (!ordre.OnOff) jeurun::CliquerZone(hWndDialog, pHCElec, "BoutonsElections", 8);
                          else if (ordre.Changement < 10)
                            jeurun::CliquerSi(
                                hWndDialog, pHCElec,
                                [](const HCONTROL& hc) { return hc.Item6 == ItemId(V_ELEC_PROG, 8); }, 0.9);
                          else return jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 0);
                          return false;
                        },
                        8));
  p.pas.push_back(Etape("bilan-programme", [] {
    EXPECT_EQ(jeurun::Titre(pHCElec), "Bilan de votre mandat");
    const auto penchants = Penchants();
    EXPECT_EQ(penchants.size(), 2u);
    if (penchants.size() != 2) return true;
    const Penchant& politique = penchants[0];
    EXPECT_GT(politique.valeur, 110);
    EXPECT_EQ(politique.droite, GetTexte(ItemId(T_PARTI, 2)));
    EXPECT_EQ(politique.remplies[0], 0);
    EXPECT_NEAR(politique.remplies[1], (politique.valeur - 100) / 100 * politique.colonnes[1], 2);
    const Penchant& religion = penchants[1];
    EXPECT_EQ(religion.valeur, 100);
    EXPECT_TRUE(religion.milieu);
    EXPECT_EQ(religion.remplies[0] + religion.remplies[1], 0);
    return true;
  }));
  Regler(p);
  p.JouerEnEntier();
}

// The keys that close a page or open another when no election waits:
// each pressed in one step and released in the next leaves the page shown.
void Touches(jeurun::Parcours& p, const std::string& nom) {
  static int page = -1;
  static const std::pair<int, const char*> kTouches[] = {{VK_ESCAPE, "echap"}, {VK_RETURN, "entree"},
                                                         {'S', "s"},           {VK_F5, "f5"},
                                                         {VK_F9, "f9"},        {VK_DELETE, "suppr"}};
  for (const auto& [vk, touche] : kTouches) {
    p.pas.push_back(Etape(nom + "-" + touche, [vk = vk] {
      page = NumHWinTrans;
      jeurun::Touche(vk, true);
      return true;
    }));
    p.pas.push_back(Etape(nom + "-" + touche + "-lachee", [vk = vk] {
      jeurun::Touche(vk, false);
      EXPECT_EQ(NumHWinTrans, page);
      return true;
    }));
  }
}

constexpr int kEtat = 28;  // country 4's default state

// The president of country 4, seldom available, on election day: the
// programme, reached from the balance page, holds the laws of his
// country's default state; its law pages (each of their buttons, a law
// moved, the keys, the spot of "Fermer") lead back to it; the keys, the
// right button and a subject's mark leave the election window as it is;
// the balance page again, then the election is run and settled.
TEST(ElectionRun, TheProgrammeAndItsLawPagesAlwaysLeadBackToTheElection) {
  kvtest::TempDir dir("kvprogramme");
  jeurun::Parcours p;
  ASSERT_TRUE(Preparer(dir, p, "programme", "SCRUTIN4"));
  // The default state's working week its own: the programme shows no
  // other state's laws unseen.
  p.pas.push_back({"semaine", [] {
                     sLois[5].Valeur[kEtat] = sLois[5].Valeur[0] + 3;
                     return true;
                   }});
  p.pas.push_back(Disponibilite(1));
  JourDElection(p);
  static int loi = -1;
  static float avant = 0;
  p.pas.push_back(Etape("bilan", [] {
    Bilan(false);
    EXPECT_EQ(NumPaysSelect, 4);
    return jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 1);
  }));
  p.pas.push_back(Etape("programme", [] {
    EXPECT_EQ(jeurun::Titre(pHCElec), "Votre programme");
    EXPECT_EQ(tNumEtat[4][2], kEtat);
    EXPECT_TRUE(LoisElec_On);
    std::vector<float> programme(LoisElec, LoisElec + NB_LOIS_TABLE), etat;
    for (const SLoi& l : sLois) etat.push_back(l.Valeur[kEtat]);
    EXPECT_EQ(programme, etat);
    return jeurun::CliquerZone(hWndDialog, pHCElec, "Passage_X_480", 7);
  }));
  // Each law page from each, the first one last.
  for (int page : {8, 9, 10, 7})
    p.pas.push_back(Etape("lois-" + std::to_string(page), [page] {
      EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Les lois");
      return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "GotoHDial", page + 1);
    }));
  // A law of the first page moved: the programme's, not the state's.
  p.pas.push_back(Etape("loi", [] {
    EXPECT_EQ(NumHWinTrans, 7);
    return jeurun::CliquerSi(
        hWndDialog, pHCtransparance1,
        [](const HCONTROL& hc) {
          // The first in the lower half of its range, its slider near the far end.
          const SLoi& l = sLois[IndexDe(hc.Item6)];
          if (CodeDe(hc.Item6) != V_LOI || l.Valeur[kEtat] > (l.Min + l.Max) / 2) return false;
          loi = IndexDe(hc.Item6);
          avant = sLois[loi].Valeur[kEtat];
          return true;
        },
        0.9);
  }));
  Touches(p, "lois");
  // "Fermer": "Élections" lies over it.
  p.pas.push_back(Etape("lois-fermer", [] {
    EXPECT_NE(LoisElec[loi], avant) << sLois[loi].Nom;
    EXPECT_EQ(sLois[loi].Valeur[kEtat], avant) << sLois[loi].Nom;
    return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 0);
  }));
  p.pas.push_back(Etape("retour", [] {
    EXPECT_EQ(jeurun::Classe(), "NRElec");
    EXPECT_EQ(jeurun::Titre(pHCElec), "Votre programme");
    return jeurun::CliquerZone(hWndDialog, pHCElec, "Passage_X_480", 7);
  }));
  p.pas.push_back(Etape("elections", [] { return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Passage_X_FullWin", 1); }));
  p.pas.push_back(Etape("programme-garde", [] {
    EXPECT_EQ(jeurun::Titre(pHCElec), "Votre programme");
    EXPECT_NE(LoisElec[loi], avant);  // the programme kept
    RECT r{};
    GetWindowRect(hWndDialog, &r);
    jeurun::Cliquer((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
    return true;
  }));
  Touches(p, "programme");
  // A subject's mark cycled: the page stays.
  p.pas.push_back(Etape("sujet", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "SujetsElec", 3); }));
  RetourAuBilan(p, "vers-bilan");
  Regler(p);
  p.JouerEnEntier();
}

// A key pressed in one step and released in the next.
void ToucheFrappee(jeurun::Parcours& p, const std::string& nom, int vk, std::function<void()> apres = nullptr) {
  p.pas.push_back(Etape(nom, [vk] {
    jeurun::Touche(vk, true);
    return true;
  }));
  p.pas.push_back(Etape(nom + "-lachee", [nom, vk, apres] {
    jeurun::Touche(vk, false);
    SCOPED_TRACE(nom);
    if (apres) apres();
    return true;
  }));
}

// The newspaper (statistics page 39) shown, and time standing still.
void Journal(bool montre) {
  EXPECT_EQ(NumHWinStat == 39, montre);
  EXPECT_FALSE(RunFlags & RF_TEMPS) << RunFlags;
}

// The president of the first country reads his newspaper on the eve (J),
// then the day button brings the election.  While it waits, the newspaper
// opened and closed with J, read to its end with N, left open under
// "Votre programme", or shown at once by a telex, leaves the election
// window up and time standing still: the date stays through half a minute
// of the program's time.  Then the election is run and settled.
TEST(ElectionRun, TheNewspaperLeavesTimeStillBehindAWaitingElection) {
  kvtest::TempDir dir("kvjournal");
  jeurun::Parcours p;
  ASSERT_TRUE(Preparer(dir, p, "journal", "SCRUTIN0"));
  p.pas.push_back(Disponibilite(1));
  static int etat = -1;
  p.pas.push_back({"etat", [] {
                     etat = NumEtatSelect;
                     EXPECT_TRUE(tEtatJoueur[etat]) << etat;
                     // News of the day, for the newspaper on the eve.
                     cJournal.AddNewTelex(TELEX_CENSURE, etat, PlayerName, 0);
                     return true;
                   }});
  ToucheFrappee(p, "veille-j", 'J', [] { Journal(true); });
  JourDElection(p);
  static int jour = -1;
  p.pas.push_back(Etape("bilan", [] {
    Journal(false);
    jour = cHorloge.NbJours;
    EXPECT_EQ(jeurun::Titre(pHCElec), "Bilan de votre mandat");
    return true;
  }));
  // J opens it, J closes it.
  ToucheFrappee(p, "j", 'J', [] { Journal(true); });
  ToucheFrappee(p, "j-encore", 'J', [] { Journal(false); });
  // J, then N until no telex is left.
  ToucheFrappee(p, "j-lire", 'J', [] { Journal(true); });
  for (int i = 0; i < NB_TELEX_ETAT + 1; ++i) ToucheFrappee(p, "n-" + std::to_string(i), 'N');
  p.pas.push_back(Etape("lu", [] {
    Journal(false);
    return true;
  }));
  // J, then the programme.
  ToucheFrappee(p, "j-programme", 'J', [] { Journal(true); });
  p.pas.push_back(Etape("vers-programme", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 1); }));
  // A telex shown at once, then the balance page.
  p.pas.push_back(Etape("programme", [] {
    Journal(false);
    EXPECT_EQ(jeurun::Titre(pHCElec), "Votre programme");
    cJournal.AddNewTelex(TELEX_CENSURE, etat, PlayerName, -1);
    Journal(true);
    return jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 0);
  }));
  static DWORD depuis = 0;
  p.pas.push_back(Etape("bilan-encore", [] {
    Journal(false);
    EXPECT_EQ(jeurun::Titre(pHCElec), "Bilan de votre mandat");
    depuis = GetTickCount();
    return true;
  }));
  p.pas.push_back(Etape(
      "demi-minute",
      [] {
        if (GetTickCount() - depuis < 30000) return false;
        EXPECT_EQ(cHorloge.NbJours, jour);
        return true;
      },
      400));
  Regler(p);
  p.JouerEnEntier();
}

// The president of the first country on 31 December 2499, his election
// due the next day, saved as FIN.
void SauverVeilleDe2500(const std::string& disque, const std::string& install) {
  SauverPartie(disque, install, "FIN", [] {
    OublierJoueur();
    pMonde->GagnePays(0);
    NommerJoueur("LEA");
    cHorloge.Annee = 2499;
    cHorloge.Mois = 11;
    cHorloge.Jour = 31;
    ptElection[ACTEUR_PAYS]->Duree = 1;
  });
}

// A game over in 2500 on the day the president's election is called: a
// click brings the credits, two end them; then a new game, or the saved
// game loaded from the start pages, plays with no election waiting: the
// panels, Escape and the clock answer.
struct Apres {
  const char* nom;
  bool charger;
};
// Names the case in the test's listing.
void PrintTo(const Apres& c, std::ostream* os) { *os << c.nom; }

class Fin2500 : public ::testing::TestWithParam<Apres> {};

TEST_P(Fin2500, AGameOverOnElectionDayLeavesTheNextGameFree) {
  const Apres a = GetParam();
  kvtest::TempDir dir("kvfin2500");
  jeurun::Parcours p;
  ASSERT_TRUE(Preparer(dir, p, std::string("fin-") + a.nom, nullptr));
  SauverVeilleDe2500(dir / "disc", dir / "install");
  p.pas.push_back(Disponibilite(1));
  p.pas.push_back({"veille", [] {
                     EXPECT_EQ(cHorloge.Annee, 2499);
                     EXPECT_TRUE(bPresident);
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3);
                   }});
  p.pas.push_back({"fin-2500",
                   [] {
                     if (FlagOnRvf || !(RunFlags & RF_GAME_OVER)) return false;
                     EXPECT_EQ(cHorloge.Annee, 2500);
                     EXPECT_TRUE(Election_On);
                     EXPECT_EQ(jeurun::Classe(), "NRElec");
                     return true;
                   },
                   40});
  p.pas.push_back({"fin-clic", [d = p.dossier] {
                     jeurun::Generique::Attendre(d + "/generique", 1500);
                     RECT r{};
                     GetWindowRect(hWndStatis, &r);  // under the election window: the panels
                     jeurun::Cliquer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                     return true;
                   }});
  p.pas.push_back({"rejouer",
                   [] {
                     if (hWndCredits || !DepartJeuEnCours) return false;
                     EXPECT_EQ(jeurun::Generique::Clics(), 2);
                     EXPECT_FALSE(RunFlags & (RF_GAME_OVER | RF_CREDITS)) << RunFlags;
                     EXPECT_FALSE(Election_On);
                     return true;
                   },
                   20});
  if (a.charger) ChargerAuDepart(p);
  else CommencerAuDepart(p, "nouvelle-");
  p.pas.push_back({"libre",
                   [] {
                     if (FlagOnRvf) return false;
                     EXPECT_TRUE(JeuLibre()) << RunFlags << " " << Election_On;
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", kBoutonOptions);
                   },
                   20});
  p.pas.push_back({"options", [] {
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Options");
                     jeurun::Touche(VK_ESCAPE, true);
                     return true;
                   }});
  p.pas.push_back({"options-fermee", [] {
                     jeurun::Touche(VK_ESCAPE, false);
                     return true;
                   }});
  JourSuivant(p);
  p.JouerEnEntier();
}

INSTANTIATE_TEST_SUITE_P(Ensuite, Fin2500, ::testing::Values(Apres{"nouvelle", false}, Apres{"chargee", true}),
                         [](const ::testing::TestParamInfo<Apres>& i) { return std::string(i.param.nom); });

// The programme as a game begins: every subject shown, off and normal
// (as its page draws it), no change promised, no mark used; "" when so,
// else what differs.
std::string ProgrammeVierge() {
  std::string ecart;
  for (int i = 0; i < NB_PROGRAMME; ++i) {
    const SBoutonElection& b = BoutonsElectionsOnOff[i];
    if (b.OnOff || b.Poids != 1 || b.Changement != 0 || !GetOnOff(ItemId(O_BOUTON_ELEC, i)) ||
        Getspr(ItemId(S_ELEC, i)) != 24 || Getspr(ItemId(S_SUJET, i)) != 42)
      ecart += " subject " + std::to_string(i);
  }
  if (SujetImportant || SujetOcculte) ecart += " marks used";
  return ecart;
}

// From the balance page to the programme.
void VersProgramme(jeurun::Parcours& p) {
  p.pas.push_back(Etape("bilan", [] {
    EXPECT_EQ(jeurun::Titre(pHCElec), "Bilan de votre mandat");
    return jeurun::CliquerZone(hWndDialog, pHCElec, "SelectPage800", 1);
  }));
}

// A first game sets its programme: subject 3 put forward, subject 4
// silenced (its mark, still shown, gives it back), order promised; the election is settled, and "Rejouer" brings
// the start pages.  The next game, new (a career) or loaded (the same eve
// again, its programme page shown), has a programme of its own: no
// subject marked, silenced or promised.
class ProgrammeNeuf : public ::testing::TestWithParam<Apres> {};

TEST_P(ProgrammeNeuf, TheNextGameHasAProgrammeOfItsOwn) {
  const Apres a = GetParam();
  kvtest::TempDir dir("kvprogrammeneuf");
  jeurun::Parcours p;
  ASSERT_TRUE(Preparer(dir, p, std::string("programme-") + a.nom, "SCRUTIN0"));
  p.pas.push_back(Disponibilite(1));
  JourDElection(p);
  VersProgramme(p);
  p.pas.push_back(Etape("programme", [] {
    EXPECT_EQ(ProgrammeVierge(), "");
    return jeurun::CliquerZone(hWndDialog, pHCElec, "SujetsElec", 3);
  }));
  p.pas.push_back(Etape("en-avant", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "SujetsElec", 4); }));
  // The silenced subject keeps its mark, which gives it back; silenced again.
  p.pas.push_back(Etape("tu", [] {
    EXPECT_EQ(BoutonsElectionsOnOff[3].Poids, 2);
    EXPECT_EQ(BoutonsElectionsOnOff[4].Poids, 0);
    EXPECT_TRUE(SujetImportant && SujetOcculte);
    return jeurun::CliquerZone(hWndDialog, pHCElec, "SujetsElec", 4);
  }));
  p.pas.push_back(Etape("rendu", [] {
    EXPECT_EQ(BoutonsElectionsOnOff[4].Poids, 1);
    EXPECT_FALSE(SujetOcculte);
    return jeurun::CliquerZone(hWndDialog, pHCElec, "SujetsElec", 4);
  }));
  p.pas.push_back(Etape("tu-encore", [] {
    EXPECT_EQ(BoutonsElectionsOnOff[4].Poids, 0);
    return true;
  }));
  Regler(p);
  p.pas.push_back({"options", [] {
                     EXPECT_NE(ProgrammeVierge(), "");
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", kBoutonOptions);
                   }});
  p.pas.push_back({"rejouer", [] { return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Confirmer", 4); }});
  p.pas.push_back({"rejouer-oui", [] { return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Valider", 0); }});
  p.pas.push_back({"depart", [] { return DepartJeuEnCours && jeurun::Classe() == "NRElec"; }, 10});
  if (a.charger) {
    ChargerAuDepart(p);
    p.pas.push_back(Disponibilite(1));
    JourDElection(p);
    VersProgramme(p);
    p.pas.push_back(Etape("programme-neuf", [] {
      EXPECT_EQ(jeurun::Titre(pHCElec), "Votre programme");
      return true;
    }));
  } else {
    CommencerAuDepart(p, "nouvelle-");
    p.pas.push_back({"nouvelle", [] { return JeuLibre(); }, 20});
  }
  p.pas.push_back({"vierge", [] {
                     EXPECT_EQ(ProgrammeVierge(), "");
                     return true;
                   }});
  p.JouerEnEntier();
}

INSTANTIATE_TEST_SUITE_P(Ensuite, ProgrammeNeuf,
                         ::testing::Values(Apres{"nouvelle", false}, Apres{"chargee", true}),
                         [](const ::testing::TestParamInfo<Apres>& i) { return std::string(i.param.nom); });

}  // namespace
