// The map's sprite art (see drawing_iso.h).  Everything is drawn in a
// small isometric world: a parcel point (s, t, z) -- s along the column,
// t along the row, both -0.5..0.5 across the parcel, z up in pixels --
// lands at (62 + 62 (s - t), top + 31 + 31 (s + t) - z) of the sprite,
// where top is the room left above the tile for what rises from it.
#include "drawing_iso.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/sprites.h"
#include "shell/carte_sprites.h"

namespace art::iso {

namespace {

// Components are int so that the ramp interpolation in Couleur can work without narrowing.
struct Rgb {
  int r, g, b;
};
// Each ramp from its dark to its light end.
constexpr Rgb kRampes[16][2] = {
    {{22, 22, 26}, {246, 246, 250}},  {{6, 18, 50}, {44, 96, 168}},     {{20, 72, 132}, {120, 200, 236}},
    {{118, 92, 48}, {252, 238, 184}}, {{28, 68, 20}, {176, 224, 104}},  {{10, 38, 16}, {86, 156, 64}},
    {{58, 58, 26}, {196, 190, 116}},  {{52, 44, 40}, {206, 196, 182}},  {{112, 124, 146}, {255, 255, 255}},
    {{24, 54, 50}, {124, 176, 146}},  {{72, 20, 16}, {244, 136, 104}},  {{58, 56, 54}, {238, 232, 222}},
    {{14, 40, 72}, {156, 226, 252}},  {{96, 40, 0}, {255, 244, 128}},   {{50, 30, 14}, {214, 164, 104}},
    {{42, 16, 62}, {226, 176, 252}},
};

// Index i is ramp i / 16 and shade i % 16, found by integer interpolation from the dark end (shade
// 0) to the light end (shade 15). For example, i = 37 is ramp 2, shade 5, so red is 20 + 100 × 5 /
// 15 = 53.
Rgb Couleur(int i) {
  const int rampe = i / 16, n = i % 16;
  const Rgb a = kRampes[rampe][0], b = kRampes[rampe][1];
  return {a.r + (b.r - a.r) * n / 15, a.g + (b.g - a.g) * n / 15, a.b + (b.b - a.b) * n / 15};
}

// Deterministic mixing of three integers, using unsigned wrap-around. The same arguments always
// give the same value, so every generated sprite is identical from one build to the next.
uint32_t Hache(int x, int y, int g) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(g) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Sprite width L and tile height H, with their halves DL and DH; the tile diamond spans the whole
// L × H block below the headroom.
constexpr int L = 124, H = 62, DL = 62, DH = 31;

// A sprite canvas with room above the tile.
struct Toile {
  Canvas c;
  // Rows of headroom above the tile; Y adds it, and Depuis uses it as the hot spot's y.
  int haut;
  explicit Toile(int au_dessus) : c(L, H + au_dessus), haut(au_dessus) {}
  // Parcel corners land as follows: (-0.5, -0.5) at x 62 (the top vertex), (0.5, -0.5) at x 124,
  // (-0.5, 0.5) at x 0 and (0.5, 0.5) at x 62.
  double X(double s, double t) const { return DL + DL * (s - t); }
  // For z = 0, the top vertex is at row haut and the bottom vertex at haut + 62. Raising z moves a
  // point up the picture by z pixels.
  double Y(double s, double t, double z) const { return haut + DH + DH * (s + t) - z; }

  // Polygon fill (even-odd, pixel centres).
  void Poly(const std::vector<std::pair<double, double>>& p, uint8_t couleur) {
    // Fewer than three points enclose nothing.
    if (p.size() < 3) return;
    double y0 = 1e9, y1 = -1e9;
    for (auto& q : p) y0 = std::min(y0, q.second), y1 = std::max(y1, q.second);
    // Only rows that fall inside the canvas are scanned.
    for (int y = std::max(0, static_cast<int>(std::floor(y0))); y <= std::min(c.h - 1, static_cast<int>(std::ceil(y1))); ++y) {
      const double yc = y + 0.5;
      std::vector<double> xs;
      for (size_t i = 0; i < p.size(); ++i) {
        auto a = p[i], b = p[(i + 1) % p.size()];
        // The half-open test counts a vertex shared by two edges only once. It also never picks a
        // horizontal edge, so the division always has a non-zero denominator.
        if ((a.second <= yc) != (b.second <= yc)) xs.push_back(a.first + (yc - a.second) * (b.first - a.first) / (b.second - a.second));
      }
      std::sort(xs.begin(), xs.end());
      // Sorted crossings are taken in pairs for even-odd filling. Pixel x is filled when its
      // centre x + 0.5 lies between the two crossings.
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x <= static_cast<int>(std::floor(xs[i + 1] - 0.5)); ++x)
          c.Set(x, y, couleur);
    }
  }
  // A patch of the ground: the points (s, t) of a footprint at height z.
  void Sol(const std::vector<std::pair<double, double>>& st, double z, uint8_t couleur) {
    std::vector<std::pair<double, double>> p;
    // The points are projected in the order given, and that order is the polygon's outline.
    for (auto& q : st) p.push_back({X(q.first, q.second), Y(q.first, q.second, z)});
    Poly(p, couleur);
  }
  // A box: centre (s, t), half sizes, height; faces in a ramp (top light).
  void Boite(double s, double t, double hs, double ht, double z0, double h, int rampe, int clair = 13) {
    // gauche is the face at t + ht and droite the face at s + hs: the two faces nearest the
    // viewer. The faces are drawn in order, and the top goes last so it covers their upper edges.
    // With the default clair of 13, the shades are 9, 6 and 13; Teinte clamps a low clair.
    std::vector<std::pair<double, double>> gauche = {{X(s - hs, t + ht), Y(s - hs, t + ht, z0)}, {X(s + hs, t + ht), Y(s + hs, t + ht, z0)},
                                                     {X(s + hs, t + ht), Y(s + hs, t + ht, z0 + h)}, {X(s - hs, t + ht), Y(s - hs, t + ht, z0 + h)}};
    std::vector<std::pair<double, double>> droite = {{X(s + hs, t + ht), Y(s + hs, t + ht, z0)}, {X(s + hs, t - ht), Y(s + hs, t - ht, z0)},
                                                     {X(s + hs, t - ht), Y(s + hs, t - ht, z0 + h)}, {X(s + hs, t + ht), Y(s + hs, t + ht, z0 + h)}};
    Poly(gauche, Teinte(rampe, clair - 4));
    Poly(droite, Teinte(rampe, clair - 7));
    Sol({{s - hs, t - ht}, {s + hs, t - ht}, {s + hs, t + ht}, {s - hs, t + ht}}, z0 + h, Teinte(rampe, clair));
  }
  // Windows on the two visible faces of a box: rows every `pas` pixels.
  void Fenetres(double s, double t, double hs, double ht, double z0, double h, int pas, uint8_t allume, uint8_t eteint,
                int graine) {
    // Rows start one step above z0 and stop 2 pixels short of the top. Windows step 0.09 across
    // each face and are 2 pixels wide. About two in three are lit, chosen by the hash. The +40
    // keeps the second face's pattern different from the first, and graine varies the pattern
    // between buildings.
    for (double z = z0 + pas; z < z0 + h - 2; z += pas) {
      int k = 0;
      for (double u = -hs + 0.06; u < hs - 0.04; u += 0.09, ++k) {
        const uint8_t a = Hache(k, static_cast<int>(z), graine) % 3 ? allume : eteint;
        c.Set(static_cast<int>(X(s + u, t + ht)), static_cast<int>(Y(s + u, t + ht, z)), a);
        c.Set(static_cast<int>(X(s + u, t + ht)) + 1, static_cast<int>(Y(s + u, t + ht, z)), a);
      }
      k = 0;
      for (double u = -ht + 0.06; u < ht - 0.04; u += 0.09, ++k) {
        const uint8_t a = Hache(k + 40, static_cast<int>(z), graine) % 3 ? allume : eteint;
        c.Set(static_cast<int>(X(s + hs, t - u)), static_cast<int>(Y(s + hs, t - u, z)), a);
        c.Set(static_cast<int>(X(s + hs, t - u)) - 1, static_cast<int>(Y(s + hs, t - u, z)), a);
      }
    }
  }
  // A pyramid roof over a box's top.
  void Toit(double s, double t, double hs, double ht, double z, double h, int rampe) {
    // The apex is above the centre at z + h. Only the two front triangles are drawn, in shades 9
    // and 6, matching Boite's lighter left and darker right.
    const double ax = X(s, t), ay = Y(s, t, z + h);
    Poly({{X(s - hs, t + ht), Y(s - hs, t + ht, z)}, {X(s + hs, t + ht), Y(s + hs, t + ht, z)}, {ax, ay}}, Teinte(rampe, 9));
    Poly({{X(s + hs, t + ht), Y(s + hs, t + ht, z)}, {X(s + hs, t - ht), Y(s + hs, t - ht, z)}, {ax, ay}}, Teinte(rampe, 6));
  }
  // A disc seen from above (an ellipse twice as wide as high).
  void Ellipse(double cx, double cy, double rx, uint8_t couleur) {
    // Each pixel's centre is tested. Both ranges go one pixel past the truncated bound, so edge
    // pixels are not lost.
    const double ry = rx / 2;
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
      for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1) c.Set(x, y, couleur);
      }
  }
  // A vertical cylinder standing on (s, t): radius in pixels, shaded.
  void Cylindre(double s, double t, double r, double z0, double h, int rampe, double rh = 1.0) {
    // u runs from -1 to 1 across the width. The shade 11 - 6u, clamped to 3..14, makes the left
    // side light (14) and the right side dark (5). Each column goes down to cb + e, the base
    // ellipse's lower edge at that column, so the foot is rounded. The cap is drawn last, over the
    // column tops, and its radius is scaled by rh.
    const double cx = X(s, t), cb = Y(s, t, z0), ch = Y(s, t, z0 + h);
    for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
      const double u = (x + 0.5 - cx) / r;
      if (u < -1 || u > 1) continue;
      const double e = std::sqrt(1 - u * u) * r / 2;
      const int n = std::clamp(static_cast<int>(11 - 6 * u), 3, 14);
      for (int y = static_cast<int>(ch); y <= static_cast<int>(cb + e); ++y) c.Set(x, y, Teinte(rampe, n));
    }
    Ellipse(cx, ch, r * rh, Teinte(rampe, 14));
  }
  // A broad-leaved tree, a conifer, a palm.
  void Arbre(double s, double t, double h, int rampe, int graine) {
    // The trunk is h/3 pixels of wood. The crown is a disc of radius h/2.2, squashed a little
    // vertically by the 1.1 weight. The shade falls as dx + dy grows, so the upper left is lit,
    // with hash jitter of -1..+1. For h = 16, r ≈ 7.3 and the trunk is 5 pixels.
    const double x = X(s, t), y = Y(s, t, 0);
    for (int k = 0; k < static_cast<int>(h / 3); ++k) c.Set(static_cast<int>(x), static_cast<int>(y) - k, Teinte(kBois, 4));
    const double r = h / 2.2, cy = y - h + r * 0.6;
    for (int yy = static_cast<int>(cy - r); yy <= static_cast<int>(cy + r); ++yy)
      for (int xx = static_cast<int>(x - r); xx <= static_cast<int>(x + r); ++xx) {
        const double dx = xx + 0.5 - x, dy = yy + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy * 1.1);
        if (d > r) continue;
        int n = 9 - static_cast<int>((dx + dy) / r * 4) + static_cast<int>(Hache(xx, yy, graine) % 3) - 1;
        c.Set(xx, yy, Teinte(rampe, std::clamp(n, 2, 15)));
      }
  }
  // Each row widens by 0.22 pixel. A sawtooth with a period of max(3, h/3) rows adds the tiers.
  // The left half is lighter (8, against 5). With snow, the two top rows and the whole left half
  // turn white; without it, haut && neige is always false. The foliage sits 2 pixels up, so the
  // trunk shows under it.
  void Sapin(double s, double t, double h, int rampe, bool neige) {
    const double x = X(s, t), y = Y(s, t, 0);
    for (int k = 0; k < 3; ++k) c.Set(static_cast<int>(x), static_cast<int>(y) - k, Teinte(kBois, 3));
    for (int yy = 0; yy < static_cast<int>(h); ++yy) {
      const double w = (yy % static_cast<int>(std::max(3.0, h / 3)) + 1.0) / 2.0 + yy * 0.22;
      for (int xx = static_cast<int>(x - w); xx <= static_cast<int>(x + w); ++xx) {
        const bool haut = yy < 2 || (neige && xx < x);
        c.Set(xx, static_cast<int>(y - h + 1 + yy) - 2, haut && neige ? Teinte(kNeige, 13) : Teinte(rampe, xx < x ? 8 : 5));
      }
    }
  }
  // The trunk leans 0.1 pixel right per pixel up. The six fronds are 60° apart, all turned by
  // graine radians. Their vertical part is halved for the flat view, and k² × 0.04 makes them
  // droop toward the tips.
  void Palmier(double s, double t, double h, int graine) {
    const double x = X(s, t), y = Y(s, t, 0);
    for (int k = 0; k < static_cast<int>(h); ++k) c.Set(static_cast<int>(x + k * 0.1), static_cast<int>(y) - k, Teinte(kBois, 6));
    const double tx = x + h * 0.1, ty = y - h;
    for (int f = 0; f < 6; ++f) {
      const double a = f * M_PI / 3 + graine;
      for (int k = 0; k < static_cast<int>(h * 0.6); ++k)
        c.Set(static_cast<int>(tx + std::cos(a) * k), static_cast<int>(ty + std::sin(a) * k * 0.5 + k * k * 0.04),
              Teinte(kForet, 9 + (k % 3)));
    }
  }
  // A line in the picture.
  void Trait(double x0, double y0, double x1, double y1, uint8_t couleur, int epais = 1) {
    // n is the longer span plus one, and i runs 0..n inclusive, so both ends are drawn. Thickness
    // pixel e goes e % 2 right and e / 2 down: 2 gives a side-by-side pair, 4 a 2 × 2 block.
    const int n = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= n; ++i) {
      const double x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * i / n;
      for (int e = 0; e < epais; ++e) c.Set(static_cast<int>(x) + e % 2, static_cast<int>(y) + e / 2, couleur);
    }
  }
  // Smoke puffs drifting up from a point, by frame.
  void Fumee(double x, double y, int image, int rampe = kGris) {
    // Puff k sits (image + k) × 5 pixels up, drifts 0.35 pixel right per pixel risen, and grows
    // 0.18 per pixel. The next image moves every puff up 5 pixels. Puffs higher in the list are
    // darker, and their lower right is one shade darker still, clamped to 6..15. For image 0, k =
    // 0: a 2.5-pixel puff right on the point.
    for (int k = 0; k < 4; ++k) {
      const double d = (image + k * 1.0) * 5;
      const double r = 2.5 + d * 0.18;
      const double px = x + d * 0.35, py = y - d;
      for (int yy = static_cast<int>(py - r); yy <= static_cast<int>(py + r); ++yy)
        for (int xx = static_cast<int>(px - r); xx <= static_cast<int>(px + r); ++xx) {
          const double dx = xx + 0.5 - px, dy = yy + 0.5 - py;
          if (dx * dx + dy * dy <= r * r && yy >= 0) c.Set(xx, yy, Teinte(rampe, std::clamp(13 - k - static_cast<int>(dx + dy < 0 ? 0 : 1), 6, 15)));
        }
    }
  }
};

