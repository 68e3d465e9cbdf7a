// Drawing on 16-bit surfaces, each beside the least the same bytes ask in
// the same run: full-surface clears beside a memset of the surface's bytes
// (both only write), one-row scroll copies beside a memmove of the same
// rows one row down in one buffer (both read and write the same
// overlapping bytes), at 640 x 480 and 1024 x 768; the sample disc's
// run-encoded and isometric sprites beside a memcpy of their boxes, row by
// row (the floor of drawing a box); a translucent full-surface stretch and
// a sprite stretch beside a memcpy of what they cover.  Goals: the clear
// and the scroll at least 0.6 x their peers (0.8-1.1 measured), the
// run-encoded sprites 0.3 x (0.4-0.8), the isometric ones 0.15 x
// (0.2-0.35), the translucent stretch and the sprite stretch, which read
// and blend or scale every pixel, 0.01 x (0.026-0.04).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <compat/bytes.h>

#include "drawing_art.h"
#include "drawing_iso.h"
#include "platform/bitmap.h"
#include "platform/raster.h"
#include "platform/sprites.h"
#include "ratio.h"

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{640, 480}, {1024, 768}};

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
  Size s = kSizes[state.range(0)];
  CBitmap surface(uint32_t(s.w), uint32_t(s.h), 0, FALSE, 16);
  for (auto _ : state) {
    surface.Cls(0x1234);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * s.w * s.h * 2);
}
void BM_Cls_memset(benchmark::State& state) {
  Size s = kSizes[state.range(0)];
  const size_t bytes = size_t(s.w) * s.h * 2;
  std::vector<uint8_t> a(bytes);
  for (auto _ : state) {
    std::memset(a.data(), 0x34, bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// CopyBloc of the whole surface one row down (a scroll of the map).
void BM_ScrollRow(benchmark::State& state) {
  Size s = kSizes[state.range(0)];
  CBitmap surface(uint32_t(s.w), uint32_t(s.h), 0, FALSE, 16);
  surface.Cls(0x1234);
  for (auto _ : state) {
    surface.CopyBloc(0, 0, 0, 1, s.w, s.h - 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * s.w * (s.h - 1) * 2);
}
void BM_ScrollRow_memmove(benchmark::State& state) {
  Size s = kSizes[state.range(0)];
  const size_t row = size_t(s.w) * 2, bytes = row * (s.h - 1);
  std::vector<uint8_t> a(row * s.h, 0x34);
  for (auto _ : state) {
    std::memmove(a.data() + row, a.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// The sample disc's sprites of one encoding in one bank, drawn side by side
// over a 1024 x 768 surface.
struct SampleSprites {
  CBitmap surface{1024, 768, 0, FALSE, 16};
  std::vector<uint8_t> image;
  struct Place {
    int index, x, y, w, h;
  };
  std::vector<Place> places;
  int64_t box_bytes = 0;

  explicit SampleSprites(bool iso) {
    std::vector<std::vector<uint8_t>> sprites;
    std::vector<Size> sizes;
    if (iso) {
      // The map's first isometric bank: ground kinds and roads.
      const art::iso::Banque& banque = art::iso::Banques()[0];
      for (int i = banque.premier; i < banque.premier + banque.nombre; ++i) {
        const art::iso::Sprite s = art::iso::Dessiner(i);
        sprites.push_back(sprites::EncodeIsoSprite(s.c.w, s.c.h, s.hot_x, s.hot_y, s.c.px.data()));
        sizes.push_back({s.c.w, s.c.h});
      }
    } else {
      for (const art::BankSpec& b : art::FixedBanks())
        for (int i = 0; i < b.count; ++i) {
          sprites.push_back(art::SpriteBytes(b.kind, i, b.w, b.h));
          sizes.push_back({b.w, b.h});
        }
    }
    image = sprites::BuildBankImage(sprites);
    SBankSpr& slot = surface.Slots[0];
    slot.pImage = image.data();
    slot.ImageSize = uint32_t(image.size());
    slot.nSprites = int32_t(sprites.size());
    auto pal = iso ? art::iso::Palette555() : art::Palette555();
    for (int i = 0; i < 256; ++i) slot.Colors[i] = pal[size_t(i)];
    surface.SelectBankSpr(0);
    // Rows of sprites, left to right, top to bottom, each hot spot placed so
    // that the whole box is on the surface.
    int x = 0, y = 0, row_h = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
      Size s = sizes[i];
      if (x + s.w > 1024) x = 0, y += row_h, row_h = 0;
      if (y + s.h > 768) y = 0;
      places.push_back({int(i), x, y, s.w, s.h});
      box_bytes += int64_t(s.w) * s.h * 2;
      x += s.w;
      row_h = std::max(row_h, s.h);
    }
    // Hot spots: draw each sprite so that its box starts at its place.
    for (Place& p : places) {
      sprites::Header h;
      uint32_t off = compat::load_le32(image.data() + 4 * p.index);
      sprites::ReadHeader({image.data() + off, image.size() - off}, &h);
      p.x += h.hot_x;
      p.y += h.hot_y;
    }
  }
};

void Sprites(benchmark::State& state, bool iso) {
  SampleSprites b(iso);
  for (auto _ : state) {
    for (const auto& p : b.places) b.surface.AffSprite(p.x, p.y, nullptr, p.index, 0, iso ? 3 : 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * b.box_bytes);
}
void BM_SpriteRun(benchmark::State& state) { Sprites(state, false); }
void BM_SpriteIso(benchmark::State& state) { Sprites(state, true); }

// The same boxes copied row by row from a picture of the surface's size.
void SpritesMemcpy(benchmark::State& state, bool iso) {
  SampleSprites b(iso);
  std::vector<uint16_t> picture(1024 * 768, 0x2345);
  auto* px = reinterpret_cast<uint16_t*>(b.surface.pBits);
  int64_t bytes = 0;
  for (const auto& p : b.places) bytes += int64_t(p.w) * p.h * 2;
  for (auto _ : state) {
    for (const auto& p : b.places) {
      sprites::Header h;
      uint32_t off = compat::load_le32(b.image.data() + 4 * p.index);
      sprites::ReadHeader({b.image.data() + off, b.image.size() - off}, &h);
      int x = p.x - h.hot_x, y = p.y - h.hot_y;
      for (int r = 0; r < p.h; ++r) {
        size_t at = size_t(767 - (y + r)) * 1024 + size_t(x);
        std::memcpy(px + at, picture.data() + at, size_t(p.w) * 2);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}
void BM_SpriteRun_memcpy(benchmark::State& state) { SpritesMemcpy(state, false); }
void BM_SpriteIso_memcpy(benchmark::State& state) { SpritesMemcpy(state, true); }

// A sprite stretched translucent over the whole surface (a panel background).
struct Stretch {
  CBitmap surface{1024, 768, 0, FALSE, 16};
  std::vector<uint8_t> image;
  Stretch() {
    auto c = art::SpriteArt(art::SpriteKind::kPanel, 5, 124, 62);
    image = sprites::BuildBankImage({sprites::EncodeRunSprite(124, 62, 0, 0, c.px.data())});
    SBankSpr& s = surface.Slots[0];
    s.pImage = image.data();
    s.ImageSize = uint32_t(image.size());
    s.nSprites = 1;
    for (int i = 0; i < 256; ++i) s.Colors[i] = uint16_t(i * 129);
    surface.SelectBankSpr(0);
  }
};

void BM_Translucent(benchmark::State& state) {
  Stretch b;
  for (auto _ : state) {
    b.surface.ClsWithSpritetrans(nullptr, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 768 * 2);
}
void BM_Translucent_memcpy(benchmark::State& state) { Memcpy(state, size_t(1024) * 768 * 2); }

// The sprite stretched by 3.
void BM_Stretch(benchmark::State& state) {
  Stretch b;
  RECT clip{0, 0, 1023, 767};
  for (auto _ : state) {
    b.surface.AffSprite(0, 0, &clip, 0, 3.0f, 3.0f, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 372 * 186 * 2);
}
void BM_Stretch_memcpy(benchmark::State& state) { Memcpy(state, size_t(372) * 186 * 2); }

}  // namespace

// Argument: 0 = 640 x 480, 1 = 1024 x 768.
BENCHMARK(BM_Cls)->Arg(0)->Arg(1);
BENCHMARK(BM_Cls_memset)->Arg(0)->Arg(1);
BENCHMARK(BM_ScrollRow)->Arg(0)->Arg(1);
BENCHMARK(BM_ScrollRow_memmove)->Arg(0)->Arg(1);
BENCHMARK(BM_SpriteRun);
BENCHMARK(BM_SpriteRun_memcpy);
BENCHMARK(BM_SpriteIso);
BENCHMARK(BM_SpriteIso_memcpy);
BENCHMARK(BM_Translucent);
BENCHMARK(BM_Translucent_memcpy);
BENCHMARK(BM_Stretch);
BENCHMARK(BM_Stretch_memcpy);

using kv::bench::Faster;
KV_RATIO("BM_Cls/0", "BM_Cls_memset/0", Faster, 0.6);
KV_RATIO("BM_Cls/1", "BM_Cls_memset/1", Faster, 0.6);
KV_RATIO("BM_ScrollRow/0", "BM_ScrollRow_memmove/0", Faster, 0.6);
KV_RATIO("BM_ScrollRow/1", "BM_ScrollRow_memmove/1", Faster, 0.6);
KV_RATIO("BM_SpriteRun", "BM_SpriteRun_memcpy", Faster, 0.3);
KV_RATIO("BM_SpriteIso", "BM_SpriteIso_memcpy", Faster, 0.15);
KV_RATIO("BM_Translucent", "BM_Translucent_memcpy", Faster, 0.01);
KV_RATIO("BM_Stretch", "BM_Stretch_memcpy", Faster, 0.01);
