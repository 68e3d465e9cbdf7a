// CEtat: politics, war and the sea level: the damage of a strike, the
// result of an election and the coups after a lost re-election, the yearly
// drift of the party and religion shares, and the flood.
//
// Decisions: cities and exploitations are always reached through their
// parcel key (the best city too), never through a pointer kept across a
// change of the tables.  When the flood takes the last city the state has
// no capital: CaseCapitale = AUCUNE_VILLE, which no city record carries, so
// every look-up of the capital answers "none".
#include <cmath>

#include "model/election.h"
#include "model/etat.h"
#include "model/etat_pays.h"
#include "model/host.h"
#include "model/journal.h"
#include "model/map.h"
#include "model/monde_classe.h"
#include "model/parti.h"
#include "model/religion.h"
#include "model/revendicateur.h"
#include "platform/tablelong.h"

namespace {

constexpr int TELEX_EXPLOITATIONS = 47;
constexpr int TELEX_VILLES = 48;
constexpr uint16_t CONST_TOUCHEE = 0x0008;
constexpr uint16_t VILLE_ENDOMMAGEE = 0x0200;

}  // namespace

// --- war ---

float CEtat::Attaque(int frappe, float force, int arme) {
  if (arme < 0 || arme > 2) return force;
  const float defense = tNbConst[arme].Nombre * tNbConst[arme].Efficacite;
  const float exces = force - defense;
  if (exces <= 0) return force;

  auto usure = [&](int genre) {
    SModeleBat m;
    return TypeBat(genre, m) ? m.Usure : 0.0f;
  };
  CConst cible;
  bool touchee = false;
  int32_t ville = AUCUNE_VILLE;
  if (frappe == 0) {
    touchee = GetExploHasard(25, 27, cible);
  } else if (frappe == 2) {
    touchee = GetExploHasard(1, 24, cible);
    if (touchee) cJournal.AddNewTelex(TELEX_EXPLOITATIONS, NumEtat, cTerres.NomTypeExplo(cible.Type()), 0);
  } else if (frappe == 1) {
    const double morts = std::trunc(static_cast<double>(exces) * 1000.0);
    if (pGens) pGens->Assassiner(0, morts >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(morts));
    CVille v;
    if (GetMeilleureVille(v)) {
      for (int i = 0; i <= 12; ++i) v.Degrader(i, 2.0f * usure(i));
      EcrireVille(*tVilles, v);
      ville = v.Parcelle;
      cJournal.AddNewTelex(TELEX_VILLES, NumEtat, v.Nom, 0);
    }
  }
  if (touchee) {
    SModeleExplo m;
    if (TypeExplo(cible.Type(), m) && pGens)
      for (int j = 0; j < NB_CATEGORIES; ++j) pGens->Assassiner(j, m.tPersonnel[j] / 5);
    cible.Code |= CONST_TOUCHEE;
    EcrireConst(*tExploitations, cible);
    CVille proche;
    if (GetVilleProx(cible.Parcelle, proche)) ville = proche.Parcelle;
  }
  CVille v;
  if (ville != AUCUNE_VILLE && tVilles && LireVille(*tVilles, ville, v)) {
    v.tChiffres[0] |= VILLE_ENDOMMAGEE;
    for (int i = 13; i <= 15; ++i) v.Degrader(i, 2.0f * usure(i));
    EcrireVille(*tVilles, v);
  }
  return defense;
}

float CPaysEtatsEtats::EtatAttaque(int etat, int frappe, float force, int arme) {
  return etat >= 0 && etat < NB_ETATS && ptEtat[etat] ? ptEtat[etat]->Attaque(frappe, force, arme) : 0.0f;
}

// --- the sea level ---

void CEtat::MonteeDesEaux() {
  if (!pMap || !pMap->pGeo) return;
  auto noyee = [](int32_t parcelle) { return EauCellule(pMap->GetCellule(parcelle)); };
  // Each table is walked by index: a removed record's place is taken by
  // the next one, which is looked at in its turn.
  if (tVilles)
    for (int32_t i = 0; i < tVilles->GetCount();) {
      const int32_t* rec = tVilles->GetRecord(i);
      const int32_t parcelle = rec[0];
      if (!noyee(parcelle)) {
        ++i;
        continue;
      }
      tVilles->DelItem(rec);
      if (parcelle == MeilleureVille) MeilleureVille = AUCUNE_VILLE;
      if (parcelle == CaseCapitale) {
        CVille proche;
        CaseCapitale = GetVilleProx(parcelle, proche) ? proche.Parcelle : AUCUNE_VILLE;
      }
    }
  for (CTableLong* t : {tParcelles, tExploitations}) {
    if (!t) continue;
    for (int32_t i = 0; i < t->GetCount();) {
      const int32_t* rec = t->GetRecord(i);
      if (noyee(rec[0])) t->DelItem(rec);
      else ++i;
    }
  }
  if (tChantiers)
    for (int32_t i = 0; i < tChantiers->GetCount();) {
      const CChantier site = CChantier::FromLongs(tChantiers->GetRecord(i));
      const int32_t avant = tChantiers->GetCount();
      if (noyee(site.Parcelle)) DelChantier(site);
      if (tChantiers->GetCount() == avant) ++i;
    }
  InitGeo();
}

// --- the groups' yearly drift ---

void CEtat::EvolutionGroupe() { EvolutionGroupe(pCompta ? pCompta->ExportAnneeAn : 0); }

void CEtat::EvolutionGroupe(double exportAnneeAn) {
  const int s = NumEtat;
  int n = 0;
  if (pCompta && pCompta->ExportAnnee > exportAnneeAn) ++n;
  const float f = pGens ? pGens->Fecondite : 0.0f;
  if (f >= 1.8f && f <= 2.2f) ++n;
  if (PollutionVillesAn > PollutionVilles) ++n;
  if (PollutionAn > Pollution) ++n;
  const bool bonne = static_cast<float>(n / 4) >= 0.75f;
  const int p = pRevendicateur ? pRevendicateur->GetPolitique(s) : 0;
  const int r = pRevendicateur ? pRevendicateur->GetReligion(s) : 0;
  auto parti = [&](int i, float x) {
    if (pParti) pParti->EvolutionGroupe(s, x, i);
  };
  auto religion = [&](int i, float x) {
    if (pReligion) pReligion->EvolutionGroupe(s, x, i);
  };
  for (int i = 0; i < 3; ++i) parti(i, bonne ? (i == p ? 0.0f : -0.005f) : (i == p ? -0.005f : 0.0025f));
  for (int i = 0; i < 2; ++i) religion(i, bonne ? 0.0f : (i == r ? -0.005f : 0.005f));

  if (Invention(7)) parti(0, 0.0025f), parti(1, -0.00125f), parti(2, -0.00125f);
  if (Invention(14)) parti(0, 0.0025f), parti(1, -0.00125f), parti(2, -0.00125f);
  if (Invention(29)) parti(0, -0.0025f), parti(1, 0.00125f), parti(2, 0.00125f);
  if (Invention(17)) religion(1, 0.0025f), religion(0, -0.0025f);
  if (Invention(36)) {
    religion(1, 0.005f), religion(0, -0.005f);
    parti(2, 0.0f), parti(1, -0.005f), parti(0, -0.005f);
  }
  if (Invention(43)) parti(0, 0.005f), parti(1, -0.0025f), parti(2, -0.0025f);
}
