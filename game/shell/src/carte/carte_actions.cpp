// The map view's actions: scrolling, zoom steps, centring, the selected
// parcel with its window, the text over the isometric view and the
// overlay tables.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/election.h"
#include "model/etat.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "model/pays.h"
#include "platform/bitmap.h"
#include "platform/tablelong.h"
#include "shell/carte.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/rafraichir.h"
#include "shell/actions_jeu.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/windows.h"

int32_t iso_select = 0;
int32_t MarqueurParc = 0;
int32_t ParcSurvolX = -1, ParcSurvolY = -1;
int32_t NumCheckMap = 255;
uint8_t tExploSelect[iso::kNbSeries];
uint8_t tTerrainCarte[iso::kNbSeries];
uint32_t TimerScroll = 0;
SFenetreParc FenetreParc;
uint8_t tEtatSelect[33];

namespace carte {

CEtat* EtatParc(int32_t p) {
  if (!pMap) return nullptr;
  const int e = pMap->GetEtatParc(p);
  return e < NB_ETATS ? ptEtat[e] : nullptr;
}

namespace {

bool PageFenetreParc(int page) {
  return page == PAGE_PARC_PARCELLE || page == PAGE_PARC_EXPLOITATION || page == PAGE_PARC_VILLE ||
         page == PAGE_PARC_VILLE_ETRANGERE;
}

void Invalider() {
  if (hWndMap) InvalidateRect(hWndMap, nullptr, FALSE);
}

// Moves the still valid part of the flat bitmap and redraws the strip
// the move uncovered.
void DecalerPlat(int d, bool vertical) {
  CBitmap* bm = pbmMap;
  const int w = pMap->LargeurVue, h = pMap->HauteurVue;
  if (!bm || !bm->HasPixels()) return;
  const int a = std::abs(d);
  if (vertical) {
    if (a >= h) return AffMap(RECT{0, 0, w, h});
    if (d > 0) {
      bm->CopyBloc(0, a, 0, 0, w, h - a);
      AffMap(RECT{0, h - a, w, h});
    } else {
      bm->CopyBloc(0, 0, 0, a, w, h - a);
      AffMap(RECT{0, 0, w, a});
    }
  } else {
    if (a >= w) return AffMap(RECT{0, 0, w, h});
    if (d > 0) {
      bm->CopyBloc(a, 0, 0, 0, w - a, h);
      AffMap(RECT{w - a, 0, w, h});
    } else {
      bm->CopyBloc(0, 0, a, 0, w - a, h);
      AffMap(RECT{0, 0, a, h});
    }
  }
}

}  // namespace

bool ScrollMap(int delta, bool vertical) {
  if (!pMap || pMap->Zoom == 1) return false;
  if (pMap->Zoom == 8) {
    pMap->DeplacerVue(delta, vertical);
    AffMapIso(0, 0, pMap->LargeurVue, pMap->HauteurVue);
  } else {
    const int d = pMap->DeplacerVue(delta, vertical);
    if (d == 0) return false;
    DecalerPlat(d, vertical);
  }
  Invalider();
  return true;
}

bool ScrollAutoArme() {
  return pMap && hCursTop &&
         (hCursTop == hCursHau || hCursTop == hCursBas || hCursTop == hCursGau || hCursTop == hCursDro);
}

bool ScrollAuto(uint32_t maintenant) {
  if (!ScrollAutoArme()) return false;
  if (hWndMouse != hWndMap) {
    // The mouse left the map: the plain cursor again.
    hCursTop = hCursMap[MapCursType];
    return false;
  }
  if (maintenant - TimerScroll < 8) return false;
  TimerScroll = maintenant;
  const int pas = SprParc_L / 2;
  if (hCursTop == hCursHau) return ScrollMap(-pas, true);
  if (hCursTop == hCursBas) return ScrollMap(pas, true);
  if (hCursTop == hCursGau) return ScrollMap(-pas, false);
  return ScrollMap(pas, false);
}

namespace {
int Zoomer(int code) {
  if (!pMap) return 0;
  const int32_t c = ParcSurvolX, l = ParcSurvolY;
  if (!pMap->InitZoom(code, pMap->LargeurFen, pMap->HauteurFen)) return 0;
  if (c >= 0 && l >= 0) {
    pMap->CentreX = c;
    pMap->CentreY = l;
  }
  ParcSurvolX = ParcSurvolY = -1;
  Update();
  Invalider();
  return 1;
}
}  // namespace

int KeyPlus() { return pMap && pMap->Zoom < 8 ? Zoomer(10) : 0; }
int KeyMoins() { return pMap && pMap->Zoom > 1 ? Zoomer(11) : 0; }

void MouseMove(int x, int y) {
  int32_t c, l;
  if (pMap && pMap->BitmapToMap(x, y, &c, &l)) {
    ParcSurvolX = c;
    ParcSurvolY = l;
  } else {
    ParcSurvolX = ParcSurvolY = -1;
  }
}

namespace {

// The middle of the land of the states first..last; false when they hold
// no cell.
bool Centre(int premier, int dernier, int32_t* c, int32_t* l) {
  return pMap && MilieuEtats(pMap->pGeo, premier, dernier, c, l);
}

}  // namespace

void InitSelect(int n) {
  if (!pMap) return;
  int32_t c = MAP_LARGEUR / 2, l = MAP_HAUTEUR / 2;
  if (n >= 0 && n < NB_ETATS) {
    // A state: its capital, else the middle of its land; remembered as
    // the state's position.
    CEtat* e = ptEtat[n];
    if (e && e->CaseCapitale >= 0 && e->CaseCapitale < MAP_CELLULES) {
      c = e->CaseCapitale % MAP_LARGEUR;
      l = e->CaseCapitale / MAP_LARGEUR;
    } else if (!Centre(n, n, &c, &l)) {
      c = tGeoXYEtatSelect[n][0];
      l = tGeoXYEtatSelect[n][1];
    }
    tGeoXYEtatSelect[n][0] = static_cast<int16_t>(c);
    tGeoXYEtatSelect[n][1] = static_cast<int16_t>(l);
  } else if (n >= 33 && n < 33 + NB_PAYS) {
    Centre(tNumEtat[n - 33][0], tNumEtat[n - 33][1], &c, &l);
  }
  pMap->Centrer(c, l);
}

int CentrerVille() {
  if (!pMap || pMap->VilleSelect < 0 || pMap->VilleSelect >= MAP_CELLULES) return 0;
  pMap->Centrer(pMap->VilleSelect % MAP_LARGEUR, pMap->VilleSelect / MAP_LARGEUR);
  return 1;
}

void SelectVille(int x, int y) {
  int32_t c, l;
  if (!pMap || !pMap->BitmapToMap(x, y, &c, &l)) return;
  pMap->Centrer(c, l);
  const int32_t p = l * MAP_LARGEUR + c;
  NumParcCour = p;
  ParcVilleCour = AUCUNE_VILLE;
  pMap->VilleSelect = -1;
  if (CEtat* e = EtatParc(p)) {
    pEtatCour = e;
    CVille v;
    if (e->GetVilleProx(p, v)) {
      ParcVilleCour = v.Parcelle;
      pMap->VilleSelect = v.Parcelle;
    }
  }
}

void LeftButtonDown(int x, int y) {
  if (!pMap) return;
  const int32_t p = pMap->GetAdrMapXY(x, y);
  CEtat* e = p >= 0 ? EtatParc(p) : nullptr;
  if (!e) {
    DestroyWinParc();
    return;
  }
  NumParcCour = p;
  pEtatCour = e;
  pMap->ParcelleSelect = p;
  ParcVilleCour = AUCUNE_VILLE;
  CVille v;
  if (e->GetVilleProx(p, v)) {
    ParcVilleCour = v.Parcelle;
    pMap->VilleSelect = v.Parcelle;
  }
  ShowWinParc();
}

// The parcel window is the statistics panel's page that GetInfoParc picks
// for what stands on the parcel.
void ShowWinParc() {
  CEtat* e = EtatParc(NumParcCour);
  if (!e) return;
  iso_select = 1;
  MarqueurParc = 1;
  FenetreParc = SFenetreParc{};
  e->GetInfoParc(FenetreParc);
  SelectNumHWin(FenetreParc.Page);
  UpdateStatis();
  if (pMap && pMap->Zoom == 8) AffSpriteIso(RECT{0, 0, pMap->LargeurVue, pMap->HauteurVue});
  Invalider();
}

void UpdateParcCour(int32_t parcelle) {
  if (!iso_select || parcelle != NumParcCour) return;
  CEtat* e = EtatParc(parcelle);
  if (!e) return;
  CVille v;
  if (e->GetVilleProx(parcelle, v)) ParcVilleCour = v.Parcelle;
  if (PageFenetreParc(NumHWinStat)) {
    ShowWinParc();
  } else {
    // Another page over the window (a theme's, the journal): its lines are
    // brought up to date, and the page it comes back to with them.
    FenetreParc = SFenetreParc{};
    e->GetInfoParc(FenetreParc);
    if (PageFenetreParc(SaveNumHWin)) SaveNumHWin = FenetreParc.Page;
  }
  if (pMap && pMap->Zoom == 8) AffMapIso(0, 0, pMap->LargeurVue, pMap->HauteurVue);
}

void DestroyWinParc() {
  if (pMap) pMap->ParcelleSelect = -1;
  if (!iso_select) return;
  iso_select = 0;
  MarqueurParc = 0;
  // Closed, the window leaves the statistics panel to its level's page.
  if (PageFenetreParc(SaveNumHWin)) SaveNumHWin = -1;
  if (PageFenetreParc(NumHWinStat)) SelectNumHWin(-1);
  UpdateStatis();
  if (pMap && pMap->Zoom == 8) AffSpriteIso(RECT{0, 0, pMap->LargeurVue, pMap->HauteurVue});
  Invalider();
}

void Scroll_Deselect() {
  DestroyWinParc();
  Update_Dispo_info();
  UpdateStatis();
  Updatethermometre5();
}

const char* InfoIso(int x, int y) {
  static char texte[64];
  if (!pMap) return nullptr;
  const int32_t p = pMap->GetAdrMapXY(x, y);
  if (p < 0 || pMap->GetEtatParc(p) != NumEtatSelect) return nullptr;
  CEtat* e = EtatParc(p);
  if (!e) return nullptr;
  if (e->Villes())
    if (const int32_t* r = e->Villes()->GetItem(p, 0)) {
      const CVille v = CVille::FromLongs(r);
      std::snprintf(texte, sizeof texte, "%.*s", CVille::TAILLE_NOM, v.Nom);
      return texte;
    }
  if (e->Exploitations())
    if (const int32_t* r = e->Exploitations()->GetItem(p, 0)) return NomModeleExplo(CConst::FromLongs(r).Type());
  if (e->ParcellesT())
    if (const int32_t* r = e->ParcellesT()->GetItem(p, 0)) {
      const CParcel c = CParcel::FromLongs(r);
      switch (c.Flags & 3) {
        case 1: return " Urbanisation en cours";
        case 3: return "Désurbanisation en cours";
        default: break;
      }
      if (c.Flags & 0x20) return "Chantier";
      if ((c.Flags & 0xC) == 4) return " Exploration en cours";
      if ((c.Flags & 3) == 2) return " Urbanisé";
      if (c.Flags & 8) {
        const uint32_t n = pMap->IsNappe(p);
        return n && n < NB_NOMS_PRODUITS ? ttProduit[n] : "Rien";
      }
    }
  return "Rien";
}

namespace {

// The overlay's tables (the sample disc's): the ground kinds each mode
// above 3 shows (4 the land, 5 the waters, 6 the forests, 7 the relief),
// and the exploitation series of each colour scheme (0 farming, 1 industry,
// 2 energy, 3 natural resources, 4 services and defence).
constexpr int kNbModesTerrain = 4;
constexpr uint8_t kTerrainsModes[kNbModesTerrain][iso::kNbSeries] = {
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1},
};
constexpr int kNbSchemas = 5;
constexpr uint8_t kSchemas[kNbSchemas][iso::kNbSeries] = {
    {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1},
    {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
};
// Check types: 1-36 two a row (types 2k + 1 and 2k + 2 show series k),
// 37-41 the colour schemes, 53 and above a product (type - 53).
constexpr int kCheckPaires = 36, kCheckSchemas = 37, kCheckProduits = 53;

}  // namespace

void InitMode(int mode) {
  if (!pMap) return;
  pMap->Mode = mode;
  if (mode > 3) {
    std::memset(tTerrainCarte, 0, sizeof tTerrainCarte);
    if (mode - 4 < kNbModesTerrain) std::memcpy(tTerrainCarte, kTerrainsModes[mode - 4], sizeof tTerrainCarte);
  }
}

void InitCheck(int type) {
  std::memset(tExploSelect, 0, sizeof tExploSelect);
  if (type >= 1 && type <= kCheckPaires) {
    tExploSelect[(type - 1) / 2] = 1;
    return;
  }
  if (type >= kCheckSchemas && type < kCheckSchemas + kNbSchemas) {
    std::memcpy(tExploSelect, kSchemas[type - kCheckSchemas], sizeof tExploSelect);
    return;
  }
  if (type < kCheckProduits || type == 255) return;
  // A product: every series whose kinds make it in the selected country.
  const int produit = type - kCheckProduits;
  CPays* pays = ptPays[std::clamp<int>(NumPaysSelect, 0, NB_PAYS - 1)];
  if (!pays) return;
  for (int k = 0; k < NB_TYPES_EXPLO; ++k)
    if (pays->tTypeExplo[k].Produit() == produit) tExploSelect[k / 4] = 1;
}

}  // namespace carte
