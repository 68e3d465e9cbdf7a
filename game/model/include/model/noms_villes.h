// Names of the sample world's cities: French place names made from a root
// and an ending ("Belcourt"), sometimes after a prefix ("Saint-Valmont",
// "Port-Aubignac") or before a complement ("Corville-sur-Mer").
#pragma once

#include <cstddef>

// The name of city `ville` of state `etat`, at most taille - 1 bytes
// (Windows-1252); the cities of one state have different names.
void NomVilleExemple(int etat, int ville, char* nom, size_t taille);
