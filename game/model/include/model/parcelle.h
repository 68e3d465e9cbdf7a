// Parcel actions of the map's parcel window: urbanise, de-urbanise,
// explore, build, demolish, renovate, and launching or cancelling the
// prepared site.  They act on one state's land through ITerresEtat, which
// the state (CEtat) implements; every record is looked up again by its
// parcel number after each insert or delete.
#pragma once

#include <cstdint>

#include "model/terre.h"

class CMap;
class CTableLong;

struct ITerresEtat {
  virtual ~ITerresEtat() = default;
  virtual int NumEtat() = 0;
  virtual CTableLong& Parcelles() = 0;  // tParcelles (CParcel)
  virtual CTableLong& Consts() = 0;     // tConsts (CConst)
  virtual CTableLong& Chantiers() = 0;  // tChantiers (CChantier)
  // CEtat::InitChantierCour: cost and duration of ChantierCour by kind.
  virtual void InitChantierCour(uint16_t code, int age, int32_t parcelle) = 0;
  // CEtat::NewChantier: hires the site's workers and adds it to tChantiers.
  virtual void NewChantier(const CChantier& chantier) = 0;
  virtual const char* NomTypeExplo(int type) = 0;  // ttModeleExplo
};

// The actions' proposals: each prepares ChantierCour for the parcel.
void ProposerChantier(ITerresEtat& etat, int32_t parcelle, uint16_t code);
void Amenager(ITerresEtat& etat, int32_t parcelle);
void DesAmenager(ITerresEtat& etat, int32_t parcelle);
void Explorer(ITerresEtat& etat, int32_t parcelle);
void Demolir(ITerresEtat& etat, int32_t parcelle);
void Renover(ITerresEtat& etat, int32_t parcelle);
void Construire(ITerresEtat& etat, int32_t parcelle, int typeExplo);

// Starts ChantierCour on its parcel; 1.
int LancerChantier(ITerresEtat& etat, CMap* map);
// Cancels the site on a parcel; 0 when there is none.
int InverseChantier(ITerresEtat& etat, CMap* map, int32_t parcelle);
