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
constexpr int PAYS_NB_TYPES_EXPLO = 112;
constexpr int PAYS_TAILLE_TYPE_EXPLO = 126;
constexpr int PAYS_NB_TYPES_BAT = 16;
constexpr int PAYS_TAILLE_TYPE_BAT = 38;
constexpr int NB_ELEC = 22;

using NUMETAT = uint32_t;  // byte 0 first state, byte 1 last, byte 2 capital

// The type records as bytes until the states' economy gives them their
// shared layout (SModeleExplo and SModeleBat, economie_types.h, whose
// tables of fields the accessors below read by name).
// Exploitation-type record (126 bytes): the rule word bits 0-15 grounds
// allowed, 0x10000 coast needed, 0x20000 available in the country, 0x40000
// explored deposit needed.
struct SOctetsTypeExplo {
  uint8_t octets[PAYS_TAILLE_TYPE_EXPLO] = {};
  uint32_t Gisement() const;
  uint32_t Regle() const;
  void SetRegle(uint32_t v);
  uint32_t Ouvriers(int categorie) const;
  void SetOuvriers(int categorie, uint32_t v);
  uint16_t AgeRenovation() const;
  uint16_t CoutBase() const;
  uint16_t PersonnelChantier() const;
};
constexpr uint32_t REGLE_DISPONIBLE = 0x20000;

// Public-building record (38 bytes).
struct SOctetsTypeBat {
  uint8_t octets[PAYS_TAILLE_TYPE_BAT] = {};
  float Usure() const;
  uint16_t Personnel() const;
  uint16_t CoutNiveau() const;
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
  void Ecrire(compat::ByteWriter& w) const;
  // All or nothing; refuses a record whose number or states differ from
  // this country's (tNumEtat).
  bool Lire(compat::ByteReader& r);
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
  SOctetsTypeExplo tTypeExplo[PAYS_NB_TYPES_EXPLO];
  SConflit tConflit[NB_PAYS];
  int32_t tGuerre[NB_PAYS] = {};
  uint32_t tPersonnelUU[NB_CATEGORIES] = {};  // urban unit, staff per category
  float tPoidsUU[NB_CATEGORIES] = {};         // urban unit, weight per category
  float tBesoinUU[10] = {};                   // need per urban unit of the inputs
  SOctetsTypeBat tTypeBat[PAYS_NB_TYPES_BAT];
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
