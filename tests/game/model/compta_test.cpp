// The accounts: saved record, bookings, money rule, balance and year end.
#include <gtest/gtest.h>

#include <cmath>

#include "model/champs.h"
#include "model/compta.h"
#include "record_check.h"

namespace {
struct FakeGens : IEpargne {
  double epargne = 0, net = 0, brut = 0;
  double GetEpargne() override { return epargne; }
  void SetEpargne(double e) override { epargne = e; }
  void Remunere(double n, double b) override {
    net += n;
    brut += b;
  }
};
}  // namespace

TEST(Compta, RecordIs1566BytesAtTheStatedOffsets) {
  CCompta c;
  VerifierAllerRetour(c, TAILLE_COMPTA, {4});

  CCompta d;
  d.Flags = 5;
  d.tStock[0] = 1.5;
  d.tFlagProduit[0] = 0x1234;
  d.tRapport[0] = 2.5f;
  d.tDepense[19] = 3.0;
  d.Tresor = 1e6;
  d.ExportAnnee = 4.0;
  d.ImportAnnee = 6.0;
  d.Solde = -2.0;
  d.TVAAnnee = 9.0;
  d.Marge = 0.25f;
  compat::ByteWriter w;
  model::Ecrire(w, d);
  const uint8_t* b = w.data().data();
  EXPECT_EQ(compat::load_le32(b + 0), 5u);
  EXPECT_EQ(compat::load_le32(b + 4), 0u);
  EXPECT_EQ(compat::load_lef64(b + 8), 1.5);
  EXPECT_EQ(compat::load_le16(b + 888), 0x1234);
  EXPECT_EQ(compat::load_lef32(b + 998), 2.5f);
  EXPECT_EQ(compat::load_lef64(b + 1042 + 19 * 8), 3.0);
  EXPECT_EQ(compat::load_lef32(b + 1246), 1.0f);  // satisfaction at construction
  EXPECT_EQ(compat::load_lef64(b + 1290), 1e6);
  EXPECT_EQ(compat::load_lef64(b + 1330), 4.0);
  EXPECT_EQ(compat::load_lef64(b + 1426), 6.0);
  EXPECT_EQ(compat::load_lef64(b + 1474), -2.0);
  EXPECT_EQ(compat::load_lef64(b + 1554), 9.0);
  EXPECT_EQ(compat::load_lef32(b + 1562), 0.25f);
}

// Every sale of the year adds to the year's export income (the groups'
// good-year test and the trade line read it).
TEST(Compta, TheYearsExportsAddUp) {
  CCompta c;
  c.tExport[1] = c.tStock[1] = 10;
  c.Exporter(0.5f, 1, 2.0f);  // 5 sold at 2
  c.Exporter(1.0f, 1, 3.0f);  // the 5 left at 3
  EXPECT_EQ(c.tStock[1], 0);
  EXPECT_EQ(c.Tresor, 25);
  EXPECT_EQ(c.ExportAnnee, 25);
  c.tExport[2] = c.tStock[2] = 4;
  c.Exporter(1.0f, 2, 1.5f);
  EXPECT_EQ(c.ExportAnnee, 31);
}

TEST(Compta, OrdersConsumptionAndProduction) {
  CCompta c;
  c.tStock[3] = 10;
  c.tPrix[3] = 2;
  EXPECT_EQ(c.Commander(-5, 3), 0);
  EXPECT_EQ(c.tImport[3], 0);
  EXPECT_EQ(c.Commander(4, 3), 4);
  EXPECT_EQ(c.Commander(15, 3), 10);
  EXPECT_EQ(c.tImport[3], 5);
  c.Consommer(12, 3, 7);
  EXPECT_EQ(c.tStock[3], 0);
  EXPECT_EQ(c.tConsomme[3], 10);
  EXPECT_EQ(c.tValeurConsommee[3], 20);
  EXPECT_EQ(c.tDepense[7], 20);
  c.Produire(0.005, 3);
  EXPECT_EQ(c.tProduit[3], 0);
  c.Produire(3, 3);
  EXPECT_EQ(c.tStock[3], 3);
  EXPECT_EQ(c.Vendre(1, 3, 0.5f), 3.0);
  EXPECT_EQ(c.TVAAnnee, 1.0);
  EXPECT_EQ(c.Tresor, 3.0);
  // Out-of-range products and items book nothing.
  EXPECT_EQ(c.Commander(1, 11), 0);
  c.Produire(5, -1);
  EXPECT_EQ(c.PayerTaxe(20, 1), 0);
}

