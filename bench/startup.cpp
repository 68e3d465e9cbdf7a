// Start to first frame: the game on the sample disc, from the moment its
// process is started to the end of the first frame its host presents, on
// the sdl2 host (goal: 0.3 s or less) and, beside it, on the headless host
// (the game's own start-up, without a window).  Each run starts this
// program again with the game as its only benchmark, so that the process
// start, the dynamic linking and SDL's set-up are all counted; the child
// reports the time of its first frame through a pipe and stops there.
// The sdl2 host opens the display named by DISPLAY (run the benchmark
// under xvfb-run, or in a desktop session); without one, SDL's dummy video
// driver stands in and the figure says little about a real window.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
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

namespace {

namespace fs = std::filesystem;

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The child's host: the chosen one, opened at its first use as the game
// would open it, which reports the end of the first frame and ends the
// process.
class FirstFrame final : public compat::host::Host {
 public:
  explicit FirstFrame(int fd) : fd_(fd) {}
  const char* name() const override { return real().name(); }
  void present(const compat::desktop::Framebuffer& fb, const RECT& dirty) override {
    real().present(fb, dirty);
    const double t = Now();
    if (write(fd_, &t, sizeof t) != sizeof t) _exit(3);
    _exit(0);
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
  int fd_;
  mutable std::unique_ptr<Host> real_;
};

// The game, in the child.
void FirstFrameChild(benchmark::State& state) {
  const int fd = std::atoi(std::getenv("KV_BENCH_FIRST_FRAME_FD"));
  for (auto _ : state) {
    compat::host::set_host(std::make_unique<FirstFrame>(fd));
    WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr, const_cast<char*>(""),
            SW_SHOWNORMAL);
    _exit(5);  // the game ended without a frame
  }
}
const bool g_child = [] {
  if (std::getenv("KV_BENCH_FIRST_FRAME_FD"))
    benchmark::RegisterBenchmark("FirstFrameChild", FirstFrameChild)->Iterations(1);
  return true;
}();

std::string Self() { return fs::canonical("/proc/self/exe").string(); }
std::string BuildDir() { return fs::path(Self()).parent_path().parent_path().string(); }

// A sample disc and install folder, written once.
const fs::path& Sample() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("kv-bench-startup-" + std::to_string(getpid()));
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
    fs::remove_all(fs::temp_directory_path() / ("kv-bench-startup-" + std::to_string(getpid())), ec);
  }
} g_cleanup;

struct Start {
  double seconds = -1, cpu_seconds = 0;
};

// Seconds from the start of a child to its first frame (< 0 on failure),
// and the processor time the child took meanwhile.
Start OneStart(bool sdl) {
  const fs::path& d = Sample();
  int fds[2];
  if (pipe(fds) != 0) return {};
  const double t0 = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("KV_BENCH_FIRST_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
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
    execl(self.c_str(), self.c_str(), "--benchmark_filter=^FirstFrameChild", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  double t1 = 0;
  const bool got = pid > 0 && read(fds[0], &t1, sizeof t1) == sizeof t1;
  close(fds[0]);
  int status = 0;
  rusage ru{};
  if (pid > 0) wait4(pid, &status, 0, &ru);
  if (!got) return {};
  return {t1 - t0, double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                       1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec)};
}

void FirstFrame(benchmark::State& state) {
  const bool sdl = state.range(0) != 0;
  Sample();
  std::vector<double> wall, cpu;
  for (auto _ : state) {
    const Start s = OneStart(sdl);
    if (s.seconds < 0) {
      state.SkipWithError("the game showed no frame");
      return;
    }
    state.SetIterationTime(s.seconds);
    wall.push_back(s.seconds);
    cpu.push_back(s.cpu_seconds);
  }
  // The median start.
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  state.counters["seconds"] = wall[wall.size() / 2];
  state.counters["cpu_seconds"] = cpu[cpu.size() / 2];
}

}  // namespace

// Argument: 0 headless host, 1 sdl2 host.
BENCHMARK(FirstFrame)->Arg(0)->Arg(1)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

KV_GOAL("FirstFrame/1/iterations:7/manual_time", "seconds", kv::bench::Slower, 0.3);
