// Readers and writers of the country's type records (layout in
// economie_types.h) and the sample tables shared by the game, the tests and
// the sample-data writer.
#include "model/economie_types.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "model/champs.h"

namespace {
constexpr model::SChamp kChampsExplo[] = {
    CHAMP(SModeleExplo, Nappe, 0),
    CHAMP(SModeleExplo, Regles, 4),
    CHAMP(SModeleExplo, Code, 8),
    CHAMP(SModeleExplo, DureeVie, 10),
    CHAMP(SModeleExplo, Production, 12),
    CHAMP(SModeleExplo, Pollution, 16),
    CHAMP(SModeleExplo, tBesoin, 20),
    CHAMP(SModeleExplo, Spare, 60),
    CHAMP(SModeleExplo, tPersonnel, 64),
    CHAMP(SModeleExplo, tPoids, 92),
    CHAMP(SModeleExplo, AgeRenovation, 120),
    CHAMP(SModeleExplo, Cout, 122),
    CHAMP(SModeleExplo, PersonnelChantier, 124),
};
constexpr model::SChamp kChampsBat[] = {
    CHAMP(SModeleBat, Usure, 0),       CHAMP(SModeleBat, PersonnelUnite, 4), CHAMP(SModeleBat, CoutNiveau, 6),
    CHAMP(SModeleBat, tPersonnel, 8),  CHAMP(SModeleBat, Service, 36),
};
}  // namespace

const model::SDisposition SModeleExplo::kDisposition =
    model::Disposition("SModeleExplo", kChampsExplo, TAILLE_TYPE_EXPLO);
const model::SDisposition SModeleBat::kDisposition = model::Disposition("SModeleBat", kChampsBat, TAILLE_TYPE_BAT);

// The fields a country's bytes give without decoding the whole record, at
// the offsets of the tables above.
namespace {
constexpr uint32_t kNappe = DECALAGE(kChampsExplo, SModeleExplo, Nappe);
constexpr uint32_t kRegles = DECALAGE(kChampsExplo, SModeleExplo, Regles);
constexpr uint32_t kPersonnelExplo = DECALAGE(kChampsExplo, SModeleExplo, tPersonnel);
constexpr uint32_t kAgeRenovation = DECALAGE(kChampsExplo, SModeleExplo, AgeRenovation);
constexpr uint32_t kCout = DECALAGE(kChampsExplo, SModeleExplo, Cout);
constexpr uint32_t kPersonnelChantier = DECALAGE(kChampsExplo, SModeleExplo, PersonnelChantier);
constexpr uint32_t kUsure = DECALAGE(kChampsBat, SModeleBat, Usure);
constexpr uint32_t kPersonnelUnite = DECALAGE(kChampsBat, SModeleBat, PersonnelUnite);
constexpr uint32_t kCoutNiveau = DECALAGE(kChampsBat, SModeleBat, CoutNiveau);
}  // namespace

uint32_t SOctetsTypeExplo::Gisement() const { return compat::load_le32(octets + kNappe); }
uint32_t SOctetsTypeExplo::Regle() const { return compat::load_le32(octets + kRegles); }
void SOctetsTypeExplo::SetRegle(uint32_t v) { compat::store_le32(octets + kRegles, v); }
uint32_t SOctetsTypeExplo::Ouvriers(int categorie) const {
  return compat::load_le32(octets + kPersonnelExplo + 4 * categorie);
}
void SOctetsTypeExplo::SetOuvriers(int categorie, uint32_t v) {
  compat::store_le32(octets + kPersonnelExplo + 4 * categorie, v);
}
uint16_t SOctetsTypeExplo::AgeRenovation() const { return compat::load_le16(octets + kAgeRenovation); }
uint16_t SOctetsTypeExplo::CoutBase() const { return compat::load_le16(octets + kCout); }
uint16_t SOctetsTypeExplo::PersonnelChantier() const { return compat::load_le16(octets + kPersonnelChantier); }
float SOctetsTypeBat::Usure() const { return compat::load_lef32(octets + kUsure); }
uint16_t SOctetsTypeBat::Personnel() const { return compat::load_le16(octets + kPersonnelUnite); }
uint16_t SOctetsTypeBat::CoutNiveau() const { return compat::load_le16(octets + kCoutNiveau); }

