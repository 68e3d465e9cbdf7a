// Land records: layouts, table longs, building sites, saved tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fakes.h"
#include "model/champs.h"
#include "model/compta.h"
#include "model/terre.h"
#include "platform/tablelong.h"
#include "record_check.h"

// Checks that a record type survives both its byte form (VerifierAllerRetour at Rec::TAILLE with
// the given seed) and its array of Rec::NB_LONGS longs. The original and the copy rebuilt by
// FromLongs must write the same bytes. The Parcelle key must be the first long of the array.
template <class Rec>
void AllerRetourLongs(uint32_t graine) {
  Rec r;
  VerifierAllerRetour(r, Rec::TAILLE, {}, graine);
  int32_t l[Rec::NB_LONGS];
  r.ToLongs(l);
  Rec s = Rec::FromLongs(l);
  // Comparing the two byte writes catches any field that ToLongs or FromLongs drops or alters,
  // without naming the fields one by one.
  compat::ByteWriter a, b;
  model::Ecrire(a, r);
  model::Ecrire(b, s);
  EXPECT_EQ(a.data(), b.data());
  EXPECT_EQ(l[0], r.Parcelle);  // the key is the first long
}

TEST(Terre, RecordsRoundTripAtTheirSizes) {
  AllerRetourLongs<CParcel>(1);
  AllerRetourLongs<CConst>(2);
  AllerRetourLongs<CVille>(3);
  AllerRetourLongs<CChantier>(4);
  // The sizes are pinned because saved tables are read back record by record at these byte
  // lengths.
  EXPECT_EQ(CParcel::TAILLE, 8);
  EXPECT_EQ(CConst::TAILLE, 16);
  EXPECT_EQ(CVille::TAILLE, 104);
  EXPECT_EQ(CChantier::TAILLE, 24);

  CChantier c;
  compat::ByteWriter w;
  model::Ecrire(w, c);
  // Offsets are in the written little-endian form, not in the struct layout. A fresh site writes
  // 1024 as the 16-bit value at byte 4, and the floats 100 and 1 at bytes 8 and 16.
  EXPECT_EQ(compat::load_le16(w.data().data() + 4), 1024);
  EXPECT_EQ(compat::load_lef32(w.data().data() + 8), 100.0f);
  EXPECT_EQ(compat::load_lef32(w.data().data() + 16), 1.0f);
  CVille v;
  EXPECT_STREQ(v.Nom, txtNomVilleDefaut);
  EXPECT_EQ(v.tReseau[15], 10.0f);
}

TEST(Terre, CityNetworks) {
  CVille v;
  EXPECT_EQ(v.GetNombreUniv(), 50.0f);
  // The index passed is the network number. With capacity 0, network 3 gives a factor of 1.0.
  EXPECT_EQ(v.GetFCReseau(3), 1.0f);  // capacity 0
  v.Capacite = 0xABCD0004;            // only the 16-bit value counts
  EXPECT_EQ(v.GetFCReseau(3), 2.5f);
  // Out-of-range indexes still return a value: -1 gives 5.0 and 16 gives 1.0.
  EXPECT_EQ(v.GetFCReseau(-1), 5.0f);
  EXPECT_EQ(v.GetFCReseau(16), 1.0f);
  // Degrading network 2 by 4 leaves it at 6. Degrading network 3 by 40 stops at 0 and does not go
  // negative. Index 99 must be ignored without touching the array.
  v.Degrader(2, 4);
  v.Degrader(3, 40);
  v.Degrader(99, 1);
  EXPECT_EQ(v.tReseau[2], 6.0f);
  EXPECT_EQ(v.tReseau[3], 0.0f);
}

TEST(Terre, SiteProgressOrdersAndConsumes) {
  AvecFakes f;
  // Each unit of progress needs 2 of product 0 and 1 of product 9; no other product is needed.
  const float besoins[10] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  struct Cas {
    uint16_t ouvriers;
    double stock0, stock9;
    float progres;
    int fini;
  };
  // Traced with rate 1: 10 workers want 10 units of progress, so 20 of product 0 and 10 of product
  // 9. A stock of 10 of product 0 covers half, giving 5. A stock of 1 covers 5 %, and the case
  // expects 3. With 200 workers, progress 200 passes the goal of 100, so RunMois returns 1.
  const Cas cas[] = {
      {0, 100, 100, 0, 0},        // no workers: nothing ordered
      {10, 100, 100, 10, 0},      // all delivered
      {10, 10, 100, 5, 0},        // half the first product
      {10, 1, 100, 3, 0},         // 5 % delivered: 30 %
      {200, 1000, 1000, 200, 1},  // goal of 100 reached
  };
  for (const Cas& k : cas) {
    CCompta compta;
    compta.tStock[0] = k.stock0;
    compta.tStock[9] = k.stock9;
    compta.tPrix[0] = compta.tPrix[9] = 1;
    CChantier c;
    // The high byte holds the action and the low byte holds the kind, here 13.
    c.Code = (CH_CONSTRUIRE << 8) | 13;
    c.Ouvriers = k.ouvriers;
    EXPECT_EQ(c.RunMois(compta, besoins, 1.0f, c.GetPoste(0)), k.fini) << k.ouvriers << " " << k.stock0;
    EXPECT_FLOAT_EQ(c.Progres, k.progres) << k.ouvriers << " " << k.stock0;
    if (k.ouvriers == 0) {
      EXPECT_EQ(compta.tImport[0], 0);
      continue;
    }
    // Product 9 needs 1 per unit of progress, so its consumption is the progress, capped by its
    // stock.
    EXPECT_DOUBLE_EQ(compta.tConsomme[9], std::min<double>(k.progres, k.stock9));
    EXPECT_GT(compta.tDepense[13 % 11], 0);  // the fake's post of kind 13
  }
}

