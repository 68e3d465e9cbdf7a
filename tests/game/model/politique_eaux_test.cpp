// State politics: the sea-level rise on the sample world's states.  The
// flooded grid is made here: every record of the sample states stands on
// land, then the water takes the whole of state 1 (its country's capital
// state), the capital city of state 7 and two neighbouring parcels of
// state 9.
#include <gtest/gtest.h>

#include <algorithm>

#include "etat_fakes.h"
#include "model/map.h"
#include "model/pays.h"
#include "platform/tablelong.h"

namespace {

constexpr uint16_t TERRE = 5 << 3, EAU = 1 << 3;

uint16_t Cellule(int etat, uint16_t sol) { return static_cast<uint16_t>((etat << 8) | sol); }

std::vector<int32_t> Cles(CTableLong* t) {
  std::vector<int32_t> v;
  for (int32_t i = 0; t && i < t->GetCount(); ++i) v.push_back(t->GetRecord(i)[0]);
  return v;
}

struct Montee : ::testing::Test {
  AvecEtats f;
  CMap carte{64, 64};
  CMap* ancienne = nullptr;
  void SetUp() override {
    ASSERT_NE(carte.pGeo, nullptr);
    ancienne = pMap;
    pMap = &carte;
    CreerEtatsExemple();
    for (int s = 0; s < NB_ETATS; ++s)
      for (CTableLong* t : {ptEtat[s]->Villes(), ptEtat[s]->ParcellesT(), ptEtat[s]->Exploitations(),
                            ptEtat[s]->ChantiersT()})
        for (int32_t p : Cles(t)) carte.pGeo[p] = Cellule(s, TERRE);
  }
  void TearDown() override { pMap = ancienne; }
  static void Noyer(int etat, int32_t p) { pMap->pGeo[p] = Cellule(etat, EAU); }
  // The map's flood step for every state, through the game's world.
  static void Inonder() {
    IModelMonde* fake = SetModelMonde(nullptr);
    for (int s = 0; s < NB_ETATS; ++s) ModelMonde().EtatMonteeDesEaux(s);
    SetModelMonde(fake);
  }
};

TEST_F(Montee, DrownedLandGoesAndTheCapitalMovesOrIsNone) {
  CEtat& e1 = *ptEtat[1];
  CEtat& e7 = *ptEtat[7];
  CEtat& e9 = *ptEtat[9];
  ASSERT_GT(e1.Villes()->GetCount(), 0);
  ASSERT_GT(e7.Villes()->GetCount(), 1);
  ASSERT_GT(e9.ParcellesT()->GetCount(), 2);
  for (CTableLong* t : {e1.Villes(), e1.ParcellesT(), e1.Exploitations(), e1.ChantiersT()})
    for (int32_t p : Cles(t)) Noyer(1, p);
  e1.MeilleureVille = Cles(e1.Villes())[0];
  const int32_t capitale7 = e7.CaseCapitale;
  const auto villes7 = Cles(e7.Villes());
  ASSERT_NE(std::find(villes7.begin(), villes7.end(), capitale7), villes7.end());
  Noyer(7, capitale7);
  const std::vector<int32_t> parc9 = Cles(e9.ParcellesT());
  Noyer(9, parc9[0]);
  Noyer(9, parc9[1]);
  const auto exploit5 = Cles(ptEtat[5]->Exploitations());

  Inonder();

  // State 1: nothing left, no capital, no best city.
  for (CTableLong* t : {e1.Villes(), e1.ParcellesT(), e1.Exploitations(), e1.ChantiersT()})
    EXPECT_EQ(t->GetCount(), 0);
  EXPECT_EQ(e1.CaseCapitale, AUCUNE_VILLE);
  EXPECT_EQ(e1.MeilleureVille, AUCUNE_VILLE);
  // Every caller of the capital copes.
  IModelMonde* fake = SetModelMonde(nullptr);
  CVille v;
  EXPECT_FALSE(ModelMonde().VilleCapitaleEtat(1, v));
  CPays pays0(0, NumEtatPays(0));
  EXPECT_FALSE(pays0.GetCapitale(v));
  SetModelMonde(fake);
  e1.tNbConst[0] = {0, 0};
  for (int frappe = 0; frappe < 3; ++frappe) EXPECT_EQ(e1.Attaque(frappe, 10.0f, 0), 0.0f);

  // State 7: the capital moved to the nearest remaining city.
  EXPECT_EQ(e7.Villes()->GetCount(), static_cast<int32_t>(villes7.size()) - 1);
  EXPECT_NE(e7.CaseCapitale, capitale7);
  EXPECT_TRUE(LireVille(*e7.Villes(), e7.CaseCapitale, v));
  CVille proche;
  ASSERT_TRUE(e7.GetVilleProx(capitale7, proche));
  EXPECT_EQ(e7.CaseCapitale, proche.Parcelle);

  // State 9: both neighbouring drowned parcels went, the rest stayed.
  std::vector<int32_t> attendu(parc9.begin() + 2, parc9.end());
  EXPECT_EQ(Cles(e9.ParcellesT()), attendu);
  // Others untouched, and their land marked again on the map.
  EXPECT_EQ(Cles(ptEtat[5]->Exploitations()), exploit5);
  for (int32_t p : exploit5) EXPECT_EQ(carte.pGeo[p] >> 14, 2) << p;
}

TEST_F(Montee, EveryCityOfAStateDrowningInTurnLeavesNoCapital) {
  // The capital moves from city to city as each drowns in the walk.
  CEtat& e = *ptEtat[20];
  const auto villes = Cles(e.Villes());
  ASSERT_GT(villes.size(), 1u);
  for (int32_t p : villes) Noyer(20, p);
  e.MonteeDesEaux();
  EXPECT_EQ(e.Villes()->GetCount(), 0);
  EXPECT_EQ(e.CaseCapitale, AUCUNE_VILLE);
  CVille v;
  EXPECT_FALSE(e.GetVilleProx(0, v));
}

}  // namespace
