// The sample states under the game's own world answers, real countries and
// world: the clock runs five years of days (states' and countries' months,
// the world's year with the countries' balance and the states' years) and
// every state stays finite with its people and each country its spies.
#include <gtest/gtest.h>

#include <cmath>

#include "model/etat.h"
#include "model/etat_exemple.h"
#include "model/horloge.h"
#include "model/monde.h"
#include "model/monde_classe.h"
#include "model/pays.h"

TEST(MondeEtats, FiveYearsOfTheClockWithCountriesAndWorld) {
  SetModelMonde(nullptr);
  CreerPaysExemple();
  CreerEtatsExemple();
  CMonde monde;
  CMonde* ancien = pMonde;
  pMonde = &monde;
  const CHorloge depart = cHorloge;
  for (int an = 0; an < 5; ++an) cHorloge.Run(MINUTES_AN);
  EXPECT_GE(cHorloge.Annee, depart.Annee + 4);
  double habitants = 0;
  for (CEtat* e : ptEtat) {
    SCOPED_TRACE(e->NumEtat);
    habitants += e->Gens()->NbPersTot;
    for (double v : {e->Gens()->NbPersTot, e->Gens()->Argent, e->Compta()->Tresor, e->Pollution, e->PrixUC})
      EXPECT_TRUE(std::isfinite(v));
    EXPECT_GE(e->Gens()->PartFemmes, 0);
    EXPECT_LE(e->Gens()->PartFemmes, 1);
    EXPECT_GT(e->Compta()->tProduitAn[7] + e->Compta()->tProduit[7], 0);  // energy made
    EXPECT_GT(e->Gens()->SalairesAnPasse, 0);  // the population's year ran
  }
  EXPECT_GT(habitants, 5e9);
  EXPECT_LT(habitants, 8e9);
  // Each year end puts next year's spy force in force: a start state without
  // one leaves every secret operation without a chance from the first year.
  for (int p = 0; p < NB_PAYS; ++p) {
    SCOPED_TRACE(p);
    EXPECT_GT(ptPays[p]->GetForceEspion(), 0);
  }
  pMonde = ancien;
  DetruireEtatsExemple();
  DetruirePaysExemple();
  cHorloge = depart;
}
