// The research object's part in the death of a state's head of research.
#include "model/perso.h"
#include "model/recherche.h"

void CRecherche::Assassiner(CPerso* perso) {
  if (perso) perso->Score = 10;
}
