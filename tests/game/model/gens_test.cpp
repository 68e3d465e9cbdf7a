// The population: its saved block, counts, hiring, and the yearly steps'
// edge cases (empty state, retirement clamp, intake scaling, births,
// deaths, diseases, purchase with a broken morale).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "etat_fakes.h"
#include "model/champs.h"
#include "model/gens.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/recherche.h"
#include "model/textes.h"
#include "platform/files.h"

namespace {

std::vector<uint8_t> BlocGens(const CGens& g) {
  compat::ByteWriter w;
  model::Ecrire(w, g);
  return w.data();
}

}  // namespace

TEST(Gens, BlockIs5350BytesWithFieldsAtTheirOffsets) {
  AvecEtats f;
  CEtat e(3, 0, nullptr);
  CGens& g = *e.Gens();
  g.PartFemmes = 0.5f;
  g.IndiceAchat = 0.75f;
  g.tCat[2].Disponibles = 77;
  g.tCat[0].tAge[199] = 5;
  g.tCat[6].tAge[149] = 9;
  g.tMaladie[7].Annee = 2012;
  auto b = BlocGens(g);
  ASSERT_EQ(b.size(), size_t{5350});
  EXPECT_EQ(compat::load_le32(&b[24]), 0u);  // owner slot
  EXPECT_EQ(compat::load_le32(&b[28]), 65u);
  EXPECT_EQ(compat::load_le16(&b[36]), 0x8000);
  EXPECT_EQ(compat::load_lef32(&b[42]), 0.5f);
  EXPECT_EQ(compat::load_le32(&b[526 + 2 * 20]), 20u);
  EXPECT_EQ(compat::load_le32(&b[526 + 2 * 20 + 12]), 77u);
  EXPECT_EQ(compat::load_le32(&b[526 + 2 * 20 + 16]), 0u);  // array slot
  EXPECT_EQ(compat::load_lef32(&b[838]), 0.75f);
  EXPECT_EQ(compat::load_le32(&b[854 + 7 * 12 + 8]), 2012u);
  EXPECT_EQ(compat::load_le32(&b[950 + 199 * 4]), 5u);
  EXPECT_EQ(compat::load_le32(&b[5350 - 4]), 9u);
}

TEST(Gens, RoundTripIsByteExactAndBadBlocksChangeNothing) {
  AvecEtats f;
  auto e = EtatExemple(4);
  auto b = BlocGens(*e->Gens());
  b[32] = 0xAB;  // the unused bytes are kept
  CEtat autre(4, 0, nullptr);
  compat::ByteReader r(b.data(), b.size());
  ASSERT_TRUE(model::Lire(r, *autre.Gens()));
  EXPECT_EQ(BlocGens(*autre.Gens()), b);
  EXPECT_EQ(autre.Gens()->pEtat, &autre);

  const auto avant = BlocGens(*autre.Gens());
  struct {
    const char* quoi;
    size_t taille;
    size_t off;
    uint8_t val;
  } cas[] = {{"short", b.size() - 1, 0, 0}, {"entry age", b.size(), 526 + 20 * 3, 99}, {"ages tracked", b.size(), 526 + 4, 151}};
  for (auto& c : cas) {
    auto x = b;
    if (c.val) x[c.off] = c.val;
    x[8] ^= 0x40;  // a changed field that must not land
    compat::ByteReader rr(x.data(), c.taille);
    EXPECT_FALSE(model::Lire(rr, *autre.Gens())) << c.quoi;
    EXPECT_EQ(BlocGens(*autre.Gens()), avant) << c.quoi;
  }
}

TEST(Gens, ANewPopulationHasItsCategoriesAndArraysOnly) {
  // Death rates and the other figures come with the start state (or the
  // sample world), not with the construction.
  CGens g(nullptr);
  ASSERT_TRUE(g.IsValid());
  const int32_t entree[NB_CATEGORIES] = {18, 16, 20, 27, 20, 23, 23};
  for (int c = 0; c < NB_CATEGORIES; ++c) EXPECT_EQ(g.tCat[c].AgeEntree, entree[c]);
  EXPECT_EQ(g.tCat[0].NbAges, NB_AGES);
  EXPECT_EQ(g.tCat[6].NbAges, 150);
  for (int a = 0; a < NB_AGES; ++a) EXPECT_EQ(g.tMortalite[a], 0) << a;
  EXPECT_EQ(g.tCat[0].tAge[199], 0u);
}

