// The program run as a child process on the sample disc: where its build
// lies, the screen points of the panels' records (panneaux_points.h), and
// comparisons of its screenshots.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "panneaux_points.h"
#include "picture.h"
#include "testutil.h"

// The build folder: KV_BINARY_DIR, else the parent of this test's folder.
inline std::string build_dir() {
  if (const char* b = std::getenv("KV_BINARY_DIR"); b && *b) return b;
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
}

inline Panneau Charger(const std::string& disque, const char* fichier, int largeur, int hauteur, KvRect r) {
  Panneau p = LirePanneau(disque, fichier, largeur, hauteur, r);
  EXPECT_TRUE(p.lu) << fichier;
  return p;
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
