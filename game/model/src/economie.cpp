// CEtat's economy: the monthly and yearly runs, production, hiring, the
// year-end budget, the regional count, the city rating and the getters.
//
// Decisions kept here:
// - Every state folds its own pending city-budget changes at its year end.
// - Planned output is booked only for products 0-10.
// - CalcBesoinTrav takes a working-time law of 0 (or less) as neutral (1).
// - The city pollution mean and the pollution per parcel are 0 for a state
//   without cities or people.
// - The city rating runs every month; the ageing of January only for the
//   player's states.
// - Income tax withheld from a wage goes into the cash and the year's
//   income-tax total; the pollution tax into the cash and other taxes.
// - The payroll of the public services is recomputed by each hiring.
// - A city's inhabitants are its population share and the shares of the
//   parcels counted for it (second figure) of the state's persons; its load
//   is its inhabitants (thousands) per unit of room, in percent.
// - The rating is halved for a city damaged by an attack (0x200).
// - Exploitation efficiency uses the nearest city's network factor of
//   levels 13 and 14 (GetFCReseau(-1)).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/etat.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/map.h"
#include "model/monde.h"
#include "model/recherche.h"
#include "platform/tablelong.h"

// Points that each of the 13 building kinds adds to a city's rating in NoteVilles when its supply
// covers the city's need. With all 13 met the rating is 20+2*5+10+5*6 = 70, which fits the low
// byte it is stored in.
const uint8_t tNoteBatiment[13] = {20, 2, 2, 2, 2, 2, 10, 5, 5, 5, 5, 5, 5};
// Indexed by month 0-11. RunMois watches these two products that month and sends a shortage or
// surplus telex for each. Entries not below NB_PRODUITS (255 here) are skipped.
const uint8_t tTelexProduit[12][2] = {{255, 7}, {255, 8},  {14, 255}, {2, 9},    {11, 255}, {1, 4},
                                      {6, 12},  {255, 13}, {10, 5},   {14, 255}, {255, 3},  {255, 255}};

namespace {
// Bits of a construction's Code. Production skips records with either bit. Hiring and the work
// count skip only destroyed ones, so a record marked for demolition still hires.
constexpr uint16_t CONST_DEMOLITION = 2, CONST_DETRUITE = 8;
// Flag of a parcel record. Only parcels with it are counted for their nearest city in
// CompteRegion.
constexpr uint16_t PARC_URBANISEE = 2;
// Bit 2 of the first figure halves the rating (its low byte holds the
// rating stored last).
constexpr uint16_t VILLE_NOTE_DEMI = 0x4;

// City figures of the regional count: parcels counted at record offset 12
// (low half of Chiffre), pollution level at 14 (high half).
uint16_t ParcellesVille(const CVille& v) { return static_cast<uint16_t>(static_cast<uint32_t>(v.Chiffre)); }
uint16_t PollutionVille(const CVille& v) {
  return static_cast<uint16_t>(static_cast<uint32_t>(v.Chiffre) >> 16);
}
// Inverse of the two readers above. Callers pass back the half they do not change, so each update
// keeps the other half.
void SetChiffresVille(CVille& v, uint16_t parcelles, uint16_t pollution) {
  v.Chiffre = static_cast<int32_t>(static_cast<uint32_t>(pollution) << 16 | parcelles);
}

// Saturating conversions: NaN, zero and negatives give 0, and values past the type's range are
// capped. For example, VersU16(70000.7) is 65535 and VersU16(12.9) is 12.
uint16_t VersU16(double v) { return v > 0 ? static_cast<uint16_t>(std::min(v, 65535.0)) : 0; }
int32_t VersI32(double v) {
  if (!(v > 0)) return 0;
  return v >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(v);
}

// Nearest city of a parcel on the grid (columns wrap); -1 when none.
int32_t IndexVilleProche(CTableLong* villes, int32_t parcelle) {
  // A missing table and an empty table both give -1. Callers that index records with the result
  // check beforehand that cities exist.
  if (!villes) return -1;
  // A parcel index is row * MAP_LARGEUR + column.
  const int32_t ligne = parcelle / MAP_LARGEUR, col = parcelle % MAP_LARGEUR;
  int32_t meilleure = -1;
  int64_t dmin = 0;
  for (int32_t i = 0; i < villes->GetCount(); ++i) {
    int32_t p = villes->GetRecord(i)[0];
    int64_t dl = std::abs(p / MAP_LARGEUR - ligne);
    int64_t dc = std::abs(p % MAP_LARGEUR - col);
    // Columns wrap around the map. With a width of 100, columns 2 and 97 are min(95, 5) = 5 apart.
    dc = std::min<int64_t>(dc, MAP_LARGEUR - dc);
    // The squared distance is enough to compare cities. int64 keeps the squares from overflowing.
    int64_t d = dl * dl + dc * dc;
    // Strict < keeps the earlier city on a tie.
    if (meilleure < 0 || d < dmin) {
      meilleure = i;
      dmin = d;
    }
  }
  return meilleure;
}
}  // namespace

// --- helpers ---

