// The sample world's 31 states: population, wages, accounts, cities,
// parcels and exploitations, with the sample laws and group shares.  Built
// in code so that the tests, the benchmarks and the sample-data writer
// share it (the start-state file is written from it later).
#pragma once

#include <cstdint>

class CEtat;

constexpr double POPULATION_MONDE_EXEMPLE = 6.0e9;
constexpr int NB_LOIS = 88;

// Sample laws: the same value in every state, within [min, max].
struct SLoiExemple {
  float Min, Max, Valeur, Poids;
};
const SLoiExemple& LoiExemple(int loi);  // a zero law outside 0-87

// Group shares of a state: parties 0-2, religions 3-4, ethnic groups 5-10;
// each kind sums to 1.
float RepresentativiteExemple(int groupe, int etat);

// Persons of a sample state (the 31 sum to about six billion).
double PopulationExemple(int etat);

// The sample populations' death rates per age (1/65536 a year; 0xFFFF, a
// certain death, from 115).
void RemplirMortaliteExemple(uint16_t (&t)[200]);

// Fills a freshly reset state with its sample figures.  grille: the map's
// 259,200 cells to place the land records on the state's own land, or null
// to place them on a block of cells of its own; inondee: the flooded map's
// cells (or null), to keep the records off the land the sea takes.
void RemplirEtatExemple(CEtat& etat, const uint16_t* grille = nullptr, const uint16_t* inondee = nullptr);

// Creates the five countries into ptPays with the sample type tables;
// DetruirePaysExemple frees them and empties ptPays.  The states read
// their kinds from their country: make the countries first.
void CreerPaysExemple();
void DetruirePaysExemple();

// Creates the 31 states into ptEtat (country by country, each with its
// country in ptPays, if made) and fills them; DetruireEtatsExemple frees
// them and empties ptEtat.
void CreerEtatsExemple(const uint16_t* grille = nullptr, const uint16_t* inondee = nullptr);
void DetruireEtatsExemple();
