// Presenting the whole desktop: the window manager's present path with a
// host that converts the frame to 32-bit pixels, as the sdl2 host does
// before uploading it (no display needed); beside it that conversion alone.
// The window manager adds at most a quarter to the conversion, and a full
// present takes at most a fifth of a frame (0.08 measured).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "compat/detail/desktop.h"
#include "compat/detail/host.h"
#include "compat/win32.h"
#include "ratio.h"

namespace {

// A host that converts each presented frame to 32-bit pixels, as the sdl2
// host does before uploading it.
class Converting final : public compat::host::Host {
 public:
  const char* name() const override { return "bench"; }
  void present(const compat::desktop::Framebuffer& fb, const RECT& d) override {
    out_.resize(static_cast<size_t>(fb.width) * fb.height);
    for (int y = d.top; y < d.bottom; ++y) {
      const auto* row = reinterpret_cast<const uint16_t*>(fb.bits + static_cast<size_t>(y) * fb.pitch);
      uint32_t* o = &out_[static_cast<size_t>(y) * fb.width];
      for (int x = d.left; x < d.right; ++x) {
        uint32_t p = row[x], r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        o[x] = 0xFF000000u | (r << 19) | (g << 11) | (b << 3);
      }
    }
    benchmark::DoNotOptimize(out_.data());
  }
  void poll(std::vector<compat::host::InputEvent>*) override {}

 private:
  std::vector<uint32_t> out_;
};

void BM_PresentFullDesktop(benchmark::State& state) {
  setenv("COMPAT_HOST", "headless", 1);
  compat::host::set_host(std::make_unique<Converting>());
  compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);  // this thread pumps the host
  for (auto _ : state) {
    compat::desktop::mark_dirty({0, 0, fb.width, fb.height});
    compat::host::present_now();
  }
  state.SetItemsProcessed(state.iterations() * fb.width * fb.height);
  state.counters["frame_share"] = kv::bench::ShareOf(kv::bench::kFrame);
  compat::host::set_host(nullptr);
}
BENCHMARK(BM_PresentFullDesktop)->Unit(benchmark::kMillisecond);

void BM_ConvertFullDesktop(benchmark::State& state) {
  setenv("COMPAT_HOST", "headless", 1);
  compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
  Converting converting;
  compat::host::Host* host = &converting;
  benchmark::DoNotOptimize(host);  // called as the window manager calls it
  for (auto _ : state) host->present(fb, {0, 0, fb.width, fb.height});
  state.SetItemsProcessed(state.iterations() * fb.width * fb.height);
}
BENCHMARK(BM_ConvertFullDesktop)->Unit(benchmark::kMillisecond);

}  // namespace

KV_RATIO("BM_PresentFullDesktop", "BM_ConvertFullDesktop", kv::bench::Slower, 1.25);
KV_GOAL("BM_PresentFullDesktop", "frame_share", kv::bench::Slower, 0.2);