float CEtat::Loi(int n) const {
  // A non-finite law value reads as 0, so NaN or infinity never reaches the economy formulas.
  float v = ModelMonde().ValeurLoi(n, NumEtat);
  return std::isfinite(v) ? v : 0.0f;
}
bool CEtat::Invention(int n) const {
  // An out-of-range state or a state without a research record counts as having no applied
  // invention.
  if (NumEtat < 0 || NumEtat >= NB_ETATS || !ptRecherche[NumEtat]) return false;
  return ptRecherche[NumEtat]->GetStatInvention(n) == INV_APPLIQUEE;
}
bool CEtat::Joueur() const { return ModelMonde().EtatJoueur(NumEtat); }
// The kind is range-checked before the world is asked for its model.
bool CEtat::TypeExplo(int type, SModeleExplo& m) const {
  return type >= 0 && type < NB_TYPES_EXPLO && ModelMonde().ModeleExplo(NumPays, type, m);
}
bool CEtat::TypeBat(int genre, SModeleBat& m) const {
  return genre >= 0 && genre < NB_TYPES_BAT && ModelMonde().ModeleBat(NumPays, genre, m);
}
int CEtat::NbVilles() const { return tVilles ? tVilles->GetCount() : 0; }
int CEtat::NbParcelles() const { return tParcelles ? tParcelles->GetCount() : 0; }

// Inhabitants of a city with the parcels counted for it (its population
// share plus its second figure), in persons and in thousands.
double CEtat::PersonnesVille(const CVille& v) const {
  // tChiffres[1] + tChiffres[2] is a share of 65536 of the state's persons. Shares of 16384 +
  // 16384 of 2,000,000 persons give 1,000,000 persons, which is 1000 for HabitantsVille. Without a
  // population the result is 0.
  const double pers = pGens ? pGens->NbPersTot : 0;
  return std::trunc((static_cast<double>(v.tChiffres[1]) + v.tChiffres[2]) * pers / 65536);
}
double CEtat::HabitantsVille(const CVille& v) const { return std::trunc(PersonnesVille(v) / 1000); }

// Total inhabitants (thousands) over total room (the low 16 bits of Capacite), in percent. For
// example, 1500 over 1000 gives 150. With no room or no cities the result is 0.
float CEtat::ChargeVilles() const {
  if (!tVilles) return 0;
  double habitants = 0, place = 0;
  for (int32_t i = 0; i < tVilles->GetCount(); ++i) {
    CVille v = CVille::FromLongs(tVilles->GetRecord(i));
    habitants += HabitantsVille(v);
    place += static_cast<uint16_t>(v.Capacite);
  }
  return place > 0 ? static_cast<float>(habitants / place * 100) : 0.0f;
}

// paye is the wage that Remunerer reports as paid. Tax is taken from it at the state's current
// rate.
void CEtat::BookImpot(double paye) {
  double impot = paye * TauxImpot;
  pCompta->Tresor += impot;
  pCompta->ImpotRevenu += impot;
}

// --- monthly run ---

void CEtat::RunMois() {
  // Every step below writes to the population or the accounts.
  if (!pGens || !pCompta) return;
  ModelMonde().ElectionRunMois(NumEtat);
  if (cHorloge.Mois == 0 && Joueur()) Vieillir();
  // The rating is computed before hiring and production change the month's figures.
  NoteVilles();
  // The month's consumption counters restart before production and purchases add to them.
  pGens->tConsoMois[0] = pGens->tConsoMois[1] = 0;
  RunChantier();
  Production();

  // u is the share of work lost to strikes and riots, capped at 1. For example, Greve 0.3 and
  // Emeute 0.2 give u 0.5, so the services are paid half.
  const double u = std::min(1.0f, Greve + Emeute);
  // With work fully stopped, no service wages are booked.
  if (1 - u != 0)
    for (int i = 0; i < 5; ++i)
      BookImpot(pCompta->Remunerer(pGens, 15 + i, tPaieServices[i] * (1 - u), TauxImpot));
  // Law 6: each category's unemployed are paid its wage through post 18, and that income is taxed
  // like any wage.
  if (LoiEnVigueur(6)) {
    double chomage = 0;
    for (int c = 0; c < NB_CATEGORIES; ++c)
      chomage += static_cast<double>(pGens->tCat[c].Disponibles) * tSalaire[c];
    if (chomage != 0) BookImpot(pCompta->Remunerer(pGens, 18, chomage, TauxImpot));
  }
  // Purchases come after the wages, so they can spend the month's pay.
  pGens->Acheter(pCompta, TauxImpot);

  // Clamping keeps any month value inside the 12-row table.
  const int mois = std::clamp(cHorloge.Mois, 0, 11);
  for (uint8_t p : tTelexProduit[mois]) {
    if (p >= NB_PRODUITS) continue;
    if (pCompta->tFlagProduit[p] & CCompta::FP_PENURIE)
      cJournal.AddNewTelex(p + 1, NumEtat, "", 0);
    else if (pCompta->tFlagProduit[p] & CCompta::FP_EXCES)
      cJournal.AddNewTelex(p + 12, NumEtat, "", 0);
  }

  // Law 53 clears all unrest. Otherwise strikes halve, demonstrations fall to a quarter and riots
  // lose 1/11 each month, and any value under 0.5 drops to 0. For example, Greve 0.8 becomes 0.4
  // and then 0.
  if (LoiEnVigueur(53)) {
    Greve = Manif = Emeute = 0;
  } else {
    Greve *= 0.5f;
    Manif *= 0.25f;
    Emeute *= 10.0f / 11.0f;
    for (float* v : {&Greve, &Manif, &Emeute})
      if (*v < 0.5f) *v = 0;
  }
}