// --- ground ---

struct SolDef {
  // Colour ramp, mean shade, and how far the per-pixel shade may stray either side of it.
  int rampe, base, ecart;
};
// Ocean, lagoon, coastal water, marsh, dunes, desert, steppe, prairie,
// plain, bocage, hills, forest, dense forest, plateau, mountain, glacier.
constexpr SolDef kSols[16] = {
    {kMer, 6, 2},     {kMer, 9, 2},     {kLagune, 9, 2}, {kMarais, 8, 2}, {kSable, 12, 2}, {kSable, 9, 2},
    {kColline, 10, 2}, {kHerbe, 10, 2},  {kHerbe, 9, 2},  {kHerbe, 7, 2},  {kColline, 8, 2}, {kForet, 9, 2},
    {kForet, 7, 2},   {kRoche, 10, 2},  {kRoche, 8, 2},  {kNeige, 12, 2},
};

// The diamond is filled first. Then each painted pixel is reshaded to base ± ecart, from a hash of
// (x/2, y, sol), so column pairs share a value. Teinte never returns 0, so a zero pixel is always
// outside the diamond and stays transparent. For prairie (kHerbe, 10, 2), shades run from 8 to 12.
Toile Tuile(int sol) {
  Toile t(0);
  const SolDef d = kSols[sol & 15];
  t.Sol({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}, 0, Teinte(d.rampe, d.base));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < L; ++x) {
      uint8_t& p = t.c.px[static_cast<size_t>(y) * L + x];
      if (!p) continue;
      const uint32_t h = Hache(x / 2, y, sol);
      int n = d.base + static_cast<int>(h % (2 * d.ecart + 1)) - d.ecart;
      // The three water kinds get sparse lighter diagonal streaks where (x + 2y + jitter) is a
      // multiple of 23.
      if (sol <= 2 && (x + 2 * y + static_cast<int>(h % 5)) % 23 == 0) n += 3;  // ripples
      p = Teinte(d.rampe, std::clamp(n, 1, 15));
    }
  // The two lower edges a shade darker, so that parcels can be counted.
  for (int x = 0; x < L; ++x) {
    // Left of the middle, this follows the lower-left edge from row 31 at x 0 to row 61 at x 61.
    // From x 62 it climbs the lower-right edge back to row 31 at x 123. The shade is 3 lower than
    // base, but never below 1.
    const int y = x < DL ? DH + x / 2 : H - 1 - (x - DL) / 2;
    uint8_t& p = t.c.px[static_cast<size_t>(std::clamp(y, 0, H - 1)) * L + x];
    if (p) p = Teinte(d.rampe, std::max(1, d.base - 3));
  }
  return t;
}

// The edge of the tile facing a neighbour: above, below, left, right.
std::vector<std::pair<double, double>> Bande(int bit, double largeur) {
  // A strip `largeur` deep inside one edge. Bit 8 is t = -0.5, bit 4 is t = +0.5 and bit 2 is s =
  // -0.5; any other bit gives s = +0.5.
  const double w = 0.5 - largeur;
  switch (bit) {
    case 8: return {{-0.5, -0.5}, {0.5, -0.5}, {0.5, -w}, {-0.5, -w}};   // t = -0.5: above
    case 4: return {{-0.5, 0.5}, {0.5, 0.5}, {0.5, w}, {-0.5, w}};       // t = +0.5: below
    case 2: return {{-0.5, -0.5}, {-0.5, 0.5}, {-w, 0.5}, {-w, -0.5}};   // s = -0.5: left
    default: return {{0.5, -0.5}, {0.5, 0.5}, {w, 0.5}, {w, -0.5}};      // s = +0.5: right
  }
}

// For each flagged edge, three strips are drawn, widest first, so each narrower one overwrites the
// last: foam 0.2 deep, light sand 0.14, then darker sand 0.06 at the very edge. The rest of the
// sprite stays transparent.
Toile Rivage(int masque) {
  Toile t(0);
  for (int bit : {8, 4, 2, 1})
    if (masque & bit) {
      t.Sol(Bande(bit, 0.2), 0, Teinte(kLagune, 13));  // foam
      t.Sol(Bande(bit, 0.14), 0, Teinte(kSable, 12));
      t.Sol(Bande(bit, 0.06), 0, Teinte(kSable, 9));
    }
  return t;
}

