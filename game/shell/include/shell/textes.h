// The game's name tables for the panels (CP1252 texts).  The layout
// sources name their labels by these words, and GetTexte shows them; both
// read this one table.
#pragma once

#include <string_view>

// Interface words: the labels, headings and button texts of the panels
// (GetTexte code T_INTERFACE, index = position in the table).
extern const char* const ttInterface[];
extern const int NB_MOTS_INTERFACE;
// The index of a word, -1 when the table has none.
int ChercherMotInterface(std::string_view mot);
