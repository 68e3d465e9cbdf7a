// Building from the information panel in the real program on the sample
// disc, headless, with clicks and keys on the panels' own buttons: on a
// bare parcel the construction button opens the construction choice; a
// kind picked and the page left with Esc builds nothing; a kind picked and
// "Construire" builds that kind at its own cost; on an exploitation the
// same button opens its page, whose "Démolir" starts its demolition.  The
// parcel's window and the exploitation's page are titled with its ground's
// or its kind's name.
// Screenshots of each step are kept when KV_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "jeu_run_fixture.h"
#include "model/etat.h"
#include "model/etat_terres.h"
#include "model/map.h"
#include "model/parcelle.h"
#include "model/terre.h"
#include "shell/carte.h"
#include "shell/clavier.h"
#include "shell/codes_liaison.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/liaison.h"
#include "shell/mainloop.h"
#include "shell/windows.h"

namespace {

constexpr int kEtat = 3;  // the first country's starting state

bool JeuLibre() { return !dial_ouvert && !Election_On && (RunFlags & RF_MAP) && !DepartJeuEnCours; }

// A click on the map, `pas` steps of 16 pixels from its middle along a
// square spiral (0: the middle).
void CliquerCarte(int pas) {
  int dx = 0, dy = 0;
  for (int n = 0, cote = 1; n < pas; ++cote)
    for (int tour = 0; tour < 2 && n < pas; ++tour)
      for (int i = 0; i < cote && n < pas; ++i, ++n) (tour ? dy : dx) += 16 * (cote % 2 ? 1 : -1);
  RECT r{};
  GetClientRect(hWndMap, &r);
  POINT c{r.right / 2 + dx, r.bottom / 2 + dy};
  ClientToScreen(hWndMap, &c);
  jeurun::Cliquer(c.x, c.y);
}

// Clicks on the map until the parcel selected is one that `voulue` takes.
jeurun::Pas Parcelle(const std::string& nom, bool (*voulue)()) {
  return {nom, [voulue] {
            static int essai = 0;
            if (essai > 0 && iso_select && voulue()) {
              essai = 0;
              return true;
            }
            CliquerCarte(essai++);
            return false;
          },
          200};
}

bool Nue() {
  return !FenetreParc.VilleSelect && !FenetreParc.ExploSelect && ParcelleLibre(ptEtat[kEtat], NumParcCour) &&
         FenetreParc.Info.Ligne[2].Code == AP_CONSTRUIRE;
}

bool Exploitation() {
  CConst c;
  return FenetreParc.ExploSelect && !ptEtat[kEtat]->IsChantier(NumParcCour) &&
         LireConst(*ptEtat[kEtat]->Exploitations(), NumParcCour, c) && FenetreParc.Info.Ligne[2].Code == AP_DEMOLIR;
}

bool Chantier(int32_t p, CChantier& site) { return LireChantier(*ptEtat[kEtat]->ChantiersT(), p, site); }

// The text of the zone bound to `code` on the page a control shows.
std::string TexteDe(CHyperControl* control, int code) {
  for (const ZONE& z : control->Emplacements())
    if (CodeDe(z.hc->Item2) == code) return GetTexte(z.hc->Item2);
  return "(aucune zone)";
}

// The name of the exploitation's kind on the current parcel.
std::string NomExploitation() {
  CConst c;
  return LireConst(*ptEtat[kEtat]->Exploitations(), NumParcCour, c) ? NomModeleExplo(c.Type()) : "";
}

// A kind of the construction page: the first one offered, or the last.
int choisi = -1;
bool ChoisirType(bool dernier) {
  const HCONTROL* pris = nullptr;
  uint8_t a = 0;
  if (!ChercherAction("SelectExplo", &a)) return false;
  for (int i = 0; i < pHCtransparance1->ZoneCount; ++i) {
    const HCONTROL& hc = *pHCtransparance1->Zones[i].hc;
    if (hc.Action >> 8 == a && (!pris || dernier)) pris = &hc;
  }
  if (!pris) return false;
  choisi = pris->Action & 0xFF;
  return jeurun::CliquerSi(hWndDialog, pHCtransparance1, [pris](const HCONTROL& hc) { return &hc == pris; });
}

// The information panel's construction button, then the construction
// choice as it opens: nothing picked yet, the site of the kind last
// chosen prepared on the parcel.
void OuvrirChoix(jeurun::Parcours& p, const std::string& nom) {
  p.pas.push_back({nom, [] { return JeuLibre() && jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 3); }});
  p.pas.push_back({nom + "-ouvert", [] {
                     EXPECT_TRUE(dial_ouvert);
                     EXPECT_EQ(NumHWinTrans, 19);
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Construire une exploitation");
                     EXPECT_EQ(construct_select, 0);
                     EXPECT_EQ(type_explo_select, 0);
                     EXPECT_EQ(ChantierCour.Parcelle, NumParcCour);
                     EXPECT_EQ(ChantierCour.Code, 0x100 + LastExploSelect);
                     return true;
                   }});
}

