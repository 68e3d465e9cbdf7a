// The dated script of the world and the yearly tests of the player's
// states (see evenements.h).
#include "model/evenements.h"

#include "model/compta.h"
#include "model/etat.h"
#include "model/gens.h"
#include "model/horloge.h"
#include "model/journal.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "model/pays.h"

namespace {

// Years that make a kind of exploitation available everywhere.
struct SDisponible {
  int32_t annee;
  int type;
};
constexpr SDisponible kDisponibles[] = {
    {2010, 45},  // Centrale Marémotrice
    {2020, 1},   // Ville idéale
    {2031, 17},  // Centre biomasse
    {2036, 69},  // Ferme piscicole
    {2042, 9},   // Carbo-ressources
    {2045, 5},   // Ressources hydro-carburant
    {2057, 85},  // Manufacture d'armes
    {2063, 101}, // Régiment de Terre
    {2095, 97},  // Laboratoire de recherche
    {2198, 98},  // Centre de recherche
    {2221, 99},  // Université de recherche
    {2246, 2},   // cité Nomadis (after telex 145)
    {2247, 2},
    {2289, 86},  // Industrie Armement
    {2310, 42},  // Bio générateur
    {2344, 55},  // Collecteur forestier
    {2358, 87},  // Spatio-Armement
    {2364, 66},  // Exploitation Aquacole
};

bool Joueur(int etat) { return etat >= 0 && etat < NB_ETATS && tEtatJoueur[etat] != 0; }

}  // namespace

void SetPaysExploValide(int kind) {
  if (kind < 0 || kind >= NB_TYPES_EXPLO) return;
  for (CPays* p : ptPays)
    if (p) p->tTypeExplo[kind].Regles |= REGLE_DISPONIBLE;
}

void RetirerTypesDates() {
  for (const SDisponible& d : kDisponibles)
    for (CPays* p : ptPays)
      if (p) p->tTypeExplo[d.type].Regles &= ~REGLE_DISPONIBLE;
}

void TelexEtatsJoueur(int kind) {
  for (int e = 0; e < NB_ETATS; ++e) {
    if (!Joueur(e)) continue;
    const int pays = tPaysEtat[e];
    const bool defaut = pays < NB_PAYS && tNumEtat[pays][2] == e;
    cJournal.AddNewTelex(kind, e, "", defaut ? -1 : 0);
  }
}

int EvenementsDatesAn(int32_t annee) {
  if (annee == 2246) TelexEtatsJoueur(TELEX_EAU_1);
  for (const SDisponible& d : kDisponibles)
    if (d.annee == annee) {
      SetPaysExploValide(d.type);
      return 1;
    }
  switch (annee) {
    case 2248:
      TelexEtatsJoueur(TELEX_EAU_2);
      break;
    case 2249:
      TelexEtatsJoueur(TELEX_EAU_3);
      break;
    case ANNEE_CRUE:
      TelexEtatsJoueur(TELEX_RAZ_DE_MAREE);
      if (pMap) pMap->MonteeDesEaux();
      break;
    default:
      break;
  }
  return 0;
}

void EvenementJour() {
  if ((cHorloge.GetLongDate() & 0x1FFFFF) == PackDate(0, 4, 0, ANNEE_CRUE)) TelexEtatsJoueur(TELEX_PERTES);
}

bool EtatRuine(int etat) {
  if (etat < 0 || etat >= NB_ETATS || !ptEtat[etat]) return false;
  const CCompta* c = ptEtat[etat]->Compta();
  const CGens* g = ptEtat[etat]->Gens();
  if (!c || !g) return false;
  const int32_t f = CCompta::F_IMPORT | CCompta::F_SALAIRES;
  return (c->Flags & f) == f && c->Tresor < 10 && g->Epargne < 10;
}

SFinAnnee BilanEtatsJoueur() {
  SFinAnnee r;
  for (int e = 0; e < NB_ETATS; ++e) {
    if (!Joueur(e) || !ptEtat[e]) continue;
    if (EtatRuine(e)) {
      if (r.premierRuine < 0) r.premierRuine = e;
      ++r.ruines;
    }
    if (ptEtat[e]->TauxImpot > TAUX_IMPOT_MAX) r.impots = true;
  }
  return r;
}
