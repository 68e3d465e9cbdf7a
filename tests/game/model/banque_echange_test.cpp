// The world market: saved block, the exchange and the bars' scale.
#include <gtest/gtest.h>

#include "model/banque.h"
#include "model/champs.h"
#include "pays_etats_fake.h"

TEST(Banque, BlockIs1108BytesWithTheTopTotalAt1100) {
  CBanque b;
  EXPECT_EQ(b.tCoef[3][2][2], 0.0f);  // a country never sells to itself
  EXPECT_EQ(b.tCoef[3][2][1], 1.0f);
  b.tCoef[10][4][3] = 0.5f;
  b.MaxTotalEco = 123456.75;
  compat::ByteWriter w;
  model::Ecrire(w, b);
  ASSERT_EQ(w.size(), static_cast<size_t>(TAILLE_BANQUE));
  EXPECT_EQ(compat::load_lef32(&w.data()[((10 * 5 + 4) * 5 + 3) * 4]), 0.5f);
  EXPECT_EQ(compat::load_lef64(&w.data()[1100]), 123456.75);

  CBanque c;
  compat::ByteReader r(w.data().data(), w.size());
  ASSERT_TRUE(model::Lire(r, c));
  compat::ByteWriter w2;
  model::Ecrire(w2, c);
  EXPECT_EQ(w2.data(), w.data());
  compat::ByteReader court(w.data().data(), w.size() - 1);
  CBanque d;
  EXPECT_FALSE(model::Lire(court, d));
  EXPECT_EQ(d.MaxTotalEco, 0.0);
}

namespace {
// A seller state with stock and offer, a buyer state with cash and demand.
void Vendeur(FakeEtats& f, int etat, int g, double q, float prix) {
  f.compta[etat].tStock[g] = q;
  f.compta[etat].tExport[g] = q;
  f.compta[etat].tPrix[g] = prix;
}
void Acheteur(FakeEtats& f, int etat, int g, double q) {
  f.compta[etat].tImport[g] = q;
  f.compta[etat].Tresor = 1e9;
}
}  // namespace

TEST(Banque, GoodsFlowFromSellersToBuyers) {
  MondeDeTest m;
  m.etats.comptaReelle = false;
  Vendeur(m.etats, 0, 2, 100, 3.0f);    // country 0 offers 100 of good 2
  Acheteur(m.etats, 6, 2, 100);         // country 1 wants 100
  cBanque.Commerce();
  EXPECT_EQ(m.pays[0]->tPrix[2], 3.0);
  EXPECT_NEAR(m.etats.compta[6].tStock[2], 100, 1e-9);
  EXPECT_NEAR(m.etats.compta[0].tStock[2], 0, 1e-9);
  EXPECT_NEAR(m.etats.compta[0].Tresor, 300, 1e-6);
  EXPECT_NEAR(m.etats.compta[6].ImportAnnee, 300, 1e-6);
  EXPECT_NEAR(tdOffre[0][2], 0, 1e-9);
  EXPECT_NEAR(tdDemande[1][2], 0, 1e-9);
  // Nobody offers the other goods: no trade.
  for (int g = 0; g < NB_PRODUITS; ++g)
    if (g != 2) {
      EXPECT_EQ(m.etats.compta[6].tStock[g], 0.0);
    }
}

TEST(Banque, PriceWeightingOnlyWhenTheWorldOffersMore) {
  // The work tables keep the last good (10).
  {
    MondeDeTest m;
    m.etats.comptaReelle = false;
    // Two sellers at different prices, one buyer.
    Vendeur(m.etats, 0, 10, 50, 1.0f);
    Vendeur(m.etats, 15, 10, 50, 2.0f);
    Acheteur(m.etats, 6, 10, 200);  // demand above the offer
    cBanque.Commerce();
    EXPECT_DOUBLE_EQ(dVentePrixTot[1], 100.0);  // quantities, not weighted
  }
  MondeDeTest n;
  n.etats.comptaReelle = false;
  Vendeur(n.etats, 0, 10, 100, 1.0f);
  Vendeur(n.etats, 15, 10, 100, 2.0f);
  Acheteur(n.etats, 6, 10, 50);  // offer above the demand
  cBanque.Commerce();
  // Each seller's whole offer goes to the one buyer, divided by its price
  // factor: 1 for the dearer, 0.5 for the cheaper.
  EXPECT_DOUBLE_EQ(dVentePrixTot[1], 100.0 / 0.5 + 100.0);
  // The buyer's demand goes two thirds to the cheaper seller.
  EXPECT_NEAR(dVente[1][0], 100.0 / 3, 1e-9);
  EXPECT_NEAR(dVente[1][2], 50.0 / 3, 1e-9);
}

