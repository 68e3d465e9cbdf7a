// CEtat: construction, reset, the saved record and block, the steps after a
// load, war flags and the election-programme lines.
#include "model/etat.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "fichier.h"
#include "model/champs.h"
#include "model/horloge.h"
#include "model/map.h"
#include "model/monde.h"
#include "model/recherche.h"
#include "platform/files.h"
#include "platform/tablelong.h"

CEtat* ptEtat[NB_ETATS] = {};

namespace {
// Record length in longs, growth step at reset and after a load.
struct SFormeTable {
  // Each table's record length in longs, and its growth step when built at reset and when rebuilt
  // by a load.
  int32_t longs, pasReset, pasLoad;
};
constexpr SFormeTable kParcelles{CParcel::NB_LONGS, 50, 10};
constexpr SFormeTable kExplos{CConst::NB_LONGS, 20, 10};
constexpr SFormeTable kVilles{CVille::NB_LONGS, 10, 5};
constexpr SFormeTable kChantiers{CChantier::NB_LONGS, 10, 10};
// The tables in the block's order.
constexpr const SFormeTable* kFormesSauvees[] = {&kParcelles, &kExplos, &kVilles, &kChantiers};
}  // namespace

// The land helper needs its back-pointer before any forwarding, and the accounts are linked to the
// population. Reset runs only while no error has been recorded.
CEtat::CEtat(int32_t numEtat, int32_t numPays, CPays* pays) : NumEtat(numEtat), NumPays(numPays), pPays(pays) {
  cTerres.e = this;
  pCompta = new CCompta(this, nullptr);
  pGens = new CGens(this);
  pCompta->pGens = pGens;
  if (!_pLastError) Reset();
}

CEtat::~CEtat() {
  DetruireTables();
  delete pGens;
  delete pCompta;
}

void CEtat::DetruireTables() {
  // Pointers are nulled so that a later DetruireTables or CreerTables deletes nothing twice.
  for (CTableLong** t : {&tVilles, &tParcelles, &tExploitations, &tChantiers}) {
    delete *t;
    *t = nullptr;
  }
}

void CEtat::CreerTables() {
  DetruireTables();
  tVilles = new CTableLong(kVilles.longs, 0, kVilles.pasReset);
  tExploitations = new CTableLong(kExplos.longs, 0, kExplos.pasReset);
  tParcelles = new CTableLong(kParcelles.longs, 0, kParcelles.pasReset);
  tChantiers = new CTableLong(kChantiers.longs, 0, kChantiers.pasReset);
}

void CEtat::Reset() {
  CreerTables();
  // Building and production factors start at 1, research shares at 0.25 each, and the research
  // sliders at 1.
  std::fill(std::begin(tFacteurBat), std::end(tFacteurBat), 1.0f);
  std::fill(std::begin(tFacteurBatAn), std::end(tFacteurBatAn), 1.0f);
  std::fill(std::begin(tFacteurProd), std::end(tFacteurProd), 1.0f);
  std::fill(std::begin(tFacteurProdAn), std::end(tFacteurProdAn), 1.0f);
  std::fill(std::begin(tPartRecherche), std::end(tPartRecherche), 0.25f);
  std::fill(std::begin(tPartRechercheAn), std::end(tPartRechercheAn), 0.25f);
  std::fill(std::begin(tCurseurRecherche), std::end(tCurseurRecherche), 1.0f);
  Coef874 = 0.02f;
  TVA = 0.2f;
  if (pGens) pGens->Reset();
  // PrixUC is computed after the population is reset, so it sees the reset figures.
  CalcPrixUC();
  MeilleureVille = AUCUNE_VILLE;
  for (SNbConst& n : tNbConst) n = SNbConst{};
  std::fill(std::begin(tTravailleursSecteur), std::end(tTravailleursSecteur), 0);
  std::fill(std::begin(tProductionSecteur), std::end(tProductionSecteur), 0.0f);
  DelaiTravaux = 300;
  Greve = Manif = Emeute = 0;
  std::fill(std::begin(tPaieServices), std::end(tPaieServices), 0.0f);
}

// --- the record ---