TEST(Terre, CancellingSites) {
  struct Cas {
    uint16_t code;
    float progres;
    int resultat;
    uint16_t codeApres;
    float butApres;
    const char* texte;
  };
  // Reversing a construction gives a demolition whose goal is the progress made, with at least 1
  // when nothing was built. An urbanisation becomes a de-urbanisation of the same goal.
  // Exploration and renovation keep their code and return 1. A de-urbanisation has no inverse text
  // and keeps its code.
  const Cas cas[] = {
      {(CH_CONSTRUIRE << 8) | 40, 30, 0, (CH_DEMOLIR << 8) | 40, 30, "Démolir"},
      {(CH_CONSTRUIRE << 8) | 40, 0, 0, (CH_DEMOLIR << 8) | 40, 1, "Démolir"},
      {CODE_URBANISER, 12, 0, CODE_DESURBANISER, 12, "Désurbaniser"},
      {CODE_EXPLORER, 12, 1, CODE_EXPLORER, 100, "Stopper"},
      {(CH_RENOVER << 8) | 3, 12, 1, (CH_RENOVER << 8) | 3, 100, "Stopper"},
      {CODE_DESURBANISER, 12, 0, CODE_DESURBANISER, 100, nullptr},
  };
  for (const Cas& k : cas) {
    CChantier c;
    c.Code = k.code;
    c.Progres = k.progres;
    if (k.texte) EXPECT_STREQ(c.GetTxtInverse(), k.texte);
    else EXPECT_EQ(c.GetTxtInverse(), nullptr);
    EXPECT_EQ(c.Inverse(), k.resultat) << k.code;
    EXPECT_EQ(c.Code, k.codeApres) << k.code;
    EXPECT_EQ(c.But, k.butApres) << k.code;
  }
}

// The keys i * 300 never equal 5000. So the record written first stays unique, and the count after
// the rewrite is 51.
TEST(Terre, RecordsAreFoundAgainByKeyAcrossGrowth) {
  CTableLong t(CVille::NB_LONGS, 1, 1);
  CVille v;
  v.Parcelle = 5000;
  std::strcpy(v.Nom, "Ardenval");
  ASSERT_TRUE(EcrireVille(t, v));
  for (int i = 0; i < 50; ++i) {  // many inserts move the block
    CVille autre;
    autre.Parcelle = i * 300;
    ASSERT_TRUE(EcrireVille(t, autre));
  }
  CVille lu;
  ASSERT_TRUE(LireVille(t, 5000, lu));
  EXPECT_STREQ(lu.Nom, "Ardenval");
  lu.Chiffre = 77;
  ASSERT_TRUE(EcrireVille(t, lu));  // replaces, no second record
  EXPECT_EQ(t.GetCount(), 51);
  CVille relu;
  ASSERT_TRUE(LireVille(t, 5000, relu));
  EXPECT_EQ(relu.Chiffre, 77);
  EXPECT_TRUE(EffacerRecord(t, 5000));
  EXPECT_FALSE(LireVille(t, 5000, relu));
  EXPECT_FALSE(EffacerRecord(t, 5000));
  CParcel p;
  // A city table holds longer records than a parcel. A parcel read from it must fail instead of
  // reading a wrong slice.
  EXPECT_FALSE(LireParcel(t, 0, p));  // wrong record length
}