void CEtat::Production() {
  if (!tExploitations || !pCompta || !pGens) return;
  const double u = std::min(1.0f, Greve + Emeute);
  const bool loi26 = LoiEnVigueur(26);
  const int32_t annee = cHorloge.Annee;
  const double perf = pGens->GetPerformance();
  for (int32_t i = 0; i < tExploitations->GetCount(); ++i) {
    CConst rec = CConst::FromLongs(tExploitations->GetRecord(i));
    // Sites marked for demolition or destroyed neither pay nor produce.
    if (rec.Code & (CONST_DEMOLITION | CONST_DETRUITE)) continue;
    SModeleExplo modele;
    if (!TypeExplo(rec.Type(), modele)) continue;
    const SModeleExplo* type = &modele;
    // Law 26 stops exploitations polluting above 30. CalcBesoinTrav and Embauche apply the same
    // test, so a stopped site is neither staffed nor run.
    if (loi26 && rec.GetPollution(annee, type->Pollution) > 30) continue;
    const int produit = type->Produit();
    const int poste = type->Poste();
    // Second holds the monthly payroll set by the last hiring. It is cut by the same unrest share
    // as the services.
    BookImpot(pCompta->Remunerer(pGens, poste, rec.Second * (1 - u), TauxImpot));

    double q = type->Production;
    // Planned output is booked at nominal level, before inventions, input shortages and reserves
    // change q.
    if (produit >= 0 && produit < NB_PRODUITS) pCompta->tPrevu[produit] += q;
    const int code = type->Code;
    // The invention bonuses multiply together. Product 14 with inventions 13 and 16 gets 1.05 *
    // 1.05 = 1.1025.
    if (code == 56 && Invention(6)) q *= 1.1;
    if (code >= 64 && code <= 80 && Invention(35)) q *= 1.2;
    if (produit == 14) {
      if (Invention(13)) q *= 1.05;
      if (Invention(16)) q *= 1.05;
    }
    if ((code == 32 || code == 40) && Invention(17)) q *= 1.2;
    if (code >= 64 && code <= 80 && Invention(46)) q *= 1.1;

    // r becomes the smallest share of any input order that Commander fills.
    double r = 1;
    for (int j = 0; j < NB_INTRANTS; ++j) {
      double n = type->tBesoin[j];
      if (!(n > 0) || !(q > 0)) continue;
      double voulu = q * n;
      double ratio = pCompta->Commander(voulu, j) / voulu;
      // Filling less than 80% of an input order sends that input's telex.
      if (ratio < 0.8) cJournal.AddNewTelex(27 + j, NumEtat, "", 0);
      r = std::min(r, ratio);
    }
    // The input ratio is scaled by performance, unrest and the site's efficiency, with a floor of
    // 0.1. For example, 0.5 * 0.9 * 1 * 0.8 gives 0.36. With everything stopped, a tenth is still
    // produced.
    r = r * perf * (1 - u) * rec.Etat;
    r = std::max(r, 0.1);
    q *= r;

    // Type codes below 24 draw on a map reserve. NAPPE_AUCUNE means the parcel has none, and
    // output is then not limited.
    if (code < 24 && pMap) {
      double reste = pMap->GetNappe(rec.Parcelle, type->Nappe);
      if (reste != NAPPE_AUCUNE) {
        // Output is capped at what remains of the reserve, never below 0, and a depletion telex is
        // sent for the product.
        if (q > reste) {
          cJournal.AddNewTelex(23 + produit, NumEtat, "", 0);
          q = std::max(reste, 0.0);
        }
        pMap->SetNappe(rec.Parcelle, type->Nappe, reste - q);
      }
    }

    // Inputs are charged on the output actually made, not on the order.
    if (q > 0) {
      for (int j = 0; j < NB_INTRANTS; ++j)
        if (type->tBesoin[j] > 0) pCompta->Consommer(q * type->tBesoin[j], j, poste);
      // The product's range decides where output goes: goods into the accounts, outputs 11-13 into
      // Production1113, 14 into research points, 15 into pollution removed.
      if (produit >= 0 && produit < NB_PRODUITS) {
        pCompta->Produire(q, produit);
      } else if (produit >= 11 && produit <= 13) {
        Production1113 += q;
      } else if (produit == 14) {
        PointsRecherche += q;
        PointsRechercheMois += q;
      } else if (produit == 15) {
        PollutionOtee += q;
      }
      // Each full nominal output adds 20 to pollution removed. For example, producing half of
      // Production adds 10.
      if (type->Production > 0) PollutionOtee += q / type->Production * 20;
      double pollution = q * type->Pollution;
      if (Invention(20)) pollution *= 1.05;
      Pollution += pollution;
      ValeurAn += pollution;
      // Law 23 is a tax per unit of pollution. PayerTaxe returns what the post actually pays.
      double taxe = pollution * Loi(23);
      if (taxe > 0) {
        double paye = pCompta->PayerTaxe(poste, taxe);
        pCompta->Tresor += paye;
        pCompta->AutresTaxes += paye;
      }
    }
  }
}

// --- yearly run ---

