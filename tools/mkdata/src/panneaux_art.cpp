// Art of the panels' sprite banks (panneaux_art.h).
#include "panneaux_art.h"

#include <algorithm>
#include <cmath>

#include "shell/codes_liaison.h"

namespace art::panneaux {

namespace {

// One palette entry in red, green, blue order; Palette() stores it the other way round.
struct Rgb {
  uint8_t r, g, b;
};

// The panels' colour set, entry by entry (CouleurPanneau).
constexpr Rgb kJeu[32] = {
    {0, 0, 0},       {255, 255, 255}, {196, 200, 214}, {40, 48, 68},    {60, 70, 96},    {238, 198, 92},
    {228, 230, 238}, {150, 160, 184}, {78, 88, 118},   {16, 18, 28},    {72, 138, 218},  {218, 66, 56},
    {238, 148, 44},  {82, 196, 98},   {246, 208, 62},  {64, 168, 218},  {122, 150, 92},  {255, 238, 160},
    {232, 226, 208}, {255, 206, 0},   {106, 118, 150}, {56, 64, 88},    {112, 180, 72},  {168, 118, 200},
    {92, 168, 200},  {178, 128, 80},  {226, 118, 148}, {214, 82, 70},   {72, 128, 218},  {92, 178, 92},
    {226, 186, 60},  {168, 100, 198},
};

// Entries 0-31 come from kJeu. Entries 32-63 are the same colours with 40 added to each channel,
// capped at 255: entry 5, {238, 198, 92}, gives entry 37 = {255, 238, 132}.
Rgb Entree(int i) {
  if (i < 32) return kJeu[i];
  if (i < 64) {
    const Rgb c = kJeu[i - 32];
    auto plus = [](uint8_t v) { return static_cast<uint8_t>(std::min(255, v + 40)); };
    return {plus(c.r), plus(c.g), plus(c.b)};
  }
  // Entries 64 and up are taken from the shared art::Palette(), read as blue, green, red in four
  // bytes per entry.
  const auto pal = art::Palette();
  return {pal[4 * i + 2], pal[4 * i + 1], pal[4 * i]};
}

// ---- drawing helpers ------------------------------------------------------------

void Disque(Canvas& c, double cx, double cy, double r, uint8_t col) {
  // Scans the square one pixel beyond the radius and keeps each pixel whose centre (x + 0.5, y +
  // 0.5) lies within r.
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= r * r) c.Set(x, y, col);
    }
}

// Keeps pixel centres whose distance d satisfies r - e <= d <= r. With r = 5 and e = 1, that is
// the band from 4 to 5.
void Anneau(Canvas& c, double cx, double cy, double r, double e, uint8_t col) {
  for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
    for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
      if (d <= r && d >= r - e) c.Set(x, y, col);
    }
}

void Trait(Canvas& c, double x0, double y0, double x1, double y1, double e, uint8_t col) {
  // The length is at least 1, so the division below never uses zero and a zero-length stroke still
  // stamps a disc.
  const double l = std::max(1.0, std::hypot(x1 - x0, y1 - y0));
  // Stamps a disc of diameter e every half pixel along the segment, so consecutive stamps overlap
  // and leave no gaps.
  for (double t = 0; t <= l; t += 0.5) {
    const double x = x0 + (x1 - x0) * t / l, y = y0 + (y1 - y0) * t / l;
    Disque(c, x, y, e / 2, col);
  }
}

// Filled polygon (even-odd, pixel centres).
void Polygone(Canvas& c, const std::vector<std::pair<double, double>>& p, uint8_t col) {
  // Fills only the rows 0 to c.h - 1; parts of the polygon outside that range are not drawn.
  for (int y = 0; y < c.h; ++y) {
    const double yc = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < p.size(); ++i) {
      auto [x0, y0] = p[i];
      auto [x1, y1] = p[(i + 1) % p.size()];
      // The half-open test counts a vertex shared by two edges only once and skips horizontal
      // edges, so y1 - y0 is never zero here.
      if ((y0 <= yc && y1 > yc) || (y1 <= yc && y0 > yc)) xs.push_back(x0 + (yc - y0) * (x1 - x0) / (y1 - y0));
    }
    std::sort(xs.begin(), xs.end());
    // Fills between sorted crossings in pairs, taking pixels whose centre lies in [xs[i],
    // xs[i+1]). Crossings 2.3 and 5.7 give x from ceil(1.8) = 2 up to ceil(5.2) = 6 exclusive,
    // that is pixels 2 to 5.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x < static_cast<int>(std::ceil(xs[i + 1] - 0.5)); ++x)
        c.Set(x, y, col);
  }
}

// A bevelled face: light on top and left when raised, dark when pressed.
void Bouton(Canvas& c, int x, int y, int w, int h, uint8_t face, bool enfonce) {
  c.Box(x, y, w, h, face);
  const uint8_t hg = enfonce ? COUL_BISEAU_SOMBRE : COUL_BISEAU_CLAIR;
  const uint8_t bd = enfonce ? COUL_BISEAU_CLAIR : COUL_BISEAU_SOMBRE;
  // The two loops take turns, so later writes win at the corners: the top-right corner ends in the
  // bottom-right colour and the bottom-left corner in the top-left colour.
  for (int i = 0; i < w; ++i) c.Set(x + i, y, hg), c.Set(x + i, y + h - 1, bd);
  for (int j = 0; j < h; ++j) c.Set(x, y + j, hg), c.Set(x + w - 1, y + j, bd);
}

// A 1 x 1 placeholder, used only to pad a bank up to a sprite number.
Canvas Vide() { return Canvas(1, 1, 0); }