// Point of an edge's middle in (s, t).
std::pair<double, double> Milieu(int bit) {
  // Uses the same bit meanings as Bande, so any unlisted bit means the s = +0.5 edge.
  switch (bit) {
    case 8: return {0, -0.5};
    case 4: return {0, 0.5};
    case 2: return {-0.5, 0};
    default: return {0.5, 0};
  }
}

// l is the road's half width in parcel units.
Toile Route(int masque) {
  Toile t(0);
  const double l = 0.11;
  auto troncon = [&](double s0, double t0, double s1, double t1) {
    // A band of width 2l around the segment, in (s, t).
    const double ds = s1 - s0, dt = t1 - t0, n = std::sqrt(ds * ds + dt * dt);
    if (n == 0) return;
    // The unit normal (-dt, ds) scaled by l offsets both ends to form the band's four corners.
    // Zero-length segments were already skipped above, so n is never 0 here.
    const double ps = -dt / n * l, pt = ds / n * l;
    t.Sol({{s0 + ps, t0 + pt}, {s1 + ps, t1 + pt}, {s1 - ps, t1 - pt}, {s0 - ps, t0 - pt}}, 0, Teinte(kGris, 6));
  };
  // With no neighbour, a 0.4-wide square patch stands alone.
  if (masque == 0) {
    t.Sol({{-0.2, -0.2}, {0.2, -0.2}, {0.2, 0.2}, {-0.2, 0.2}}, 0, Teinte(kGris, 6));
    return t;
  }
  t.Sol({{-l, -l}, {l, -l}, {l, l}, {-l, l}}, 0, Teinte(kGris, 6));
  for (int bit : {8, 4, 2, 1})
    if (masque & bit) {
      auto m = Milieu(bit);
      troncon(0, 0, m.first, m.second);
      // Marks sit at 0.12, 0.24 and 0.36 toward the edge (the edge middle is at 0.5), because m ×
      // k × 2 scales the half-unit midpoint. The loop stops before 0.48.
      for (double k = 0.12; k < 0.46; k += 0.12)  // the centre line
        t.c.Set(static_cast<int>(t.X(m.first * k * 2, m.second * k * 2)), static_cast<int>(t.Y(m.first * k * 2, m.second * k * 2, 0)),
                Teinte(kFeu, 14));
    }
  return t;
}

Toile Marqueur() {
  Toile t(0);
  // The outline is drawn three times, inset 0, 0.02 and 0.04. Only the innermost (e > 0.03) takes
  // the darker shade, giving a bright rim with a dark inner line.
  const uint8_t j = Teinte(kFeu, 15), o = Teinte(kFeu, 6);
  for (double e : {0.0, 0.02, 0.04}) {
    const double a = 0.5 - e;
    t.Trait(t.X(-a, -a), t.Y(-a, -a, 0), t.X(a, -a), t.Y(a, -a, 0), e > 0.03 ? o : j);
    t.Trait(t.X(a, -a), t.Y(a, -a, 0), t.X(a, a), t.Y(a, a, 0), e > 0.03 ? o : j);
    t.Trait(t.X(a, a), t.Y(a, a, 0), t.X(-a, a), t.Y(-a, a, 0), e > 0.03 ? o : j);
    t.Trait(t.X(-a, a), t.Y(-a, a, 0), t.X(-a, -a), t.Y(-a, -a, 0), e > 0.03 ? o : j);
  }
  return t;
}

// --- relief and plants (ground kind x variant) ---

Toile Decor(int sol, int v) {
  // 48 rows of headroom. The seed g = sol × 8 + v makes every ground and variant pair differ.
  Toile t(48);
  const uint32_t g = static_cast<uint32_t>(sol * 8 + v);
  // The hash maps to 0..0.999, shifted to -0.5..0.5 and scaled by 0.7, so every object lands
  // within ±0.35 of the centre. The same k always gives the same spot, which is why later loops
  // use k + 10 or k + 20 to get fresh spots.
  auto place = [&](int k, double& s, double& tt) {
    s = ((Hache(k, 1, static_cast<int>(g)) % 1000) / 1000.0 - 0.5) * 0.7;
    tt = ((Hache(k, 2, static_cast<int>(g)) % 1000) / 1000.0 - 0.5) * 0.7;
  };
  switch (sol) {
    case 0:
    case 1:  // waves, and now and then a sail
      // 3 to 5 waves, each a shallow 8-pixel caret.
      for (int k = 0; k < 3 + v % 3; ++k) {
        double s, tt;
        place(k, s, tt);
        const double x = t.X(s, tt), y = t.Y(s, tt, 0);
        t.Trait(x - 4, y, x, y - 1, Teinte(kLagune, 14));
        t.Trait(x, y - 1, x + 4, y, Teinte(kLagune, 14));
      }
      // Only variant 7 carries the boat.
      if (v == 7) {
        const double x = t.X(0.1, -0.1), y = t.Y(0.1, -0.1, 0);
        t.Poly({{x - 7, y - 2}, {x + 7, y - 2}, {x + 5, y + 1}, {x - 5, y + 1}}, Teinte(kBois, 7));
        t.Poly({{x, y - 16}, {x, y - 3}, {x + 8, y - 3}}, Teinte(kGris, 15));
      }
      break;
    case 2:  // reefs
      for (int k = 0; k < 2 + v % 3; ++k) {
        double s, tt;
        place(k, s, tt);
        t.Ellipse(t.X(s, tt), t.Y(s, tt, 0), 3 + k % 3, Teinte(kRoche, 7 + k % 3));
      }
      break;
    case 7:  // prairie: bushes and flowers
      // 2 to 5 bushes. The flower loop runs 6 times for odd variants and never for even ones,
      // alternating two colours.
      for (int k = 0; k < 2 + v % 4; ++k) {
        double s, tt;
        place(k, s, tt);
        t.Arbre(s, tt, 7 + (k % 3) * 2, kHerbe, static_cast<int>(g) + k);
      }
      for (int k = 0; k < 6 * (v % 2); ++k) {
        double s, tt;
        place(k + 20, s, tt);
        t.c.Set(static_cast<int>(t.X(s, tt)), static_cast<int>(t.Y(s, tt, 0)), Teinte(k % 2 ? kFeu : kViolet, 14));
      }
      break;
    case 11:  // woods
    case 12: {  // dense forest: denser, with palms
      // Woods get 4 to 6 trees, dense forest 6 to 8.
      const int n = (sol == 11 ? 4 : 6) + v % 3;
      std::vector<std::pair<double, double>> pos;
      for (int k = 0; k < n; ++k) {
        double s, tt;
        place(k, s, tt);
        pos.push_back({s, tt});
      }
      // Y grows with s + t, so sorting by s + t draws the farther, higher trees first and lets
      // nearer ones overlap them.
      std::sort(pos.begin(), pos.end(), [](auto a, auto b) { return a.first + a.second < b.first + b.second; });
      int k = 0;
      for (auto& p : pos) {
        // In dense forest, every third tree from k = 1 is a palm.
        if (sol == 12 && k % 3 == 1) t.Palmier(p.first, p.second, 18 + k % 4 * 2, k);
        else t.Arbre(p.first, p.second, 16 + (k % 3) * 4, kForet, static_cast<int>(g) + k);
        ++k;
      }
      break;
    }
    // Two half-ellipse mounds, squashed to 0.6 in height, with radius 14 to 23 depending on
    // variant. The shade falls toward the lower right.
    case 10:  // hills
      for (int k = 0; k < 2; ++k) {
        double s, tt;
        place(k, s, tt);
        const double x = t.X(s * 0.6, tt * 0.6), y = t.Y(s * 0.6, tt * 0.6, 0);
        const double r = 14 + v % 4 * 3;
        for (int yy = static_cast<int>(y - r * 0.6); yy <= static_cast<int>(y); ++yy)
          for (int xx = static_cast<int>(x - r); xx <= static_cast<int>(x + r); ++xx) {
            const double dx = (xx - x) / r, dy = (yy - y) / (r * 0.6);
            if (dx * dx + dy * dy <= 1) t.c.Set(xx, yy, Teinte(kColline, std::clamp(11 - static_cast<int>(dx * 4 + dy * 3), 4, 14)));
          }
      }
      break;
    // The peaks are at fixed spots. The second is 75% as tall, and the base peak height is 26 +
    // 3v. Variants 3 and up put two snow triangles over the top 35% of each peak.
    case 14: {  // mountains: rock with snow on the higher ones
      const double hmax = 26 + v * 3;
      for (int k = 0; k < 2; ++k) {
        const double s = k ? 0.15 : -0.1, tt = k ? -0.12 : 0.12;
        const double x = t.X(s, tt), y = t.Y(s, tt, 0), hh = hmax * (k ? 0.75 : 1.0), w = hh * 0.9;
        t.Poly({{x - w, y + 4}, {x, y - hh}, {x, y + 8}}, Teinte(kRoche, 10));
        t.Poly({{x, y - hh}, {x + w, y + 4}, {x, y + 8}}, Teinte(kRoche, 6));
        if (v >= 3) {
          const double n = hh * 0.35;
          t.Poly({{x - w * n / hh, y - hh + n}, {x, y - hh}, {x, y - hh + n * 1.2}}, Teinte(kNeige, 15));
          t.Poly({{x, y - hh}, {x + w * n / hh, y - hh + n}, {x, y - hh + n * 1.2}}, Teinte(kNeige, 11));
        }
      }
      break;
    }
    // Dunes are shared by both kinds. The cactus appears only in desert, and only for even
    // variants.
    case 4:  // dunes
    case 5:  // desert: dunes, rocks and a cactus
      for (int k = 0; k < 3; ++k) {
        double s, tt;
        place(k, s, tt);
        const double x = t.X(s, tt), y = t.Y(s, tt, 0), w = 12 + (v + k) % 4 * 2;
        t.Poly({{x - w, y}, {x - w * 0.2, y - w * 0.45}, {x + w, y}}, Teinte(kSable, 13));
        t.Poly({{x - w * 0.2, y - w * 0.45}, {x + w, y}, {x + w * 0.1, y}}, Teinte(kSable, 9));
      }
      if (sol == 5 && v % 2 == 0) {
        const double x = t.X(0.2, 0.1), y = t.Y(0.2, 0.1, 0);
        t.Trait(x, y, x, y - 12, Teinte(kHerbe, 8), 2);
        t.Trait(x - 4, y - 7, x - 4, y - 10, Teinte(kHerbe, 8), 2);
        t.Trait(x - 4, y - 7, x, y - 7, Teinte(kHerbe, 8));
      }
      break;
    case 15:  // glacier: ice and snowy pines
      for (int k = 0; k < 2 + v % 3; ++k) {
        double s, tt;
        place(k, s, tt);
        t.Sapin(s, tt, 14 + k % 3 * 3, kForet, true);
      }
      break;
    case 3:  // marsh: pools and reeds
      for (int k = 0; k < 2; ++k) {
        double s, tt;
        place(k, s, tt);
        t.Ellipse(t.X(s, tt), t.Y(s, tt, 0), 7 + v % 3 * 2, Teinte(kLagune, 7));
      }
      for (int k = 0; k < 10; ++k) {
        double s, tt;
        place(k + 10, s, tt);
        const double x = t.X(s, tt), y = t.Y(s, tt, 0);
        t.Trait(x, y, x + (k % 3 - 1), y - 6 - k % 4, Teinte(kMarais, 12));
      }
      break;
    case 6:  // steppe: tufts of dry grass
      // 8 + v tufts, each five blades fanning from one root.
      for (int k = 0; k < 8 + v; ++k) {
        double s, tt;
        place(k, s, tt);
        const double x = t.X(s, tt), y = t.Y(s, tt, 0);
        for (int j = -2; j <= 2; ++j) t.Trait(x, y, x + j, y - 4 - (k + j) % 3, Teinte(kColline, 12 - (j & 1) * 3));
      }
      break;
    case 8:  // plain: hay bales and a bush
      // 2 to 4 bales; odd variants also get a bush.
      for (int k = 0; k < 2 + v % 3; ++k) {
        double s, tt;
        place(k, s, tt);
        t.Cylindre(s, tt, 4, 0, 4, kSable, 0.8);
      }
      if (v % 2) t.Arbre(0.2, 0.1, 9, kHerbe, v);
      break;
    case 9: {  // bocage: hedges along the fields and a few trees
      // Hedge rows run along t = ±0.3 and s = ±0.3, raised 2 pixels. The first row alternates two
      // shades as u steps.
      for (int k = -1; k <= 1; k += 2) {
        const double a = 0.3 * k;
        for (double u = -0.45; u < 0.45; u += 0.05) {
          t.Ellipse(t.X(u, a), t.Y(u, a, 2), 3, Teinte(kForet, 8 + (static_cast<int>(u * 40) & 1)));
          t.Ellipse(t.X(a, u), t.Y(a, u, 2), 3, Teinte(kForet, 9));
        }
      }
      for (int k = 0; k < 1 + v % 2; ++k) t.Arbre(-0.3 + 0.6 * k, -0.3, 16, kForet, v + k);
      break;
    }
    case 13:  // plateau: flat-topped rocks
      // Flat-topped rock boxes pulled toward the centre by 0.8. Each is 3 pixels taller than the
      // last.
      for (int k = 0; k < 2 + v % 2; ++k) {
        double s, tt;
        place(k, s, tt);
        t.Boite(s * 0.8, tt * 0.8, 0.1, 0.08, 0, 8 + k * 3, kRoche, 12);
      }
      break;
    // Every kind from 0 to 15 has its own case above, so only a sol outside that range gets
    // shrubs.
    default:  // shrubs
      for (int k = 0; k < 3; ++k) {
        double s, tt;
        place(k, s, tt);
        t.Arbre(s, tt, 8, kColline, static_cast<int>(g) + k);
      }
      break;
  }
  return t;
}

