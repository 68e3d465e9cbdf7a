// The map view's geometry: parcels to the map bitmap and back at every
// zoom, scrolling at the grid's edges and across the date line, and mouse
// points far outside the view.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "model/map.h"
#include "shell/carte_sprites.h"

namespace {

constexpr int kLarg = 1024, kHaut = 480;

// A map object without files: the grids stay empty, the view works.
struct Vue {
  CMap m{kLarg, kHaut};
  explicit Vue(int zoom) { m.InitZoom(zoom, kLarg, kHaut); }
};

// The point of the bitmap inside a parcel: its top-left cell corner on
// the flat levels (plus half a cell at zooms 2 and 4), the middle of its
// tile at zoom 8.
POINT Dedans(const CMap& m, int32_t p) {
  POINT pt;
  m.NumParcToScreen(p, &pt);
  if (m.Zoom == 8) return {pt.x, pt.y + m.SprParcH / 2};
  if (m.Zoom == 1) return pt;
  return {pt.x + m.Zoom / 2, pt.y + m.Zoom / 2};
}

TEST(CarteVue, ParcelsGoToTheBitmapAndBackAtEveryZoom) {
  struct Cas {
    int32_t col, ligne;
  };
  // Centres: the middle, both sides of the date line, the top and bottom rows.
  const Cas centres[] = {{360, 180}, {0, 100}, {719, 250}, {200, 0}, {500, 359}};
  for (int zoom : {1, 2, 4, 8})
    for (Cas c : centres) {
      Vue v(zoom);
      v.m.Centrer(c.col, c.ligne);
      int vus = 0;
      for (int dl = -40; dl <= 40; dl += 3)
        for (int dc = -60; dc <= 60; dc += 3) {
          const int32_t ligne = c.ligne + dl;
          if (ligne < 0 || ligne >= MAP_HAUTEUR) continue;
          const int32_t col = ((c.col + dc) % MAP_LARGEUR + MAP_LARGEUR) % MAP_LARGEUR;
          const int32_t p = ligne * MAP_LARGEUR + col;
          POINT pt;
          if (!v.m.NumParcToScreen(p, &pt)) continue;
          const POINT d = Dedans(v.m, p);
          ++vus;
          EXPECT_EQ(v.m.GetAdrMapXY(d.x, d.y), p) << "zoom " << zoom << " centre " << c.col << "," << c.ligne
                                                   << " parcel " << col << "," << ligne;
        }
      EXPECT_GT(vus, 0) << "zoom " << zoom << " centre " << c.col << "," << c.ligne;
    }
}

// The world view fits the whole grid in any window, one narrower or lower
// than the grid too (a whole number of pixels per parcel would be 0
// there): every pixel names a parcel, the corners the grid's corners, the
// columns and rows only grow across and down, and every parcel has its
// point in the view.
TEST(CarteVue, TheWorldViewFitsWindowsNarrowerThanTheGrid) {
  for (auto [l, h] : {std::pair{640, 300}, std::pair{360, 180}, std::pair{719, 359}, std::pair{1024, 480}}) {
    SCOPED_TRACE(std::to_string(l) + "x" + std::to_string(h));
    CMap m{l, h};
    m.InitZoom(1, l, h);
    EXPECT_EQ(m.GetAdrMapXY(0, 0), 0);
    const int32_t fin = m.GetAdrMapXY(l - 1, h - 1);
    EXPECT_GE(fin % MAP_LARGEUR, MAP_LARGEUR - 1 - MAP_LARGEUR / l - 1);
    EXPECT_GE(fin / MAP_LARGEUR, MAP_HAUTEUR - 1 - MAP_HAUTEUR / h - 1);
    int32_t avant = -1;
    for (int x = 0; x < l; ++x) {
      const int32_t p = m.GetAdrMapXY(x, h / 2);
      ASSERT_GE(p, 0);
      EXPECT_GE(p % MAP_LARGEUR, avant);
      avant = p % MAP_LARGEUR;
    }
    avant = -1;
    for (int y = 0; y < h; ++y) {
      const int32_t p = m.GetAdrMapXY(l / 2, y);
      ASSERT_GE(p, 0);
      EXPECT_GE(p / MAP_LARGEUR, avant);
      avant = p / MAP_LARGEUR;
    }
    for (int32_t p = 0; p < MAP_CELLULES; p += 997) {
      POINT pt;
      EXPECT_TRUE(m.NumParcToScreen(p, &pt)) << p;
      const int32_t q = m.GetAdrMapXY(pt.x, pt.y);
      EXPECT_LE(std::abs(q % MAP_LARGEUR - p % MAP_LARGEUR), MAP_LARGEUR / l + 1) << p;
      EXPECT_LE(std::abs(q / MAP_LARGEUR - p / MAP_LARGEUR), MAP_HAUTEUR / h + 1) << p;
    }
  }
}

TEST(CarteVue, TheIsometricTileIsADiamond) {
  Vue v(8);
  v.m.Centrer(100, 100);
  const int32_t p = 100 * MAP_LARGEUR + 100;
  POINT t;
  ASSERT_TRUE(v.m.NumParcToScreen(p, &t));
  const int L = v.m.SprParcL, H = v.m.SprParcH;
  // Just inside each corner of the diamond, and just outside.
  const struct {
    int dx, dy;
    int32_t attendu;
  } cas[] = {
      {0, 2, p},                                         // below the top corner
      {0, H - 2, p},                                     // above the bottom corner
      {-L / 2 + 3, H / 2, p},                            // right of the left corner
      {L / 2 - 3, H / 2, p},                             // left of the right corner
      {0, -2, p - MAP_LARGEUR - 1},                      // above: the parcel up the column and the row
      {-L / 2 + 3, 3, p - 1},                            // up-left: the previous column
      {L / 2 - 3, 3, p - MAP_LARGEUR},                   // up-right: the previous row
      {L / 2 - 3, H - 3, p + 1},                         // down-right: the next column
      {-L / 2 + 3, H - 3, p + MAP_LARGEUR},              // down-left: the next row
  };
  for (auto c : cas) EXPECT_EQ(v.m.GetAdrMapXY(t.x + c.dx, t.y + c.dy), c.attendu) << c.dx << "," << c.dy;
}

// The isometric origin puts the top corner of the centre parcel's tile at
// the middle of the view: x = L/2 (c - r) - w/2, y = H/2 (c + r) - h/2.
TEST(CarteVue, TheCentreParcelsTopCornerIsTheMiddleOfTheView) {
  Vue v(8);
  for (auto [col, ligne] : {std::pair{100, 100}, std::pair{3, 200}, std::pair{700, 20}}) {
    v.m.Centrer(col, ligne);
    EXPECT_EQ(v.m.CentreX, col);
    EXPECT_EQ(v.m.CentreY, ligne);
    POINT pt;
    ASSERT_TRUE(v.m.NumParcToScreen(ligne * MAP_LARGEUR + col, &pt));
    EXPECT_EQ(pt.x, v.m.LargeurVue / 2) << col << "," << ligne;
    EXPECT_EQ(pt.y, v.m.HauteurVue / 2) << col << "," << ligne;
    v.m.ParcToVirt();  // redrawn: the view stays
    EXPECT_EQ(v.m.CentreX, col);
    EXPECT_EQ(v.m.CentreY, ligne);
  }
}

TEST(CarteVue, FlatScrollingStopsAtThePolesAndWrapsAtTheDateLine) {
  for (int zoom : {2, 4}) {
    Vue v(zoom);
    v.m.Centrer(360, 2);
    EXPECT_EQ(v.m.OrigineY, 0);
    EXPECT_EQ(v.m.DeplacerVue(-40, true), 0);  // already at the top
    v.m.Centrer(360, 358);
    const int bas = v.m.OrigineY;
    EXPECT_EQ(bas, (v.m.HauteurVirt - v.m.HauteurVue) & ~3);
    EXPECT_EQ(v.m.DeplacerVue(40, true), 0);
    // Deltas lose their low two bits: -7 moves by -8.
    v.m.Centrer(360, 180);
    EXPECT_EQ(v.m.DeplacerVue(7, true), 4);
    EXPECT_EQ(v.m.DeplacerVue(-7, true), -8);
    EXPECT_EQ(v.m.DeplacerVue(-4, true), -4);
    EXPECT_EQ(v.m.DeplacerVue(-1, true), -4);
    // Across the date line the columns follow on.
    v.m.Centrer(719, 180);
    int32_t c0, l0;
    ASSERT_TRUE(v.m.BitmapToMap(kLarg / 2, kHaut / 2, &c0, &l0));
    for (int k = 0; k < 20; ++k) v.m.DeplacerVue(8 * zoom, false);
    int32_t c1, l1;
    ASSERT_TRUE(v.m.BitmapToMap(kLarg / 2, kHaut / 2, &c1, &l1));
    EXPECT_EQ(l1, l0);
    EXPECT_EQ(((c1 - c0) % MAP_LARGEUR + MAP_LARGEUR) % MAP_LARGEUR, 160) << "zoom " << zoom;
    EXPECT_GE(v.m.OrigineX, 0);
    EXPECT_LT(v.m.OrigineX, v.m.LargeurVirt);
  }
}

TEST(CarteVue, IsometricScrollingStaysOnTheRowsAndWrapsTheColumns) {
  Vue v(8);
  v.m.Centrer(10, 0);
  // Scrolling up and left past the first row: the centre stays on row 0.
  for (int k = 0; k < 50; ++k) v.m.DeplacerVue(-62, true);
  EXPECT_EQ(v.m.CentreY, 0);
  v.m.Centrer(10, 359);
  for (int k = 0; k < 50; ++k) v.m.DeplacerVue(62, true);
  EXPECT_EQ(v.m.CentreY, 359);
  // Left across the date line: columns 9, 8, ... 0, 719, 718.
  v.m.Centrer(2, 200);
  int32_t avant = v.m.CentreX;
  for (int k = 0; k < 12; ++k) {
    v.m.DeplacerVue(-v.m.SprParcL / 4, false);  // half a tile across: one column
    const int32_t c = v.m.CentreX;
    ASSERT_GE(c, 0);
    ASSERT_LT(c, MAP_LARGEUR);
    EXPECT_EQ(((avant - c) % MAP_LARGEUR + MAP_LARGEUR) % MAP_LARGEUR <= 1, true) << avant << " -> " << c;
    avant = c;
  }
  EXPECT_GT(v.m.CentreX, 700);  // past the date line
  // A parcel on the far side of the date line shows on the near side.
  POINT pt;
  v.m.Centrer(719, 200);
  EXPECT_TRUE(v.m.NumParcToScreen(200 * MAP_LARGEUR + 0, &pt));
}

TEST(CarteVue, PointsFarOutsideTheViewNeverLeaveTheGrid) {
  const int valeurs[] = {INT_MIN, -100000, -1, 0, 1, 5000, 100000, INT_MAX};
  for (int zoom : {1, 2, 4, 8}) {
    Vue v(zoom);
    v.m.Centrer(719, 359);
    for (int x : valeurs)
      for (int y : valeurs) {
        const int32_t p = v.m.GetAdrMapXY(x, y);
        EXPECT_TRUE(p == -1 || (p >= 0 && p < MAP_CELLULES)) << zoom << " " << x << "," << y;
        int32_t c, l;
        if (v.m.BitmapToMap(x, y, &c, &l)) {
          EXPECT_GE(c, 0);
          EXPECT_LT(c, MAP_LARGEUR);
          EXPECT_GE(l, 0);
          EXPECT_LT(l, MAP_HAUTEUR);
        }
      }
  }
}

TEST(CarteVue, ZoomStepsStopAtBothEnds) {
  Vue v(1);
  EXPECT_EQ(v.m.InitZoom(11, 0, 0), 0);
  EXPECT_EQ(v.m.Zoom, 1);
  for (int attendu : {2, 4, 8}) {
    EXPECT_EQ(v.m.InitZoom(10, 0, 0), 1);
    EXPECT_EQ(v.m.Zoom, attendu);
    EXPECT_EQ(v.m.LargeurFen, kLarg);
  }
  EXPECT_EQ(v.m.InitZoom(10, 0, 0), 0);
  EXPECT_EQ(v.m.Zoom, 8);
  EXPECT_EQ(v.m.LargeurVirt, v.m.SprParcL * 360);
  EXPECT_EQ(v.m.TuileLargeur, v.m.SprParcH);  // the conversion copies
  EXPECT_EQ(v.m.TuileHauteur, v.m.SprParcL);
  EXPECT_EQ(v.m.InitZoom(3, kLarg, kHaut), 0);  // no such level
  EXPECT_EQ(v.m.InitZoom(11, 0, 0), 1);
  EXPECT_EQ(v.m.Zoom, 4);
  EXPECT_EQ(v.m.LargeurVue, kLarg);
  EXPECT_EQ(v.m.HauteurVue, kHaut);
}

}  // namespace
