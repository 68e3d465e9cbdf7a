// The laws: 88 entries with a name, a range, a popularity weight and one
// value per state (31).  A law is in force in a state when its value there
// is not 0.  The saved game carries the values (88 x 31 floats).
#pragma once

#include <cstdint>

constexpr int NB_LOIS_TABLE = 88;
constexpr int NB_ETATS_LOIS = 31;

struct SLoi {
  const char* Nom;  // null for an unnamed law
  float Min;
  float Max;
  float Poids;
  float Valeur[NB_ETATS_LOIS];
};

extern SLoi sLois[NB_LOIS_TABLE];
// The laws of the programme the player won an election with.
extern float LoisElec[NB_LOIS_TABLE];

// Puts the program's initial table back (names, ranges, weights; state 0
// holds the initial values, the other states 0).
void InitLois();
// The value of a law in a state (0 outside the table).
float ValeurLoiEtat(int loi, int etat);
// Copies LoisElec into the state's column, unless a presidency is held.
void AppliquerLois(int etat);
// Overwrites the character just before the first '.' of the text with the
// digit (the text must hold a '.' after its first character).  Not called
// by the game: for a law text whose figure changes.
void InsertChiffre(char* texte, char chiffre);
