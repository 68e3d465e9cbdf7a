// The inner layout of the country's type records that the states' economy
// reads: exploitation types (CPays::tTypeExplo, 126 bytes each, 112 of
// them), public-building kinds (CPays::tTypeBat, 38 bytes, 16) and the
// urban-unit record.  CPays keeps the records as bytes; the economy, the
// tests and the sample-data writer read and write them through the typed
// forms below, with this one layout.
//
// The two type records are 126 and 38 bytes of the fields below, in their
// order; their tables of fields (with the offsets) are in economie_types.cpp.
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

namespace model {
struct SDisposition;
}

constexpr int NB_TYPES_EXPLO = PAYS_NB_TYPES_EXPLO;
constexpr int TAILLE_TYPE_EXPLO = PAYS_TAILLE_TYPE_EXPLO;
constexpr int NB_TYPES_BAT = PAYS_NB_TYPES_BAT;
constexpr int TAILLE_TYPE_BAT = PAYS_TAILLE_TYPE_BAT;
constexpr int TAILLE_UNITE_URBAINE = 96;
constexpr int NB_INTRANTS = 10;
constexpr int PRODUIT_AUCUN = 17;
// Exploitation categories: a kind is category x 4 + level (its code's bits
// 11-15 and 9-10).  Categories 25, 26 and 27 are the land, sea and air
// military bases.
constexpr int NB_CATEGORIES_EXPLO = 28;
constexpr int CATEGORIE_BASE_TERRE = 25;
inline int CategorieExplo(int type) { return type >> 2; }
inline bool EstBaseMilitaire(int type) {
  return CategorieExplo(type) >= CATEGORIE_BASE_TERRE && CategorieExplo(type) < CATEGORIE_BASE_TERRE + 3;
}

// An exploitation type.
struct SModeleExplo {
  uint32_t Nappe = 0;  // deposit kind
  // Bits 0-15 ground types allowed, 0x10000 coast needed, 0x20000
  // available in the country, 0x40000 explored deposit needed.
  uint32_t Regles = 0;
  // The product made is code / 8 (0-10 goods, 11-13 other output, 14
  // research points, 15 pollution removal, 17 nothing).
  uint16_t Code = PRODUIT_AUCUN * 8;
  uint16_t DureeVie = 0;                    // lifetime in years (0: never ages)
  float Production = 0;                     // base output a month
  float Pollution = 0;                      // per unit made
  float tBesoin[NB_INTRANTS] = {};          // need of each input product (0-9) per unit made
  uint32_t Spare = 0;                       // kept
  uint32_t tPersonnel[NB_CATEGORIES] = {};  // staff per worker category
  float tPoids[NB_CATEGORIES] = {};         // weight of each worker category
  uint16_t AgeRenovation = 0;
  uint16_t Cout = 0;               // base cost
  uint16_t PersonnelChantier = 0;  // site staff

  int Produit() const { return Code / 8; }
  // The account item that pays the type's staff and sites: its product
  // (0-10 goods, 11-13 defence, 14 research, 15 and above the last items);
  // item 19 for a type that makes nothing.
  int Poste() const { return Produit() < NB_POSTES ? Produit() : NB_POSTES - 1; }
  static const model::SDisposition kDisposition;
  void Ecrire(compat::ByteWriter& w) const;
  bool Lire(compat::ByteReader& r);
  bool De(const SOctetsTypeExplo& t);
  void Vers(SOctetsTypeExplo& t) const;
};

// A building kind.
struct SModeleBat {
  float Usure = 0;                          // yearly wear
  uint16_t PersonnelUnite = 0;              // staff per unit
  uint16_t CoutNiveau = 0;                  // cost of one level
  uint32_t tPersonnel[NB_CATEGORIES] = {};  // staff per worker category, per unit of supply
  uint16_t Service = 0;                     // public service paying the kind (0-4: account items 15-19)

  // The account item of the paying public service (15-19).
  int Poste() const { return 15 + (Service < 5 ? Service : 4); }
  static const model::SDisposition kDisposition;
  void Ecrire(compat::ByteWriter& w) const;
  bool Lire(compat::ByteReader& r);
  bool De(const SOctetsTypeBat& t);
  void Vers(SOctetsTypeBat& t) const;
};

struct SUniteUrbaine {
  uint32_t tPersonnel[NB_CATEGORIES] = {};
  float tPoids[NB_CATEGORIES] = {};
  float tBesoin[NB_INTRANTS] = {};

  void De(const CPays& p);
  void Vers(CPays& p) const;
};

// The product the sample tables give a category (PRODUIT_AUCUN off range).
int ProduitCategorie(int categorie);

// The sample country tables (the same for the five countries), used until
// the countries hold their own and by the sample-data writer.
const SModeleExplo* TypesExploExemple();  // 112
const SModeleBat* TypesBatExemple();      // 16
const SUniteUrbaine& UniteUrbaineExemple();
// Writes the sample tables into a country's records.
void RemplirTypesExemple(CPays& pays);