// --- settled parcels and cities ---

// Styles by science level: walls, roofs, glass.
struct Style {
  // Wall ramp, roof ramp, and whether the roof is a pyramid (Toit) or a flat slab.
  int mur, toit;
  bool toit_pointu;
};
// Indexed by science level, which must be 0..3. Only level 0 has pointed roofs.
constexpr Style kStyles[4] = {{kSable, kBrique, true}, {kBeton, kGris, false}, {kBeton, kVerre, false}, {kGris, kViolet, false}};

// densite + 1 houses go on four fixed spots, so densite must be 0..3. The spots rise in s + t, so
// they are drawn back to front. Level 3 draws domes, levels 2 and up use 12-pixel walls, and level
// 2 adds windows.
Toile Banlieue(int densite, int science) {
  Toile t(40);
  const Style st = kStyles[science];
  const double pos[4][2] = {{-0.22, -0.2}, {0.2, -0.22}, {-0.2, 0.2}, {0.22, 0.18}};
  t.Sol({{-0.45, -0.45}, {0.45, -0.45}, {0.45, 0.45}, {-0.45, 0.45}}, 0, Teinte(kHerbe, 10));
  for (int k = 0; k <= densite; ++k) {
    const double s = pos[k][0], tt = pos[k][1];
    if (science == 3) {
      t.Cylindre(s, tt, 9, 0, 6, kViolet, 0.9);
      t.Ellipse(t.X(s, tt), t.Y(s, tt, 9), 8, Teinte(kVerre, 13));
      continue;
    }
    const double h = science >= 2 ? 12 : 8;
    t.Boite(s, tt, 0.13, 0.13, 0, h, st.mur, 13);
    if (st.toit_pointu) t.Toit(s, tt, 0.13, 0.13, h, 8, st.toit);
    else t.Boite(s, tt, 0.13, 0.13, h, 1.5, st.toit, 11);
    if (science == 2) t.Fenetres(s, tt, 0.13, 0.13, 0, h, 4, Teinte(kVerre, 13), Teinte(kVerre, 6), k);
  }
  return t;
}

// A city: its blocks grow in number and height with its size; the second
// frame lights other windows.
Toile Ville(int taille, int science) {
  // 150 rows of headroom for the tallest blocks.
  Toile t(150);
  const Style st = kStyles[science];
  t.Sol({{-0.48, -0.48}, {0.48, -0.48}, {0.48, 0.48}, {-0.48, 0.48}}, 0, Teinte(kGris, 8));
  struct Bloc {
    double s, t, hs;
  };
  const Bloc blocs[9] = {{-0.27, -0.27, 0.15}, {0.0, -0.28, 0.13}, {0.27, -0.27, 0.15}, {-0.28, 0.0, 0.13}, {0.0, 0.0, 0.16},
                         {0.28, 0.0, 0.13},    {-0.27, 0.27, 0.15}, {0.0, 0.28, 0.13},  {0.27, 0.27, 0.15}};
  // taille 0 draws the first three blocks plus the centre block (k = 4), which is always kept;
  // taille 6 and up draws all nine.
  const int n = std::min(9, 3 + taille);
  for (int k = 0; k < 9; ++k) {  // back to front: the blocks are in that order
    if (k >= n && k != 4) continue;
    const Bloc b = blocs[k];
    const double centre = (k == 4 ? 1.0 : 0.55);
    // Height is 10 + (14 × taille + 6) × weight × a hash factor from 0.70 to 0.99. The weight is 1
    // for the centre and 0.55 elsewhere. For example, taille 2 makes the centre about 34 to 44
    // pixels tall and the others about 23 to 28.
    const double h = 10 + (taille * 14 + 6) * centre * (0.7 + (Hache(k, taille, science) % 30) / 100.0);
    // Even blocks are glass from science level 2 on; odd blocks keep the style's wall.
    const int mur = k % 2 ? st.mur : (science >= 2 ? kVerre : st.mur);
    // At level 3, the centre block becomes a round tower with a violet cap.
    if (science == 3 && k == 4) {
      t.Cylindre(b.s, b.t, 14, 0, h, kGris, 0.9);
      t.Ellipse(t.X(b.s, b.t), t.Y(b.s, b.t, h), 12, Teinte(kViolet, 12));
      continue;
    }
    t.Boite(b.s, b.t, b.hs, b.hs, 0, h, mur, mur == kVerre ? 11 : 13);
    t.Fenetres(b.s, b.t, b.hs, b.hs, 0, h, 5, Teinte(kFeu, 14), Teinte(mur, 4), k * 7);
    // Pitched roofs appear only in the pointed style, and only under 40 pixels; every other block
    // gets a small flat cap.
    if (st.toit_pointu && h < 40) t.Toit(b.s, b.t, b.hs, b.hs, h, 7, st.toit);
    else t.Boite(b.s, b.t, b.hs * 0.5, b.hs * 0.5, h, 3, kGris, 10);
  }
  return t;
}

// --- exploitations ---

