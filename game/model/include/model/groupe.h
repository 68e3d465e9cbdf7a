// CGroupe: the shares of N population groups in each of the 31 states and
// in the world (row 31, the mean of the state rows).  The ethnic groups,
// religions and parties derive from it (ethnie.h, religion.h, parti.h).
// Group numbers across the three kinds: parties 0-2, religions 3-4, ethnic
// groups 5-10.
#pragma once

#include <cstddef>
#include <cstdint>

#include <compat/bytes.h>
#include <compat/wintypes.h>

namespace model {
struct SDisposition;
}

constexpr int NB_LIGNES_GROUPE = 32;  // states 0-30, then the world
constexpr int LIGNE_MONDE = 31;

template <int N>
class CGroupe {
 public:
  static constexpr int NB = N;

  // Moves the share of group g of a state by x, the other groups of the
  // row making up the difference so that the row keeps summing to 1.
  void EvolutionGroupe(int etat, float x, int g);
  // A state's share (actor 0-30) or the plain mean over a country's states
  // (actor 31-35); 0 for any other actor or group.
  float GetRepresentativite(unsigned char acteur, unsigned char groupe) const;
  // Not called by the game: a country's leading and smallest group, for a
  // page or an adviser that would name them.
  int GetMajorite(int pays) const;  // largest sum over the country's states
  int GetMinorite(int pays) const;  // smallest sum
  void CalcMonde();
  void RunAn() { CalcMonde(); }  // not called by the game: EvolutionGroupe and a load recompute the world row

  float tPart[NB_LIGNES_GROUPE][N] = {};
};

extern template class CGroupe<2>;
extern template class CGroupe<3>;
extern template class CGroupe<6>;
