// The country's type records as the economy reads them: sizes, the offsets
// of their fields, and the sample tables.
#include <gtest/gtest.h>

#include "model/champs.h"
#include "model/economie_types.h"
#include "model/pays.h"

// Writes one exploitation type and one building type, checks chosen fields at fixed little-endian
// offsets, reads the first back, and checks that a block one byte short is refused.
TEST(EconomieTypes, RecordsKeepTheirSizesAndOffsets) {
  // Starting from sample entry 25 keeps the untouched fields at sample values, while the five
  // changed fields get distinct values, so each offset check below can only match its own field.
  SModeleExplo t = TypesExploExemple()[25];
  t.Nappe = 3;
  t.Regles = 0x20005;
  t.tPersonnel[0] = 1234;
  t.AgeRenovation = 21;
  t.Cout = 700;
  t.PersonnelChantier = 150;
  compat::ByteWriter w;
  model::Ecrire(w, t);
  ASSERT_EQ(w.size(), size_t{TAILLE_TYPE_EXPLO});
  const uint8_t* o = w.data().data();
  // Nappe and Regles are 32-bit at 0 and 4, tPersonnel[0] is 32-bit at 64, and AgeRenovation, Cout
  // and PersonnelChantier are 16-bit at 120, 122 and 124.
  EXPECT_EQ(compat::load_le32(o), 3u);
  EXPECT_EQ(compat::load_le32(o + 4), 0x20005u);
  EXPECT_EQ(compat::load_le32(o + 64), 1234u);
  EXPECT_EQ(compat::load_le16(o + 120), 21);
  EXPECT_EQ(compat::load_le16(o + 122), 700);
  EXPECT_EQ(compat::load_le16(o + 124), 150);
  SModeleExplo u;
  compat::ByteReader r(o, w.size());
  ASSERT_TRUE(model::Lire(r, u));
  compat::ByteWriter w2;
  model::Ecrire(w2, u);
  // Rewriting the record read back and comparing whole byte vectors shows that Lire restores every
  // byte Ecrire produced, not only the six fields checked above.
  EXPECT_EQ(w2.data(), w.data());

  SModeleBat b = TypesBatExemple()[6];
  b.Usure = 0.5f;
  b.PersonnelUnite = 9;
  b.CoutNiveau = 77;
  compat::ByteWriter wb;
  model::Ecrire(wb, b);
  ASSERT_EQ(wb.size(), size_t{TAILLE_TYPE_BAT});
  EXPECT_EQ(compat::load_lef32(wb.data().data()), 0.5f);
  EXPECT_EQ(compat::load_le16(wb.data().data() + 4), 9);
  EXPECT_EQ(compat::load_le16(wb.data().data() + 6), 77);
  // The reader sees TAILLE_TYPE_BAT - 1 bytes, so Lire must report failure instead of reading the
  // last byte.
  compat::ByteReader court(wb.data().data(), wb.size() - 1);
  SModeleBat c;
  EXPECT_FALSE(model::Lire(court, c));
}

TEST(EconomieTypes, SampleTablesFillACountry) {
  CPays p(1, NumEtatPays(1));
  RemplirTypesExemple(p);
  // For each sample type copied into the country: the same code, a product no larger than
  // PRODUIT_AUCUN, a positive production, and the availability bit.
  for (int k = 0; k < NB_TYPES_EXPLO; ++k) {
    const SModeleExplo& m = p.tTypeExplo[k];
    EXPECT_EQ(m.Code, TypesExploExemple()[k].Code);
    EXPECT_LE(m.Produit(), PRODUIT_AUCUN);
    EXPECT_GT(m.Production, 0);
    // Available from the start unless a yearly event opens it.
    const bool plusTard = k == 1 || k == 2 || k == 5 || k == 9 || k == 17 || k == 42 || k == 45 || k == 55 ||
                          k == 66 || k == 69 || (k >= 85 && k <= 87) || (k >= 97 && k <= 99) || k == 101;
    // For example, k = 3 is not listed, so its Regles must carry REGLE_DISPONIBLE; k = 5 is
    // listed, so the bit must be clear.
    EXPECT_EQ(m.Regles & REGLE_DISPONIBLE, plusTard ? 0u : REGLE_DISPONIBLE) << k;
  }
  // The products of the categories follow the product numbering: the
  // deposits' resources below 24, forestry wood, the bases defence.
  const int produits[NB_CATEGORIES_EXPLO] = {PRODUIT_AUCUN, 0, 2, 1, 4, 5, 6, 7, 7, 7, 7, 7, 10, 3,
                                             9, 10, 6, 6, 10, 10, 9, 8, 15, 15, 14, 11, 12, 13};
  for (int k = 0; k < NB_TYPES_EXPLO; ++k) {
    const SModeleExplo& m = TypesExploExemple()[k];
    // Types come in blocks of four per category, so k = 13 falls in category 3 and must make
    // product 1.
    EXPECT_EQ(m.Produit(), produits[k / 4]) << k;
    // Nappe is the product plus one for products 0 to 2 and 0 otherwise: category 1 (product 0)
    // gives Nappe 1, and category 2 (product 2) gives 3.
    EXPECT_EQ(m.Nappe, m.Produit() <= 2 ? static_cast<uint32_t>(m.Produit() + 1) : 0u) << k;
    EXPECT_EQ(m.tPersonnel[4] > 0, EstBaseMilitaire(k)) << k;  // soldiers only in the bases
  }
  SUniteUrbaine u;
  // Only tPersonnel[0] of the unit filled from the country is compared with the sample urban unit.
  u.De(p);
  EXPECT_EQ(u.tPersonnel[0], UniteUrbaineExemple().tPersonnel[0]);
  for (int k = 0; k < NB_TYPES_BAT; ++k) EXPECT_LE(TypesBatExemple()[k].Service, 4);
}
