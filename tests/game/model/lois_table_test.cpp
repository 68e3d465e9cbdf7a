// The laws table: names and ranges of the initial table, the won programme
// applied to a state unless a presidency is held, and InsertChiffre.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/lois.h"
#include "model/monde_tables.h"

// Checks rows of the table that InitLois builds: name, range, weight and the values of states 0
// and 30. Rows 11 and 87 have no name and a 0..1 range.
TEST(Lois, InitialTableNamesRangesAndStateZero) {
  InitLois();
  struct SCas {
    int loi;
    const char* nom;
    float min, max, poids, etat0;
  } cas[] = {
      {0, "Rationnement du Pétrole (100% = pas de rationnement)", 0, 100, 0, 100},
      {5, "Durée hebdomadaire du travail", 20, 80, 0, 40},
      {7, "Age de la retraite", 30, 150, 0, 60},
      {54, "Mobilisation Générale", 0, 1, -10, 0},
      {72, "Limiter les naissances de garçons", 0, 1, -2, 0},
      {11, nullptr, 0, 1, 0, 0},
      {87, nullptr, 0, 1, 0, 0},
  };
  for (const SCas& c : cas) {
    SCOPED_TRACE(c.loi);
    const SLoi& l = sLois[c.loi];
    if (c.nom) {
      ASSERT_NE(l.Nom, nullptr);
      EXPECT_STREQ(l.Nom, c.nom);
    } else {
      EXPECT_EQ(l.Nom, nullptr);
    }
    EXPECT_EQ(l.Min, c.min);
    EXPECT_EQ(l.Max, c.max);
    EXPECT_EQ(l.Poids, c.poids);
    EXPECT_EQ(l.Valeur[0], c.etat0);
    EXPECT_EQ(l.Valeur[30], 0);
  }
  int nommees = 0;
  for (const SLoi& l : sLois) nommees += l.Nom != nullptr;
  EXPECT_EQ(nommees, 42);
  EXPECT_EQ(static_cast<unsigned char>(sLois[0].Nom[17]), 0xE9u);  // CP1252 'é' of "Pétrole"
  // Law 88 and state 31 lie past the table and read as 0.
  EXPECT_EQ(ValeurLoiEtat(88, 0), 0);
  EXPECT_EQ(ValeurLoiEtat(5, 31), 0);
}

TEST(Lois, WonProgrammeAppliesUnlessPresident) {
  InitLois();
  // Each law gets its own number plus 0.5, so a value written to the wrong law shows up.
  for (int l = 0; l < NB_LOIS_TABLE; ++l) LoisElec[l] = static_cast<float>(l) + 0.5f;
  // bPresident is global, so it is saved here and put back before the table is reset.
  const int32_t president = bPresident;
  bPresident = 1;
  AppliquerLois(4);
  // While the player holds a presidency, the won programme is not applied to the state.
  EXPECT_EQ(sLois[10].Valeur[4], 0);
  bPresident = 0;
  AppliquerLois(4);
  for (int l = 0; l < NB_LOIS_TABLE; ++l) EXPECT_EQ(sLois[l].Valeur[4], l + 0.5f);
  // Only the given state's column is written; state 3 keeps its 0.
  EXPECT_EQ(sLois[10].Valeur[3], 0);
  AppliquerLois(31);  // no such state: nothing
  AppliquerLois(-1);
  bPresident = president;
  // Restores the initial table for later tests.
  InitLois();
}

TEST(Lois, InsertChiffreOverwritesTheCharacterBeforeTheFirstDot) {
  char a[] = "Partie1.sav";
  // The digit goes into the character before the first dot: index 6 of "Partie1.sav" becomes '7'.
  InsertChiffre(a, 7);
  EXPECT_STREQ(a, "Partie7.sav");
  char b[] = "x.y.z";
  InsertChiffre(b, 0);
  EXPECT_STREQ(b, "0.y.z");
  char c[] = ".sav";  // no character before the dot: unchanged
  InsertChiffre(c, 3);
  EXPECT_STREQ(c, ".sav");
  char d[] = "sans";
  InsertChiffre(d, 3);
  EXPECT_STREQ(d, "sans");
}