namespace {
constexpr auto kChampsEmploi = model::Champs({CHAMP(SEmploi, Besoin), CHAMP(SEmploi, Part)});
constexpr model::SDisposition kEmploi = model::Disposition<kChampsEmploi>("SEmploi");
constexpr auto kChampsNbConst = model::Champs({CHAMP(SNbConst, Nombre), CHAMP(SNbConst, Efficacite)});
constexpr model::SDisposition kNbConst = model::Disposition<kChampsNbConst>("SNbConst");
constexpr auto kChampsSalaireVoulu = model::Champs({CHAMP(SSalaireVoulu, Salaire), CHAMP(SSalaireVoulu, Pourcent)});
constexpr model::SDisposition kSalaireVoulu = model::Disposition<kChampsSalaireVoulu>("SSalaireVoulu");

// The 1,318-byte record.  The state and country numbers drive every table
// indexed by them: a record whose numbers are out of range is refused.  The
// best city's slot (20) holds the live key.
constexpr auto kChampsEtat = model::Champs({
    CHAMP(CEtat, NumEtat).Refuser(0, NB_ETATS - 1),
    CHAMP(CEtat, NumPays).Refuser(0, 4),
    model::Pointeurs("pGens"),
    model::Pointeurs("pCompta"),
    model::Pointeurs("pPays"),
    model::Pointeurs("pMeilleureVille"),
    CHAMP(CEtat, CaseCapitale),
    CHAMP(CEtat, NoteMoyenneVilles),
    model::Pointeurs("tVilles"),
    model::Pointeurs("tParcelles"),
    model::Pointeurs("tExploitations"),
    model::Pointeurs("tChantiers"),
    CHAMP(CEtat, tEmploi, kEmploi),
    CHAMP(CEtat, tNbConst, kNbConst),
    CHAMP(CEtat, tTravailleursSecteur),
    CHAMP(CEtat, PrixUC),
    CHAMP(CEtat, tSalaire),
    CHAMP(CEtat, TauxImpot),
    CHAMP(CEtat, TauxImpotAn),
    CHAMP(CEtat, Octets190),
    CHAMP(CEtat, tPaieServices),
    CHAMP(CEtat, tFourniBat),
    CHAMP(CEtat, tProductionSecteur),
    CHAMP(CEtat, tFacteurBat),
    CHAMP(CEtat, tFacteurProd),
    CHAMP(CEtat, tFacteurBatAn),
    CHAMP(CEtat, tFacteurBatVoulu),
    CHAMP(CEtat, tFacteurProdDebut),
    CHAMP(CEtat, tFacteurProdAn),
    CHAMP(CEtat, tPartRecherche),
    CHAMP(CEtat, tPartRechercheAn),
    CHAMP(CEtat, tCurseurRecherche),
    CHAMP(CEtat, Coef874),
    CHAMP(CEtat, Coef878),
    CHAMP(CEtat, TVA),
    CHAMP(CEtat, TVAAn),
    CHAMP(CEtat, tChiffresRegion),
    CHAMP(CEtat, tSalaireVoulu, kSalaireVoulu),
    CHAMP(CEtat, ValeurAn),
    CHAMP(CEtat, ValeurAnPasse),
    CHAMP(CEtat, Pollution),
    CHAMP(CEtat, PollutionAn),
    CHAMP(CEtat, PollutionOteeAn),
    CHAMP(CEtat, PollutionOtee),
    CHAMP(CEtat, PollutionParParcelle),
    CHAMP(CEtat, PollutionVilles),
    CHAMP(CEtat, PollutionVillesAn),
    CHAMP(CEtat, Production1113),
    CHAMP(CEtat, PointsRecherche),
    CHAMP(CEtat, PointsRechercheMois),
    CHAMP(CEtat, ScoreSalaires),
    CHAMP(CEtat, ScoreImport),
    CHAMP(CEtat, ScoreExport),
    CHAMP(CEtat, DelaiTravaux),
    CHAMP(CEtat, tGuerre),
    CHAMP(CEtat, Greve),
    CHAMP(CEtat, Manif),
    CHAMP(CEtat, Emeute),
    CHAMP(CEtat, tElec),
    CHAMP(CEtat, Reserve),
});
}  // namespace