// The designs of the exploitations, one per kind of work; each category of
// the model draws one of them (kMotifs).
Toile Motif(int motif, int image) {
  // image is the animation frame. Motifs with no case below leave the sprite empty.
  Toile t(90);
  const double cx = t.X(0, 0);
  switch (motif) {
    case 0: {  // mine: headframe with its wheel, spoil heap
      t.Poly({{t.X(0.1, 0.3), t.Y(0.1, 0.3, 0)}, {t.X(0.35, 0.05), t.Y(0.35, 0.05, 20)}, {t.X(0.45, -0.25), t.Y(0.45, -0.25, 0)}},
             Teinte(kRoche, 5));
      t.Boite(-0.15, 0.1, 0.15, 0.15, 0, 10, kBois, 11);
      const double x = t.X(-0.15, -0.1), y = t.Y(-0.15, -0.1, 10);
      t.Trait(x - 8, y, x, y - 26, Teinte(kGris, 5), 2);
      t.Trait(x + 8, y, x, y - 26, Teinte(kGris, 5), 2);
      for (int r = 0; r < 4; ++r) {
        // The four spokes are 45° apart and turn 22.5° per image.
        const double a = (image * 22.5 + r * 45) * M_PI / 180;
        t.Trait(x - 6 * std::cos(a), y - 26 - 6 * std::sin(a), x + 6 * std::cos(a), y - 26 + 6 * std::sin(a), Teinte(kGris, 12));
      }
      break;
    }
    case 1: {  // well: pumpjack nodding
      t.Boite(0.15, 0.15, 0.12, 0.12, 0, 4, kBeton, 9);
      const double x = t.X(0, 0), y = t.Y(0, 0, 0);
      t.Trait(x, y, x, y - 16, Teinte(kGris, 6), 2);
      // The beam's tilt is sin(image × π/2) × 0.35 radian, so images 0..3 give 0, +0.35, 0 and
      // -0.35.
      const double a = std::sin(image * M_PI / 2) * 0.35;
      const double hx = x + 16 * std::cos(a), hy = y - 16 - 16 * std::sin(a);
      t.Trait(x - 16 * std::cos(a), y - 16 + 16 * std::sin(a), hx, hy, Teinte(kFeu, 8), 3);
      t.Trait(hx, hy, hx, y - 2, Teinte(kGris, 3));
      t.Cylindre(-0.25, -0.15, 6, 0, 10, kBeton);
      break;
    }
    case 2:  // quarry: stepped pit
      for (int k = 0; k < 3; ++k) {
        // Three nested squares, each smaller, 3 pixels deeper and two shades darker.
        const double a = 0.42 - k * 0.12;
        t.Sol({{-a, -a}, {a, -a}, {a, a}, {-a, a}}, -k * 3.0, Teinte(kRoche, 10 - k * 2));
      }
      t.Boite(0.25, -0.3, 0.08, 0.06, 0, 5, kFeu, 11);
      break;
    case 3:  // sawmill: shed and logs
      t.Boite(-0.1, -0.1, 0.22, 0.14, 0, 12, kBois, 12);
      t.Toit(-0.1, -0.1, 0.22, 0.14, 12, 8, kBrique);
      for (int k = 0; k < 4; ++k) t.Cylindre(0.25, 0.05 + k * 0.08, 3, 0, 3, kBois, 0.7);
      break;
    case 4: {  // farm: fields and a red barn
      for (int k = 0; k < 6; ++k) {
        const double a = -0.45 + k * 0.15;
        t.Sol({{a, -0.45}, {a + 0.07, -0.45}, {a + 0.07, 0.45}, {a, 0.45}}, 0, Teinte(k % 2 ? kSable : kHerbe, 11));
      }
      t.Boite(-0.2, -0.2, 0.14, 0.1, 0, 11, kBrique, 12);
      t.Toit(-0.2, -0.2, 0.14, 0.1, 11, 7, kGris);
      t.Cylindre(0.05, -0.3, 4, 0, 16, kBeton);
      break;
    }
    case 5: {  // ranch: fenced paddock with cattle
      t.Sol({{-0.45, -0.45}, {0.45, -0.45}, {0.45, 0.45}, {-0.45, 0.45}}, 0, Teinte(kHerbe, 11));
      for (double a = -0.4; a <= 0.41; a += 0.1) {
        t.c.Set(static_cast<int>(t.X(a, 0.4)), static_cast<int>(t.Y(a, 0.4, 3)), Teinte(kBois, 6));
        t.c.Set(static_cast<int>(t.X(0.4, a)), static_cast<int>(t.Y(0.4, a, 3)), Teinte(kBois, 6));
      }
      for (int k = 0; k < 5; ++k) {
        const double s = -0.2 + (Hache(k, 5, 5) % 40) / 100.0, tt = -0.1 + (Hache(k, 6, 5) % 40) / 100.0;
        t.Ellipse(t.X(s, tt), t.Y(s, tt, 2), 3, Teinte(k % 2 ? kBois : kGris, k % 2 ? 6 : 14));
      }
      t.Boite(-0.3, -0.3, 0.1, 0.1, 0, 9, kBois, 12);
      t.Toit(-0.3, -0.3, 0.1, 0.1, 9, 6, kBrique);
      break;
    }
    case 6:  // market gardens under glass
      for (int k = 0; k < 3; ++k) {
        t.Boite(-0.28 + k * 0.28, -0.05, 0.1, 0.32, 0, 6, kVerre, 13);
        t.Toit(-0.28 + k * 0.28, -0.05, 0.1, 0.32, 6, 5, kVerre);
      }
      break;
    case 7: {  // coal power plant: hall and two chimneys smoking
      t.Boite(-0.05, 0.05, 0.28, 0.2, 0, 18, kBrique, 10);
      for (int k = 0; k < 2; ++k) {
        t.Cylindre(0.2 - k * 0.25, -0.28, 4, 0, 46, kBeton);
        // The second chimney's smoke runs two images ahead of the first.
        t.Fumee(t.X(0.2 - k * 0.25, -0.28), t.Y(0.2 - k * 0.25, -0.28, 46) - 2, (image + k * 2) % 4);
      }
      break;
    }
    case 8: {  // hydraulic plant: dam and falling water
      t.Sol({{-0.5, -0.5}, {0.5, -0.5}, {0.5, -0.05}, {-0.5, -0.05}}, 0, Teinte(kLagune, 8));
      t.Boite(0, 0, 0.5, 0.06, 0, 22, kBeton, 12);
      for (int k = 0; k < 5; ++k) {
        const double s = -0.3 + k * 0.15;
        const double x = t.X(s, 0.07), y = t.Y(s, 0.07, 18);
        // Each streak is a dash pattern of 4 lit and 2 gap pixels that moves 3 pixels per image.
        // Neighbouring streaks are offset by k.
        for (int j = 0; j < 18; ++j)
          if ((j + image * 3 + k) % 6 < 4) t.c.Set(static_cast<int>(x), static_cast<int>(y) + j, Teinte(kLagune, 14));
      }
      break;
    }
    case 9: {  // nuclear plant: two cooling towers breathing steam
      t.Boite(0.2, 0.2, 0.15, 0.15, 0, 14, kBeton, 13);
      t.Cylindre(0.25, 0.22, 6, 14, 8, kGris);
      for (int k = 0; k < 2; ++k) {
        const double s = -0.22 + k * 0.26, tt = -0.2 + k * 0.05;
        t.Cylindre(s, tt, 14, 0, 34, kBeton, 0.85);
        t.Fumee(t.X(s, tt) - 4, t.Y(s, tt, 34) - 2, (image + k) % 4, kNeige);
      }
      break;
    }
    case 10: {  // engineering works: sawtooth roofs, a smoking chimney
      t.Boite(0, 0, 0.36, 0.25, 0, 14, kBeton, 11);
      for (int k = 0; k < 4; ++k) {
        const double s = -0.27 + k * 0.18;
        // Each sawtooth slope rises from height 14 at s - 0.09 to 22 at s + 0.09.
        t.Poly({{t.X(s - 0.09, 0.25), t.Y(s - 0.09, 0.25, 14)}, {t.X(s - 0.09, -0.25), t.Y(s - 0.09, -0.25, 14)},
                {t.X(s + 0.09, -0.25), t.Y(s + 0.09, -0.25, 22)}, {t.X(s + 0.09, 0.25), t.Y(s + 0.09, 0.25, 22)}},
               Teinte(kVerre, 9));
      }
      t.Cylindre(0.3, -0.3, 4, 0, 36, kBrique);
      t.Fumee(t.X(0.3, -0.3), t.Y(0.3, -0.3, 36) - 2, image);
      break;
    }
    case 11:  // textile mill
      t.Boite(0, 0, 0.4, 0.18, 0, 16, kBrique, 12);
      t.Fenetres(0, 0, 0.4, 0.18, 0, 16, 5, Teinte(kVerre, 12), Teinte(kVerre, 6), 11);
      t.Toit(0, 0, 0.4, 0.18, 16, 6, kGris);
      break;
    case 12: {  // refinery: tanks, columns, a flare
      for (int k = 0; k < 3; ++k) t.Cylindre(-0.3 + k * 0.22, 0.25, 9, 0, 10, kBeton, 0.95);
      for (int k = 0; k < 2; ++k) t.Cylindre(-0.1 + k * 0.2, -0.15, 4, 0, 34, kGris);
      const double x = t.X(0.33, -0.33), y = t.Y(0.33, -0.33, 44);
      t.Trait(x, y, x, y + 44, Teinte(kGris, 5), 2);
      // The flame has 3 ellipses on even images and 5 on odd ones. Each is half a pixel smaller
      // and two shades darker than the one below it.
      for (int k = 0; k < 3 + image % 2 * 2; ++k) t.Ellipse(x + (k % 2), y - 2 - k * 2, 3 - k * 0.5, Teinte(kFeu, 15 - k * 2));
      break;
    }
    case 13: {  // shipyard: a hull on the slip under a gantry
      t.Sol({{-0.5, 0.1}, {0.5, 0.1}, {0.5, 0.5}, {-0.5, 0.5}}, 0, Teinte(kLagune, 8));
      t.Boite(-0.05, -0.1, 0.35, 0.1, 0, 10, kBrique, 9);
      t.Boite(-0.05, -0.1, 0.3, 0.07, 10, 5, kGris, 12);
      const double a = t.X(-0.4, -0.35), b = t.X(0.35, -0.35), y = t.Y(-0.4, -0.35, 36);
      t.Trait(a, y, b, t.Y(0.35, -0.35, 36), Teinte(kFeu, 9), 2);
      t.Trait(a, y, a, t.Y(-0.4, -0.35, 0), Teinte(kFeu, 9), 2);
      t.Trait(b, t.Y(0.35, -0.35, 36), b, t.Y(0.35, -0.35, 0), Teinte(kFeu, 9), 2);
      break;
    }
    case 14:  // laboratory: white block and its dome
      t.Boite(0, 0.05, 0.3, 0.22, 0, 14, kGris, 15);
      t.Fenetres(0, 0.05, 0.3, 0.22, 0, 14, 5, Teinte(kVerre, 13), Teinte(kVerre, 7), 14);
      t.Cylindre(-0.1, -0.05, 10, 14, 4, kGris);
      t.Ellipse(t.X(-0.1, -0.05), t.Y(-0.1, -0.05, 20), 9, Teinte(kGris, 14));
      t.Ellipse(t.X(-0.1, -0.05) - 2, t.Y(-0.1, -0.05, 21), 4, Teinte(kGris, 15));
      break;
    case 15:  // water treatment: round basins
      for (int k = 0; k < 3; ++k) {
        const double s = -0.2 + (k % 2) * 0.35, tt = -0.2 + (k / 2) * 0.4;
        t.Cylindre(s, tt, 14, 0, 3, kBeton, 1.0);
        t.Ellipse(t.X(s, tt), t.Y(s, tt, 3), 11, Teinte(kLagune, 9));
      }
      t.Boite(0.25, 0.25, 0.1, 0.1, 0, 8, kBeton, 12);
      break;
    case 16: {  // port: quay, containers, crane
      t.Sol({{-0.5, 0.15}, {0.5, 0.15}, {0.5, 0.5}, {-0.5, 0.5}}, 0, Teinte(kLagune, 8));
      t.Sol({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.15}, {-0.5, 0.15}}, 0, Teinte(kBeton, 8));
      const int couleurs[4] = {kBrique, kVerre, kFeu, kHerbe};
      // Six containers in a 2 × 3 block, with every other one twice as tall.
      for (int k = 0; k < 6; ++k) t.Boite(-0.3 + (k % 3) * 0.16, -0.3 + (k / 3) * 0.13, 0.07, 0.05, 0, 6 + (k % 2) * 6, couleurs[k % 4], 10);
      const double x = t.X(0.3, 0.05), y = t.Y(0.3, 0.05, 0);
      t.Trait(x, y, x, y - 40, Teinte(kFeu, 9), 2);
      t.Trait(x - 10, y - 40, x + 22, y - 36, Teinte(kFeu, 9), 2);
      t.Trait(x + 16, y - 36, x + 16, y - 22, Teinte(kGris, 4));
      break;
    }
    case 17:  // airport: runway and tower
      t.Sol({{-0.5, -0.12}, {0.5, -0.12}, {0.5, 0.12}, {-0.5, 0.12}}, 0, Teinte(kGris, 5));
      for (double a = -0.4; a < 0.41; a += 0.16) t.Sol({{a, -0.01}, {a + 0.07, -0.01}, {a + 0.07, 0.01}, {a, 0.01}}, 0, Teinte(kGris, 15));
      t.Cylindre(-0.3, -0.35, 3, 0, 26, kBeton);
      t.Boite(-0.3, -0.35, 0.05, 0.05, 26, 5, kVerre, 12);
      t.Boite(0.2, 0.33, 0.22, 0.1, 0, 8, kBeton, 13);
      break;
    case 18: {  // marshalling yard: rails and wagons
      for (int k = 0; k < 4; ++k) {
        const double tt = -0.3 + k * 0.2;
        t.Sol({{-0.5, tt - 0.015}, {0.5, tt - 0.015}, {0.5, tt + 0.015}, {-0.5, tt + 0.015}}, 0, Teinte(kBois, 4));
        // Wagons stand only where k + w is even, so the tracks alternate in which slot is filled.
        for (int w = 0; w < 2; ++w)
          if ((k + w) % 2 == 0) t.Boite(-0.25 + w * 0.3 + k * 0.04, tt, 0.12, 0.05, 0, 7, w ? kBrique : kVerre, 10);
      }
      break;
    }
    case 19:  // warehouse
      t.Boite(0, 0, 0.38, 0.3, 0, 16, kBeton, 12);
      t.Boite(0, 0, 0.36, 0.28, 16, 2, kGris, 10);
      t.Boite(0.1, 0.31, 0.08, 0.01, 0, 8, kGris, 5);
      break;
    case 20: {  // fishery: pier and boats
      t.Sol({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}, 0, Teinte(kLagune, 8));
      t.Boite(-0.05, 0, 0.06, 0.45, 0, 3, kBois, 11);
      t.Boite(-0.3, -0.3, 0.12, 0.1, 0, 9, kBois, 12);
      t.Toit(-0.3, -0.3, 0.12, 0.1, 9, 6, kBrique);
      for (int k = 0; k < 2; ++k) {
        const double x = t.X(0.2, -0.1 + k * 0.3), y = t.Y(0.2, -0.1 + k * 0.3, 0);
        t.Poly({{x - 8, y - 2}, {x + 8, y - 2}, {x + 6, y + 2}, {x - 6, y + 2}}, Teinte(k ? kBrique : kVerre, 9));
        t.Trait(x, y - 2, x, y - 12, Teinte(kBois, 5));
      }
      break;
    }
    case 21:  // glassworks: hall and a conical kiln glowing
      t.Boite(0.1, 0.1, 0.25, 0.18, 0, 12, kBeton, 12);
      t.Poly({{t.X(-0.25, -0.2) - 12, t.Y(-0.25, -0.2, 0)}, {t.X(-0.25, -0.2) + 12, t.Y(-0.25, -0.2, 0)},
              {t.X(-0.25, -0.2) + 4, t.Y(-0.25, -0.2, 34)}, {t.X(-0.25, -0.2) - 4, t.Y(-0.25, -0.2, 34)}},
             Teinte(kBrique, 8));
      t.Ellipse(t.X(-0.25, -0.2), t.Y(-0.25, -0.2, 3), 4, Teinte(kFeu, 13));
      break;
    case 22: {  // steelworks: dark halls, blast furnace glowing
      t.Boite(0.1, 0.1, 0.3, 0.25, 0, 18, kGris, 8);
      t.Cylindre(-0.25, -0.2, 9, 0, 40, kRoche);
      for (int k = 0; k < 3; ++k)
        t.Ellipse(t.X(-0.25, -0.2), t.Y(-0.25, -0.2, 42 + k * 3), 5 - k, Teinte(kFeu, 9 + (image + k) % 4 * 2));
      t.Ellipse(t.X(0.1, 0.35), t.Y(0.1, 0.35, 4), 5, Teinte(kFeu, 10 + image % 2 * 4));
      break;
    }
    case 23: {  // cement works: silos and a dusty kiln
      for (int k = 0; k < 3; ++k) t.Cylindre(-0.3 + k * 0.15, -0.25, 7, 0, 30, kBeton);
      t.Boite(0.15, 0.15, 0.25, 0.12, 0, 10, kBeton, 11);
      t.Fumee(t.X(0.3, 0.1), t.Y(0.3, 0.1, 12), image, kSable);
      break;
    }
    case 24: {  // sorting centre: sheds and coloured heaps
      t.Boite(-0.15, -0.15, 0.25, 0.18, 0, 10, kBeton, 12);
      const int couleurs[3] = {kVerre, kFeu, kHerbe};
      for (int k = 0; k < 3; ++k) {
        const double x = t.X(0.25, -0.2 + k * 0.2), y = t.Y(0.25, -0.2 + k * 0.2, 0);
        t.Poly({{x - 8, y}, {x, y - 8}, {x + 8, y}}, Teinte(couleurs[k], 10));
      }
      break;
    }
    case 25:  // incinerator: hall and a tall chimney
      t.Boite(0, 0.1, 0.28, 0.2, 0, 16, kBeton, 10);
      t.Cylindre(-0.3, -0.3, 4, 0, 56, kBrique);
      t.Ellipse(t.X(-0.3, -0.3), t.Y(-0.3, -0.3, 56), 3, Teinte(kGris, 3));
      break;
    case 26:  // recycling plant: green hall and bins
      t.Boite(0, 0, 0.3, 0.22, 0, 14, kHerbe, 11);
      t.Toit(0, 0, 0.3, 0.22, 14, 6, kForet);
      for (int k = 0; k < 3; ++k) t.Boite(-0.35 + k * 0.12, 0.38, 0.04, 0.04, 0, 5, k == 1 ? kVerre : kFeu, 10);
      break;
    case 27: {  // wind farm: three turbines turning
      const double pos[3][2] = {{-0.25, -0.25}, {0.25, -0.1}, {-0.05, 0.3}};
      for (int k = 0; k < 3; ++k) {
        const double x = t.X(pos[k][0], pos[k][1]), y = t.Y(pos[k][0], pos[k][1], 0);
        t.Trait(x, y, x, y - 44, Teinte(kGris, 14), 2);
        for (int p = 0; p < 3; ++p) {
          // Blades are 120° apart and turn 30° per image; each turbine is offset 40° so they do
          // not turn in step.
          const double a = (image * 30 + p * 120 + k * 40) * M_PI / 180;
          t.Trait(x, y - 44, x + 16 * std::cos(a), y - 44 + 16 * std::sin(a), Teinte(kGris, 15));
        }
        t.c.Set(static_cast<int>(x), static_cast<int>(y) - 44, Teinte(kGris, 6));
      }
      break;
    }
    case 28: {  // housing estate: rows of small blocks with gardens
      t.Sol({{-0.45, -0.45}, {0.45, -0.45}, {0.45, 0.45}, {-0.45, 0.45}}, 0, Teinte(kHerbe, 10));
      for (int k = 0; k < 4; ++k) {
        const double s = k % 2 ? 0.2 : -0.2, tt = k / 2 ? 0.2 : -0.2;
        t.Boite(s, tt, 0.14, 0.1, 0, 14, kSable, 13);
        t.Fenetres(s, tt, 0.14, 0.1, 0, 14, 5, Teinte(kVerre, 12), Teinte(kVerre, 6), k);
        t.Toit(s, tt, 0.14, 0.1, 14, 6, kBrique);
      }
      break;
    }
    case 29: {  // uranium mine: headframe and yellow drums
      t.Boite(-0.15, 0.1, 0.15, 0.15, 0, 10, kBeton, 11);
      const double x = t.X(-0.15, -0.1), y = t.Y(-0.15, -0.1, 10);
      t.Trait(x - 8, y, x, y - 26, Teinte(kGris, 5), 2);
      t.Trait(x + 8, y, x, y - 26, Teinte(kGris, 5), 2);
      for (int k = 0; k < 6; ++k) t.Cylindre(0.12 + (k % 3) * 0.1, 0.05 + (k / 3) * 0.12, 3, 0, 6, kFeu, 0.8);
      break;
    }
    case 30: {  // tidal turbines: rotors turning in the sea
      t.Sol({{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}, 0, Teinte(kLagune, 8));
      for (int k = 0; k < 3; ++k) {
        const double x = t.X(-0.25 + k * 0.25, 0.1 - k * 0.15), y = t.Y(-0.25 + k * 0.25, 0.1 - k * 0.15, 0);
        t.Trait(x, y, x, y - 22, Teinte(kGris, 13), 2);
        for (int p = 0; p < 3; ++p) {
          // The same rotation as the wind farm, with rotors offset 50° apart.
          const double a = (image * 30 + p * 120 + k * 50) * M_PI / 180;
          t.Trait(x, y - 22, x + 9 * std::cos(a), y - 22 + 9 * std::sin(a), Teinte(kFeu, 13));
        }
        t.Ellipse(x, y, 4, Teinte(kLagune, 13));
      }
      break;
    }
    case 31:  // arsenal: low bunkers behind a fence
      for (int k = 0; k < 3; ++k) {
        t.Boite(-0.25 + k * 0.25, -0.05, 0.09, 0.25, 0, 7, kColline, 9);
        t.Toit(-0.25 + k * 0.25, -0.05, 0.09, 0.25, 7, 4, kColline);
      }
      for (double a = -0.44; a < 0.45; a += 0.08) t.c.Set(static_cast<int>(t.X(a, 0.44)), static_cast<int>(t.Y(a, 0.44, 3)), Teinte(kGris, 8));
      break;
    case 32: {  // army base: barracks, a parade ground and tanks
      t.Sol({{-0.45, -0.1}, {0.45, -0.1}, {0.45, 0.45}, {-0.45, 0.45}}, 0, Teinte(kColline, 9));
      t.Boite(-0.1, -0.3, 0.32, 0.1, 0, 11, kColline, 11);
      t.Toit(-0.1, -0.3, 0.32, 0.1, 11, 5, kForet);
      for (int k = 0; k < 3; ++k) {
        const double s = -0.25 + k * 0.22, tt = 0.2;
        t.Boite(s, tt, 0.07, 0.05, 0, 4, kForet, 10);
        t.Boite(s, tt, 0.04, 0.03, 4, 3, kForet, 12);
        t.Trait(t.X(s, tt), t.Y(s, tt, 6), t.X(s + 0.12, tt), t.Y(s + 0.12, tt, 6), Teinte(kForet, 6));
      }
      break;
    }
    default:
      break;
  }
  (void)cx;
  return t;
}

