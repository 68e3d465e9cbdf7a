// The state's economy: unrest stopping pay and production, product
// telexes, planned output, each state's own budget fold, cities kept by key
// and states without cities, people or a working-time law.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "etat_fakes.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "platform/tablelong.h"

namespace {

// A state with one exploitation of a kind and nothing else.
std::unique_ptr<CEtat> EtatUneExplo(int s, int genre) {
  auto e = std::make_unique<CEtat>(s, 0, nullptr);
  CConst ex;
  ex.Parcelle = 5000;
  ex.Code = static_cast<uint16_t>(genre << 9);
  ex.Etat = 1.0f;
  ex.Second = 100;
  EcrireConst(*e->Exploitations(), ex);
  e->Compta()->Tresor = 1e9;
  return e;
}

int NbTelex(int etat) {
  int n = 0;
  for (int i = 0; i < NB_TELEX_ETAT; ++i)
    if (cJournal.Telex(etat, i).date) ++n;
  return n;
}

}  // namespace

TEST(Economie, FullUnrestStopsServicePayAndProductionFallsToTheFloor) {
  AvecEtats f;
  auto e = EtatUneExplo(3, 1 * 4);  // product 0 (oil), no inputs
  for (float& p : e->tPaieServices) p = 1000;
  e->Greve = 0.6f;
  e->Emeute = 0.5f;
  f.monde.Loi(53, 0);
  f.monde.Loi(23, 0);  // no pollution tax either
  cHorloge.Mois = 3;
  e->RunMois();
  for (int i = 15; i < 20; ++i) EXPECT_EQ(e->Compta()->tDepense[i], 0) << i;
  EXPECT_EQ(e->Compta()->tDepense[0], 0);  // no wages either
  const double base = TypesExploExemple()[4].Production;
  EXPECT_NEAR(e->Compta()->tProduit[0], base * 0.1, base * 1e-6);
  EXPECT_NEAR(e->Compta()->tPrevu[0], base, 1e-3);
  // Decay: strike halves, riot x 10/11; under 0.5 they become 0.
  EXPECT_EQ(e->Greve, 0);
  EXPECT_EQ(e->Emeute, 0);

  e->Greve = 4;
  e->Manif = 4;
  e->Emeute = 11;
  e->RunMois();
  EXPECT_EQ(e->Greve, 2);
  EXPECT_EQ(e->Manif, 1);
  EXPECT_NEAR(e->Emeute, 10, 1e-5);
  f.monde.Loi(53, 1);
  e->RunMois();
  EXPECT_EQ(e->Greve + e->Manif + e->Emeute, 0);
  EXPECT_EQ(f.monde.elections.size(), size_t{3});
}

TEST(Economie, PlannedOutputOnlyForTheElevenProducts) {
  AvecEtats f;
  auto e = EtatUneExplo(4, 24 * 4);  // research points
  CCompta avant = *e->Compta();
  e->Production();
  for (int p = 0; p < NB_PRODUITS; ++p) {
    EXPECT_EQ(e->Compta()->tPrevu[p], avant.tPrevu[p]);
    EXPECT_EQ(e->Compta()->tPrevuAn[p], avant.tPrevuAn[p]);
  }
  EXPECT_GT(e->PointsRecherche, 0);
  EXPECT_EQ(e->PointsRechercheMois, e->PointsRecherche);
}

TEST(Economie, ProductTelexesByMonth) {
  AvecEtats f;
  auto e = std::make_unique<CEtat>(11, 1, nullptr);
  for (uint16_t& fl : e->Compta()->tFlagProduit) fl = CCompta::FP_PENURIE;
  struct {
    int mois;
    int telex;  // -1: none
  } cas[] = {{11, -1}, {0, 8}, {10, 4}};
  for (auto& c : cas) {
    cHorloge.Mois = c.mois;
    const int avant = NbTelex(11);
    const int dernier = cJournal.Nouveau(11);
    e->RunMois();
    if (c.telex < 0) {
      EXPECT_EQ(NbTelex(11), avant);
      EXPECT_EQ(cJournal.Nouveau(11), dernier);
    } else {
      EXPECT_EQ(cJournal.Telex(11, cJournal.Nouveau(11)).type, c.telex) << c.mois;
    }
  }
  cHorloge.Mois = 0;
}