// ---- slider set: sprites 0-10 of every bank that may hold a slider -------------------

void Fleche(Canvas& c, bool droite, bool enfonce) {
  Bouton(c, 0, 0, c.w, c.h, COUL_BOUTON, enfonce);
  // A pressed arrow moves one pixel right and down to match the sunken bevel. The half-size is
  // 0.28 of the shorter side: 3.36 for a 12 x 12 button.
  const double d = enfonce ? 1 : 0, cx = c.w / 2.0 + d, cy = c.h / 2.0 + d, r = std::min(c.w, c.h) * 0.28;
  if (droite) Polygone(c, {{cx - r * 0.7, cy - r}, {cx + r, cy}, {cx - r * 0.7, cy + r}}, COUL_TEXTE);
  else Polygone(c, {{cx + r * 0.7, cy - r}, {cx - r, cy}, {cx + r * 0.7, cy + r}}, COUL_TEXTE);
}

Canvas Pouce(int w, int h) {
  Canvas c(w, h);
  // Adding 32 picks the lightened copy of the colour (entries 32-63 of Entree).
  Bouton(c, 0, 0, w, h, COUL_FOND_CLAIR + 32, false);
  for (int j = 2; j < h - 2; ++j) c.Set(w / 2, j, COUL_BISEAU_SOMBRE);
  return c;
}

// Always pushes 11 sprites. 0-3 are the large arrows (left raised, left pressed, right raised,
// right pressed), 4 is the large thumb, 5-8 are the small arrows in the same order, 9 is the small
// thumb and 10 is a plain button. Banks that call this first get these numbers.
void JeuCurseur(std::vector<Canvas>& s) {
  for (int i = 0; i < 4; ++i) {
    Canvas c(12, 12);
    Fleche(c, i >= 2, i % 2 == 1);
    s.push_back(c);
  }
  s.push_back(Pouce(7, 12));
  for (int i = 0; i < 4; ++i) {
    Canvas c(9, 8);
    Fleche(c, i >= 2, i % 2 == 1);
    s.push_back(c);
  }
  s.push_back(Pouce(5, 8));
  Canvas b(12, 12);
  Bouton(b, 0, 0, 12, 12, COUL_BOUTON, false);
  s.push_back(b);
}

// Only grows the list; a bank already at n or more sprites is left as it is.
void Completer(std::vector<Canvas>& s, size_t n) {
  while (s.size() < n) s.push_back(Vide());
}

// ---- pictograms ----------------------------------------------------------------------
// Each draws into a square of side t at (x, y); `gris` draws it muted.

void Globe(Canvas& c, double x, double y, double t, double phase, bool gris) {
  // The radius is half the side less half a pixel, so the outline ring stays inside the t-square.
  const double cx = x + t / 2, cy = y + t / 2, r = t / 2 - 0.5;
  Disque(c, cx, cy, r, gris ? COUL_GRILLE : COUL_EAU);
  // Land: three blobs that turn with the phase (they pass behind the edge).
  const double blobs[3][3] = {{0.0, -0.3, 0.35}, {2.1, 0.25, 0.3}, {4.0, 0.05, 0.4}};
  // Each blob holds an angle, a vertical offset and a size, both as fractions of r. A blob is
  // skipped once cos(a) < -0.2 and shrinks as cos(a) falls: at a = pi/2 it is half size, placed
  // 0.6 r from the centre.
  for (const auto& b : blobs) {
    const double a = b[0] + phase, sx = std::sin(a);
    if (std::cos(a) < -0.2) continue;
    Disque(c, cx + sx * r * 0.6, cy + b[1] * r, b[2] * r * (0.5 + 0.5 * std::cos(a)),
           gris ? COUL_TEXTE_PALE : COUL_AGRICULTURE);
  }
  Anneau(c, cx, cy, r, 1.0, gris ? COUL_TEXTE_PALE : COUL_BLANC);
  // Meridians are rings of radius |sin(phase + k * 1.047)| * r, about 60 degrees apart. Any ring
  // of 1 pixel or less is skipped.
  for (int k = 0; k < 3; ++k) {
    const double a = phase + k * 1.047;
    const double e = std::fabs(std::sin(a)) * r;
    if (e > 1) Anneau(c, cx, cy, e, 0.6, gris ? COUL_TEXTE_PALE : COUL_EAU + 32);
  }
  Trait(c, cx - r + 1, cy, cx + r - 1, cy, 0.6, gris ? COUL_TEXTE_PALE : COUL_EAU + 32);
}

void Drapeau(Canvas& c, double x, double y, double t, uint8_t col) {
  Trait(c, x + t * 0.2, y + t * 0.1, x + t * 0.2, y + t * 0.95, std::max(1.0, t / 12), COUL_TEXTE_PALE);
  Polygone(c, {{x + t * 0.25, y + t * 0.12}, {x + t * 0.9, y + t * 0.18}, {x + t * 0.85, y + t * 0.55},
               {x + t * 0.25, y + t * 0.5}},
           col);
  Trait(c, x + t * 0.3, y + t * 0.32, x + t * 0.85, y + t * 0.36, std::max(1.0, t / 14), COUL_BLANC);
}

void Batiment(Canvas& c, double x, double y, double t, uint8_t col) {
  // Draws the roof first, then the wall over its base, then three upright strokes in COUL_FOND.
  Polygone(c, {{x + t * 0.1, y + t * 0.4}, {x + t * 0.5, y + t * 0.1}, {x + t * 0.9, y + t * 0.4}}, col);
  c.Box(static_cast<int>(x + t * 0.18), static_cast<int>(y + t * 0.4), static_cast<int>(t * 0.64),
        static_cast<int>(t * 0.5), COUL_TEXTE_PALE);
  for (int k = 0; k < 3; ++k)
    c.Box(static_cast<int>(x + t * (0.25 + 0.2 * k)), static_cast<int>(y + t * 0.48), std::max(1, static_cast<int>(t * 0.08)),
          static_cast<int>(t * 0.36), COUL_FOND);
}

