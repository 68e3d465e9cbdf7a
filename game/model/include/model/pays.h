// CPays: one of the 5 countries.  It sums its states into country totals,
// balances their trade inside the country before the world market, keeps
// the conflicts and wars between countries, answers the advisers' country
// subjects and computes the election-programme values.  Its saved block is
// the 15,202-byte record below (offsets are file offsets), then its
// election and, for each of its states, the state, its research and its
// election.  The states are reached through IPaysEtats (pays_etats.h).
#pragma once

#include <cstdint>

#include <compat/bytes.h>
#include <compat/wintypes.h>

#include "model/compta.h"
#include "model/monde_tables.h"
#include "model/pays_etats.h"

struct CVille;

constexpr int TAILLE_PAYS = 15202;
constexpr int PAYS_NB_TYPES_EXPLO = 112;
constexpr int PAYS_TAILLE_TYPE_EXPLO = 126;
constexpr int PAYS_NB_TYPES_BAT = 16;
constexpr int PAYS_TAILLE_TYPE_BAT = 38;
constexpr int NB_ELEC = 22;

using NUMETAT = uint32_t;  // byte 0 first state, byte 1 last, byte 2 capital

// The type records as bytes until the states' economy gives them their
// shared layout (economie_types.h).
// Exploitation-type record (126 bytes).  Known fields: deposit kind (0),
// rule word (4: bits 0-15 grounds allowed, 0x10000 coast needed, 0x20000
// available in the country, 0x40000 explored deposit needed), workers per
// category (64, 7 x u32), renovation age, base cost and site staff (120,
// 122, 124, u16).  The other bytes are kept as read.
struct SOctetsTypeExplo {
  uint8_t octets[PAYS_TAILLE_TYPE_EXPLO] = {};
  uint32_t Gisement() const { return compat::load_le32(octets); }
  uint32_t Regle() const { return compat::load_le32(octets + 4); }
  void SetRegle(uint32_t v) { compat::store_le32(octets + 4, v); }
  uint32_t Ouvriers(int categorie) const { return compat::load_le32(octets + 64 + 4 * categorie); }
  void SetOuvriers(int categorie, uint32_t v) { compat::store_le32(octets + 64 + 4 * categorie, v); }
  uint16_t AgeRenovation() const { return compat::load_le16(octets + 120); }
  uint16_t CoutBase() const { return compat::load_le16(octets + 122); }
  uint16_t PersonnelChantier() const { return compat::load_le16(octets + 124); }
};
constexpr uint32_t REGLE_DISPONIBLE = 0x20000;

// Public-building record (38 bytes): yearly wear (float, 0), staff per
// unit and cost of one level (u16 at 4 and 6); the rest kept as read.
struct SOctetsTypeBat {
  uint8_t octets[PAYS_TAILLE_TYPE_BAT] = {};
  float Usure() const { return compat::load_lef32(octets); }
  uint16_t Personnel() const { return compat::load_le16(octets + 4); }
  uint16_t CoutNiveau() const { return compat::load_le16(octets + 6); }
};

struct SConflit {
  int32_t Flags = 0;  // 5 when opened (bits 0 and 2); bit 1 added by a battle
  int32_t Cible = 0;  // target state
};

class CPays {
 public:
  CPays(int numero, NUMETAT etats);

  void Reset();
  int Save(HANDLE hFile) const;
  int Load(HANDLE hFile);
  void Ecrire(compat::ByteWriter& w) const;
  // All or nothing; refuses a record whose number or states differ from
  // this country's (tNumEtat).
  bool Lire(compat::ByteReader& r);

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
  void SetEmbaucheMilitaire(int etat);
  float GetValeurSujet(UIdSujet sujet);

  uint32_t GetMustPopulation() const;
  uint32_t GetMustNbGens(int categorie) const;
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
  int32_t NumPays = 0;                           // 0
  uint8_t Inutilise4[4] = {};                    // 4
  int32_t PremierEtat = 0;                       // 8
  int32_t DernierEtat = -1;                      // 12
  int32_t EtatCapitale = 0;                      // 16
  SOctetsTypeExplo tTypeExplo[PAYS_NB_TYPES_EXPLO];         // 20
  SConflit tConflit[NB_PAYS];                    // 14132
  int32_t tGuerre[NB_PAYS] = {};                 // 14172
  uint32_t tPersonnelUU[NB_CATEGORIES] = {};     // 14192: urban unit, staff per category
  float tPoidsUU[NB_CATEGORIES] = {};            // 14220: urban unit, weight per category
  float tBesoinUU[10] = {};                      // 14248: need per urban unit of the inputs
  SOctetsTypeBat tTypeBat[PAYS_NB_TYPES_BAT];               // 14288
  double tPrix[NB_PRODUITS] = {};                // 14896
  double TotalEco = 0;                           // 14984
  double MaxRecettes = 0;                        // 14992
  double MaxDepenses = 0;                        // 15000
  double Population = 0;                         // 15008
  int32_t PollutionVilles = 0;                   // 15016
  uint8_t tRelation[NB_PAYS] = {};               // 15020
  uint8_t Vieillissement = 0;                    // 15025: an exploitation is 1.5 x its lifetime old
  double tElec[NB_ELEC] = {};                    // 15026

 private:
  double SommeCompta(double (*f)(const CCompta&)) const;
  double Elec(int slot, double valeur, float x, bool facteur);
};

extern CPays* ptPays[NB_PAYS];
