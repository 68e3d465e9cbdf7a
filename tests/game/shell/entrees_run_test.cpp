// Input in the real program (in the test process, on the virtual clock)
// that comes while the game redraws or covers what it lands on: a press on
// the day button in the same turn as the clock's once-a-second refresh of
// its panel, a press that closes the button's help bubble, a press
// released elsewhere; F1 on a page that stops time; F1 or S while the
// credits roll from the options page.  Each click must do what it does at
// any other moment, and every page keep the game as it found it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "jeu_run_fixture.h"
#include "model/horloge.h"
#include "model/monde_tables.h"
#include "partie_sauvee.h"
#include "role_sauve.h"
#include "shell/actions_jeu.h"
#include "shell/credits.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/windows.h"

namespace {

// A governor's game on 1 January 2000, loaded from the start pages.
jeurun::Parcours Partie(const kvtest::TempDir& dir) {
  EXPECT_TRUE(jeurun::PreparerDisque(dir));
  SauverPartie(dir / "disc", dir / "install", "JEAN", [] {
    std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
    tEtatJoueur[3] = 1;
    FirstPaysJoueur = 0;
    std::snprintf(PlayerName, sizeof PlayerName, "%s", "JEAN");
  });
  jeurun::Parcours p;
  p.dossier = jeurun::DossierImages(dir);
  ChargerAuDepart(p);
  return p;
}

// The day button's point on the screen.
POINT BoutonJour() {
  POINT p{};
  EXPECT_TRUE(jeurun::PointZone(hWndinfo6, pHCinfo6, "gotoavancetime", 3, &p));
  return p;
}

// The next turn of the main loop runs the once-a-second refresh (the
// globe and the information panel), and no game day passes in the two
// seconds after it.
bool SecondeDue() {
  if (!(RunFlags & RF_TEMPS) || GlobeCount >= 21) return false;
  LARGE_INTEGER maintenant;
  QueryPerformanceCounter(&maintenant);
  return TimerHeures + TicksEntre(Cpu_Lap.QuadPart, maintenant.QuadPart, Cpu_Freq.QuadPart) >= 16;
}

struct Jour {
  int32_t avant = 0;  // the day count at the press
  POINT bouton{};
  void Survoler() const { jeurun::Souris(compat::host::InputEvent::Kind::MouseMove, bouton.x, bouton.y); }
  // A press on the button, the day count noted.
  void Presser() {
    avant = cHorloge.NbJours;
    jeurun::Presser(bouton.x, bouton.y);
  }
};

// The release, then the day the click asked for (one, not two: no game
// day of the clock's own passes meanwhile).
void RelacherPuisUnJour(jeurun::Parcours& p, Jour& j) {
  p.pas.push_back({"relache", [&j] {
                     jeurun::Relacher(j.bouton.x, j.bouton.y);
                     return true;
                   }});
  p.pas.push_back({"un-jour", [&j] { return cHorloge.NbJours == j.avant + 1; }, 6});
}

TEST(EntreesRun, APressInTheTurnOfTheClocksSecondStillAdvancesTheDay) {
  kvtest::TempDir dir("kvclictic");
  jeurun::Parcours p = Partie(dir);
  Jour j;
  int32_t globe = 0;
  // Tried at every turn 150 ms apart: the loop wakes on each second, so
  // one try comes on the turn before the refresh.
  p.pas.push_back({"presse-a-la-seconde",
                   [&] {
                     if (!SecondeDue()) return false;
                     j.bouton = BoutonJour();
                     globe = GlobeCount;
                     j.Presser();
                     return true;
                   },
                   200});
  p.pas.push_back({"seconde-passee", [&] { return GlobeCount == globe + 1; }});
  RelacherPuisUnJour(p, j);
  p.JouerEnEntier();
}

TEST(EntreesRun, APressThatClosesTheDayButtonsHelpBubbleStillAdvancesTheDay) {
  kvtest::TempDir dir("kvclicbulle");
  jeurun::Parcours p = Partie(dir);
  Jour j;
  HWND bulle = nullptr;
  p.pas.push_back({"survol", [&] {
                     j.bouton = BoutonJour();
                     j.Survoler();
                     return true;
                   }});
  // The pointer rests on the button: its bubble shows; pressed then (away
  // from a game day).
  p.pas.push_back({"bulle",
                   [&] {
                     if (PopupScrollEnCours != 1 || !hWndStatus || !IsWindowVisible(hWndStatus)) return false;
                     if (GlobeCount >= 21) return false;
                     bulle = hWndStatus;
                     j.Presser();
                     return true;
                   },
                   40});
  p.pas.push_back({"bulle-fermee", [&bulle] { return !IsWindow(bulle); }});
  RelacherPuisUnJour(p, j);
  p.JouerEnEntier();
}

// A page open (time stands, the map refuses the mouse), the pointer rests
// on an information button until its help bubble shows, then goes over the
// map beside the page: the bubble goes, and does not come back while the
// pointer stays there.
TEST(EntreesRun, ABubbleGoesWhenThePointerLeavesForTheMapBesideAPage) {
  kvtest::TempDir dir("kvbullecarte");
  jeurun::Parcours p = Partie(dir);
  p.pas.push_back({"options", [] {
                     Popup_On = 1;
                     return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", kBoutonOptions);
                   }});
  p.pas.push_back({"survol", [] {
                     if (!dial_ouvert || (RunFlags & RF_MAP)) return false;
                     POINT b{};
                     if (!jeurun::PointZone(hWndinfo6, pHCinfo6, "gotoinfo6", 1, &b)) return false;
                     jeurun::Souris(compat::host::InputEvent::Kind::MouseMove, b.x, b.y);
                     return true;
                   }, 4});
  p.pas.push_back({"bulle", [] { return PopupScrollEnCours == 1 && hWndStatus && IsWindowVisible(hWndStatus); }, 40});
  p.pas.push_back({"sur-la-carte", [] {
                     const RECT carte = jeurun::Ecran(hWndMap), page = jeurun::Ecran(hWndDialog);
                     EXPECT_LT(page.right, carte.right - 40);
                     jeurun::Souris(compat::host::InputEvent::Kind::MouseMove, carte.right - 40,
                                    (carte.top + carte.bottom) / 2);
                     return true;
                   }});
  p.pas.push_back({"partie", [] { return !hWndStatus && !PopupScrollEnCours; }, 4});
  int tours = 0;
  p.pas.push_back({"pas-revenue", [&tours] {
                     EXPECT_EQ(hWndStatus, nullptr);
                     return ++tours >= 10;
                   }, 10});
  p.JouerEnEntier();
}

// A press on the day button released over the map: the button lets go
// (the pointer back on it with the button up shows it up) and no day
// passes.
TEST(EntreesRun, APressReleasedElsewhereLetsItsButtonGoWithoutActing) {
  kvtest::TempDir dir("kvclicailleurs");
  jeurun::Parcours p = Partie(dir);
  Jour j;
  const HCONTROL* bouton = nullptr;
  p.pas.push_back({"presse", [&] {
                     if (GlobeCount >= 21) return false;
                     j.bouton = BoutonJour();
                     j.Presser();
                     return true;
                   }, 40});
  p.pas.push_back({"enfonce", [&] {
                     bouton = pHCinfo6->Hover ? pHCinfo6->Hover->hc : nullptr;
                     return bouton && (bouton->Flags & HC_ENFONCE);
                   }});
  p.pas.push_back({"lache-sur-la-carte", [] {
                     jeurun::Souris(compat::host::InputEvent::Kind::MouseMove, 300, 200);
                     jeurun::Relacher(300, 200);
                     return true;
                   }});
  p.pas.push_back({"revenu", [&] {
                     j.Survoler();
                     return true;
                   }});
  p.pas.push_back({"relache", [&] { return !(bouton->Flags & HC_ENFONCE) && cHorloge.NbJours == j.avant; }});
  p.JouerEnEntier();
}

// F1 on the options page (time stops behind it), with no help viewer: the
// player is told, the page stays and time stays stopped.
TEST(EntreesRun, F1WithNoViewerLeavesAPageThatStopsTimeAsItWas) {
  kvtest::TempDir dir("kvaidepage");
  setenv("COMPAT_OPENER", (dir / "aucun-programme").c_str(), 1);
  jeurun::Parcours p = Partie(dir);
  int32_t jours = 0;
  DWORD depuis = 0;
  p.pas.push_back({"options", [] { return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", kBoutonOptions); }});
  p.pas.push_back({"f1", [] {
                     if (!dial_ouvert || NumHWinTrans != kPageOptions) return false;
                     jeurun::Touche(VK_F1, true);
                     return true;
                   }, 4});
  p.pas.push_back({"f1-lache", [&] {
                     jeurun::Touche(VK_F1, false);
                     jours = cHorloge.NbJours;
                     depuis = GetTickCount();
                     return true;
                   }});
  // Longer than a game day of running time.
  int32_t flags = 0, page = 0, passes = -1;
  p.pas.push_back({"trente-secondes",
                   [&] {
                     if (HelpProcessEnCours || GetTickCount() - depuis <= 30000) return false;
                     flags = RunFlags, page = dial_ouvert ? NumHWinTrans : -1, passes = cHorloge.NbJours - jours;
                     return true;
                   },
                   250});
  EXPECT_EQ(p.Jouer(), 0);
  unsetenv("COMPAT_OPENER");
  EXPECT_EQ(p.faits.size(), p.pas.size());
  EXPECT_EQ(passes, 0);
  EXPECT_EQ(flags, RF_MODAL);
  EXPECT_EQ(page, kPageOptions);
  const auto boites = compat::testing::message_boxes();
  ASSERT_EQ(boites.size(), 1u);
  EXPECT_EQ(boites[0].text.rfind("Aucun programme ne peut afficher l'aide.", 0), 0u) << boites[0].text;
}

// The credits from the options page ("Générique"); a key pressed and
// released while they roll; two clicks end them and the game plays again.
class EntreesGenerique : public ::testing::TestWithParam<int> {};

TEST_P(EntreesGenerique, AKeyWhileTheCreditsRollLeavesThemToTheirClicks) {
  const int touche = GetParam();
  kvtest::TempDir dir("kvclicgenerique");
  setenv("COMPAT_OPENER", (dir / "aucun-programme").c_str(), 1);  // no help viewer
  jeurun::Parcours p = Partie(dir);
  p.pas.push_back({"options", [] { return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", kBoutonOptions); }});
  p.pas.push_back({"generique", [] { return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Credits", 0); }, 4});
  p.pas.push_back({"roule", [touche] {
                     if (!hWndCredits || !IsWindowVisible(hWndCredits)) return false;
                     jeurun::Touche(touche, true);
                     return true;
                   }, 4});
  p.pas.push_back({"touche", [touche] {
                     jeurun::Touche(touche, false);
                     return true;
                   }});
  for (const char* clic : {"plus-vite", "fin"})
    p.pas.push_back({clic, [] {
                       if (!hWndCredits) return false;
                       RECT r{};
                       GetWindowRect(hWndCredits, &r);
                       jeurun::Cliquer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                       return true;
                     }});
  p.pas.push_back({"rejoue", [] { return !hWndCredits && !dial_ouvert && RunFlags == 0xFF; }, 10});
  p.JouerEnEntier();
  unsetenv("COMPAT_OPENER");
}

INSTANTIATE_TEST_SUITE_P(Touches, EntreesGenerique, ::testing::Values(VK_F1, 'S'),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == VK_F1 ? "F1" : "S"; });

}  // namespace
