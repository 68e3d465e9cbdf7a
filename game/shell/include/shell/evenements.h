// The game's story: dated events that the clock runs on top of the model
// (kinds of exploitation made available, the rising sea announced by
// telexes and the flood of 2250, the end in 2500), the yearly ruin and tax
// tests, and the scales of the election window's bar charts.
//
// The endings that need a nested loop (the winning end, the tax clip and
// the game-over sequence) are not run inside the clock: RunEventAn asks for
// them (fin_partie.h) and the main loop runs them once the clock has
// stopped; RunEventMois stops a multi-day run while one waits.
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

// The yearly script for the clock's (new) year: 1 when a dated case or the
// year-2500 end handled the year, else 0.
int RunEventAn();
// The daily script: telex 149 on 4 January 2250.  0, unless an ending
// waits for the main loop (then 1, so that a run of days stops there).
int RunEventMois();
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

// After an adviser dialogue (the dialogue driver calls it): the heads and
// the adviser choice released, the face stopped and hidden, the dialogue
// window destroyed, then the gauges, the overlay (back on its page) and
// the availability refreshed.
void EffaceDialogue();

// Election chart scales (variables 0x9A and 0x9B of the data binding).
extern double Elec_Bilan_Max, Elec_Bilan_Prod_Max, Elec_Bilan_Pollu_Max, Elec_Bilan_Villes_Max,
    Elec_Bilan_Demo_Max;
extern double Elec_Prog_Max, Elec_Prog_Prod_Max, Elec_Prog_Pollu_Max, Elec_Prog_Villes_Max,
    Elec_Prog_Demo_Max;
void Calc_Elec_Bilan_Max();
void Calc_Elec_Prog_Max();
