// Saved records described by tables of fields: one table writes and reads
// a record, a table whose fields do not follow each other is caught, and
// every record of the model is described in its members' order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "etat_fakes.h"
#include "model/banque.h"
#include "model/champs.h"
#include "model/compta.h"
#include "model/economie_types.h"
#include "model/election.h"
#include "model/ethnie.h"
#include "model/map.h"
#include "model/parti.h"
#include "model/pays.h"
#include "model/perso.h"
#include "model/recherche.h"
#include "model/religion.h"
#include "model/terre.h"
#include "platform/files.h"
#include "record_check.h"

namespace {

// A record of every kind of field.
struct SPiece {
  int16_t A = 0;
  uint8_t B = 0;
};
struct SEssai {
  int8_t i8 = 0;
  uint8_t u8[2] = {};
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  float f32[2] = {};
  double f64 = 0;
  char texte[5] = {};
  SPiece pieces[2];
  int32_t* ailleurs = nullptr;  // an array the record points to
  int32_t borne = 0;
  int32_t ramene = 0;
  uint8_t zero = 0;
  uint16_t fixe = 7;
};

void* Ailleurs(void* o) { return static_cast<SEssai*>(o)->ailleurs; }

// The bound of the float field: wider than the doubles' (kPlafondReel).
constexpr double kPlafondF32 = 1e30;

constexpr auto kChampsPiece = model::Champs({CHAMP(SPiece, A).Refuser(-5, 5), CHAMP(SPiece, B)});
constexpr model::SDisposition kPiece = model::Disposition<kChampsPiece>("SPiece", 3);
constexpr auto kChampsEssai = model::Champs({
    CHAMP(SEssai, i8),
    CHAMP(SEssai, u8),
    CHAMP(SEssai, i16),
    CHAMP(SEssai, u16),
    CHAMP(SEssai, i32),
    CHAMP(SEssai, u32),
    CHAMP(SEssai, f32).Plafond(kPlafondF32),
    CHAMP(SEssai, f64),
    CHAMP(SEssai, texte),
    CHAMP(SEssai, pieces, kPiece),
    model::Pointeurs("pointeur"),
    model::Tableau<int32_t>("ailleurs", 3, &Ailleurs),
    CHAMP(SEssai, borne).Refuser(0, 4).Ou(0xFF),
    CHAMP(SEssai, ramene).Ramener(28, 150),
    CHAMP(SEssai, zero).ZeroHors(0, 30),
    CHAMP(SEssai, fixe).Identique(),
});
constexpr model::SDisposition kEssai = model::Disposition<kChampsEssai>("SEssai", 69);

std::vector<uint8_t> Octets(const SEssai& e) {
  std::vector<uint8_t> b(kEssai.Taille);
  model::EcrireOctets(kEssai, &e, b.data());
  return b;
}

struct Essai {
  int32_t tableau[3] = {};
  SEssai e;
  Essai() { e.ailleurs = tableau; }
};

}  // namespace

TEST(Champs, OneTableWritesAndReadsEveryKindOfField) {
  Essai x;
  SEssai& e = x.e;
  e.i8 = -3;
  e.u8[1] = 200;
  e.i16 = -1234;
  e.u16 = 0xBEEF;
  e.i32 = -70000;
  e.u32 = 0xDEADBEEF;
  e.f32[1] = 2.5f;
  e.f64 = -1e17;
  std::memcpy(e.texte, "abcde", 5);
  e.pieces[1] = {-5, 9};
  x.tableau[2] = 123456;
  e.borne = 0xFF;
  e.ramene = 65;
  e.zero = 30;
  const std::vector<uint8_t> b = Octets(e);
  EXPECT_EQ(b[0], 0xFD);
  EXPECT_EQ(b[2], 200);
  EXPECT_EQ(compat::load_le16(&b[3]), 0xFB2E);
  EXPECT_EQ(compat::load_le16(&b[5]), 0xBEEF);
  EXPECT_EQ(static_cast<int32_t>(compat::load_le32(&b[7])), -70000);
  EXPECT_EQ(compat::load_le32(&b[11]), 0xDEADBEEFu);
  EXPECT_EQ(compat::load_lef32(&b[19]), 2.5f);
  EXPECT_EQ(compat::load_lef64(&b[23]), -1e17);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[31]), 5), "abcde");
  EXPECT_EQ(static_cast<int16_t>(compat::load_le16(&b[39])), -5);
  EXPECT_EQ(b[41], 9);
  EXPECT_EQ(compat::load_le32(&b[42]), 0u);  // pointer slot
  EXPECT_EQ(compat::load_le32(&b[54]), 123456u);
  EXPECT_EQ(compat::load_le16(&b[67]), 7);

  // Read into another object and written again: the same bytes.
  Essai y;
  compat::ByteReader r(b.data(), b.size());
  ASSERT_TRUE(model::LireChamps(kEssai, r, &y.e));
  EXPECT_EQ(r.offset(), b.size());
  EXPECT_EQ(Octets(y.e), b);
  EXPECT_EQ(y.tableau[2], 123456);
  EXPECT_EQ(y.e.pieces[1].A, -5);

  // Through a writer, after other bytes.
  compat::ByteWriter w;
  w.u8(0x11);
  model::EcrireChamps(kEssai, &e, w);
  ASSERT_EQ(w.size(), 1 + b.size());
  EXPECT_EQ(std::vector<uint8_t>(w.data().begin() + 1, w.data().end()), b);
}