void CEtat::RunAn() {
  if (!pGens || !pCompta) return;
  // This year's factors are read before the loop below resets them to 1. The scores further down
  // use them.
  const float c24 = tFacteurProdAn[24];
  const float s = tFacteurProdAn[25] + tFacteurProdAn[26] + tFacteurProdAn[27];
  // Pending player changes are folded into the yearly factors first, so the loops below apply
  // them.
  MiseAJourBudget();
  ValeurAnPasse = ValeurAn;
  // Last year's total is kept. ValeurAn carries this year's monthly average into the new year.
  ValeurAn /= 12;
  for (int k = 24; k < NB_FACTEURS_PROD; ++k) {
    // Each factor is floored at 0.05, multiplied by the year's change and capped at 1.5. For
    // example, 0.8 * 1.25 gives 1.0, and 1.4 * 1.2 gives 1.5.
    tFacteurProd[k] = std::max(tFacteurProd[k], 0.05f);
    tFacteurProd[k] = std::min(tFacteurProd[k] * tFacteurProdAn[k], 1.5f);
    tFacteurProdAn[k] = 1.0f;
  }
  double sommeChangements = 0;
  for (int k = 0; k < NB_BATIMENTS; ++k) {
    // The factors are summed before the reset. An unchanged kind adds 1.
    sommeChangements += tFacteurBatAn[k];
    tFacteurBat[k] = std::max(tFacteurBat[k], 0.05f);
    tFacteurBat[k] = std::min(tFacteurBat[k] * tFacteurBatAn[k], 1.5f);
    tFacteurBatAn[k] = 1.0f;
  }
  // The sum is clamped before the int conversion. A non-finite sum gives 0.
  const int32_t changements =
      std::isfinite(sommeChangements) ? static_cast<int32_t>(std::clamp(sommeChangements, -1e9, 1e9)) : 0;
  std::copy(std::begin(tPartRechercheAn), std::end(tPartRechercheAn), std::begin(tPartRecherche));

  // CompteRegion recounts each city's parcels and pollution before the city pollution is aged
  // below.
  CompteRegion();
  // Law 24 doubles the population divisor.
  const double d = LoiEnVigueur(24) ? 4000 : 2000;
  double sommeVilles = 0;
  const int nv = NbVilles();
  for (int32_t i = 0; i < nv; ++i) {
    int32_t* l = tVilles->GetRecord(i);
    CVille v = CVille::FromLongs(l);
    double pop = HabitantsVille(v);
    double parcelles = std::max<double>(1, ParcellesVille(v));
    // Example with pollution 100, 4000 thousand inhabitants, 20 parcels and d 2000: 100 +
    // (4000/2000*8)/20 + 4000/20 = 300.8, stored as 300.
    uint16_t niveau = VersU16(PollutionVille(v) + (pop / d * 8) / parcelles + pop / parcelles);
    SetChiffresVille(v, ParcellesVille(v), niveau);
    sommeVilles += niveau;
    v.ToLongs(l);
  }
  PollutionVilles = nv ? VersI32(sommeVilles / nv) : 0;

  CalcPrixUC();
  pGens->RunAn();
  // Last year's exports before the accounts' year end copies this year's
  // over them (the groups' drift compares the two).
  const double exportAnneeAvant = pCompta->ExportAnneeAn;
  pCompta->RunAn();
  // Hiring runs after the population's and the accounts' year ends, with their new figures.
  Embauche();

  // The sum of the building factors scales the year's city spending.
  ScoreSalaires = changements * 0.0625 * GetDepenseVilles();
  ScoreImport = pCompta->BudgetRecherche * c24;
  ScoreExport = (pCompta->tBudgetAn[0] + pCompta->tBudgetAn[1] + pCompta->tBudgetAn[2]) * s;

  PollutionOteeAn = PollutionOtee;
  PollutionOtee = 0;
  // Removed pollution is subtracted from the stock, which never goes below 0.
  Pollution = Pollution > PollutionOteeAn ? Pollution - PollutionOteeAn : 0;
  const double pop = pGens->NbPersTot;
  // Example: pollution 1e6, 2e6 persons and 100 parcels give 1e6/2e6*8/100 = 0.04. A state without
  // parcels divides by 1.
  PollutionParParcelle =
      pop > 0 ? static_cast<float>(Pollution / pop * 8 / std::max(1, NbParcelles())) : 0.0f;

  DelaiTravaux = 300;
  if (Joueur()) EvolutionGroupe(exportAnneeAvant);
  PollutionAn = Pollution;
  PollutionVillesAn = PollutionVilles;

  // Law 27 opens a demolition site on every exploitation past its lifespan. The new flag makes
  // Production skip it and keeps this loop from opening a second site next year.
  if (LoiEnVigueur(27) && tExploitations && tChantiers) {
    const int32_t annee = cHorloge.Annee;
    for (int32_t i = 0; i < tExploitations->GetCount(); ++i) {
      CConst rec = CConst::FromLongs(tExploitations->GetRecord(i));
      SModeleExplo type;
      if (!TypeExplo(rec.Type(), type)) continue;
      // The age must exceed DureeVie strictly.
      if (annee - rec.AnneeConstruction - type.DureeVie <= 0) continue;
      // A parcel that already has a site is left alone.
      if (tChantiers->GetItem(rec.Parcelle, 1)) continue;
      cTerres.InitChantierCour(static_cast<uint16_t>(rec.Type() + 0x300), annee - rec.AnneeConstruction,
                               rec.Parcelle);
      cTerres.NewChantier(ChantierCour);
      rec.Code |= CONST_DEMOLITION;
      rec.ToLongs(tExploitations->GetRecord(i));
    }
  }

  // The wanted wages become the wages of the coming year. The tax and VAT rates are snapshotted as
  // the year's.
  for (int c = 0; c < NB_CATEGORIES; ++c) tSalaire[c] = tSalaireVoulu[c].Salaire;
  TVAAn = TVA;
  TauxImpotAn = TauxImpot;
}

