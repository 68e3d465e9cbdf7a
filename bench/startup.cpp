// Start of the game on the sample disc, from the moment its process is
// started: the first picture on the screen (the splash: the host's first
// present) and the start page usable (the main loop's first turn, the page
// presented), on the sdl2 host and, beside it, the headless one (the
// game's own start-up, without a window).  Each run starts this program
// again with the game as its only benchmark, so that the process start,
// the dynamic linking and SDL's set-up are all counted; the child reports
// its times through a pipe and stops at the start page.
//
// Goals, on the sdl2 host, in the child's processor time (user and system,
// all threads, from its start), which a loaded machine changes far less
// than its wall time: the first picture within 0.15 s and the start page
// within 0.5 s.  The wall times, and the headless host's figures, are
// printed beside them as records; on a quiet machine the wall times are
// the processor's.  The sdl2 host opens the display named by
// DISPLAY (run the benchmark under xvfb-run, or in a desktop session);
// without one, SDL's dummy video driver stands in.  SDL's dummy audio
// driver is named, so that the sound's device is opened as a player's is.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compat/detail/host.h"
#include "ratio.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"

namespace {

namespace fs = std::filesystem;

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double ProcessCpu() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// What the child reports: when (monotonic clock) and after how much
// processor time it showed its first picture and its start page.
struct Moments {
  double first_at = 0, first_cpu = 0, page_at = 0, page_cpu = 0;
};
Moments g_moments;
int g_fd = -1;

// The child's host: the chosen one, opened at its first use as the game
// would open it, which notes its first present.
class FirstPicture final : public compat::host::Host {
 public:
  const char* name() const override { return real().name(); }
  void present(const compat::desktop::Framebuffer& fb, const RECT& dirty) override {
    real().present(fb, dirty);
    if (g_moments.first_at == 0) {
      g_moments.first_cpu = ProcessCpu();
      g_moments.first_at = Now();
    }
  }
  void poll(std::vector<compat::host::InputEvent>* out) override { real().poll(out); }
  void warp_mouse(int x, int y) override { real().warp_mouse(x, y); }
  void set_cursor(bool visible, int system_id, const compat::resources::Image* image) override {
    real().set_cursor(visible, system_id, image);
  }
  void mode_changed(int width, int height) override { real().mode_changed(width, height); }
  void minimize() override { real().minimize(); }
  void set_title(const std::string& utf8) override { real().set_title(utf8); }
  bool interactive() const override { return real().interactive(); }

 private:
  Host& real() const {
    if (!real_) {
      const char* want = std::getenv("COMPAT_HOST");
      real_ = want && std::string(want) == "sdl2" ? compat::host::make_sdl2() : compat::host::make_headless();
      if (!real_) _exit(4);
    }
    return *real_;
  }
  mutable std::unique_ptr<Host> real_;
};

// The main loop's first turn: the start page is shown (presented now if
// the turn has not yet done it) and takes input.
void FirstTurn() {
  compat::host::present_now();
  g_moments.page_cpu = ProcessCpu();
  g_moments.page_at = Now();
  if (write(g_fd, &g_moments, sizeof g_moments) != sizeof g_moments) _exit(3);
  _exit(0);
}

// The game, in the child.
void StartChild(benchmark::State& state) {
  g_fd = std::atoi(std::getenv("KV_BENCH_START_FD"));
  for (auto _ : state) {
    compat::host::set_host(std::make_unique<FirstPicture>());
    SetTourHook(FirstTurn);
    WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr, const_cast<char*>(""),
            SW_SHOWNORMAL);
    _exit(5);  // the game ended before its main loop
  }
}
const bool g_child = [] {
  if (std::getenv("KV_BENCH_START_FD")) benchmark::RegisterBenchmark("StartChild", StartChild)->Iterations(1);
  return true;
}();