// The design of each category of exploitation (economie_types.h):
// housing, oil, mines, uranium, farming, stock-breeding, fishing, thermal,
// nuclear and hydraulic power, new energies, marine energies, heavy
// industry, forestry, agri-food, manufacturing, aquaculture, fish farming,
// chemistry, electronics, food, arms, pollution control, recycling,
// research, and the land, sea and air bases.
constexpr int kMotifs[::iso::kNbSeries] = {28, 1, 0, 29, 4, 5, 20, 7, 9, 8, 27, 30, 22, 3,
                                           23, 10, 6, 15, 12, 11, 19, 31, 25, 24, 14, 32, 16, 17};

// categorie must be below ::iso::kNbSeries, since it indexes kMotifs directly.
Toile Exploitation(int categorie, int image) { return Motif(kMotifs[categorie], image); }

// --- building sites (kinds 1-7) ---

Toile Chantier(int genre, int image) {
  Toile t(90);
  t.Sol({{-0.45, -0.45}, {0.45, -0.45}, {0.45, 0.45}, {-0.45, 0.45}}, 0, Teinte(kSable, 8));
  // Barriers in orange and white.
  for (double a = -0.44; a < 0.45; a += 0.08) {
    // a steps by 0.08, so (a + 1) × 12.5 steps by 1 and its parity alternates the colours. The
    // first post, a = -0.44, gives 7, which is orange.
    const uint8_t c = Teinte(static_cast<int>((a + 1) * 12.5) % 2 ? kFeu : kGris, 13);
    t.c.Set(static_cast<int>(t.X(a, 0.44)), static_cast<int>(t.Y(a, 0.44, 2)), c);
    t.c.Set(static_cast<int>(t.X(0.44, a)), static_cast<int>(t.Y(0.44, a, 2)), c);
  }
  // The mast is a lattice of crossed diagonals every 4 pixels, up to h. The jib's angle is 20 ×
  // image - 30 degrees, foreshortened to 30 pixels across and 12 up. The counter-jib is 0.3 of the
  // jib. The hook hangs 14 pixels below the point 0.8 along the jib.
  auto grue = [&](double s, double tt, double h) {
    const double x = t.X(s, tt), y = t.Y(s, tt, 0);
    for (int k = 0; k < static_cast<int>(h); k += 4) {
      t.Trait(x - 2, y - k, x + 2, y - k - 4, Teinte(kFeu, 11));
      t.Trait(x + 2, y - k, x - 2, y - k - 4, Teinte(kFeu, 11));
    }
    const double a = (image * 20 - 30) * M_PI / 180;
    const double bx = std::cos(a) * 30, by = std::sin(a) * 12;
    t.Trait(x - bx * 0.3, y - h - by * 0.3, x + bx, y - h + by, Teinte(kFeu, 13), 2);
    t.Trait(x + bx * 0.8, y - h + by * 0.8, x + bx * 0.8, y - h + by * 0.8 + 14, Teinte(kGris, 3));
  };
  switch (genre) {
    case 1:  // construction: rising scaffold and crane
      // The building grows 3 pixels per image.
      t.Boite(-0.05, 0.05, 0.25, 0.2, 0, 8 + image * 3, kBeton, 10);
      t.Fenetres(-0.05, 0.05, 0.25, 0.2, 0, 8 + image * 3, 4, Teinte(kBois, 10), Teinte(kBois, 5), 3);
      grue(0.3, -0.3, 50);
      break;
    case 2: {  // demolition: a swinging ball, dust
      t.Boite(0.05, 0.1, 0.25, 0.2, 0, 16, kBrique, 8);
      const double x = t.X(-0.35, -0.3), y = t.Y(-0.35, -0.3, 0);
      t.Trait(x, y, x + 20, y - 44, Teinte(kFeu, 10), 2);
      // The ball swings through sin(image × π/2) × 0.6 radian, hanging 20 pixels from the boom
      // tip.
      const double a = std::sin(image * M_PI / 2) * 0.6;
      const double bx = x + 20 + std::sin(a) * 20, by = y - 44 + std::cos(a) * 20;
      t.Trait(x + 20, y - 44, bx, by, Teinte(kGris, 3));
      t.Ellipse(bx, by, 3, Teinte(kGris, 2));
      t.Fumee(t.X(0.05, 0.1), t.Y(0.05, 0.1, 10), image, kSable);
      break;
    }
    case 3:  // renovation: scaffold with a blinking lamp
      t.Boite(0, 0.05, 0.25, 0.2, 0, 22, kSable, 12);
      for (double z = 4; z < 22; z += 6) t.Trait(t.X(-0.25, 0.26), t.Y(-0.25, 0.26, z), t.X(0.25, 0.26), t.Y(0.25, 0.26, z), Teinte(kBois, 8));
      // The lamp lights only on odd images.
      if (image % 2) t.Ellipse(t.X(0.25, 0.25), t.Y(0.25, 0.25, 26), 2, Teinte(kFeu, 15));
      break;
    case 4:  // urbanisation: stakes and a bulldozer moving
    case 5: {  // undoing it: the same, clearing
      for (int k = 0; k < 4; ++k) {
        const double s = (k % 2 ? 0.3 : -0.3), tt = (k / 2 ? 0.3 : -0.3);
        t.Trait(t.X(s, tt), t.Y(s, tt, 0), t.X(s, tt), t.Y(s, tt, 8), Teinte(kFeu, 12));
      }
      // The bulldozer moves 0.1 along s per image, starting at -0.2. Kind 5 adds dust behind it.
      const double s = -0.2 + image * 0.1, tt = 0.0;
      t.Boite(s, tt, 0.08, 0.06, 0, 6, kFeu, 13);
      t.Boite(s - 0.02, tt, 0.04, 0.05, 6, 4, kFeu, 11);
      t.Boite(s + 0.11, tt, 0.01, 0.07, 0, 4, kGris, 8);
      if (genre == 5) t.Fumee(t.X(s, tt), t.Y(s, tt, 10), image, kSable);
      break;
    }
    case 6: {  // exploration: a drilling rig pumping
      const double x = t.X(0, 0), y = t.Y(0, 0, 0);
      t.Trait(x - 10, y, x, y - 46, Teinte(kGris, 8), 2);
      t.Trait(x + 10, y, x, y - 46, Teinte(kGris, 8), 2);
      for (int k = 8; k < 46; k += 8) t.Trait(x - 10 + k * 0.2, y - k, x + 10 - k * 0.2, y - k, Teinte(kGris, 6));
      // The drill rod's lower end sits 4 pixels lower with each image.
      t.Trait(x, y - 46, x, y - 30 + image * 4, Teinte(kFeu, 12), 2);
      t.Boite(0.25, 0.2, 0.1, 0.08, 0, 7, kBeton, 11);
      break;
    }
    default:  // great works: a large foundation and two cranes
      t.Sol({{-0.4, -0.4}, {0.4, -0.4}, {0.4, 0.4}, {-0.4, 0.4}}, 0, Teinte(kBeton, 7));
      t.Boite(0, 0, 0.3, 0.3, 0, 6, kBeton, 10);
      grue(-0.35, 0.3, 56);
      grue(0.3, -0.35, 62);
      break;
  }
  return t;
}

