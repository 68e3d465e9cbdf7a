// The election-programme lines of a state or a country at their present
// value (the 22 lines GetElec... of the election charts, see election.h
// for their numbers).
#pragma once

#include "model/election.h"

// A state's 22 lines through CEtat::GetElec...(0); false (all 0) without
// the state.
bool ProgrammeEtat(int etat, double (&lignes)[NB_LIGNES_PROG]);
// A country's 22 lines through CPays::GetElec...(0); false without it.
bool ProgrammePays(int pays, double (&lignes)[NB_LIGNES_PROG]);
// One line of an actor (states 0-30, countries 31-35); 0 when unknown.
double LigneProgramme(int acteur, int ligne);
