// Elections: the programme lines the election charts show, for a state and
// a country, and what an election snapshots of them.
#include <gtest/gtest.h>

#include "etat_fakes.h"
#include "model/election.h"
#include "model/pays.h"
#include "model/programme.h"

namespace {

// Fills identical accounts into states 15 to 19, then checks state 16's programme lines, country
// 2's sums of them, and the groups an election snapshots.
TEST(ElectionProgramme, StateAndCountryLines) {
  AvecEtats f;
  CreerEtatsExemple();
  for (int s = 15; s <= 19; ++s) {
    CCompta& c = *ptEtat[s]->Compta();
    // Each product is offset by the state number, so the sums differ per state: for state 16,
    // product 7 is 10 x 8 + 16 = 96.
    for (int p = 0; p < 11; ++p) c.tProduitAn[p] = 10.0 * (p + 1) + s;
    c.ImpotsAn = 7;
    c.BudgetRecherche = 3;
    c.tBudgetAn[0] = 1, c.tBudgetAn[1] = 2, c.tBudgetAn[2] = 4;
    for (int i = 0; i < 5; ++i) c.tDepenseServices[i] = 100.0 * (i + 1);
    c.ExportAnnee = 50, c.ImportAnnee = 20;
    c.DepensesAn = 900;
    c.Dette = 11;
    ptEtat[s]->PollutionVilles = 6;
  }
  double l[NB_LIGNES_PROG];
  ASSERT_TRUE(ProgrammeEtat(16, l));
  const CCompta& c = *ptEtat[16]->Compta();
  double prod = 0;
  for (double v : c.tProduitAn) prod += v;
  EXPECT_DOUBLE_EQ(l[0], prod);
  EXPECT_DOUBLE_EQ(l[1], l[2] + l[3] + l[4] + l[5]);
  EXPECT_DOUBLE_EQ(l[5], c.tProduitAn[7]);
  EXPECT_DOUBLE_EQ(l[6], 7);
  EXPECT_DOUBLE_EQ(l[7], 6);
  EXPECT_DOUBLE_EQ(l[8], 3);
  EXPECT_DOUBLE_EQ(l[9], 7);
  EXPECT_DOUBLE_EQ(l[11], 1500);
  EXPECT_DOUBLE_EQ(l[12], 1500);
  EXPECT_DOUBLE_EQ(l[13], 100);
  EXPECT_DOUBLE_EQ(l[17], 500);
  EXPECT_GT(l[18], 0);  // the sample population
  // 30 is exports 50 less imports 20.
  EXPECT_DOUBLE_EQ(l[19], 30);
  EXPECT_DOUBLE_EQ(l[20], 900);
  EXPECT_DOUBLE_EQ(l[21], 11);
  for (int i = 0; i < NB_LIGNES_PROG; ++i) EXPECT_DOUBLE_EQ(LigneProgramme(16, i), l[i]) << i;
  double vide[NB_LIGNES_PROG];
  // State 31 gets no lines. A negative actor and line index 22 both read as 0 instead of failing.
  EXPECT_FALSE(ProgrammeEtat(31, vide));
  EXPECT_EQ(LigneProgramme(-1, 3), 0.0);
  EXPECT_EQ(LigneProgramme(16, 22), 0.0);

  // The country sums its states.
  CPays pays(2, NumEtatPays(2));
  // The country lives on the stack, so the slot is cleared again at the end, before the object
  // goes away.
  ptPays[2] = &pays;
  double lp[NB_LIGNES_PROG];
  ASSERT_TRUE(ProgrammePays(2, lp));
  // Five states with 7 in taxes each give 35.
  EXPECT_DOUBLE_EQ(lp[6], 5 * 7.0);
  EXPECT_DOUBLE_EQ(lp[9], 5 * 7.0);
  EXPECT_DOUBLE_EQ(lp[12], 5 * 1500.0);
  EXPECT_DOUBLE_EQ(lp[1], lp[2] + lp[3] + lp[4] + lp[5]);
  EXPECT_DOUBLE_EQ(LigneProgramme(ACTEUR_PAYS + 2, 20), 5 * 900.0);

  // An election snapshots them in its groups.
  CElection e(16);
  e.BackupOldElecData();
  EXPECT_DOUBLE_EQ(e.tSauve1[0], l[1]);
  EXPECT_DOUBLE_EQ(e.tSauve1[5], l[6]);
  EXPECT_EQ(e.SauvePollution, 6);
  EXPECT_DOUBLE_EQ(e.tSauve2[1], l[9]);
  EXPECT_DOUBLE_EQ(e.tSauve2[3], l[12]);
  EXPECT_DOUBLE_EQ(e.tSauve3[4], l[17]);
  EXPECT_DOUBLE_EQ(e.tSauve4[3], l[21]);
  ptPays[2] = nullptr;
}

}  // namespace
