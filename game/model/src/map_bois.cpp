// CMap::CompterBois: the wood a state's land could give.
//
// The wood figure of a ground kind comes from the exploitation types of the
// state's country: the highest base output a month among the types that
// make wood (product 3) and whose rule word allows that ground kind (the
// coast and deposit conditions are left aside).  The count adds the figure
// of every parcel of the state.
#include <algorithm>

#include "model/economie_types.h"
#include "model/etat_terres.h"
#include "model/map.h"
#include "model/monde.h"
#include "model/monde_tables.h"

namespace {
constexpr int PRODUIT_BOIS = 3;
}

double CMap::CompterBois(int etat) const {
  if (!pGeo || etat < 0 || etat >= NB_ETATS) return 0;
  const int pays = GetPaysEtat(static_cast<unsigned char>(etat));
  double bois[NB_TERRAINS] = {};
  for (int t = 0; t < NB_TYPES_EXPLO; ++t) {
    SModeleExplo m;
    if (!ModelMonde().ModeleExplo(pays, t, m) || m.Produit() != PRODUIT_BOIS) continue;
    for (int g = 0; g < NB_TERRAINS; ++g)
      if (m.Regles & (1u << g)) bois[g] = std::max(bois[g], static_cast<double>(m.Production));
  }
  double total = 0;
  for (int32_t p = 0; p < MAP_CELLULES; ++p)
    if (EtatCellule(pGeo[p]) == etat) total += bois[SolCellule(pGeo[p])];
  return total;
}
