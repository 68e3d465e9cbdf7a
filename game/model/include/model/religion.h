// CReligion: the 2 religions (group numbers 3-4).  Saved block: 256 bytes
// (32 share rows of 2 floats).
#pragma once

#include "model/groupe.h"

constexpr int NB_RELIGIONS = 2;
constexpr int TAILLE_RELIGION = 256;

class CReligion : public CGroupe<NB_RELIGIONS> {
 public:
  CReligion();  // every state 0.5, the world 0

  void Ecrire(compat::ByteWriter& w) const;
  bool Lire(compat::ByteReader& r);  // all or nothing; recomputes the world row
  static const model::SDisposition kDisposition;  // fields: groupe_classes.cpp
};

extern CReligion* pReligion;
