// The country's type records as the economy reads them: sizes, offsets
// shared with the country's byte records, and the sample tables.
#include <gtest/gtest.h>

#include "model/economie_types.h"
#include "model/pays.h"

TEST(EconomieTypes, RecordsKeepTheirSizesAndTheCountrysOffsets) {
  SModeleExplo t = TypesExploExemple()[25];
  t.Nappe = 3;
  t.Regles = 0x20005;
  t.tPersonnel[0] = 1234;
  t.AgeRenovation = 21;
  t.Cout = 700;
  t.PersonnelChantier = 150;
  compat::ByteWriter w;
  t.Ecrire(w);
  ASSERT_EQ(w.size(), size_t{TAILLE_TYPE_EXPLO});
  SOctetsTypeExplo o;
  t.Vers(o);
  EXPECT_EQ(o.Gisement(), 3u);
  EXPECT_EQ(o.Regle(), 0x20005u);
  EXPECT_EQ(o.Ouvriers(0), 1234u);
  EXPECT_EQ(o.AgeRenovation(), 21);
  EXPECT_EQ(o.CoutBase(), 700);
  EXPECT_EQ(o.PersonnelChantier(), 150);
  SModeleExplo u;
  ASSERT_TRUE(u.De(o));
  compat::ByteWriter w2;
  u.Ecrire(w2);
  EXPECT_EQ(w2.data(), w.data());

  SModeleBat b = TypesBatExemple()[6];
  b.Usure = 0.5f;
  b.PersonnelUnite = 9;
  b.CoutNiveau = 77;
  compat::ByteWriter wb;
  b.Ecrire(wb);
  ASSERT_EQ(wb.size(), size_t{TAILLE_TYPE_BAT});
  SOctetsTypeBat ob;
  b.Vers(ob);
  EXPECT_EQ(ob.Usure(), 0.5f);
  EXPECT_EQ(ob.Personnel(), 9);
  EXPECT_EQ(ob.CoutNiveau(), 77);
  compat::ByteReader court(wb.data().data(), wb.size() - 1);
  SModeleBat c;
  EXPECT_FALSE(c.Lire(court));
}

TEST(EconomieTypes, SampleTablesFillACountry) {
  CPays p(1, NumEtatPays(1));
  RemplirTypesExemple(p);
  for (int k = 0; k < NB_TYPES_EXPLO; ++k) {
    SModeleExplo m;
    ASSERT_TRUE(m.De(p.tTypeExplo[k]));
    EXPECT_EQ(m.Code, TypesExploExemple()[k].Code);
    EXPECT_LE(m.Produit(), PRODUIT_AUCUN);
    EXPECT_GT(m.Production, 0);
    EXPECT_NE(p.tTypeExplo[k].Regle() & REGLE_DISPONIBLE, 0u);
  }
  for (int k = 25; k <= 27; ++k) EXPECT_GT(TypesExploExemple()[k].tPersonnel[4], 0u);  // the military kinds
  SUniteUrbaine u;
  u.De(p);
  EXPECT_EQ(u.tPersonnel[0], UniteUrbaineExemple().tPersonnel[0]);
  for (int k = 0; k < NB_TYPES_BAT; ++k) EXPECT_LE(TypesBatExemple()[k].Service, 4);
}
