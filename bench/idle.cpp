// The idle game: kv on the sample disc with nobody playing, on the headless
// host and on the SDL host (SDL's dummy video driver when no display is
// set): its CPU use as a share of one core, and its wake-ups a second (the
// context switches of all its threads).  The game is started, left to
// settle until its start-up is over, then read from /proc at the start and
// the end of a stretch of idling; the differences are divided by the
// stretch's length.  A thread's switches count from its first reading (from
// zero when it started during the stretch), so a thread that ends cannot
// make the count go down; a game that died is reported, not measured.
// Goals: at most 1 % of a core and 30 wake-ups a second.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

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

// CPU seconds (user + system) of a process so far and the context switches
// of each of its threads; cpu < 0 when it is gone or dead.
struct Use {
  double cpu = -1;
  std::map<std::string, double> switches;  // by thread id
};

// The switches from `a` to `b`, thread by thread.
double Switches(const Use& a, const Use& b) {
  double n = 0;
  for (const auto& [tid, count] : b.switches) {
    auto before = a.switches.find(tid);
    n += count - (before == a.switches.end() ? 0 : std::min(before->second, count));
  }
  return n;
}

Use Read(pid_t pid) {
  Use u;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream stat(proc + "/stat");
  std::string line;
  if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return u;
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  if (!(rest >> field) || field == "Z" || field == "X") return u;  // field 3: its state
  double utime = 0, stime = 0;
  for (int i = 4; i <= 15 && rest >> field; ++i) {  // fields 14 and 15: user and system ticks
    if (i == 14) utime = std::atof(field.c_str());
    if (i == 15) stime = std::atof(field.c_str());
  }
  u.cpu = (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::error_code ec;
  for (const auto& task : fs::directory_iterator(proc + "/task", ec)) {
    std::ifstream status(task.path() / "status");
    double& n = u.switches[task.path().filename().string()];
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        n += std::atof(line.substr(line.find(':') + 1).c_str());
  }
  return u;
}

pid_t StartKv(bool sdl) {
  const fs::path& d = sample();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_CONFIG_HOME", (d / "cfg").c_str(), 1);
    setenv("XDG_DATA_HOME", (d / "data").c_str(), 1);
    setenv("KV_INSTALL_DIR", (d / "install").c_str(), 1);
    setenv("COMPAT_MSGBOX", "log", 1);
    setenv("COMPAT_HOST", sdl ? "sdl2" : "headless", 1);
    if (sdl && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (chdir((d / "install").c_str()) != 0) _exit(127);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    std::string kv = build_dir() + "/game/shell/kv";
    execl(kv.c_str(), kv.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void IdleGame(benchmark::State& state) {
  const bool sdl = state.range(0) != 0;
  constexpr int kSettleMs = 3000, kSettleMaxMs = 30000, kIdleMs = 10000;
  double share = 0, wakeups = 0;
  for (auto _ : state) {
    const pid_t pid = StartKv(sdl);
    if (pid < 0) {
      state.SkipWithError("kv did not start");
      return;
    }
    // Settled: at least kSettleMs, then until a second passes in which it
    // uses under a tenth of a core (a loaded machine stretches the start-up
    // over many seconds), at most kSettleMaxMs.
    std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    Use a = Read(pid);
    for (int waited = kSettleMs; a.cpu >= 0 && waited < kSettleMaxMs; waited += 1000) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const Use next = Read(pid);
      const bool quiet = next.cpu >= 0 && next.cpu - a.cpu < 0.1;
      a = next;
      if (quiet) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMs));
    const Use b = Read(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (a.cpu < 0 || b.cpu < 0) {
      state.SkipWithError("kv did not run");
      return;
    }
    share = std::max(0.0, b.cpu - a.cpu) / (kIdleMs / 1000.0);
    wakeups = Switches(a, b) / (kIdleMs / 1000.0);
  }
  state.counters["cpu_share"] = share;
  state.counters["wakeups_per_s"] = wakeups;
}

}  // namespace

// Argument: 0 headless host, 1 SDL host.
BENCHMARK(IdleGame)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

KV_GOAL("IdleGame/0/iterations:1", "cpu_share", kv::bench::Slower, 0.01);
KV_GOAL("IdleGame/1/iterations:1", "cpu_share", kv::bench::Slower, 0.01);
KV_GOAL("IdleGame/0/iterations:1", "wakeups_per_s", kv::bench::Slower, 30);
KV_GOAL("IdleGame/1/iterations:1", "wakeups_per_s", kv::bench::Slower, 30);
