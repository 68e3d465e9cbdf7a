// Numbers of the map's sprites, shared by the map view and the sample disc
// writer.
//
// Isometric sprites are numbered across the banks of the bank list, in
// bank order (the index tBankSpr); the view fills each parcel's four
// layers with these numbers.  A slot marked kAnime is animated: its low
// bits name one of the 48 animation records, whose frames are sprite
// numbers.  Flat sprites are the numbers of the flat bank ("Cpoints.hif").
#pragma once

#include <cstdint>

namespace iso {

constexpr int kTuileL = 124, kTuileH = 62;  // parcel tile (SprParc_L x SprParc_H)

constexpr int kSol = 0;          // 16 ground kinds (cell bits 3-6)
constexpr int kRoute = 16;       // 16 roads: + mask of road neighbours (above 8, below 4, left 2, right 1)
constexpr int kRivage = 32;      // 16 shores of coastal water: + mask of land neighbours (same bits)
constexpr int kMarqueur = 48;    // the selected parcel's outline
constexpr int kDecor = 56;       // (cell & 0x7f) + 56: ground kind x 8 variants (cell bits 0-2)
constexpr int kBanlieue = 184;   // settled parcels: + min(inhabitants / 250,000, 7) + science level x 4
constexpr int kVille = 200;      // cities: + min(inhabitants / 800,000, 7) + science level x 8
constexpr int kExplo = 232;      // one per exploitation series (28)
constexpr int kExploImages = 260;  // four frames per animated series
constexpr int kChantier = 300;     // four frames per site kind 1-7
constexpr int kNbSprites = 328;

constexpr int kNbSeries = 28;
constexpr int kNbAnimations = 48;
constexpr uint16_t kAnime = 0x800;
constexpr int kImagesExplo = 4, kImagesChantier = 4;

// Animated exploitation categories (oil, mines, power plants, new and
// marine energies, heavy industry, manufacturing, chemistry), in the order
// of their frames at kExploImages; -1 for a category drawn still.
int SerieAnimee(int serie);
constexpr int kNbSeriesAnimees = 10;

// Animation records: 0-9 the animated series, 10-15 the site kinds 1-6
// (great works use the construction frames); 16-47 unused.
constexpr int kAnimExplo = 0, kAnimChantier = 10;

}  // namespace iso

namespace plat {

// Sprites of the flat bank.
constexpr int kCapitalePays = 0;
constexpr int kExploGroupe = 3;   // + exploitation group (series) selected in the overlay
constexpr int kCapitaleEtat = 7;
constexpr int kVille = 10;
constexpr int kExploAncien = 29;  // code bit 3
constexpr int kEnergie = 30;      // group 22 in display mode 1
constexpr int kRecyclage = 31;    // group 24 in display mode 3
constexpr int kExploNeuve = 32;   // built less than 4 years ago
constexpr int kGisement = 33;     // a parcel whose exploration found a deposit (flag 0x10)
constexpr int kChantier = 34;
constexpr int kRenovation = 28;
constexpr int kTache = 35;        // the task marker
constexpr int kNbSprites = 40;

}  // namespace plat
