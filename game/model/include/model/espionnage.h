// CEspionnage: the espionage service.  The head of espionage of each
// country raises its subjects, and up to three secret operations a country
// run from its answers: steal a patent, act on a relation, assassinate.
//
// Operation 2's victim: the dialogue's value (_vava offset 17) chooses,
// in the target country (_vava offset 11), 0 its president, 1 its head of
// espionage, 2 the first minister of its capital state; other values
// name nobody.  The record keeps the person's handle.
#pragma once

#include <cstdint>

#include <compat/wintypes.h>

#include "model/acteur.h"
#include "model/perso.h"

struct SOperation {
  int32_t Statut = 0;    // 0 none, 1 under way, 2 finished
  int32_t Echeance = 0;  // day count
  int32_t Cible = 0;     // target country (or research object for a patent)
  int32_t Valeur = 0;
  uint32_t Perso = 0;    // handle of the person to kill (operation 2)
};

struct SSujetEspion {
  UIdSujet Sujet;
  float Seuil;
  uint8_t Priorite;
};
constexpr int NbSujetsEspion = 25;
extern const SSujetEspion SujetsEspion[NbSujetsEspion];

class CEspionnage : public CActeur {
 public:
  CEspionnage() = default;

  int SavePerso(HANDLE hFile) const;
  int LoadPerso(HANDLE hFile);
  void Naitre();
  void Assassiner(CPerso* perso);
  void AnalyserPerso(CPerso*) {}
  int RecevoirReponse(uint16_t numero, uint8_t pays);
  void RunMois(uint8_t acteur);
  // Empties the lists and stops every operation (a new or loaded game).
  void Vider();

  CPerso Chefs[5];
  SOperation Operations[5][3];

 private:
  void Lancer(int pays, int j, int cible, int valeur, uint32_t perso = 0);
  void Paix(int pays, int autre, int etatsDe);
};

extern CEspionnage* pEspionnage;
