// CPays: construction, saved block, monthly and yearly steps, balance and
// internal trade, world-market deals, conflicts and wars.
#include "model/pays.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <compat/crt.h>

#include "fichier.h"
#include "model/banque.h"
#include "model/champs.h"
#include "model/economie_types.h"
#include "model/monde.h"
#include "model/nombres.h"

CPays* ptPays[NB_PAYS];

namespace {
bool PaysValide(int p) { return p >= 0 && p < NB_PAYS; }
}  // namespace

// The packed states are split into bytes: the low byte is the first state, the next the last
// state, the third the capital. For example, 0x0A0705 gives first 5, last 7 and capital 10. The
// country's relation with itself is 255.
CPays::CPays(int numero, NUMETAT etats)
    : NumPays(numero),
      PremierEtat(etats & 0xFF),
      DernierEtat((etats >> 8) & 0xFF),
      EtatCapitale((etats >> 16) & 0xFF) {
  if (PaysValide(NumPays)) tRelation[NumPays] = 255;
}

// After clearing all relations, the relation with itself goes back to 255, as in the constructor.
void CPays::Reset() {
  for (int e = PremierEtat; e <= DernierEtat; ++e) PaysEtats().EtatReset(e);
  for (SConflit& c : tConflit) c.Flags = 0;
  std::memset(tRelation, 0, sizeof tRelation);
  if (PaysValide(NumPays)) tRelation[NumPays] = 255;
}

// --- saved record ---

namespace {
constexpr auto kChampsExplo = model::Champs({
    CHAMP(SModeleExplo, Nappe),
    CHAMP(SModeleExplo, Regles),
    CHAMP(SModeleExplo, Code),
    CHAMP(SModeleExplo, DureeVie),
    CHAMP(SModeleExplo, Production),
    CHAMP(SModeleExplo, Pollution),
    CHAMP(SModeleExplo, tBesoin),
    CHAMP(SModeleExplo, Spare),
    CHAMP(SModeleExplo, tPersonnel),
    CHAMP(SModeleExplo, tPoids),
    CHAMP(SModeleExplo, AgeRenovation),
    CHAMP(SModeleExplo, Cout),
    CHAMP(SModeleExplo, PersonnelChantier),
});
constexpr model::SDisposition kTypeExplo = model::Disposition<kChampsExplo>("SModeleExplo", TAILLE_TYPE_EXPLO);
constexpr auto kChampsBat = model::Champs({
    CHAMP(SModeleBat, Usure),       CHAMP(SModeleBat, PersonnelUnite), CHAMP(SModeleBat, CoutNiveau),
    CHAMP(SModeleBat, tPersonnel),  CHAMP(SModeleBat, Service),
});
constexpr model::SDisposition kTypeBat = model::Disposition<kChampsBat>("SModeleBat", TAILLE_TYPE_BAT);
// A conflict's target outside the states is read as state 0.
constexpr auto kChampsConflit = model::Champs({
    CHAMP(SConflit, Flags),
    CHAMP(SConflit, Cible).ZeroHors(0, NB_ETATS - 1),
});
constexpr model::SDisposition kConflit = model::Disposition<kChampsConflit>("SConflit");

// The 15,202-byte record.
constexpr auto kChampsPays = model::Champs({
    CHAMP(CPays, NumPays),
    CHAMP(CPays, Inutilise4),
    CHAMP(CPays, PremierEtat),
    CHAMP(CPays, DernierEtat),
    CHAMP(CPays, EtatCapitale),
    CHAMP(CPays, tTypeExplo, kTypeExplo),
    CHAMP(CPays, tConflit, kConflit),
    CHAMP(CPays, tGuerre),
    CHAMP(CPays, tPersonnelUU),
    CHAMP(CPays, tPoidsUU),
    CHAMP(CPays, tBesoinUU),
    CHAMP(CPays, tTypeBat, kTypeBat),
    CHAMP(CPays, tPrix),
    CHAMP(CPays, TotalEco),
    CHAMP(CPays, MaxRecettes),
    CHAMP(CPays, MaxDepenses),
    CHAMP(CPays, Population),
    CHAMP(CPays, PollutionVilles),
    CHAMP(CPays, tRelation),
    CHAMP(CPays, Vieillissement),
    CHAMP(CPays, tElec),
});
// Byte offsets of the identity fields inside the saved record, which AdmetOctets reads from raw
// bytes.
constexpr uint32_t kNumPays = DECALAGE(kChampsPays, CPays, NumPays);
constexpr uint32_t kPremierEtat = DECALAGE(kChampsPays, CPays, PremierEtat);
constexpr uint32_t kDernierEtat = DECALAGE(kChampsPays, CPays, DernierEtat);
constexpr uint32_t kEtatCapitale = DECALAGE(kChampsPays, CPays, EtatCapitale);
}  // namespace

