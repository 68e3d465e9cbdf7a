// State politics: the damage of a strike on a state, reaching cities and
// exploitations by their keys, and a war declared then ended between two
// countries.
#include <gtest/gtest.h>

#include <cstring>

#include "etat_fakes.h"
#include "model/journal.h"
#include "model/pays.h"
#include "platform/tablelong.h"

namespace {

struct Guerre : ::testing::Test {
  AvecEtats f;
  std::unique_ptr<CEtat> e;
  void SetUp() override {
    cJournal = CJournal();
    e = EtatExemple(3);
    for (CTableLong* t : {e->Villes(), e->Exploitations()})
      while (t->GetCount() > 0) t->DelItem(t->GetRecord(0));
    e->MeilleureVille = AUCUNE_VILLE;
    e->tNbConst[1] = {2.0f, 0.5f};  // sea defence 1
    // A million persons at every age of every category.
    for (SCatPop& c : e->Gens()->tCat)
      for (int i = 0; i < c.NbAges; ++i) c.tAge[i] = 1000000;
  }
  uint64_t Somme(int cat) {
    const SCatPop& c = e->Gens()->tCat[cat];
    uint64_t s = 0;
    for (int i = 0; i < c.NbAges; ++i) s += c.tAge[i];
    return s;
  }
  // What killing n of a category takes (spread over its ages).
  uint64_t Tues(int cat, uint32_t n) { return static_cast<uint64_t>(n / e->Gens()->tCat[cat].NbAges) * e->Gens()->tCat[cat].NbAges; }
  static CVille Ville(int32_t parcelle, const char* nom) {
    CVille v;
    v.Parcelle = parcelle;
    std::strcpy(v.Nom, nom);
    for (float& r : v.tReseau) r = 10.0f;
    return v;
  }
  CVille Lire(int32_t parcelle) {
    CVille v;
    EXPECT_TRUE(LireVille(*e->Villes(), parcelle, v));
    return v;
  }
  static float Usure(int genre) {
    SModeleBat m;
    return ModelMonde().ModeleBat(0, genre, m) ? m.Usure : 0.0f;
  }
  static float Degrade(int genre) { return std::max(0.0f, 10.0f - 2.0f * Usure(genre)); }
};

TEST_F(Guerre, DefenceThatHoldsReturnsTheForceAndChangesNothing) {
  const uint64_t s0 = Somme(0);
  EcrireVille(*e->Villes(), Ville(1000, "Valdor"));
  e->MeilleureVille = 1000;
  for (int frappe = 0; frappe < 3; ++frappe) {
    EXPECT_EQ(e->Attaque(frappe, 1.0f, 1), 1.0f);
    EXPECT_EQ(e->Attaque(frappe, 0.5f, 1), 0.5f);
  }
  EXPECT_EQ(Somme(0), s0);
  EXPECT_EQ(Lire(1000).tChiffres[0], 0);
  EXPECT_EQ(cJournal.Telex(3, cJournal.Nouveau(3)).date, 0u);
}

TEST_F(Guerre, StrikeOnPeopleDamagesTheBestCityFoundByItsKey) {
  const uint64_t s0 = Somme(0);
  EcrireVille(*e->Villes(), Ville(1000, "Valdor"));
  e->MeilleureVille = 1000;
  // Cities inserted before it move it within the table.
  for (int32_t p = 10; p < 400; p += 10) EcrireVille(*e->Villes(), Ville(p, "Bourg"));
  EXPECT_EQ(e->Attaque(1, 1.5f, 1), 1.0f);  // excess 0.5: 500 persons
  EXPECT_EQ(Somme(0), s0 - Tues(0, 500));
  const CVille v = Lire(1000);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(v.tReseau[i], Degrade(i)) << i;
  EXPECT_EQ(v.tChiffres[0] & 0x0200, 0x0200);
  const STelex& t = cJournal.Telex(3, cJournal.Nouveau(3));
  EXPECT_EQ(t.type, 48);
  EXPECT_STREQ(t.txt[0], "Valdor");
  EXPECT_EQ(Lire(10).tChiffres[0], 0);  // the others untouched
}

TEST_F(Guerre, StrikeOnPeopleWithoutBestCityOnlyKills) {
  const uint64_t s0 = Somme(0);
  EcrireVille(*e->Villes(), Ville(1000, "Valdor"));
  e->MeilleureVille = AUCUNE_VILLE;
  EXPECT_EQ(e->Attaque(1, 2.0f, 1), 1.0f);
  EXPECT_EQ(Somme(0), s0 - Tues(0, 1000));
  EXPECT_EQ(Lire(1000).tChiffres[0], 0);
  EXPECT_FLOAT_EQ(Lire(1000).tReseau[0], 10.0f);
  // A best city whose record has gone is no city either.
  e->MeilleureVille = 777;
  EXPECT_EQ(e->Attaque(1, 2.0f, 1), 1.0f);
  EXPECT_EQ(Somme(0), s0 - 2 * Tues(0, 1000));
}

TEST_F(Guerre, StrikesOnExploitations) {
  // Kinds 0 and 2 without a target of their categories hurt nobody.
  const uint64_t s0 = Somme(0);
  EcrireVille(*e->Villes(), Ville(2005, "Port-Sel"));
  EcrireVille(*e->Villes(), Ville(50000, "Loinville"));
  CConst base;
  base.Parcelle = 2000;
  base.Code = static_cast<uint16_t>((25 * 4) << 9);  // a land base
  EcrireConst(*e->Exploitations(), base);
  EXPECT_EQ(e->Attaque(2, 5.0f, 1), 1.0f);  // no civil target
  EXPECT_EQ(Lire(2005).tChiffres[0], 0);
  EXPECT_EQ(Somme(0), s0);

  // A civil exploitation: hit, its workers killed, the nearest city damaged.
  CConst ferme;
  ferme.Parcelle = 2001;
  ferme.Code = static_cast<uint16_t>(20 << 9);  // category 5
  EcrireConst(*e->Exploitations(), ferme);
  SModeleExplo m;
  ASSERT_TRUE(ModelMonde().ModeleExplo(0, 20, m));
  uint64_t avant[NB_CATEGORIES];
  for (int j = 0; j < NB_CATEGORIES; ++j) avant[j] = Somme(j);
  EXPECT_EQ(e->Attaque(2, 5.0f, 1), 1.0f);
  for (int j = 0; j < NB_CATEGORIES; ++j) EXPECT_EQ(Somme(j), avant[j] - Tues(j, m.tPersonnel[j] / 5)) << j;
  CConst lu;
  ASSERT_TRUE(LireConst(*e->Exploitations(), 2001, lu));
  EXPECT_EQ(lu.Code & 0x0008, 0x0008);
  const CVille v = Lire(2005);
  EXPECT_EQ(v.tChiffres[0], 0x0200);
  EXPECT_FLOAT_EQ(v.tReseau[0], 10.0f);
  EXPECT_FLOAT_EQ(v.tReseau[13], Degrade(13));
  EXPECT_EQ(Lire(50000).tChiffres[0], 0);
  EXPECT_EQ(cJournal.Telex(3, cJournal.Nouveau(3)).type, 47);

  // Kind 0 finds the base.
  EXPECT_EQ(e->Attaque(0, 5.0f, 1), 1.0f);
  ASSERT_TRUE(LireConst(*e->Exploitations(), 2000, lu));
  EXPECT_EQ(lu.Code & 0x0008, 0x0008);
}

TEST_F(Guerre, WarDeclaredFoughtAndEnded) {
  CreerEtatsExemple();
  CPays agresseur(1, NumEtatPays(1)), cible(0, NumEtatPays(0));
  ptPays[0] = &cible;
  ptPays[1] = &agresseur;
  for (int s = 6; s <= 14; ++s) ptEtat[s]->tNbConst[0] = ptEtat[s]->tNbConst[1] = ptEtat[s]->tNbConst[2] = {100, 1};
  CEtat& victime = *ptEtat[3];
  for (SNbConst& n : victime.tNbConst) n = {0, 0};
  agresseur.AddConflit(3);
  agresseur.DeclarerGuerre(1, 3);
  EXPECT_EQ(victime.tGuerre[1], 1);
  const double avant = victime.Gens()->CalcNbPersTot();
  agresseur.RunGuerre();  // the defenceless state takes the whole strike
  EXPECT_EQ(agresseur.tConflit[0].Flags & 2, 0);
  EXPECT_LE(victime.Gens()->CalcNbPersTot(), avant);
  agresseur.CessezLeFeu(1, 3);
  EXPECT_EQ(victime.tGuerre[1], 0);
  EXPECT_EQ(agresseur.tGuerre[1], 0);
  ptPays[0] = ptPays[1] = nullptr;
}

}  // namespace