TEST(Gens, CountsAndHiring) {
  AvecEtats f;
  CEtat e(0, 0, nullptr);
  CGens& g = *e.Gens();
  for (int a = 0; a < NB_AGES; ++a) g.tCat[0].tAge[a] = 10;
  g.tCat[3].tAge[30] = 4;
  g.tCat[1].tAge[30] = 20;  // more than the age holds: category 0 counts 0 there
  EXPECT_EQ(g.CalcNbPersTot(), 2000);
  EXPECT_EQ(g.GetNbPersAge(10, 5), 0);
  EXPECT_EQ(g.GetNbPersCat(3, 0, 500), 4);
  EXPECT_EQ(g.GetNbPersCat(0, 29, 31), 30 - 24);  // the subsets of the whole range
  EXPECT_EQ(g.GetNbPersCat(0, 30, 30), 0);

  g.tCat[0].Disponibles = 5;
  g.tCat[1].Disponibles = 10;
  g.Embauche(8, 0);  // 5 from category 0, the other 3 from category 1
  EXPECT_EQ(g.tCat[0].Employes, 5u);
  EXPECT_EQ(g.tCat[1].Employes, 3u);
  EXPECT_EQ(g.GetNbChomeur(0), 7u);
  EXPECT_EQ(g.GetNbEmbauche(0), 8u);
  EXPECT_EQ(g.GetNbChomeur(1), 0u);
  g.Embauche(-4, 2);
  g.Embauche(1e30, 2);
  EXPECT_EQ(g.tCat[2].Employes, 0u);

  g.Assassiner(1, 300);  // 2 per tracked age, never below 0
  EXPECT_EQ(g.tCat[1].tAge[30], 18u);
}

// The labour force of category 0 takes off x * share / 65536 persons for
// each share: cut to 16 bits, as written, a count of millions would wrap
// (a state of 10.1 million with half of them inactive would count 10.09
// million in its labour force).  A share beyond the whole (a negative
// need of work) stays at 65535 rather than wrapping to nothing.
TEST(Gens, LabourSharesAreNotCutTo16Bits) {
  AvecEtats f;
  CEtat e(0, 0, nullptr);
  CGens& g = *e.Gens();
  for (int a = 18; a < 60; ++a) g.tCat[0].tAge[a] = 240000;  // 10.08 million
  const double x = g.GetNbPersCat(0, 18, NB_AGES - 1);
  g.tCat[0].Disponibles = 1000000;
  struct Cas {
    uint16_t inactifs, surplus;
  };
  for (const Cas& c : {Cas{32768, 0}, Cas{16384, 16384}, Cas{0, 0}, Cas{65535, 0}}) {
    g.PartInactifs = c.inactifs;
    g.PartSurplus = c.surplus;
    const double force = x - std::floor(x * c.inactifs / 65536) - std::floor(x * c.surplus / 65536);
    EXPECT_FLOAT_EQ(g.GetFCChomage(), static_cast<float>(1e6 / force)) << c.inactifs << " " << c.surplus;
  }

  g.Retraite = 60;
  g.Confort = 0;               // d = 1/4, no inactive share
  e.tEmploi[0].Besoin = -4 * x;  // more surplus than persons
  g.EvolutionProfile();
  EXPECT_EQ(g.PartInactifs, 0);
  EXPECT_EQ(g.PartSurplus, 65535);
  e.tEmploi[0].Besoin = 0;
  g.EvolutionProfile();
  EXPECT_EQ(g.PartSurplus, 49152);  // 3/4 of the persons
}

TEST(Gens, EmptyStateStaysAtZeroWithoutNaN) {
  AvecEtats f;
  CEtat e(1, 0, nullptr);
  CGens& g = *e.Gens();
  for (float& b : g.tBesoinBat) b = 0.5f;
  g.RunAn();
  g.RunAn();
  EXPECT_EQ(g.NbPersTot, 0);
  EXPECT_EQ(g.Inactifs, 0);
  EXPECT_EQ(g.Surplus, 0);
  EXPECT_EQ(g.PartFemmes, 0.54f);
  EXPECT_EQ(g.tBesoinBat[0], 0.5f);
  EXPECT_EQ(g.tBesoinBat[6], 0.5f);
  EXPECT_EQ(g.GetFCChomage(), 0);
  for (int c = 0; c < NB_CATEGORIES; ++c) EXPECT_EQ(g.tCat[c].Disponibles, 0u);
  EXPECT_TRUE(std::isfinite(g.GetMoral()));
}