void CEtat::MiseAJourBudget() {
  // Coef874 takes Coef878's value.
  Coef874 = Coef878;
  std::copy(std::begin(tFacteurProdDebut), std::end(tFacteurProdDebut), std::begin(tFacteurProd));
  for (SSalaireVoulu& s : tSalaireVoulu) {
    // A zero wage takes Pourcent - 100. Otherwise the wage is scaled by its percent, so 110% of
    // 500 gives 550. The percent then returns to 100.
    s.Salaire = s.Salaire == 0 ? s.Pourcent - 100 : 0.01f * s.Pourcent * s.Salaire;
    s.Pourcent = 100.0f;
  }
  for (int i = 0; i < NB_SECTEURS_RECHERCHE; ++i) {
    // An unset share takes the slider. A set share is multiplied by it, and the slider returns to
    // neutral 1.
    if (tPartRechercheAn[i] == 0)
      tPartRechercheAn[i] = tCurseurRecherche[i];
    else
      tPartRechercheAn[i] *= tCurseurRecherche[i];
    tCurseurRecherche[i] = 1.0f;
  }
  // Only these five building kinds have wanted factors. Each factor is added as an offset from 1,
  // so An 1.0 with Voulu 1.2 gives 1.2.
  for (int k : {0, 6, 8, 12, 13}) {
    tFacteurBatAn[k] = tFacteurBatAn[k] + tFacteurBatVoulu[k] - 1;
    tFacteurBatVoulu[k] = 1.0f;
  }
}

float CEtat::CalcBesoinTrav() {
  const float loi = Loi(5);
  // f scales every staff need by 40 over law 5. Law 5 at 48 gives 0.833, and law 5 at 35 gives
  // 1.143.
  const float f = loi > 0 ? 40.0f / loi : 1.0f;
  double besoin[NB_CATEGORIES] = {};
  SModeleBat b;
  for (int k = 0; k < NB_TYPES_BAT; ++k)
    if (TypeBat(k, b))
      for (int c = 0; c < NB_CATEGORIES; ++c)
        besoin[c] += static_cast<double>(tFourniBat[k]) * b.tPersonnel[c] * f;
  const bool loi26 = LoiEnVigueur(26);
  if (tExploitations)
    for (int32_t i = 0; i < tExploitations->GetCount(); ++i) {
      CConst rec = CConst::FromLongs(tExploitations->GetRecord(i));
      // Only destroyed sites are left out here, so a site marked for demolition still counts.
      if (rec.Code & CONST_DETRUITE) continue;
      SModeleExplo type;
      if (!TypeExplo(rec.Type(), type) || (loi26 && rec.GetPollution(cHorloge.Annee, type.Pollution) > 30))
        continue;
      for (int c = 0; c < NB_CATEGORIES; ++c) besoin[c] += static_cast<double>(type.tPersonnel[c]) * f;
    }
  SUniteUrbaine unite;
  if (tChantiers && ModelMonde().UniteUrbaine(NumPays, unite))
    for (int32_t i = 0; i < tChantiers->GetCount(); ++i) {
      CChantier ch = CChantier::FromLongs(tChantiers->GetRecord(i));
      for (int c = 0; c < NB_CATEGORIES; ++c)
        besoin[c] += static_cast<double>(ch.Ouvriers) * unite.tPersonnel[c] * f;
    }
  // The needs are stored as saturated integers. Embauche reads them right after this call.
  for (int c = 0; c < NB_CATEGORIES; ++c) tEmploi[c].Besoin = VersI32(besoin[c]);
  return f;
}

