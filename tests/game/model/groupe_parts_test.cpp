// Ethnic groups, religions and parties: blocks, share moves, majorities.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "model/champs.h"
#include "model/ethnie.h"
#include "model/monde_tables.h"
#include "model/parti.h"
#include "model/religion.h"

namespace {

template <class C>
std::vector<uint8_t> Octets(const C& c) {
  compat::ByteWriter w;
  model::Ecrire(w, c);
  return w.take();
}

template <int N>
float SommeLigne(const CGroupe<N>& g, int e) {
  return std::accumulate(g.tPart[e], g.tPart[e] + N, 0.0f);
}

}  // namespace

TEST(Groupes, BlocksHaveTheirSizesAndLoadRecomputesTheWorldRow) {
  CEthnie e;
  EXPECT_FLOAT_EQ(e.tPart[0][0], 0.16666667f);
  EXPECT_EQ(e.tPart[LIGNE_MONDE][0], 0.0f);
  e.tBesoin[0][0] = 2.0f;
  e.tEnvie[10][5] = 3.0f;
  e.tPart[30][1] = 0.5f;
  auto b = Octets(e);
  ASSERT_EQ(b.size(), static_cast<size_t>(TAILLE_ETHNIE));
  EXPECT_EQ(compat::load_lef32(&b[32 * 24]), 2.0f);          // first need row
  EXPECT_EQ(compat::load_lef32(&b[TAILLE_ETHNIE - 4]), 3.0f); // last wish
  EXPECT_EQ(compat::load_lef32(&b[30 * 24 + 4]), 0.5f);

  CEthnie f;
  compat::ByteReader r(b.data(), b.size());
  ASSERT_TRUE(model::Lire(r, f));
  EXPECT_EQ(f.tBesoin[0][0], 2.0f);
  EXPECT_NEAR(f.tPart[LIGNE_MONDE][1], (30 * (1.0f / 6) + 0.5f) / 31, 1e-6);
  EXPECT_NEAR(f.tPart[LIGNE_MONDE][0], 1.0f / 6, 1e-6);

  CReligion rel;
  EXPECT_EQ(rel.tPart[3][1], 0.5f);
  EXPECT_EQ(Octets(rel).size(), static_cast<size_t>(TAILLE_RELIGION));
  CParti p;
  EXPECT_EQ(p.tPart[3][1], 0.0f);
  EXPECT_EQ(Octets(p).size(), static_cast<size_t>(TAILLE_PARTI));

  // A short block fails and changes nothing.
  auto bp = Octets(rel);
  CReligion rel2;
  rel2.tPart[0][0] = 0.25f;
  compat::ByteReader court(bp.data(), bp.size() - 1);
  EXPECT_FALSE(model::Lire(court, rel2));
  EXPECT_EQ(rel2.tPart[0][0], 0.25f);
}

// A share move keeps the world row the mean of the states' rows, so that a
// saved block loads back to the same bytes.
TEST(Groupes, ShareMoveKeepsTheWorldRowAndTheBlockLoadsBackTheSame) {
  CParti p;
  for (int e = 0; e < NB_ETATS; ++e) p.tPart[e][0] = 1.0f;
  p.CalcMonde();
  p.EvolutionGroupe(4, -0.3f, 0);
  float somme = 0;
  for (int e = 0; e < NB_ETATS; ++e) somme += p.tPart[e][1];
  EXPECT_NEAR(p.tPart[LIGNE_MONDE][1], somme / NB_ETATS, 1e-6);
  const auto avant = Octets(p);
  CParti q;
  compat::ByteReader r(avant.data(), avant.size());
  ASSERT_TRUE(model::Lire(r, q));
  EXPECT_EQ(Octets(q), avant);
}

