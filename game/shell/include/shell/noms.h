// The name tables the panels show (CP1252 texts), beside those the model
// keeps (states, countries, products, building kinds, exploitation series,
// worker categories, months and days, inventions).
#pragma once

#include <cstdint>

#include "model/parti.h"  // ttParti

constexpr int NB_SECTEURS_ECO = 5;
constexpr int NB_DOMAINES_RECHERCHE = 4;
constexpr int NB_ETHNIES = 6, NB_RELIGIONS = 2;
constexpr int NB_FONCTIONS = 7;
constexpr int NB_STATUTS_TRAITE = 3;
constexpr int NB_STATUTS_INVENTION = 5;
constexpr int NB_GENRES_TRAITE = 8;

extern const char* const ttSecteur[NB_SECTEURS_ECO];         // economic sectors
extern const char* const ttEthnie[NB_ETHNIES];
extern const char* const ttReligion[NB_RELIGIONS];
extern const char* const ttFonction[NB_FONCTIONS];           // by person type
extern const char* const ttFonctionFemme[NB_FONCTIONS];      // the same, said of a woman
extern const char* const ttTraiteStatus[NB_STATUTS_TRAITE];  // a treaty's status byte
extern const char* const tStatusInv[NB_STATUTS_INVENTION];   // an invention's status
extern const char* const ttGenreTraite[NB_GENRES_TRAITE];    // treaty kinds

// An exploitation kind's name (category x 4 + level), as the model names
// it (ttModeleExplo); "" off range.  The categories' are the model's ttExplo.
const char* ttExploCourt(int kind);
