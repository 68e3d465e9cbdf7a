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
#include <algorithm>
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

uint32_t Hache(int x, int y, int g) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(g) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Smooth noise 0..1: a lattice of values every `pas` parcels, blended.
double Lisse(int x, int y, int pas, int g) {
  const int x0 = x / pas, y0 = y / pas;
  const double fx = (x % pas + 0.5) / pas, fy = (y % pas + 0.5) / pas;
  auto v = [&](int i, int j) { return (Hache(i, j, g) & 0xFFFF) / 65535.0; };
  auto s = [](double t) { return t * t * (3 - 2 * t); };
  const double a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * s(fx);
  const double b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * s(fx);
  return a + (b - a) * s(fy);
}

double Bruit(int x, int y, int g) {
  return 0.5 * Lisse(x, y, 24, g) + 0.3 * Lisse(x, y, 9, g + 1) + 0.2 * Lisse(x, y, 4, g + 2);
}

// Ground of a land parcel from its height, latitude and noise.
uint8_t SolTerre(int x, int y, double h) {
  const double relief = h + 0.25 * (Bruit(x, y, 7) - 0.5);
  const double froid = std::abs(y - 180) / 180.0 + 0.15 * (Bruit(x, y, 11) - 0.5);
  if (relief > 0.78 && froid > 0.5) return GLACIER;
  if (relief > 0.68) return MONTAGNE;
  if (relief > 0.6) return PLATEAU;
  if (relief > 0.52) return COLLINES;
  if (froid > 0.8) return GLACIER;
  const double humide = Bruit(x, y, 3);
  if (froid < 0.22) return humide < 0.25 ? DUNES : humide < 0.42 ? DESERT : FORET_DENSE;
  if (humide < 0.14 && h < 0.25) return MARECAGES;
  if (humide > 0.62) return FORET;
  if (humide > 0.53) return BOCAGE;
  if (humide < 0.3) return STEPPE;
  if (humide < 0.42) return PRAIRIE;
  return PLAINE;
}

// Share of parcels of a ground kind that carry relief or plants.
int Densite(uint8_t sol) {
  static const int d[16] = {4, 4, 12, 65, 40, 30, 30, 30, 25, 60, 55, 88, 92, 35, 96, 50};
  return d[sol & 15];
}

// The state seeds of a continent: its centre, then a ring.
void Graine(const Continent& c, int i, double* sx, double* sy) {
  const int n = c.dernier - c.premier + 1;
  *sx = c.cx, *sy = c.cy;
  if (i > 0) {
    const double a = 2 * M_PI * (i - 1) / (n - 1);
    *sx += 0.6 * c.rx * std::cos(a);
    *sy += 0.6 * c.ry * std::sin(a);
  }
}

}  // namespace

Carte Generer(bool inonde) {
  const double niveau = inonde ? 0.07 : 0.0;
  Carte carte;
  carte.cellules.assign(W * H, 0);
  carte.couche2.assign(W * H, 0);
  carte.relief.assign(W * H, 0);
  std::vector<int> distance(W * H, -1);
  std::deque<int> file;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int p = y * W + x;
      for (int k = 0; k < 5; ++k) {
        const Continent& c = kContinents[k];
        const double h = Hauteur(c, x, y);
        if (h <= niveau) continue;
        // The state whose seed is nearest.
        const int n = c.dernier - c.premier + 1;
        int etat = c.premier;
        double meilleur = 1e18;
        for (int i = 0; i < n; ++i) {
          double sx, sy;
          Graine(c, i, &sx, &sy);
          const double d = (x - sx) * (x - sx) + (y - sy) * (y - sy);
          if (d < meilleur) meilleur = d, etat = c.premier + i;
        }
        const uint8_t sol = SolTerre(x, y, h);
        carte.cellules[p] = static_cast<uint16_t>((etat << 8) | (sol << 3) | (Hache(x, y, 5) & 7));
        carte.relief[p] = static_cast<uint8_t>(std::clamp(h, 0.0, 1.0) * 254 + 1);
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
    const uint8_t sol = distance[p] < 0 || distance[p] > 8 ? OCEAN : distance[p] > 2 ? LAGUNE : LAC;
    carte.cellules[p] = static_cast<uint16_t>((0x3F << 8) | (sol << 3) | (Hache(p % W, p / W, 5) & 7));
  }
  // Relief and plants.
  for (int p = 0; p < W * H; ++p) {
    const uint8_t sol = (carte.cellules[p] >> 3) & 15;
    if (static_cast<int>(Hache(p % W, p / W, 9) % 100) < Densite(sol)) carte.couche2[p] = 1;
  }
  // Roads: from each state's seed to its continent's centre and to the
  // next seed of the ring, over land.
  auto route = [&](double x0, double y0, double x1, double y1) {
    int x = static_cast<int>(x0), y = static_cast<int>(y0);
    const int xf = static_cast<int>(x1), yf = static_cast<int>(y1);
    while (x != xf || y != yf) {
      const int p = y * W + x;
      if (((carte.cellules[p] >> 8) & 0x3F) <= 30) carte.cellules[p] |= 0x80;
      // One step along the larger remaining distance, with a little wander.
      const int dx = xf - x, dy = yf - y;
      if (std::abs(dx) * (2 + static_cast<int>(Hache(x, y, 13) % 3)) > std::abs(dy) * 3) x += dx > 0 ? 1 : -1;
      else y += dy > 0 ? 1 : -1;
    }
  };
  for (const Continent& c : kContinents) {
    const int n = c.dernier - c.premier + 1;
    for (int i = 1; i < n; ++i) {
      double sx, sy, tx, ty;
      Graine(c, i, &sx, &sy);
      route(sx, sy, c.cx, c.cy);
      Graine(c, i == n - 1 ? 1 : i + 1, &tx, &ty);
      if (n > 2) route(sx, sy, tx, ty);
    }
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