TEST(ChantierRun, TheInformationPanelBuildsTheKindPickedAndDemolishes) {
  kvtest::TempDir dir("kvchantier");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  jeurun::Parcours p;
  p.dossier = jeurun::DossierImages(dir);
  p.pas.push_back({"depart", [] { return jeurun::CliquerZone(hWndDialog, pHCElec, "BoutonsDepartJeu", 1); }});
  p.pas.push_back({"commencer", [] {
                     std::strcpy(txtNomJoueur, "JEAN");
                     return jeurun::CliquerZone(hWndDialog, pHCElec, "BoutonsDepartJeu", 200);
                   }});
  p.pas.push_back({"region", [] { return JeuLibre() && jeurun::CliquerZone(hWndzoom2, pHCzoom2, "gotozoom2", 4); }, 20});
  p.pas.push_back(Parcelle("parcelle", Nue));
  // Its window: the statistics panel's parcel page.
  p.pas.push_back({"fenetre-parcelle", [] {
                     EXPECT_EQ(NumHWinStat, PAGE_PARC_PARCELLE);
                     EXPECT_EQ(jeurun::Titre(pHCStatis), "Parcelle");
                     EXPECT_EQ(TexteDe(pHCStatis, T_TITRE_PARC), ttTerrain[SolCellule(pMap->GetCellule(NumParcCour))]);
                     return true;
                   }});
  static int32_t parcelle = -1;
  // A kind picked, then Esc: nothing is built.
  OuvrirChoix(p, "choix");
  p.pas.push_back({"type", [] {
                     parcelle = NumParcCour;
                     return ChoisirType(false);
                   }});
  p.pas.push_back({"type-choisi", [] {
                     EXPECT_EQ(ExploSelect, choisi);
                     EXPECT_EQ(construct_select, 1);
                     EXPECT_EQ(ChantierCour.Code, 0x100 + choisi);
                     jeurun::Touche(VK_ESCAPE, true);
                     return true;
                   }});
  p.pas.push_back({"echap", [] {
                     jeurun::Touche(VK_ESCAPE, false);
                     EXPECT_FALSE(dial_ouvert);
                     CChantier site;
                     EXPECT_FALSE(Chantier(parcelle, site));
                     return true;
                   }});
  // Another kind picked, then "Construire": that kind is built at its cost.
  static CChantier attendu;
  OuvrirChoix(p, "choix-2");
  p.pas.push_back({"autre-type", [] { return ChoisirType(true); }});
  p.pas.push_back({"construire", [] {
                     EXPECT_NE(choisi, LastExploSelect == choisi ? -1 : LastExploSelect);
                     attendu = ChantierCour;
                     const CChantier avant = ChantierCour;
                     ptEtat[kEtat]->InitChantierCour(static_cast<uint16_t>(0x100 + choisi), 0, parcelle);
                     attendu = ChantierCour;
                     ChantierCour = avant;
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "ExitDialog", 1);
                   }});
  p.pas.push_back({"construit", [] {
                     EXPECT_FALSE(dial_ouvert);
                     CChantier site;
                     EXPECT_TRUE(Chantier(parcelle, site)) << parcelle;
                     EXPECT_EQ(site.Code, 0x100 + choisi);
                     EXPECT_FLOAT_EQ(site.But, attendu.But);
                     return true;
                   }});
  // An exploitation: its page, and "Démolir".
  static int32_t exploitation = -1;
  p.pas.push_back(Parcelle("exploitation", Exploitation));
  p.pas.push_back({"page-exploitation", [] {
                     exploitation = NumParcCour;
                     return JeuLibre() && jeurun::CliquerZone(hWndinfo6, pHCinfo6, "gotoinfo6", 3);
                   }});
  p.pas.push_back({"demolir", [] {
                     if (!dial_ouvert) return false;
                     EXPECT_EQ(NumHWinTrans, 34);
                     EXPECT_EQ(jeurun::Titre(pHCtransparance1), "Exploitation");
                     EXPECT_NE(NomExploitation(), "");
                     EXPECT_EQ(TexteDe(pHCtransparance1, T_TITRE_PARC), NomExploitation());
                     return jeurun::CliquerZone(hWndDialog, pHCtransparance1, "Detruit", 2);
                   },
                   3});
  p.pas.push_back({"demolition", [] {
                     EXPECT_FALSE(dial_ouvert);
                     CChantier site;
                     EXPECT_TRUE(Chantier(exploitation, site));
                     EXPECT_EQ(GenreChantier(site.Code), CH_DEMOLIR);
                     return true;
                   }});
  // The parcel's window beside the map, the statistics panel's page of an
  // exploitation, shows every line, the demolition under way too, and an
  // action only where the line offers one: none while the exploitation is
  // being pulled down.
  p.pas.push_back({"region-demolition", [] {
                     if (!JeuLibre()) return false;
                     EXPECT_EQ(NumHWinStat, PAGE_PARC_EXPLOITATION);
                     EXPECT_EQ(jeurun::Titre(pHCStatis), "Exploitation");
                     EXPECT_EQ(TexteDe(pHCStatis, T_TITRE_PARC), NomExploitation());  // its kind
                     EXPECT_TRUE(iso_select);
                     EXPECT_EQ(NumParcCour, exploitation);
                     std::vector<std::string> lignes(NB_LIGNES_PARC), actions(NB_LIGNES_PARC);
                     for (const ZONE& z : pHCStatis->Emplacements()) {
                       const int code = CodeDe(z.hc->Item2), i = IndexDe(z.hc->Item2);
                       if ((code == T_STAT_PARC || code == T_STAT_PARC2) && i < NB_LIGNES_PARC)
                         (code == T_STAT_PARC ? lignes : actions)[i] = GetTexte(z.hc->Item2);
                     }
                     EXPECT_EQ(lignes[2], " Démolition en cours");
                     EXPECT_EQ(actions[2], "");
                     EXPECT_NE(lignes[1], "");  // its age, with no action while the work runs
                     EXPECT_EQ(actions[1], "");
                     for (int i = 0; i < NB_LIGNES_PARC; ++i)
                       EXPECT_EQ(lignes[i], FenetreParc.Info.Ligne[i].Texte) << i;
                     return true;
                   }});
  p.JouerEnEntier();
}

}  // namespace