// The record layout must fill exactly TAILLE_ETAT bytes; the pointer slots are laid out but not
// saved as values.
const model::SDisposition CEtat::kDisposition = model::Disposition<kChampsEtat>("CEtat", TAILLE_ETAT);

// --- the block: record, parcels, exploitations, cities, sites, population, accounts ---

bool CEtat::EcrireBloc(compat::ByteWriter& w) const {
  // The block is refused with nothing written unless all four tables and both sub-objects exist.
  // Its order is record, then parcels, exploitations, cities and sites as in kFormesSauvees, then
  // population, then accounts.
  if (!tParcelles || !tExploitations || !tVilles || !tChantiers || !pGens || !pCompta) return false;
  model::Ecrire(w, *this);
  for (CTableLong* t : {tParcelles, tExploitations, tVilles, tChantiers}) EcrireTableTerre(w, *t);
  model::Ecrire(w, *pGens);
  model::Ecrire(w, *pCompta);
  return true;
}

namespace {
// Owns the four freshly read tables until LireBloc installs them, so any early return frees them.
struct STablesNeuves {
  CTableLong* t[4] = {};
  ~STablesNeuves() {
    for (CTableLong* x : t) delete x;
  }
  bool Creer() {
    for (int i = 0; i < 4; ++i) {
      // Rebuilt tables grow by the load step rather than the reset step.
      t[i] = new CTableLong(kFormesSauvees[i]->longs, 0, kFormesSauvees[i]->pasLoad);
      if (!t[i]->IsValid()) return false;
    }
    return true;
  }
};
}  // namespace

bool CEtat::LireBloc(compat::ByteReader& r) {
  if (!tParcelles || !tExploitations || !tVilles || !tChantiers || !pGens || !pCompta) return false;
  if (r.remaining() < static_cast<size_t>(TAILLE_ETAT)) {
    r.fail();
    return false;
  }
  const size_t debut = r.offset();
  // The record bytes are only checked here, with a non-zero result refusing them. They are stored
  // after the tables, population and accounts have been read.
  if (model::VerifierOctets(kDisposition, r.here(), this)) {
    r.fail();
    return false;
  }
  r.skip(TAILLE_ETAT);
  STablesNeuves n;
  if (!n.Creer()) return false;
  for (CTableLong* t : n.t)
    if (!LireTableTerre(r, *t)) {
      r.fail();
      return false;
    }
  if (r.remaining() < static_cast<size_t>(TAILLE_GENS + TAILLE_COMPTA)) {
    r.fail();
    return false;
  }
  // The population and accounts are read straight into the live objects.
  if (!model::Lire(r, *pGens) || !model::Lire(r, *pCompta)) return false;
  const size_t fin = r.offset();
  // The reader goes back to store the record, then returns to the end of the block so the caller
  // sees the bytes consumed.
  r.seek(debut);
  model::StockerOctets(kDisposition, r.here(), this);
  r.seek(fin);
  DetruireTables();
  tParcelles = n.t[0];
  tExploitations = n.t[1];
  tVilles = n.t[2];
  tChantiers = n.t[3];
  // Clearing the holder's slots keeps its destructor from freeing the tables just installed.
  for (CTableLong*& t : n.t) t = nullptr;
  // After a load, the start and target values are derived from the loaded record.
  InitialisationDeDataDeRb();
  return r.ok();
}

int CEtat::Save(HANDLE hFile) {
  compat::ByteWriter w;
  // Returns 1 only when the block was built and fully written.
  return EcrireBloc(w) && model::EcrireFichier(hFile, w.data().data(), w.size()) ? 1 : 0;
}

// The block's bytes are taken from the file as their counts say, then read
// as one block (LireBloc).
int CEtat::Load(HANDLE hFile) {
  // The file's record, four tables, population and accounts are gathered into one buffer in block
  // order. A load counts only when LireBloc consumes every gathered byte.
  std::vector<uint8_t> b(TAILLE_ETAT);
  if (!model::LireFichier(hFile, b.data(), b.size())) return 0;
  for (const SFormeTable* f : kFormesSauvees)
    if (!LireOctetsTableTerre(hFile, f->longs, b)) return 0;
  const size_t fin = b.size();
  b.resize(fin + TAILLE_GENS + TAILLE_COMPTA);
  if (!model::LireFichier(hFile, b.data() + fin, TAILLE_GENS + TAILLE_COMPTA)) return 0;
  compat::ByteReader r(b.data(), b.size());
  return LireBloc(r) && r.remaining() == 0 ? 1 : 0;
}

