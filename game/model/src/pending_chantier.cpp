// Land-management globals of the saved game, until the land code defines
// them (its definitions replace these).
#include <cstdint>

__attribute__((weak)) int32_t SousTraitanceOn = 0;
__attribute__((weak)) int32_t LastExploSelect = 0;
