// CEthnie: the 6 ethnic groups (group numbers 5-10), with their need and
// wish coefficients per good.  Saved block: 1,296 bytes (32 share rows,
// 11 need rows, 11 wish rows, 6 floats each).
#pragma once

#include "model/groupe.h"

constexpr int NB_ETHNIES = 6;
constexpr int NB_BIENS = 11;
constexpr int TAILLE_ETHNIE = 1296;

class CEthnie : public CGroupe<NB_ETHNIES> {
 public:
  CEthnie();  // every state 1/6, the world 0; coefficients from the start state

  float GetCoefBesoin(int etat, int bien) const;  // sum of share x need coefficient
  float GetEnvie(int etat, int bien) const;       // sum of share x wish coefficient

  static const model::SDisposition kDisposition;  // fields: groupe_classes.cpp
  void ApresLecture() { CalcMonde(); }  // a read recomputes the world row

  float tBesoin[NB_BIENS][NB_ETHNIES] = {};
  float tEnvie[NB_BIENS][NB_ETHNIES] = {};
};

extern CEthnie* pEthnie;
