// CTableLong: lookups through the cursor, binary searches and inserts, on
// tables the size of a state's land tables and larger.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "compat/crt.h"
#include "platform/tablelong.h"

namespace {

// A table of n records of 4 longs with the keys 0, 2, 4, ...
void Fill(CTableLong& t, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    int32_t r[4] = {2 * k, k, 0, 0};
    t.AddItem(r);
  }
}

// Ascending keys read in turn: every lookup is a cursor hit.
void BM_CursorHits(benchmark::State& state) {
  auto n = static_cast<int32_t>(state.range(0));
  CTableLong t(4, n, 16);
  Fill(t, n);
  int32_t key = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.GetItem(key, 3));
    key = key + 2 < 2 * n ? key + 2 : 0;
  }
}
BENCHMARK(BM_CursorHits)->Arg(100)->Arg(10000);

// Keys in random order: every lookup is a binary search.
void BM_BinarySearch(benchmark::State& state) {
  auto n = static_cast<int32_t>(state.range(0));
  CTableLong t(4, n, 16);
  Fill(t, n);
  compat::rt_srand(1);
  std::vector<int32_t> keys(4096);
  for (auto& k : keys) k = 2 * ((compat::rt_rand() << 15 | compat::rt_rand()) % n);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.GetItem(keys[i], 1));
    i = (i + 1) & 4095;
  }
}
BENCHMARK(BM_BinarySearch)->Arg(100)->Arg(10000);

// Building a table of n records from keys in random order.
void BM_Insert(benchmark::State& state) {
  auto n = static_cast<int32_t>(state.range(0));
  compat::rt_srand(7);
  std::vector<int32_t> keys(static_cast<size_t>(n));
  for (auto& k : keys) k = compat::rt_rand() << 15 | compat::rt_rand();
  for (auto _ : state) {
    CTableLong t(4, 0, 50);
    for (int32_t k : keys) {
      int32_t r[4] = {k, 0, 0, 0};
      benchmark::DoNotOptimize(t.AddItem(r));
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Insert)->Arg(100)->Arg(10000);

}  // namespace
