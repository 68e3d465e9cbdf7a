// CGens: construction, reset, counts, hiring and the saved block.
#include "model/gens.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "fichier.h"
#include "model/champs.h"
#include "model/etat.h"
#include "platform/files.h"

// Display names of the seven categories, in tCat order; category 0's age array counts every
// person, so its own members are what remains after categories 1-6 (see Cat0).
const char* const ttCatPop[NB_CATEGORIES] = {"Employés",  "Manoeuvres", "Techniciens",  "Scientifiques",
                                             "Militaires", "Ingénieurs", "Gestionnaires"};

namespace {
// Entry age of each category, copied into tCat by the constructor; the labour figures count a
// category from this age, and the training intake of categories 2-6 divides by AgeEntree - 16, so
// those entries must stay above 16.
constexpr int32_t kAgeEntree[NB_CATEGORIES] = {18, 16, 20, 27, 20, 23, 23};
// Category 0 tracks NB_AGES ages (200 in the saved table), categories 1-6 NB_AGES_CAT (150); these
// counts size the arrays allocated below and the arrays written after the saved block.
constexpr int32_t kNbAges[NB_CATEGORIES] = {NB_AGES, NB_AGES_CAT, NB_AGES_CAT, NB_AGES_CAT,
                                            NB_AGES_CAT, NB_AGES_CAT, NB_AGES_CAT};
}  // namespace

CGens::CGens(CEtat* etat) : pEtat(etat) {
  for (int c = 0; c < NB_CATEGORIES; ++c) {
    tCat[c].AgeEntree = kAgeEntree[c];
    tCat[c].NbAges = kNbAges[c];
  }
  for (int c = 0; c < NB_CATEGORIES; ++c) {
    // The arrays are zero-filled by the value-initialising new[]; on the first failed allocation
    // the error text is recorded and the loop stops, so the later categories get no array, which
    // IsValid (checked first by RunAn) reports.
    tCat[c].tAge = new (std::nothrow) uint32_t[kNbAges[c]]();
    if (!tCat[c].tAge) {
      _pLastError = "Il n'y a pas assez de mémoire!";
      break;
    }
  }
}

CGens::~CGens() {
  for (SCatPop& c : tCat) delete[] c.tAge;
}

bool CGens::IsValid() const {
  for (const SCatPop& c : tCat)
    if (!c.tAge) return false;
  return true;
}

int CGens::NumEtat() const { return pEtat ? pEtat->NumEtat : 0; }

void CGens::CalcRetraite() {
  // Clamped above the latest age of entry (27) and to the tracked ages, so
  // that no category index goes below 0 and no division by zero follows.
  if (pEtat && pEtat->LoiEnVigueur(8)) {
    Retraite = NB_AGES_CAT;
    return;
  }
  float loi = pEtat ? pEtat->Loi(7) : 65.0f;
  // A non-finite law value counts as 0; the value is truncated, then raised to at least 28: 65.7
  // gives 65, 20 gives 28, 500 gives NB_AGES_CAT.
  int r = std::isfinite(loi) ? static_cast<int>(std::clamp(loi, 0.0f, 1000.0f)) : 0;
  Retraite = static_cast<uint32_t>(std::clamp(r, 28, NB_AGES_CAT));
}

void CGens::Reset() {
  PartFemmes = 0.54f;
  Fecondite = 2.0f;
  CalcRetraite();
  // PartEtudes is a fraction of 65536, so 0x8000 is one half.
  PartEtudes = 0x8000;
  CurseurVie = 0;
  Argent = Epargne = 0;
  IndiceAchat = 1.0f;
  for (float& b : tBesoinBat) b = 0.01f;
  for (SCatPop& c : tCat) {
    if (c.tAge) std::fill(c.tAge, c.tAge + c.NbAges, 0u);
    c.Employes = c.Disponibles = 0;
  }
  NbPersTot = 0;
  for (SMaladie& m : tMaladie) m.Statut = 0;
}

// --- counts ---

uint32_t CGens::Cat0(int age) const {
  // Only ages below NB_AGES_CAT have members of categories 1-6. The sum is kept in 64 bits so six
  // 32-bit counts cannot overflow, and a total below the others gives 0 rather than wrapping.
  uint64_t s = 0;
  if (age < NB_AGES_CAT)
    for (int c = 1; c < NB_CATEGORIES; ++c) s += tCat[c].tAge[age];
  uint64_t tot = tCat[0].tAge[age];
  return tot > s ? static_cast<uint32_t>(tot - s) : 0;
}

uint32_t CGens::NbAgeCat(int cat, int age) const {
  if (cat < 0 || cat >= NB_CATEGORIES || age < 0 || age >= tCat[cat].NbAges || !tCat[cat].tAge) return 0;
  return cat == 0 ? Cat0(age) : tCat[cat].tAge[age];
}