void CEtat::Embauche() {
  if (!pGens) return;
  // The needs and f must be fresh before the shares below are taken from them.
  const float f = CalcBesoinTrav();
  // The country's ageing flag is cleared here. Any exploitation at 1.5 times its lifespan sets it
  // again below.
  ModelMonde().SetVieillissementPays(NumPays, false);
  // The share of each category's work that its unemployed can fill.  The
  // Manoeuvres count their own unemployed: the report folds them into the
  // Employés and gives 0 for them, which left their work never filled and
  // their places open to migrants for ever.
  double part[NB_CATEGORIES];
  for (int c = 0; c < NB_CATEGORIES; ++c) {
    double besoin = tEmploi[c].Besoin;
    const double chomeurs = c == 1 ? pGens->tCat[1].Disponibles : pGens->GetNbChomeur(c);
    // Example: 300 unemployed against 1000 needed gives 0.3. More unemployed than needed gives 1.
    // No need gives 0.
    part[c] = besoin > 0 ? std::min(chomeurs, besoin) / besoin : 0;
    tEmploi[c].Part = static_cast<float>(part[c]);
  }
  // This floor bounds site efficiency and building-site rates. It is lower for the player's
  // states.
  const float plancher = Joueur() ? 0.1f : 0.3f;

  // The service payroll is rebuilt from scratch on each hiring. RunMois pays from it every month.
  std::fill(std::begin(tPaieServices), std::end(tPaieServices), 0.0f);
  for (int k = 0; k < NB_TYPES_BAT; ++k) {
    SModeleBat modele;
    if (!TypeBat(k, modele)) continue;
    const SModeleBat* b = &modele;
    // Service numbers above 4 share index 4.
    const int service = std::min<int>(b->Service, 4);
    for (int c = 0; c < NB_CATEGORIES; ++c) {
      double n = static_cast<double>(tFourniBat[k]) * b->tPersonnel[c] * f * part[c];
      if (!(n > 0)) continue;
      pGens->Embauche(n, c);
      tPaieServices[service] += static_cast<float>(n * tSalaire[c]);
    }
  }

  std::fill(std::begin(tTravailleursSecteur), std::end(tTravailleursSecteur), 0);
  std::fill(std::begin(tProductionSecteur), std::end(tProductionSecteur), 0.0f);
  for (SNbConst& n : tNbConst) n = SNbConst{};
  const bool loi26 = LoiEnVigueur(26);
  const int32_t annee = cHorloge.Annee;
  if (tExploitations)
    for (int32_t i = 0; i < tExploitations->GetCount(); ++i) {
      int32_t* l = tExploitations->GetRecord(i);
      CConst rec = CConst::FromLongs(l);
      if (rec.Code & CONST_DETRUITE) continue;
      SModeleExplo modele;
      if (!TypeExplo(rec.Type(), modele)) continue;
      const SModeleExplo* type = &modele;
      if (loi26 && rec.GetPollution(annee, type->Pollution) > 30) continue;
      const int produit = type->Produit();
      const float facteur = produit >= 0 && produit < NB_FACTEURS_PROD ? tFacteurProd[produit] : 1.0f;
      double voulu = 0, obtenu = 0, paie = 0;
      for (int c = 0; c < NB_CATEGORIES; ++c) {
        double s = type->tPersonnel[c];
        if (s <= 0) continue;
        // The staff wanted leaves out the product factor and the share filled, while the staff
        // obtained includes both. Their ratio therefore falls below 1 when the factor is under 1
        // or when workers are short.
        voulu += s * f * type->tPoids[c];
        double n = s * f * facteur * part[c];
        paie += n * tSalaire[c];
        pGens->Embauche(n, c);
        obtenu += n * type->tPoids[c];
      }
      // This payroll is what Production pays each month through Second.
      rec.Second = static_cast<float>(paie);
      float eff;
      if (!(voulu > 0)) {
        eff = plancher;
      } else {
        float reseau = 1.0f;
        int32_t v = IndexVilleProche(tVilles, rec.Parcelle);
        if (v >= 0) reseau = CVille::FromLongs(tVilles->GetRecord(v)).GetFCReseau(-1);
        // Efficiency is capped by the nearest city's network factor, or by 1 if the state has no
        // city.
        eff = std::min(static_cast<float>(obtenu / voulu), reseau);
        const int age = annee - rec.AnneeConstruction;
        const int vie = type->DureeVie;
        if (vie > 0 && age > 0) {
          // Remaining life caps efficiency. Life 40 at age 30 gives 0.25. Past its lifespan the
          // value turns negative, and the floor then applies.
          eff = std::min(eff, static_cast<float>(vie - age) / vie);
          eff = std::max(eff, plancher);
          if (age >= 1.5 * vie) ModelMonde().SetVieillissementPays(NumPays, true);
        }
      }
      // A non-finite value falls back to the floor.
      if (!std::isfinite(eff)) eff = plancher;
      rec.Etat = eff;
      rec.ToLongs(l);
      // Military bases are counted per category with their summed efficiency. The loop below turns
      // the sum into a mean.
      if (EstBaseMilitaire(rec.Type())) {
        SNbConst& n = tNbConst[CategorieExplo(rec.Type()) - CATEGORIE_BASE_TERRE];
        n.Nombre += 1;
        n.Efficacite += eff;
      }
      if (produit >= 0 && produit < NB_PRODUITS) {
        // Summed efficiency and site counts per sector feed GetProductivite and IsDesequilibre.
        tProductionSecteur[tProdSecteur[produit]] += eff;
        tTravailleursSecteur[tProdSecteur[produit]] += 1;
      }
    }
  for (SNbConst& n : tNbConst)
    if (n.Nombre > 0) n.Efficacite /= n.Nombre;

  SUniteUrbaine unite;
  const SUniteUrbaine* uu = ModelMonde().UniteUrbaine(NumPays, unite) ? &unite : nullptr;
  if (tChantiers && uu)
    for (int32_t i = 0; i < tChantiers->GetCount(); ++i) {
      int32_t* l = tChantiers->GetRecord(i);
      CChantier ch = CChantier::FromLongs(l);
      double voulu = 0, obtenu = 0, paie = 0;
      for (int c = 0; c < NB_CATEGORIES; ++c) {
        double s = static_cast<double>(ch.Ouvriers) * uu->tPersonnel[c];
        if (s <= 0) continue;
        voulu += s * f * uu->tPoids[c];
        double n = s * f * part[c];
        paie += n * tSalaire[c];
        pGens->Embauche(n, c);
        obtenu += n * uu->tPoids[c];
      }
      ch.Salaires = static_cast<float>(paie);
      // A site's rate is its share of weighted staff obtained, never below the floor.
      ch.Taux = voulu > 0 ? std::max(static_cast<float>(obtenu / voulu), plancher) : plancher;
      ch.ToLongs(l);
    }
}

