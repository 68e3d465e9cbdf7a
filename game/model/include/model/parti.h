// CParti: the 3 political parties (group numbers 0-2).  Saved block:
// 384 bytes (32 share rows of 3 floats).
#pragma once

#include "model/groupe.h"

constexpr int NB_PARTIS = 3;
constexpr int TAILLE_PARTI = 384;

class CParti : public CGroupe<NB_PARTIS> {
 public:
  CParti() = default;  // all shares 0; the start state sets them

  static const model::SDisposition kDisposition;  // fields: groupe_classes.cpp
  void ApresLecture() { CalcMonde(); }  // a read recomputes the world row
};

extern CParti* pParti;

// The parties' names (CP1252 texts): the panels and the result telexes.
extern const char* const ttParti[NB_PARTIS];
