// The sample world's 31 states on the sample map: population, cities,
// parcels and exploitations, built by the model's sample code and checked
// here (every land record on its own state's land, group shares and laws
// in range).  Nothing is written yet: the start state "Cinit.dat" saves
// them once every block of the saved game exists.
#include <cmath>
#include <cstdio>

#include "mkdata/mkdata.h"
#include "model/etat.h"
#include "model/etat_exemple.h"
#include "model/map.h"
#include "platform/tablelong.h"
#include "world_map.h"

static bool SurSonTerrain(const std::vector<uint16_t>& grille, CTableLong* t, int etat) {
  for (int32_t i = 0; i < t->GetCount(); ++i) {
    int32_t p = t->GetRecord(i)[0];
    if (p < 0 || p >= MAP_CELLULES || EtatCellule(grille[p]) != etat || EauCellule(grille[p])) return false;
  }
  return true;
}

static mkdata::Step etats("30-states", [](const mkdata::Context& c) {
  const auto carte = mkdata::monde::Generer(false);
  CreerPaysExemple();
  CreerEtatsExemple(carte.cellules.data());
  double habitants = 0;
  int villes = 0, parcelles = 0, explos = 0;
  bool ok = true;
  for (int s = 0; s < NB_ETATS && ok; ++s) {
    CEtat* e = ptEtat[s];
    ok = e && SurSonTerrain(carte.cellules, e->Villes(), s) &&
         SurSonTerrain(carte.cellules, e->ParcellesT(), s) &&
         SurSonTerrain(carte.cellules, e->Exploitations(), s);
    if (!ok) {
      std::fprintf(stderr, "mkdata: l'état %d a des terres hors de son territoire\n", s);
      break;
    }
    for (int debut : {0, 3, 5}) {
      float somme = 0;
      for (int g = debut; g < (debut == 0 ? 3 : debut == 3 ? 5 : 11); ++g)
        somme += RepresentativiteExemple(g, s);
      ok = ok && std::fabs(somme - 1.0f) < 1e-5f;
    }
    habitants += e->Gens()->NbPersTot;
    villes += e->Villes()->GetCount();
    parcelles += e->ParcellesT()->GetCount();
    explos += e->Exploitations()->GetCount();
  }
  for (int l = 0; l < NB_LOIS && ok; ++l)
    ok = LoiExemple(l).Valeur >= LoiExemple(l).Min && LoiExemple(l).Valeur <= LoiExemple(l).Max;
  DetruireEtatsExemple();
  DetruirePaysExemple();
  if (ok && c.files)
    std::printf("  31 states: %.2f billion people, %d cities, %d parcels, %d exploitations\n",
                habitants / 1e9, villes, parcelles, explos);
  return ok;
});
