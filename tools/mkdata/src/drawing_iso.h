// The map's sprite art: the isometric banks of the bank list (ground
// kinds, shores, roads, relief and plants, settled parcels, cities with
// their lit windows, the 28 exploitation series and the building sites,
// some animated) and the flat map's bank "points.hif".  The sprite numbers
// are the map view's (shell/carte_sprites.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drawing_art.h"

namespace art::iso {

// The palette of the isometric banks: 16 ramps of 16 shades, dark to
// light (RGBQUAD[256]); index 0 is transparent.
std::vector<uint8_t> Palette();
std::vector<uint16_t> Palette555();
// The darker table of parcels of states the player does not hold (".P16").
std::vector<uint16_t> Palette555Sombre();

enum Rampe : int {
  kGris, kMer, kLagune, kSable, kHerbe, kForet, kColline, kRoche, kNeige, kMarais, kBrique, kBeton, kVerre, kFeu, kBois,
  kViolet,
};
uint8_t Teinte(int rampe, int nuance);  // nuance 0 (dark) .. 15 (light)

// One isometric sprite: its pixels and the hot spot (the top corner of
// the parcel's tile).
struct Sprite {
  Canvas c{1, 1};
  int hot_x = 0, hot_y = 0;
};
Sprite Dessiner(int numero);

// The banks of the bank list, in slot order: file name (without
// extension), first sprite number and count.  Each is followed by its
// ".P16" darker table (the view reads the one of slot 7).
struct Banque {
  std::string nom;
  int premier, nombre;
};
const std::vector<Banque>& Banques();

// The flat map's bank.
constexpr const char* kFichierPoints = "points.hif";
Sprite Point(int numero);
constexpr int kNbPoints = 40;

}  // namespace art::iso