double CGens::CalcNbPersTot() const { return GetNbPersAge(0, NB_AGES - 1); }

// Ages de to a inclusive, clamped to 0..NB_AGES-1; a reversed range or missing array gives 0.
double CGens::GetNbPersAge(int de, int a) const {
  de = std::max(de, 0);
  a = std::min(a, NB_AGES - 1);
  if (!tCat[0].tAge || a < de) return 0;
  double s = 0;
  for (int i = de; i <= a; ++i) s += tCat[0].tAge[i];
  return s;
}

double CGens::GetNbPersCat(int cat, int de, int a) const {
  // For category 0 the members of categories 1-6 in the same range, only up to NB_AGES_CAT - 1
  // where they exist, are taken off, and the result never goes below 0.
  if (cat < 0 || cat >= NB_CATEGORIES || !tCat[cat].tAge) return 0;
  de = std::max(de, 0);
  a = std::min(a, tCat[cat].NbAges - 1);
  if (a < de) return 0;
  double s = 0;
  for (int i = de; i <= a; ++i) s += tCat[cat].tAge[i];
  if (cat != 0) return s;
  double q = 0;
  for (int c = 1; c < NB_CATEGORIES; ++c)
    for (int i = de; i <= std::min(a, NB_AGES_CAT - 1); ++i) q += tCat[c].tAge[i];
  return s - q > 0 ? s - q : 0;
}

uint32_t CGens::GetNbChomeur(int cat) const {
  // Category 1 is counted within category 0 here, so asking for 1 alone gives 0 and the two are
  // never counted twice; GetNbEmbauche does the same.
  if (cat < 0 || cat >= NB_CATEGORIES || cat == 1) return 0;
  if (cat == 0) return tCat[0].Disponibles + tCat[1].Disponibles;
  return tCat[cat].Disponibles;
}

uint32_t CGens::GetNbEmbauche(int cat) const {
  if (cat < 0 || cat >= NB_CATEGORIES || cat == 1) return 0;
  if (cat == 0) return tCat[0].Employes + tCat[1].Employes;
  return tCat[cat].Employes;
}