void CEtat::CompteRegion() {
  // Efficiency starts at 1 for every base category until hiring averages it.
  std::fill(std::begin(tChiffresRegion), std::end(tChiffresRegion), 0.0f);
  for (SNbConst& n : tNbConst) n = SNbConst{0, 1.0f};
  std::fill(std::begin(tFourniBat), std::end(tFourniBat), 0.0f);
  if (!tVilles) return;
  const int32_t nv = tVilles->GetCount();
  for (int32_t i = 0; i < nv; ++i) {
    int32_t* l = tVilles->GetRecord(i);
    CVille v = CVille::FromLongs(l);
    // A city's parcel share, its exploitation count and its packed figures are zeroed before the
    // recount. Its supply per building kind is summed here, scaled by the building factors.
    v.tChiffres[2] = v.tChiffres[3] = 0;
    v.Chiffre = 0;
    for (int k = 0; k < NB_TYPES_BAT; ++k) tFourniBat[k] += v.tReseau[k] * tFacteurBat[k];
    v.ToLongs(l);
  }
  // Cities must exist so that the nearest-city index is valid.
  if (tParcelles && nv)
    for (int32_t i = 0; i < tParcelles->GetCount(); ++i) {
      CParcel p = CParcel::FromLongs(tParcelles->GetRecord(i));
      if (!(p.Flags & PARC_URBANISEE)) continue;
      int32_t* l = tVilles->GetRecord(IndexVilleProche(tVilles, p.Parcelle));
      CVille v = CVille::FromLongs(l);
      // Each urbanised parcel adds its Mot2 share to the nearest city. That share enters
      // PersonnesVille.
      v.tChiffres[2] = VersU16(static_cast<double>(v.tChiffres[2]) + p.Mot2);
      SetChiffresVille(v, VersU16(ParcellesVille(v) + 1.0), PollutionVille(v));
      v.ToLongs(l);
    }
  // Law 25: a city with fewer inhabitants than room gives up half the
  // difference of its room.
  if (LoiEnVigueur(25))
    for (int32_t i = 0; i < nv; ++i) {
      int32_t* l = tVilles->GetRecord(i);
      CVille v = CVille::FromLongs(l);
      const uint16_t place = static_cast<uint16_t>(v.Capacite);
      const double habitants = HabitantsVille(v);
      if (habitants < place) {
        // Example: room 1000 with 600 inhabitants gives 1000 - (400/2) = 800.
        v.Capacite = static_cast<uint32_t>(place - static_cast<uint16_t>((place - habitants) / 2));
        v.ToLongs(l);
      }
    }
  // Invention 0 halves the pollution counted per exploitation.
  const bool inv0 = Invention(0);
  if (tExploitations && nv)
    for (int32_t i = 0; i < tExploitations->GetCount(); ++i) {
      CConst rec = CConst::FromLongs(tExploitations->GetRecord(i));
      const int genre = rec.Type();
      // Each exploitation record is counted and charged to its nearest city, whatever its Code.
      if (EstBaseMilitaire(genre)) tNbConst[CategorieExplo(genre) - CATEGORIE_BASE_TERRE].Nombre += 1;
      SModeleExplo type;
      float pollution = TypeExplo(genre, type) ? rec.GetPollution(cHorloge.Annee, type.Pollution) : 0;
      if (inv0) pollution *= 0.5f;
      int32_t* l = tVilles->GetRecord(IndexVilleProche(tVilles, rec.Parcelle));
      CVille v = CVille::FromLongs(l);
      v.tChiffres[3] = VersU16(v.tChiffres[3] + 1.0);
      SetChiffresVille(v, ParcellesVille(v), VersU16(PollutionVille(v) + static_cast<double>(pollution)));
      v.ToLongs(l);
    }
  for (int32_t i = 0; i < nv; ++i) {
    CVille v = CVille::FromLongs(tVilles->GetRecord(i));
    // The region figures are the mean network factors over all cities.
    tChiffresRegion[0] += v.GetFCReseau(-1) / nv;
    tChiffresRegion[1] += v.GetFCReseau(13) / nv;
    tChiffresRegion[2] += v.GetFCReseau(14) / nv;
  }
}

void CEtat::NoteVilles() {
  if (!tVilles || !pGens || tVilles->GetCount() == 0) return;
  const int32_t nv = tVilles->GetCount();
  double somme = 0;
  int note = -1;
  for (int32_t i = 0; i < nv; ++i) {
    int32_t* l = tVilles->GetRecord(i);
    CVille v = CVille::FromLongs(l);
    double pop = HabitantsVille(v);
    int n = 0;
    for (int k = 0; k < 13; ++k)
      if (v.tReseau[k] * tFacteurBat[k] >= pop * pGens->GetBesoinBat(k)) n += tNoteBatiment[k];
    if (v.tChiffres[0] & VILLE_NOTE_DEMI) n /= 2;
    // The high byte, including the halving bit, is kept. Only the low byte takes the new rating.
    v.tChiffres[0] = static_cast<uint16_t>((v.tChiffres[0] & 0xFF00) | (n & 0xFF));
    v.ToLongs(l);
    somme += n;
    // Strict > keeps the first city on a tie. Starting at -1 lets even a rating of 0 name a best
    // city.
    if (n > note) {
      note = n;
      MeilleureVille = v.Parcelle;
    }
  }
  NoteMoyenneVilles = VersU16(somme / nv);
}

// The city record has no ageing field: the country's ageing value is not
// kept per city (the land module's renovation reads the country's).
void CEtat::Vieillir() {}

void CEtat::Bilan() {
  // The accounts close their own balance. The state adds nothing.
  if (pCompta) pCompta->Bilan();
}

// --- getters ---

void CEtat::CalcPrixUC() {
  // An urban unit's price is its staff at current wages plus its inputs at current prices. It is 0
  // when the country has no urban unit.
  SUniteUrbaine unite;
  const SUniteUrbaine* uu = ModelMonde().UniteUrbaine(NumPays, unite) ? &unite : nullptr;
  double prix = 0;
  if (uu) {
    for (int c = 0; c < NB_CATEGORIES; ++c) prix += static_cast<double>(uu->tPersonnel[c]) * tSalaire[c];
    if (pCompta)
      for (int j = 0; j < NB_INTRANTS; ++j) prix += static_cast<double>(pCompta->tPrix[j]) * uu->tBesoin[j];
  }
  PrixUC = prix;
}

