// Name tables of the panels.
#include "shell/noms.h"

#include <cstdio>

#include "model/etat_terres.h"

// Display names of the economic sectors, indexed by sector number; each of these tables is sized
// by its count constant, so an entry not written would be a null pointer.
const char* const ttSecteur[NB_SECTEURS_ECO] = {"Matières premières", "Agriculture", "Énergie",
                                                "Produits manufacturés", "Armement"};
const char* const ttEthnie[NB_ETHNIES] = {"Ardans", "Valdes", "Kestrins", "Rivois", "Insulaires", "Gens du Nord"};
const char* const ttReligion[NB_RELIGIONS] = {"Église de la Lumière", "Culte des Anciens"};
const char* const ttFonction[NB_FONCTIONS] = {"Premier ministre",     "Président", "Chef de parti",
                                              "Ministre des finances", "Directeur de la recherche",
                                              "Chef des services secrets", "Chef religieux"};
// Feminine titles at the same index as ttFonction; entries 2, 3 and 5 are the same words in both
// tables.
const char* const ttFonctionFemme[NB_FONCTIONS] = {"Première ministre",     "Présidente", "Chef de parti",
                                                   "Ministre des finances", "Directrice de la recherche",
                                                   "Chef des services secrets", "Chef religieuse"};
// Treaty status names, indexed by the treaty's status value.
const char* const ttTraiteStatus[NB_STATUTS_TRAITE] = {"Pas d'accord", "Accord en vigueur", "Proposition refusée"};
// Invention status names, in the order an invention passes through them, from unknown to applied.
const char* const tStatusInv[NB_STATUTS_INVENTION] = {"Inconnue", "Recherche en cours", "Découverte",
                                                      "Mise en application", "Appliquée"};
const char* const ttGenreTraite[NB_GENRES_TRAITE] = {
    "Accord commercial",       "Marché commun",  "Protocole sur l'environnement", "Agence commune de l'environnement",
    "Libre circulation des personnes", "Union sociale", "Coopération scientifique", "Programme de recherche commun"};

// The short name of an exploitation kind is whatever NomModeleExplo returns for that same kind.
const char* ttExploCourt(int kind) { return NomModeleExplo(kind); }