const model::SDisposition CPays::kDisposition = model::Disposition<kChampsPays>("CPays", TAILLE_PAYS);
const model::SDisposition SModeleExplo::kDisposition = kTypeExplo;
const model::SDisposition SModeleBat::kDisposition = kTypeBat;

// The number and the states drive every loop over ptEtat: they must be
// this country's.
bool CPays::AdmetOctets(const uint8_t* b) const {
  // Reads a signed little-endian 32-bit value at an offset in the record. The bytes are admitted
  // only if the number is this country's own valid number and the three state fields match its row
  // of tNumEtat, so a record cannot move the country onto other states.
  const auto lu = [b](uint32_t decalage) { return static_cast<int32_t>(compat::load_le32(b + decalage)); };
  return lu(kNumPays) == NumPays && PaysValide(NumPays) && lu(kPremierEtat) == tNumEtat[NumPays][0] &&
         lu(kDernierEtat) == tNumEtat[NumPays][1] && lu(kEtatCapitale) == tNumEtat[NumPays][2];
}

// The order is the record, then the country's election under actor ACTEUR_PAYS+NumPays, then each
// state's state, research and election blocks. Load reads in this same order. It returns 0 at the
// first failed write.
int CPays::Save(HANDLE h) const {
  if (!model::Sauver(h, *this)) return 0;
  IPaysEtats& etats = PaysEtats();
  if (!etats.ElectionSave(ACTEUR_PAYS + NumPays, h)) return 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e)
    if (!etats.EtatSave(e, h) || !etats.RechercheSave(e, h) || !etats.ElectionSave(e, h)) return 0;
  return 1;
}

int CPays::Load(HANDLE h) {
  if (!model::Charger(h, *this)) return 0;
  IPaysEtats& etats = PaysEtats();
  if (!etats.ElectionLoad(ACTEUR_PAYS + NumPays, h)) return 0;
  // The loop bounds are the ones Charger has just read. Each state's geography is set up only
  // after its three blocks are read.
  for (int e = PremierEtat; e <= DernierEtat; ++e) {
    if (!etats.EtatLoad(e, h) || !etats.RechercheLoad(e, h) || !etats.ElectionLoad(e, h)) return 0;
    etats.EtatInitGeo(e);
  }
  return 1;
}

// --- steps ---

void CPays::RunMois() {
  // The war step runs only when bPresident and GuerreEnCours are both set. The country election
  // advances every month.
  if (bPresident && GuerreEnCours) RunGuerre();
  PaysEtats().ElectionRunMois(ACTEUR_PAYS + NumPays);
}

// Population is rebuilt each year as the sum over the states. PollutionVilles is the integer mean
// of the states' city pollution: 10, 10 and 11 give 31/3 = 10.
void CPays::RunAn() {
  IPaysEtats& etats = PaysEtats();
  int64_t pollution = 0;
  Population = 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e) {
    etats.EtatRunAn(e);
    etats.ElectionRunAn(e);
    pollution += etats.EtatPollutionVilles(e);
    Population += etats.Personnes(e);
  }
  int n = DernierEtat - PremierEtat + 1;
  // The guard gives 0 when the last state is below the first.
  PollutionVilles = n > 0 ? static_cast<int32_t>(pollution / n) : 0;
}

