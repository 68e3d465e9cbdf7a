// CTableLong: lookups through the cursor, binary searches and inserts, on
// tables the size of a state's land tables and larger; beside each the same
// work on a plain sorted vector of the same records (an indexed read, a
// std::lower_bound, an insert at it).  Every lookup on both sides reads a
// field of the record it found and adds it to a sum that is kept (an
// address taken and never read cost the indexed read nothing).  A cursor
// hit costs at most 2 x an indexed read (1.1-1.2 measured), a search at
// most 1.5 x the plain one (1.1-1.3), an insert 2 x (1.0-1.65).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "compat/crt.h"
#include "platform/tablelong.h"
#include "ratio.h"

namespace {

// A table of n records of 4 longs with the keys 0, 2, 4, ...
void Fill(CTableLong& t, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    int32_t r[4] = {2 * k, k, 0, 0};
    t.AddItem(r);
  }
}

using Record = std::array<int32_t, 4>;

// The same records in a plain vector.
std::vector<Record> Plain(int32_t n) {
  std::vector<Record> v;
  for (int32_t k = 0; k < n; ++k) v.push_back({2 * k, k, 0, 0});
  return v;
}

bool Before(const Record& r, int32_t key) { return r[0] < key; }

const Record* Find(const std::vector<Record>& v, int32_t key) {
  auto it = std::lower_bound(v.begin(), v.end(), key, Before);
  return it != v.end() && (*it)[0] == key ? &*it : nullptr;
}

// Keys of a table of n records, in random order: 2^20 of them, more than a
// branch predictor learns (over a loop of 4096 it learnt the order, and the
// plain search's branches cost nothing).
constexpr size_t kNbCles = size_t{1} << 20;
std::vector<int32_t> LookupKeys(int32_t n) {
  compat::rt_srand(1);
  std::vector<int32_t> keys(kNbCles);
  for (auto& k : keys) k = 2 * ((compat::rt_rand() << 15 | compat::rt_rand()) % n);
  return keys;
}

// n keys in random order to insert.
std::vector<int32_t> InsertKeys(int32_t n) {
  compat::rt_srand(7);
  std::vector<int32_t> keys(static_cast<size_t>(n));
  for (auto& k : keys) k = compat::rt_rand() << 15 | compat::rt_rand();
  return keys;
}

// The second field of a record found (0 when none), for the sums.
int32_t Champ(const int32_t* record) { return record ? record[1] : 0; }

// Ascending keys read in turn: every lookup is a cursor hit.
void BM_CursorHits(benchmark::State& state) {
  auto n = static_cast<int32_t>(state.range(0));
  CTableLong t(4, n, 16);
  Fill(t, n);
  int32_t key = 0, sum = 0;
  for (auto _ : state) {
    sum += Champ(t.GetItem(key, 3));
    key = key + 2 < 2 * n ? key + 2 : 0;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CursorHits)->Arg(100)->Arg(10000);

void BM_IndexedReads(benchmark::State& state) {
  auto n = static_cast<int32_t>(state.range(0));
  const std::vector<Record> v = Plain(n);
  int32_t key = 0, sum = 0;
  for (auto _ : state) {
    const Record* r = &v[static_cast<size_t>(key / 2)];
    benchmark::DoNotOptimize(r);  // the index is not folded into the loop
    sum += Champ(r->data());
    key = key + 2 < 2 * n ? key + 2 : 0;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_IndexedReads)->Arg(100)->Arg(10000);

// Keys in random order: every lookup is a binary search.
void BM_BinarySearch(benchmark::State& state) {
  auto n = static_cast<int32_t>(state.range(0));
  CTableLong t(4, n, 16);
  Fill(t, n);
  const std::vector<int32_t> keys = LookupKeys(n);
  size_t i = 0;
  int32_t sum = 0;
  for (auto _ : state) {
    sum += Champ(t.GetItem(keys[i], 1));
    i = (i + 1) & (kNbCles - 1);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_BinarySearch)->Arg(100)->Arg(10000);

void BM_LowerBound(benchmark::State& state) {
  auto n = static_cast<int32_t>(state.range(0));
  const std::vector<Record> v = Plain(n);
  const std::vector<int32_t> keys = LookupKeys(n);
  size_t i = 0;
  int32_t sum = 0;
  for (auto _ : state) {
    const Record* r = Find(v, keys[i]);
    sum += Champ(r ? r->data() : nullptr);
    i = (i + 1) & (kNbCles - 1);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_LowerBound)->Arg(100)->Arg(10000);

// Building a table of n records from keys in random order.
void BM_Insert(benchmark::State& state) {
  auto n = static_cast<int32_t>(state.range(0));
  const std::vector<int32_t> keys = InsertKeys(n);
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

void BM_SortedInsert(benchmark::State& state) {
  auto n = static_cast<int32_t>(state.range(0));
  const std::vector<int32_t> keys = InsertKeys(n);
  for (auto _ : state) {
    std::vector<Record> v;
    v.reserve(50);
    for (int32_t k : keys) {
      // newest first among equal keys, as the table keeps them
      auto at = std::lower_bound(v.begin(), v.end(), k, Before);
      benchmark::DoNotOptimize(&*v.insert(at, Record{k, 0, 0, 0}));
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortedInsert)->Arg(100)->Arg(10000);

#define TABLE_GOALS(n)                                                          \
  KV_RATIO("BM_CursorHits/" #n, "BM_IndexedReads/" #n, kv::bench::Slower, 2.0); \
  KV_RATIO("BM_BinarySearch/" #n, "BM_LowerBound/" #n, kv::bench::Slower, 1.5); \
  KV_RATIO("BM_Insert/" #n, "BM_SortedInsert/" #n, kv::bench::Slower, 2.0)
TABLE_GOALS(100);
TABLE_GOALS(10000);

}  // namespace