void Loupe(Canvas& c, double x, double y, double t, uint8_t col) {
  // Minimum widths of 1.5 and 2 keep the ring and handle visible at small sizes.
  Anneau(c, x + t * 0.42, y + t * 0.42, t * 0.3, std::max(1.5, t / 10), col);
  Trait(c, x + t * 0.63, y + t * 0.63, x + t * 0.9, y + t * 0.9, std::max(2.0, t / 7), col);
}

void Pieces(Canvas& c, double x, double y, double t, uint8_t col) {
  // Draws three coins from the bottom up, each outlined, so each coin covers the top of the one
  // below.
  for (int k = 0; k < 3; ++k) {
    const double yy = y + t * (0.75 - 0.2 * k);
    Disque(c, x + t * 0.45, yy, t * 0.3, col);
    Anneau(c, x + t * 0.45, yy, t * 0.3, 1, COUL_BISEAU_SOMBRE);
  }
}

void Flacon(Canvas& c, double x, double y, double t, uint8_t col) {
  c.Box(static_cast<int>(x + t * 0.4), static_cast<int>(y + t * 0.08), static_cast<int>(t * 0.2), static_cast<int>(t * 0.35),
        COUL_TEXTE_PALE);
  Polygone(c, {{x + t * 0.4, y + t * 0.4}, {x + t * 0.6, y + t * 0.4}, {x + t * 0.88, y + t * 0.9}, {x + t * 0.12, y + t * 0.9}},
           COUL_TEXTE_PALE);
  Polygone(c, {{x + t * 0.27, y + t * 0.65}, {x + t * 0.73, y + t * 0.65}, {x + t * 0.84, y + t * 0.87}, {x + t * 0.16, y + t * 0.87}},
           col);
}

void Arbre(Canvas& c, double x, double y, double t, uint8_t col) {
  // Draws the trunk first so that the three discs of the crown cover its top.
  c.Box(static_cast<int>(x + t * 0.44), static_cast<int>(y + t * 0.55), std::max(2, static_cast<int>(t * 0.12)),
        static_cast<int>(t * 0.38), COUL_RESSOURCES);
  Disque(c, x + t * 0.5, y + t * 0.38, t * 0.3, col);
  Disque(c, x + t * 0.35, y + t * 0.5, t * 0.18, col);
  Disque(c, x + t * 0.65, y + t * 0.5, t * 0.18, col);
}

void Balance(Canvas& c, double x, double y, double t, uint8_t col) {
  // Draws the upright, the beam and the base, then for each pan two cords and a triangular dish
  // below the beam's ends.
  Trait(c, x + t * 0.5, y + t * 0.1, x + t * 0.5, y + t * 0.85, std::max(1.5, t / 12), col);
  Trait(c, x + t * 0.15, y + t * 0.25, x + t * 0.85, y + t * 0.25, std::max(1.5, t / 12), col);
  Trait(c, x + t * 0.3, y + t * 0.88, x + t * 0.7, y + t * 0.88, std::max(1.5, t / 10), col);
  for (double px : {0.2, 0.8}) {
    Trait(c, x + t * px, y + t * 0.25, x + t * (px - 0.12), y + t * 0.55, 1, col);
    Trait(c, x + t * px, y + t * 0.25, x + t * (px + 0.12), y + t * 0.55, 1, col);
    Polygone(c, {{x + t * (px - 0.16), y + t * 0.55}, {x + t * (px + 0.16), y + t * 0.55}, {x + t * px, y + t * 0.68}}, col);
  }
}

void Grue(Canvas& c, double x, double y, double t, uint8_t col) {
  Trait(c, x + t * 0.3, y + t * 0.92, x + t * 0.3, y + t * 0.12, std::max(2.0, t / 9), col);
  Trait(c, x + t * 0.1, y + t * 0.15, x + t * 0.92, y + t * 0.15, std::max(2.0, t / 10), col);
  Trait(c, x + t * 0.8, y + t * 0.15, x + t * 0.8, y + t * 0.5, 1, COUL_TEXTE_PALE);
  c.Box(static_cast<int>(x + t * 0.72), static_cast<int>(y + t * 0.5), static_cast<int>(t * 0.16), static_cast<int>(t * 0.12),
        COUL_TEXTE_PALE);
  c.Box(static_cast<int>(x + t * 0.12), static_cast<int>(y + t * 0.86), static_cast<int>(t * 0.36), static_cast<int>(t * 0.08),
        COUL_TEXTE_PALE);
}

void Personnes(Canvas& c, double x, double y, double t, uint8_t col, uint8_t col2) {
  Disque(c, x + t * 0.66, y + t * 0.3, t * 0.14, col2);
  Polygone(c, {{x + t * 0.44, y + t * 0.9}, {x + t * 0.5, y + t * 0.5}, {x + t * 0.82, y + t * 0.5}, {x + t * 0.9, y + t * 0.9}},
           col2);
  Disque(c, x + t * 0.36, y + t * 0.36, t * 0.15, col);
  Polygone(c, {{x + t * 0.1, y + t * 0.95}, {x + t * 0.18, y + t * 0.56}, {x + t * 0.54, y + t * 0.56}, {x + t * 0.62, y + t * 0.95}},
           col);
}