TEST(Gens, RetirementAgeIsClamped) {
  AvecEtats f;
  CEtat e(2, 0, nullptr);
  CGens& g = *e.Gens();
  struct {
    float loi7, loi8;
    uint32_t attendu;
  } cas[] = {{65, 0, 65}, {0, 0, 28}, {-40, 0, 28}, {1e9f, 0, 150}, {NAN, 0, 28}, {30, 1, 150}};
  for (auto& c : cas) {
    f.monde.Loi(7, c.loi7);
    f.monde.Loi(8, c.loi8);
    g.CalcRetraite();
    EXPECT_EQ(g.Retraite, c.attendu) << c.loi7;
  }
  // With law 8 every category keeps its people up to age 149.
  g.tCat[2].tAge[140] = 7;
  g.tCat[0].tAge[140] = 7;
  g.Vieillir();
  EXPECT_EQ(g.tCat[2].tAge[141], 7u);
  // A retirement law of 0: ageing and needs stay in bounds.
  f.monde.Loi(8, 0);
  f.monde.Loi(7, 0);
  for (int a = 0; a < 100; ++a) g.tCat[0].tAge[a] = 1000;
  g.RunAn();
  EXPECT_EQ(g.Retraite, 28u);
  for (float b : g.tBesoinBat) EXPECT_TRUE(std::isfinite(b));
}

TEST(Gens, TrainingIntakesAreScaledDownToTheCandidates) {
  AvecEtats f;
  CEtat e(5, 0, nullptr);
  CGens& g = *e.Gens();
  for (float& s : e.tFourniBat) s = 10;  // room for thousands in every school
  struct {
    uint32_t age15;
    uint32_t maxTotal;
  } cas[] = {{1000, 500}, {0, 0}};  // B = 1000 x 19660 / 65536 = 299; B = 0
  for (auto& c : cas) {
    for (int k = 0; k < NB_CATEGORIES; ++k) std::fill(g.tCat[k].tAge, g.tCat[k].tAge + g.tCat[k].NbAges, 0u);
    g.tCat[0].tAge[15] = c.age15;
    g.Vieillir();
    uint64_t total = 0;
    for (int k = 2; k <= 6; ++k) total += g.tCat[k].tAge[16];
    const uint64_t b = uint64_t{c.age15} * 19660 / 65536;
    EXPECT_LE(total, b) << c.age15;
    EXPECT_LE(total, c.maxTotal);
    if (b) {
      EXPECT_GT(total, b * 9 / 10);
    }
  }
  // Schools larger than the 4-year-olds: no labourers.
  for (int k = 0; k < NB_CATEGORIES; ++k) std::fill(g.tCat[k].tAge, g.tCat[k].tAge + g.tCat[k].NbAges, 0u);
  g.tCat[0].tAge[3] = 100;
  g.Vieillir();
  EXPECT_EQ(g.tCat[1].tAge[4], 0u);
  // Schools too small: the excess of 4-year-olds becomes labourers.
  e.tFourniBat[0] = 0.125f;  // room for 62
  for (int k = 0; k < NB_CATEGORIES; ++k) std::fill(g.tCat[k].tAge, g.tCat[k].tAge + g.tCat[k].NbAges, 0u);
  g.tCat[0].tAge[3] = 100;
  g.Vieillir();
  EXPECT_EQ(g.tCat[1].tAge[4], 38u);
}

// The limit of the intake is the 16-year-olds' study share, raised or
// lowered by each applied invention (30 x 1.05, 31 x 1.2, 34 x 0.95, 39 and
// 42 x 1.1, each truncated): one school only, larger than the limit, takes the
// whole limit or one less (the 16-bit fraction).
TEST(Gens, IntakeIsTheWholeDifference) {
  // Category 2 (entry at 20): room for 2.5 a year against 5 already aged
  // 16: the intake is -2 (the difference in whole numbers), the five are
  // taken back and 3 enter.
  AvecEtats f;
  CEtat e(5, 0, nullptr);
  CGens& g = *e.Gens();
  e.tFourniBat[1] = 0.001f;
  g.tCat[0].tAge[15] = 1000;
  g.tCat[2].tAge[15] = 5;
  g.Vieillir();
  EXPECT_EQ(g.tCat[2].tAge[16], 3u);
  for (int k : {3, 4, 5, 6}) EXPECT_EQ(g.tCat[k].tAge[16], 0u) << k;
}

