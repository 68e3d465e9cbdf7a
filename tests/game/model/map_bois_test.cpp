// CMap::CompterBois: wood figures by ground kind from the country's
// exploitation types, added over a state's parcels.
#include <gtest/gtest.h>

#include "terres_fixture.h"

namespace {
constexpr int SOL_FORET = 11, SOL_GLACIER = 15;

struct BoisTest : TerresTest {
  void SetUp() override {
    TerresTest::SetUp();
    // Two wood types (product 3): one on prairie and forest, a better one
    // on forest only; a type making something else on every ground.  The
    // sample's own forestry kinds make nothing here.
    for (int k = 52; k <= 55; ++k) monde.explo[k].Code = PRODUIT_AUCUN * 8;
    monde.explo[12].Code = 3 * 8;
    monde.explo[12].Production = 3;
    monde.explo[12].Regles = (1u << SOL_PRAIRIE) | (1u << SOL_FORET) | 0x10000;
    monde.explo[13].Code = 3 * 8 + 3;
    monde.explo[13].Production = 5;
    monde.explo[13].Regles = 1u << SOL_FORET;
    monde.explo[20].Code = 4 * 8;
    monde.explo[20].Production = 100;
    monde.explo[20].Regles = 0xFFFF;
  }
};
}  // namespace

TEST_F(BoisTest, AddsTheBestWoodFigureOfEachParcelsGround) {
  for (int i = 0; i < 10; ++i) carte->pGeo[1000 + i] = CelluleDe(S, SOL_FORET);
  for (int i = 0; i < 5; ++i) carte->pGeo[2000 + i] = CelluleDe(S + 1, SOL_FORET);
  for (int i = 0; i < 3; ++i) carte->pGeo[3000 + i] = CelluleDe(S, SOL_GLACIER);
  const double prairies = MAP_CELLULES - 10 - 5 - 3;
  EXPECT_DOUBLE_EQ(carte->CompterBois(S), prairies * 3 + 10 * 5);
  EXPECT_DOUBLE_EQ(carte->CompterBois(S + 1), 5 * 5);
}

TEST_F(BoisTest, NothingForAStateWithoutLandOrOutOfRange) {
  EXPECT_EQ(carte->CompterBois(S + 1), 0);
  for (int etat : {-1, NB_ETATS, ETAT_AUCUN}) EXPECT_EQ(carte->CompterBois(etat), 0) << etat;
  // No type makes wood: nothing anywhere.
  monde.explo[12].Code = monde.explo[13].Code = PRODUIT_AUCUN * 8;
  EXPECT_EQ(carte->CompterBois(S), 0);
}
