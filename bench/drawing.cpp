// Drawing: full-surface clear and block copy, sprites (run-encoded with
// transparent pixels, isometric), a translucent full-surface stretch and a
// sprite stretch, each beside a memcpy of the same number of bytes in the
// same run, on a 1024 x 768 16-bit surface.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/bitmap.h"
#include "platform/raster.h"
#include "platform/sprites.h"

namespace {

constexpr int kW = 1024, kH = 768;

// Sprite art: a disc with a hole pattern, so that runs alternate between
// literal, repeated and transparent.
std::vector<uint8_t> Art(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int dx = 2 * x - w, dy = 2 * y - h;
      bool in = dx * dx + dy * dy < w * w;
      px[size_t(y) * w + x] = in ? uint8_t((x / 8 + y / 8) % 2 ? 7 : 1 + (x * y) % 200) : 0;
    }
  return px;
}

struct Bench {
  CBitmap surface{kW, kH, 0, FALSE, 16};
  std::vector<uint8_t> image;
  Bench() {
    auto px = Art(124, 62);
    image = sprites::BuildBankImage({sprites::EncodeRunSprite(124, 62, 0, 0, px.data()),
                                     sprites::EncodeIsoSprite(124, 62, 0, 0, px.data())});
    SBankSpr& s = surface.Slots[0];
    s.pImage = image.data();
    s.ImageSize = uint32_t(image.size());
    s.nSprites = 2;
    for (int i = 0; i < 256; ++i) s.Colors[i] = uint16_t(i * 129);
    surface.SelectBankSpr(0);
  }
};

// memcpy of `bytes` per iteration, the yardstick.
void Memcpy(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_Cls(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.surface.Cls(0x1234);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 2);
}
void BM_Cls_memcpy(benchmark::State& state) { Memcpy(state, size_t(kW) * kH * 2); }

// CopyBloc of the whole surface one row down (a scroll).
void BM_CopyBloc(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.surface.CopyBloc(0, 0, 0, 1, kW, kH - 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * (kH - 1) * 2);
}
void BM_CopyBloc_memcpy(benchmark::State& state) { Memcpy(state, size_t(kW) * (kH - 1) * 2); }

// 100 sprites of 124 x 62 per iteration.
void BM_SpriteRun(benchmark::State& state) {
  Bench b;
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) b.surface.AffSprite((i * 97) % (kW - 124), (i * 53) % (kH - 62), nullptr, 0, 0, 0);
  state.SetBytesProcessed(int64_t(state.iterations()) * 100 * 124 * 62 * 2);
}
void BM_SpriteIso(benchmark::State& state) {
  Bench b;
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) b.surface.AffSprite((i * 97) % (kW - 124), (i * 53) % (kH - 62), nullptr, 1, 0, 3);
  state.SetBytesProcessed(int64_t(state.iterations()) * 100 * 124 * 62 * 2);
}
void BM_Sprite_memcpy(benchmark::State& state) { Memcpy(state, size_t(100) * 124 * 62 * 2); }

// The sprite stretched translucent over the whole surface (a panel background).
void BM_Translucent(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.surface.ClsWithSpritetrans(nullptr, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 2);
}

// The sprite stretched over the whole surface.
void BM_Stretch(benchmark::State& state) {
  Bench b;
  RECT clip{0, 0, kW - 1, kH - 1};
  for (auto _ : state) {
    b.surface.AffSprite(0, 0, &clip, 0, 3.0f, 3.0f, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 372 * 186 * 2);
}
void BM_Stretch_memcpy(benchmark::State& state) { Memcpy(state, size_t(372) * 186 * 2); }

}  // namespace

BENCHMARK(BM_Cls);
BENCHMARK(BM_Cls_memcpy);
BENCHMARK(BM_CopyBloc);
BENCHMARK(BM_CopyBloc_memcpy);
BENCHMARK(BM_SpriteRun);
BENCHMARK(BM_SpriteIso);
BENCHMARK(BM_Sprite_memcpy);
BENCHMARK(BM_Translucent);
BENCHMARK(BM_Stretch);
BENCHMARK(BM_Stretch_memcpy);