// Each bound of a field, and a float or double that is not finite: a
// refused record fails the reader and changes nothing; a value outside
// bounds that bring it back is stored brought back.
TEST(Champs, BoundsRefuseOrBringBackAndARefusedRecordChangesNothing) {
  struct Cas {
    const char* quoi;
    size_t decalage;
    std::vector<uint8_t> valeur;
    const char* refus;  // the field named, or null when stored
    int32_t lu;         // the value then read back from the object (bounded fields)
  };
  auto le32 = [](int32_t v) {
    std::vector<uint8_t> b(4);
    compat::store_le32(b.data(), static_cast<uint32_t>(v));
    return b;
  };
  auto f32 = [](float v) {
    std::vector<uint8_t> b(4);
    compat::store_lef32(b.data(), v);
    return b;
  };
  auto f64 = [](double v) {
    std::vector<uint8_t> b(8);
    compat::store_lef64(b.data(), v);
    return b;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Cas cas[] = {
      {"in bounds", 58, le32(4), nullptr, 4},
      {"the value beside the bounds", 58, le32(0xFF), nullptr, 0xFF},
      {"above", 58, le32(5), "borne", 0},
      {"below", 58, le32(-1), "borne", 0},
      {"brought up", 62, le32(3), nullptr, 28},
      {"brought down", 62, le32(1000), nullptr, 150},
      {"kept", 62, le32(90), nullptr, 90},
      {"zeroed", 66, {31}, nullptr, 0},
      {"not zeroed", 66, {30}, nullptr, 30},
      {"not the object's own", 67, {8, 0}, "fixe", 0},
      {"a record's field", 39, {6, 0}, "A", 0},
      {"a NaN float", 19, f32(nan), "f32", 0},
      {"an infinite float", 15, f32(INFINITY), "f32", 0},
      {"an infinite double", 23, f64(-INFINITY), "f64", 0},
      // Magnitudes: a double within the bound of every saved figure, one
      // past it either way; a float of a field with a wider bound.
      {"a double at the bound", 23, f64(-model::kPlafondReel), nullptr, 0},
      {"a double past the bound", 23, f64(1e19), "f64", 0},
      {"a negative double past the bound", 23, f64(-1e30), "f64", 0},
      {"a float within its own bound", 19, f32(1e29f), nullptr, 0},
  };
  for (const Cas& k : cas) {
    Essai base;
    base.e.borne = 2;
    base.e.ramene = 60;
    base.e.zero = 3;
    base.tableau[0] = 42;
    std::vector<uint8_t> b = Octets(base.e);
    std::copy(k.valeur.begin(), k.valeur.end(), b.begin() + static_cast<std::ptrdiff_t>(k.decalage));

    model::SRefus refus = model::VerifierOctets(kEssai, b.data(), &base.e);
    Essai x;
    x.e.i32 = 99;
    const std::vector<uint8_t> avant = Octets(x.e);
    compat::ByteReader r(b.data(), b.size());
    const bool lu = model::LireChamps(kEssai, r, &x.e);
    if (k.refus) {
      ASSERT_TRUE(refus) << k.quoi;
      EXPECT_STREQ(refus.Champ->Nom, k.refus) << k.quoi;
      EXPECT_EQ(refus.Decalage, k.decalage) << k.quoi;
      EXPECT_FALSE(lu) << k.quoi;
      EXPECT_FALSE(r.ok()) << k.quoi;
      EXPECT_EQ(Octets(x.e), avant) << k.quoi << ": the object changed";
    } else {
      EXPECT_FALSE(refus) << k.quoi;
      ASSERT_TRUE(lu) << k.quoi;
      if (k.decalage < 58) continue;
      const int32_t valeur = k.decalage == 58 ? x.e.borne : k.decalage == 62 ? x.e.ramene : x.e.zero;
      EXPECT_EQ(valeur, k.lu) << k.quoi;
    }
  }
}

// A figure past its bound is written at it, and what a load refuses is
// noted as it is written, the first record only, until forgotten: a save
// never writes a record it could not load back.
TEST(Champs, TheWriterNotesTheFirstRecordALoadWouldRefuse) {
  struct Cas {
    const char* quoi;
    void (*changer)(SEssai&);
    const char* refus;  // "" when the record loads back
  };
  const Cas cas[] = {
      {"sound", [](SEssai&) {}, ""},
      {"a NaN float", [](SEssai& e) { e.f32[0] = std::numeric_limits<float>::quiet_NaN(); }, "SEssai.f32"},
      {"an infinite double", [](SEssai& e) { e.f64 = INFINITY; }, "SEssai.f64"},
      {"a double past the bound (written at it)", [](SEssai& e) { e.f64 = -2 * model::kPlafondReel; }, ""},
      {"a float past its own bound (written at it)", [](SEssai& e) { e.f32[1] = 3e38f; }, ""},
      {"an integer past the bounds it is refused outside", [](SEssai& e) { e.borne = 9; }, "SEssai.borne"},
      {"a record's field out of bounds", [](SEssai& e) { e.pieces[0].A = 6; }, "SEssai.A"},
  };
  for (const Cas& k : cas) {
    Essai x;
    k.changer(x.e);
    model::OublierRefusEcrit();
    compat::ByteWriter w;
    model::EcrireChamps(kEssai, &x.e, w);
    EXPECT_EQ(model::RefusEcrit(), k.refus) << k.quoi;
    // What is written loads back, the figures past their bound at it.
    if (!*k.refus) {
      Essai y;
      compat::ByteReader r(w.data().data(), w.size());
      ASSERT_TRUE(model::LireChamps(kEssai, r, &y.e)) << k.quoi;
      EXPECT_EQ(y.e.f64, std::clamp(x.e.f64, -model::kPlafondReel, model::kPlafondReel)) << k.quoi;
      EXPECT_LE(y.e.f32[1], kPlafondF32) << k.quoi;
      EXPECT_GE(y.e.f32[1], std::min<double>(x.e.f32[1], kPlafondF32 * (1 - 1e-6))) << k.quoi;
    }
    // A second record does not replace the first one noted.
    Essai sain;
    model::EcrireChamps(kEssai, &sain.e, w);
    EXPECT_EQ(model::RefusEcrit(), k.refus) << k.quoi;
  }
  model::OublierRefusEcrit();
  EXPECT_EQ(model::RefusEcrit(), "");
}

TEST(Champs, AShortBlockOrAMissingArrayFailsAndChangesNothing) {
  Essai base;
  const std::vector<uint8_t> b = Octets(base.e);
  Essai x;
  x.e.u32 = 5;
  compat::ByteReader court(b.data(), b.size() - 1);
  EXPECT_FALSE(model::LireChamps(kEssai, court, &x.e));
  EXPECT_FALSE(court.ok());
  EXPECT_EQ(x.e.u32, 5u);

  // An array the object does not have: written as zeros, refused on load.
  SEssai sans;
  sans.ailleurs = nullptr;
  sans.u32 = 6;
  const std::vector<uint8_t> z = Octets(sans);
  EXPECT_EQ(compat::load_le32(&z[46]), 0u);
  model::SRefus refus = model::VerifierOctets(kEssai, b.data(), &sans);
  ASSERT_TRUE(refus);
  EXPECT_STREQ(refus.Champ->Nom, "ailleurs");
  compat::ByteReader r(b.data(), b.size());
  EXPECT_FALSE(model::LireChamps(kEssai, r, &sans));
  EXPECT_EQ(sans.u32, 6u);
}

// A table is checked field by field: two fields exchanged, a gap, an
// overlap, a missing field or a wrong size give the first field out of
// place (a table of the wrong size does not build).
TEST(Champs, AFieldOutOfPlaceIsCaught) {
  const model::SDisposition& compta = CCompta::kDisposition;
  const std::vector<model::SChamp> juste(compta.Champs, compta.Champs + compta.NbChamps);
  ASSERT_EQ(model::ChampMalPlace(juste.data(), compta.NbChamps, compta.Taille), -1);
  // tProduit (96) and tProduitAn (184), rows 3 and 4: two doubles x 11 each.
  ASSERT_STREQ(juste[3].Nom, "tProduit");
  ASSERT_STREQ(juste[4].Nom, "tProduitAn");
  struct Cas {
    const char* quoi;
    std::vector<model::SChamp> table;
    uint32_t taille;
    int attendu;
  };
  std::vector<model::SChamp> echange = juste, trou = juste, chevauche = juste, manque = juste;
  std::swap(echange[3], echange[4]);
  trou[10].Decalage += 1;
  chevauche[10].Nombre += 1;
  manque.erase(manque.begin() + 20);
  const uint32_t n = compta.NbChamps;
  const Cas cas[] = {
      {"two fields exchanged", echange, compta.Taille, 3},
      {"a gap", trou, compta.Taille, 10},
      {"an overlap", chevauche, compta.Taille, 11},
      {"a field missing", manque, compta.Taille, 20},
      {"a wrong size", juste, compta.Taille + 2, static_cast<int>(n)},
  };
  for (const Cas& k : cas)
    EXPECT_EQ(model::ChampMalPlace(k.table.data(), static_cast<uint32_t>(k.table.size()), k.taille), k.attendu)
        << k.quoi;

  // At compile time: each field starts where the one before it ends, and
  // a record of another size than the format's is caught.
  static_assert(model::ChampMalPlace(kChampsPiece.data(), 2, 3) == -1);
  static_assert(model::ChampMalPlace(kChampsPiece.data(), 2, 4) == 2);
  static_assert(model::TailleDe(kChampsPiece) == 3);
  static_assert(DECALAGE(kChampsEssai, SEssai, fixe) == 67);
  static_assert(model::DecalageDe(kChampsEssai, "ailleurs") == 46);
}

// Every saved record of the model: its table is sound and follows the
// order in which its class declares the members, so a table that names
// the wrong member at an offset (two members exchanged) is caught as well.
TEST(Champs, EveryRecordIsDescribedInItsMembersOrder) {
  AvecEtats f;
  CEtat etat(3, 0, nullptr);
  CPays pays(1, NumEtatPays(1));
  CElection election(4);
  const char* texte = "";
  CRecherche recherche(2, texte, 0);
  CBanque banque;
  CMap carte(64, 64);  // no map files here: an empty grid, and an error left
  _pLastError = nullptr;
  CEthnie ethnie;
  CReligion religion;
  CParti parti;
  CPerso perso;
  SModeleExplo explo;
  SModeleBat bat;
  CParcel parcel;
  CConst exploitation;
  CVille ville;
  CChantier chantier;
  struct Cas {
    const model::SDisposition& d;
    const void* objet;
    size_t taille;
  } cas[] = {
      {CCompta::kDisposition, etat.Compta(), sizeof(CCompta)},
      {CEtat::kDisposition, &etat, sizeof(CEtat)},
      {CGens::kDisposition, etat.Gens(), sizeof(CGens)},
      {CPays::kDisposition, &pays, sizeof(CPays)},
      {CElection::kDisposition, &election, sizeof(CElection)},
      {CRecherche::kDisposition, &recherche, sizeof(CRecherche)},
      {CBanque::kDisposition, &banque, sizeof(CBanque)},
      {CMap::kDisposition, &carte, sizeof(CMap)},
      {CEthnie::kDisposition, &ethnie, sizeof(CEthnie)},
      {CReligion::kDisposition, &religion, sizeof(CReligion)},
      {CParti::kDisposition, &parti, sizeof(CParti)},
      {CPerso::kDisposition, &perso, sizeof(CPerso)},
      {SModeleExplo::kDisposition, &explo, sizeof(SModeleExplo)},
      {SModeleBat::kDisposition, &bat, sizeof(SModeleBat)},
      {CParcel::kDisposition, &parcel, sizeof(CParcel)},
      {CConst::kDisposition, &exploitation, sizeof(CConst)},
      {CVille::kDisposition, &ville, sizeof(CVille)},
      {CChantier::kDisposition, &chantier, sizeof(CChantier)},
  };
  for (const Cas& k : cas) {
    EXPECT_EQ(model::ChampMalPlace(k.d.Champs, k.d.NbChamps, k.d.Taille), -1) << k.d.Nom;
    const uint8_t* debut = static_cast<const uint8_t*>(k.objet);
    const uint8_t* precedent = nullptr;
    const char* nomPrecedent = "";
    for (uint32_t i = 0; i < k.d.NbChamps; ++i) {
      const model::SChamp& c = k.d.Champs[i];
      if (!c.Adresse) continue;
      const auto* a = static_cast<const uint8_t*>(c.Adresse(const_cast<void*>(k.objet)));
      if (a < debut || a >= debut + k.taille) continue;  // an array the object points to
      EXPECT_TRUE(!precedent || a > precedent)
          << k.d.Nom << ": " << c.Nom << " (at " << c.Decalage << ") is declared before " << nomPrecedent;
      precedent = a;
      nomPrecedent = c.Nom;
    }
  }
}
