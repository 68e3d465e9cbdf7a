// CHyperControl: placing the zones of a page, drawing them, and the mouse.
#include "shell/hypercontrol.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "platform/bitmap.h"
#include "shell/actions.h"
#include "shell/liaison.h"

const int32_t tPenRop[16] = {1, 13, 3, 9, 5, 12, 15, 14, 11, 6, 4, 8, 2, 10, 16, 7};
RECT btI[10];
RECT btZ[4];
RECT btT[4];

RECT* MergeRect(RECT* a, RECT* b) {
  static RECT r;
  if (!a && !b) return nullptr;
  if (!a || !b) {
    r = a ? *a : *b;
    return &r;
  }
  r = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
           std::max(a->bottom, b->bottom)};
  return &r;
}

namespace {

constexpr int32_t kSprFlecheMoins = 0, kSprFlechePlus = 2, kSprPouce = 4, kSprTiers = 10;
constexpr int32_t kSprFlecheMoinsCompact = 5, kSprFlechePlusCompact = 7, kSprPouceCompact = 9;
constexpr int32_t kCouleurCoche = 19;      // frame of a checked, selected or hovered zone
constexpr int32_t kCouleurSurvol = 17;     // HighLight frame
constexpr int32_t kCouleurBoutonClair = 2, kCouleurBoutonSombre = 9;
constexpr int32_t kCouleurTexteEnfonce = 17, kCouleurTexte = 18;
constexpr COLORREF kBordClair = RGB(140, 132, 140);
constexpr COLORREF kBordSombre = RGB(0, 0, 0);
constexpr const char kRefNonDefinie[] = "Ref non definie";

float Echelle(double pourcent) { return static_cast<float>(pourcent * 0.01); }

uint16_t Scaler(uint16_t v, float s) {
  if (v == 0 || (v & 0x8000)) return v;
  const long r = std::lround(static_cast<double>(v) * s);
  return static_cast<uint16_t>(std::clamp<long>(r, 0, 0x7FFF));
}

bool Dedans(const RECT& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Whether two rectangles (right and bottom exclusive) share a pixel.
bool Rencontre(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A slider's geometry and value: arrows of width a, a thumb of width t, the
// track between the arrows; the value lies between bas and haut.
struct Glissiere {
  int32_t a = 16, t = 6;
  int32_t track = 0;  // X2 - X1 - 2a - t
  double bas = 0, haut = 1, valeur = 0;
  double Span() const { return std::fabs(haut - bas); }
  // A value not below the minimum, then not above the maximum.
  double Borne(double v) const { return std::min(std::max(v, bas), haut); }
  // Left edge of the thumb for a value.
  int32_t PosPouce(int32_t x1, double v) const {
    const double s = Span();
    if (s <= 0 || track <= 0) return x1 + a;
    return x1 + a + static_cast<int32_t>(track * (v - bas) / s);
  }
};

// Whether a text zone's text lies out of a clip: it runs down from its
// top, and right of X1 or left of X2.
bool TexteHors(const HCONTROL& hc, int32_t top, const RECT& clip) {
  return top >= clip.bottom || (hc.Type == HT_TEXTE && hc.X1 >= clip.right) ||
         (hc.Type == HT_TEXTE_DROITE && hc.X2 < clip.left);
}

// Whether a zone (top: its top this pass) that has no pixel of its zone or
// bevel in a clip draws nothing there either: most kinds draw within their
// zone; sprites and lines reach out of it, texts run out of it, and a row
// button moves to its row when drawn.
bool RienHorsDeSaZone(const HCONTROL& hc, int32_t top, const RECT& clip) {
  switch (hc.Type) {
    case HT_RIEN:
    case HT_SERIE:
    case HT_BOITE:
    case HT_CADRE:
    case HT_CURSEUR:
    case HT_CURSEUR2:
    case HT_BARRE:
    case HT_JAUGE:
    case HT_PARAGRAPHE:
      return true;
    case HT_BOUTON_TEXTE:
      return !(hc.Flags & HC_SERIE);
    case HT_TEXTE:
    case HT_TEXTE_DROITE:
    case HT_TEXTE_CENTRE:
      return TexteHors(hc, top, clip);
    default:
      return false;
  }
}

}  // namespace

// ---- drawing context --------------------------------------------------------------

// One redraw pass: the clip in both conventions of CBitmap, and a memory DC
// over the surface's pixels for lines and text.
struct CHyperControl::Dessin {
  CHyperControl& hc;
  RECT clip;  // right and bottom exclusive
  HDC dc = nullptr;
  HGDIOBJ ancien_bitmap = nullptr;
  HGDIOBJ ancienne_plume = nullptr;
  HGDIOBJ ancienne_police = nullptr;
  HPEN plume = nullptr;
  COLORREF plume_couleur = 0;
  int plume_largeur = -1;
  int plume_rop = R2_COPYPEN;

  Dessin(CHyperControl& c, const RECT* r) : hc(c) {
    clip = c.FullRect;
    if (r) {
      clip.left = std::max(clip.left, r->left);
      clip.top = std::max(clip.top, r->top);
      clip.right = std::min(clip.right, r->right);
      clip.bottom = std::min(clip.bottom, r->bottom);
    }
    CBitmap* s = c.Surface;
    if (!s || !s->hDIB) return;
    dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    ancien_bitmap = SelectObject(dc, s->hDIB);
    if (s->BitCount() == 8) SetDIBColorTable(dc, 0, 256, s->bmi.bmiColors);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    SetBkMode(dc, TRANSPARENT);
  }
  ~Dessin() {
    if (!dc) return;
    if (ancienne_plume) SelectObject(dc, ancienne_plume);
    if (ancienne_police) SelectObject(dc, ancienne_police);
    if (plume) DeleteObject(plume);
    SelectObject(dc, ancien_bitmap);
    DeleteDC(dc);
  }
  Dessin(const Dessin&) = delete;
  Dessin& operator=(const Dessin&) = delete;

  // The surface's bitmap out of the pass's DC while a callback may draw
  // into it through a DC of its own (the frames of the tab and button
  // sprites): a bitmap is selected into one DC at a time.
  struct Pret {
    Dessin& d;
    explicit Pret(Dessin& dessin) : d(dessin) {
      if (d.dc) SelectObject(d.dc, d.ancien_bitmap);
    }
    ~Pret() {
      if (!d.dc) return;
      SelectObject(d.dc, d.hc.Surface->hDIB);
      if (d.hc.Surface->BitCount() == 8) SetDIBColorTable(d.dc, 0, 256, d.hc.Surface->bmi.bmiColors);
    }
    Pret(const Pret&) = delete;
    Pret& operator=(const Pret&) = delete;
  };

  bool Vide() const { return clip.left >= clip.right || clip.top >= clip.bottom; }
  // Copies for CBitmap, which limits a clip in place: sprites take right and
  // bottom inclusive, boxes and frames exclusive.
  RECT ClipSprite() const { return RECT{clip.left, clip.top, clip.right - 1, clip.bottom - 1}; }
  // For boxes and frames: null over the whole panel, since a clip given to
  // them stops one pixel short of the surface's last column and row.
  RECT* Boite() {
    if (clip.left <= 0 && clip.top <= 0 && clip.right >= hc.FullRect.right && clip.bottom >= hc.FullRect.bottom)
      return nullptr;
    boite = clip;
    return &boite;
  }
  RECT boite{0, 0, 0, 0};

  // RGB of a palette entry of the surface's current bank.
  COLORREF Couleur(int32_t index) const {
    const CBitmap* s = hc.Surface;
    const RGBQUAD q = s->pCurrent ? s->pCurrent->Palette[index & 0xFF] : s->bmi.bmiColors[index & 0xFF];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
  }

  void Plume(COLORREF couleur, int largeur, int rop) {
    if (!dc) return;
    if (!plume || couleur != plume_couleur || largeur != plume_largeur) {
      HPEN p = CreatePen(PS_SOLID, largeur, couleur);
      HGDIOBJ avant = SelectObject(dc, p);
      if (!ancienne_plume) ancienne_plume = avant;
      if (plume) DeleteObject(plume);
      plume = p;
      plume_couleur = couleur;
      plume_largeur = largeur;
    }
    if (rop != plume_rop) {
      SetROP2(dc, rop);
      plume_rop = rop;
    }
  }
  void Ligne(int x1, int y1, int x2, int y2) {
    if (!dc) return;
    // A line whose pen cannot reach the clip makes no call.
    const int demi = plume_largeur / 2 + 1;
    if (!Rencontre(RECT{std::min(x1, x2) - demi, std::min(y1, y2) - demi, std::max(x1, x2) + demi + 1,
                        std::max(y1, y2) + demi + 1},
                   clip))
      return;
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
  }

  void Police(int32_t index) {
    if (!dc) return;
    HGDIOBJ f = (index >= 0 && index < 10 && hFont[index]) ? hFont[index]
                : hFont[0]                                  ? hFont[0]
                                                            : GetStockObject(DEFAULT_GUI_FONT);
    HGDIOBJ avant = SelectObject(dc, f);
    if (!ancienne_police) ancienne_police = avant;
  }
  SIZE Mesure(const char* texte, int n) {
    SIZE s{0, 0};
    if (dc) GetTextExtentPoint32A(dc, texte, n, &s);
    return s;
  }
  void Texte(int x, int y, const char* texte, int n, int32_t couleur, UINT alignement) {
    if (!dc || n <= 0) return;
    SetTextColor(dc, Couleur(couleur));
    SetTextAlign(dc, alignement);
    TextOutA(dc, x, y, texte, n);
  }
};

// ---- construction, pages ----------------------------------------------------------------

CHyperControl::CHyperControl(HWIN* layout, CBitmap* surface, int32_t pageCount, int32_t designWidth,
                             int32_t designHeight)
    : Layout(layout), Surface(surface) {
  if (surface) FullRect = RECT{0, 0, static_cast<LONG>(surface->Width), static_cast<LONG>(surface->Height)};
  const int32_t disponibles = layout ? layout->NbPages() : 0;
  PageCount = std::clamp(pageCount, 0, disponibles);
  Page = -1;
  const float sx = designWidth > 0 ? static_cast<float>(FullRect.right) / static_cast<float>(designWidth) : 1.0f;
  const float sy =
      designHeight > 0 ? static_cast<float>(FullRect.bottom) / static_cast<float>(designHeight) : 1.0f;
  for (int32_t p = 0; p < PageCount; ++p) InitHWin(p, sx, sy);
}

void CHyperControl::InitHWin(int32_t page, float sx, float sy) {
  if (!Layout || page < 0 || page >= PageCount) return;
  HCONTROL* r = Layout->Page(page);
  const int32_t n = Layout->NbZones(page);
  for (int32_t i = 0; i < n; ++i) {
    r[i].X1 = Scaler(r[i].X1, sx);
    r[i].X2 = Scaler(r[i].X2, sx);
    r[i].Y1 = Scaler(r[i].Y1, sy);
    r[i].Y2 = Scaler(r[i].Y2, sy);
  }
}

int32_t CHyperControl::NbRecords() const { return Layout && Page >= 0 ? Layout->NbZones(Page) : 0; }

inline bool CHyperControl::Present(const HCONTROL* hc) {
  return !(hc->Flags2 & HC2_COND) || Liaison().GetOnOff(hc->Item) != 0;
}

void CHyperControl::NewHWin(int32_t page) {
  if (!Layout || page < 0 || page >= PageCount) return;
  // The page shown again (a refresh) keeps the zone under the mouse with
  // what it is doing: a press made before is released where it was made.
  // Any other page ends every gesture.
  HCONTROL* garde = Hover && page == Page && FirstRecord == Layout->Page(page) ? Hover->hc : nullptr;
  Page = page;
  FirstRecord = Layout->Page(page);
  auto finir = [](HCONTROL& hc) {
    hc.Flags &= static_cast<uint8_t>(~(HC_ENFONCE | HC_PLUS | HC_DRAG));
    hc.Flags2 &= static_cast<uint8_t>(~HC2_SURVOL);
  };
  const int32_t n = Layout->NbZones(page);
  for (int32_t i = 0; i < n; ++i)
    if (&FirstRecord[i] != garde) finir(FirstRecord[i]);
  Placer();
  for (int32_t i = 0; garde && i < ZoneCount; ++i)
    if (Zones[i].hc == garde) Hover = &Zones[i];
  if (garde && !Hover) finir(*garde);  // no longer placed
  Update(nullptr);
}

void CHyperControl::Placer() {
  ZoneCount = 0;
  Hover = nullptr;
  Walk = nullptr;
  RowsLeft = 0;
  ItemsLeft = 0;
  if (Surface && Surface->pCurrent) {
    auto taille = [this](int32_t sprite, TAILLESPR* out) {
      if (sprite >= Surface->pCurrent->nSprites) return;
      Surface->GetTailleSprite(sprite);
      *out = TAILLESPR{SprHotX, SprHotY, SprLarg, SprHaut};
    };
    taille(kSprFlecheMoins, &SizeArrow);
    taille(kSprPouce, &SizeThumb);
    taille(kSprTiers, &SizeThird);
  }
  const int32_t n = NbRecords();
  for (int32_t i = 0; i < n; ++i) {
    HCONTROL* hc = &FirstRecord[i];
    Walk = hc;
    if (!(hc->Flags & HC_ACTIF) || ZoneCount >= kMaxZones || hc->Type == HT_RIEN || !Present(hc)) continue;
    RECT rc{0, 0, 0, 0};
    // A list zone with no item left still takes a zone, with no room.
    if (!Placement(hc, &rc) && hc->Type != HT_LISTE && hc->Type != HT_CELLULE) continue;
    if (hc->Type == HT_SPRITE || hc->Type == HT_REMPLI) ReCalculePlacementCadre(hc, rc);
    Zones[ZoneCount].rc = rc;
    Zones[ZoneCount].hc = hc;
    ++ZoneCount;
  }
}

bool CHyperControl::Cellule(HCONTROL* hc) {
  if (hc->Type == HT_LISTE) {
    ItemsLeft = Liaison().GetNbItem(hc->Item);
    if (ItemsLeft >= 1) {
      CellPitch = (hc->X2 - hc->X1) / (ItemsLeft + 1);
      CellX = hc->X1;
    }
  }
  if (ItemsLeft < 1) return false;
  CellX += CellPitch;
  --ItemsLeft;
  return true;
}

inline void CHyperControl::Haut(HCONTROL* hc, Rang* r) {
  r->a_place = true;
  r->top = hc->Y1;
  switch (hc->Type) {
    case HT_SPRITE:
    case HT_REMPLI:
    case HT_FOND:
    case HT_CARTE:
    case HT_FOND_SPRITE:
      break;
    case HT_LISTE:
    case HT_CELLULE:
      r->a_place = Cellule(hc);
      r->cell_x = CellX;
      break;
    case HT_SERIE:
    case HT_BOUTON_SPRITE:
      SetSerieY(hc);
      break;
    default:
      // The others take their series row, or Y1 outside a series.
      if ((hc->Flags & HC_SERIE) && RowsLeft <= 0) {
        r->top = 0;
        r->a_place = false;
        r->sans_rang = true;
      } else {
        r->top = GetY(hc);
      }
      break;
  }
}

bool CHyperControl::Placement(HCONTROL* hc, RECT* rc) {
  *rc = RECT{0, 0, 0, 0};
  Rang r;
  Haut(hc, &r);
  if (!r.a_place) return false;
  ILiaison& l = Liaison();
  switch (hc->Type) {
    case HT_SPRITE:
    case HT_REMPLI:
      if (Surface)
        Surface->CalcRectSprite(hc->X1, hc->Y1, l.Getspr(hc->Item2), Echelle(l.GetValeur(hc->Item3)), rc);
      return true;
    case HT_FOND:
    case HT_CARTE:
    case HT_FOND_SPRITE:
      *rc = RECT{0, 0, 100, 100};
      return true;
    case HT_LISTE:
    case HT_CELLULE:
      if (Surface) Surface->CalcRectSprite(r.cell_x, hc->Y1, hc->Item2, Echelle(l.GetValeur(hc->Item3)), rc);
      return true;
    case HT_SERIE:
    case HT_BOUTON_SPRITE:
      *rc = RECT{hc->X1, hc->Y1, hc->X2, hc->Y2};
      return true;
    default:
      *rc = RECT{std::min(hc->X1, hc->X2), r.top, std::max(hc->X1, hc->X2), hc->Y2 + r.top - hc->Y1};
      return true;
  }
}

std::vector<ZONE> CHyperControl::Emplacements() {
  std::vector<ZONE> out;
  RowsLeft = 0;
  ItemsLeft = 0;
  const int32_t n = NbRecords();
  for (int32_t i = 0; i < n; ++i) {
    HCONTROL* hc = &FirstRecord[i];
    RECT rc;
    if (Present(hc) && Placement(hc, &rc) && hc->Type != HT_RIEN) out.push_back(ZONE{rc, hc});
  }
  return out;
}

void CHyperControl::SetSerieY(HCONTROL* hc) {
  RowsLeft = Liaison().GetNbItem(hc->Item);
  if (RowsLeft >= 1) {
    RowPitch = static_cast<float>(hc->Y2 - hc->Y1) / static_cast<float>(RowsLeft);
    RowY = static_cast<float>(hc->Y1) + RowPitch / 2;
  }
}

int32_t CHyperControl::GetY(HCONTROL* hc) {
  if (!(hc->Flags & HC_SERIE)) return hc->Y1;
  if (RowsLeft <= 0) return 0;
  const int32_t y = static_cast<int32_t>(RowY);
  RowY += RowPitch;
  --RowsLeft;
  return y;
}

void CHyperControl::ReCalculePlacementCadre(HCONTROL* hc, RECT& rc) {
  const int32_t a = hc->Action, arg = a & 0xFF;
  if (a >= 0x1700 && a <= 0x1709) btI[arg] = RECT{rc.left - 2, rc.top - 2, rc.right, rc.bottom};
  else if (a >= 0x1401 && a <= 0x1404) btZ[arg - 1] = RECT{rc.left - 2, rc.top - 2, rc.right + 1, rc.bottom + 1};
  else if (a >= 0x1501 && a <= 0x1504) btT[arg - 1] = RECT{rc.left - 2, rc.top - 2, rc.right, rc.bottom};
}

// ---- drawing ------------------------------------------------------------------------------

void CHyperControl::Update(RECT* clip) {
  if (!Surface || !Surface->pBits || !FirstRecord) return;
  Dessin d(*this, clip);
  if (d.Vide()) return;
  Parcourir(d.clip);
  const int32_t n = NbRecords();
  for (int32_t i = 0; i < n; ++i) {
    HCONTROL* hc = &FirstRecord[i];
    Walk = hc;
    const Rang& rang = rangs_[static_cast<size_t>(i)];
    if (rang.dessine) DessinerZone(d, hc, rang);
  }
  for (int32_t i = 0; i < ZoneCount; ++i) {
    const ZONE& z = Zones[i];
    const bool survol = Hover == &z && (z.hc->Flags2 & HC2_SURVOL);
    if ((z.hc->Flags & HC_SELECT) || survol) {
      Surface->AffCadre(z.rc.left, z.rc.top, z.rc.right - z.rc.left, z.rc.bottom - z.rc.top, kCouleurCoche,
                        d.Boite());
    }
  }
}

// Every record's place for one redraw, and the records whose bevel a later
// record of the pass draws again, pixel for pixel in the same colours:
// every drawing of a panel changes a pixel by itself alone, so the later
// bevel hides the earlier one whatever lies between them.  A layout that
// repeats a zone thousands of times then draws its bevel once a pass.
void CHyperControl::Parcourir(const RECT& clip) {
  const int32_t n = NbRecords();
  rangs_.resize(static_cast<size_t>(n));
  biseaux_.clear();
  RowsLeft = 0;
  ItemsLeft = 0;
  for (int32_t i = 0; i < n; ++i) {
    HCONTROL* hc = &FirstRecord[i];
    Rang& r = rangs_[static_cast<size_t>(i)];
    r = Rang{};
    if (!Present(hc)) continue;
    Haut(hc, &r);
    if (r.sans_rang) continue;
    const int32_t top = r.top;
    const int32_t x1 = std::min(hc->X1, hc->X2), x2 = std::max(hc->X1, hc->X2), bottom = hc->Y2 + top - hc->Y1;
    r.visible = Rencontre(RECT{x1 - 2, std::min(top, bottom) - 2, x2 + 3, std::max(top, bottom) + 3}, clip);
    r.dessine = r.visible || !RienHorsDeSaZone(*hc, top, clip);
    if (!r.visible || !(hc->Border & (HCB_BOSSE | HCB_CREUX))) continue;
    biseaux_.push_back(Biseau{(static_cast<uint64_t>(x1) << 48) | (static_cast<uint64_t>(x2) << 32) |
                                  static_cast<uint32_t>(top),
                              (static_cast<uint64_t>(static_cast<uint32_t>(bottom)) << 1) | (hc->Border & HCB_BOSSE),
                              i});
  }
  std::sort(biseaux_.begin(), biseaux_.end(), [](const Biseau& a, const Biseau& b) {
    return std::tie(a.cle1, a.cle2, a.i) < std::tie(b.cle1, b.cle2, b.i);
  });
  for (size_t k = 0; k + 1 < biseaux_.size(); ++k)
    if (biseaux_[k].cle1 == biseaux_[k + 1].cle1 && biseaux_[k].cle2 == biseaux_[k + 1].cle2)
      rangs_[static_cast<size_t>(biseaux_[k].i)].biseau_cache = true;
}

// One record drawn in one pass: its place this pass, and what each kind of
// zone draws there.
struct CHyperControl::Trace {
  CHyperControl& c;
  Dessin& d;
  HCONTROL* hc;
  const Rang& rang;
  ILiaison& l;
  CBitmap& s;
  const bool coche;
  const int32_t top, x1, x2, bottom;

  Trace(CHyperControl& controle, Dessin& dessin, HCONTROL* zone, const Rang& r)
      : c(controle),
        d(dessin),
        hc(zone),
        rang(r),
        l(Liaison()),
        s(*controle.Surface),
        coche(zone->Flags2 & HC2_COCHE),
        top(r.top),
        x1(std::min(zone->X1, zone->X2)),
        x2(std::max(zone->X1, zone->X2)),
        bottom(zone->Y2 + r.top - zone->Y1) {}

  // The drawing of a zone is bounded by what the pass can show: a zone
  // that lies wholly outside its clip makes no drawing call (a layout of
  // hundreds of zones off the panel cost as many pens, lines and texts on
  // every redraw).  Its place in a series or a list still counts.
  bool Visible(int32_t gauche, int32_t haut, int32_t droite, int32_t bas) const {
    return Rencontre(RECT{std::min(gauche, droite), std::min(haut, bas), std::max(gauche, droite) + 1,
                          std::max(haut, bas) + 1},
                     d.clip);
  }
  // The zone and its bevel, x1 - 2 .. x2 + 2, top - 2 .. bottom + 2.
  bool ZoneVisible() const { return rang.visible; }

  void Cadre(int32_t gauche, int32_t haut, int32_t droite, int32_t bas, int32_t couleur) {
    s.AffCadre(gauche, haut, droite - gauche, bas - haut, couleur, d.Boite());
  }
  void Sprite(int32_t x, int32_t y, int32_t index, float echelle, int32_t mode, const RECT* limite) {
    RECT clip = d.ClipSprite();
    if (limite) {
      clip.left = std::max(clip.left, limite->left);
      clip.top = std::max(clip.top, limite->top);
      clip.right = std::min(clip.right, limite->right);
      clip.bottom = std::min(clip.bottom, limite->bottom);
      if (clip.left > clip.right || clip.top > clip.bottom) return;
    }
    if (echelle == 1.0f) s.AffSprite(x, y, &clip, index, 0, mode);
    else s.AffSprite(x, y, &clip, index, echelle, echelle, mode);
  }
  // The text of an item id; null when the binding asks again twice.
  const char* Texte(int32_t id) {
    const char* t = l.GetTexte(id);
    if (t == kTexteRedemande) t = l.GetTexte(id);
    if (t == kTexteRedemande) return nullptr;
    if (t == kTexteNonDefini) return kRefNonDefinie;
    return t;
  }

  void Biseau() {
    const bool bosse = hc->Border & HCB_BOSSE;
    d.Plume(bosse ? kBordClair : kBordSombre, 1, R2_COPYPEN);
    d.Ligne(x1 - 1, bottom, x1 - 1, top - 1);
    d.Ligne(x1 - 1, top - 1, x2 + 1, top - 1);
    d.Plume(bosse ? kBordSombre : kBordClair, 1, R2_COPYPEN);
    d.Ligne(x2, top, x2, bottom + 1);
    d.Ligne(x1, bottom, x2, bottom);
  }

  // A sprite at its scale and mode; a filling sprite shows its part below
  // Y2 - Item5.
  void SpriteZone() {
    const int32_t index = [&] {
      Dessin::Pret pret(d);
      return l.Getspr(hc->Item2);
    }();
    const float e = Echelle(l.GetValeur(hc->Item3));
    const int32_t mode = static_cast<int32_t>(l.GetValeur(hc->Item4));
    RECT limite{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    if (hc->Type == HT_REMPLI) limite.top = hc->Y2 - static_cast<int32_t>(l.GetValeur(hc->Item5));
    Sprite(hc->X1, hc->Y1, index, e, mode, hc->Type == HT_REMPLI ? &limite : nullptr);
    if (coche) {
      RECT r;
      s.CalcRectSprite(hc->X1, hc->Y1, index, e, &r);
      Cadre(r.left, r.top, r.right, r.bottom, kCouleurCoche);
    }
  }

  // A box in colour Item2, or the surface lightened where Item2 is 0.
  void Boite() {
    if (!ZoneVisible()) return;
    RECT r{x1, top, x2, bottom};
    if (hc->Item2) s.AffBox(&r, hc->Item2, d.Boite());
    else s.RopBox(&r, d.Boite(), 255, 0, 32);
    if (coche) Cadre(x1, top, x2, bottom, kCouleurCoche);
  }

  void Cellule() {
    if (!rang.a_place) return;
    Sprite(rang.cell_x, hc->Y1, hc->Item2, Echelle(l.GetValeur(hc->Item3)), static_cast<int32_t>(l.GetValeur(hc->Item4)),
           nullptr);
  }

  // A slider from 0 (HT_CURSEUR), a slider between two bounds with its
  // bar from a reference (HT_CURSEUR2), or that bar alone (HT_BARRE).
  void Curseur() {
    if (!ZoneVisible()) return;
    const bool compact = hc->Type == HT_CURSEUR2 && (hc->Flags2 & HC2_COMPACT);
    Glissiere g;
    if (hc->Type == HT_CURSEUR) {
      g.bas = 0;
      g.haut = std::max(1.0f, l.GetRange(hc->Item3));
      g.valeur = std::min(std::fabs(l.GetValeur(hc->Item4)), g.haut);
    } else {
      g.bas = l.GetRange(hc->Item4);
      g.haut = l.GetRange(hc->Item5);
      g.valeur = g.Borne(l.GetValeur(hc->Item6));
    }
    const int32_t hauteur = bottom - top;
    if (hc->Type == HT_BARRE) {
      // The bar alone, over X1 + 1 .. X2 - 1.
      g.a = 1;
      g.t = 0;
      g.track = x2 - x1 - 2;
    } else {
      g.a = compact ? c.SizeArrowCompact.w : c.SizeArrow.w;
      g.t = compact ? c.SizeThumbCompact.w : c.SizeThumb.w;
      g.track = x2 - x1 - 2 * g.a - g.t;
    }
    RECT piste{x1 + g.a, top, x2 - g.a, bottom};
    if (hc->Type != HT_BARRE) s.RopBox(&piste, d.Boite(), 255, 0, 32);
    const int32_t pos = g.PosPouce(x1, g.valeur);
    RECT barre;
    int32_t couleur;
    if (hc->Type == HT_CURSEUR) {
      barre = RECT{x1 + g.a, top + 1, pos, bottom - 1};
      couleur = l.GetColor(hc->Item2);
    } else {
      const double ref = g.Borne(l.GetRange(hc->Item7));
      const int32_t pr = g.PosPouce(x1, ref) + g.t / 2, pv = pos + g.t / 2;
      barre = RECT{std::min(pr, pv), top + 1, std::max(pr, pv), bottom - 1};
      couleur = ref > g.valeur ? l.GetColor(hc->Item2) : l.GetColor(hc->Item3);
    }
    s.AffBox(&barre, couleur, d.Boite());
    if (hc->Type == HT_BARRE) {
      if (coche) Cadre(x1, top, x2, bottom, kCouleurCoche);
      return;
    }
    const TAILLESPR& fl = compact ? c.SizeArrowCompact : c.SizeArrow;
    const float ey = fl.h > 0 ? static_cast<float>(hauteur) / static_cast<float>(fl.h) : 1.0f;
    const int32_t moins = compact ? kSprFlecheMoinsCompact : kSprFlecheMoins;
    const int32_t plus = compact ? kSprFlechePlusCompact : kSprFlechePlus;
    const int32_t pouce = compact ? kSprPouceCompact : kSprPouce;
    auto etire = [&](int32_t x, int32_t index) {
      RECT cs = d.ClipSprite();
      if (ey == 1.0f) s.AffSprite(x, top, &cs, index, 0, 0);
      else s.AffSprite(x, top, &cs, index, 1.0f, ey, 0);
    };
    etire(x1, moins + ((hc->Flags & HC_ENFONCE) ? 1 : 0));
    etire(x2 - g.a - 1, plus + ((hc->Flags & HC_PLUS) ? 1 : 0));
    etire(pos, pouce);
  }

  // A text on one line, from X1, to X2 or centred between them.
  void TexteZone() {
    if (TexteHors(*hc, top, d.clip)) return;
    const char* t = Texte(hc->Item2);
    if (!t) return;
    d.Police(hc->Item3);
    const int n = static_cast<int>(std::strlen(t));
    const int32_t couleur = l.GetColor(hc->Item4);
    // The layouts give each text room for all it can show: nothing is cut.
    if (hc->Type == HT_TEXTE) d.Texte(hc->X1, top, t, n, couleur, TA_LEFT | TA_TOP);
    else if (hc->Type == HT_TEXTE_DROITE) d.Texte(hc->X2, top, t, n, couleur, TA_RIGHT | TA_TOP);
    else d.Texte((hc->X1 + hc->X2) / 2, top, t, n, couleur, TA_CENTER | TA_TOP);
  }

  void Jauge() {
    if (!ZoneVisible()) return;
    Glissiere g;
    g.haut = std::max(1.0f, l.GetRange(hc->Item3));
    g.valeur = std::min(std::fabs(l.GetValeur(hc->Item4)), g.haut);
    RECT boite{x1, top, x2, bottom};
    s.RopBox(&boite, d.Boite(), 255, 0, 32);
    const int32_t largeur = static_cast<int32_t>((x2 - x1 - 2) * g.valeur / g.haut);
    RECT barre{x1 + 1, top + 1, x1 + 1 + largeur, bottom - 1};
    s.AffBox(&barre, l.GetColor(hc->Item2), d.Boite());
    if (coche) Cadre(x1, top, x2, bottom, kCouleurCoche);
  }

  void BoutonSprite() {
    const int32_t index = static_cast<int32_t>(l.GetValeur(hc->Item2)) + ((hc->Flags & HC_ENFONCE) ? 1 : 0);
    Sprite(hc->X1, hc->Y1, index, Echelle(l.GetValeur(hc->Item3)), static_cast<int32_t>(l.GetValeur(hc->Item4)),
           nullptr);
  }

  // A raised (or pressed) button with its text; a button of a series moves
  // to its row first.
  void BoutonTexte() {
    if (hc->Flags & HC_SERIE) {
      // The button moves to its row, in the layout and in its placed zone.
      const int32_t h = hc->Y2 - hc->Y1;
      hc->Y1 = static_cast<uint16_t>(std::clamp(top, 0, 0x7FFF));
      hc->Y2 = static_cast<uint16_t>(std::clamp(top + h, 0, 0x7FFF));
      for (int32_t i = 0; i < c.ZoneCount; ++i)
        if (c.Zones[i].hc == hc) c.Zones[i].rc = RECT{x1, hc->Y1, x2, hc->Y2};
    }
    const int32_t b = hc->Y2 + top - hc->Y1;
    if (!Visible(x1 - 2, top - 2, x2 + 2, b + 2)) return;
    const bool enfonce = hc->Flags & HC_ENFONCE;
    const int32_t clair = enfonce ? kCouleurBoutonSombre : kCouleurBoutonClair;
    const int32_t sombre = enfonce ? kCouleurBoutonClair : kCouleurBoutonSombre;
    // A raised bevel reads light on top and left: AffCreux puts its dark
    // argument there.
    s.AffCreux(x1, top, x2 - x1, b - top, sombre, clair, d.Boite());
    s.AffCreux(x1 + 1, top + 1, x2 - x1 - 2, b - top - 2, sombre, clair, d.Boite());
    const char* t = Texte(hc->Item2);
    if (!t) return;
    d.Police(hc->Item3);
    const int n = static_cast<int>(std::strlen(t));
    const SIZE m = d.Mesure(t, n);
    const int32_t y = top + (b - top - m.cy) / 2;
    const int32_t couleur = enfonce ? kCouleurTexteEnfonce : kCouleurTexte;
    if (hc->Flags2 & HC2_DROITE) d.Texte(x2 - 4, y, t, n, couleur, TA_RIGHT | TA_TOP);
    else if (hc->Flags2 & HC2_CENTRE) d.Texte((x1 + x2) / 2, y, t, n, couleur, TA_CENTER | TA_TOP);
    else d.Texte(x1 + 4, y, t, n, couleur, TA_LEFT | TA_TOP);
  }

  // The lines of the block go down from the top by the text height while
  // above Y2: the last one may reach below it.
  void Paragraphe() {
    if (!ZoneVisible() || x1 >= d.clip.right) return;
    const char* p = Texte(hc->Item2);
    if (!p || !*p) return;
    d.Police(hc->Item3);
    const int32_t couleur = l.GetColor(hc->Item4);
    int32_t y = top;
    for (const LigneBloc& ligne : LignesBloc(d.dc, p, x2 - x1)) {
      if (y >= bottom) break;
      d.Texte(x1, y, ligne.debut, ligne.n, couleur, TA_LEFT | TA_TOP);
      y += ligne.hauteur;
    }
  }

  void LigneZone() {
    // At least 1 (a value that is no number too); a pen wider than any
    // panel draws as one of 65,536 pixels.
    const double v = l.GetValeur(hc->Item3);
    const int32_t largeur = v >= 1 ? static_cast<int32_t>(std::min(v, 65536.0)) : 1;
    // The pen's square reaches half its width around the line.
    const int32_t demi = largeur / 2 + 1;
    if (!Visible(std::min(hc->X1, hc->X2) - demi, std::min(hc->Y1, hc->Y2) - demi, std::max(hc->X1, hc->X2) + demi,
                 std::max(hc->Y1, hc->Y2) + demi))
      return;
    d.Plume(d.Couleur(hc->Item2), largeur, tPenRop[hc->Item4 & 15]);
    d.Ligne(hc->X1, hc->Y1, hc->X2, hc->Y2);
    d.Plume(d.plume_couleur, largeur, R2_COPYPEN);
  }
};

std::vector<LigneBloc> LignesBloc(HDC dc, const char* texte, int32_t largeur) {
  auto mesure = [dc](const char* t, const char* fin) {
    SIZE s{0, 0};
    if (dc) GetTextExtentPoint32A(dc, t, static_cast<int>(fin - t), &s);
    return s;
  };
  std::vector<LigneBloc> lignes;
  for (const char* p = texte ? texte : "";;) {
    while (*p == ' ') ++p;
    if (!*p) break;
    const char* fin = p;  // after the line's last word
    for (const char* mot = p; *mot;) {
      while (*mot == ' ') ++mot;
      if (!*mot) break;
      const char* finmot = mot;
      while (*finmot && *finmot != ' ') ++finmot;
      if (fin != p && mesure(p, finmot).cx > largeur) break;
      fin = mot = finmot;
    }
    const SIZE s = mesure(p, fin);
    lignes.push_back(LigneBloc{p, static_cast<int>(fin - p), s.cx, std::max<int32_t>(1, s.cy)});
    p = fin;
  }
  return lignes;
}

void CHyperControl::DessinerZone(Dessin& d, HCONTROL* hc, const Rang& rang) {
  Trace z(*this, d, hc, rang);
  if ((hc->Border & (HCB_BOSSE | HCB_CREUX)) && z.ZoneVisible() && !rang.biseau_cache) z.Biseau();
  switch (hc->Type) {
    case HT_SPRITE:
    case HT_REMPLI:
      z.SpriteZone();
      break;
    case HT_FOND:
      Surface->AffBox(&FullRect, hc->Item2, d.Boite());
      break;
    case HT_BOITE:
      z.Boite();
      break;
    case HT_CADRE:
      if (z.ZoneVisible()) z.Cadre(z.x1, z.top, z.x2, z.bottom, hc->Item2 & 0xFF);
      break;
    case HT_CARTE: {
      RECT c = d.ClipSprite();
      Surface->ClsWithSprite(&c, hc->Item2, Niveau == 3 ? pbmIso : pbmMap, OffsetTrans);
      break;
    }
    case HT_LISTE:
    case HT_CELLULE:
      z.Cellule();
      break;
    case HT_CURSEUR:
    case HT_CURSEUR2:
    case HT_BARRE:
      z.Curseur();
      break;
    case HT_TEXTE:
    case HT_TEXTE_DROITE:
    case HT_TEXTE_CENTRE:
      z.TexteZone();
      break;
    case HT_JAUGE:
      z.Jauge();
      break;
    case HT_BOUTON_SPRITE:
      z.BoutonSprite();
      break;
    case HT_BOUTON_TEXTE:
      z.BoutonTexte();
      break;
    case HT_PARAGRAPHE:
      z.Paragraphe();
      break;
    case HT_LIGNE:
      z.LigneZone();
      break;
    case HT_FOND_SPRITE: {
      RECT c = d.ClipSprite();
      Surface->ClsWithSpritetrans(&c, hc->Item2);
      break;
    }
    default:  // HT_RIEN, HT_SERIE
      break;
  }
}

RECT* CHyperControl::RedessinerZone(ZONE* z) {
  if (!z) return nullptr;
  Update(&z->rc);
  return &z->rc;
}

RECT* CHyperControl::ToutRedessiner() {
  Update(nullptr);
  return &FullRect;
}

// ---- mouse ------------------------------------------------------------------------------

ZONE* CHyperControl::GetZoneXY(int32_t x, int32_t y) {
  for (int32_t i = ZoneCount - 1; i >= 0; --i)
    if (Dedans(Zones[i].rc, x, y)) return &Zones[i];
  return nullptr;
}

namespace {
// The value, bounds and geometry of a slider zone.
Glissiere LireGlissiere(const HCONTROL* hc, const TAILLESPR& fleche, const TAILLESPR& pouce,
                        const TAILLESPR& fleche_c, const TAILLESPR& pouce_c) {
  ILiaison& l = Liaison();
  Glissiere g;
  const bool compact = hc->Type == HT_CURSEUR2 && (hc->Flags2 & HC2_COMPACT);
  g.a = compact ? fleche_c.w : fleche.w;
  g.t = compact ? pouce_c.w : pouce.w;
  const int32_t x1 = std::min(hc->X1, hc->X2), x2 = std::max(hc->X1, hc->X2);
  g.track = x2 - x1 - 2 * g.a - g.t;
  if (hc->Type == HT_CURSEUR) {
    g.bas = 0;
    g.haut = std::max(1.0f, l.GetRange(hc->Item3));
    g.valeur = std::min(std::fabs(l.GetValeur(hc->Item4)), g.haut);
  } else {
    g.bas = l.GetRange(hc->Item4);
    g.haut = l.GetRange(hc->Item5);
    g.valeur = g.Borne(l.GetValeur(hc->Item6));
  }
  return g;
}
uint16_t IdValeur(const HCONTROL* hc) { return hc->Type == HT_CURSEUR ? hc->Item4 : hc->Item6; }
}  // namespace

RECT* CHyperControl::EcrireCurseur(ZONE* z, int32_t id, float valeur) {
  if (Liaison().SetValeur(id, valeur)) return ToutRedessiner();
  return RedessinerZone(z);
}

RECT* CHyperControl::LeftButtonDown(int32_t x, int32_t y) {
  Hover = GetZoneXY(x, y);
  if (!Hover) return nullptr;
  ZONE* z = Hover;
  HCONTROL* hc = z->hc;

  // Check and radio zones: at most one checked; one selected.
  RECT avant{0, 0, 0, 0};
  bool change = false;
  auto retenir = [&](const ZONE& o) {
    avant = change ? *MergeRect(&avant, const_cast<RECT*>(&o.rc)) : o.rc;
    change = true;
  };
  if (hc->Flags2 & HC2_CHECK) {
    for (int32_t i = 0; i < ZoneCount; ++i)
      if (&Zones[i] != z && (Zones[i].hc->Flags2 & HC2_COCHE)) {
        Zones[i].hc->Flags2 &= static_cast<uint8_t>(~HC2_COCHE);
        retenir(Zones[i]);
      }
    hc->Flags2 ^= HC2_COCHE;
  }
  if (hc->Flags2 & HC2_RADIO) {
    for (int32_t i = 0; i < ZoneCount; ++i)
      if (Zones[i].hc->Flags & HC_SELECT) {
        Zones[i].hc->Flags &= static_cast<uint8_t>(~HC_SELECT);
        if (&Zones[i] != z) retenir(Zones[i]);
      }
    hc->Flags |= HC_SELECT;
  }
  const bool lui_change = hc->Flags2 & (HC2_CHECK | HC2_RADIO);

  if (hc->Type == HT_CURSEUR || hc->Type == HT_CURSEUR2) {
    const Glissiere g = LireGlissiere(hc, SizeArrow, SizeThumb, SizeArrowCompact, SizeThumbCompact);
    const int32_t x1 = std::min(hc->X1, hc->X2), x2 = std::max(hc->X1, hc->X2);
    const double span = g.Span();
    double v = g.valeur;
    if (x < x1 + g.a) {
      if (g.valeur <= g.bas) return nullptr;
      ClicEnCours = 1;
      Countdown = 5;
      hc->Flags |= HC_ENFONCE;
      v = std::max(g.bas, g.valeur - 1);
    } else if (x > x2 - g.a) {
      if (g.valeur >= g.haut) return nullptr;
      ClicEnCours = 1;
      Countdown = 5;
      hc->Flags |= HC_PLUS;
      v = std::min(g.haut, g.valeur + 1);
    } else {
      // An empty span or track does not move.
      if (span <= 0 || g.track <= 0) return nullptr;
      DragSpan = static_cast<float>(span);
      DragTrack = g.track;
      DragPos = static_cast<float>(g.track * (g.valeur - g.bas) / span);
      PageStep = std::max(1.0f, static_cast<float>(span * 0.1));
      const int32_t pouce = x1 + g.a + static_cast<int32_t>(DragPos);
      bool dans;
      if (hc->Type == HT_CURSEUR2) {
        const int32_t centre = pouce + g.t / 2, demi = g.t / 2;
        dans = x >= centre - demi - 1 && x <= centre + demi - 1;
      } else {
        dans = x > pouce && x < pouce + g.t;
      }
      if (dans) {
        DragLastX = x;
        hc->Flags |= HC_DRAG;
        return nullptr;
      }
      v = x < pouce ? std::max(g.bas, g.valeur - PageStep) : std::min(g.haut, g.valeur + PageStep);
    }
    return EcrireCurseur(z, IdValeur(hc), static_cast<float>(v));
  }

  // The zone unchecked or deselected shows its new state too.
  auto avecAvant = [&](RECT* r) {
    if (!change) return r;
    Update(&avant);
    return MergeRect(r, &avant);
  };
  if (hc->Type == HT_BOUTON_SPRITE || hc->Type == HT_BOUTON_TEXTE) {
    hc->Flags |= HC_ENFONCE;
    return avecAvant(RedessinerZone(z));
  }

  if (hc->Action & kActionInerte) {
    // A check or radio zone without an action still shows its new state.
    if (!lui_change && !change) return nullptr;
    Update(change ? MergeRect(&avant, &z->rc) : &z->rc);
    return change ? MergeRect(&avant, &z->rc) : &z->rc;
  }
  if (!ExecAction(hc->Action)) return nullptr;
  // The action showed another page: nothing of this one is left to redraw.
  if (!Hover) {
    if (!change) return nullptr;
    static RECT reste;
    reste = avant;
    return &reste;
  }
  return avecAvant(RedessinerZone(Hover));  // placed again when the action showed its page anew
}

RECT* CHyperControl::LeftButtonUp() {
  ClicFirst = 0;
  if (!Hover) return nullptr;
  HCONTROL* hc = Hover->hc;
  if (!(hc->Flags & (HC_ENFONCE | HC_PLUS | HC_DRAG))) return nullptr;
  hc->Flags &= static_cast<uint8_t>(~(HC_ENFONCE | HC_PLUS | HC_DRAG));
  if ((hc->Type == HT_BOUTON_SPRITE || hc->Type == HT_BOUTON_TEXTE) && !(hc->Action & kActionInerte)) {
    if (!ExecAction(hc->Action)) return nullptr;
  }
  return ToutRedessiner();
}

RECT* CHyperControl::AnnulerGeste() {
  if (!Hover || !(Hover->hc->Flags & (HC_ENFONCE | HC_PLUS | HC_DRAG))) return nullptr;
  Hover->hc->Flags &= static_cast<uint8_t>(~(HC_ENFONCE | HC_PLUS | HC_DRAG));
  return RedessinerZone(Hover);
}

RECT* CHyperControl::MouseMove(int32_t x, int32_t y) {
  ZONE* z = GetZoneXY(x, y);
  RECT acc{0, 0, 0, 0};
  bool rien = true;
  auto ajouter = [&](RECT* r) {
    if (!r) return;
    acc = rien ? *r : *MergeRect(&acc, r);
    rien = false;
  };
  if (Hover) {
    HCONTROL* hc = Hover->hc;
    if (z == Hover) {
      if (!(hc->Flags & HC_DRAG) || (hc->Type != HT_CURSEUR && hc->Type != HT_CURSEUR2)) return nullptr;
      if (DragTrack <= 0 || DragSpan <= 0) return nullptr;
      const Glissiere g = LireGlissiere(hc, SizeArrow, SizeThumb, SizeArrowCompact, SizeThumbCompact);
      DragPos += static_cast<float>(x - DragLastX);
      DragLastX = x;
      const double v = g.Borne(g.bas + DragPos / DragTrack * DragSpan);
      return EcrireCurseur(Hover, IdValeur(hc), static_cast<float>(v));
    }
    const bool redessiner = (hc->Flags & (HC_ALLUME | HC_ENFONCE | HC_PLUS)) != 0;
    hc->Flags &= static_cast<uint8_t>(~(HC_ENFONCE | HC_PLUS | HC_DRAG));
    hc->Flags2 &= static_cast<uint8_t>(~HC2_SURVOL);
    ZONE* ancien = Hover;
    Hover = z;
    if (redessiner) ajouter(RedessinerZone(ancien));
  }
  Hover = z;
  if (z && (z->hc->Flags & HC_ALLUME)) {
    z->hc->Flags2 |= HC2_SURVOL;
    ajouter(RedessinerZone(z));
  }
  if (rien) return nullptr;
  static RECT r;
  r = acc;
  return &r;
}

RECT* CHyperControl::HighLight(int32_t x, int32_t y) {
  ZONE* z = GetZoneXY(x, y);
  if (z == Hover) return nullptr;
  RECT acc{0, 0, 0, 0};
  bool rien = true;
  if (Hover) {
    ZONE* ancien = Hover;
    Hover = nullptr;
    acc = *RedessinerZone(ancien);
    rien = false;
  }
  Hover = z;
  if (z && Surface) {
    Surface->AffCadre(z->rc.left, z->rc.top, z->rc.right - z->rc.left, z->rc.bottom - z->rc.top, kCouleurSurvol,
                      nullptr);
    acc = rien ? z->rc : *MergeRect(&acc, &z->rc);
    rien = false;
  }
  if (rien) return nullptr;
  static RECT r;
  r = acc;
  return &r;
}

RECT* CHyperControl::PasFleche(ZONE* z) {
  HCONTROL* hc = z->hc;
  if (hc->Type != HT_CURSEUR && hc->Type != HT_CURSEUR2) return nullptr;
  if (!(hc->Flags & (HC_ENFONCE | HC_PLUS))) return nullptr;
  const Glissiere g = LireGlissiere(hc, SizeArrow, SizeThumb, SizeArrowCompact, SizeThumbCompact);
  double v;
  if (hc->Flags & HC_ENFONCE) {
    if (g.valeur <= g.bas) return nullptr;
    v = std::max(g.bas, g.valeur - 1);
  } else {
    if (g.valeur >= g.haut) return nullptr;
    v = std::min(g.haut, g.valeur + 1);
  }
  return EcrireCurseur(z, IdValeur(hc), static_cast<float>(v));
}

RECT* CHyperControl::Time() {
  if (!Hover) return nullptr;
  if (Countdown > 0) {
    --Countdown;
    return nullptr;
  }
  return PasFleche(Hover);
}

// ---- cursor and selection ----------------------------------------------------------------

int32_t CHyperControl::GetCursor() { return Hover ? Liaison().GetSprCurseur(Hover->hc->Cursor) : 0; }

int32_t CHyperControl::GetCheck() {
  for (int32_t i = 0; i < ZoneCount; ++i)
    if (Zones[i].hc->Flags2 & HC2_COCHE) return Zones[i].hc->Action & 0xFF;
  return 255;
}

int32_t CHyperControl::GetSelect() {
  for (int32_t i = 0; i < ZoneCount; ++i)
    if (Zones[i].hc->Flags & HC_SELECT) return Zones[i].hc->Action & 0xFF;
  return 255;
}

int32_t CHyperControl::Select() {
  for (int32_t i = 0; i < ZoneCount; ++i)
    if (Zones[i].hc->Flags2 & HC2_RADIO) {
      Zones[i].hc->Flags |= HC_SELECT;
      return 1;
    }
  return 0;
}

int32_t CHyperControl::Select(int32_t x, int32_t y) {
  ZONE* z = GetZoneXY(x, y);
  if (!z) return 0;
  z->hc->Flags ^= HC_SELECT;
  return 1;
}

int32_t CHyperControl::DeselectAll() {
  int32_t avant = 0;
  for (int32_t i = 0; i < ZoneCount; ++i) {
    avant |= Zones[i].hc->Flags & HC_SELECT;
    Zones[i].hc->Flags &= static_cast<uint8_t>(~HC_SELECT);
  }
  return avant;
}

void CHyperControl::Deselect() {
  if (!Hover || !(Hover->hc->Flags2 & HC2_SURVOL)) return;
  Hover->hc->Flags2 &= static_cast<uint8_t>(~HC2_SURVOL);
  ZONE* z = Hover;
  Hover = nullptr;
  RedessinerZone(z);
}

int32_t CHyperControl::IsSelect() { return Walk ? (Walk->Flags & HC_SELECT) : 0; }

void CHyperControl::AffSelect(int32_t colour) {
  if (!Surface) return;
  for (int32_t i = 0; i < ZoneCount; ++i)
    if (Zones[i].hc->Flags & HC_SELECT) {
      const RECT& r = Zones[i].rc;
      Surface->AffCadre(r.left, r.top, r.right - r.left, r.bottom - r.top, colour, nullptr);
    }
}

RECT* CHyperControl::GetRectSelect() { return Hover ? &Hover->rc : nullptr; }