TEST(Gens, InventionsMoveTheLimitOfTheIntake) {
  AvecEtats f;
  const int s = 5;
  CEtat e(s, 0, nullptr);
  CGens& g = *e.Gens();
  const char* t = TexteInventionsExemple();
  CRecherche r(s, t, std::strlen(t));
  CRecherche* ancienne = ptRecherche[s];
  ptRecherche[s] = &r;
  const struct {
    int invention;
    double facteur;
  } cas[] = {{-1, 1}, {30, 1.05}, {31, 1.2}, {34, 0.95}, {39, 1.1}, {42, 1.1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.invention);
    for (SInvention& i : r.tInvention) i.SetEtat(INV_NON);
    if (c.invention >= 0) r.tInvention[c.invention].SetEtat(INV_APPLIQUEE);
    for (float& b : e.tFourniBat) b = 0;
    // Category 2's school: room for 60,000, twice the largest limit, so
    // that its scaled intake is the limit to one person.
    e.tFourniBat[1] = 6.0f * static_cast<float>(g.tCat[2].AgeEntree - 16);
    for (int k = 0; k < NB_CATEGORIES; ++k) std::fill(g.tCat[k].tAge, g.tCat[k].tAge + g.tCat[k].NbAges, 0u);
    g.tCat[0].tAge[15] = 100000;
    g.Vieillir();
    const double limite = std::floor(std::floor(100000.0 * 19660 / 65536) * c.facteur);
    EXPECT_LE(g.tCat[2].tAge[16], limite);
    EXPECT_GE(g.tCat[2].tAge[16], limite - 1);
  }
  ptRecherche[s] = ancienne;
}

// The people who reach the retirement age leave the working categories
// (category 0 keeps them): the cut takes the age just below it before
// everyone moves up a year.
TEST(Gens, WorkersLeaveTheirCategoryAtTheRetirementAge) {
  AvecEtats f;
  CEtat e(2, 0, nullptr);
  CGens& g = *e.Gens();
  f.monde.Loi(8, 0);
  for (float r : {65.0f, 40.0f}) {
    SCOPED_TRACE(r);
    f.monde.Loi(7, r);
    g.CalcRetraite();
    const int a = static_cast<int>(g.Retraite);
    ASSERT_EQ(a, static_cast<int>(r));
    for (int k = 0; k < NB_CATEGORIES; ++k) std::fill(g.tCat[k].tAge, g.tCat[k].tAge + g.tCat[k].NbAges, 0u);
    for (int x = a - 3; x <= a; ++x) g.tCat[3].tAge[x] = g.tCat[0].tAge[x] = 10;
    g.Vieillir();
    EXPECT_EQ(g.tCat[3].tAge[a - 2], 10u);
    EXPECT_EQ(g.tCat[3].tAge[a - 1], 10u);  // one year short of it
    EXPECT_EQ(g.tCat[3].tAge[a], 0u);       // reached it: out of the category
    EXPECT_EQ(g.tCat[3].tAge[a + 1], 0u);
    EXPECT_EQ(g.tCat[0].tAge[a], 10u);      // still counted among the people
    EXPECT_EQ(g.tCat[0].tAge[a + 1], 10u);
  }
}

TEST(Gens, BirthsAndTheFemaleShare) {
  AvecEtats f;
  CEtat e(6, 1, nullptr);
  CGens& g = *e.Gens();
  for (int a = 16; a <= 40; ++a) g.tCat[0].tAge[a] = 1000;
  g.tCat[0].tAge[199] = 1000000;  // the last age counts once, nothing past it
  g.PartFemmes = 0.5f;
  g.Fecondite = 2;
  g.Naitre();
  const double naissances = 25000 * 0.5 * 2 * 0.04;
  EXPECT_EQ(g.tCat[0].tAge[0], static_cast<uint32_t>(naissances));
  const double tous = 25000 + 1000000 + naissances;
  EXPECT_NEAR(g.PartFemmes, ((tous - naissances) * 0.5 + naissances * 0.5) / tous, 1e-6);
  // Law 67: the child tax leaves the households for the cash.
  f.monde.Loi(67, 1);
  g.Argent = 100;
  const double tresor = e.Compta()->Tresor;
  g.Naitre();
  EXPECT_EQ(g.Argent, 0);
  EXPECT_EQ(e.Compta()->Tresor, tresor + 100);
}

