// The dated script of the world: kinds of exploitation made available in
// given years, the rising sea announced by telexes and the flood of 2250,
// and the yearly ruin and tax tests of the player's states.  The shell and
// the headless runner run it at each new year; the endings (2500, a
// ruined player, a crushing tax) are theirs.
#pragma once

#include <cstdint>

// Telex kinds of the script.
constexpr int TELEX_PEUT_MIEUX = 143;
constexpr int TELEX_RUINE = 144;
constexpr int TELEX_EAU_1 = 145;
constexpr int TELEX_EAU_2 = 146;
constexpr int TELEX_EAU_3 = 147;
constexpr int TELEX_RAZ_DE_MAREE = 148;
constexpr int TELEX_PERTES = 149;

constexpr int32_t ANNEE_CRUE = 2250;
constexpr int32_t ANNEE_FIN = 2500;
constexpr float TAUX_IMPOT_MAX = 0.85f;

// The dated events of the year: a kind made available (then 1: the year's
// tests are skipped), the sea's telexes and the flood (then 0, as for a
// year without event).
int EvenementsDatesAn(int32_t annee);
// The daily event: telex 149 to the player's states on 4 January 2250.
void EvenementJour();

// Sets the "available" bit of that exploitation kind in the 5 countries.
void SetPaysExploValide(int kind);
// Clears that bit for every kind the script makes available later (the
// start state of a new game).
void RetirerTypesDates();
// Sends a telex kind, without argument, to every state the player holds:
// shown at once for a state that is its country's default state.
void TelexEtatsJoueur(int kind);

// A held state is ruined when its last import and last wages were only
// partly paid, its cash is below 10 and its households' savings too.
bool EtatRuine(int etat);
// The player's states at the end of a year: how many are ruined (the
// first of them in *premier, -1 when none) and whether one taxes above
// TAUX_IMPOT_MAX.
struct SFinAnnee {
  int ruines = 0, premierRuine = -1;
  bool impots = false;
};
SFinAnnee BilanEtatsJoueur();
