// The urban unit and the sample tables shared by the game, the tests and
// the sample-data writer.
#include "model/economie_types.h"

#include <algorithm>
#include <array>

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
  std::copy_n(TypesExploExemple(), NB_TYPES_EXPLO, pays.tTypeExplo);
  std::copy_n(TypesBatExemple(), NB_TYPES_BAT, pays.tTypeBat);
  UniteUrbaineExemple().Vers(pays);
}
