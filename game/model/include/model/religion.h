// CReligion: the 2 religions (group numbers 3-4).  Saved block: 256 bytes
// (32 share rows of 2 floats).
#pragma once

#include "model/groupe.h"

constexpr int NB_RELIGIONS = 2;
constexpr int TAILLE_RELIGION = 256;

class CReligion : public CGroupe<NB_RELIGIONS> {
 public:
  CReligion();  // every state 0.5, the world 0

  static const model::SDisposition kDisposition;  // fields: groupe_classes.cpp
  void ApresLecture() { CalcMonde(); }  // a read recomputes the world row
};

extern CReligion* pReligion;
