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

// Reads the layout file `chemin` into `h`: false when it is missing or broken.
inline bool LireCouche(const std::string& chemin, HWIN* h) {
  std::ifstream in(chemin, std::ios::binary);
  const std::vector<uint8_t> octets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return HWIN::Lire(octets.data(), octets.size(), h);
}

inline Panneau LirePanneau(const std::string& disque, const char* fichier, int largeur, int hauteur, KvRect r) {
  Panneau p{std::make_unique<HWIN>(), largeur, hauteur, r, false};
  p.lu = LireCouche(disque + "/" + fichier, p.hwin.get());
  return p;
}

// A rectangle of the panel's design (x, y, width, height) on the screen.
inline KvRect Ecran(const Panneau& p, int x, int y, int w, int h) {
  auto X = [&](int v) { return p.r.x + static_cast<int>(std::lround(static_cast<double>(v) * p.r.w / p.largeur)); };
  auto Y = [&](int v) { return p.r.y + static_cast<int>(std::lround(static_cast<double>(v) * p.r.h / p.hauteur)); };
  return {X(x), Y(y), X(x + w) - X(x), Y(y + h) - Y(y)};
}

// The record of `page` whose action is entry:argument, or null.
inline const HCONTROL* Record(const Panneau& p, int page, const char* action, int argument) {
  uint8_t entree = 0;
  if (!ChercherAction(action, &entree)) return nullptr;
  const uint16_t mot = static_cast<uint16_t>(entree << 8 | argument);
  const HCONTROL* r = p.hwin->Page(page);
  for (int i = 0; r && i < p.hwin->NbZones(page); ++i)
    if (r[i].Action == mot) return &r[i];
  return nullptr;
}

// The screen point in the middle of the record of `page` whose action is
// entry:argument (a sprite record: `dedans` pixels inside its corner).
inline bool Point(const Panneau& p, int page, const char* action, int argument, int* x, int* y, int dedans = 12) {
  const HCONTROL* r = Record(p, page, action, argument);
  if (!r) return false;
  const double cx = r->X2 > r->X1 ? (r->X1 + r->X2) / 2.0 : r->X1 + dedans;
  const double cy = r->Y2 > r->Y1 ? (r->Y1 + r->Y2) / 2.0 : r->Y1 + dedans;
  *x = p.r.x + static_cast<int>(std::lround(cx * p.r.w / p.largeur));
  *y = p.r.y + static_cast<int>(std::lround(cy * p.r.h / p.hauteur));
  return true;
}

// The screen rectangle of that record (a rectangle record's whole area).
inline bool Aire(const Panneau& p, int page, const char* action, int argument, KvRect* aire) {
  const HCONTROL* r = Record(p, page, action, argument);
  if (!r || r->X2 <= r->X1 || r->Y2 <= r->Y1) return false;
  *aire = Ecran(p, r->X1, r->Y1, r->X2 - r->X1, r->Y2 - r->Y1);
  return true;
}
