// Throughput of the LZ packer and unpacker and of the LHA -lh5- coder,
// each beside zlib's deflate at level 1 and inflate on the same input, in
// the same run: a saved game of the sample world, the sample disc's 8-bit
// splash picture and 16-bit atlas picture, its world map, French text and
// binary records.
//
// The unpacker keeps its goal (at least zlib's inflate; 1.2-5.9 x
// measured).  The packer has none, and its time and its packed size over
// the input's ("ratio") are records: its stream is fixed byte for byte (the
// longest match at every position, the nearest of equal ones, every
// position linked into the chains), so it cannot look at a few candidates
// as deflate does; no program a player runs packs; and no exact search
// tried beside today's was faster.  It packs at 0.4-1.2 x deflate level 1.
// The LHA coder expands at least 0.25 x inflate (0.3-1.2 measured) and
// packs at least 0.1 x deflate level 1 (0.15-0.55).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <compat/winbase.h>

#include "drawing_art.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "ratio.h"
#include "vorn/gl.h"
#include "world_map.h"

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

std::vector<uint8_t> saved_game() {
  CreerPartieExemple();
  auto path = std::filesystem::temp_directory_path() /
              ("kv-bench-pack-" + std::to_string(GetCurrentProcessId()) + ".sav");
  SaveGame(path.string().c_str());
  DetruireModele();
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return out;
}

std::vector<uint8_t> picture8() { return art::SplashPicture(800, 600).pixels; }

std::vector<uint8_t> picture16() {
  auto p = art::AtlasPicture(false);
  std::vector<uint8_t> out(p.pixels.size() * 2);
  for (size_t i = 0; i < p.pixels.size(); ++i) {
    out[2 * i] = static_cast<uint8_t>(p.pixels[i]);
    out[2 * i + 1] = static_cast<uint8_t>(p.pixels[i] >> 8);
  }
  return out;
}

std::vector<uint8_t> world_map() {
  auto c = mkdata::monde::Generer(false);
  std::vector<uint8_t> out(c.cellules.size() * 2);
  for (size_t i = 0; i < c.cellules.size(); ++i) {
    out[2 * i] = static_cast<uint8_t>(c.cellules[i]);
    out[2 * i + 1] = static_cast<uint8_t>(c.cellules[i] >> 8);
  }
  return out;
}

// Argument of every benchmark: which input.
enum Input { kSave, kPicture8, kPicture16, kMap, kText, kBinary, kInputs };

const std::vector<uint8_t>& input(int which) {
  static const std::vector<uint8_t> all[kInputs] = {saved_game(), picture8(), picture16(),
                                                    world_map(),  text_like(), binary_like()};
  return all[which];
}

void report(benchmark::State& st, size_t in_bytes) {
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * in_bytes));
}

void LzPack(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> dst(src.size() + 4);
  PackedFileHeader h;
  DWORD n = 0;
  for (auto _ : st)
    benchmark::DoNotOptimize(n = GL_PackLZW(&h, src.data(), dst.data(), static_cast<DWORD>(src.size())));
  report(st, src.size());
  st.counters["ratio"] = static_cast<double>(n) / static_cast<double>(src.size());
}

void LzUnpack(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> packed(src.size() + 4), out(src.size());
  PackedFileHeader h;
  DWORD n = GL_PackLZW(&h, src.data(), packed.data(), static_cast<DWORD>(src.size()));
  if (n == 0) st.SkipWithError("stored, not packed");
  for (auto _ : st)
    benchmark::DoNotOptimize(
        GL_UnpackLZWSafe(packed.data(), n, out.data(), static_cast<DWORD>(src.size())));
  report(st, src.size());
}

void LhaCompress(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> out;
  for (auto _ : st) {
    out.clear();
    vorn::lha::encode(src.data(), src.size(), &out, src.size());
  }
  report(st, src.size());
}

void LhaExpand(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> packed;
  vorn::lha::encode(src.data(), src.size(), &packed, src.size());
  std::vector<uint8_t> out(src.size());
  for (auto _ : st) {
    size_t at = 0;
    vorn::lha::decode(packed.data(), packed.size(), src.size(), 13, [&](const uint8_t* p, size_t n) {
      std::copy(p, p + n, out.begin() + static_cast<long>(at));
      at += n;
      return true;
    });
  }
  report(st, src.size());
}

void ZlibDeflate1(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> out(compressBound(src.size()));
  uLongf n = 0;
  for (auto _ : st) {
    n = out.size();
    compress2(out.data(), &n, src.data(), src.size(), 1);
  }
  report(st, src.size());
}

void ZlibInflate(benchmark::State& st) {
  auto& src = input(static_cast<int>(st.range(0)));
  std::vector<uint8_t> packed(compressBound(src.size())), out(src.size());
  uLongf n = packed.size();
  compress2(packed.data(), &n, src.data(), src.size(), 1);
  for (auto _ : st) {
    uLongf m = src.size();
    uncompress(out.data(), &m, packed.data(), n);
  }
  report(st, src.size());
}

}  // namespace

#define KV_INPUTS DenseRange(0, kInputs - 1)->Unit(benchmark::kMillisecond)
BENCHMARK(LzPack)->KV_INPUTS;
BENCHMARK(LzUnpack)->KV_INPUTS;
BENCHMARK(LhaCompress)->KV_INPUTS;
BENCHMARK(LhaExpand)->KV_INPUTS;
BENCHMARK(ZlibDeflate1)->KV_INPUTS;
BENCHMARK(ZlibInflate)->KV_INPUTS;

using kv::bench::Faster;
#define KV_LZ_RATIOS(n)                                             \
  KV_RATIO("LzUnpack/" #n, "ZlibInflate/" #n, Faster, 1.0);         \
  KV_RATIO("LhaExpand/" #n, "ZlibInflate/" #n, Faster, 0.25);       \
  KV_RATIO("LhaCompress/" #n, "ZlibDeflate1/" #n, Faster, 0.1);     \
  KV_RECORD("LzPack/" #n, "");                                      \
  KV_RECORD("LzPack/" #n, "ratio")
KV_LZ_RATIOS(0);
KV_LZ_RATIOS(1);
KV_LZ_RATIOS(2);
KV_LZ_RATIOS(3);
KV_LZ_RATIOS(4);
KV_LZ_RATIOS(5);