void Colonne(Canvas& c, double x, double y, double t, uint8_t col) {
  Polygone(c, {{x + t * 0.1, y + t * 0.3}, {x + t * 0.5, y + t * 0.08}, {x + t * 0.9, y + t * 0.3}}, col);
  for (int k = 0; k < 4; ++k)
    c.Box(static_cast<int>(x + t * (0.17 + 0.19 * k)), static_cast<int>(y + t * 0.34), std::max(2, static_cast<int>(t * 0.1)),
          static_cast<int>(t * 0.46), col);
  c.Box(static_cast<int>(x + t * 0.08), static_cast<int>(y + t * 0.82), static_cast<int>(t * 0.84), std::max(2, static_cast<int>(t * 0.1)),
        col);
}

void Engrenage(Canvas& c, double x, double y, double t, uint8_t col) {
  const double cx = x + t / 2, cy = y + t / 2;
  // Draws eight teeth as strokes every 45 degrees. The body disc is painted over their inner ends,
  // then a hole in COUL_FOND.
  for (int k = 0; k < 8; ++k) {
    const double a = k * 3.14159 / 4;
    Trait(c, cx, cy, cx + std::cos(a) * t * 0.44, cy + std::sin(a) * t * 0.44, std::max(2.0, t / 7), col);
  }
  Disque(c, cx, cy, t * 0.32, col);
  Disque(c, cx, cy, t * 0.12, COUL_FOND);
}

void Urne(Canvas& c, double x, double y, double t, uint8_t col) {
  // Draws the box, a dark slot along its top edge, then a white ballot partly above it.
  c.Box(static_cast<int>(x + t * 0.15), static_cast<int>(y + t * 0.45), static_cast<int>(t * 0.7), static_cast<int>(t * 0.45), col);
  c.Box(static_cast<int>(x + t * 0.3), static_cast<int>(y + t * 0.45), static_cast<int>(t * 0.4), std::max(1, static_cast<int>(t * 0.06)),
        COUL_BISEAU_SOMBRE);
  Polygone(c, {{x + t * 0.35, y + t * 0.1}, {x + t * 0.68, y + t * 0.16}, {x + t * 0.62, y + t * 0.47}, {x + t * 0.3, y + t * 0.42}},
           COUL_BLANC);
}

void Film(Canvas& c, double x, double y, double t, uint8_t col) {
  // Four holes each along the top and bottom of the frame, with a picture band in COUL_EAU between
  // them.
  c.Box(static_cast<int>(x + t * 0.1), static_cast<int>(y + t * 0.2), static_cast<int>(t * 0.8), static_cast<int>(t * 0.6), col);
  for (int k = 0; k < 4; ++k) {
    c.Box(static_cast<int>(x + t * (0.16 + 0.2 * k)), static_cast<int>(y + t * 0.24), std::max(1, static_cast<int>(t * 0.08)),
          std::max(1, static_cast<int>(t * 0.08)), COUL_FOND);
    c.Box(static_cast<int>(x + t * (0.16 + 0.2 * k)), static_cast<int>(y + t * 0.68), std::max(1, static_cast<int>(t * 0.08)),
          std::max(1, static_cast<int>(t * 0.08)), COUL_FOND);
  }
  c.Box(static_cast<int>(x + t * 0.2), static_cast<int>(y + t * 0.36), static_cast<int>(t * 0.6), static_cast<int>(t * 0.28),
        COUL_EAU);
}

void Sceau(Canvas& c, double x, double y, double t, uint8_t col) {
  // The ribbons come first so that the seal's disc covers their upper ends.
  Polygone(c, {{x + t * 0.3, y + t * 0.55}, {x + t * 0.45, y + t * 0.55}, {x + t * 0.38, y + t * 0.98}}, COUL_NEGATIF);
  Polygone(c, {{x + t * 0.55, y + t * 0.55}, {x + t * 0.7, y + t * 0.55}, {x + t * 0.62, y + t * 0.98}}, COUL_NEGATIF);
  Disque(c, x + t * 0.5, y + t * 0.42, t * 0.36, col);
  Anneau(c, x + t * 0.5, y + t * 0.42, t * 0.28, 1, COUL_BISEAU_SOMBRE);
}

void Traite(Canvas& c, double x, double y, double t, uint8_t col) {
  // Draws a page with four ruled lines and a round seal at its lower right.
  c.Box(static_cast<int>(x + t * 0.12), static_cast<int>(y + t * 0.1), static_cast<int>(t * 0.6), static_cast<int>(t * 0.75),
        COUL_TEXTE_BOUTON);
  for (int k = 0; k < 4; ++k)
    c.Box(static_cast<int>(x + t * 0.2), static_cast<int>(y + t * (0.2 + 0.12 * k)), static_cast<int>(t * 0.44), 1, COUL_GRILLE);
  Disque(c, x + t * 0.7, y + t * 0.72, t * 0.2, col);
}

// ---- banks ----------------------------------------------------------------------------

// Tabs of the zoom and theme bars: sprite b normal, b + 1 chosen.  Flat:
// the game frames each tab, raised or sunken.
void Onglets(std::vector<Canvas>& s, const int (&bases)[4], int w, int h,
             void (*icone)(Canvas&, int k, double x, double y, double t)) {
  // Padding to 13 first lets the tabs be assigned by number. The highest slot written is bases[k]
  // + 1 = 11, so sprites 0 and 12 stay placeholders.
  Completer(s, 13);
  for (int k = 0; k < 4; ++k)
    for (int e = 0; e < 2; ++e) {
      Canvas c(w, h);
      const bool choisi = e == 1;
      c.Box(0, 0, w, h, choisi ? COUL_FOND : COUL_BOUTON);
      if (choisi) c.Box(2, h - 3, w - 4, 2, COUL_SELECTION);
      // The icon side is the tab height less 6: 20 for the 26-high zoom tabs and 11 for the
      // 17-high theme tabs. A chosen tab also moves its icon one pixel down and right.
      const double t = h - 6;
      icone(c, k, 3 + (choisi ? 1 : 0), 3 + (choisi ? 1 : 0), t);
      s[bases[k] + e] = c;
    }
}

