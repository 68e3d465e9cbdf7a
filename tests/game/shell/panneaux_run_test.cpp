// The panels of the real program on the sample disc, headless: the main
// statistics pages of each theme and level, the dialogue overlay's and the
// election window's pages shown in turn, a screenshot of each (kept when KV_SCREENSHOTS names a
// folder); each page's figures are drawn, and a click on the income-tax
// slider's plus arrow, given as host input, raises the state's tax rate.
#include <compat/detail/desktop.h>
#include <compat/detail/host.h>
#include <compat/paths.h>
#include <compat/testing.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "jeu_run_fixture.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/monde_tables.h"
#include "shell/codes_liaison.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/mainloop.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"
#include "testutil.h"

namespace {

// Pixels of a desktop rectangle in the panels' ordinary text colour
// (228, 230, 238 at five bits a component), and distinct colours there.
void Compter(const RECT& r, int* texte, int* couleurs) {
  std::lock_guard<std::recursive_mutex> verrou(compat::desktop::mutex());
  const compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
  std::set<uint16_t> vues;
  *texte = 0;
  const uint16_t clair = static_cast<uint16_t>(((228 >> 3) << 10) | ((230 >> 3) << 5) | (238 >> 3));
  for (int y = r.top; y < r.bottom && y < fb.height; ++y)
    for (int x = r.left; x < r.right && x < fb.width; ++x) {
      const uint16_t p = reinterpret_cast<const uint16_t*>(fb.bits + static_cast<size_t>(y) * fb.pitch)[x] & 0x7FFF;
      *texte += p == clair;
      vues.insert(p);
    }
  *couleurs = static_cast<int>(vues.size());
}

struct Etape {
  std::function<void()> action;
  std::string nom;
  std::function<void()> verifier;
};

std::vector<Etape> g_etapes;
constexpr int kEtat = 3;  // the player's state
size_t g_index = 0;
DWORD g_depuis = 0;
std::string g_dossier;
int g_vues = 0;

bool g_fini = false;

void Tour() {
  if (g_fini || GetTickCount() - g_depuis < 120) return;
  g_depuis = GetTickCount();
  if (g_index > 0) {
    const Etape& e = g_etapes[g_index - 1];
    compat::host::save_screenshot(g_dossier + "/" + e.nom + ".png");
    ++g_vues;
    if (e.verifier) e.verifier();
  }
  if (g_index >= g_etapes.size()) {
    g_fini = true;  // once: the close waits in the queue a while
    PostMessageA(hWndApp, WM_CLOSE, 0, 0);
    return;
  }
  g_etapes[g_index++].action();
}

RECT Statistiques() {
  return RECT{xstatistique4, ystatistique4, xstatistique4 + Largstatistique4, ystatistique4 + Hautstatistique4};
}
RECT Dialogue(int largeur, int hauteur) { return RECT{0, 0, largeur, hauteur}; }

// A page shows figures: text in the ordinary colour and several colours.
std::function<void()> Dessinee(std::function<RECT()> zone, const std::string& nom) {
  return [zone, nom] {
    int texte = 0, couleurs = 0;
    Compter(zone(), &texte, &couleurs);
    EXPECT_GT(texte, 40) << nom;
    EXPECT_GE(couleurs, 5) << nom;
  };
}

// The first step: past the start screen, the governor of the first
// country's state kEtat, at the state's level.
Etape Depart(const char* nom) {
  return {[] {
            DepartJeuEnCours = 0;
            ExitDialog(0);
            tEtatJoueur[kEtat] = 1;
            tPaysJoueur[0] = 1;
            bGouverneur = 1;
            Niveau = 2;
            NumPaysSelect = 0;
            NumEtatSelect = kEtat;
          },
          nom, nullptr};
}

TEST(PanneauxRun, EveryPageShowsItsFiguresAndASliderMovesTheModel) {
  kvtest::TempDir dir("kvpanneaux");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  g_dossier = jeurun::DossierImages(dir);

  g_etapes.clear();
  g_etapes.push_back(Depart("depart"));
  for (int page : {0, 1, 5, 6, 17, 19, 21, 22, 28, 42, 48}) {
    const std::string nom = "statistiques-" + std::to_string(page);
    g_etapes.push_back({[page] {
                          Niveau = page == 0 || page == 17 || page == 28 ? 0 : page == 1 || page == 21 ? 1 : 2;
                          NumHWinStat = page;
                          UpdateStatis();
                          UpdateWindow(hWndStatis);
                        },
                        nom, Dessinee(Statistiques, nom)});
  }
  for (int page : {0, 1, 2, 3, 4, 7, 23, 32, 33, 37}) {
    const std::string nom = "dialogue-" + std::to_string(page);
    g_etapes.push_back({[page] {
                          Niveau = 2;
                          NumHWinTrans = page;
                          Updatetransparance1();
                          UpdateWindow(hWndDialog);
                        },
                        nom, Dessinee([] { return Dialogue(Largtransparance1, Hauttransparance1); }, nom)});
  }
  for (int page : {0, 1}) {
    const std::string nom = "elections-" + std::to_string(page);
    g_etapes.push_back({[page] {
                          ExitDialog(0);
                          NumHWinTrans = page;
                          CreateElecWin();
                          UpdateWindow(hWndDialog);
                        },
                        nom, Dessinee([] { return Dialogue(LargElec, HautElec); }, nom)});
  }
  // The income-tax slider of the state's management page: one click on
  // its plus arrow raises the rate by one point.
  static float avant = 0;
  g_etapes.push_back({[] {
                        ExitDialog(0);
                        NumHWinTrans = 0;
                        Updatetransparance1();
                        UpdateWindow(hWndDialog);
                        avant = ptEtat[kEtat]->TauxImpot;
                        const ZONE* g = nullptr;
                        for (int i = 0; i < pHCtransparance1->ZoneCount; ++i)
                          if (pHCtransparance1->Zones[i].hc->Item6 == ItemId(V_TAUX, 0))
                            g = &pHCtransparance1->Zones[i];
                        ASSERT_NE(g, nullptr);
                        jeurun::Cliquer(g->rc.right - 4, (g->rc.top + g->rc.bottom) / 2);
                      },
                      "curseur-impot", [] { EXPECT_NEAR(ptEtat[kEtat]->TauxImpot, avant + 0.01f, 1e-4); }});
  g_index = 0;
  g_vues = 0;
  g_fini = false;
  g_depuis = GetTickCount();
  EXPECT_EQ(jeurun::Lancer(Tour), 0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  EXPECT_EQ(g_vues, static_cast<int>(g_etapes.size()));
}

// The text of a placed slider zone's value (the record after it, on its
// row, from the slider's left on: on the slider's track or beside it), as
// a desktop rectangle holding the slider and the text; false when the
// slider has none.
bool TexteDuCurseur(CHyperControl* c, const ZONE& z, RECT* r) {
  const int page = c->PageCourante();
  const HCONTROL* enr = c->Layout->Page(page);
  const int n = c->Layout->NbZones(page);
  const int i = static_cast<int>(z.hc - enr);
  if (i < 0 || i + 1 >= n) return false;
  const HCONTROL& t = enr[i + 1];
  if (t.Type < 9 || t.Type > 11 || t.X1 < z.rc.left || t.Y1 >= z.rc.bottom || t.Y2 <= z.rc.top) return false;
  if ((t.Flags2 & 0x20) && !GetOnOff(t.Item)) return false;
  POINT a{z.rc.left, std::min<LONG>(z.rc.top, t.Y1)}, b{std::max<LONG>(z.rc.right, t.X2), std::max<LONG>(z.rc.bottom, t.Y2)};
  ClientToScreen(hWndDialog, &a);
  ClientToScreen(hWndDialog, &b);
  *r = RECT{a.x, a.y, b.x, b.y};
  return true;
}

// Each slider of the overlay's pages and of the programme that has its
// value written on its track or beside it, moved by a click on its track
// (the value moves by a tenth of its range, no button held): the value's
// text shows the new value at once, drawn as a redraw of the whole page
// draws it.
TEST(PanneauxRun, TheValueTextOfAMovedSliderShowsItsNewValue) {
  kvtest::TempDir dir("kvcurseurs");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  jeurun::Parcours p;
  p.dossier = jeurun::DossierImages(dir) + "/curseurs";
  std::filesystem::create_directories(p.dossier);
  const Etape depart = Depart("depart");
  p.pas.push_back({"depart", [depart] {
                     depart.action();
                     return true;
                   }});
  // The pages, and the number of sliders moved on each.
  static std::vector<std::pair<int, int>> bouges;
  bouges.clear();
  for (int page : {0, 2, 3, 7, 8, 9, 10, 27, 28, 29, 30, 100 + 1}) {
    const bool elec = page >= 100;
    p.pas.push_back({"page-" + std::to_string(page), [page, elec] {
                       ExitDialog(0);
                       NumHWinTrans = NumHWinDial = elec ? page - 100 : page;
                       if (elec) {
                         for (SBoutonElection& b : BoutonsElectionsOnOff) b.OnOff = 1;
                         CreateElecWin();
                       } else {
                         Updatetransparance1();
                       }
                       UpdateWindow(hWndDialog);
                       bouges.push_back({page, 0});
                       return true;
                     }});
    static int k = 0;
    static bool attente = false;
    static RECT texte{};
    static std::string avant;
    static uint16_t id = 0;
    p.pas.push_back({"curseurs-" + std::to_string(page),
                     [page] {
                       CHyperControl* c = pHCDialog;
                       if (attente) {
                         // The slider moved: the text beside as shown, then
                         // as the whole page draws it.
                         attente = false;
                         int n0 = 0, n1 = 0;
                         uint64_t vu = 0, redessine = 0;
                         jeurun::Pixels(texte, &n0, &vu);
                         c->Update(nullptr);
                         InvalidateRect(hWndDialog, nullptr, FALSE);
                         UpdateWindow(hWndDialog);
                         jeurun::Pixels(texte, &n1, &redessine);
                         if (std::to_string(GetValeur(id)) != avant) {
                           ++bouges.back().second;
                           EXPECT_EQ(vu, redessine) << "page " << page << " slider " << k;
                         }
                         ++k;
                       } else {
                         k = 0;
                       }
                       for (int m = 0, vus = 0; m < c->ZoneCount; ++m) {
                         const ZONE& z = c->Zones[m];
                         if (z.hc->Type != 19 || !TexteDuCurseur(c, z, &texte) || vus++ < k) continue;
                         id = z.hc->Item6;
                         const double v = GetValeur(id), bas = GetRange(z.hc->Item4), haut = GetRange(z.hc->Item5);
                         avant = std::to_string(v);
                         POINT q{z.rc.left + static_cast<LONG>((z.rc.right - z.rc.left) * (v > (bas + haut) / 2 ? 0.2 : 0.8)),
                                 (z.rc.top + z.rc.bottom) / 2};
                         ClientToScreen(hWndDialog, &q);
                         jeurun::Cliquer(q.x, q.y);
                         attente = true;
                         return false;
                       }
                       return true;
                     },
                     60});
  }
  p.JouerEnEntier();
  EXPECT_EQ(bouges.size(), 12u);
  for (const auto& [page, n] : bouges) EXPECT_GT(n, 0) << "page " << page;
}

// Every page of the statistics panel, the overlay and the election window
// opened once in the running game, each with the title a player expects
// there (a screenshot of each kept when KV_SCREENSHOTS names a folder).
TEST(PanneauxRun, EveryPageOfEveryPanelOpensWithItsTitle) {
  kvtest::TempDir dir("kvpagestitres");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  g_dossier = jeurun::DossierImages(dir);
  static std::vector<std::string> vus;
  vus.clear();
  g_etapes.clear();
  g_etapes.push_back(Depart("titres-depart"));
  struct Panneau {
    const char* nom;
    CHyperControl** controle;
  };
  static const Panneau kPanneaux[] = {
      {"statistiques", &pHCStatis}, {"transparence", &pHCtransparance1}, {"elections", &pHCElec}};
  for (int k = 0; k < 3; ++k)
    for (int page = 0; page < 64; ++page) {
      const std::string nom = std::string("titre-") + kPanneaux[k].nom + "-" + std::to_string(page);
      g_etapes.push_back({[k, page] {
                            CHyperControl* c = *kPanneaux[k].controle;
                            if (!c || page >= c->NbPages()) return;
                            if (k == 0) {
                              ExitDialog(0);
                              NumHWinStat = page;
                              UpdateStatis();
                              UpdateWindow(hWndStatis);
                            } else if (k == 1) {
                              ExitDialog(0);
                              NumHWinTrans = NumHWinDial = page;
                              Updatetransparance1();
                              UpdateWindow(hWndDialog);
                            } else {
                              ExitDialog(0);
                              NumHWinTrans = NumHWinDial = page;
                              CreateElecWin();
                              UpdateWindow(hWndDialog);
                            }
                          },
                          nom,
                          [k, page, nom] {
                            CHyperControl* c = *kPanneaux[k].controle;
                            if (c && page < c->NbPages()) vus.push_back(nom + " = " + jeurun::Titre(c));
                          }});
    }
  g_index = 0;
  g_vues = 0;
  g_fini = false;
  g_depuis = GetTickCount();
  EXPECT_EQ(jeurun::Lancer(Tour), 0);
  const std::vector<std::vector<std::string>> attendus = {
      // Statistics panel: the theme and level pages, their detail pages,
      // the parcel window's pages; the pages nothing opens are left empty.
      {"Économie mondiale",
       "Économie du pays",
       "Vos comptes de 1999",
       "Les cinq pays",
       "Pas de renseignements",
       "Budget de 1999",
       "Comptes de 1999",
       "Production de l'année",
       "Dépenses de l'État",
       "Fiscalité",
       "Objectifs de l'année",
       "",
       "",
       "",
       "",
       "",
       "",
       "Environnement mondial",
       "Environnement du pays",
       "Environnement de l'État",
       "Population mondiale",
       "Population du pays",
       "Pyramide des âges",
       "Chômage par métier",
       "Région",
       "",
       "",
       "",
       "Recherche mondiale",
       "",
       "Parcelle",
       "Exploitation",
       "Votre ville",
       "",
       "",
       "",
       "",
       "",
       "",
       "TÉLEX",
       "",
       "Recherche du pays",
       "Recherche de l'État",
       "Ville étrangère",
       "",
       "",
       "",
       "",
       "Société de l'État",
       "Hors des cinq pays"},
      // Overlay: 34 the page of a chosen exploitation, 35 a page left empty.
      {"Gestion de l'État",
       "Salaires",
       "Production",
       "Budget de la recherche",
       "Commerce extérieur",
       "Villes",
       "Vous avez perdu les élections",
       "Les lois",
       "Les lois",
       "Les lois",
       "Les lois",
       "Relations internationales",
       "Relations internationales",
       "Relations internationales",
       "Relations internationales",
       "Grands travaux",
       "Grands travaux",
       "Grands travaux",
       "Grands travaux",
       "Construire une exploitation",
       "Construire une exploitation",
       "Construire une exploitation",
       "Construire une exploitation",
       "Recherche et inventions",
       "Recherche et inventions",
       "Recherche et inventions",
       "Recherche et inventions",
       "Commerce",
       "Commerce",
       "Commerce",
       "Commerce",
       "Vos conseillers",
       "Équipements de la ville",
       "Le marché",
       "Exploitation",
       "",
       "Archives des actualités",
       "Options",
       "Bilan de l'année"},
      // Election window: 2-6 the start pages, one a country.
      {"Bilan de votre mandat", "Votre programme", "Une carrière en Ardanie", "Une carrière en Kestrane",
       "Une carrière à Hauterive", "Une carrière aux Îles Brunes", "Une carrière en Valdorie"},
  };
  std::vector<std::string> attendu;
  for (int k = 0; k < 3; ++k)
    for (size_t page = 0; page < attendus[k].size(); ++page)
      attendu.push_back(std::string("titre-") + kPanneaux[k].nom + "-" + std::to_string(page) + " = " +
                        attendus[k][page]);
  EXPECT_EQ(vus, attendu);
}

}  // namespace
