// The figures of the panels as a player reads them, on the sample disc's
// start state.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "model/compta.h"
#include "model/etat.h"
#include "model/horloge.h"
#include "model/monde_tables.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"
#include "testutil.h"

namespace {

// The sample disc's start state, loaded as the game loads it.
class Depart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new kvtest::TempDir("kvpages");
    ASSERT_TRUE(kvtest::sample_disc(*dir_ / "disc", *dir_ / "install"));
    std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/", (*dir_ / "disc").c_str());
    CreerPartieExemple(true);
    ASSERT_TRUE(LoadGame((*dir_ / "disc/init.dat").c_str()));
  }
  static void TearDownTestSuite() {
    DetruireModele();
    delete dir_;
    dir_ = nullptr;
  }
  static kvtest::TempDir* dir_;
};
kvtest::TempDir* Depart::dir_ = nullptr;

// The world lived through 1999 to fill the accounts, but a new game starts
// on a clock that has counted nothing yet.
TEST_F(Depart, ANewGamesClockWithTheAccountsOf1999) {
  EXPECT_EQ(cHorloge.Annee, 2000);
  EXPECT_EQ(cHorloge.Mois, 0);
  EXPECT_EQ(cHorloge.Jour, 1);
  EXPECT_EQ(cHorloge.Chrono, 0);
  EXPECT_EQ(cHorloge.ChronoJour, 0);
  EXPECT_EQ(cHorloge.NbJours, 0);
  for (int e = 0; e < NB_ETATS; ++e) {
    const CCompta& c = *ptEtat[e]->Compta();
    EXPECT_GT(c.ImpotsAn, 0) << e;
    EXPECT_GT(c.BudgetRecherche + c.tDepenseServices[0], 0) << e;
  }
}

}  // namespace