void IconeNiveau(Canvas& c, int k, double x, double y, double t) {
  switch (k) {
    case 0: Globe(c, x, y, t, 0.6, false); break;
    case 1: Drapeau(c, x, y, t, COUL_PAYS0 + 1); break;
    case 2: Batiment(c, x, y, t, COUL_NEGATIF); break;
    // Any k other than 0, 1 or 2 draws the magnifier.
    default: Loupe(c, x, y, t, COUL_TEXTE); break;
  }
}

void IconeTheme(Canvas& c, int k, double x, double y, double t) {
  switch (k) {
    case 0: Pieces(c, x, y, t, COUL_TITRE); break;
    case 1: Arbre(c, x, y, t, COUL_AGRICULTURE); break;
    case 2: Personnes(c, x, y, t, COUL_SOCIAL, COUL_TEXTE_PALE); break;
    default: Flacon(c, x, y, t, COUL_EAU); break;
  }
}

void IconeInfo(Canvas& c, int k, double x, double y, double t) {
  switch (k) {
    case 0: Traite(c, x, y, t, COUL_SELECTION); break;
    case 1: Pieces(c, x, y, t, COUL_TITRE); break;
    case 2: Flacon(c, x, y, t, COUL_EAU); break;
    case 3: Arbre(c, x, y, t, COUL_AGRICULTURE); break;
    case 4: Balance(c, x, y, t, COUL_TITRE); break;
    case 5: Grue(c, x, y, t, COUL_ALERTE); break;
    case 6: Personnes(c, x, y, t, COUL_SOCIAL, COUL_TEXTE_PALE); break;
    case 7: Colonne(c, x, y, t, COUL_TEXTE_BOUTON); break;
    case 8: Film(c, x, y, t, COUL_TEXTE_PALE); break;
    case 9: Urne(c, x, y, t, COUL_PAYS0 + 1); break;
    // Any k from 10 up draws the gear; BanqueInfo uses 10 for the options button.
    default: Engrenage(c, x, y, t, COUL_TEXTE_PALE); break;
  }
}

std::vector<Canvas> BanqueZoom() {
  std::vector<Canvas> s;
  // Tab k is stored at bases[k] and bases[k] + 1. Here the second tab, the flag, lands on sprites
  // 10 and 11.
  const int bases[4] = {1, 10, 7, 4};
  Onglets(s, bases, 92, 26, IconeNiveau);
  return s;
}

std::vector<Canvas> BanqueTheme() {
  std::vector<Canvas> s;
  // In order here: the four tabs take sprites 1-2, 4-5, 7-8 and 10-11.
  const int bases[4] = {1, 4, 7, 10};
  Onglets(s, bases, 130, 17, IconeTheme);
  return s;
}

// The requests' gauge: the mercury's height and the tube's bottom row.
constexpr int kHautMercure = 102;
// The glass covers rows 0 to kBasTube inclusive, and the bulb's centre sits three rows lower.
constexpr int kBasTube = 104;

std::vector<Canvas> BanqueThermometre() {
  std::vector<Canvas> s;
  // Sprites 0-3: 0 and 1 point down (raised, pressed) in COUL_NEGATIF, 2 and 3 point up in
  // COUL_POSITIF.
  for (int i = 0; i < 4; ++i) {
    Canvas c(26, 14);
    const bool enfonce = i % 2 == 1;
    Bouton(c, 0, 0, 26, 14, COUL_BOUTON, enfonce);
    const double d = enfonce ? 1 : 0;
    if (i < 2) Polygone(c, {{7 + d, 4 + d}, {19 + d, 4 + d}, {13 + d, 10 + d}}, COUL_NEGATIF);
    else Polygone(c, {{7 + d, 10 + d}, {19 + d, 10 + d}, {13 + d, 4 + d}}, COUL_POSITIF);
    s.push_back(c);
  }
  // Sprites 4-11 are placeholders.
  Completer(s, 12);
  // 12: the mercury, 13: the glass tube and its bulb, drawn at the same
  // place.  Both stand on their hot spot at the bottom of the tube, so that
  // the gauge's fill counts up from there whatever the panel's scale.  The
  // fill rises 768 x 53 / 24000 pixels a request on the game's screen: the
  // tube holds the 60 requests of a full pile, a mark every ten.
  Canvas m(16, kHautMercure);
  // Columns 4-11 form the mercury's body; column 5 is repainted in the lightened shade as a
  // highlight.
  m.Box(4, 0, 8, kHautMercure, COUL_NEGATIF);
  m.Box(5, 0, 1, kHautMercure, COUL_NEGATIF + 32);
  s.push_back(m);
  Canvas t(16, kBasTube + 11);
  t.Box(3, 0, 10, kBasTube + 1, COUL_FOND_CLAIR);
  t.Frame(3, 0, 10, kBasTube + 1, COUL_BISEAU_CLAIR);
  // The bulb has radius 7.5 centred at row 107, so it reaches row 114.5, inside the canvas's 115
  // rows.
  Disque(t, 8, kBasTube + 3, 7.5, COUL_BISEAU_CLAIR);
  Disque(t, 8, kBasTube + 3, 6, COUL_NEGATIF);
  // 10 x 768 x 53 / 24000 = 16.96 pixels. Sixty requests take 101.76 pixels, which is about the
  // 102 rows of kHautMercure.
  const double dix = 10 * 768.0 * 53 / 24000;  // ten requests' height
  // The five marks land at rows 104 - 17 = 87, then 70, 53, 36 and 19, at columns 12-14.
  for (int k = 1; k < 6; ++k) t.Box(12, kBasTube - static_cast<int>(std::lround(k * dix)), 3, 1, COUL_TEXTE_PALE);
  s.push_back(t);
  return s;
}

