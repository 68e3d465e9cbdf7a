// Full-screen GDI blits: a 1024 x 768 DIB section copied to the screen DC
// (the virtual desktop, 16 bits) 1:1 and stretched from 640 x 480, from
// 8-bit (through the colour table) and 16-bit sources.
#include <benchmark/benchmark.h>

#include <compat/win32.h>

#include <vector>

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
}
BENCHMARK(BitBltFullScreen)->Arg(8)->Arg(16)->Arg(32);

void StretchBltFullScreen(benchmark::State& state) {
  Source src(640, 480, static_cast<int>(state.range(0)));
  HDC screen = GetDC(nullptr);
  SetStretchBltMode(screen, COLORONCOLOR);
  for (auto _ : state) StretchBlt(screen, 0, 0, 1024, 768, src.dc, 0, 0, 640, 480, SRCCOPY);
  ReleaseDC(nullptr, screen);
  state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(StretchBltFullScreen)->Arg(8)->Arg(16);

}  // namespace