void SModeleExplo::Ecrire(compat::ByteWriter& w) const { model::EcrireChamps(kDisposition, this, w); }
bool SModeleExplo::Lire(compat::ByteReader& r) { return model::LireChamps(kDisposition, r, this); }
void SModeleBat::Ecrire(compat::ByteWriter& w) const { model::EcrireChamps(kDisposition, this, w); }
bool SModeleBat::Lire(compat::ByteReader& r) { return model::LireChamps(kDisposition, r, this); }

bool SModeleExplo::De(const SOctetsTypeExplo& t) { return model::LireOctets(kDisposition, t.octets, this); }
void SModeleExplo::Vers(SOctetsTypeExplo& t) const { model::EcrireOctets(kDisposition, this, t.octets); }
bool SModeleBat::De(const SOctetsTypeBat& t) { return model::LireOctets(kDisposition, t.octets, this); }
void SModeleBat::Vers(SOctetsTypeBat& t) const { model::EcrireOctets(kDisposition, this, t.octets); }

void SUniteUrbaine::De(const CPays& p) {
  std::copy(std::begin(p.tPersonnelUU), std::end(p.tPersonnelUU), tPersonnel);
  std::copy(std::begin(p.tPoidsUU), std::end(p.tPoidsUU), tPoids);
  std::copy(std::begin(p.tBesoinUU), std::end(p.tBesoinUU), tBesoin);
}
void SUniteUrbaine::Vers(CPays& p) const {
  std::copy(std::begin(tPersonnel), std::end(tPersonnel), p.tPersonnelUU);
  std::copy(std::begin(tPoids), std::end(tPoids), p.tPoidsUU);
  std::copy(std::begin(tBesoin), std::end(tBesoin), p.tBesoinUU);
}

// --- sample tables ---
//
// 28 categories of 4 levels (kind = category x 4 + level).  Each category
// makes one product (PRODUIT_AUCUN for housing); the type code is
// product x 8 + level.  Categories 25-27 are the military bases (land, sea
// and air: defence outputs 11-13).  A level makes half as much again as the
// one below with a little less staff per unit.  The kinds that the yearly
// events open later start unavailable.

