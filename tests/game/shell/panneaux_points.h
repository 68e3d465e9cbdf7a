// The screen points of the panels' records as the layout places them on a
// 1024 x 768 screen, for input scripts (the tests' and the benchmarks').
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "shell/actions.h"
#include "shell/hypercontrol.h"
#include "shell/layout.h"

// A panel of the layout: its file on the disc, its design size, and where
// the layout puts it on the screen.
struct Panneau {
  std::unique_ptr<HWIN> hwin;
  int largeur, hauteur;
  KvRect r;
  bool lu = false;  // the layout file was read
};

inline Panneau LirePanneau(const std::string& disque, const char* fichier, int largeur, int hauteur, KvRect r) {
  Panneau p{std::make_unique<HWIN>(), largeur, hauteur, r, false};
  std::ifstream in(disque + "/" + fichier, std::ios::binary);
  const std::vector<uint8_t> octets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  p.lu = HWIN::Lire(octets.data(), octets.size(), p.hwin.get());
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