TEST(Gens, DeathsCertainAgeAndShortSupply) {
  AvecEtats f;
  CEtat e(7, 1, nullptr);
  CGens& g = *e.Gens();
  RemplirMortaliteExemple(g.tMortalite);
  g.tCat[0].tAge[150] = 500;
  g.tCat[0].tAge[30] = 1000;
  g.tCat[2].tAge[30] = 400;
  g.Satisfaction = 1;
  g.Mourir();
  EXPECT_EQ(g.tCat[0].tAge[150], 0u);  // 0xFFFF: certain death
  EXPECT_GE(g.tCat[0].tAge[30], g.tCat[2].tAge[30]);

  g.Satisfaction = 0.5f;
  const int avant = cJournal.Nouveau(7);
  g.Mourir();
  const STelex& t = cJournal.Telex(7, cJournal.Nouveau(7));
  EXPECT_EQ(t.type, 49);
  (void)avant;
}

TEST(Gens, DiseaseDeclinesAndDisappears) {
  AvecEtats f;
  CEtat e(8, 1, nullptr);
  CGens& g = *e.Gens();
  f.monde.joueur[8] = true;
  g.tMaladie[5].Statut = 2;
  g.tMaladie[5].Intensite = 0.25f;
  cHorloge.Annee = 2100;  // disease 5 has no risk before 2415
  std::vector<float> vu;
  for (int i = 0; i < 4; ++i) {
    g.RunMaladies();
    vu.push_back(g.tMaladie[5].Intensite);
  }
  EXPECT_NEAR(vu[0], 0.15f, 1e-6);
  EXPECT_NEAR(vu[1], 0.05f, 1e-6);
  EXPECT_EQ(vu[2], 0);
  EXPECT_EQ(g.tMaladie[5].Statut, 0u);
  cHorloge.Annee = 2000;
}

// The diseases a state caught while the player held it end once he no
// longer holds it (lost at an election, by a coup, at a game over): no new
// one starts, and each declines by 0.1 a year as when its risk is gone,
// instead of killing at its last intensity for ever.
TEST(Gens, DiseasesEndInAStateThePlayerNoLongerHolds) {
  AvecEtats f;
  CEtat e(8, 1, nullptr);
  CGens& g = *e.Gens();
  f.monde.joueur[8] = true;
  cHorloge.Annee = 2420;  // disease 5 from 2415, and no hospital
  g.RunMaladies();
  cHorloge.Annee = 2440;
  g.RunMaladies();
  ASSERT_EQ(g.tMaladie[5].Statut, 1u);
  ASSERT_NEAR(g.tMaladie[5].Intensite, 0.4f, 1e-6);
  f.monde.joueur[8] = false;
  std::vector<float> vu;
  for (int an = 2441; an <= 2450; ++an) {
    cHorloge.Annee = an;
    g.RunMaladies();
    vu.push_back(g.tMaladie[5].Intensite);
  }
  EXPECT_EQ(g.tMaladie[5].Statut, 0u);
  EXPECT_NEAR(vu[0], 0.4f, 1e-6);  // the first year it turns to declining
  EXPECT_NEAR(vu[1], 0.3f, 1e-6);
  for (const SMaladie& m : g.tMaladie) {
    EXPECT_EQ(m.Statut, 0u);
    EXPECT_EQ(m.Intensite, 0.0f);
  }
  cHorloge.Annee = 2000;
}

// After the first pass, each wished product spends its wish's share of the
// money left once the products before it are paid for; the month's wage
// basis is spent (it starts again from the next wages).
TEST(Gens, ExtraPurchasesShareTheMoneyLeftAfterEachProduct) {
  AvecEtats f;
  CEtat e(11, 2, nullptr);
  CGens& g = *e.Gens();
  CCompta& c = *e.Compta();
  g.NbPersTot = 1000;  // K = 1
  for (int i = 0; i < NB_PRODUITS; ++i) {
    g.tBesoinProd[i] = i == 4 || i == 5 ? 1000.0f : 0.0f;
    g.tEnvie[i] = i == 4 || i == 5 ? 0.5f : 0.0f;
    c.tPrix[i] = 1;
    c.tStock[i] = 1e6;
  }
  e.TVA = 0;
  g.Argent = 4000;
  g.SalairesBase = 100;
  g.Acheter(&c, 0.0f);  // no income tax: nothing saved
  // First pass 1000 + 1000; product 4 then takes half of 2000, product 5
  // half of the 1000 left.
  EXPECT_FLOAT_EQ(g.tSurAchat[4], 1.0f);
  EXPECT_FLOAT_EQ(g.tSurAchat[5], 0.5f);
  EXPECT_DOUBLE_EQ(g.Argent, 500);
  EXPECT_EQ(g.tConsoMois[0] + g.tConsoMois[1], 0);
  EXPECT_EQ(g.SalairesBase, 0);
  EXPECT_FLOAT_EQ(g.IndiceAchat, 100.0f / 3500);
  // A month without wages: the purchasing index reads no wages, not the
  // last month's again.
  g.Argent = 4000;
  g.Acheter(&c, 0.0f);
  EXPECT_EQ(g.IndiceAchat, 0.0f);
}

