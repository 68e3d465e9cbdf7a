// CPU use of the idle game: kv on the sample disc with nobody playing, on
// the headless host and on the SDL host (SDL's dummy video driver when no
// display is set), as a share of one core.  The start-up is taken out by
// running the game twice, for a short and a long while, and dividing the
// difference of CPU time by the difference of running time.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ratio.h"

namespace {

namespace fs = std::filesystem;

std::string build_dir() { return fs::canonical("/proc/self/exe").parent_path().parent_path().string(); }

// A sample disc and install folder, written once.
const fs::path& sample() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("kv-bench-idle-" + std::to_string(getpid()));
    fs::create_directories(d / "cfg");
    std::string cmd = "XDG_CONFIG_HOME='" + (d / "cfg").string() + "' " + build_dir() +
                      "/tools/mkdata/mkdata --quiet --disc '" + (d / "disc").string() + "' --install '" +
                      (d / "install").string() + "' --map-drive D > /dev/null";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "bench_idle: mkdata failed\n");
    return d;
  }();
  return dir;
}

struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("kv-bench-idle-" + std::to_string(getpid())), ec);
  }
} g_cleanup;

// CPU seconds (user + system) of one run of `run_ms`.
double RunKv(bool sdl, int run_ms) {
  const fs::path& d = sample();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_CONFIG_HOME", (d / "cfg").c_str(), 1);
    setenv("XDG_DATA_HOME", (d / "data").c_str(), 1);
    setenv("KV_INSTALL_DIR", (d / "install").c_str(), 1);
    setenv("COMPAT_MSGBOX", "log", 1);
    setenv("COMPAT_RUN_MS", std::to_string(run_ms).c_str(), 1);
    setenv("COMPAT_HOST", sdl ? "sdl2" : "headless", 1);
    if (sdl && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (chdir((d / "install").c_str()) != 0) _exit(127);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    std::string kv = build_dir() + "/game/shell/kv";
    execl(kv.c_str(), kv.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  if (pid < 0 || wait4(pid, &status, 0, &ru) < 0) return -1;
  return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + 1e-6 * double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
}

void IdleGame(benchmark::State& state) {
  const bool sdl = state.range(0) != 0;
  constexpr int kShort = 1500, kLong = 6500;
  double share = 0;
  for (auto _ : state) {
    double a = RunKv(sdl, kShort), b = RunKv(sdl, kLong);
    if (a < 0 || b < 0) {
      state.SkipWithError("kv did not run");
      return;
    }
    share = (b - a) / ((kLong - kShort) / 1000.0);
  }
  state.counters["cpu_share"] = share;
}

}  // namespace

// Argument: 0 headless host, 1 SDL host.
BENCHMARK(IdleGame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

KV_GOAL("IdleGame/0/iterations:1", "cpu_share", kv::bench::Slower, 0.05);
KV_GOAL("IdleGame/1/iterations:1", "cpu_share", kv::bench::Slower, 0.05);