std::vector<Canvas> BanqueInfo() {
  std::vector<Canvas> s;
  Completer(s, 8);
  // Information button k in state e is sprite 8 + 3k + e. State 0 is normal, 1 is open and 2 is
  // greyed, so the ten buttons fill 8-37.
  for (int k = 0; k < 10; ++k)
    for (int e = 0; e < 3; ++e) {
      Canvas c(40, 30);
      if (e == 2) {
        // Greyed: flat on the panel, a dotted outline, the icon's silhouette
        // a shade above the background.
        c.Box(0, 0, 40, 30, COUL_FOND);
        for (int i = 0; i < 40; i += 2) c.Set(i, 0, COUL_GRILLE), c.Set(i, 29, COUL_GRILLE);
        for (int j = 0; j < 30; j += 2) c.Set(0, j, COUL_GRILLE), c.Set(39, j, COUL_GRILLE);
        Canvas icone(40, 30);
        IconeInfo(icone, k, 9, 3, 23);
        // The icon is drawn on its own canvas, and each non-zero pixel it holds becomes
        // COUL_GRILLE in the greyed sprite. This gives a one-colour silhouette whatever colours
        // the icon uses.
        for (size_t i = 0; i < icone.px.size(); ++i)
          if (icone.px[i]) c.px[i] = COUL_GRILLE;
      } else {
        // Flat: the game frames the button, sunken while its window is open.
        c.Box(0, 0, 40, 30, e == 1 ? COUL_FOND_CLAIR : COUL_BOUTON);
        if (e == 1) c.Frame(0, 0, 40, 30, COUL_SELECTION);
        IconeInfo(c, k, 9 + (e == 1), 3 + (e == 1), 23);
      }
      s.push_back(c);
    }
  // The list already holds 38 sprites here, so this adds nothing; sprite 38 follows straight on.
  Completer(s, 38);
  Canvas a(40, 30);  // 38: the options and saved games
  Bouton(a, 0, 0, 40, 30, COUL_BOUTON, false);
  IconeInfo(a, 10, 9, 3, 23);
  s.push_back(a);
  // Adds placeholder 39 so that the globe frames start at 40.
  Completer(s, 40);
  for (int f = 0; f < 22; ++f) {  // 40-61: the turning globe
    Canvas g(44, 44);
    // The phase steps by 2 pi / 22, so the 22 frames make one full turn.
    Globe(g, 0, 0, 44, f * 2 * 3.14159265 / 22, false);
    s.push_back(g);
  }
  return s;
}

std::vector<Canvas> BanqueStatistique() {
  std::vector<Canvas> s;
  JeuCurseur(s);
  // Sprites 11 and 12 are placeholders.
  Completer(s, 13);
  const uint8_t lumieres[3] = {COUL_POSITIF, COUL_NEGATIF, COUL_ALERTE};  // 13 ahead, 14 behind, 15 on plan
  for (uint8_t l : lumieres) {
    Canvas c(10, 10);
    Disque(c, 5, 5, 4.5, COUL_BISEAU_SOMBRE);
    Disque(c, 5, 5, 3.5, l);
    // The small highlight up and to the left uses the lightened copy of the light's colour (l +
    // 32).
    Disque(c, 4, 4, 1.2, static_cast<uint8_t>(l + 32));
    s.push_back(c);
  }
  for (int p = 0; p < 5; ++p) {  // 16-20: the countries' shields
    Canvas c(16, 16);
    // Shield p is filled with COUL_PAYS0 + p, for p from 0 to 4.
    Polygone(c, {{1, 1}, {15, 1}, {15, 8}, {8, 15}, {1, 8}}, static_cast<uint8_t>(COUL_PAYS0 + p));
    Trait(c, 1, 1, 15, 1, 1, COUL_BISEAU_CLAIR);
    Disque(c, 8, 6.5, 2.5, COUL_BLANC);
    s.push_back(c);
  }
  for (int k = 0; k < 2; ++k) {  // 21 back, 22 next
    Canvas c(16, 14);
    Fleche(c, k == 1, false);
    s.push_back(c);
  }
  return s;
}

std::vector<Canvas> BanqueJournal() {
  std::vector<Canvas> s;
  JeuCurseur(s);
  Canvas titre(120, 18);  // 11: the telex strip
  titre.Box(0, 0, 120, 18, COUL_TEXTE_BOUTON);
  titre.Frame(0, 0, 120, 18, COUL_BISEAU_SOMBRE);
  // Twelve holes 10 pixels apart along the top and bottom edges, from x = 4 to x = 114.
  for (int k = 0; k < 12; ++k) titre.Box(4 + k * 10, 2, 2, 2, COUL_GRILLE);
  for (int k = 0; k < 12; ++k) titre.Box(4 + k * 10, 14, 2, 2, COUL_GRILLE);
  s.push_back(titre);
  return s;
}