TEST(Banque, TheBarsScaleCoversEveryProductAndCountry) {
  MondeDeTest m;
  m.etats.comptaReelle = false;
  Acheteur(m.etats, 0, 0, 5000);  // country 0, product 0
  Vendeur(m.etats, 28, 10, 7, 1.0f);  // country 4, product 10
  dMaxDemandeOffre = 1e12;           // last year's value does not stay
  cBanque.Commerce();
  EXPECT_EQ(dMaxDemandeOffre, 5000.0);
}

TEST(Banque, ACountryThatBothOffersAndDemandsStaysSound) {
  MondeDeTest m;
  m.etats.comptaReelle = false;
  Vendeur(m.etats, 0, 1, 80, 1.0f);
  Acheteur(m.etats, 1, 1, 30);  // same country 0: its internal trade first
  Acheteur(m.etats, 6, 1, 40);
  Vendeur(m.etats, 7, 1, 10, 1.0f);  // country 1 offers a little too
  cBanque.Commerce();
  for (int e = 0; e < NB_ETATS; ++e) {
    EXPECT_GE(m.etats.compta[e].tStock[1], -1e-9) << e;
    EXPECT_GE(m.etats.compta[e].tImport[1], -1e-9) << e;
  }
  for (int p = 0; p < NB_PAYS; ++p) {
    EXPECT_GE(tdOffre[p][1], -1e-9);
    EXPECT_GE(tdDemande[p][1], -1e-9);
  }
}

namespace {
double Argent(const FakeEtats& f) {
  double t = 0;
  for (const CCompta& c : f.compta) t += c.Tresor;
  return t;
}
double Stocks(const FakeEtats& f, int g) {
  double t = 0;
  for (const CCompta& c : f.compta) t += c.tStock[g];
  return t;
}
}  // namespace

// What a buyer pays, its seller gets, and what it receives, the seller
// ships: the market moves money and goods and makes neither.  Countries
// 0 and 1 both sell and buy the good (their internal trade left both), the
// case where a seller's split is overwritten by its buyer's split.
TEST(Banque, TheMarketMovesMoneyAndGoodsWithoutMakingAny) {
  struct Cas {
    const char* nom;
    double offre0, demande0, offre1, demande1;
  };
  const Cas cas[] = {
      {"both sell and buy, 1 offers little", 100, 100, 10, 300},
      {"both sell and buy, 0 offers little", 5, 200, 80, 60},
      {"one seller, one buyer", 100, 0, 0, 40},
  };
  const int g = 4;
  for (const Cas& c : cas) {
    MondeDeTest m;
    FakeEtats& f = m.etats;
    Vendeur(f, 0, g, c.offre0, 1.0f);
    Acheteur(f, 1, g, c.demande0);
    Vendeur(f, 6, g, c.offre1, 2.0f);
    Acheteur(f, 7, g, c.demande1);
    m.pays[0]->tPrix[g] = 1.0;
    m.pays[1]->tPrix[g] = 2.0;
    tdOffre[0][g] = c.offre0;
    tdDemande[0][g] = c.demande0;
    tdOffre[1][g] = c.offre1;
    tdDemande[1][g] = c.demande1;
    const double argent = Argent(f), stocks = Stocks(f, g);
    cBanque.Echanger();
    // (The countries pass their states a float share: a unit's rounding.)
    EXPECT_NEAR(Argent(f), argent, 1e-3) << c.nom;
    EXPECT_NEAR(Stocks(f, g), stocks, 1e-3) << c.nom;
    EXPECT_GT(cBanque.VolumeEchanges, 0) << c.nom;
    for (int e : {0, 6}) EXPECT_GE(f.compta[e].tStock[g], -1e-9) << c.nom;
  }
}
