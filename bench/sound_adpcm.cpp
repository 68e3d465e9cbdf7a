// APC codec speed: decoding and encoding one second of 22050 Hz stereo,
// beside the copy floor (a loop that only reads the codes and writes 16-bit
// samples) measured in the same run.  Decoding, which the music streamer
// does while the game runs, at most 4 x the floor (2.1 measured); encoding,
// which only mkdata does, at most 60 x (26).  Under clang the floor is
// vectorised to about half a cycle a frame while each channel's decoding is
// a chain of one table load a sample (4-5 cycles), so there the decoding's
// ratio stays near 10.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "vorn/adpcm.h"
#include "ratio.h"

namespace {

constexpr uint32_t kFrames = 22050;

const std::vector<int16_t>& pcm() {
  static std::vector<int16_t> p = [] {
    std::vector<int16_t> v;
    for (uint32_t i = 0; i < kFrames; ++i) {
      v.push_back(static_cast<int16_t>(9000 * std::sin(i * 0.07) + 4000 * std::sin(i * 0.31)));
      v.push_back(static_cast<int16_t>(9000 * std::cos(i * 0.05)));
    }
    return v;
  }();
  return p;
}

const std::vector<uint8_t>& apc() {
  static std::vector<uint8_t> a = [] {
    uint32_t bytes = static_cast<uint32_t>(pcm().size() * 2), size = 0;
    Adpcm_GetAdpcmSize(bytes, &size, 1);
    std::vector<uint8_t> out(size);
    Adpcm_Encode(pcm().data(), bytes, out.data(), size, 22050, 1);
    return out;
  }();
  return a;
}

void BM_CopyFloor(benchmark::State& state) {
  const auto& in = apc();
  std::vector<int16_t> out(kFrames * 2);
  for (auto _ : state) {
    const uint8_t* p = in.data() + kApcHeaderSize;
    int16_t* o = out.data();
    for (uint32_t i = 0; i < kFrames; ++i) {
      uint8_t b = p[i];
      *o++ = static_cast<int16_t>(b << 8);
      *o++ = static_cast<int16_t>(b << 12);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_CopyFloor);

void BM_Decode(benchmark::State& state) {
  const auto& in = apc();
  std::vector<int16_t> out(kFrames * 2);
  for (auto _ : state) {
    AdpcmStream s{};
    Adpcm_InitDecodeStream(in.data(), static_cast<uint32_t>(in.size()), &s);
    int16_t* o = out.data();
    uint32_t shortfall = 0;
    Adpcm_DecodeStream(&o, &s, kFrames, &shortfall);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_Decode);

// The streamer's way: blocks of 0x2000 code bytes.
void BM_DecodeBlocks(benchmark::State& state) {
  const auto& in = apc();
  std::vector<int16_t> out(kFrames * 2);
  for (auto _ : state) {
    AdpcmStream s{};
    Adpcm_InitDecodeStream(in.data(), static_cast<uint32_t>(in.size()), &s);
    int16_t* o = out.data();
    uint32_t shortfall = 0;
    for (uint32_t left = kFrames; left > 0;) {
      uint32_t n = left < 0x2000 ? left : 0x2000;
      Adpcm_DecodeStream_Music(&o, &s, n, &shortfall);
      left -= n;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_DecodeBlocks);

void BM_Encode(benchmark::State& state) {
  const auto& in = pcm();
  std::vector<uint8_t> out(apc().size());
  uint32_t bytes = static_cast<uint32_t>(in.size() * 2);
  for (auto _ : state) {
    Adpcm_Encode(in.data(), bytes, out.data(), static_cast<uint32_t>(out.size()), 22050, 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_Encode);

}  // namespace

KV_RATIO("BM_Decode", "BM_CopyFloor", kv::bench::Slower, 4.0);
KV_RATIO("BM_DecodeBlocks", "BM_CopyFloor", kv::bench::Slower, 4.0);
KV_RATIO("BM_Encode", "BM_CopyFloor", kv::bench::Slower, 60.0);
