// The sample world: plausible figures at the start, then fifty years of
// months and years of its 31 states (the rest of the model faked) with
// every figure finite, no negative population and shares within [0, 1].
#include <gtest/gtest.h>

#include <cmath>

#include "etat_fakes.h"
#include "model/horloge.h"
#include "platform/tablelong.h"

namespace {

// Asserts rather than expects, so the first bad figure of a state stops the check; the trace names
// the state and year for every failure inside.
void VerifierEtat(const CEtat& e, int an) {
  const CGens& g = *e.Gens();
  const CCompta& c = *e.Compta();
  SCOPED_TRACE("state " + std::to_string(e.NumEtat) + " year " + std::to_string(an));
  for (double v : {g.NbPersTot, g.Inactifs, g.Surplus, g.Argent, g.Epargne, g.SalairesAn, c.Tresor, c.Dette,
                   e.Pollution, e.PrixUC, e.PointsRecherche, e.ValeurAn})
    ASSERT_TRUE(std::isfinite(v));
  for (float v : {g.PartFemmes, g.Fecondite, g.IndiceAchat, g.Satisfaction, g.Confort, g.GetMoral(),
                  g.GetPerformance(), e.PollutionParParcelle})
    ASSERT_TRUE(std::isfinite(v));
  for (int i = 0; i < NB_PRODUITS; ++i) {
    ASSERT_TRUE(std::isfinite(c.tStock[i]));
    ASSERT_TRUE(std::isfinite(c.tPrix[i]));
  }
  ASSERT_GE(g.NbPersTot, 0);
  ASSERT_GE(g.Inactifs, 0);
  ASSERT_GE(g.Surplus, 0);
  ASSERT_GE(g.PartFemmes, 0);
  ASSERT_LE(g.PartFemmes, 1);
  ASSERT_GE(g.Satisfaction, 0);
  ASSERT_LE(g.Satisfaction, 1.0001f);
  // Working-age people are those aged 18 up to the retirement age; idle and surplus workers are
  // drawn from them.
  const double actifs = g.GetNbPersCat(0, 18, g.AgeRetraite());
  // The tolerance is one part in a million plus one person, so float rounding on billions of
  // people does not trip the bound.
  ASSERT_LE(g.Inactifs + g.Surplus, actifs * 1.000001 + 1);
  for (const SEmploi& em : e.tEmploi) {
    ASSERT_GE(em.Part, 0);
    ASSERT_LE(em.Part, 1);
  }
}

}  // namespace

TEST(MondeExemple, StartsWithPlausibleFigures) {
  AvecEtats f;
  CreerEtatsExemple();
  double monde = 0;
  for (int s = 0; s < NB_ETATS; ++s) {
    ASSERT_NE(ptEtat[s], nullptr);
    const CEtat& e = *ptEtat[s];
    EXPECT_EQ(e.NumPays, f.monde.PaysDeEtat(s));
    monde += e.Gens()->NbPersTot;
    // The groups are checked in three ranges, 0-2, 3-4 and 5-10. For example, a start of 3 stops
    // at 5, so only groups 3 and 4 must sum to 1.
    for (int debut : {0, 3, 5}) {
      float somme = 0;
      for (int g = debut; g < (debut == 0 ? 3 : debut == 3 ? 5 : 11); ++g) {
        EXPECT_GE(RepresentativiteExemple(g, s), 0);
        somme += RepresentativiteExemple(g, s);
      }
      EXPECT_NEAR(somme, 1.0f, 1e-5) << s;
    }
    EXPECT_GE(e.Villes()->GetCount(), 3);
    EXPECT_GE(e.ParcellesT()->GetCount(), 24);
    EXPECT_GE(e.Exploitations()->GetCount(), 13);
    EXPECT_GT(e.NoteMoyenneVilles, 0);
    EXPECT_GT(e.Gens()->GetNbChomeur(0) + e.Gens()->GetNbEmbauche(0), 0u);
    VerifierEtat(e, 0);
  }
  // The 31 states together hold about six billion people, within fifty million either way.
  EXPECT_NEAR(monde, 6e9, 0.05e9);
  for (int l = 0; l < NB_LOIS; ++l) {
    const SLoiExemple& loi = LoiExemple(l);
    EXPECT_GE(loi.Valeur, loi.Min) << l;
    EXPECT_LE(loi.Valeur, loi.Max) << l;
  }
}

TEST(MondeExemple, FiftyYearsStayFiniteAndSensible) {
  AvecEtats f;
  f.monde.joueur[0] = f.monde.joueur[9] = true;  // diseases and ageing run there
  CreerEtatsExemple();
  const int32_t annee0 = cHorloge.Annee;
  for (int an = 1; an <= 50; ++an) {
    // Each simulated year runs twelve months over every state, then every state's Bilan followed
    // by its RunAn, then advances the year.
    for (int m = 0; m < 12; ++m) {
      cHorloge.Mois = m;
      for (CEtat* e : ptEtat) e->RunMois();
    }
    for (CEtat* e : ptEtat) {
      e->Bilan();
      e->RunAn();
    }
    ++cHorloge.Annee;
    for (CEtat* e : ptEtat) {
      VerifierEtat(*e, an);
      // A fatal assertion only leaves VerifierEtat, so the test returns here itself rather than
      // run the remaining years on a broken state.
      if (HasFatalFailure()) return;
    }
  }
  // The clock is global, so its year and month are put back for the following tests.
  cHorloge.Annee = annee0;
  cHorloge.Mois = 0;
  double monde = 0;
  for (CEtat* e : ptEtat) monde += e->Gens()->NbPersTot;
  EXPECT_GT(monde, 1e9);
  EXPECT_LT(monde, 4e10);
}