// The keys are inserted in falling order (1000, 993, …). The written form is a 32-bit count
// followed by 6 records of 16 bytes each. Rewriting what was read gives the same bytes.
TEST(Terre, SavedTablesRoundTripAndRefuseBadCounts) {
  CTableLong t(CConst::NB_LONGS, 4, 4);
  for (int i = 0; i < 6; ++i) {
    CConst c;
    c.Parcelle = 1000 - i * 7;
    c.Code = static_cast<uint16_t>(i << 9);
    c.Etat = 0.5f;
    c.AnneeConstruction = static_cast<uint16_t>(2000 + i);
    ASSERT_TRUE(EcrireConst(t, c));
  }
  compat::ByteWriter w;
  EcrireTableTerre(w, t);
  ASSERT_EQ(w.size(), 4u + 6 * 16);
  CTableLong u(CConst::NB_LONGS, 1, 1);
  compat::ByteReader r(w.data().data(), w.size());
  ASSERT_TRUE(LireTableTerre(r, u));
  compat::ByteWriter w2;
  EcrireTableTerre(w2, u);
  EXPECT_EQ(w2.data(), w.data());

  // Five broken inputs: a count above NB_PARCELLES, a count of 0xFFFFFFFF, data one byte short,
  // keys not rising, and a NaN state. Each one must be refused.
  std::vector<uint8_t> trop = w.data();
  compat::store_le32(trop.data(), NB_PARCELLES + 1);
  std::vector<uint8_t> enorme = w.data();
  compat::store_le32(enorme.data(), 0xFFFFFFFF);
  std::vector<uint8_t> court(w.data().begin(), w.data().end() - 1);
  std::vector<uint8_t> desordre = w.data();
  compat::store_le32(&desordre[4], 99999);  // first key above the next
  std::vector<uint8_t> nan = w.data();
  // 0x7FC00000 is the bit pattern of an IEEE single-precision NaN. Offset 6 in the record is taken
  // to be the state float.
  compat::store_le32(&nan[4 + 2 * 16 + 6], 0x7FC00000u);  // the third record's state
  for (const auto& b : {trop, enorme, court, desordre, nan}) {
    compat::ByteReader rb(b.data(), b.size());
    EXPECT_FALSE(LireTableTerre(rb, u));
    // A refused load must leave the target table with the 6 records it already had.
    EXPECT_EQ(u.GetCount(), 6);
  }
}

TEST(Terre, ParcelWindowLines) {
  // Flattens each line as "text|action|code", with a null action shown as an empty field. This
  // makes whole windows comparable at once.
  auto lignes = [](const SInfoParc& i) {
    std::vector<std::string> v;
    for (const SLigneParc& l : i.Ligne)
      v.push_back(std::string(l.Texte) + "|" + (l.Action ? l.Action : "") + "|" + std::to_string(l.Code));
    return v;
  };
  SInfoParc info;
  CParcel p;
  p.GetInfoParcel(info, nullptr, nullptr, nullptr);
  EXPECT_EQ(lignes(info), (std::vector<std::string>{" Vierge|Urbaniser|2", " Inconnu|Explorer|4",
                                                    " Aucune.|Construire|5", "||0"}));
  CChantier site;
  site.Code = CODE_EXPLORER;
  // Flag 2 shows the parcel as urbanised. A running exploration replaces the Explorer offer with
  // Stopper, and Construire is offered no longer.
  p.Flags = 2 | 4;
  p.GetInfoParcel(info, nullptr, &site, nullptr);
  EXPECT_EQ(lignes(info), (std::vector<std::string>{" Urbanisé||0", " Exploration en cours|Stopper|1",
                                                    " Aucune.||0", "||0"}));
  site.Code = (CH_CONSTRUIRE << 8) | 40;
  p.Flags = 2 | 8 | 0x20;
  p.GetInfoParcel(info, "Pétrole", &site, "Centrale");
  EXPECT_EQ(lignes(info), (std::vector<std::string>{" Urbanisé||0", "Pétrole||0", "Centrale|Démolir|1", "||0"}));
  // Flag 8 without flag 2: the subsoil line reads "Rien" while the first line still offers
  // urbanisation.
  p.Flags = 8;
  p.GetInfoParcel(info, nullptr, nullptr, nullptr);
  EXPECT_EQ(lignes(info)[1], "Rien||0");
  EXPECT_EQ(lignes(info)[0], " Vierge|Urbaniser|2");

  CConst c;
  c.Code = static_cast<uint16_t>(40 << 9);
  c.Etat = 0.85f;
  c.AnneeConstruction = 2000;
  SFaitsExplo faits{"Pétrole", 1200, "barils", 20};
  // The age is 2030 - 2000 = 30 years, and state 0.85 shows as 85 %.
  c.GetInfoExplo(info, faits, 2030, nullptr);
  EXPECT_STREQ(info.Titre, "Etat");
  EXPECT_EQ(lignes(info), (std::vector<std::string>{"Pétrole: 1200 barils  par mois||0", "30 ans |Rénover|6",
                                                    " 85 %|Démolir|7", "||0"}));
  // Setting bit 0 together with a renovation site shows the renovation and Stopper. It drops the
  // Rénover and Démolir offers, and empty facts read "Rien".
  c.Code |= 1;
  site.Code = (CH_RENOVER << 8) | 40;
  c.GetInfoExplo(info, SFaitsExplo{}, 2010, &site);
  EXPECT_EQ(lignes(info), (std::vector<std::string>{"Rien||0", " Rénovation en cours|Stopper|1", " 85 %||0", "||0"}));
}
