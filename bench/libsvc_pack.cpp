// Throughput of the LZ packer and unpacker and of the LHA -lh5- coder on
// the same 1 MB inputs (text-like and binary-like), each beside zlib's
// deflate and inflate at level 1.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "vorn/gl.h"

namespace {

constexpr size_t kSize = 1 << 20;

std::vector<uint8_t> text_like() {
  static const char* words[] = {"le ",    "pays ",    "de ",  "Kalvenor ", "gouvernement ",
                                "la ",    "récolte ", "est ", "bonne ",    "cette ",
                                "année ", "\r\n",     "les ", "impôts ",   "montent "};
  std::vector<uint8_t> out;
  uint32_t s = 1;
  while (out.size() < kSize) {
    s = s * 214013 + 2531011;
    for (const char* w = words[(s >> 16) % 15]; *w && out.size() < kSize; ++w)
      out.push_back(static_cast<uint8_t>(*w));
  }
  return out;
}

std::vector<uint8_t> binary_like() {
  std::vector<uint8_t> out;
  uint64_t s = 88172645463325252ull;
  while (out.size() < kSize) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    uint32_t v = static_cast<uint32_t>(out.size() / 64);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
    out.push_back(static_cast<uint8_t>(s & 15));
    for (uint64_t k = 0; k < ((s >> 8) & 7); ++k) out.push_back(0);
    out.push_back(static_cast<uint8_t>(s >> 16));
  }
  out.resize(kSize);
  return out;
}

const std::vector<uint8_t>& input(int which) {
  static const std::vector<uint8_t> text = text_like(), binary = binary_like();
  return which == 0 ? text : binary;
}

void report(benchmark::State& st, size_t in_bytes, size_t packed) {
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * in_bytes));
  st.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(in_bytes);
}

void LzPack(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> dst(src.size() + 4);
  PackedFileHeader h;
  DWORD n = 0;
  for (auto _ : st) benchmark::DoNotOptimize(n = GL_PackLZW(&h, src.data(), dst.data(), kSize));
  report(st, kSize, n);
}

void LzUnpack(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> packed(src.size() + 4), out(src.size());
  PackedFileHeader h;
  DWORD n = GL_PackLZW(&h, src.data(), packed.data(), kSize);
  for (auto _ : st) benchmark::DoNotOptimize(GL_UnpackLZWSafe(packed.data(), n, out.data(), kSize));
  report(st, kSize, n);
}

void LhaCompress(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> out;
  for (auto _ : st) {
    out.clear();
    vorn::lha::encode(src.data(), src.size(), &out, src.size());
  }
  report(st, kSize, out.size());
}

void LhaExpand(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> packed;
  vorn::lha::encode(src.data(), src.size(), &packed, src.size());
  std::vector<uint8_t> out(kSize);
  for (auto _ : st) {
    size_t at = 0;
    vorn::lha::decode(packed.data(), packed.size(), kSize, 13, [&](const uint8_t* p, size_t n) {
      std::copy(p, p + n, out.begin() + static_cast<long>(at));
      at += n;
      return true;
    });
  }
  report(st, kSize, packed.size());
}

void ZlibDeflate1(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> out(compressBound(kSize));
  uLongf n = 0;
  for (auto _ : st) {
    n = out.size();
    compress2(out.data(), &n, src.data(), kSize, 1);
  }
  report(st, kSize, n);
}

void ZlibInflate(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> packed(compressBound(kSize)), out(kSize);
  uLongf n = packed.size();
  compress2(packed.data(), &n, src.data(), kSize, 1);
  for (auto _ : st) {
    uLongf m = kSize;
    uncompress(out.data(), &m, packed.data(), n);
  }
  report(st, kSize, n);
}

}  // namespace

// Argument 0: text-like input, 1: binary-like input.
BENCHMARK(LzPack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LzUnpack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LhaCompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LhaExpand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibDeflate1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
