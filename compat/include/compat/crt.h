// The original runtime's pseudo-random generator, one per process.
//
// state = state * 214013 + 2531011 (mod 2^32); result (state >> 16) & 0x7FFF.
// Every caller in the game and the library uses this one, never the C
// library's rand(), whose range (up to 2^31 - 1) would send the original
// arithmetic out of its tables.  Seed 1 gives 41, 18467, 6334.
#pragma once

#include <cstdint>

#define RT_RAND_MAX 0x7FFF

namespace compat {
int rt_rand();
void rt_srand(uint32_t seed);
}  // namespace compat
