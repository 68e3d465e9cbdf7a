// The program run as a child process on the sample disc: where its build
// lies, and the screen points of the panels' records as the layout places
// them on a 1024 x 768 screen (for input scripts).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/actions.h"
#include "shell/hypercontrol.h"
#include "shell/layout.h"
#include "picture.h"
#include "testutil.h"

// The build folder: KV_BINARY_DIR, else the parent of this test's folder.
inline std::string build_dir() {
  if (const char* b = std::getenv("KV_BINARY_DIR"); b && *b) return b;
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
}

// A panel of the layout: its file on the disc, its design size, and where
// the layout puts it on the screen.
struct Panneau {
  std::unique_ptr<HWIN> hwin;
  int largeur, hauteur;
  KvRect r;
};

inline Panneau Charger(const std::string& disque, const char* fichier, int largeur, int hauteur, KvRect r) {
  Panneau p{std::make_unique<HWIN>(), largeur, hauteur, r};
  const std::vector<uint8_t> octets = kvtest::read_file(disque + "/" + fichier);
  EXPECT_TRUE(HWIN::Lire(octets.data(), octets.size(), p.hwin.get())) << fichier;
  return p;
}

// The screen point in the middle of the record of `page` whose action is
// entry:argument (a sprite record: `dedans` pixels inside its corner).
inline bool Point(const Panneau& p, int page, const char* action, int argument, int* x, int* y, int dedans = 12) {
  uint8_t entree = 0;
  if (!ChercherAction(action, &entree)) return false;
  const uint16_t mot = static_cast<uint16_t>(entree << 8 | argument);
  const HCONTROL* r = p.hwin->Page(page);
  for (int i = 0; r && i < p.hwin->NbZones(page); ++i) {
    if (r[i].Action != mot) continue;
    const double cx = r[i].X2 > r[i].X1 ? (r[i].X1 + r[i].X2) / 2.0 : r[i].X1 + dedans;
    const double cy = r[i].Y2 > r[i].Y1 ? (r[i].Y1 + r[i].Y2) / 2.0 : r[i].Y1 + dedans;
    *x = p.r.x + static_cast<int>(std::lround(cx * p.r.w / p.largeur));
    *y = p.r.y + static_cast<int>(std::lround(cy * p.r.h / p.hauteur));
    return true;
  }
  return false;
}

// A rectangle of the panel's design (x, y, width, height) on the screen.
inline KvRect Ecran(const Panneau& p, int x, int y, int w, int h) {
  auto X = [&](int v) { return p.r.x + static_cast<int>(std::lround(static_cast<double>(v) * p.r.w / p.largeur)); };
  auto Y = [&](int v) { return p.r.y + static_cast<int>(std::lround(static_cast<double>(v) * p.r.h / p.hauteur)); };
  return {X(x), Y(y), X(x + w) - X(x), Y(y + h) - Y(y)};
}

// The share of a rectangle's pixels that two pictures have in common.
inline double Commun(const kvtest::Picture& a, const kvtest::Picture& b, KvRect r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += a.at(x, y) == b.at(x, y);
  return static_cast<double>(n) / (r.w * r.h);
}

// The number of colours in a rectangle of a picture.
inline size_t Couleurs(const kvtest::Picture& a, KvRect r) {
  std::vector<uint32_t> vues;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) vues.push_back(a.at(x, y));
  std::sort(vues.begin(), vues.end());
  return static_cast<size_t>(std::unique(vues.begin(), vues.end()) - vues.begin());
}