double CEtat::GetDepenseVilles() const {
  double s = 0;
  if (pCompta)
    for (double v : pCompta->tDepenseServices) s += v;
  return s;
}

double CEtat::GetDepenseVillesAnneeEnCours() const {
  // Service i maps to building kind genres[i]. Each service's spending is scaled by that kind's
  // pending factor offset, as MiseAJourBudget will fold it.
  static const int genres[5] = {6, 8, 0, 12, 13};
  double s = 0;
  if (pCompta)
    for (int i = 0; i < 5; ++i)
      s += pCompta->tDepenseServices[i] * (tFacteurBatAn[genres[i]] + tFacteurBatVoulu[genres[i]] - 1);
  return s;
}

double CEtat::GetDepenseRecherche(int secteur) const {
  if (!pCompta || secteur < 0 || secteur >= NB_SECTEURS_RECHERCHE) return 0;
  return pCompta->BudgetRecherche * tPartRecherche[secteur];
}

void CEtat::SetRecherche(int secteur, float w) {
  if (secteur >= 0 && secteur < NB_SECTEURS_RECHERCHE) tCurseurRecherche[secteur] = w;
}

float CEtat::GetTVA(int item) const {
  // Item 0 adds law 22 to the VAT. Under law 4 the item NumPays + 10 is exempt.
  if (item == 0) return Loi(22) + TVA;
  if (item == NumPays + 10 && LoiEnVigueur(4)) return 0;
  return TVA;
}

int32_t CEtat::GetSalaireMoyen() const {
  int64_t s = 0;
  for (float w : tSalaire)
    if (std::isfinite(w)) s += static_cast<int64_t>(std::clamp(w, -1e12f, 1e12f));
  return static_cast<int32_t>(s / 7);
}

float CEtat::GetProductivite(int secteur) const {
  // A sector without workers reports 0.
  if (secteur < 0 || secteur >= NB_SECTEURS || tTravailleursSecteur[secteur] == 0) return 0;
  return tProductionSecteur[secteur] / tTravailleursSecteur[secteur];
}

uint32_t CEtat::GetNbGens(int cat) const {
  if (!pGens || cat < 0 || cat >= NB_CATEGORIES) return 0;
  return pGens->tCat[cat].Disponibles + pGens->tCat[cat].Employes;
}

float CEtat::GetFourniBat(int genre) const {
  if (!pGens || genre < 0 || genre >= NB_BATIMENTS) return 1;
  // The need is in thousands of persons. For example, 2e6 persons with a need of 0.5 give 1000,
  // and a supply of 800 gives 0.8. A zero need reports 1.
  double d = 0.001 * pGens->NbPersTot * pGens->GetBesoinBat(genre);
  return d != 0 ? static_cast<float>(tFourniBat[genre] / d) : 1.0f;
}

int CEtat::IsDesequilibre() const {
  float total = 0;
  for (float v : tProductionSecteur) total += v;
  for (float v : tProductionSecteur)
    if ((total - v) * 2 <= v && v > 0) return 1;
  return 0;
}

float CEtat::GetNbNatal(float taux) const {
  // Laws 66 and 67 exclude each other through the else. Laws 68 and 69 each multiply, so 2.5
  // becomes 2.5*1.2*1.1*1.1 = 3.63.
  if (taux < 3 && LoiEnVigueur(66))
    taux *= 1.2f;
  else if (taux > 2 && LoiEnVigueur(67))
    taux *= 0.8f;
  if (LoiEnVigueur(68)) taux *= 1.1f;
  if (LoiEnVigueur(69)) taux *= 1.1f;
  return taux;
}

float CEtat::GetRationnement(int code) const {
  switch (code) {
    case 0:
      return Loi(0) / (LoiEnVigueur(24) ? 200.0f : 100.0f);
    case 0xC0:
      return 0.01f * Loi(1);
    case 0x1C0:
      return 0.01f * Loi(2);
    case 0x200:
      return 1 - Loi(3);
    default:
      return 1;
  }
}

int CEtat::GetProdManquant(int type) const {
  const float* besoin = nullptr;
  SUniteUrbaine unite;
  SModeleExplo modele;
  // Kinds from NB_TYPES_EXPLO up mean the urban unit.
  if (type >= NB_TYPES_EXPLO) {
    if (ModelMonde().UniteUrbaine(NumPays, unite)) besoin = unite.tBesoin;
  } else if (TypeExplo(type, modele)) {
    besoin = modele.tBesoin;
  }
  if (!besoin || !pCompta) return NB_PRODUITS;
  int pire = NB_PRODUITS;
  // Only inputs whose stock covers less than 0.8 of the need are reported, and the lowest ratio
  // wins. NB_PRODUITS means none is short.
  double rmin = 0.8;
  for (int j = 0; j < NB_INTRANTS; ++j) {
    if (!(besoin[j] > 0)) continue;
    double r = pCompta->tStock[j] / besoin[j];
    if (r < rmin) {
      rmin = r;
      pire = j;
    }
  }
  return pire;
}

int CEtat::GetEmploiManquant(int) const {
  // The argument is ignored. The category filled least, under 0.8 with some need, is returned.
  // NB_CATEGORIES means none is short.
  int pire = NB_CATEGORIES;
  float rmin = 0.8f;
  for (int c = 0; c < NB_CATEGORIES; ++c)
    if (tEmploi[c].Besoin > 0 && tEmploi[c].Part < rmin) {
      rmin = tEmploi[c].Part;
      pire = c;
    }
  return pire;
}