namespace {

const uint8_t kProduitCategorie[NB_CATEGORIES_EXPLO] = {
    PRODUIT_AUCUN, 0, 2, 1, 4, 5, 6, 7, 7, 7, 7, 7, 10, 3, 9, 10, 6, 6, 10, 10, 9, 8, 15, 15, 14, 11, 12, 13};

// Kinds made available by the yearly events.
constexpr int kPlusTard[] = {1, 2, 5, 9, 17, 42, 45, 55, 66, 69, 85, 86, 87, 97, 98, 99, 101};

// Monthly output of level 0, per product 0-15, and pollution per unit.
const float kSortie[16] = {2.7e5f, 1.2e5f, 1.2e5f, 7.2e5f, 3.8e5f, 2.1e5f, 2.0e4f, 4.5e6f,
                           2.0e3f, 1.1e5f, 1.1e5f, 1.0e4f, 1.0e4f, 1.0e4f, 5.0e2f, 1.0e6f};
const float kPollution[16] = {0.05f, 0.2f, 0.3f, 0.02f, 0.01f, 0.01f, 0.01f, 0.1f,
                              0.4f,  0.2f, 0.2f, 0.1f,  0.1f,  0.1f,  0,     0};

struct STables {
  std::array<SModeleExplo, NB_TYPES_EXPLO> explo;
  std::array<SModeleBat, NB_TYPES_BAT> bat;
  SUniteUrbaine uu;
  STables() {
    for (int k = 0; k < NB_TYPES_EXPLO; ++k) {
      const int categorie = k / 4, niveau = k % 4, p = ProduitCategorie(categorie);
      SModeleExplo& t = explo[k];
      t.Code = static_cast<uint16_t>(p * 8 + niveau);
      t.Nappe = t.Code < 24 ? static_cast<uint32_t>(p + 1) : 0;
      t.Regles = 0xFFFF | REGLE_DISPONIBLE;
      for (int plusTard : kPlusTard)
        if (k == plusTard) t.Regles &= ~REGLE_DISPONIBLE;
      t.DureeVie = static_cast<uint16_t>(40 + 5 * niveau);
      const float f = 1 + 0.5f * niveau;
      t.Production = (p < 16 ? kSortie[p] : 1.0f) * f;
      t.Pollution = (p < 16 ? kPollution[p] : 0.0f) / f;
      // Inputs: food takes farm produce, goods and arms ore and energy,
      // power plants their fuel, the bases arms and energy.
      if (p == 9) t.tBesoin[4] = 0.5f, t.tBesoin[5] = 0.3f, t.tBesoin[6] = 0.1f, t.tBesoin[7] = 0.5f;
      if (p == 10) t.tBesoin[2] = 0.3f, t.tBesoin[0] = 0.2f, t.tBesoin[7] = 0.3f;
      if (p == 8) t.tBesoin[2] = 0.5f, t.tBesoin[7] = 0.2f;
      if (categorie == 7) t.tBesoin[0] = 0.01f;
      if (categorie == 8) t.tBesoin[1] = 0.002f;
      if (p >= 11 && p <= 13) t.tBesoin[8] = 0.01f, t.tBesoin[7] = 1.0f;
      // Ore mines are worked by machines, with a tenth of the staff: with
      // as many hands as a farm, a mining province's mines (on the disc's
      // map) cost it 4-7e8 a year more than their ore fetched, it borrowed
      // its people's savings, then paid no wages and sank within 40 years.
      const float effectif = categorie == 2 ? 0.1f : 1.0f;
      const uint32_t base = static_cast<uint32_t>(2.0e6f * (1 + 0.3f * niveau) * effectif);
      const float repartition[7] = {0.70f, 0.10f, 0.08f, 0.02f, 0.0f, 0.05f, 0.05f};
      for (int c = 0; c < 7; ++c) {
        t.tPersonnel[c] = static_cast<uint32_t>(base * repartition[c]);
        t.tPoids[c] = repartition[c] > 0 ? 1.0f : 0.0f;
      }
      if (p >= 11 && p <= 13) t.tPersonnel[4] = base / 2, t.tPoids[4] = 1.0f;
      if (p == 14) t.tPersonnel[3] = base / 4;
      t.AgeRenovation = static_cast<uint16_t>(20 + 5 * niveau);
      t.Cout = static_cast<uint16_t>(500 + 250 * niveau);
      t.PersonnelChantier = static_cast<uint16_t>(100 + 50 * niveau);
    }
    // Building kinds: 0 schools, 1-5 training (categories 2, 3, 4, 6, 5),
    // 6 hospitals, 7-12 city services, 13-15 networks.
    static const uint16_t service[NB_TYPES_BAT] = {2, 2, 2, 2, 2, 2, 0, 1, 1, 3, 3, 4, 4, 4, 4, 3};
    for (int k = 0; k < NB_TYPES_BAT; ++k) {
      SModeleBat& b = bat[k];
      b.Usure = 0.02f;
      b.PersonnelUnite = 100;
      b.CoutNiveau = 1000;
      b.Service = service[k];
      const uint32_t staff = k >= 13 ? 20 : 600;
      b.tPersonnel[0] = staff;
      b.tPersonnel[2] = staff / 6;
      b.tPersonnel[6] = staff / 12;
      if (k >= 1 && k <= 5) b.tPersonnel[3] = staff / 6;
      if (k == 6) b.tPersonnel[5] = staff / 12;
    }
    const uint32_t uuStaff[7] = {60, 20, 10, 0, 0, 5, 5};
    for (int c = 0; c < 7; ++c) {
      uu.tPersonnel[c] = uuStaff[c];
      uu.tPoids[c] = uuStaff[c] ? 1.0f : 0.0f;
    }
    uu.tBesoin[2] = 2, uu.tBesoin[7] = 5, uu.tBesoin[9] = 1;
  }
};

const STables& Tables() {
  static const STables t;
  return t;
}

}  // namespace

int ProduitCategorie(int categorie) {
  return categorie >= 0 && categorie < NB_CATEGORIES_EXPLO ? kProduitCategorie[categorie] : PRODUIT_AUCUN;
}

const SModeleExplo* TypesExploExemple() { return Tables().explo.data(); }
const SModeleBat* TypesBatExemple() { return Tables().bat.data(); }
const SUniteUrbaine& UniteUrbaineExemple() { return Tables().uu; }

void RemplirTypesExemple(CPays& pays) {
  for (int k = 0; k < NB_TYPES_EXPLO; ++k) TypesExploExemple()[k].Vers(pays.tTypeExplo[k]);
  for (int k = 0; k < NB_TYPES_BAT; ++k) TypesBatExemple()[k].Vers(pays.tTypeBat[k]);
  UniteUrbaineExemple().Vers(pays);
}
