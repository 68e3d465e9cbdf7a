// Full-screen GDI blits: a 1024 x 768 DIB section copied to the screen DC
// (the virtual desktop, 16 bits) 1:1 and stretched from 640 x 480, from
// 8-bit (through the colour table), 16-bit and 32-bit sources; beside them
// a memcpy of the screen's bytes.  A 16-bit blit 1:1 is a copy and keeps
// 0.8 x its pace, a converting or stretching one 0.1 x; each takes at most
// a few times the share of a frame measured (0.3 % for the copy, 1.4-2 %
// for the others).
#include <benchmark/benchmark.h>

#include <compat/win32.h>

#include <cstring>
#include <vector>

#include "ratio.h"

namespace {

struct Source {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  Source(int w, int h, int bpp) {
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = w;
    bi->bmiHeader.biHeight = h;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = static_cast<WORD>(bpp);
    auto* colours = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 128, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint8_t*>(bits);
    const size_t size = static_cast<size_t>(((w * bpp + 31) / 32) * 4) * h;
    for (size_t i = 0; i < size; ++i) p[i] = static_cast<uint8_t>(i * 7);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  ~Source() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

void BitBltFullScreen(benchmark::State& state) {
  Source src(1024, 768, static_cast<int>(state.range(0)));
  HDC screen = GetDC(nullptr);
  for (auto _ : state) BitBlt(screen, 0, 0, 1024, 768, src.dc, 0, 0, SRCCOPY);
  ReleaseDC(nullptr, screen);
  state.SetItemsProcessed(state.iterations() * 1024 * 768);
  state.counters["frame_share"] = kv::bench::ShareOf(kv::bench::kFrame);
}
BENCHMARK(BitBltFullScreen)->Arg(8)->Arg(16)->Arg(32);

void StretchBltFullScreen(benchmark::State& state) {
  Source src(640, 480, static_cast<int>(state.range(0)));
  HDC screen = GetDC(nullptr);
  SetStretchBltMode(screen, COLORONCOLOR);
  for (auto _ : state) StretchBlt(screen, 0, 0, 1024, 768, src.dc, 0, 0, 640, 480, SRCCOPY);
  ReleaseDC(nullptr, screen);
  state.SetItemsProcessed(state.iterations() * 1024 * 768);
  state.counters["frame_share"] = kv::bench::ShareOf(kv::bench::kFrame);
}
BENCHMARK(StretchBltFullScreen)->Arg(8)->Arg(16);

// The screen's 16-bit pixels copied at once.
void MemcpyFullScreen(benchmark::State& state) {
  std::vector<uint16_t> from(1024 * 768, 0x1234), to(1024 * 768);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * 2);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(MemcpyFullScreen);

#define BLIT_GOALS(name, goal, share)                                   \
  KV_RATIO(name, "MemcpyFullScreen", kv::bench::Faster, goal);          \
  KV_GOAL(name, "frame_share", kv::bench::Slower, share)
BLIT_GOALS("BitBltFullScreen/8", 0.1, 0.05);
BLIT_GOALS("BitBltFullScreen/16", 0.8, 0.015);
BLIT_GOALS("BitBltFullScreen/32", 0.1, 0.06);
BLIT_GOALS("StretchBltFullScreen/8", 0.1, 0.05);
BLIT_GOALS("StretchBltFullScreen/16", 0.1, 0.05);

}  // namespace
