// The world's saved blocks through a real file, in the saved game's order:
// market, groups, then a country block (its record; the states' blocks
// come from the fake); a file cut inside the country fails its load.
#include <gtest/gtest.h>

#include <compat/winbase.h>

#include <string>

#include "model/champs.h"
#include "model/ethnie.h"
#include "model/parti.h"
#include "model/religion.h"
#include "pays_etats_fake.h"
#include "testutil.h"

namespace {
HANDLE Ouvrir(const std::string& chemin, bool ecrire) {
  return CreateFileA(chemin.c_str(), ecrire ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, 0, nullptr,
                     ecrire ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

TEST(MondeFichiers, WorldBlocksFollowEachOtherAndACutCountryFails) {
  MondeDeTest m;
  kvtest::TempDir dir;
  const std::string chemin = dir / "monde.sav";
  cBanque.tCoef[4][1][2] = 0.75f;
  cBanque.MaxTotalEco = 5e9;
  CEthnie eth;
  eth.tPart[3][0] = 0.5f;
  eth.tEnvie[1][1] = 2.0f;
  CReligion rel;
  rel.tPart[30][1] = 0.9f;
  CParti par;
  par.tPart[0][2] = 1.0f;
  CPays& p = *m.pays[2];
  p.tConflit[1] = {5, 8};
  p.tElec[0] = 11.5;

  HANDLE h = Ouvrir(chemin, true);
  ASSERT_TRUE(model::Sauver(h, cBanque));
  ASSERT_TRUE(model::Sauver(h, eth));
  ASSERT_TRUE(model::Sauver(h, rel));
  ASSERT_TRUE(model::Sauver(h, par));
  ASSERT_EQ(p.Save(h), 1);
  CloseHandle(h);
  const auto octets = kvtest::read_file(chemin);
  ASSERT_EQ(octets.size(), size_t{TAILLE_BANQUE + TAILLE_ETHNIE + TAILLE_RELIGION + TAILLE_PARTI + TAILLE_PAYS});

  CBanque b2;
  CEthnie e2;
  CReligion r2;
  CParti p2;
  CPays q(2, NumEtatPays(2));
  h = Ouvrir(chemin, false);
  ASSERT_TRUE(model::Charger(h, b2));
  ASSERT_TRUE(model::Charger(h, e2));
  ASSERT_TRUE(model::Charger(h, r2));
  ASSERT_TRUE(model::Charger(h, p2));
  ASSERT_EQ(q.Load(h), 1);
  CloseHandle(h);
  EXPECT_EQ(b2.tCoef[4][1][2], 0.75f);
  EXPECT_EQ(b2.MaxTotalEco, 5e9);
  EXPECT_EQ(e2.tEnvie[1][1], 2.0f);
  EXPECT_NEAR(e2.tPart[LIGNE_MONDE][0], (30.0f / 6 + 0.5f) / 31, 1e-6);  // recomputed
  EXPECT_NEAR(r2.tPart[LIGNE_MONDE][1], (30 * 0.5f + 0.9f) / 31, 1e-6);
  EXPECT_NEAR(p2.tPart[LIGNE_MONDE][2], 1.0f / 31, 1e-6);
  EXPECT_EQ(q.tConflit[1].Cible, 8);
  EXPECT_EQ(q.tElec[0], 11.5);

  // Cut inside the country record: its load fails.
  kvtest::write_file(chemin, std::vector<uint8_t>(octets.begin(), octets.end() - 100));
  h = Ouvrir(chemin, false);
  ASSERT_TRUE(model::Charger(h, b2));
  ASSERT_TRUE(model::Charger(h, e2));
  ASSERT_TRUE(model::Charger(h, r2));
  ASSERT_TRUE(model::Charger(h, p2));
  CPays q2(2, NumEtatPays(2));
  EXPECT_EQ(q2.Load(h), 0);  // the helper has closed the handle
  EXPECT_EQ(q2.tElec[0], 0.0);

  // A country block read into another country is refused.
  h = Ouvrir(chemin, true);
  ASSERT_EQ(p.Save(h), 1);
  CloseHandle(h);
  h = Ouvrir(chemin, false);
  CPays autre(3, NumEtatPays(3));
  EXPECT_EQ(autre.Load(h), 0);
  CloseHandle(h);
  EXPECT_EQ(autre.NumPays, 3);
}