void CEtat::InitialisationDeDataDeRb() {
  // Current production factors become the start values, and each category's wanted salary becomes
  // its current salary at 100%.
  std::copy(std::begin(tFacteurProd), std::end(tFacteurProd), std::begin(tFacteurProdDebut));
  for (int c = 0; c < NB_CATEGORIES; ++c) tSalaireVoulu[c] = SSalaireVoulu{tSalaire[c], 100.0f};
  // Only target factors 0, 6, 8, 12 and 13 are reset to 1.
  for (int k : {0, 6, 8, 12, 13}) tFacteurBatVoulu[k] = 1.0f;
  TVAAn = TVA;
  TauxImpotAn = TauxImpot;
}

// Re-marks the state's land on the map; records on cells of another state
// are dropped (the walk stays on the record that follows).
void CEtat::InitGeo() {
  // Without a map or its geography, nothing is marked or dropped.
  if (!pMap || !pMap->pGeo) return;
  struct {
    CTableLong* t;
    uint16_t genre;
  } tables[3] = {{tParcelles, 1}, {tExploitations, 2}, {tVilles, 3}};
  for (auto& x : tables) {
    if (!x.t) continue;
    int32_t i = 0;
    while (i < x.t->GetCount()) {
      int32_t* rec = x.t->GetRecord(i);
      int32_t cle = rec[0];
      if (cle >= 0 && cle < MAP_CELLULES && EtatCellule(pMap->pGeo[cle]) == NumEtat) {
        // The top two bits of the cell take the table's kind, 1 to 3, and the low 14 bits are
        // kept. Example: cell 0x1234 in the exploitations table becomes 0x9234.
        pMap->pGeo[cle] = static_cast<uint16_t>((pMap->pGeo[cle] & 0x3FFF) | (x.genre << 14));
        ++i;
      } else {
        // The index is not advanced, since DelItem brings the following record into this slot.
        x.t->DelItem(rec);
      }
    }
  }
}

bool CEtat::GetMeilleureVille(CVille& ville) const {
  // Returns false when there is no best city or no city table, leaving `ville` unread.
  return MeilleureVille != AUCUNE_VILLE && tVilles && LireVille(*tVilles, MeilleureVille, ville);
}

// --- politics hooks ---

float CEtat::GetOrientationPolitique() { return ModelMonde().OrientationPolitique(NumEtat); }
float CEtat::GetOrientationReligieuse() { return ModelMonde().OrientationReligieuse(NumEtat); }
void CEtat::DeclarerGuerre(int pays) {
  // Countries outside 0-4 are ignored, here and in CessezLeFeu.
  if (pays >= 0 && pays < 5) tGuerre[pays] = 1;
}
void CEtat::CessezLeFeu(int pays) {
  if (pays >= 0 && pays < 5) tGuerre[pays] = 0;
}

// --- election-programme lines ---

namespace {
// Indexes into tElec, from 0 for the production start to 21 for the debt.
enum : int {
  E_PROD_START, E_PROD, E_RESNAT, E_AGR, E_INDU, E_ENER, E_TAXES, E_POLLU, E_RECH, E_DEF, E_SAL,
  E_VILLES_START, E_VILLES, E_SANTE, E_CULTURE, E_EDUC, E_ADMIN, E_INFRA, E_DEMO, E_IMPEXP, E_BUDGET, E_DETTE,
};
// Sums annual products from `de` to `a`, inclusive at both ends.
double SommeProduitAn(const CCompta& c, int de, int a) {
  double s = 0;
  for (int p = de; p <= a; ++p) s += c.tProduitAn[p];
  return s;
}
// Single-precision product for the production, taxes, pollution and research lines.
double FoisF(double v, double c) { return static_cast<float>(v) * static_cast<float>(1 + c); }
}  // namespace

