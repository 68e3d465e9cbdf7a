// The election-programme lines of a state or a country at their present
// value (the 22 lines GetElec... of the election charts, see election.h
// for their numbers), computed from the accounts, the population and the
// country records.
#pragma once

#include "model/election.h"

// A state's 22 lines from its accounts (PaysEtats().Compta), population and
// city pollution; false (all 0) without accounts.
bool ProgrammeEtat(int etat, double (&lignes)[NB_LIGNES_PROG]);
// A country's 22 lines through CPays::GetElec...(0); false without it.
bool ProgrammePays(int pays, double (&lignes)[NB_LIGNES_PROG]);
// One line of an actor (states 0-30, countries 31-35); 0 when unknown.
double LigneProgramme(int acteur, int ligne);