// The hot spot is the tile's top vertex, (62, haut): the point that Y maps (-0.5, -0.5) to at
// ground level. The canvas is moved out of the Toile.
Sprite Depuis(Toile t) {
  Sprite s;
  s.hot_x = DL;
  s.hot_y = t.haut;
  s.c = std::move(t.c);
  return s;
}

}  // namespace

uint8_t Teinte(int rampe, int nuance) {
  // Ramp 0's shade is kept at 1 or more, so the result is never 0, which all three palettes below
  // keep as black. For example, Teinte(0, 0) gives 1 and Teinte(3, 20) gives 63.
  return static_cast<uint8_t>(std::clamp(rampe, 0, 15) * 16 + std::clamp(nuance, rampe == 0 ? 1 : 0, 15));
}

std::vector<uint8_t> Palette() {
  std::vector<uint8_t> out(1024, 0);
  // Entry 0 is left as zero black; the rest come from Couleur in blue, green, red order.
  for (int i = 1; i < 256; ++i) {
    const Rgb c = Couleur(i);
    out[4 * i] = static_cast<uint8_t>(c.b), out[4 * i + 1] = static_cast<uint8_t>(c.g), out[4 * i + 2] = static_cast<uint8_t>(c.r);
  }
  return out;
}

std::vector<uint16_t> Palette555() {
  std::vector<uint16_t> t(256, 0);
  for (int i = 1; i < 256; ++i) {
    const Rgb c = Couleur(i);
    t[i] = sprites::To555(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b));
  }
  return t;
}

