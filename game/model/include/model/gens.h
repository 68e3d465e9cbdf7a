// CGens: the population of one state, counted by age (0-199) and, within
// that, by worker category; its yearly demography, labour figures, needs,
// the monthly household purchase, morale and performance.
//
// Saved as a 950-byte block of the fields below, in their order, then
// array 0 (200 ages) and arrays 1-6 (150 ages each); the table of its
// fields (kChampsGens, with the offsets) is in gens.cpp.
#pragma once

#include <cstdint>

#include <compat/bytes.h>
#include <compat/wintypes.h>

#include "model/compta.h"
#include "model/pays_etats.h"  // NB_CATEGORIES

class CEtat;
namespace model {
struct SDisposition;
}

constexpr int NB_AGES = 200;
constexpr int NB_AGES_CAT = 150;
constexpr int NB_MALADIES = 8;
constexpr int NB_BATIMENTS = 16;
constexpr int TAILLE_GENS_BLOC = 950;
constexpr int TAILLE_GENS = TAILLE_GENS_BLOC + NB_AGES * 4 + 6 * NB_AGES_CAT * 4;  // 5,350

// Category names shown by the panels.
extern const char* const ttCatPop[NB_CATEGORIES];

struct SCatPop {  // 20 bytes in the block
  int32_t AgeEntree = 0;
  int32_t NbAges = 0;
  uint32_t Employes = 0;
  uint32_t Disponibles = 0;  // unemployed
  uint32_t* tAge = nullptr;  // pointer slot; the live array
};

struct SMaladie {  // 12 bytes
  uint32_t Statut = 0;  // bit 0 active, bit 1 declining
  float Intensite = 0;
  int32_t Annee = 0;
};

class CGens : public IEpargne {
 public:
  explicit CGens(CEtat* etat);
  ~CGens() override;
  CGens(const CGens&) = delete;
  CGens& operator=(const CGens&) = delete;

  bool IsValid() const;  // every array allocated
  void Reset();
  // The whole 5,350 bytes; a read keeps the owner and the arrays.
  static const model::SDisposition kDisposition;

  void RunAn();
  void Acheter(CCompta* compta, float taux);

  // Counts.
  double CalcNbPersTot() const;
  double GetNbPersAge(int de, int a) const;
  double GetNbPersCat(int cat, int de, int a) const;
  uint32_t GetNbChomeur(int cat) const;
  uint32_t GetNbEmbauche(int cat) const;
  void Embauche(double nombre, int cat);
  void Assassiner(int cat, uint32_t nombre);
  float GetFCChomage() const;
  float GetBesoinBat(int genre) const;
  float GetMoral() const;
  float GetPerformance() const;
  void AllongerVie();
  double GetSalaires() const { return SalairesAn; }  // wage total of the year
  // Persons of a category at an age (category 0: array 0 less arrays 1-6).
  uint32_t NbAgeCat(int cat, int age) const;

  // IEpargne: what the accounts ask.
  double GetEpargne() override { return Epargne; }
  void SetEpargne(double e) override { Epargne = e; }
  void Remunere(double net, double brut) override;

  // Steps of the yearly run, public for the tests.
  void RunMaladies();
  void Vieillir();
  void Naitre();
  void Mourir();
  void EvolutionProfile();
  void CalcTravail();
  void CalcBesoin();
  int AgeRetraite() const { return static_cast<int>(Retraite); }
  void CalcRetraite();

  // --- the 950-byte block, in file order ---
  double NbPersTot = 0;
  double Inactifs = 0;
  double Surplus = 0;      // second group
  CEtat* pEtat = nullptr;  // pointer slot
  uint32_t Retraite = 65;
  uint32_t Inutilise = 0;
  uint16_t PartEtudes = 0x8000;
  uint16_t PartInactifs = 0;
  uint16_t PartSurplus = 0;
  float PartFemmes = 0.54f;
  float Fecondite = 2.0f;
  float tBesoinBat[NB_BATIMENTS] = {};
  uint16_t tMortalite[NB_AGES] = {};
  int32_t CurseurVie = 0;
  uint32_t NbPersAvant = 0;
  uint32_t NbPersDernier = 0;
  SCatPop tCat[NB_CATEGORIES];
  double Argent = 0;  // household money
  double Epargne = 0;
  double SalairesAn = 0;
  double SalairesAnPasse = 0;
  double SalairesBase = 0;
  float tBesoinProd[NB_PRODUITS] = {};
  float tEnvie[NB_PRODUITS] = {};
  float tSurAchat[NB_PRODUITS] = {};
  float IndiceAchat = 1.0f;
  float SurAchatMoyen = 0;
  float Satisfaction = 1.0f;
  float Confort = 0;
  SMaladie tMaladie[NB_MALADIES];

  // Monthly consumption totals, cleared by the state's month (not saved).
  double tConsoMois[2] = {};

 private:
  uint32_t& Case(int cat, int age) { return tCat[cat].tAge[age]; }
  uint32_t Cat0(int age) const;  // "Employés" at an age: array 0 minus arrays 1-6
  int NumEtat() const;
};

