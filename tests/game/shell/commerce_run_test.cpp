// The management's Commerce page in the real program (in the test process,
// on the virtual clock), reached as a player reaches it from a saved game
// loaded on the start pages: the country's level, "Gestion", "Commerce".
// A president of two countries moves the rate of one toward the other with
// a click on a slider's arrow; a president of one country, whose rates
// there cannot move, is shown gauges, and a click at the same place moves
// nothing.  A screenshot of each step is kept when KV_SCREENSHOTS names a
// folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "jeu_run_fixture.h"
#include "model/banque.h"
#include "model/monde_classe.h"
#include "model/monde_tables.h"
#include "partie_sauvee.h"
#include "role_sauve.h"
#include "shell/codes_liaison.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/liaison.h"
#include "shell/navigation.h"
#include "shell/windows.h"

namespace {

constexpr uint8_t kProduit = 2;

// The page's slider record of the product, wherever it is placed or not.
const HCONTROL* Curseur() {
  if (!pHCtransparance1 || !pHCtransparance1->Layout) return nullptr;
  const HCONTROL* r = pHCtransparance1->Layout->Page(4);
  for (int i = 0; r && i < pHCtransparance1->Layout->NbZones(4); ++i)
    if (r[i].Type == HT_CURSEUR2 && r[i].Item6 == ItemId(V_MARCHE_PAYS, kProduit)) return &r[i];
  return nullptr;
}

TEST(CommerceRun, APresidentOfTwoCountriesMovesTheirRateAndAPresidentOfOneSeesGauges) {
  const struct {
    const char* nom;
    std::vector<int> pays;
  } cas[] = {{"deux-pays", {0, 1}}, {"un-pays", {0}}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.nom);
    kvtest::TempDir dir(std::string("kvcommerce-") + k.nom);
    ASSERT_TRUE(jeurun::PreparerDisque(dir));
    const std::vector<int> pays = k.pays;
    SauverPartie(dir / "disc", dir / "install", "JEAN", [pays] {
      for (int p : pays) pMonde->GagnePays(p);
      FirstPaysJoueur = 0;
      std::snprintf(PlayerName, sizeof PlayerName, "%s", "JEAN");
    });
    jeurun::Parcours p;
    ChargerAuDepart(p, dir, k.nom);
    p.pas.push_back({"pays", [] {
                       EXPECT_TRUE(bPresident);
                       Lastetatp = tNumEtat[0][2];  // the country last visited: the first
                       return jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 2);
                     }});
    p.pas.push_back({"gestion", [] {
                       EXPECT_EQ(Niveau, 1);
                       EXPECT_EQ(NumPaysSelect, 0);
                       return jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 1);
                     }});
    p.pas.push_back({"commerce", [] {
                       EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Gestion de l'État");
                       return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "GotoHDial", 5);
                     }});
    // The place of the slider's minus arrow, and a click there.
    static float avant[NB_PAYS];
    static POINT point{};
    p.pas.push_back({"clic", [] {
                       EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Commerce extérieur");
                       const HCONTROL* c = Curseur();
                       if (!c) return false;
                       point = POINT{c->X1 + 3, (c->Y1 + c->Y2) / 2};
                       ClientToScreen(hWndDialog, &point);
                       for (int v = 0; v < NB_PAYS; ++v) avant[v] = cBanque.tCoef[kProduit][v][0];
                       jeurun::Cliquer(point.x, point.y);
                       return true;
                     }});
    const bool deux = k.pays.size() > 1;
    p.pas.push_back({"apres", [deux] {
                       POINT client = point;
                       ScreenToClient(hWndDialog, &client);
                       const ZONE* z = pHCtransparance1->GetZoneXY(client.x, client.y);
                       EXPECT_EQ(z && z->hc->Type == HT_CURSEUR2, deux);
                       // Country 1 sells to country 0 a point less readily; no
                       // other rate toward country 0 moved.
                       for (int v = 0; v < NB_PAYS; ++v)
                         EXPECT_NEAR(cBanque.tCoef[kProduit][v][0], avant[v] - (deux && v == 1 ? 0.01f : 0.0f), 1e-5)
                             << v;
                       return true;
                     }});
    p.JouerEnEntier();
  }
}

}  // namespace