// An empty large-works place, drawn dashed.
Canvas PlaceVide(int t) {
  Canvas c(t, t);
  // Draws 2-pixel dashes every 4 pixels along all four edges; for t = 34 they start at 0, 4, ...
  // 32.
  for (int i = 0; i < t; i += 4) {
    c.Box(i, 0, 2, 1, COUL_TEXTE_PALE), c.Box(i, t - 1, 2, 1, COUL_TEXTE_PALE);
    c.Box(0, i, 1, 2, COUL_TEXTE_PALE), c.Box(t - 1, i, 1, 2, COUL_TEXTE_PALE);
  }
  return c;
}

std::vector<Canvas> BanqueTransparence() {
  std::vector<Canvas> s;
  JeuCurseur(s);
  for (int k = 0; k < 2; ++k) {  // 11 not made, 12 made
    Canvas c(22, 24);
    Sceau(c, 0, 0, 22, k ? COUL_SELECTION : COUL_GRILLE + 32);
    s.push_back(c);
  }
  // Adds placeholders 13-14 before the empty place at 15. The next padding fills 16-23.
  Completer(s, 15);
  s.push_back(PlaceVide(34));  // 15
  Completer(s, 24);
  for (int k = 0; k < 2; ++k) {  // 24 off, 25 on
    Canvas c(30, 14);
    Bouton(c, 0, 0, 30, 14, k ? COUL_POSITIF : COUL_FOND_CLAIR, true);
    // The knob is 13 wide and sits at x = 1 when off and x = 16 when on, so it ends at column 28
    // inside the 30-wide track.
    Bouton(c, k ? 16 : 1, 1, 13, 12, COUL_BOUTON, false);
    s.push_back(c);
  }
  // 26-32 the advisers' heads, one a face (the person's ethnic group, 26-31;
  // 32 spare), 33-39 the same pressed.
  const uint8_t peaux[7] = {COUL_TEXTE_BOUTON, COUL_RESSOURCES + 32, COUL_RESSOURCES, COUL_TITRE + 32,
                            COUL_TEXTE_BOUTON, COUL_RESSOURCES, COUL_TITRE + 32};
  const uint8_t cheveux[7] = {COUL_BISEAU_SOMBRE, COUL_RESSOURCES, COUL_TEXTE_PALE, COUL_BISEAU_SOMBRE,
                              COUL_TITRE, COUL_BISEAU_SOMBRE, COUL_GRILLE};
  const uint8_t habits[7] = {COUL_PAYS0 + 1, COUL_GRILLE, COUL_PAYS0, COUL_INDUSTRIE, COUL_BOUTON, COUL_PAYS0 + 2,
                             COUL_FOND_CLAIR};
  // The outer loop is the state, so heads 0-6 fill 26-32 raised and 33-39 pressed. Each head takes
  // the k-th entry of the three colour tables.
  for (int e = 0; e < 2; ++e)
    for (int k = 0; k < 7; ++k) {
      Canvas c(36, 40);
      Bouton(c, 0, 0, 36, 40, e ? COUL_FOND : COUL_FOND_CLAIR, e == 1);
      Polygone(c, {{5, 39}, {9, 28}, {27, 28}, {31, 39}}, habits[k]);
      Disque(c, 18, 17, 8, peaux[k]);
      Polygone(c, {{10, 15}, {12, 8}, {18, 6}, {25, 8}, {26, 15}, {22, 11}, {14, 11}}, cheveux[k]);
      c.Set(15, 17, COUL_BISEAU_SOMBRE), c.Set(21, 17, COUL_BISEAU_SOMBRE);
      if (e) c.Frame(1, 1, 34, 38, COUL_SELECTION);
      s.push_back(c);
    }
  // Adds placeholder 40.
  Completer(s, 41);
  for (int k = 0; k < 3; ++k) {  // 41 hidden, 42 normal, 43 important
    Canvas c(14, 14);
    Bouton(c, 0, 0, 14, 14, COUL_BOUTON, false);
    if (k == 0) Trait(c, 3, 3, 11, 11, 2, COUL_NEGATIF), Trait(c, 11, 3, 3, 11, 2, COUL_NEGATIF);
    if (k == 1) Disque(c, 7, 7, 3, COUL_TEXTE);
    if (k == 2)
      Polygone(c, {{7, 1.5}, {8.6, 5.5}, {12.8, 5.6}, {9.5, 8.2}, {10.7, 12.4}, {7, 10}, {3.3, 12.4}, {4.5, 8.2},
                   {1.2, 5.6}, {5.4, 5.5}},
               COUL_SELECTION);
    s.push_back(c);
  }
  return s;
}

// Icon of invention k (0-47): a colour by its sector and one of eight marks.
void IconeInvention(Canvas& c, int k, int etat) {
  const uint8_t secteurs[6] = {COUL_AGRICULTURE, COUL_INDUSTRIE, COUL_ENERGIE, COUL_SERVICES, COUL_EAU, COUL_SOCIAL};
  // In state 0 the mark is muted; otherwise its colour is the sector k % 6. For k = 13 that is
  // COUL_INDUSTRIE, with mark 13 / 6 = 2, the tree.
  const uint8_t col = etat == 0 ? static_cast<uint8_t>(COUL_GRILLE + 32) : secteurs[k % 6];
  Bouton(c, 0, 0, c.w, c.h, etat == 0 ? COUL_FOND : COUL_BOUTON, false);
  // The pictogram fills the button less a 4-pixel margin on each side: 22 for a 30-wide button.
  const double t = c.w - 8;
  // k / 6 runs from 0 to 7 for k below 48, so each of the eight marks is reached.
  switch (k / 6) {
    case 0: Flacon(c, 4, 4, t, col); break;
    case 1: Engrenage(c, 4, 4, t, col); break;
    case 2: Arbre(c, 4, 4, t, col); break;
    case 3: Batiment(c, 4, 4, t, col); break;
    case 4: Globe(c, 4, 4, t, k * 0.7, etat == 0); break;
    case 5: Balance(c, 4, 4, t, col); break;
    case 6: Grue(c, 4, 4, t, col); break;
    default: Personnes(c, 4, 4, t, col, COUL_TEXTE_PALE); break;
  }
  // The check's disc is centred 7 pixels from the bottom-right corner, inside the 4-pixel margin
  // band.
  if (etat == 2) {  // applied: a green check
    Disque(c, c.w - 7, c.h - 7, 5, COUL_POSITIF);
    Trait(c, c.w - 10, c.h - 7, c.w - 8, c.h - 5, 1.4, COUL_BLANC);
    Trait(c, c.w - 8, c.h - 5, c.w - 4.5, c.h - 10, 1.4, COUL_BLANC);
  }
}

