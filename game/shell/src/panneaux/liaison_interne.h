// What the binding callbacks share: the selected state and country, the
// states of the selected country, signs and bounds.
#pragma once

#include <cmath>
#include <cstdint>

#include "model/compta.h"
#include "model/etat.h"
#include "model/gens.h"
#include "model/monde_tables.h"
#include "model/pays.h"

namespace liaison {

// The selected state and country; null outside 0-30 and 0-4.
CEtat* EtatSel();
CPays* PaysSel();
CCompta* ComptaSel();
CGens* GensSel();
// State k of the selected country (first + k), -1 past its last state or
// at the world level.
int EtatDuPays(int k);
CEtat* EtatK(int k);
int NbEtatsPays();
// The law of the law page's index i (22 laws a page from overlay page 7),
// -1 past the table.
int Loi(int i);
// Colour of a sign: 13 for 0 or more, 11 below.
inline int Signe(double v) { return v >= 0 ? 13 : 11; }
// A finite number (NaN and infinities count as 0).
inline double Fini(double v) { return std::isfinite(v) ? v : 0.0; }
// The accounts of the selected state, unscaled (liaison_comptes.cpp says
// which model value and which year each line shows): the seven budget
// lines (cities, research, defence, the production's loss, taxes, the
// production's gain, balance), the account lines of V_COMPTE and the
// spending lines of V_DEPENSE.
double LigneBudget(int i);
double LigneCompte(int i);
double LigneDepense(int i);
// Value of last year's production of a sector (-1: all) at its price.
double ValeurProduite(const CCompta& c, int secteur);
// The cursor city of the selected state (ParcVilleCour); false when none.
bool VilleCour(CVille* out);
// The player's world total i (signed): the value of last year's
// production by sector group (0-4), then the world's sums (5-19).
double TotalJoueur(int i);
// Election score line i (0-19) of the selected country (as president) or
// state, signed.
double ScoreElecSigne(int i);
// Unemployment rate of a category (-1: all) of a state, in percent.
double Chomage(const CGens* g, int cat);

}  // namespace liaison