// The saving divides by the morale.  Below 0 it turns to dissaving, taken
// from the savings; at 0 (law 46 in a state of one ethnic group, law 47
// with nobody of religion 1) it has no bound: all that is left is saved,
// or nothing when there is nothing to save (no wages or no tax), never a
// money that is no number.
TEST(Gens, PurchaseSavesByTheMoraleWhateverItsSign) {
  struct MondeGroupes : FakeMondeEtats {
    float groupes[11] = {};
    float Representativite(int g, int) override { return g >= 0 && g < 11 ? groupes[g] : 0.0f; }
  };
  const struct Cas {
    const char* nom;
    int loi;         // in force (-1: none)
    bool malade;     // diseases far above the morale
    double salaires;  // the month's wage basis
    int epargne;     // the savings: -1 down, 0 unchanged, 1 up
  } cas[] = {
      {"law 46, one group, no wages", 46, false, 0, 0},
      {"law 46, one group", 46, false, 1e6, 1},
      {"law 47, nobody of religion 1, no wages", 47, false, 0, 0},
      {"law 47, nobody of religion 1", 47, false, 1e6, 1},
      {"below 0", -1, true, 1e6, -1},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    AvecEtats f;
    MondeGroupes monde;
    IModelMonde* avant = SetModelMonde(&monde);
    for (int l : {46, 47}) monde.Loi(l, l == k.loi ? 1.0f : 0.0f);
    monde.groupes[5] = 1;  // every person of the first ethnic group
    monde.groupes[3] = 1;  // and of religion 0
    auto e = EtatExemple(9);
    CGens& g = *e->Gens();
    for (SMaladie& m : g.tMaladie) {
      m.Statut = k.malade ? 1 : 0;
      m.Intensite = k.malade ? 500 : 0;  // morale far below 0
    }
    if (k.loi >= 0) EXPECT_EQ(g.GetMoral(), 0.0f);
    else EXPECT_LT(g.GetMoral(), 0.0f);
    g.SalairesBase = k.salaires;
    g.Epargne = 1e6;
    const double epargne = g.Epargne;
    g.Acheter(e->Compta(), 0.2f);
    for (double v : {g.Argent, g.Epargne, e->Compta()->Tresor}) EXPECT_TRUE(std::isfinite(v));
    for (float v : {g.IndiceAchat, g.Satisfaction, g.Confort, g.SurAchatMoyen}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_GE(g.Epargne, 0);
    EXPECT_EQ((g.Epargne > epargne) - (g.Epargne < epargne), k.epargne) << g.Epargne;
    SetModelMonde(avant);
  }
}

TEST(Gens, LifeExtensionMovesTheRatesUp) {
  AvecEtats f;
  CEtat e(10, 1, nullptr);
  CGens& g = *e.Gens();
  RemplirMortaliteExemple(g.tMortalite);
  const uint16_t r114 = g.tMortalite[114];
  ASSERT_EQ(g.tMortalite[115], 0xFFFF);
  g.tMortalite[199] = 0;  // the rates up to 198 move one age up, into 199
  g.AllongerVie();
  EXPECT_EQ(g.tMortalite[114], r114);
  EXPECT_EQ(g.tMortalite[115], r114);
  EXPECT_EQ(g.tMortalite[199], 0xFFFF);
  EXPECT_EQ(g.CurseurVie, 113);
  g.CurseurVie = 5000;  // a cursor from a broken file is searched again
  g.AllongerVie();
  EXPECT_EQ(g.tMortalite[116], r114);
}
