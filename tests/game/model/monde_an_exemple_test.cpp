// The world's years on the sample world: its 31 states with the game's
// answers to the countries (ptEtat), the five countries with the sample
// type records and the world.  Trade, migrations, the countries' months
// and years, the birth-rate pull and the war counter run; every figure
// stays finite, no stock or population goes negative.
#include <gtest/gtest.h>

#include <cmath>

#include <compat/crt.h>

#include "etat_fakes.h"
#include "model/banque.h"
#include "model/economie_types.h"
#include "model/horloge.h"
#include "model/monde_classe.h"
#include "model/pays.h"

namespace {

struct MondeExemple : AvecEtats {
  CMonde monde;
  MondeExemple() {
    CreerPaysExemple();
    CreerEtatsExemple();
    pMonde = &monde;
    ResetTablesMonde();
    cBanque = CBanque();
  }
  ~MondeExemple() {
    DetruirePaysExemple();
    pMonde = nullptr;
    ResetTablesMonde();
  }
};

}  // namespace

TEST(MondeAnExemple, TwentyYearsOfTheWorldStaySound) {
  MondeExemple w;
  compat::rt_srand(3);
  w.monde.GagnePays(0);  // a president: the computer may attack
  // A war of country 1 on the player's state 2, as the computer starts
  // it: battles each month, ended by the war counter.
  for (int e = 6; e <= 14; ++e)
    for (SNbConst& c : ptEtat[e]->tNbConst) c = {4.0f, 0.8f};
  Pays_Attaquant = 1;
  Pays_Cible = 0;
  ptPays[1]->AddConflit(2);
  GuerreEnCours = 1;
  OrdiPassif = 38;
  const int32_t annee0 = cHorloge.Annee;
  double echanges = 0;
  for (int an = 1; an <= 20; ++an) {
    for (int m = 0; m < 12; ++m) {
      cHorloge.Mois = m;
      for (CEtat* e : ptEtat) e->RunMois();
      for (CPays* p : ptPays) p->RunMois();
    }
    ++cHorloge.Annee;
    w.monde.RunAn();
    SCOPED_TRACE("year " + std::to_string(an));
    ASSERT_TRUE(std::isfinite(w.monde.Population));
    ASSERT_GT(w.monde.Population, 0);
    ASSERT_TRUE(std::isfinite(cBanque.MaxTotalEco));
    ASSERT_TRUE(std::isfinite(dMaxDemandeOffre));
    for (int p = 0; p < NB_PAYS; ++p) {
      const CPays& c = *ptPays[p];
      ASSERT_TRUE(std::isfinite(c.Population) && c.Population >= 0);
      ASSERT_TRUE(std::isfinite(c.TotalEco));
      for (int g = 0; g < NB_PRODUITS; ++g) {
        ASSERT_TRUE(std::isfinite(c.tPrix[g]) && c.tPrix[g] >= 0) << p << " " << g;
        ASSERT_GE(tdDemande[p][g], -1e-6);
        ASSERT_GE(tdOffre[p][g], -1e-6);
        ASSERT_LE(tdDemande[p][g], dMaxDemandeOffre + 1e-6);
      }
    }
    for (CEtat* e : ptEtat) {
      const CCompta& c = *e->Compta();
      ASSERT_GE(e->Gens()->NbPersTot, 0) << e->NumEtat;
      ASSERT_TRUE(std::isfinite(e->Gens()->Fecondite));
      ASSERT_TRUE(std::isfinite(c.Tresor));
      for (int g = 0; g < NB_PRODUITS; ++g) ASSERT_GE(c.tStock[g], -1e-6) << e->NumEtat << " " << g;
      echanges += c.ExportAnnee;
    }
    if (an == 4) {
      ASSERT_EQ(GuerreEnCours, 1);
    }
    if (an == 5) {
      ASSERT_EQ(GuerreEnCours, 0);
      ASSERT_EQ(ptPays[1]->tConflit[0].Flags, 0);
      ASSERT_EQ(ptPays[0]->tGuerre[1], 0);
    }
    ASSERT_GE(DureeGuerre, 0);
    ASSERT_LT(DureeGuerre, 5);
  }
  EXPECT_GT(echanges, 0);  // goods were sold
  EXPECT_EQ(OrdiPassif, 18);
  cHorloge.Annee = annee0;
  cHorloge.Mois = 0;
}
