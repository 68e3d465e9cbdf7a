// CMonde: the world above the 5 countries.  Its yearly step runs the
// market, the migrations between states, the countries' years and
// elections, the world population's pull on birth rates and the computer's
// attacks; it moves states and countries into and out of the player's
// hands, answers subject values for any actor, tests treaties and sums
// values over the player's states.
#pragma once

#include <cstdint>

#include <compat/wintypes.h>

#include "model/monde_tables.h"
#include "model/pays_etats.h"

// Planned world population: 2002 to 2502.
constexpr int ANNEE_PREVU = 2002;
constexpr int NB_PREVU = 501;
extern const double* const tdDemographiePrevu;
// The planned population of a year; false outside the table.
bool DemographiePrevue(int annee, double& population);

class CMonde {
 public:
  void RunAn();
  void MigrerEtats();
  // Moves up to n persons of a category; returns the number moved.
  uint32_t MigrerCatPop(int de, int vers, int categorie, uint32_t n);
  // Moves age by age; returns the number that could not be moved.
  uint32_t MigrerCatPopAge(int de, int vers, int categorie, uint32_t n);

  // The career's next step and its undoing: the code's state or country,
  // 0xFF at the end.  Not called by the game, whose career advances through
  // GagneEtat and the elections, and never moves NumEtatSuivant.
  int GagneNextEtat();
  void PerdreLastEtat();
  void GagneEtat(int etat);
  void PerdreEtat(int etat);
  void GagnePays(int pays);
  void PerdrePays(int pays);
  BOOL IsJoueurNoEtat() const;

  float GetValeurSujet(UIdSujet sujet, unsigned char acteur);
  double GetMustPnbEtat() const;
  double GetMustPopulation() const;
  // Groups 0-2 parties, 3-4 religions, 5-10 ethnic groups; 0 otherwise.
  float GetRepresentativite(unsigned char etat, unsigned char groupe) const;
  // Kinds 0-1 economy, 2-3 environment, 4-5 society, 6-7 science.
  BOOL TestTraite(int type, int pays) const;

  // Sums over the states the player holds.
  double GetProductionTotJoueur() const;
  double GetProdResNatTotJoueur() const;
  double GetProdAgrTotJoueur() const;
  double GetProdInduTotJoueur() const;
  double GetProdEnerTotJoueur() const;
  double GetTaxesTotJoueur() const;
  double GetPolluTotJoueur() const;  // mean; 0 when no state is held
  double GetRechercheTotJoueur() const;
  double GetDefenseTotJoueur() const;
  double GetSalairesTotJoueur() const;
  double GetVillesTotJoueur() const;
  double GetSanteTotJoueur() const;
  double GetEducationTotJoueur() const;
  double GetCultureTotJoueur() const;
  double GetAdministrationTotJoueur() const;
  double GetInfrastructuresTotJoueur() const;
  double GetDemographieTotJoueur() const;
  double GetImportExportTotJoueur() const;
  double GetBudgetEtatTotJoueur() const;
  double GetDetteTotJoueur() const;

  double Population = 10000.0;  // world population at the last yearly step
};

extern CMonde* pMonde;
