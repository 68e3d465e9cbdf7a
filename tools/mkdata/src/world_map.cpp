// The sample world map: "Cmap.dat", "Ccouche2.dat" and their flooded
// versions "Cmap2.dat", "Ccouche2_2.dat" on the disc.
//
// Five continents (one per country) drawn as wobbly ellipses; each
// continent is cut between its country's states around seed points.  Land
// has a height (0 at the coast, 1 at the heart of the continent); the
// flooded map drowns the lowest coastal band.  Water cells belong to no
// state (owner bits 0x3F).
#include "world_map.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <string>

#include "mkdata/mkdata.h"

namespace mkdata::monde {
namespace {

constexpr int W = 720, H = 360;

struct Continent {
  double cx, cy, rx, ry;
  int premier, dernier;  // states
};
// Countries 0-4: states 0-5, 6-14, 15-19, 20-27, 28-30.
const Continent kContinents[5] = {
    {150, 95, 95, 60, 0, 5},
    {395, 105, 135, 72, 6, 14},
    {195, 250, 75, 72, 15, 19},
    {520, 255, 115, 66, 20, 27},
    {640, 78, 55, 42, 28, 30},
};

// Height of land at (x, y) on continent c: > 0 inside, 0 at the coast.
double Hauteur(const Continent& c, int x, int y) {
  const double dx = (x - c.cx) / c.rx, dy = (y - c.cy) / c.ry;
  const double a = std::atan2(dy, dx);
  const double bord = 1.0 + 0.12 * std::sin(5 * a + c.cx) + 0.06 * std::sin(11 * a + c.cy);
  return 1.0 - std::sqrt(dx * dx + dy * dy) / bord;
}

double Bruit(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

uint8_t SolTerre(int x, int y, double h) {
  const double n = Bruit(x / 6, y / 6);
  if (h > 0.72) return MONTAGNE;
  if (h > 0.52) return COLLINES;
  if (y < 45 || y > 315) return TOUNDRA;
  if (y > 160 && y < 200) return n < 0.5 ? JUNGLE : DESERT;
  if (n < 0.12) return MARAIS;
  return n < 0.55 ? PLAINE : FORET;
}

}  // namespace

Carte Generer(bool inonde) {
  const double niveau = inonde ? 0.07 : 0.0;
  Carte carte;
  carte.cellules.assign(W * H, 0);
  carte.couche2.assign(W * H, 0);
  std::vector<int> distance(W * H, -1);
  std::deque<int> file;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int p = y * W + x;
      for (int k = 0; k < 5; ++k) {
        const Continent& c = kContinents[k];
        const double h = Hauteur(c, x, y);
        if (h <= niveau) continue;
        // The state whose seed is nearest; seeds on a ring and the centre.
        const int n = c.dernier - c.premier + 1;
        int etat = c.premier;
        double meilleur = 1e18;
        for (int i = 0; i < n; ++i) {
          double sx = c.cx, sy = c.cy;
          if (i > 0) {
            const double a = 2 * M_PI * (i - 1) / (n - 1);
            sx += 0.6 * c.rx * std::cos(a);
            sy += 0.6 * c.ry * std::sin(a);
          }
          const double d = (x - sx) * (x - sx) + (y - sy) * (y - sy);
          if (d < meilleur) meilleur = d, etat = c.premier + i;
        }
        carte.cellules[p] = static_cast<uint16_t>((etat << 8) | (SolTerre(x, y, h) << 3));
        carte.couche2[p] = static_cast<uint8_t>(std::min(7.0, h * 8));
        distance[p] = 0;
        file.push_back(p);
        break;
      }
    }
  // Water deepens with the distance to land (wrapping round the columns).
  while (!file.empty()) {
    const int p = file.front();
    file.pop_front();
    const int x = p % W, y = p / W;
    const int voisins[4] = {y > 0 ? p - W : -1, y < H - 1 ? p + W : -1, y * W + (x + W - 1) % W, y * W + (x + 1) % W};
    for (int v : voisins)
      if (v >= 0 && distance[v] < 0) {
        distance[v] = distance[p] + 1;
        file.push_back(v);
      }
  }
  for (int p = 0; p < W * H; ++p) {
    if (distance[p] == 0) continue;
    const uint8_t sol = distance[p] < 0 || distance[p] > 8 ? EAU_PROFONDE : distance[p] > 2 ? EAU : EAU_COTIERE;
    carte.cellules[p] = static_cast<uint16_t>((0x3F << 8) | (sol << 3));
  }
  return carte;
}

// Deposits of the three ground resources that the mines and wells draw on
// (products 0 oil, 1 uranium, 2 ore), small rectangles spread over the
// continents; the resource kind of a deposit is product + 1, so that 0
// means none.
std::vector<Nappe> Nappes() {
  std::vector<Nappe> t;
  uint32_t graine = 12345;
  auto hasard = [&graine](int n) {
    graine = graine * 1103515245u + 12345u;
    return static_cast<int>((graine >> 16) % static_cast<uint32_t>(n));
  };
  while (t.size() < 218) {
    const Continent& c = kContinents[t.size() % 5];
    const int x = static_cast<int>(c.cx - c.rx * 0.7) + hasard(static_cast<int>(c.rx * 1.4));
    const int y = static_cast<int>(c.cy - c.ry * 0.7) + hasard(static_cast<int>(c.ry * 1.4));
    const int l = 2 + hasard(6), h = 2 + hasard(5);
    if (x < 0 || x + l >= W || y < 0 || y + h >= H) continue;
    const uint32_t type = 1 + static_cast<uint32_t>(hasard(3));
    t.push_back({type, static_cast<uint32_t>(y * W + x), static_cast<uint32_t>((y + h) * W + x + l),
                 1.0e5 * (1 + hasard(20))});
  }
  return t;
}

}  // namespace mkdata::monde

static std::vector<uint8_t> Octets(const std::vector<uint16_t>& cellules) {
  std::vector<uint8_t> b(cellules.size() * 2);
  for (size_t i = 0; i < cellules.size(); ++i) {
    b[2 * i] = static_cast<uint8_t>(cellules[i]);
    b[2 * i + 1] = static_cast<uint8_t>(cellules[i] >> 8);
  }
  return b;
}

static mkdata::Step carte("20-world-map", [](const mkdata::Context& c) {
  const auto normale = mkdata::monde::Generer(false);
  const auto inondee = mkdata::monde::Generer(true);
  return c.write(c.disc + "/map.dat", Octets(normale.cellules)) && c.write(c.disc + "/couche2.dat", normale.couche2) &&
         c.write(c.disc + "/map2.dat", Octets(inondee.cellules)) &&
         c.write(c.disc + "/couche2_2.dat", inondee.couche2);
});