// Each state's balance runs first. States without accounts are skipped from here on. TotalEco sums
// production value, while MaxRecettes and MaxDepenses keep the largest state figure.
void CPays::Bilan() {
  IPaysEtats& etats = PaysEtats();
  TotalEco = MaxRecettes = MaxDepenses = 0;
  std::vector<CCompta*> comptes;
  for (int e = PremierEtat; e <= DernierEtat; ++e) {
    etats.EtatBilan(e);
    CCompta* c = etats.Compta(e);
    if (!c) continue;
    comptes.push_back(c);
    TotalEco += c->ValeurProduction;
    MaxRecettes = std::max(MaxRecettes, c->Recettes);
    MaxDepenses = std::max(MaxDepenses, c->DepensesBilan);
  }
  for (int g = 0; g < NB_PRODUITS; ++g) {
    double O = 0, D = 0, prix = 0;
    for (CCompta* c : comptes) {
      O += c->tExport[g];
      D += c->tImport[g];
      prix += c->tPrix[g] * c->tExport[g];
    }
    // The country price of a good is the export-weighted mean of the state prices. For example, 10
    // exported at 2 and 30 at 4 give (20 + 120) / 40 = 3.5.
    tPrix[g] = Quotient(prix, O, 0);
    // Internal trade at the country's price.
    if (D > 0 && O > 0) {
      const float s = VersFloat(std::min(1.0, Quotient(O, D, 0)));
      double B = 0;
      for (CCompta* c : comptes) B += c->Importer(s, g, VersFloat(tPrix[g]));
      if (B != 0) {
        const float t = VersFloat(std::min(1.0, Quotient(B, O, 0)));
        for (CCompta* c : comptes) c->Exporter(t, g, VersFloat(tPrix[g]));
      }
    }
    // The country's row of the world tables.
    if (!PaysValide(NumPays)) continue;
    // The country's world row is rebuilt after the internal trade from the states' import and
    // export tables. dMaxDemandeOffre only ever rises here.
    tdDemande[NumPays][g] = tdOffre[NumPays][g] = 0;
    for (CCompta* c : comptes) {
      tdDemande[NumPays][g] += c->tImport[g];
      tdOffre[NumPays][g] += c->tExport[g];
    }
    dMaxDemandeOffre = std::max({dMaxDemandeOffre, tdDemande[NumPays][g], tdOffre[NumPays][g]});
  }
}

// The quantity is capped at the remaining offer, and every state exports the same fraction q/O.
// For example, O = 100 and q = 25 give each state 0.25. The test !(q > 0) also rejects NaN.
void CPays::Exporter(int g, double q, double prix) {
  if (!PaysValide(NumPays) || g < 0 || g >= NB_PRODUITS) return;
  double& O = tdOffre[NumPays][g];
  q = std::min(q, O);
  if (O == 0 || !(q > 0)) return;
  const float part = VersFloat(Quotient(q, O, 0));
  for (int e = PremierEtat; e <= DernierEtat; ++e)
    if (CCompta* c = PaysEtats().Compta(e)) c->Exporter(part, g, VersFloat(prix));
  O -= q;
}

// This mirrors Exporter on the demand side. Demand is reduced by B, the total the states report,
// not by q, and B is the result.
double CPays::Importer(int g, double q, double prix) {
  if (!PaysValide(NumPays) || g < 0 || g >= NB_PRODUITS) return 0;
  double& D = tdDemande[NumPays][g];
  q = std::min(q, D);
  if (D == 0 || !(q > 0)) return 0;
  const float part = VersFloat(Quotient(q, D, 0));
  double B = 0;
  for (int e = PremierEtat; e <= DernierEtat; ++e)
    if (CCompta* c = PaysEtats().Compta(e)) B += c->Importer(part, g, VersFloat(prix));
  D -= B;
  return B;
}

