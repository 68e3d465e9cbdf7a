/*
 * Supplies a shared pseudo-random generator. Each call advances a linear congruential state
 * atomically and returns bits 16–30, giving values from 0 to 32767.
 */
#include "compat/crt.h"

#include <atomic>

namespace compat {
namespace {
std::atomic<uint32_t> g_state{1};
}

int rt_rand() {
  uint32_t s = g_state.load(std::memory_order_relaxed);
  uint32_t n;
  do {
    n = s * 214013u + 2531011u;
  } while (!g_state.compare_exchange_weak(s, n, std::memory_order_relaxed));
  return static_cast<int>((n >> 16) & 0x7FFF);
}

void rt_srand(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

}  // namespace compat
