// The game's answers to the advisers: the world tables and the countries.
#include "model/acteur_monde.h"

#include <gtest/gtest.h>

#include "fakes.h"
#include "model/etat.h"
#include "model/etat_exemple.h"
#include "model/monde_tables.h"

// The world tables are global, so they are reset at the start and again at the end, keeping this
// test's holdings and war out of other tests.
TEST(ActeurMonde, HoldingsCountriesAndWarComeFromTheWorldTables) {
  ResetTablesMonde();
  IActeurMonde& m = ActeurMonde();
  tPaysJoueur[2] = 1;
  tEtatJoueur[17] = 1;
  bPresident = 1;
  EXPECT_TRUE(m.PaysJoueur(2));
  EXPECT_FALSE(m.PaysJoueur(1));
  EXPECT_FALSE(m.PaysJoueur(7));
  EXPECT_TRUE(m.EtatJoueur(17));
  EXPECT_FALSE(m.EtatJoueur(31));
  EXPECT_TRUE(m.President());
  for (int p = 0; p < NB_PAYS; ++p) {
    // Column 2 of tNumEtat is taken as each country's capital, and column 1 as a state that must
    // map back to that country.
    EXPECT_EQ(m.CapitalePays(p), tNumEtat[p][2]);
    EXPECT_EQ(m.PaysDeEtat(tNumEtat[p][1]), p);
  }
  EXPECT_EQ(m.PaysDeEtat(31), -1);
  EXPECT_EQ(m.PaysDeEtat(-1), -1);
  EXPECT_STREQ(m.NomPays(3), ttPays[3]);
  // Without countries: no relation, no force, and nothing to change.
  EXPECT_EQ(m.GetRelation(0, 1), 0);
  EXPECT_EQ(m.GetForceEspion(0), 0.0f);
  m.DebuterGuerre(1, 3);
  EXPECT_EQ(GuerreEnCours, 1);
  EXPECT_EQ(m.PaysAttaquant(), 1);
  EXPECT_EQ(m.PaysCible(), 3);
  // A nonzero duration is set first so the check below shows that TerminerGuerre resets it.
  DureeGuerre = 2;
  m.TerminerGuerre();
  EXPECT_EQ(GuerreEnCours, 0);
  EXPECT_EQ(DureeGuerre, 0);
  ResetTablesMonde();
}

TEST(ActeurMonde, UnrestReachesTheStates) {
  AvecFakes f;  // no law in force
  CreerEtatsExemple();
  IActeurMonde& m = ActeurMonde();
  m.NewGreve(4, 0.3f);
  m.NewManif(4, 0.2f);
  m.NewEmeute(4, 0.1f);
  // State 31 is out of range and must be ignored. The check on state 5 confirms that only state 4
  // changed.
  m.NewEmeute(31, 0.9f);  // no such state
  EXPECT_FLOAT_EQ(ptEtat[4]->Greve, 0.3f);
  EXPECT_FLOAT_EQ(ptEtat[4]->Manif, 0.2f);
  EXPECT_FLOAT_EQ(ptEtat[4]->Emeute, 0.1f);
  EXPECT_EQ(ptEtat[5]->Greve, 0.0f);
  DetruireEtatsExemple();
}