// The start value sums products 0-10 unscaled, which cover exactly the four groups the production
// line adds up.
double CEtat::GetElecProductionStart() { return tElec[E_PROD_START] = SommeProduitAn(*pCompta, 0, 10); }
double CEtat::GetElecProdResNat(double c) { return tElec[E_RESNAT] = FoisF(SommeProduitAn(*pCompta, 0, 3), c); }
double CEtat::GetElecProdAgr(double c) { return tElec[E_AGR] = FoisF(SommeProduitAn(*pCompta, 4, 6), c); }
double CEtat::GetElecProdIndu(double c) { return tElec[E_INDU] = FoisF(SommeProduitAn(*pCompta, 8, 10), c); }
double CEtat::GetElecProdEner(double c) { return tElec[E_ENER] = FoisF(pCompta->tProduitAn[7], c); }
// The argument is unused; the line sums the four cached group lines, so those must be computed
// first.
double CEtat::GetElecProduction(double) {
  return tElec[E_PROD] = tElec[E_RESNAT] + tElec[E_AGR] + tElec[E_INDU] + tElec[E_ENER];
}
double CEtat::GetElecTaxes(double c) { return tElec[E_TAXES] = FoisF(pCompta->ImpotsAn, c); }
double CEtat::GetElecPollution(double c) { return tElec[E_POLLU] = FoisF(PollutionVilles, c); }
double CEtat::GetElecRecherche(double c) { return tElec[E_RECH] = FoisF(pCompta->BudgetRecherche, c); }
double CEtat::GetElecDefense(double c) {
  // Defence adds budgets 0-2 and is scaled in double precision.
  return tElec[E_DEF] = (pCompta->tBudgetAn[0] + pCompta->tBudgetAn[1] + pCompta->tBudgetAn[2]) * (1 + c);
}
double CEtat::GetElecSalaires(double c) { return tElec[E_SAL] = pGens->GetSalaires() * (1 + c); }
double CEtat::GetElecVillesStart() {
  double s = 0;
  for (double v : pCompta->tDepenseServices) s += v;
  return tElec[E_VILLES_START] = s;
}
// The argument is unused; the line sums the five cached service lines, while the start value sums
// every service expense.
double CEtat::GetElecVilles(double) {
  return tElec[E_VILLES] = tElec[E_SANTE] + tElec[E_CULTURE] + tElec[E_EDUC] + tElec[E_ADMIN] + tElec[E_INFRA];
}
double CEtat::GetElecSante(double c) { return tElec[E_SANTE] = pCompta->tDepenseServices[0] * (1 + c); }
double CEtat::GetElecCulture(double c) { return tElec[E_CULTURE] = pCompta->tDepenseServices[1] * (1 + c); }
double CEtat::GetElecEducation(double c) { return tElec[E_EDUC] = pCompta->tDepenseServices[2] * (1 + c); }
double CEtat::GetElecAdministration(double c) { return tElec[E_ADMIN] = pCompta->tDepenseServices[3] * (1 + c); }
double CEtat::GetElecInfrastructures(double c) { return tElec[E_INFRA] = pCompta->tDepenseServices[4] * (1 + c); }
double CEtat::GetElecDemographie(double c) { return tElec[E_DEMO] = pGens->NbPersTot * (1 + c); }
double CEtat::GetElecImportExport(double c) {
  // The line is negative when imports exceed exports.
  return tElec[E_IMPEXP] = (pCompta->ExportAnnee - pCompta->ImportAnnee) * (1 + c);
}
double CEtat::GetElecBudgetEtat(double c) { return tElec[E_BUDGET] = pCompta->DepensesAn * (1 + c); }
double CEtat::GetElecDette(double c) { return tElec[E_DETTE] = pCompta->Dette * (1 + c); }

// --- what the parcel actions ask of the state ---

void CEtat::CTerres::InitChantierCour(uint16_t code, int age, int32_t parcelle) {
  // The land helper forwards to its owning state through the back-pointer set in the constructor.
  e->InitChantierCour(code, age, parcelle);
}

void CEtat::CTerres::NewChantier(const CChantier& chantier) { e->NewChantier(chantier); }

const char* CEtat::CTerres::NomTypeExplo(int type) { return NomModeleExplo(type); }
