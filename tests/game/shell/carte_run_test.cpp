// The map of the real program on the sample disc, headless: from the world
// down to a region of a state the player holds, a screenshot at each level;
// the pictures are checked on geometry and colours, and kept when
// KV_SCREENSHOTS names a folder.
#include <compat/detail/desktop.h>
#include <compat/detail/host.h>
#include <compat/testing.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "jeu_run_fixture.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/etat_terres.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "shell/actions_jeu.h"
#include "shell/carte.h"
#include "shell/codes_liaison.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/liaison.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/rafraichir.h"
#include "shell/windows.h"
#include "testutil.h"

namespace {

// A point of the map window over a state: the middle one of its points
// seen in the view (in scan order), away from the edges.
bool PointEtat(int etat, int* x, int* y) {
  std::vector<std::pair<int, int>> points;
  for (int py = 40; py < pMap->HauteurVue - 40; py += 4)
    for (int px = 40; px < pMap->LargeurVue - 40; px += 4)
      if (pMap->GetEtatXY(px, py) == etat) points.push_back({px, py});
  if (points.empty()) return false;
  *x = points[points.size() / 2].first;
  *y = points[points.size() / 2].second;
  return true;
}

// A point of the map window over a parcel, away from the edges.
bool PointParcelle(int32_t parcelle, int* x, int* y) {
  for (int py = 20; py < pMap->HauteurVue - 20; py += 2)
    for (int px = 20; px < pMap->LargeurVue - 20; px += 2)
      if (pMap->GetAdrMapXY(px, py) == parcelle) {
        *x = px, *y = py;
        return true;
      }
  return false;
}

// The texts the statistics panel draws for the parcel window's lines (code
// T_STAT_PARC) or their actions (T_STAT_PARC2); a line not drawn: empty.
std::vector<std::string> LignesAffichees(int code) {
  std::vector<std::string> out(NB_LIGNES_PARC);
  for (const ZONE& z : pHCStatis->Emplacements())
    if (CodeDe(z.hc->Item2) == code && IndexDe(z.hc->Item2) < NB_LIGNES_PARC)
      out[IndexDe(z.hc->Item2)] = GetTexte(z.hc->Item2);
  return out;
}

// A desktop pixel as red, green and blue (5 bits each).
struct Rgb {
  int r, g, b;
};
Rgb Pixel(int x, int y) {
  std::lock_guard<std::recursive_mutex> verrou(compat::desktop::mutex());
  const compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
  const uint16_t p = reinterpret_cast<const uint16_t*>(fb.bits + static_cast<size_t>(y) * fb.pitch)[x];
  return {(p >> 10) & 31, (p >> 5) & 31, p & 31};
}
bool Mer(Rgb c) { return c.b > c.r + 3 && c.b >= c.g; }
bool Vert(Rgb c) { return c.g > c.r && c.g > c.b; }

// The view's pixels checked against the model: water where the cells are
// water, green where they are plain (bare ground only; a few samples under
// the map's sprites may differ); on the flat levels the player's states
// bright and the others darker, and the selection's cyan outline on
// selected states' cells.
void VerifierVue(int etat) {
  const int pas = pMap->Zoom == 8 ? 9 : 5;
  int eau = 0, terre = 0, bord = 0, faux = 0;
  int n_tenu = 0, n_autre = 0;
  double clair_tenu = 0, clair_autre = 0;
  for (int y = 8; y < pMap->HauteurVue - 8; y += pas)
    for (int x = 8; x < pMap->LargeurVue - 8; x += pas) {
      const int32_t p = pMap->GetAdrMapXY(x, y);
      if (p < 0) continue;
      const uint16_t cell = pMap->GetCellule(p);
      const Rgb c = Pixel(x, y);
      if (c.r == 0 && c.g == 31 && c.b == 31) {  // the selection's outline
        EXPECT_TRUE(EtatCellule(cell) < 33 && tEtatSelect[EtatCellule(cell)]) << x << "," << y;
        if (Niveau == 2) {
          EXPECT_EQ(EtatCellule(cell), etat) << x << "," << y;
        }
        ++bord;
        continue;
      }
      if (pMap->Zoom != 8 && !EauCellule(cell) && EtatCellule(cell) < NB_ETATS) {
        (tEtatJoueur[EtatCellule(cell)] ? clair_tenu : clair_autre) += c.r + c.g + c.b;
        ++(tEtatJoueur[EtatCellule(cell)] ? n_tenu : n_autre);
      }
      // Only bare ground (no relief or plants, road, settlement) is compared.
      if (pMap->pCouche2[p] || (cell & 0xC080)) continue;
      if (EauCellule(cell)) {
        faux += !Mer(c);
        ++eau;
      } else if (SolCellule(cell) == 7 || SolCellule(cell) == 8) {  // meadow, plain
        faux += !Vert(c);
        ++terre;
      }
    }
  EXPECT_GT(eau + terre, 20) << "zoom " << pMap->Zoom;
  // A few samples fall under the map's sprites (capitals, cities).
  EXPECT_LE(faux * 30, eau + terre) << "zoom " << pMap->Zoom << ": " << faux << " of " << eau + terre;
  if (pMap->Zoom == 2 || pMap->Zoom == 4) {
    EXPECT_GT(bord, 0) << "zoom " << pMap->Zoom;
  }
  // The player's land stands out: twice as bright as the others', on average.
  if (n_tenu > 10 && n_autre > 10) {
    EXPECT_GT(clair_tenu / n_tenu, 1.6 * clair_autre / n_autre) << "zoom " << pMap->Zoom;
  }
  if (pMap->Zoom == 1) {
    EXPECT_GT(n_tenu, 10);
    EXPECT_GT(n_autre, 10);
  }
}

struct Etape {
  std::function<void()> action;
  std::string nom;
  std::function<void()> verifier;
};

std::vector<Etape> g_etapes;
size_t g_index = 0;
DWORD g_depuis = 0;
std::vector<std::string> g_images;
std::string g_dossier;
bool g_fini = false;

void Tour() {
  if (g_fini || GetTickCount() - g_depuis < 400) return;
  g_depuis = GetTickCount();
  if (g_index > 0) {
    const Etape& e = g_etapes[g_index - 1];
    const std::string f = g_dossier + "/" + e.nom + ".png";
    compat::host::save_screenshot(f);
    g_images.push_back(f);
    if (e.verifier) e.verifier();
  }
  if (g_index >= g_etapes.size()) {
    g_fini = true;  // once: the close waits in the queue a while
    PostMessageA(hWndApp, WM_CLOSE, 0, 0);
    return;
  }
  g_etapes[g_index++].action();
}

TEST(CarteRun, FromTheWorldDownToARegion) {
  kvtest::TempDir dir("kvcarte");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  g_dossier = jeurun::DossierImages(dir);
  const int etat = 3;
  static auto descendreDans = [](int e) {
    int x = 0, y = 0;
    ASSERT_TRUE(PointEtat(e, &x, &y)) << "zoom " << pMap->Zoom;
    Descendre(x, y);
    UpdateWindow(hWndMap);
  };
  auto descendre = []() { descendreDans(etat); };
  auto verifier = []() { VerifierVue(etat); };
  static constexpr int kEtranger = 20;  // a state of another country
  // The region's city centred, and a click on it.
  auto versLaVille = [] {
    carte::CentrerVille();
    UpdateMap();
    int x = 0, y = 0;
    ASSERT_TRUE(PointParcelle(ParcVilleCour, &x, &y));
    Descendre(x, y);
    UpdateWindow(hWndMap);
  };
  auto niveau = [](int n, int zoom) {
    return [n, zoom]() {
      EXPECT_EQ(Niveau, n);
      EXPECT_EQ(pMap->Zoom, zoom);
    };
  };
  g_etapes = {
      {[] {
         DepartJeuEnCours = 0;  // past the start screen
         ExitDialog(0);
         tEtatJoueur[etat] = 1;
         tPaysJoueur[0] = 1;
         UpdateMap();  // as a new game or a load redraws it
       },
       "carte-monde", [=] { niveau(0, 1)(), verifier(); }},
      {descendre, "carte-pays", [=] { niveau(1, 2)(), verifier(); }},
      {descendre, "carte-etat", [=] { niveau(2, 4)(), verifier(); }},
      {descendre, "carte-region", [=] { niveau(3, 8)(), verifier(); }},
      {[] {
         // A click in the region selects its parcel and opens its window.
         Descendre(pMap->LargeurVue / 2, pMap->HauteurVue / 2);
         UpdateWindow(hWndMap);
       },
       "carte-parcelle",
       [=] {
         EXPECT_EQ(iso_select, 1);
         EXPECT_EQ(NumParcCour, pMap->GetAdrMapXY(pMap->LargeurVue / 2, pMap->HauteurVue / 2));
         // The parcel window is the statistics panel's page for what
         // stands on the parcel.
         const int page = FenetreParc.Page;
         EXPECT_TRUE(page == PAGE_PARC_PARCELLE || page == PAGE_PARC_EXPLOITATION || page == PAGE_PARC_VILLE ||
                     page == PAGE_PARC_VILLE_ETRANGERE)
             << page;
         EXPECT_EQ(NumHWinStat, page);
       }},
      {[] { SendMessageA(hWndMap, WM_RBUTTONDOWN, 0, static_cast<LPARAM>(300 | (200 << 16))); }, "carte-fermee",
       [=] {
         EXPECT_EQ(iso_select, 0);  // the first right click closes the parcel window
         EXPECT_EQ(Niveau, 3);
         EXPECT_EQ(NumHWinStat, 24);  // and the region's page is back
       }},
      // The region's city, its window the page of the player's city.
      {versLaVille, "carte-ville",
       [] {
         EXPECT_EQ(NumHWinStat, PAGE_PARC_VILLE);
         EXPECT_EQ(jeurun::Titre(pHCStatis), "Votre ville");
       }},
      // Down into a state of another country, and into one of its regions.
      {[] { gotozoom2(1); }, "carte-monde-2", [] { EXPECT_EQ(Niveau, 0); }},
      {[] { descendreDans(kEtranger); }, "carte-pays-2", [] { EXPECT_EQ(Niveau, 1); }},
      {[] { descendreDans(kEtranger); }, "carte-etat-2", [] { EXPECT_EQ(Niveau, 2); }},
      {[] { descendreDans(kEtranger); }, "carte-region-2", [] { EXPECT_EQ(Niveau, 3); }},
      {[] {
         // A parcel of that state without a city.
         std::vector<std::pair<int, int>> points;
         for (int py = 40; py < pMap->HauteurVue - 40; py += 4)
           for (int px = 40; px < pMap->LargeurVue - 40; px += 4) {
             const int32_t p = pMap->GetAdrMapXY(px, py);
             if (p >= 0 && pMap->GetEtatXY(px, py) == kEtranger && (pMap->GetCellule(p) & 0xC000) != 0xC000)
               points.push_back({px, py});
           }
         ASSERT_FALSE(points.empty());
         Descendre(points[points.size() / 2].first, points[points.size() / 2].second);
         UpdateWindow(hWndMap);
       },
       "carte-parcelle-etrangere",
       [] {
         // Another state's land: lines that tell nothing, no action, and
         // no word of the keys that act on the player's land.
         ASSERT_EQ(NumEtatSelect, kEtranger);
         EXPECT_EQ(NumHWinStat, PAGE_PARC_PARCELLE);
         const std::vector<std::string> lignes = LignesAffichees(T_STAT_PARC), actions = LignesAffichees(T_STAT_PARC2);
         // Its title: the ground's name, as the state owning it reads it.
         EXPECT_EQ(pEtatCour, ptEtat[kEtranger]);
         EXPECT_STREQ(GetTexte(ItemId(T_TITRE_PARC, 0)), ttTerrain[SolCellule(pMap->GetCellule(NumParcCour))]);
         EXPECT_EQ(lignes[0], " Terre d'un autre État");
         EXPECT_EQ(lignes[3], " Aucune action possible");
         for (int i = 0; i < NB_LIGNES_PARC; ++i) EXPECT_EQ(actions[i], "") << i;
         for (const ZONE& z : pHCStatis->Emplacements()) EXPECT_NE(z.hc->Type, HT_PARAGRAPHE);
       }},
      {versLaVille, "carte-ville-etrangere",
       [] {
         EXPECT_EQ(NumHWinStat, PAGE_PARC_VILLE_ETRANGERE);
         EXPECT_EQ(jeurun::Titre(pHCStatis), "Ville étrangère");
         EXPECT_EQ(LignesAffichees(T_STAT_PARC)[1], " Travaux : inconnus");
       }},
  };
  g_index = 0;
  g_fini = false;
  g_depuis = GetTickCount();
  g_images.clear();
  const int rc = jeurun::Lancer(Tour);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  EXPECT_EQ(g_images.size(), g_etapes.size());
}

}  // namespace