TEST(Economie, EachStateFoldsItsOwnPendingBudgetChanges) {
  AvecEtats f;
  auto a = EtatExemple(0);
  auto b = EtatExemple(1);
  a->tFacteurBatVoulu[6] = 1.5f;
  b->tFacteurBatVoulu[6] = 0.5f;
  b->tFacteurBatVoulu[3] = 2.0f;  // not a city-budget kind
  a->RunAn();
  EXPECT_NEAR(a->tFacteurBat[6], 1.5f, 1e-6);
  EXPECT_EQ(a->tFacteurBatVoulu[6], 1.0f);
  EXPECT_EQ(b->tFacteurBatVoulu[6], 0.5f);
  EXPECT_EQ(b->tFacteurBat[6], 1.0f);
  b->RunAn();
  EXPECT_NEAR(b->tFacteurBat[6], 0.5f, 1e-6);
  EXPECT_EQ(b->tFacteurBat[3], 1.0f);
  EXPECT_EQ(b->tFacteurBatVoulu[3], 2.0f);
  // Wages of the new year follow the wanted ones.
  a->tSalaireVoulu[2] = {3.0f, 50.0f};
  a->RunAn();
  EXPECT_NEAR(a->tSalaire[2], 1.5f, 1e-6);
}

TEST(Economie, BestCityIsKeptByKeyAcrossTableChanges) {
  AvecEtats f;
  auto e = std::make_unique<CEtat>(5, 0, nullptr);
  e->Gens()->NbPersTot = 1e9;
  f.monde.Loi(25, 0);
  for (int32_t p : {3000, 4000}) {
    CVille v;
    v.Parcelle = p;
    v.tChiffres[1] = p == 4000 ? 0 : 60000;  // the empty city meets every need
    std::snprintf(v.Nom, sizeof v.Nom, "Ville%d", p);
    EcrireVille(*e->Villes(), v);
  }
  e->NoteVilles();
  EXPECT_EQ(e->MeilleureVille, 4000);
  const uint16_t moyenne = e->NoteMoyenneVilles;
  for (int32_t p = 100; p < 160; ++p) {  // inserts before it move the block
    CVille v;
    v.Parcelle = p;
    EcrireVille(*e->Villes(), v);
  }
  CVille meilleure;
  ASSERT_TRUE(e->GetMeilleureVille(meilleure));
  EXPECT_STREQ(meilleure.Nom, "Ville4000");
  EXPECT_GT(moyenne, 0);
  // Bit 2 (value 4) of the city's first figure halves its rating; a
  // battle's mark 0x200 does not.
  CVille v;
  ASSERT_TRUE(LireVille(*e->Villes(), 4000, v));
  const int note = v.tChiffres[0] & 0xFF;
  const struct {
    uint16_t premier;
    int attendu;
  } cas[] = {{0x200, note}, {0x004, note / 2}, {0x204, note / 2}, {0x100, note}};
  for (const auto& c : cas) {
    v.tChiffres[0] = c.premier;
    EcrireVille(*e->Villes(), v);
    e->NoteVilles();
    ASSERT_TRUE(LireVille(*e->Villes(), 4000, v));
    EXPECT_EQ(v.tChiffres[0] & 0xFF, c.attendu) << c.premier;
    EXPECT_EQ(v.tChiffres[0] & 0xFF00, c.premier & 0xFF00) << c.premier;
  }

  // No city at all: best city and mean rating stay as they were.
  CEtat vide(6, 1, nullptr);
  vide.MeilleureVille = 77;
  vide.NoteMoyenneVilles = 12;
  vide.NoteVilles();
  EXPECT_EQ(vide.MeilleureVille, 77);
  EXPECT_EQ(vide.NoteMoyenneVilles, 12);
}

TEST(Economie, NoDivisionByZeroWithoutCitiesPeopleOrWorkingTime) {
  AvecEtats f;
  f.monde.Loi(5, 0);
  f.monde.Loi(6, 1);
  CEtat e(7, 1, nullptr);
  EXPECT_EQ(e.CalcBesoinTrav(), 1.0f);
  for (int an = 0; an < 3; ++an) {
    for (int m = 0; m < 12; ++m) {
      cHorloge.Mois = m;
      e.RunMois();
    }
    e.Bilan();
    e.RunAn();
  }
  cHorloge.Mois = 0;
  for (double v : {e.Pollution, e.PrixUC, e.Compta()->Tresor, e.Gens()->NbPersTot})
    EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(e.PollutionVilles, 0);
  EXPECT_EQ(e.PollutionParParcelle, 0);
  EXPECT_EQ(e.GetProductivite(0), 0);
  EXPECT_EQ(e.GetFourniBat(3), 1.0f);
}