std::string Self() { return fs::canonical("/proc/self/exe").string(); }
std::string BuildDir() { return fs::path(Self()).parent_path().parent_path().string(); }
fs::path Dossier() { return fs::temp_directory_path() / ("kv-bench-startup-" + std::to_string(getpid())); }

// A sample disc and install folder, written once.
const fs::path& Sample() {
  static const fs::path dir = [] {
    fs::path d = Dossier();
    fs::create_directories(d / "cfg");
    std::string cmd = "XDG_CONFIG_HOME='" + (d / "cfg").string() + "' " + BuildDir() +
                      "/tools/mkdata/mkdata --quiet --disc '" + (d / "disc").string() + "' --install '" +
                      (d / "install").string() + "' --map-drive D > /dev/null";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "bench_startup: mkdata failed\n");
    return d;
  }();
  return dir;
}

struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    fs::remove_all(Dossier(), ec);
  }
} g_cleanup;

// A start: seconds from the child's start to its first picture and to its
// start page, and its processor time at each; first < 0 on failure.
struct Start {
  double first = -1, first_cpu = 0, page = 0, page_cpu = 0;
};

Start OneStart(bool sdl) {
  const fs::path& d = Sample();
  int fds[2];
  if (pipe(fds) != 0) return {};
  const double t0 = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("KV_BENCH_START_FD", std::to_string(fds[1]).c_str(), 1);
    setenv("XDG_CONFIG_HOME", (d / "cfg").c_str(), 1);
    setenv("XDG_DATA_HOME", (d / "data").c_str(), 1);
    setenv("KV_INSTALL_DIR", (d / "install").c_str(), 1);
    setenv("COMPAT_MSGBOX", "log", 1);
    setenv("COMPAT_RUN_MS", "20000", 1);
    setenv("COMPAT_HOST", sdl ? "sdl2" : "headless", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (sdl && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (chdir((d / "install").c_str()) != 0) _exit(127);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    const std::string self = Self();
    execl(self.c_str(), self.c_str(), "--benchmark_filter=^StartChild", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  Moments m;
  const bool got = pid > 0 && read(fds[0], &m, sizeof m) == sizeof m;
  close(fds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  if (!got || m.first_at == 0) return {};
  return {m.first_at - t0, m.first_cpu, m.page_at - t0, m.page_cpu};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void GameStart(benchmark::State& state) {
  const bool sdl = state.range(0) != 0;
  Sample();
  std::vector<double> first, first_cpu, page, page_cpu;
  for (auto _ : state) {
    const Start s = OneStart(sdl);
    if (s.first < 0) {
      state.SkipWithError("the game showed no picture or no start page");
      return;
    }
    state.SetIterationTime(s.page);
    first.push_back(s.first);
    first_cpu.push_back(s.first_cpu);
    page.push_back(s.page);
    page_cpu.push_back(s.page_cpu);
  }
  // The median start.
  state.counters["first_s"] = Median(first);
  state.counters["first_cpu_s"] = Median(first_cpu);
  state.counters["page_s"] = Median(page);
  state.counters["page_cpu_s"] = Median(page_cpu);
}

}  // namespace

// Argument: 0 headless host, 1 sdl2 host.
BENCHMARK(GameStart)->Arg(0)->Arg(1)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

KV_GOAL("GameStart/1/iterations:7/manual_time", "first_cpu_s", kv::bench::Slower, 0.15);
KV_GOAL("GameStart/1/iterations:7/manual_time", "page_cpu_s", kv::bench::Slower, 0.5);
KV_RECORD("GameStart/1/iterations:7/manual_time", "first_s");
KV_RECORD("GameStart/1/iterations:7/manual_time", "page_s");
KV_RECORD("GameStart/0/iterations:7/manual_time", "first_s");
KV_RECORD("GameStart/0/iterations:7/manual_time", "first_cpu_s");
KV_RECORD("GameStart/0/iterations:7/manual_time", "page_s");
KV_RECORD("GameStart/0/iterations:7/manual_time", "page_cpu_s");
