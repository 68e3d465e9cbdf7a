// What the map view draws, decided before any pixel: the sprites of an
// isometric parcel by what stands on it, the flat levels' markers and
// sprites, the atlas steps of the world view and the overlay's tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/election.h"
#include "model/etat.h"
#include "model/gens.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "model/terre.h"
#include "platform/files.h"
#include "platform/tablelong.h"
#include "shell/carte.h"
#include "shell/globals.h"
#include "shell/kvapp.h"

namespace {

constexpr int S = 4;

// One state of country 0 in ptEtat over a map whose cells are its
// prairie; the player holds it.
struct Carte : ::testing::Test {
  std::unique_ptr<CMap> carte;
  std::unique_ptr<CEtat> etat;
  CMap* ancienneCarte = pMap;
  CEtat* ancienEtat = ptEtat[S];
  uint8_t ancienTenu = tEtatJoueur[S];
  void SetUp() override {
    _pLastError = nullptr;
    etat = std::make_unique<CEtat>(S, 0, nullptr);
    ASSERT_NE(etat->ParcellesT(), nullptr);
    carte = std::make_unique<CMap>(800, 600);  // no map files: an error left pending
    _pLastError = nullptr;
    ASSERT_NE(carte->pGeo, nullptr);
    for (int32_t p = 0; p < MAP_CELLULES; ++p) carte->pGeo[p] = static_cast<uint16_t>((S << 8) | (7 << 3));
    std::memset(carte->pCouche2, 0, MAP_CELLULES);
    pMap = carte.get();
    ptEtat[S] = etat.get();
    tEtatJoueur[S] = 1;
    etat->Gens()->NbPersTot = 4e6;
  }
  void TearDown() override {
    pMap = ancienneCarte;
    ptEtat[S] = ancienEtat;
    tEtatJoueur[S] = ancienTenu;
    tTaches.clear();
  }
  void Marquer(int32_t p, uint16_t genre) {
    carte->pGeo[p] = static_cast<uint16_t>((carte->pGeo[p] & 0x3FFF) | genre);
  }
};

// Layer 3: a settled parcel is 184 + min(inhabitants / 250,000, 7) +
// science x 4, a city the plain sprite 200 + min(inhabitants / 800,000, 7)
// + science x 8, an exploitation of a held state its kind's sprite.
TEST_F(Carte, AnIsometricParcelShowsWhatStandsOnIt) {
  struct Cas {
    uint16_t part;  // of the state's 4 million
    int32_t banlieue, ville;
  };
  for (const Cas& c : {Cas{0, 184, 200}, Cas{16384, 188, 201}, Cas{32768, 191, 202}, Cas{65535, 191, 204}}) {
    SCOPED_TRACE(c.part);
    const int32_t p = 100 * MAP_LARGEUR + 100, q = p + 2;
    CParcel parc;
    parc.Parcelle = p;
    parc.Mot2 = c.part;
    EcrireParcel(*etat->ParcellesT(), parc);
    Marquer(p, 0x4000);
    EXPECT_EQ(carte::ParcelleIso(0, 0, 100, 100).Slot[3], c.banlieue);
    CVille v;
    v.Parcelle = q;
    v.tChiffres[1] = c.part;
    EcrireVille(*etat->Villes(), v);
    Marquer(q, 0xC000);
    EXPECT_EQ(carte::ParcelleIso(0, 0, 100, 102).Slot[3], c.ville);
  }
  // Exploitations: the series' sprite for its four kinds, explored or not.
  const int32_t p = 50 * MAP_LARGEUR + 50;
  CConst c;
  c.Parcelle = p;
  c.Code = static_cast<uint16_t>((13 * 4 + 2) << 9 | 4);  // forestry, explored
  EcrireConst(*etat->Exploitations(), c);
  Marquer(p, 0x8000);
  EXPECT_EQ(carte::ParcelleIso(0, 0, 50, 50).Slot[3], iso::kExplo + 13);
  tEtatJoueur[S] = 0;  // another state's exploitation is not shown
  EXPECT_EQ(carte::ParcelleIso(0, 0, 50, 50).Slot[3], -1);
  EXPECT_EQ(carte::ParcelleIso(0, 0, 50, 50).Flag, 0);
}

// Markers take the mode's factor as they are (0.35 in modes 1 and 3); a
// parcel whose exploration found a deposit (flag 0x10) shows sprite 33,
// one being explored (4) shows nothing.
TEST_F(Carte, FlatLevelsMarkTasksAsTheyAreAndTheDepositsFound) {
  carte->InitZoom(2, 800, 600);
  tTaches = {{100, 0.1f}, {200, 1.5f}};
  for (int mode : {0, 1, 2, 3}) {
    carte->Mode = mode;
    const std::vector<carte::SPointPlat> v = carte::PointsPlats();
    ASSERT_GE(v.size(), 2u);
    const float f = mode % 2 ? 0.35f : 0.5f;
    EXPECT_FLOAT_EQ(v[0].Intensite, 0.1f * f) << mode;
    EXPECT_FLOAT_EQ(v[1].Intensite, 1.5f * f) << mode;
    EXPECT_EQ(v[0].Sprite, plat::kTache);
  }
  carte->InitZoom(4, 800, 600);
  Niveau = 2;
  NumEtatSelect = S;
  for (auto [parcelle, flags] : {std::pair{300, 0x10}, std::pair{301, 4}, std::pair{302, 0x18}}) {
    CParcel parc;
    parc.Parcelle = parcelle;
    parc.Flags = static_cast<uint16_t>(flags);
    EcrireParcel(*etat->ParcellesT(), parc);
  }
  std::vector<int32_t> gisements;
  for (const carte::SPointPlat& q : carte::PointsPlats())
    if (q.Sprite == plat::kGisement) gisements.push_back(q.Parcelle);
  EXPECT_EQ(gisements, (std::vector<int32_t>{300, 302}));
}

// The world view steps (1440 x 65536) / width across the atlas and
// (720 x 65536) / height down, whatever the width.
TEST_F(Carte, TheWorldViewStepsAcrossTheAtlasByTheViewsWidth) {
  for (auto [l, h] : {std::pair{800, 480}, std::pair{720, 360}, std::pair{360, 180}, std::pair{1024, 700}}) {
    carte->InitZoom(1, l, h);
    uint32_t x = 0, y = 0;
    carte::PasAtlas(*carte, &x, &y);
    EXPECT_EQ(x, static_cast<uint32_t>((int64_t{1440} << 16) / l)) << l;
    EXPECT_EQ(y, static_cast<uint32_t>((int64_t{720} << 16) / h)) << h;
  }
}

// Check types 1-36 show a series per pair, 37-41 a colour scheme's
// series, and nothing between 42 and 52; modes above 3 copy their row of
// ground kinds.
TEST_F(Carte, OverlayTablesByCheckTypeAndMode) {
  auto montres = [] {
    std::vector<int> v;
    for (int s = 0; s < iso::kNbSeries; ++s)
      if (tExploSelect[s]) v.push_back(s);
    return v;
  };
  const struct {
    int type;
    std::vector<int> series;
  } cas[] = {{1, {0}},
             {2, {0}},
             {27, {13}},
             {36, {17}},
             {37, {4, 5, 6, 16, 17}},
             {39, {7, 8, 9, 10, 11}},
             {41, {0, 22, 23, 24, 25, 26, 27}},
             {42, {}},
             {52, {}},
             {255, {}},
             {0, {}}};
  for (const auto& c : cas) {
    carte::InitCheck(c.type);
    EXPECT_EQ(montres(), c.series) << c.type;
  }
  carte::InitMode(5);
  EXPECT_EQ(carte->Mode, 5);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(tTerrainCarte[k], k <= 2) << k;
  carte::InitMode(2);
  EXPECT_EQ(carte->Mode, 2);
  EXPECT_EQ(tTerrainCarte[0], 1);  // modes 0-3 keep the row
}

}  // namespace
