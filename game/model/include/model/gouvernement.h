// CGouvernement: two ministers per state and the government's subjects;
// its monthly step also runs the computer's management of the states the
// player does not hold.
//
// Decisions: a hired first minister takes the first minister's kind (0),
// so that it is routed and scripted as one; the computer's management runs
// on the state's own day only, not again on its country's day.
#pragma once

#include <cstdint>

#include <compat/wintypes.h>

#include "model/acteur.h"
#include "model/perso.h"

struct SSujetGouve {
  UIdSujet Sujet;
  float Seuil;
  uint8_t PremierMois;  // 12: never
  uint8_t Priorite;
};
constexpr int NbSujetsGouve = 43;
extern const SSujetGouve SujetsGouve[NbSujetsGouve];

class CGouvernement : public CActeur {
 public:
  CGouvernement() = default;

  int SavePerso(HANDLE hFile) const;
  int LoadPerso(HANDLE hFile);
  void Naitre();
  void Assassiner(CPerso* perso);
  void Embauche(CPerso* perso, int etat);
  int RecevoirReponse(uint16_t numero, uint8_t liste);
  void RunMois(uint8_t acteur);

  CPerso Ministres[2][31];  // [0] first ministers, [1] second ministers
  int32_t tEtatMarque[31] = {};
};

extern CGouvernement* pGouvernement;
