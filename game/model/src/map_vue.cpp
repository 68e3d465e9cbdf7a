// The view of the map window kept in CMap: zoom levels, the scroll origin
// and the conversions between the map bitmap and parcels.  Nothing here
// draws; the shell paints the view from these fields.
//
// Isometric geometry: the tile of parcel (column c, row r) has its top
// corner at virtual (L/2 (c - r), H/2 (c + r)) for tiles of L x H pixels;
// one turn of the world (c + 720) moves it by (L/2 x 720, H/2 x 720), which
// leaves the row unchanged, so columns simply wrap.
#include <algorithm>
#include <cstdint>

#include "model/map.h"

namespace {

// Division rounding toward minus infinity (b > 0).
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}

int32_t Colonne(int64_t c) {
  int64_t m = c % MAP_LARGEUR;
  return static_cast<int32_t>(m < 0 ? m + MAP_LARGEUR : m);
}

}  // namespace

int CMap::InitZoom(int zoom, int largeur, int hauteur) {
  int z = zoom;
  if (zoom == 10 || zoom == 11) {
    z = zoom == 10 ? (Zoom < 8 ? Zoom * 2 : 0) : (Zoom > 1 ? Zoom / 2 : 0);
    if (z == 0 || z == Zoom) return 0;
    largeur = LargeurFen;
    hauteur = HauteurFen;
  }
  if (z != 1 && z != 2 && z != 4 && z != 8) return 0;
  const bool change = z != Zoom || largeur != LargeurFen || hauteur != HauteurFen;
  Zoom = z;
  LargeurFen = largeur;
  HauteurFen = hauteur;
  switch (z) {
    case 1:
      LargeurVirt = largeur, HauteurVirt = hauteur, RayonRecherche = 12;
      break;
    case 2:
      LargeurVirt = 1440, HauteurVirt = 720, RayonRecherche = 6;
      break;
    case 4:
      LargeurVirt = 2880, HauteurVirt = 1440, RayonRecherche = 2;
      break;
    default:
      TuileLargeur = SprParcH;  // the conversion copies of the tile
      TuileHauteur = SprParcL;
      LargeurVirt = SprParcL * MAP_LARGEUR / 2;
      HauteurVirt = SprParcH * MAP_HAUTEUR + SprParcH * MAP_LARGEUR / 2;
      break;
  }
  LargeurVue = std::max(100, std::min(largeur, LargeurVirt));
  HauteurVue = std::max(50, std::min(hauteur, HauteurVirt));
  return change ? 1 : 0;
}

void CMap::Centrer(int32_t colonne, int32_t ligne) {
  CentreX = Colonne(colonne);
  CentreY = std::clamp<int32_t>(ligne, 0, MAP_HAUTEUR - 1);
  ParcToVirt();
}

void CMap::ParcToVirt() {
  if (Zoom == 1) {
    OrigineX = OrigineY = 0;
    return;
  }
  if (Zoom == 8) {
    OrigineX = SprParcL / 2 * (CentreX - CentreY) - LargeurVue / 2;
    OrigineY = SprParcH / 2 * (CentreX + CentreY) - HauteurVue / 2;
    CorrectVirtXY();
    return;
  }
  int x = Zoom * CentreX - LargeurVue / 2;
  int y = Zoom * CentreY - HauteurVue / 2;
  y = std::clamp(y, 0, std::max(0, HauteurVirt - HauteurVue));
  if (LargeurVirt > 0) {
    x %= LargeurVirt;
    if (x < 0) x += LargeurVirt;
  }
  OrigineX = x & ~3;
  OrigineY = y & ~3;
}

void CMap::CorrectVirtXY() {
  if (Zoom != 8 || SprParcL <= 0 || SprParcH <= 0) return;
  const int64_t demiL = SprParcL / 2, demiH = SprParcH / 2;
  // The parcel under the view's centre (same rule as BitmapToMap).
  const int64_t X = int64_t{OrigineX} + LargeurVue / 2, Y = int64_t{OrigineY} + HauteurVue / 2;
  int64_t c = FloorDiv(2 * Y + X + 1, 2 * int64_t{SprParcH});
  int64_t r = FloorDiv(2 * Y - X, int64_t{SprParcL});
  // Pushed back inside the rows: one row down moves the view by (-L/2, H/2).
  const int64_t rc = std::clamp<int64_t>(r, 0, MAP_HAUTEUR - 1);
  OrigineX = static_cast<int>(OrigineX - demiL * (rc - r));
  OrigineY = static_cast<int>(OrigineY + demiH * (rc - r));
  // Whole turns of the world taken off.
  const int64_t tours = FloorDiv(c, MAP_LARGEUR);
  OrigineX = static_cast<int>(OrigineX - tours * demiL * MAP_LARGEUR);
  OrigineY = static_cast<int>(OrigineY - tours * demiH * MAP_LARGEUR);
  CentreX = static_cast<int32_t>(c - tours * MAP_LARGEUR);
  CentreY = static_cast<int32_t>(rc);
}