bool CPays::GetCapitale(CVille& ville) const { return ModelMonde().VilleCapitaleEtat(EtatCapitale, ville); }

// --- conflicts and wars ---

void CPays::AddConflit(int etat) {
  // The state number is clamped to 0..255 before the lookup, and 0xFF means no owner. A conflict
  // is opened only if the owner's slot has no flags. Flags 5 sets bit 1, which RunGuerre fights,
  // and bit 4, which GetValeurSujet reports once. The owner country is then told of the war.
  unsigned char k = GetPaysEtat(static_cast<unsigned char>(etat < 0 || etat > 255 ? 255 : etat));
  if (k == 0xFF || tConflit[k].Flags > 0) return;
  tConflit[k].Flags = 5;
  tConflit[k].Cible = etat;
  if (ptPays[k]) ptPays[k]->DeclarerGuerre(NumPays, etat);
}

void CPays::DeclarerGuerre(int attaquant, int etat) {
  if (PaysValide(attaquant)) tGuerre[attaquant] = 1;
  if (etat >= 0 && etat < NB_ETATS) PaysEtats().EtatDeclarerGuerre(etat, attaquant);
}

void CPays::DelConflit(int pays) {
  if (!PaysValide(pays)) return;
  // The other country is told the ceasefire while Cible still holds the target. Cible is reset
  // only afterwards.
  tConflit[pays].Flags = 0;
  if (ptPays[pays]) ptPays[pays]->CessezLeFeu(NumPays, tConflit[pays].Cible);
  tConflit[pays].Cible = 0;
}

void CPays::CessezLeFeu(int attaquant, int etat) {
  if (PaysValide(attaquant)) tGuerre[attaquant] = 0;
  if (etat >= 0 && etat < NB_ETATS) PaysEtats().EtatCessezLeFeu(etat, attaquant);
}

void CPays::RunGuerre() {
  IPaysEtats& etats = PaysEtats();
  for (SConflit& k : tConflit) {
    if (!(k.Flags & 1)) continue;
    // For draws 0..32767, this gives an arm from 0 to 2. For example, 32767 × 3 / 32768 gives 2.
    // The attack is launched from the state strongest in that arm, with its force F.
    int m = static_cast<int>(compat::rt_rand() * 3 / 32768);
    int A = GetMustEtatMilitaire(m);
    float F = etats.EtatNbConst(A, m) * etats.EtatEfficaciteConst(A, m);
    int frappe = static_cast<int>(compat::rt_rand() * 3 / 32768);
    float e = etats.EtatAttaque(k.Cible, frappe, F, m);
    // Bit 2 marks an attack whose result equals the whole force. GetValeurSujet reads this bit for
    // subjects 21..25.
    if (e == F) k.Flags |= 2;
    // Victims of the battle: e x 1000, kept in range.
    double morts = static_cast<double>(e) * 1000.0;
    // Victims are e × 1000: e = 0.25 gives 250. A result that is not positive, including NaN,
    // gives 0, and anything past the int32 range gives its maximum.
    int32_t n = !(morts > 0) ? 0 : morts >= 2147483647.0 ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(morts);
    etats.Assassiner(A, 4, n);
  }
}

void CPays::SetEmbaucheMilitaire(int etat) {
  // When law 54 is in force in the given state, personnel slot 0 of every military base type is
  // set to 200000; otherwise it is set to 0. The table is the country's, so the one state decides
  // it for all.
  uint32_t v = ModelMonde().LoiEnVigueur(54, etat) ? 200000u : 0u;
  for (int t = 0; t < NB_TYPES_EXPLO; ++t)
    if (EstBaseMilitaire(t)) tTypeExplo[t].tPersonnel[0] = v;
}