TEST(Compta, MoneyRuleBorrowsFromHalfTheSavingsOrPaysWhatTheCashHolds) {
  struct Cas {
    double tresor, epargne, montant;
    double paye, tresorApres, dette, epargneApres;
    bool drapeau;
  };
  const Cas cas[] = {
      {100, 0, 40, 40, 60, 0, 0, false},     // cash enough
      {10, 100, 40, 40, 0, 30, 70, false},   // half the savings covers 30
      {10, 50, 40, 10, 0, 0, 50, true},      // 25 < 30: cut to the cash
      {0, 0, 40, 0, 0, 0, 0, true},          // nothing at all
      {-5, 0, 40, 0, -5, 0, 0, true},        // negative cash pays nothing
  };
  for (const Cas& k : cas) {
    FakeGens g;
    g.epargne = k.epargne;
    CCompta c(nullptr, &g);
    c.Tresor = k.tresor;
    EXPECT_EQ(c.Remunerer(&g, 15, k.montant, 0.25f), k.paye) << k.tresor << " " << k.epargne;
    EXPECT_EQ(c.Tresor, k.tresorApres);
    EXPECT_EQ(c.Dette, k.dette);
    EXPECT_EQ(g.epargne, k.epargneApres);
    EXPECT_EQ((c.Flags & CCompta::F_SALAIRES) != 0, k.drapeau);
    EXPECT_EQ(c.tDepense[15], k.paye);
    EXPECT_EQ(g.brut, k.paye);
    EXPECT_EQ(g.net, k.paye * 0.75);

    FakeGens g2;
    g2.epargne = k.epargne;
    CCompta t(nullptr, &g2);
    t.Tresor = k.tresor;
    EXPECT_EQ(t.PayerTaxe(19, k.montant), k.paye);
    EXPECT_EQ((t.Flags & CCompta::F_TAXES) != 0, k.drapeau);
    EXPECT_EQ(g2.brut, 0);
  }
}

TEST(Compta, ImportsPayOnlyWhatTheCashBuys) {
  FakeGens g;
  CCompta c(nullptr, &g);
  c.tImport[2] = 0.5;
  EXPECT_EQ(c.Importer(1, 2, 10), 0);  // demand below 1
  c.tImport[2] = 100;
  c.tImport[5] = 7;
  EXPECT_EQ(c.Importer(0.005f, 2, 10), 0);  // a share that buys less than one unit
  c.Tresor = 250;
  EXPECT_EQ(c.Importer(1, 2, 10), 25);
  EXPECT_EQ(c.Tresor, 0);
  EXPECT_EQ(c.tDepense[2], 250);
  EXPECT_EQ(c.ImportAnnee, 250);
  EXPECT_EQ(c.tImport[2], 0);
  EXPECT_EQ(c.tImport[5], 0);
  EXPECT_EQ(c.tStock[2], 25);
  EXPECT_TRUE(c.Flags & CCompta::F_IMPORT);

  CCompta d(nullptr, &g);
  d.tImport[1] = 10;
  d.Tresor = 1000;
  EXPECT_EQ(d.Importer(1, 1, 10), 10);
  EXPECT_EQ(d.Tresor, 900);
  EXPECT_FALSE(d.Flags & CCompta::F_IMPORT);
  CCompta z(nullptr, &g);
  z.tImport[1] = 10;
  z.Tresor = -1;
  EXPECT_EQ(z.Importer(1, 1, 0), 0);  // free goods cost nothing, no division
  // A share below 1 buys its part of the demand (the countries hand out
  // min(1, offer / demand)): refused, only a demand met whole would trade.
  CCompta h(nullptr, &g);
  h.tImport[3] = 100;
  h.Tresor = 1e6;
  EXPECT_EQ(h.Importer(0.5f, 3, 2), 50);
  EXPECT_EQ(h.tImport[3], 50);
}

