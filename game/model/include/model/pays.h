// CPays: one of the 5 countries.  It sums its states into country totals,
// balances their trade inside the country before the world market, keeps
// the conflicts and wars between countries, answers the advisers' country
// subjects and computes the election-programme values.  Its saved block is
// the 15,202-byte record of the fields below, in their order (its table of
// fields, with the offsets, is in pays.cpp), then its election and, for
// each of its states, the state, its research and its election.  The states are reached through IPaysEtats
// (pays_etats.h).
#pragma once

#include <cstdint>

#include <compat/bytes.h>
#include <compat/wintypes.h>

#include "model/compta.h"
#include "model/monde_tables.h"
#include "model/pays_etats.h"

struct CVille;
namespace model {
struct SDisposition;
}

constexpr int TAILLE_PAYS = 15202;
constexpr int NB_TYPES_EXPLO = 112;
constexpr int TAILLE_TYPE_EXPLO = 126;
constexpr int NB_TYPES_BAT = 16;
constexpr int TAILLE_TYPE_BAT = 38;
constexpr int NB_ELEC = 22;

using NUMETAT = uint32_t;  // byte 0 first state, byte 1 last, byte 2 capital

constexpr uint32_t REGLE_DISPONIBLE = 0x20000;
constexpr int NB_INTRANTS = 10;
constexpr int PRODUIT_AUCUN = 17;

// An exploitation type (126 bytes in the record).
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
  static const model::SDisposition kDisposition;  // fields: pays.cpp
};

// A public-building kind (38 bytes in the record).
struct SModeleBat {
  float Usure = 0;                          // yearly wear
  uint16_t PersonnelUnite = 0;              // staff per unit
  uint16_t CoutNiveau = 0;                  // cost of one level
  uint32_t tPersonnel[NB_CATEGORIES] = {};  // staff per worker category, per unit of supply
  uint16_t Service = 0;                     // public service paying the kind (0-4: account items 15-19)

  // The account item of the paying public service (15-19).
  int Poste() const { return 15 + (Service < 5 ? Service : 4); }
  static const model::SDisposition kDisposition;  // fields: pays.cpp
};

struct SConflit {
  int32_t Flags = 0;  // 5 when opened (bits 0 and 2); bit 1 added by a battle
  int32_t Cible = 0;  // target state
};

class CPays {
 public:
  CPays(int numero, NUMETAT etats);

  void Reset();  // not called by the game: its whole-game reset resets the states one by one
  int Save(HANDLE hFile) const;
  int Load(HANDLE hFile);
  // A read refuses a record whose number or states differ from this
  // country's (tNumEtat).
  bool AdmetOctets(const uint8_t* b) const;
  static const model::SDisposition kDisposition;  // fields: pays.cpp

  void RunMois();
  void RunAn();
  void RunGuerre();
  void Bilan();
  void Exporter(int produit, double quantite, double prix);
  double Importer(int produit, double quantite, double prix);
  bool GetCapitale(CVille& ville) const;

  void AddConflit(int etat);
  void DelConflit(int pays);
  void DeclarerGuerre(int attaquant, int etat);
  void CessezLeFeu(int attaquant, int etat);
  void SetEmbaucheMilitaire(int etat);  // not called by the game: the bases' first hiring under law 54
  float GetValeurSujet(UIdSujet sujet);

  uint32_t GetMustPopulation() const;
  uint32_t GetMustNbGens(int categorie) const;  // not called by the game: for a country-wide hiring target
  float GetMoral() const;
  double GetProdRecherche() const;
  static double GetMustProdRech();
  float GetForceEspion() const;
  int GetMustEtatMilitaire(int arme) const;
  float GetForceMilitaire() const;
  float GetOrientationPolitique() const;
  float GetOrientationReligieuse() const;

  // Election-programme values: x is the proposed change (0: none).
  double GetElecProductionStart(float x = 0);
  double GetElecProduction(float x = 0);
  double GetElecProdResNat(float x = 0);
  double GetElecProdAgr(float x = 0);
  double GetElecProdIndu(float x = 0);
  double GetElecProdEner(float x = 0);
  double GetElecTaxes(float x = 0);
  double GetElecPollution(float x = 0);
  double GetElecRecherche(float x = 0);
  double GetElecDefense(float x = 0);
  double GetElecSalaires(float x = 0);
  double GetElecVillesStart(float x = 0);
  double GetElecVilles(float x = 0);
  double GetElecSante(float x = 0);
  double GetElecCulture(float x = 0);
  double GetElecEducation(float x = 0);
  double GetElecAdministration(float x = 0);
  double GetElecInfrastructures(float x = 0);
  double GetElecDemographie(float x = 0);
  double GetElecImportExport(float x = 0);
  double GetElecBudgetEtat(float x = 0);
  double GetElecDette(float x = 0);

  // --- the saved record ---
  int32_t NumPays = 0;
  uint8_t Inutilise4[4] = {};
  int32_t PremierEtat = 0;
  int32_t DernierEtat = -1;
  int32_t EtatCapitale = 0;
  SModeleExplo tTypeExplo[NB_TYPES_EXPLO];
  SConflit tConflit[NB_PAYS];
  int32_t tGuerre[NB_PAYS] = {};
  uint32_t tPersonnelUU[NB_CATEGORIES] = {};  // urban unit, staff per category
  float tPoidsUU[NB_CATEGORIES] = {};         // urban unit, weight per category
  float tBesoinUU[10] = {};                   // need per urban unit of the inputs
  SModeleBat tTypeBat[NB_TYPES_BAT];
  double tPrix[NB_PRODUITS] = {};
  double TotalEco = 0;
  double MaxRecettes = 0;
  double MaxDepenses = 0;
  double Population = 0;
  int32_t PollutionVilles = 0;
  uint8_t tRelation[NB_PAYS] = {};
  uint8_t Vieillissement = 0;  // an exploitation is 1.5 x its lifetime old
  double tElec[NB_ELEC] = {};

 private:
  double SommeCompta(double (*f)(const CCompta&)) const;
  double Elec(int slot, double valeur, float x, bool facteur);
};

extern CPays* ptPays[NB_PAYS];
