// Globals and tables of the states' land management (etat_terres.cpp),
// unrest and computer management (etat_troubles.cpp, etat_ordinateur.cpp)
// and the adviser subjects (sujets.cpp).
#pragma once

#include <cstdint>

#include "model/economie_types.h"
#include "model/terre.h"

constexpr int NB_TERRAINS = 16;
constexpr int NB_SERIES_EXPLO = NB_CATEGORIES_EXPLO;
constexpr int NB_NOMS_PRODUITS = 11;
constexpr int EMPLOI_AUCUN = 7;     // GetEmploiManquant: no category missing
constexpr int PRODUIT_MANQUE_AUCUN = 11;

// One entry of the map's task display.
struct STache {
  int32_t Parcelle = 0;
  float Intensite = 0;
};

// The parcel window of the current parcel, as the shell shows it: its
// lines, its page of the statistics panel, the selection flags (0 or 1),
// the kind shown (112: a site, -1: none) and what that kind misses (empty
// texts: nothing).
constexpr int PAGE_PARC_PARCELLE = 30;         // a parcel, or another state's land
constexpr int PAGE_PARC_EXPLOITATION = 31;     // the player's exploitation
constexpr int PAGE_PARC_VILLE = 32;            // the player's city
constexpr int PAGE_PARC_VILLE_ETRANGERE = 43;  // another state's city
constexpr int TYPE_AFFICHE_CHANTIER = 112;
struct SFenetreParc {
  SInfoParc Info;
  int Page = PAGE_PARC_PARCELLE;
  int VilleSelect = 0;
  int ExploSelect = 0;
  int TypeAffiche = -1;
  char txtExpEmpManque[32] = {};
  char txtExpProdManque[32] = {};
};

// Cost factor of urbanising per ground type.
extern const float tCoutUrban[NB_TERRAINS];
// Names: ground types, public-building kinds, products.
extern const char* const ttTerrain[NB_TERRAINS];
extern const char* const ttBatiment[NB_TYPES_BAT];
extern const char* const ttProduit[NB_NOMS_PRODUITS];
extern const char* const ttUniteProduit[NB_NOMS_PRODUITS];  // a product's unit
// A deposit kind is its product + 1 (0: none): the product's name, or null.
const char* NomNappe(uint32_t nappe);
// Exploitation categories (28, ttExplo) and kinds (112, ttModeleExplo:
// category x 4 + level); NomModeleExplo is "" off range.
extern const char* const ttExplo[NB_SERIES_EXPLO];
extern const char* const ttModeleExplo[NB_TYPES_EXPLO];
const char* NomModeleExplo(int type);

// The current parcel of the parcel window, its map cell, the current city
// (its parcel key, -1 when none: a record pointer would die at the next
// insert) and the exploitation kinds allowed on the current parcel.
extern int32_t NumParcCour;
extern int32_t ParcVilleCour;
extern uint8_t ListeConst[NB_TYPES_EXPLO];
extern int32_t NbListeConst;
extern int32_t NbTaches;
extern int32_t Chantier_On;
// Map column and row of each state's capital.
extern int16_t tGeoXYEtatSelect[33][2];
// Site codes handed to the great-work starter (0xFFFF: none).
extern uint16_t tGrandChantier[4];

// The ring walk of GrandChantier: the cells of rings 1..8 around a parcel,
// in walk order, kept on the grid (rows off the grid skipped, columns
// wrapping within their row).  Returns the count written (at most 576).
int AnneauxAutour(int32_t centre, int32_t* out, int taille);
// Extra ground types of the second placing pass.
uint32_t CalcMasquePoseExploit(int type, int passe);

// Adviser subjects: the subject id's group (bits 10-12) and number (low
// byte).
inline int GroupeSujet(int sujet) { return (sujet >> 10) & 7; }
inline int NumeroSujet(int sujet) { return sujet & 0xFF; }
