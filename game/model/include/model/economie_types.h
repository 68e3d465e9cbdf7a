// What the states' economy reads of the country's records: the
// exploitation types (CPays::tTypeExplo, SModeleExplo: 126 bytes each, 112
// of them) and public-building kinds (CPays::tTypeBat, SModeleBat: 38 bytes,
// 16), whose forms and tables of fields are pays.h's and pays.cpp's, and the
// urban-unit record; the sample tables.
//
// Urban unit (the country's record at 14192, 96 bytes): staff per site
// worker of each category (7 u32), weight of each category (7 f32), need
// per urban unit of the 10 input products (10 f32).
//
// City figures (CVille): tChiffres[0] the rating in its low byte, flags
// 0x100 (sub-contracting site) and 0x200 (damaged: the rating is halved);
// tChiffres[1] the city's share of the state's persons in 1/65536;
// tChiffres[2] (second figure) the shares of the urbanised parcels the
// regional count gives the city; tChiffres[3] (offset 10) the exploitations
// counted for it; Chiffre: low half (offset 12) the parcels counted, high
// half (offset 14) the pollution level; Capacite the room, in thousands of
// inhabitants; tReseau[k] the building level of kind k.  A parcel's second
// word (CParcel::Mot2) is its share of the state's persons in 1/65536.
#pragma once

#include <cstdint>

#include <compat/bytes.h>

#include "model/pays.h"

constexpr int TAILLE_UNITE_URBAINE = 96;
// Exploitation categories: a kind is category x 4 + level (its code's bits
// 11-15 and 9-10).  Categories 25, 26 and 27 are the land, sea and air
// military bases.
constexpr int NB_CATEGORIES_EXPLO = 28;
constexpr int CATEGORIE_BASE_TERRE = 25;
inline int CategorieExplo(int type) { return type >> 2; }
inline bool EstBaseMilitaire(int type) {
  return CategorieExplo(type) >= CATEGORIE_BASE_TERRE && CategorieExplo(type) < CATEGORIE_BASE_TERRE + 3;
}

struct SUniteUrbaine {
  uint32_t tPersonnel[NB_CATEGORIES] = {};
  float tPoids[NB_CATEGORIES] = {};
  float tBesoin[NB_INTRANTS] = {};

  void De(const CPays& p);
  void Vers(CPays& p) const;
};

// The product the sample tables give a category (PRODUIT_AUCUN off range).
int ProduitCategorie(int categorie);

// The sample country tables (the same for the five countries), for the
// sample world's builder alone: the game reads each country's own.
const SModeleExplo* TypesExploExemple();  // 112
const SModeleBat* TypesBatExemple();      // 16
const SUniteUrbaine& UniteUrbaineExemple();
// Writes the sample tables into a country's records.
void RemplirTypesExemple(CPays& pays);
