// Interface words of the panels.  Indexes are stored in the layout files
// (GetTexte code T_INTERFACE): append new words at the end, never reorder.
#include <cstring>
#include <iterator>

#include "shell/textes.h"

const char* const ttInterface[] = {
    // 0-9: selection levels and themes
    "Monde", "Pays", "Etat", "Région", "Economie", "Environnement", "Société", "Sciences", "Retour",
    "Aucune",
};
const int NB_MOTS_INTERFACE = static_cast<int>(std::size(ttInterface));

int ChercherMotInterface(std::string_view mot) {
  for (int i = 0; i < NB_MOTS_INTERFACE; ++i)
    if (mot == ttInterface[i]) return i;
  return -1;
}