TEST(Compta, BalanceAndYearEnd) {
  FakeGens g;
  CCompta c(nullptr, &g);
  c.Marge = 0.5f;
  // Product 0 made and sold, product 4 only consumed, product 9 untouched.
  c.tProduit[0] = 100;
  c.tConsomme[0] = 40;
  c.tStock[0] = 50;
  c.tDepense[0] = 200;
  c.tValeurConsommee[0] = 300;
  c.tConsomme[4] = 10;
  c.tCapacite[0] = 30;
  c.tDepense[15] = 5;
  c.tDepense[14] = 7;
  c.tDepense[12] = 11;
  c.ImpotRevenu = 3;
  c.TVAAnnee = 4;
  c.AutresTaxes = 1;
  c.ExportAnnee = 8;
  c.Tresor = 40;
  c.Dette = 50;
  c.Bilan();
  EXPECT_EQ(c.tExport[0], 50);  // 60 offered, cut to the store
  EXPECT_EQ(c.tFlagProduit[0], CCompta::FP_SURPLUS);
  EXPECT_EQ(c.tImport[4], 10);
  EXPECT_EQ(c.tFlagProduit[4], CCompta::FP_DEFICIT);
  EXPECT_FLOAT_EQ(c.tPrix[0], 3.0f);
  EXPECT_EQ(c.ValeurProduction, 300);
  EXPECT_EQ(c.ValeurConsommeeBilan, 300);
  // Last year's export income is not counted again: the year's trade
  // starts from 0.
  EXPECT_EQ(c.ExportAnnee, 0);
  EXPECT_EQ(c.ImportAnnee, 0);
  c.ExportAnnee = 8;  // the trade that follows the balance

  c.RunAn();
  EXPECT_FLOAT_EQ(c.tSatisfaction[0], 1.0f);
  EXPECT_FLOAT_EQ(c.tSatisfaction[4], 0.5f);  // 10 consumed, 10 unmet
  EXPECT_FLOAT_EQ(c.tSatisfaction[9], 1.0f);  // nothing consumed
  EXPECT_FLOAT_EQ(c.tRapport[0], 1.5f);
  EXPECT_EQ(c.tFlagProduit[0], CCompta::FP_SURPLUS | CCompta::FP_EXCES | CCompta::FP_PLAFOND);
  EXPECT_EQ(c.tFlagProduit[4], CCompta::FP_DEFICIT | CCompta::FP_PENURIE);
  EXPECT_EQ(c.tStock[0], 30);
  EXPECT_EQ(c.tProduitAn[0], 100);
  EXPECT_EQ(c.tProduit[0], 0);
  EXPECT_EQ(c.tSoldeSecteur[0], 100);
  EXPECT_EQ(c.Solde, 100);
  EXPECT_EQ(c.ImpotsAn, 8);
  EXPECT_EQ(c.Recettes, 108);
  EXPECT_EQ(c.tDepenseServices[0], 5);
  EXPECT_EQ(c.BudgetRecherche, 7);
  EXPECT_EQ(c.tBudgetAn[1], 11);
  EXPECT_EQ(c.DepensesAn, 23);
  EXPECT_EQ(c.MaxDepense, 11);
  EXPECT_EQ(c.DepensesBilan, 23);
  EXPECT_EQ(c.MaxImpotAn, 4);
  EXPECT_EQ(c.TVAAnnee, 0);
  EXPECT_EQ(c.ExportAnneeAn, 8);
  EXPECT_NEAR(c.GetDeficit(), 23.0 / 108, 1e-12);
  // Repayment: min(debt, half the cash).
  EXPECT_EQ(c.Tresor, 20);
  EXPECT_EQ(c.Dette, 30);
  EXPECT_EQ(g.epargne, 20);
  EXPECT_FLOAT_EQ(c.GetRapportProduit(0), 1.5f);
  EXPECT_FLOAT_EQ(c.GetRapportSecteur(0), (1.5f + 0 + 0 + 0) / 4);
  // The sector balances are the year's: a year with nothing made or used
  // gives 0, not last year's again (the revenue and GetDeficit read them).
  c.RunAn();
  EXPECT_EQ(c.tSoldeSecteur[0], 0);
  EXPECT_EQ(c.Solde, 0);
  EXPECT_EQ(c.Recettes, 0);
}

TEST(Compta, NothingConsumedGivesSatisfactionAndRatioOne) {
  CCompta c;
  c.tProduit[6] = 10;
  c.RunAn();
  EXPECT_FLOAT_EQ(c.tSatisfaction[6], 1.0f);
  EXPECT_FLOAT_EQ(c.tRapport[6], 1.0f);
  EXPECT_FLOAT_EQ(c.GetRapportProduit(11), 1.0f / 11);
}

// Spending or output that has dwindled to a denormal or tiny figure gives
// no infinite ratio or price: every figure of the year end stays finite and
// the record loads back.
TEST(Compta, YearEndOfTinyFiguresStaysFiniteAndLoads) {
  struct Cas {
    double depense, produit, valeur;
  };
  const Cas cas[] = {{4.9e-324, 10, 1e5}, {1e-300, 10, 1e5}, {1e-40, 10, 1e5}, {1e300, 1e-300, 1},
                     {5, 4.9e-324, 1}, {1e308, 1e-10, 1e308}};
  for (const Cas& k : cas) {
    CCompta c;
    c.Marge = 0.1f;
    c.tProduit[2] = k.produit;
    c.tDepense[2] = k.depense;
    c.tValeurConsommee[2] = k.valeur;
    c.tConsomme[2] = 1e-320;
    c.tImport[2] = 1e-320;
    c.Bilan();
    c.RunAn();
    EXPECT_TRUE(std::isfinite(c.tRapport[2])) << k.depense;
    EXPECT_TRUE(std::isfinite(c.tPrix[2])) << k.depense;
    EXPECT_TRUE(std::isfinite(c.tSatisfaction[2])) << k.depense;
    EXPECT_TRUE(std::isfinite(c.GetDeficit())) << k.depense;
    compat::ByteWriter w;
    model::Ecrire(w, c);
    CCompta d;
    compat::ByteReader r(w.data().data(), w.size());
    EXPECT_TRUE(model::Lire(r, d)) << k.depense;
  }
}
