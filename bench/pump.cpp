// One turn of an idle message pump (PeekMessage with nothing waiting, as
// the game's main loop does), and a posted message taken and dispatched,
// beside the least a queue does: a locked list and a call of the window
// procedure.  An idle polling loop leaves at least 90 % of its core.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <mutex>

#include "compat/win32.h"
#include "ratio.h"

namespace {

LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(hwnd, msg, wp, lp); }

HWND window() {
  static HWND w = [] {
    setenv("COMPAT_HOST", "headless", 0);
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = "BenchWnd";
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(0, "BenchWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                             nullptr, nullptr);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    return h;
  }();
  return w;
}

// Includes the 1 ms rest an idle loop takes after two empty polls.
void BM_IdlePumpTurn(benchmark::State& state) {
  window();
  MSG m;
  for (auto _ : state) benchmark::DoNotOptimize(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}
BENCHMARK(BM_IdlePumpTurn)->Unit(benchmark::kMicrosecond);

void BM_PostPeekDispatch(benchmark::State& state) {
  HWND w = window();
  MSG m;
  for (auto _ : state) {
    PostMessageA(w, WM_USER, 1, 2);
    PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    DispatchMessageA(&m);
  }
}
BENCHMARK(BM_PostPeekDispatch)->Unit(benchmark::kMicrosecond);

void BM_LockedQueueCall(benchmark::State& state) {
  HWND w = window();
  std::mutex lock;
  std::deque<MSG> queue;
  WNDPROC call = proc;
  benchmark::DoNotOptimize(call);
  for (auto _ : state) {
    {
      std::lock_guard<std::mutex> g(lock);
      queue.push_back(MSG{w, WM_USER, 1, 2, 0, {0, 0}});
    }
    MSG m;
    {
      std::lock_guard<std::mutex> g(lock);
      m = queue.front();
      queue.pop_front();
    }
    benchmark::DoNotOptimize(call(m.hwnd, m.message, m.wParam, m.lParam));
  }
}
BENCHMARK(BM_LockedQueueCall)->Unit(benchmark::kMicrosecond);

}  // namespace

KV_GOAL("BM_IdlePumpTurn", "cpu_share", kv::bench::Slower, 0.1);
KV_RATIO("BM_PostPeekDispatch", "BM_LockedQueueCall", kv::bench::Slower, 10);