int CMap::DeplacerVue(int delta, bool vertical) {
  if (Zoom == 8) {
    if (vertical) OrigineY += delta;
    else OrigineX += 2 * delta;
    CorrectVirtXY();
    return delta;
  }
  if (Zoom == 1) return 0;
  int d = delta & ~3;  // the low two bits cleared (-7 gives -8)
  if (vertical) {
    const int y = std::clamp(OrigineY + d, 0, std::max(0, HauteurVirt - HauteurVue));
    d = y - OrigineY;
    OrigineY = y;
  } else if (LargeurVirt > 0) {
    int x = (OrigineX + d) % LargeurVirt;
    if (x < 0) x += LargeurVirt;
    OrigineX = x;
  }
  CentreX = Colonne((OrigineX + LargeurVue / 2) / Zoom);
  CentreY = std::clamp((OrigineY + HauteurVue / 2) / Zoom, 0, MAP_HAUTEUR - 1);
  return d;
}

bool CMap::BitmapToMap(int x, int y, int32_t* colonne, int32_t* ligne) const {
  int64_t c, r;
  switch (Zoom) {
    case 2:
    case 4: {
      int64_t X = int64_t{x} + OrigineX;
      if (LargeurVirt > 0) {
        X %= LargeurVirt;
        if (X < 0) X += LargeurVirt;
      }
      c = FloorDiv(X, Zoom);
      r = FloorDiv(int64_t{y} + OrigineY, Zoom);
      break;
    }
    case 8: {
      if (TuileLargeur <= 0 || TuileHauteur <= 0) return false;
      const int64_t X = int64_t{x} + OrigineX, Y = int64_t{y} + OrigineY;
      c = FloorDiv(2 * Y + X + 1, 2 * int64_t{TuileLargeur});
      r = FloorDiv(2 * Y - X, TuileHauteur);
      break;
    }
    default:
      // Zoom 1: the whole world across the view (one pixel per parcel
      // while no view size is set).
      if (LargeurVirt > 0 && HauteurVirt > 0) {
        c = FloorDiv(int64_t{x} * MAP_LARGEUR, LargeurVirt);
        r = FloorDiv(int64_t{y} * MAP_HAUTEUR, HauteurVirt);
      } else {
        c = x, r = y;
      }
      break;
  }
  if (r < 0 || r >= MAP_HAUTEUR) return false;
  *colonne = Colonne(c);
  *ligne = static_cast<int32_t>(r);
  return true;
}

int CMap::NumParcToScreen(int32_t parcelle, POINT* point) const {
  if (parcelle < 0 || parcelle >= MAP_CELLULES) return 0;
  int64_t c = parcelle % MAP_LARGEUR, r = parcelle / MAP_LARGEUR;
  int64_t x, y;
  if (Zoom == 8) {
    // The turn of the world nearest the view's centre.
    c += MAP_LARGEUR * FloorDiv(CentreX - c + MAP_LARGEUR / 2, MAP_LARGEUR);
    x = SprParcL / 2 * (c - r) - OrigineX;
    y = SprParcH / 2 * (c + r) - OrigineY;
  } else if (Zoom == 1 && LargeurVirt > 0 && HauteurVirt > 0) {
    // The first pixel inside the parcel.
    x = (c * LargeurVirt + MAP_LARGEUR - 1) / MAP_LARGEUR;
    y = (r * HauteurVirt + MAP_HAUTEUR - 1) / MAP_HAUTEUR;
  } else {
    const int z = Zoom == 1 ? 1 : Zoom;
    x = c * z - OrigineX;
    y = r * z - OrigineY;
    if (x < -150 && LargeurVirt > 0) x += LargeurVirt;
  }
  point->x = static_cast<LONG>(x);
  point->y = static_cast<LONG>(y);
  return x >= 0 && y >= 0 && x < LargeurVue && y < HauteurVue ? 1 : 0;
}