std::vector<Canvas> BanqueInventions() {
  std::vector<Canvas> s;
  JeuCurseur(s);
  // Sprites 11-14 are placeholders.
  Completer(s, 15);
  for (int k = 0; k < 48; ++k) {  // 15-62 found
    Canvas c(30, 30);
    IconeInvention(c, k, 1);
    s.push_back(c);
  }
  for (int k = 0; k < 48; ++k) {  // 63-110 applied
    Canvas c(30, 30);
    IconeInvention(c, k, 2);
    s.push_back(c);
  }
  // p is not used in the drawing, so the four pairs are identical: 111 + 2p is the plain flask and
  // 112 + 2p the ringed one.
  for (int p = 0; p < 4; ++p)
    for (int e = 0; e < 2; ++e) {  // 111-118: not yet researched, under research
      Canvas c(30, 30);
      Bouton(c, 0, 0, 30, 30, COUL_FOND, false);
      Flacon(c, 4, 4, 22, e ? COUL_ALERTE : COUL_GRILLE + 32);
      if (e) Anneau(c, 15, 15, 13, 1.5, COUL_ALERTE);
      s.push_back(c);
    }
  return s;
}

// Exploitation banks: 15 an empty large-works place, 16-43 the 28 series,
// each in its category's colour.
std::vector<Canvas> BanqueExploitations(uint8_t couleur, int dessin) {
  std::vector<Canvas> s;
  JeuCurseur(s);
  // Sprites 11-14 are placeholders before the empty place at 15.
  Completer(s, 15);
  s.push_back(PlaceVide(34));
  for (int k = 0; k < 28; ++k) {
    Canvas c(34, 34);
    Bouton(c, 0, 0, 34, 34, COUL_BOUTON, false);
    const double t = 24;
    // dessin moves the starting pictogram, so each bank's series begins differently. For
    // prodnrj1.hif (dessin 3), series 0 is the gear and series 4 is the building.
    switch ((k + dessin) % 7) {
      case 0: Batiment(c, 5, 5, t, couleur); break;
      case 1: Arbre(c, 5, 5, t, couleur); break;
      case 2: Grue(c, 5, 5, t, couleur); break;
      case 3: Engrenage(c, 5, 5, t, couleur); break;
      case 4: Flacon(c, 5, 5, t, couleur); break;
      case 5: Pieces(c, 5, 5, t, couleur); break;
      default: Colonne(c, 5, 5, t, couleur); break;
    }
    // The series number as dots along the bottom: one to four.
    for (int d = 0; d <= k % 4; ++d) c.Box(6 + d * 4, 29, 2, 2, COUL_TEXTE);
    s.push_back(c);
  }
  return s;
}

std::vector<Canvas> BanqueSimple() {
  std::vector<Canvas> s;
  // Holds only the 11 slider sprites.
  JeuCurseur(s);
  return s;
}

}  // namespace

std::vector<uint8_t> Palette() {
  // 256 entries of four bytes each, in blue, green, red order; the fourth byte stays 0.
  std::vector<uint8_t> out(1024, 0);
  for (int i = 0; i < 256; ++i) {
    const Rgb c = Entree(i);
    out[4 * i] = c.b, out[4 * i + 1] = c.g, out[4 * i + 2] = c.r;
  }
  return out;
}

void Couleur(int index, uint8_t* r, uint8_t* g, uint8_t* b) {
  // Masking folds any int into 0-255: 256 reads entry 0 and 300 reads entry 44.
  const Rgb c = Entree(index & 0xFF);
  *r = c.r, *g = c.g, *b = c.b;
}

// Only thermometre5.hif has hot spots. The mercury's (0, 102) is the row just below its last row,
// and the tube's (0, 104) is its last glass row, so both stand on the same base.
std::vector<Banque> Banques() {
  return {
      {"zoom2.hif", BanqueZoom()},
      {"theme3.hif", BanqueTheme()},
      {"thermometre5.hif", BanqueThermometre(), {{12, 0, kHautMercure}, {13, 0, kBasTube}}},
      {"info6.hif", BanqueInfo()},
      {"statistique4.hif", BanqueStatistique()},
      {"Interco.hif", BanqueSimple()},
      {"journal41.hif", BanqueJournal()},
      {"transparence1.hif", BanqueTransparence()},
      {"invent1.hif", BanqueInventions()},
      {"prodnrj1.hif", BanqueExploitations(COUL_INDUSTRIE, 3)},
      {"rechdef1.hif", BanqueExploitations(COUL_EAU, 4)},
      {"infra1.hif", BanqueExploitations(COUL_SERVICES, 0)},
      {"resnat1.hif", BanqueExploitations(COUL_RESSOURCES, 1)},
  };
}

}  // namespace art::panneaux