TEST(Groupes, ShareMovesKeepTheRowWhole) {
  struct Cas {
    float depart[3];
    float x;
    int g;
    float attendu[3];
  };
  const Cas cas[] = {
      {{0.4f, 0.3f, 0.3f}, 0.2f, 0, {0.6f, 0.2f, 0.2f}},
      {{0.9f, 0.05f, 0.05f}, 0.3f, 0, {1.0f, 0.0f, 0.0f}},   // stops at 1
      {{0.1f, 0.45f, 0.45f}, -0.3f, 0, {0.0f, 0.5f, 0.5f}},  // only 0.1 given away
      {{0.5f, 0.05f, 0.45f}, 0.3f, 0, {0.8f, 0.0f, 0.2f}},   // the carry is taken from the next group
      {{0.5f, 0.45f, 0.05f}, 0.3f, 0, {0.8f, 0.2f, 0.0f}},   // carry at the last group goes round
  };
  for (const Cas& c : cas) {
    CParti p;
    std::copy(c.depart, c.depart + 3, p.tPart[4]);
    p.EvolutionGroupe(4, c.x, c.g);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.tPart[4][i], c.attendu[i], 1e-5) << "group " << i;
    EXPECT_NEAR(SommeLigne(p, 4), 1.0f, 1e-5);
  }
  // Two groups mirror each other exactly.
  CReligion r;
  for (float x : {0.1f, -0.3f, 0.7f, -1.5f}) {
    r.EvolutionGroupe(2, x, 1);
    EXPECT_FLOAT_EQ(r.tPart[2][0] + r.tPart[2][1], 1.0f);
  }
  EXPECT_EQ(r.tPart[2][1], 0.0f);
}

TEST(Groupes, ShareMoveEndsOnRowsThatCannotPay) {
  // The other groups are all empty: the move has no one to take from.
  CParti p;
  p.EvolutionGroupe(0, 0.05f, 1);
  for (float v : p.tPart[0]) EXPECT_TRUE(std::isfinite(v) && v >= 0.0f && v <= 1.0f);
  // A row off 1 by bad data is brought back to 1.
  CEthnie e;
  for (float& v : e.tPart[7]) v = 0.3f;
  e.EvolutionGroupe(7, 0.1f, 2);
  EXPECT_NEAR(SommeLigne(e, 7), 1.0f, 1e-5);
  // Nonsense arguments change nothing.
  e.EvolutionGroupe(31, 0.1f, 0);
  e.EvolutionGroupe(3, 0.1f, 6);
  e.EvolutionGroupe(3, NAN, 0);
  EXPECT_FLOAT_EQ(e.tPart[3][0], 1.0f / 6);
}

TEST(Groupes, RepresentativityMajorityAndMinority) {
  CEthnie e;  // equal shares everywhere
  EXPECT_EQ(e.GetMajorite(1), 0);
  EXPECT_EQ(e.GetMinorite(1), 0);
  // Country 2 is states 15-19.
  for (int s = 15; s <= 19; ++s) {
    for (float& v : e.tPart[s]) v = 0.1f;
    e.tPart[s][4] = 0.5f;
  }
  e.tPart[15][3] = 0.0f;
  EXPECT_EQ(e.GetMajorite(2), 4);
  EXPECT_EQ(e.GetMinorite(2), 3);
  EXPECT_FLOAT_EQ(e.GetRepresentativite(15, 3), 0.0f);
  EXPECT_FLOAT_EQ(e.GetRepresentativite(31 + 2, 3), 0.4f / 5);
  EXPECT_EQ(e.GetRepresentativite(36, 0), 0.0f);
  EXPECT_EQ(e.GetRepresentativite(0, 6), 0.0f);
  CParti p;
  EXPECT_EQ(p.GetMajorite(0), 0);  // all zero

  e.tBesoin[2][4] = 2.0f;
  e.tEnvie[2][0] = 4.0f;
  EXPECT_FLOAT_EQ(e.GetCoefBesoin(16, 2), 1.0f);
  EXPECT_FLOAT_EQ(e.GetEnvie(16, 2), 0.4f);
  EXPECT_EQ(e.GetEnvie(16, 11), 0.0f);
}
