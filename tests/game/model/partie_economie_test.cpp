// The game's sample world (countries' type records, ethnic coefficients)
// runs a live economy: over two years the states pay wages, sell to their
// people and collect taxes, so their treasuries move and stay finite.
#include <gtest/gtest.h>

#include <cmath>

#include "model/compta.h"
#include "model/etat.h"
#include "model/horloge.h"
#include "model/partie.h"

TEST(PartieEconomie, TreasuriesMoveAndStayFiniteOverTwoYears) {
  CreerPartieExemple();
  double depart[NB_ETATS];
  for (int s = 0; s < NB_ETATS; ++s) {
    ASSERT_NE(ptEtat[s], nullptr);
    depart[s] = ptEtat[s]->Compta()->Tresor;
    double paie = 0;
    for (float p : ptEtat[s]->tPaieServices) paie += p;
    EXPECT_GT(paie, 0) << s;  // the start hiring staffs the public services
  }
  // Two years, then the days of January on which every state runs its month
  // (the year end starts the month's spending posts again).
  for (int an = 0; an < 2; ++an) cHorloge.Run(MINUTES_AN);
  cHorloge.Run(20 * MINUTES_JOUR);

  int changes = 0, depenses = 0;
  for (int s = 0; s < NB_ETATS; ++s) {
    SCOPED_TRACE(s);
    const CCompta& c = *ptEtat[s]->Compta();
    const CGens& g = *ptEtat[s]->Gens();
    ASSERT_TRUE(std::isfinite(c.Tresor));
    EXPECT_GE(c.Tresor, 0);
    EXPECT_GE(g.NbPersTot, 0);
    EXPECT_TRUE(std::isfinite(g.Argent));
    if (std::fabs(c.Tresor - depart[s]) > 1e-6 * depart[s]) ++changes;
    double d = 0;
    for (double v : c.tDepense) {
      ASSERT_TRUE(std::isfinite(v));
      d += v;
    }
    if (d > 0) ++depenses;
    double services = 0;
    for (double v : c.tDepenseServices) services += v;
    EXPECT_GT(services, 0);  // last year's wages of the public services
  }
  EXPECT_GE(changes, NB_ETATS / 2);
  EXPECT_GE(depenses, NB_ETATS / 2);
  DetruireModele();
}
