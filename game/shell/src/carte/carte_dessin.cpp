// Drawing the map view: the flat levels from the atlas and the flat bank,
// the isometric level from the isometric banks, and its animation.
#include <algorithm>
#include <cstring>

#include "model/economie_types.h"
#include "model/election.h"
#include "model/etat.h"
#include "model/horloge.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "model/recherche.h"
#include "platform/bitmap.h"
#include "platform/tablelong.h"
#include "platform/raster.h"
#include "platform/sprites.h"
#include "shell/carte.h"
#include "shell/globals.h"
#include "shell/kvapp.h"

std::vector<SBankSprEntree> tBankSpr;
int32_t SprParc_L = iso::kTuileL, SprParc_H = iso::kTuileH;
const uint16_t* AdresseAnim = nullptr;
SAnimIso tAnimIso[iso::kNbAnimations];
std::vector<SSprIso> tSprIso;
std::vector<STache> tTaches;

namespace {

// Box of every isometric sprite around its hot spot (left, top, right,
// bottom offsets), from its header; empty for a missing sprite.
struct SBoite {
  int16_t g = 0, h = 0, d = 0, b = 0;
};
std::vector<SBoite> g_boites;

// Marker colour tables of the four display modes (luminance 0-31 -> colour).
uint16_t g_taches[4][32];

void TablesTaches() {
  // Mode 0 and 2: a warm glow; 1: green; 3: violet.
  const uint8_t fin[4][3] = {{255, 120, 30}, {90, 230, 90}, {255, 200, 40}, {200, 90, 240}};
  for (int m = 0; m < 4; ++m)
    for (int l = 0; l < 32; ++l) {
      const int k = 12 + l * 20 / 31;  // from a dim to a bright version of the colour
      g_taches[m][l] = sprites::To555(static_cast<uint8_t>(fin[m][0] * k / 32), static_cast<uint8_t>(fin[m][1] * k / 32),
                                      static_cast<uint8_t>(fin[m][2] * k / 32));
    }
}

// The marker intensity factor of each display mode.
constexpr float kFacteurTache[4] = {0.5f, 0.35f, 0.5f, 0.35f};

// The animation records: the animated series and the sites (four frames
// each).
void InitAnimations() {
  for (int s = 0; s < iso::kNbSeriesAnimees; ++s) {
    const int premier = iso::kExploImages + s * iso::kImagesExplo;
    tAnimIso[iso::kAnimExplo + s] = {premier, premier, premier + iso::kImagesExplo - 1};
  }
  for (int k = 0; k < 6; ++k) {
    const int premier = iso::kChantier + k * iso::kImagesChantier;
    tAnimIso[iso::kAnimChantier + k] = {premier, premier, premier + iso::kImagesChantier - 1};
  }
}

}  // namespace