TEST(Economie, Getters) {
  AvecEtats f;
  auto e = EtatExemple(8);
  f.monde.Loi(22, 0.05f);
  f.monde.Loi(4, 1);
  EXPECT_NEAR(e->GetTVA(0), 0.25f, 1e-6);
  EXPECT_EQ(e->GetTVA(1 + 10), 0);  // state 8 is in country 1
  EXPECT_NEAR(e->GetTVA(3), 0.2f, 1e-6);
  f.monde.Loi(24, 1);
  EXPECT_EQ(e->GetRationnement(0), 0.5f);
  EXPECT_EQ(e->GetRationnement(5), 1.0f);
  f.monde.Loi(66, 1);
  f.monde.Loi(68, 1);
  EXPECT_NEAR(e->GetNbNatal(2), 2 * 1.2f * 1.1f, 1e-5);
  EXPECT_EQ(e->GetSalaireMoyen(), (1 + 0 + 1 + 2 + 1 + 2 + 2) / 7);
  e->tProductionSecteur[0] = 10;
  e->tProductionSecteur[1] = 1;
  std::fill(e->tProductionSecteur + 2, e->tProductionSecteur + 5, 0.0f);
  EXPECT_EQ(e->IsDesequilibre(), 1);
  e->tProductionSecteur[1] = 9;
  EXPECT_EQ(e->IsDesequilibre(), 0);
  for (double& s : e->Compta()->tStock) s = 0;
  EXPECT_EQ(e->GetProdManquant(14 * 4 + 1), 4);  // food: the first input of the least cover
  EXPECT_EQ(e->GetProdManquant(0), NB_PRODUITS);  // no inputs
}

// The Manoeuvres' work is filled from their own unemployed: it was counted
// as never filled (their report is folded into the Employés), so their
// jobs stayed empty and every state kept places open to migrants.
TEST(Economie, ManoeuvresFillTheirOwnWork) {
  AvecEtats f;
  auto e = EtatUneExplo(3, 1 * 4);
  CGens& g = *e->Gens();
  g.tCat[0].Disponibles = 50'000'000;
  g.tCat[1].Disponibles = 10'000'000;
  e->Embauche();
  ASSERT_GT(e->tEmploi[1].Besoin, 0);
  EXPECT_FLOAT_EQ(e->tEmploi[1].Part, 1.0f);
  EXPECT_EQ(g.tCat[1].Employes, static_cast<uint32_t>(e->tEmploi[1].Besoin));
  // Without Manoeuvres their share is 0 and no one is hired for them.
  auto v = EtatUneExplo(4, 1 * 4);
  v->Gens()->tCat[0].Disponibles = 50'000'000;
  v->Embauche();
  EXPECT_EQ(v->tEmploi[1].Part, 0.0f);
}

TEST(Economie, CityAgeingLeavesTheCityRecordsWhole) {
  // The 104-byte city record has no ageing values: the January ageing of a
  // held state writes nothing into the cities (their name and levels fill
  // the record to its end).
  AvecEtats f;
  auto e = std::make_unique<CEtat>(5, 0, nullptr);
  CVille v;
  v.Parcelle = 3000;
  for (int k = 0; k < 16; ++k) v.tReseau[k] = 1.5f * k;
  std::snprintf(v.Nom, sizeof v.Nom, "Ville de dix-neuf c");
  EcrireVille(*e->Villes(), v);
  const int32_t n = e->Villes()->GetRecordLength();
  ASSERT_EQ(n * 4, 104);
  const std::vector<int32_t> avant(e->Villes()->GetRecord(0), e->Villes()->GetRecord(0) + n);
  e->Vieillir();
  EXPECT_EQ(std::vector<int32_t>(e->Villes()->GetRecord(0), e->Villes()->GetRecord(0) + n), avant);
}

TEST(Economie, WithheldIncomeTaxGoesToTheCashAndTheIncomeTaxTotal) {
  // The services' pay (and the sites' and exploitations' wages) withhold
  // pay x TauxImpot from the people: it comes back into the cash and the
  // year's income tax (the accounts keep no monthly copy).
  AvecEtats f;
  auto e = std::make_unique<CEtat>(3, 0, nullptr);
  for (float& p : e->tPaieServices) p = 1000;
  e->TauxImpot = 0.25f;
  e->Compta()->Tresor = 1e6;
  f.monde.Loi(6, 0);
  f.monde.Loi(53, 0);
  cHorloge.Mois = 3;
  e->RunMois();
  EXPECT_DOUBLE_EQ(e->Compta()->ImpotRevenu, 5 * 250.0);
  EXPECT_DOUBLE_EQ(e->Compta()->Tresor, 1e6 - 5 * 1000.0 + 5 * 250.0);
  EXPECT_DOUBLE_EQ(e->Gens()->Argent, 5 * 750.0);
}
