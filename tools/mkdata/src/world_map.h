// The sample world's geography, shared by the map files and the start
// state: 31 states in 5 countries on five continents of the 720 x 360 grid.
#pragma once

#include <cstdint>
#include <vector>

namespace mkdata::monde {

// Ground kinds of the sample map (cell bits 3-6), the model's terrain
// table: 0-2 are water (2 the coastal water along the shores).
enum Sol : uint8_t {
  OCEAN = 0, LAGUNE = 1, LAC = 2,
  MARECAGES = 3, DUNES = 4, DESERT = 5, STEPPE = 6, PRAIRIE = 7, PLAINE = 8, BOCAGE = 9,
  COLLINES = 10, FORET = 11, FORET_DENSE = 12, PLATEAU = 13, MONTAGNE = 14, GLACIER = 15,
};

// Cells: state in bits 8-13 (0x3F at sea), ground kind in bits 3-6, a
// road in bit 7, a drawing variant in bits 0-2.  The second layer is 1 on
// parcels that carry relief or plants in the isometric view (mountains,
// trees, dunes, reeds, waves), 0 elsewhere.
struct Carte {
  std::vector<uint16_t> cellules;  // 259,200 cells
  std::vector<uint8_t> couche2;    // 259,200 bytes
  std::vector<uint8_t> relief;     // 0 at sea, 1-255 the height of land (for the atlas picture)
};

// Unflooded (inonde = false) and flooded map of the sample world.
Carte Generer(bool inonde);

// The sample deposit table of the start state (218 records).
struct Nappe {
  uint32_t type, premiere, derniere;
  double quantite;
};
std::vector<Nappe> Nappes();

}  // namespace mkdata::monde
