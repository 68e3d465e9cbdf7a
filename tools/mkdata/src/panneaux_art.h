// Art of the panels' sprite banks: the panels' palette and what each
// sprite of each panel bank looks like (slider arrows and thumbs, tabs,
// information buttons, the globe, target lights, seals, switches, heads,
// invention and exploitation icons).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing_art.h"

namespace art::panneaux {

// RGBQUAD[256]: entries 0-31 the panels' colour set (shell/codes_liaison.h,
// CouleurPanneau), 32-63 the same lightened (the shading of gauge and slider
// tracks adds 32 to an index), 64-255 as the sample palette.
std::vector<uint8_t> Palette();
// RGB of an entry.
void Couleur(int index, uint8_t* r, uint8_t* g, uint8_t* b);

struct Banque {
  const char* file;  // name on the disc
  std::vector<Canvas> sprites;
  // Hot spots of the sprites that have one (from the top-left otherwise):
  // sprite number, x, y.
  std::vector<std::array<int, 3>> points = {};
};
// Every panel bank of the sample disc.
std::vector<Banque> Banques();

}  // namespace art::panneaux
