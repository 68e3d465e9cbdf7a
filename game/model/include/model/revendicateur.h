// CRevendicateur: five claimants per state, one for each party (0-2) and
// religion (3-4) of its population, who raise their groups' demands; and
// the party and religion whose demands apply least to an actor.
#pragma once

#include <cstdint>

#include <compat/wintypes.h>

#include "model/acteur.h"
#include "model/perso.h"

// An entry of the claimants' subject tables (a 40-byte record).
struct SSujetRep {
  UIdSujet Sujet;       // state subject of category 2
  float Seuil[5];       // threshold per claimant
  uint8_t Priorite[5];  // 0: the claimant never raises it
  uint16_t Flags1, Delai1;  // follow-up of a kept request
  uint16_t Flags2, Delai2;  // follow-up of a kept request raised again
};
constexpr int NbSujetsRep = 89;       // while the player holds a presidency
constexpr int NbSujetsRepStart = 48;  // otherwise
extern const SSujetRep SujetsRep[NbSujetsRep];
extern const SSujetRep SujetsRepStart[NbSujetsRepStart];

class CRevendicateur : public CActeur {
 public:
  CRevendicateur() = default;

  int SavePerso(HANDLE hFile) const;
  int LoadPerso(HANDLE hFile);
  void Naitre();
  void Assassiner(CPerso* perso);
  int RecevoirReponse(uint16_t numero, uint8_t liste);
  void RunMois(uint8_t acteur);
  int GetPolitique(int acteur);
  int GetReligion(int acteur);

  int32_t Occupe = 0;       // GetPolitique running
  CPerso Claimants[31][5];  // per state: parties 0-2, religions 3-4

 private:
  int MoinsConcerne(int acteur, int premier, int nombre);
};

extern CRevendicateur* pRevendicateur;