std::vector<uint16_t> Palette555Sombre() {
  // Another state's land: dimmed and a little greyed.
  std::vector<uint16_t> t(256, 0);
  for (int i = 1; i < 256; ++i) {
    const Rgb c = Couleur(i);
    // Each channel becomes (2v + grey) / 3, scaled by 0.55. For example, the lightest ramp-0
    // colour (246, 246, 250) has grey 247, so its red becomes 739 × 55 / 300 = 135.
    const int g = (c.r + c.g + c.b) / 3;
    auto f = [g](int v) { return static_cast<uint8_t>((v * 2 + g) * 55 / 300); };
    t[i] = sprites::To555(f(c.r), f(c.g), f(c.b));
  }
  return t;
}

// Sprite numbers fall into consecutive blocks bounded by the ::iso constants. Each test assumes
// the blocks before it were ruled out, so the constants must rise in this order. Decor blocks hold
// 8 variants per ground kind, Banlieue 4 densities per science level, and Ville 8 sizes per
// science level. Numbers past the marker and before kDecor, or from kNbSprites up, give empty
// sprites.
Sprite Dessiner(int n) {
  using namespace ::iso;
  if (n < kRoute) return Depuis(Tuile(n - kSol));
  if (n < kRivage) return Depuis(Route(n - kRoute));
  if (n < kMarqueur) return Depuis(Rivage(n - kRivage));
  if (n == kMarqueur) return Depuis(Marqueur());
  if (n < kDecor) return Depuis(Toile(0));  // spare
  if (n < kBanlieue) return Depuis(Decor((n - kDecor) / 8, (n - kDecor) % 8));
  if (n < kVille) return Depuis(Banlieue((n - kBanlieue) % 4, (n - kBanlieue) / 4));
  if (n < kExplo) return Depuis(Ville((n - kVille) % 8, (n - kVille) / 8));
  if (n < kExploImages) return Depuis(Exploitation(n - kExplo, 0));
  if (n < kChantier) {
    // a is which animated series this frame belongs to. The loop finds the series whose
    // SerieAnimee equals a; the last match wins, and series 0 is used if none matches.
    const int a = (n - kExploImages) / kImagesExplo;
    int serie = 0;
    for (int s = 0; s < kNbSeries; ++s)
      if (SerieAnimee(s) == a) serie = s;
    return Depuis(Exploitation(serie, (n - kExploImages) % kImagesExplo));
  }
  // Building sites hold kImagesChantier frames per kind, starting with kind 1.
  if (n < kNbSprites) return Depuis(Chantier(1 + (n - kChantier) / kImagesChantier, (n - kChantier) % kImagesChantier));
  return Depuis(Toile(0));
}

const std::vector<Banque>& Banques() {
  using namespace ::iso;
  // Each bank has a file name, its first sprite number and its count. The ranges run end to end:
  // Isosol covers both tiles and roads, and Isorivage covers shores, the marker and the spares.
  // Built once, on first call.
  static const std::vector<Banque> b = {
      {"Isosol", kSol, kRivage - kSol},
      {"Isorivage", kRivage, kDecor - kRivage},
      {"Isodecor", kDecor, kBanlieue - kDecor},
      {"Isobanlieue", kBanlieue, kVille - kBanlieue},
      {"Isoville", kVille, kExplo - kVille},
      {"Isoexplo", kExplo, kExploImages - kExplo},
      {"Isoanim", kExploImages, kChantier - kExploImages},
      {"Isochantier", kChantier, kNbSprites - kChantier},
  };
  return b;
}

// --- the flat map's bank ---

Sprite Point(int n) {
  using namespace ::plat;
  // A disc of diameter d with its hot spot at the centre. Pixels within r - 1.2 take the inner
  // colour, and the rest of the disc takes the border colour. For d = 6, r = 3 and the inner
  // radius is 1.8.
  auto disque = [](int d, uint8_t dedans, uint8_t bord) {
    Sprite s{Canvas(d, d), d / 2, d / 2};
    const double r = d / 2.0;
    for (int y = 0; y < d; ++y)
      for (int x = 0; x < d; ++x) {
        const double dx = x + 0.5 - r, dy = y + 0.5 - r, d2 = dx * dx + dy * dy;
        if (d2 <= r * r) s.c.Set(x, y, d2 <= (r - 1.2) * (r - 1.2) ? dedans : bord);
      }
    return s;
  };
  const uint8_t noir = Teinte(kGris, 1), blanc = Teinte(kGris, 15);
  switch (n) {
    case kCapitalePays: {  // a gold star on a dark disc
      Sprite s = disque(15, noir, noir);
      for (int k = 0; k < 5; ++k) {
        // Five rays 72° apart, starting straight up, from the centre of the 15-pixel disc.
        const double a = -M_PI / 2 + k * 2 * M_PI / 5;
        for (double r = 0; r < 6.5; r += 0.5) s.c.Set(static_cast<int>(7.5 + std::cos(a) * r), static_cast<int>(7.5 + std::sin(a) * r), Teinte(kFeu, 14));
      }
      s.c.Box(6, 6, 3, 3, Teinte(kFeu, 15));
      return s;
    }
    case kCapitaleEtat: {  // a white square with a red heart
      Sprite s{Canvas(9, 9), 4, 4};
      s.c.Box(0, 0, 9, 9, noir);
      s.c.Box(1, 1, 7, 7, blanc);
      s.c.Box(3, 3, 3, 3, Teinte(kBrique, 10));
      return s;
    }
    case kVille:
      return disque(6, blanc, noir);
    case kRenovation: {
      Sprite s{Canvas(9, 9), 4, 4};
      for (int y = 0; y < 9; ++y)
        for (int x = 4 - y / 2; x <= 4 + y / 2; ++x) s.c.Set(x, y, y == 8 || x == 4 - y / 2 || x == 4 + y / 2 ? noir : Teinte(kFeu, 12));
      return s;
    }
    case kExploAncien: {
      Sprite s{Canvas(7, 7), 3, 3};
      for (int k = 0; k < 7; ++k) s.c.Set(k, k, Teinte(kGris, 9)), s.c.Set(6 - k, k, Teinte(kGris, 9));
      return s;
    }
    case kEnergie:
      return disque(8, Teinte(kFeu, 15), noir);
    case kRecyclage:
      return disque(9, Teinte(kHerbe, 12), Teinte(kForet, 4));
    case kExploNeuve: {
      Sprite s{Canvas(9, 9), 4, 4};
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
          if (std::abs(x - 4) + std::abs(y - 4) <= 4) s.c.Set(x, y, std::abs(x - 4) + std::abs(y - 4) == 4 ? noir : Teinte(kLagune, 14));
      return s;
    }
    case kGisement:
      // An inner colour of 0 is transparent, so only the ring shows.
      return disque(9, 0, Teinte(kViolet, 13));
    case kChantier: {
      Sprite s{Canvas(9, 9), 4, 4};
      s.c.Frame(0, 0, 9, 9, noir);
      s.c.Frame(1, 1, 7, 7, Teinte(kFeu, 12), 2);
      return s;
    }
    case kTache:  // the shape of a task marker (the colours come from the mode's table)
      return disque(25, Teinte(kGris, 15), Teinte(kGris, 15));
    default:
      break;
  }
  // Seven ramps repeat across the groups, and the shade rises by 2 every seven groups. For
  // example, group 9 gets kHerbe at shade 10.
  if (n >= kExploGroupe && n < kExploGroupe + ::iso::kNbSeries) {
    // Exploitation groups: a small square, coloured by the kind of work.
    static const int rampes[7] = {kRoche, kBois, kHerbe, kFeu, kBeton, kVerre, kViolet};
    Sprite s{Canvas(7, 7), 3, 3};
    s.c.Box(0, 0, 7, 7, noir);
    s.c.Box(1, 1, 5, 5, Teinte(rampes[(n - kExploGroupe) % 7], 8 + (n - kExploGroupe) / 7 * 2));
    return s;
  }
  // Any other number gets a small 5-pixel grey dot.
  return disque(5, Teinte(kGris, 12), noir);
}

}  // namespace art::iso