static uint32_t VersU32(double v) {
  // NaN and negatives give 0 (the negated test is true for NaN), values at or above 4294967295
  // saturate, fractions are truncated.
  if (!(v > 0)) return 0;
  return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

void CGens::Embauche(double nombre, int cat) {
  if (cat < 0 || cat >= NB_CATEGORIES) return;
  uint32_t n = VersU32(nombre);
  // Category 0 short of people hires all its available persons, then the rest from category 1:
  // with 100 available and 150 asked, 100 are hired there and up to 50 from category 1; the rest
  // of the request is dropped.
  if (cat == 0 && tCat[0].Disponibles < n) {
    n -= tCat[0].Disponibles;
    tCat[0].Employes += tCat[0].Disponibles;
    tCat[0].Disponibles = 0;
    cat = 1;
  }
  uint32_t pris = std::min(n, tCat[cat].Disponibles);
  tCat[cat].Disponibles -= pris;
  tCat[cat].Employes += pris;
}

void CGens::Assassiner(int cat, uint32_t nombre) {
  if (cat < 0 || cat >= NB_CATEGORIES || !tCat[cat].tAge) return;
  // Integer division spreads the number evenly, so the remainder is not removed: 1000 over 150
  // ages takes 6 from each, 900 in all. No age goes below 0, and Employes and Disponibles are left
  // unchanged.
  uint32_t part = nombre / static_cast<uint32_t>(tCat[cat].NbAges);
  for (int i = 0; i < tCat[cat].NbAges; ++i) tCat[cat].tAge[i] -= std::min(part, tCat[cat].tAge[i]);
}

// The labour force's shares are taken in full (a 16-bit cut of them gives
// nonsense for any real population).
float CGens::GetFCChomage() const {
  // Available persons of all categories over the labour force; category 0 loses its inactive and
  // surplus shares, floored: with 10000 persons and PartInactifs 16384, 2500 are taken off. An
  // empty force gives 0.
  double dispo = 0, force = 0;
  for (int i = 0; i < NB_CATEGORIES; ++i) {
    dispo += tCat[i].Disponibles;
    double x = GetNbPersCat(i, tCat[i].AgeEntree, tCat[i].NbAges);
    if (i == 0) x = x - std::floor(x * PartInactifs / 65536) - std::floor(x * PartSurplus / 65536);
    force += x;
  }
  return force > 0 ? static_cast<float>(dispo / force) : 0.0f;
}

void CGens::Remunere(double net, double brut) {
  // Net pay is the money Acheter spends; gross pay adds to the year's total and to the month's
  // wage basis, which Acheter reads and resets.
  Argent += net;
  SalairesAn += brut;
  SalairesBase += brut;
}

// --- saved block ---

namespace {
// A category's entry age and count of ages size its array: a file must
// hold the ones the object was built with.
constexpr auto kChampsCat = model::Champs({
    CHAMP(SCatPop, AgeEntree).Identique(),
    CHAMP(SCatPop, NbAges).Identique(),
    CHAMP(SCatPop, Employes),
    CHAMP(SCatPop, Disponibles),
    model::Pointeurs("tAge"),
});
constexpr model::SDisposition kCat = model::Disposition<kChampsCat>("SCatPop");
constexpr auto kChampsMaladie = model::Champs({
    CHAMP(SMaladie, Statut),
    CHAMP(SMaladie, Intensite),
    CHAMP(SMaladie, Annee),
});
constexpr model::SDisposition kMaladie = model::Disposition<kChampsMaladie>("SMaladie");

// The ages of category C: the array its record points to.
template <int C>
void* Ages(void* gens) {
  // The arrays live outside the object, so the save table reaches each through its category.
  return static_cast<CGens*>(gens)->tCat[C].tAge;
}

// The 950-byte block, then array 0 (200 ages) and arrays 1-6 (150 each),
// in one table.  The retirement age is brought within 28-150.
constexpr auto kChampsGens = model::Champs({
    CHAMP(CGens, NbPersTot),
    CHAMP(CGens, Inactifs),
    CHAMP(CGens, Surplus),
    model::Pointeurs("pEtat"),
    CHAMP(CGens, Retraite).Ramener(28, NB_AGES_CAT),
    CHAMP(CGens, Inutilise),
    CHAMP(CGens, PartEtudes),
    CHAMP(CGens, PartInactifs),
    CHAMP(CGens, PartSurplus),
    CHAMP(CGens, PartFemmes),
    CHAMP(CGens, Fecondite),
    CHAMP(CGens, tBesoinBat),
    CHAMP(CGens, tMortalite),
    CHAMP(CGens, CurseurVie),
    CHAMP(CGens, NbPersAvant),
    CHAMP(CGens, NbPersDernier),
    CHAMP(CGens, tCat, kCat),
    CHAMP(CGens, Argent),
    CHAMP(CGens, Epargne),
    CHAMP(CGens, SalairesAn),
    CHAMP(CGens, SalairesAnPasse),
    CHAMP(CGens, SalairesBase),
    CHAMP(CGens, tBesoinProd),
    CHAMP(CGens, tEnvie),
    CHAMP(CGens, tSurAchat),
    CHAMP(CGens, IndiceAchat),
    CHAMP(CGens, SurAchatMoyen),
    CHAMP(CGens, Satisfaction),
    CHAMP(CGens, Confort),
    CHAMP(CGens, tMaladie, kMaladie),
    model::Tableau<uint32_t>("tAge[0]", NB_AGES, &Ages<0>),
    model::Tableau<uint32_t>("tAge[1]", NB_AGES_CAT, &Ages<1>),
    model::Tableau<uint32_t>("tAge[2]", NB_AGES_CAT, &Ages<2>),
    model::Tableau<uint32_t>("tAge[3]", NB_AGES_CAT, &Ages<3>),
    model::Tableau<uint32_t>("tAge[4]", NB_AGES_CAT, &Ages<4>),
    model::Tableau<uint32_t>("tAge[5]", NB_AGES_CAT, &Ages<5>),
    model::Tableau<uint32_t>("tAge[6]", NB_AGES_CAT, &Ages<6>),
});
// The age arrays must start exactly where the fixed block ends: a field added to or removed from
// the table before them stops the build.
static_assert(model::DecalageDe(kChampsGens, "tAge[0]") == TAILLE_GENS_BLOC);
}  // namespace

const model::SDisposition CGens::kDisposition = model::Disposition<kChampsGens>("CGens", TAILLE_GENS);

void CGens::AllongerVie() {
  // Acts only once age 198's rate is 0xFFFF, which Mourir treats as the whole age dying; a cursor
  // outside 1-198 is searched again as the highest age below 199 whose rate is not 0xFFFF.
  if (tMortalite[198] != 0xFFFF) return;
  if (CurseurVie <= 0 || CurseurVie > 198) {
    CurseurVie = 0;
    for (int a = 198; a >= 0; --a)
      if (tMortalite[a] != 0xFFFF) {
        CurseurVie = a;
        break;
      }
    if (CurseurVie == 0) return;  // every age certain: nothing to lengthen
  }
  // The rates from the cursor to 198 move one age up, into 199.
  for (int a = NB_AGES - 1; a > CurseurVie; --a) tMortalite[a] = tMortalite[a - 1];
  // With cursor 150, rates 150-198 move to 151-199 and age 150 keeps its rate; the cursor then
  // moves down, so the next call starts from 149.
  --CurseurVie;
}
