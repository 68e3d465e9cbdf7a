// Panel layouts: the text sources under data/panneaux, compiled into the
// layout files (".bin") of the sample disc.
//
// A source is one panel:
//
//   # comment
//   panneau zoom2 fichier=zoom2.bin largeur=527 hauteur=40
//   page 0 "Barre de zoom"
//   fond couleur=COUL_FOND
//   sprite x=6 y=4 sprite=S_NIVEAU:1 action=gotozoom2:1
//   texte_centre rect=6,26,80,12 texte="Monde" police=3
//   repeter 7 dy=14
//     texte rect=10,30,120,12 texte=T_SECTEUR:{i}
//   fin
//
// One zone a line: its type, then key=value pairs and flag words.
// Coordinates are in the panel's design units.  A text button (`bouton`)
// gets a face box of its own under it, unless it moves with a series.  Values are literals
// (numbers, COUL_ colour names) or CODE:index with a binding code of the
// family the key takes (shell/codes_liaison.h); a quoted text is an
// interface word of ttInterface.  Inside `repeter n`, {i} is the repeat
// index (0..n-1) and numbers may be sums and products ("{i}*2+5"); each
// repeat moves the zones by dx, dy.  A source naming an unknown code, word,
// key or action is refused with its line.
#pragma once

#include <string>
#include <vector>

#include "shell/hypercontrol.h"

namespace mkdata::panneaux {

struct Panneau {
  std::string nom;
  std::string fichier;  // name on the disc
  int largeur = 0, hauteur = 0;
  std::vector<std::vector<HCONTROL>> pages;
};

// Compiles a source (UTF-8 or CP1252 text); false with "nom:line: why".
bool Compiler(const std::string& nom, const std::string& texte, Panneau* out, std::string* erreur);

struct Source {
  const char* nom;
  const char* texte;
};
// The sources of the sample disc, as built into mkdata.
const std::vector<Source>& Sources();
// Every source compiled; false with the first error.
bool ToutCompiler(std::vector<Panneau>* out, std::string* erreur);

}  // namespace mkdata::panneaux