namespace iso {

int SerieAnimee(int serie) {
  // Oil, mines, thermal, nuclear and hydraulic power, new and marine
  // energies, heavy industry, manufacturing, chemistry.
  static const int8_t t[kNbSeries] = {-1, 0, 1, -1, -1, -1, -1, 2, 3, 4, 5, 6, 7, -1,
                                      -1, 8, -1, -1, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  return serie >= 0 && serie < kNbSeries ? t[serie] : -1;
}

}  // namespace iso

bool InitBankSpr() {
  ViderBankSpr();
  if (!pbmIso) return false;
  for (int32_t b = 0; b < kBankSlots; ++b) {
    const SBankSpr& s = pbmIso->Slots[b];
    if (!s.pImage) continue;
    for (int32_t n = 0; n < s.nSprites; ++n)
      tBankSpr.push_back({static_cast<uint16_t>(n), static_cast<uint16_t>(b)});
  }
  g_boites.assign(tBankSpr.size(), SBoite{});
  for (size_t i = 0; i < tBankSpr.size(); ++i) {
    sprites::Header h;
    if (!sprites::ReadHeader(pbmIso->Slots[tBankSpr[i].Banque].Sprite(tBankSpr[i].Sprite), &h)) continue;
    g_boites[i] = {static_cast<int16_t>(-h.hot_x), static_cast<int16_t>(-h.hot_y),
                   static_cast<int16_t>(h.width - h.hot_x), static_cast<int16_t>(h.height - h.hot_y)};
  }
  SprParc_L = iso::kTuileL;
  SprParc_H = iso::kTuileH;
  const SBankSpr& anim = pbmIso->Slots[7];
  AdresseAnim = anim.pImage ? anim.Colors + 256 : nullptr;
  InitAnimations();
  TablesTaches();
  if (pMap) {
    pMap->SprParcL = SprParc_L;
    pMap->SprParcH = SprParc_H;
  }
  return tBankSpr.size() >= static_cast<size_t>(iso::kNbSprites);
}

void ViderBankSpr() {
  tBankSpr.clear();
  g_boites.clear();
  tSprIso.clear();
  AdresseAnim = nullptr;
}

namespace carte {

namespace {

int64_t Lent(int32_t n) { return n; }

bool Tenu(int etat) { return etat >= 0 && etat < NB_ETATS && tEtatJoueur[etat] != 0; }

CEtat* Etat(int etat) { return etat >= 0 && etat < NB_ETATS ? ptEtat[etat] : nullptr; }

int NiveauScience(int etat) {
  if (etat < 0 || etat >= NB_ETATS || !ptRecherche[etat]) return 0;
  return std::clamp(ptRecherche[etat]->GetNiveauScience(), 0, 3);
}

uint16_t Cellule(int32_t ligne, int32_t col) {
  if (ligne < 0 || ligne >= MAP_HAUTEUR) return 0;
  col %= MAP_LARGEUR;
  if (col < 0) col += MAP_LARGEUR;
  return pMap->pGeo[ligne * MAP_LARGEUR + col];
}

// Mask of the four neighbours that pass a test: above 8, below 4, left 2,
// right 1.  Rows off the grid never pass.
template <class Test>
int Voisins(int32_t ligne, int32_t col, Test t) {
  int m = 0;
  if (ligne > 0 && t(Cellule(ligne - 1, col))) m |= 8;
  if (ligne < MAP_HAUTEUR - 1 && t(Cellule(ligne + 1, col))) m |= 4;
  if (t(Cellule(ligne, col - 1))) m |= 2;
  if (t(Cellule(ligne, col + 1))) m |= 1;
  return m;
}

// The relief or decoration of a parcel: (cell & 0x7f) + 56, when the
// second layer marks it (byte 1) and its ground value is in range.
int32_t Decor(uint16_t cell, uint8_t couche, bool releif) {
  if (couche != 1) return -1;
  const int v = cell & 0x78;
  const bool dedans = releif ? (v >= 48 && v <= 71) : (v <= 40 || v > 71);
  return dedans ? iso::kDecor + (cell & 0x7F) : -1;
}

// The sprite of each exploitation kind, and of each kind on an explored
// parcel: the sample art gives the four kinds of a series the series'
// sprite (animated for the series that move), explored or not.
struct STablesExplo {
  int32_t plain[NB_TYPES_EXPLO], explore[NB_TYPES_EXPLO];
  STablesExplo() {
    for (int k = 0; k < NB_TYPES_EXPLO; ++k) {
      const int serie = k / 4, a = iso::SerieAnimee(serie);
      plain[k] = explore[k] = a >= 0 ? (iso::kAnime | (iso::kAnimExplo + a)) : iso::kExplo + serie;
    }
  }
};
const STablesExplo kSprExplo;

// What stands on an exploitation cell of a held state: its kind's sprite.
int32_t SpriteExplo(int etat, int32_t p) {
  CEtat* e = Etat(etat);
  if (!e || !e->Exploitations()) return -1;
  const int32_t* r = e->Exploitations()->GetItem(p, 0);
  if (!r) {
    MessageBeep(static_cast<UINT>(-1));
    return -1;
  }
  const CConst c = CConst::FromLongs(r);
  const int type = std::clamp(c.Type(), 0, NB_TYPES_EXPLO - 1);
  return (c.Code & 4) ? kSprExplo.explore[type] : kSprExplo.plain[type];
}

int32_t SpriteChantier(uint16_t code) {
  const int k = GenreChantier(code);
  if (k < 1 || k > 7) return -1;
  if (k == CH_GRANDS_TRAVAUX) return iso::kChantier + 6 * iso::kImagesChantier;
  return iso::kAnime | (iso::kAnimChantier + k - 1);
}

// The sprite number a slot shows now (animated slots follow their record,
// shifted by the parcel's second-layer byte).
int32_t Image(int32_t slot, int32_t parcelle) {
  if (slot < 0) return -1;
  if (!(slot & iso::kAnime)) return slot;
  const int rec = slot & ~iso::kAnime;
  if (rec < 0 || rec >= iso::kNbAnimations) return -1;
  const SAnimIso& a = tAnimIso[rec];
  const int32_t n = a.Dernier - a.Premier + 1;
  if (n <= 0) return a.Premier;
  const int32_t decal = pMap && pMap->pCouche2 ? (pMap->pCouche2[parcelle] & 3) : 0;
  return a.Premier + (a.Courant - a.Premier + decal) % n;
}

// Draws one isometric sprite (global number n) with its top corner at x, y.
void DessinerIso(int32_t n, int32_t x, int32_t y, bool sombre, const RasterClip& c) {
  if (n < 0 || static_cast<size_t>(n) >= tBankSpr.size()) return;
  const SBankSprEntree e = tBankSpr[n];
  const SBankSpr& banque = pbmIso->Slots[e.Banque];
  const SpriteRef spr = banque.Sprite(e.Sprite);
  if (!spr.data) return;
  const uint16_t* table = sombre ? (AdresseAnim ? AdresseAnim : banque.Colors + 256) : banque.Colors;
  _AffSprIso(x, y, c, static_cast<int32_t>(pbmIso->Width), spr, reinterpret_cast<uint16_t*>(pbmIso->pTop), table);
}

bool Coupe(const SBoite& b, int32_t x, int32_t y, const RECT& r) {
  return x + b.d > r.left && x + b.g < r.right && y + b.b > r.top && y + b.h < r.bottom;
}

RasterClip Limiter(const RECT& clip, const CBitmap* bm) {
  RasterClip c{std::max<int32_t>(clip.left, 0), std::max<int32_t>(clip.top, 0),
               std::min<int32_t>(clip.right, static_cast<int32_t>(bm->Width)) - 1,
               std::min<int32_t>(clip.bottom, static_cast<int32_t>(bm->Height)) - 1};
  return c;
}

// Black over a rectangle of a 16-bit surface (clipped to it).
void Effacer(CBitmap* bm, const RECT& r) {
  const int32_t x0 = std::max<int32_t>(r.left, 0), x1 = std::min<int32_t>(r.right, static_cast<int32_t>(bm->Width));
  const int32_t y0 = std::max<int32_t>(r.top, 0), y1 = std::min<int32_t>(r.bottom, static_cast<int32_t>(bm->Height));
  if (x1 <= x0) return;
  for (int32_t y = y0; y < y1; ++y) std::memset(bm->Pixel16(x0, y), 0, static_cast<size_t>(x1 - x0) * 2);
}

// The two 64-entry tables of the atlas: states shown bright (the
// player's: the others are drawn darker at every zoom) and states outlined
// (the selection, at zooms 2 and 4).
uint8_t g_montre[64], g_bord[64];

}  // namespace

SSprIso ParcelleIso(int32_t X, int32_t Y, int32_t ligne, int32_t col) {
  const int32_t p = ligne * MAP_LARGEUR + col;
  const uint16_t cell = pMap->pGeo[p];
  const uint8_t couche = pMap->pCouche2 ? pMap->pCouche2[p] : 0;
  const int etat = EtatCellule(cell);
  SSprIso s;
  s.X = X;
  s.Y = Y;
  s.Parcelle = p;
  s.Flag = etat > 30 || Tenu(etat) ? 1 : 0;
  const int sol = SolCellule(cell);
  s.Slot[0] = iso::kSol + sol;
  if (sol == 2) {
    const int m = Voisins(ligne, col, [](uint16_t c) { return !EauCellule(c); });
    if (m) s.Slot[1] = iso::kRivage + m;
  } else {
    s.Slot[1] = Decor(cell, couche, true);
  }
  if (cell & 0x80) s.Slot[2] = iso::kRoute + Voisins(ligne, col, [](uint16_t c) { return (c & 0x80) != 0; });
  switch (cell >> 14) {
    case 1: {  // settled parcel: density and the state's science
      CEtat* e = Etat(etat);
      const int32_t n = e ? e->GetNbHabitParc(p) : 0;
      s.Slot[3] = iso::kBanlieue + std::min(n / 250000, 7) + NiveauScience(etat) * 4;
      break;
    }
    case 3: {  // city: size and science
      CEtat* e = Etat(etat);
      const int32_t n = e ? e->GetNbHabitParc(p) : 0;
      s.Slot[3] = iso::kVille + std::min(n / 800000, 7) + NiveauScience(etat) * 8;
      break;
    }
    case 2:  // exploitation: shown on the player's land only
      s.Slot[3] = Tenu(etat) ? SpriteExplo(etat, p) : Decor(cell, couche, false);
      break;
    default:
      s.Slot[3] = Decor(cell, couche, false);
      break;
  }
  // A building site on the player's land shows the site.
  if (Tenu(etat)) {
    CEtat* e = Etat(etat);
    const uint16_t code = e ? e->IsChantier(p) : 0;
    if (code) {
      const int32_t c = SpriteChantier(code);
      if (c >= 0) s.Slot[3] = c;
    }
  }
  return s;
}

CBitmap* Surface() { return pMap && pMap->Zoom == 8 ? pbmIso : pbmMap; }

RECT AlignClip4(RECT c) {
  c.left &= ~3;
  c.right = (c.right + 3) & ~3;
  return c;
}

void AffMap(RECT clip) {
  CBitmap* bm = pbmMap;
  CMap* m = pMap;
  if (!bm || !bm->HasPixels() || bm->BitCount() != 16 || !m || m->Zoom == 8) return;
  const int z = m->Zoom;
  clip = AlignClip4(clip);
  clip.left = std::max<LONG>(clip.left, 0);
  clip.top = std::max<LONG>(clip.top, 0);
  clip.right = std::min<LONG>(clip.right, std::min<LONG>(m->LargeurVue, static_cast<LONG>(bm->Width)));
  clip.bottom = std::min<LONG>(clip.bottom, std::min<LONG>(m->HauteurVue, static_cast<LONG>(bm->Height)));
  clip.bottom = std::min<LONG>(clip.bottom, m->HauteurVirt - m->OrigineY);
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  Effacer(bm, clip);

  // Ground: the atlas picture and the cells.
  for (int i = 0; i < 64; ++i) {
    g_montre[i] = i < 33 ? tEtatJoueur[i] : 0;
    g_bord[i] = i < 33 ? tEtatSelect[i] : 0;
  }
  if (pbmAtlas && pbmAtlas->HasPixels() && pbmAtlas->BitCount() == 16 && m->pGeo) {
    AtlasSource<uint16_t> src;
    src.picture = reinterpret_cast<const uint16_t*>(pbmAtlas->pTop);
    src.picture_pitch = static_cast<int32_t>(pbmAtlas->Width);
    src.picture_rows = static_cast<int32_t>(pbmAtlas->Height);
    src.cells = m->pGeo;
    src.shown = g_montre;
    src.border = g_bord;
    if (z == 1) {
      // The whole world in the view.
      uint32_t pas_x, pas_y;
      PasAtlas(*m, &pas_x, &pas_y);
      src.first_cell = 0;
      bm->AffAtlas(0, 0, m->LargeurVue, m->HauteurVue, src, pas_x, pas_y);
    } else {
      const int32_t col = ((m->OrigineX + clip.left) / z) % MAP_LARGEUR;
      const int32_t ligne = (m->OrigineY + clip.top) / z;
      if (ligne < MAP_HAUTEUR) {
        src.first_cell = ligne * MAP_LARGEUR + col;
        bm->AffAtlas(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, src,
                     static_cast<uint32_t>(z) << 16, 0);
      }
    }
  }

  RECT sc = {clip.left, clip.top, clip.right - 1, clip.bottom - 1};  // sprites: right and bottom inclusive
  bm->SelectBankSpr(1);
  const int mode = std::clamp(m->Mode, 0, 3);
  for (const SPointPlat& q : PointsPlats()) {
    POINT pt;
    m->NumParcToScreen(q.Parcelle, &pt);
    RECT c = sc;
    if (q.Intensite >= 0)
      bm->ConvWithSprite(pt.x + z / 2, pt.y + z / 2, &c, q.Sprite, q.Intensite, g_taches[mode]);
    else
      bm->AffSprite(pt.x + z / 2, pt.y + z / 2, &c, q.Sprite, 0, 0);
  }
}

void PasAtlas(const CMap& m, uint32_t* pasX, uint32_t* pasY) {
  *pasX = static_cast<uint32_t>((Lent(1440) << 16) / std::max(1, m.LargeurVue));
  *pasY = static_cast<uint32_t>((Lent(720) << 16) / std::max(1, m.HauteurVue));
}

std::vector<SPointPlat> PointsPlats() {
  std::vector<SPointPlat> v;
  CMap* m = pMap;
  if (!m) return v;
  auto poser = [&](int32_t parcelle, int sprite) { v.push_back({parcelle, sprite, -1.0f}); };
  // Task markers of the theme (zooms 1 and 2).
  const int mode = std::clamp(m->Mode, 0, 3);
  if (m->Zoom <= 2)
    for (const STache& t : tTaches) v.push_back({t.Parcelle, plat::kTache, t.Intensite * kFacteurTache[mode]});

  // Capitals of the countries; of the selected country's states.
  for (int p = 0; p < NB_PAYS; ++p) {
    CEtat* e = Etat(tNumEtat[p][2]);
    if (e && e->CaseCapitale >= 0) poser(e->CaseCapitale, plat::kCapitalePays);
  }
  const int pays = std::clamp<int>(NumPaysSelect, 0, NB_PAYS - 1);
  if (Niveau >= 1)
    for (int s = tNumEtat[pays][0]; s <= tNumEtat[pays][1]; ++s) {
      CEtat* e = Etat(s);
      if (e && e->CaseCapitale >= 0) poser(e->CaseCapitale, plat::kCapitaleEtat);
    }
  if (Niveau != 2) return v;
  for (int s = 0; s < NB_ETATS; ++s) {
    CEtat* e = Etat(s);
    if (!e || !tEtatSelect[s] || !e->Villes()) continue;
    for (int32_t i = 0; i < e->Villes()->GetCount(); ++i) poser(e->Villes()->GetRecord(i)[0], plat::kVille);
  }
  CEtat* e = Etat(NumEtatSelect);
  if (!e) return v;
  const bool tenu = Tenu(NumEtatSelect);
  if (tenu) {
    if (CTableLong* t = e->ChantiersT())
      for (int32_t i = 0; i < t->GetCount(); ++i) {
        const CChantier c = CChantier::FromLongs(t->GetRecord(i));
        poser(c.Parcelle, c.Genre() == CH_RENOVER ? plat::kRenovation : plat::kChantier);
      }
    if (CTableLong* t = e->ParcellesT())
      for (int32_t i = 0; i < t->GetCount(); ++i) {
        const CParcel c = CParcel::FromLongs(t->GetRecord(i));
        if (c.Flags & 0x10) poser(c.Parcelle, plat::kGisement);
      }
  }
  if (CTableLong* t = e->Exploitations())
    for (int32_t i = 0; i < t->GetCount(); ++i) {
      const CConst c = CConst::FromLongs(t->GetRecord(i));
      const uint16_t code = c.Code & ~4;  // a copy: the record keeps its bit
      const int groupe = std::min(code >> 11, iso::kNbSeries - 1);
      if (tExploSelect[groupe]) poser(c.Parcelle, plat::kExploGroupe + groupe);
      if (tenu) {
        if (NumCheckMap == 255 && cHorloge.Annee - c.AnneeConstruction < 4) poser(c.Parcelle, plat::kExploNeuve);
        if (groupe == 24 && mode == 3) poser(c.Parcelle, plat::kRecyclage);
        if (groupe == 22 && mode == 1) poser(c.Parcelle, plat::kEnergie);
      }
      if (code & 8) poser(c.Parcelle, plat::kExploAncien);
    }
  return v;
}

void AffMapIso(int x, int y, int largeur, int hauteur) {
  CBitmap* bm = pbmIso;
  CMap* m = pMap;
  if (!bm || !bm->HasPixels() || bm->BitCount() != 16 || !m || !m->pGeo || tBankSpr.empty()) return;
  const RECT r = {x, y, x + largeur, y + hauteur};
  Effacer(bm, r);
  tSprIso.clear();
  const int64_t L = SprParc_L, H = SprParc_H;
  // Tops of the tiles that reach the rectangle: a tile spans L across and
  // H down from its top corner; what stands on it rises up to 3 H above.
  const int64_t X0 = Lent(m->OrigineX) + x - L / 2, X1 = Lent(m->OrigineX) + x + largeur + L / 2;
  const int64_t Y0 = Lent(m->OrigineY) + y - H, Y1 = Lent(m->OrigineY) + y + hauteur + 3 * H;
  auto fdiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  const int64_t smin = fdiv(2 * Y0, H), smax = fdiv(2 * Y1, H) + 1;
  const int64_t dmin = fdiv(2 * X0, L), dmax = fdiv(2 * X1, L) + 1;
  for (int64_t s = smin; s <= smax; ++s)
    for (int64_t d = dmin; d <= dmax; ++d) {
      if ((s + d) & 1) continue;
      const int64_t c = (s + d) / 2, l = (s - d) / 2;
      if (l < 0 || l >= MAP_HAUTEUR) continue;
      int64_t cw = c % MAP_LARGEUR;
      if (cw < 0) cw += MAP_LARGEUR;
      tSprIso.push_back(ParcelleIso(static_cast<int32_t>(L / 2 * d - m->OrigineX),
                                    static_cast<int32_t>(H / 2 * s - m->OrigineY), static_cast<int32_t>(l),
                                    static_cast<int32_t>(cw)));
    }
  AffSpriteIso(r);
}

void AffSpriteIso(const RECT& clip) {
  CBitmap* bm = pbmIso;
  if (!bm || !bm->HasPixels() || bm->BitCount() != 16) return;
  const RasterClip c = Limiter(clip, bm);
  if (c.right < c.left || c.bottom < c.top) return;
  auto boite = [](int32_t n) { return n >= 0 && static_cast<size_t>(n) < g_boites.size() ? g_boites[n] : SBoite{}; };
  for (int couche = 0; couche < 4; ++couche)
    for (const SSprIso& s : tSprIso) {
      const int32_t n = Image(s.Slot[couche], s.Parcelle);
      if (n < 0 || !Coupe(boite(n), s.X, s.Y, clip)) continue;
      DessinerIso(n, s.X, s.Y, s.Flag == 0, c);
    }
  if (MarqueurParc && iso_select)
    for (const SSprIso& s : tSprIso)
      if (s.Parcelle == NumParcCour) DessinerIso(iso::kMarqueur, s.X, s.Y, false, c);
}

void RunAnim() {
  for (SAnimIso& a : tAnimIso) {
    if (++a.Courant > a.Dernier) a.Courant = a.Premier;
  }
}

RECT AnimerIsometrie() {
  RECT u = {0, 0, 0, 0};
  if (tSprIso.empty() || !pbmIso || !pbmIso->HasPixels()) return u;
  RunAnim();
  bool vide = true;
  const RECT vue = {0, 0, pMap ? pMap->LargeurVue : 0, pMap ? pMap->HauteurVue : 0};
  for (const SSprIso& s : tSprIso)
    for (int couche = 0; couche < 4; ++couche) {
      if (s.Slot[couche] < 0 || !(s.Slot[couche] & iso::kAnime)) continue;
      const int32_t n = Image(s.Slot[couche], s.Parcelle);
      if (n < 0 || static_cast<size_t>(n) >= g_boites.size()) continue;
      const SBoite b = g_boites[n];
      RECT r = {s.X + b.g, s.Y + b.h, s.X + b.d, s.Y + b.b};
      if (!IntersectRect(&r, &r, &vue)) continue;
      AffSpriteIso(r);
      if (vide) u = r, vide = false;
      else UnionRect(&u, &u, &r);
    }
  return u;
}

void Update() {
  CMap* m = pMap;
  if (!m) return;
  m->ParcToVirt();
  if (m->Zoom == 8) {
    AffMapIso(0, 0, m->LargeurVue, m->HauteurVue);
  } else {
    tSprIso.clear();
    AffMap(RECT{0, 0, m->LargeurVue, m->HauteurVue});
  }
}

}  // namespace carte
