// The game's story as the shell runs it: the model's dated script
// (model/evenements.h) with the endings of 2500, the ruin and tax tests'
// consequences, and the scales of the election window's bar charts.
//
// The endings that need a nested loop (the winning end, the tax clip and
// the game-over sequence) are not run inside the clock: RunEventAn asks for
// them (fin_partie.h) and the main loop runs them once the clock has
// stopped; RunEventMois stops a multi-day run while one waits.
#pragma once

#include <cstdint>

#include "model/evenements.h"

// The yearly script for the clock's (new) year: 1 when a dated case or the
// year-2500 end handled the year, else 0.
int RunEventAn();
// The daily script: telex 149 on 4 January 2250.  0, unless an ending
// waits for the main loop (then 1, so that a run of days stops there).
int RunEventMois();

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
