// The idle game: kv on the sample disc with nobody playing, its wake-ups a
// second (the context switches of all its threads) and its share of one
// core (the time its threads spent on a processor, as the scheduler counts
// it), each against its goal: at most 30 wake-ups a second and 1 % of a
// core, whatever the host and wherever the game idles.
//
// Runs (arguments host, place): the headless host, and the SDL host with
// SDL's dummy video and audio drivers, the audio driver named so that the
// layer takes a sound device and not its silent output (a player with
// sound has the device's thread and the music's timer awake); on the start
// page, and in a career, which an input script starts (a country, a name,
// "Commencer") and then leaves running with the game's time going.
//
// The game is left to settle until its start-up is over (a second under a
// tenth of a core, after 3 s and before 30 s), then /proc is read every
// 100 ms over 10 s of idling: a thread counts from its first reading, or
// from zero when it was born during the stretch (the music's timer has a
// thread per track), and up to its last (a thread that ended cannot make
// the count go down).  A game that died is reported, not measured.  Each
// run also prints its busiest threads.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "drawing_art.h"
#include "panneaux_points.h"
#include "platform/images.h"
#include "ratio.h"
#include "shell/layout.h"

namespace {

namespace fs = std::filesystem;

std::string build_dir() { return fs::canonical("/proc/self/exe").parent_path().parent_path().string(); }
fs::path dossier() { return fs::temp_directory_path() / ("kv-bench-idle-" + std::to_string(getpid())); }

// A sample disc and install folder, written once.
const fs::path& sample() {
  static const fs::path dir = [] {
    fs::path d = dossier();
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
    fs::remove_all(dossier(), ec);
  }
} g_cleanup;

// The input script that starts a career from the start page: it waits for
// the splash (the sample disc's picture, whose colour under the start
// button is known) and then for the start page to replace it there, then
// chooses the first country, types a name and starts.  Empty when the
// layout has no such buttons.
std::string ScriptCarriere() {
  const KvLayout l = ComputeLayout(1024, 768);
  const Panneau elec = LirePanneau((sample() / "disc").string(), "HCElec.bin", 801, 396, l.elec);
  constexpr int kDepart = 2;  // the first start page
  int pays_x, pays_y, nom_x, nom_y, go_x, go_y;
  if (!elec.lu || !Point(elec, kDepart, "BoutonsDepartJeu", 1, &pays_x, &pays_y) ||
      !Point(elec, kDepart, "BoutonsDepartJeu", 101, &nom_x, &nom_y) ||
      !Point(elec, kDepart, "BoutonsDepartJeu", 200, &go_x, &go_y))
    return "";
  // The splash's pixel under the start button, as the 16-bit desktop shows it.
  const images::Picture8 splash = art::SplashPicture(1024, 768);
  const uint8_t* c = &splash.palette[4 * size_t{splash.pixels[size_t(go_y) * 1024 + size_t(go_x)]}];
  auto widened = [](uint8_t v) { return (v >> 3) << 3 | (v >> 3) >> 2; };
  char rgb[8];
  std::snprintf(rgb, sizeof rgb, "%02X%02X%02X", widened(c[2]), widened(c[1]), widened(c[0]));
  std::ostringstream s;
  s << "0 wait-pixel " << go_x << " " << go_y << " " << rgb << "\n"
    << "0 wait-change " << go_x - 16 << " " << go_y - 6 << " 32 12\n"
    << "1000 click " << pays_x << " " << pays_y << "\n"
    << "2000 click " << nom_x << " " << nom_y << "\n"
    << "2500 text Jean\n"
    << "3000 key Enter\n"
    << "4000 click " << go_x << " " << go_y << "\n";
  return s.str();
}

// A reading of a process: whether it still runs (a zombie or a process
// gone does not), and of each thread its context switches and the time it
// has spent on a processor (the scheduler's own count, in ns: the user and
// system ticks of /proc/PID/stat are samples of 10 ms, too coarse for a
// thread that runs 20 times a second for a few hundred microseconds).
struct Thread {
  std::string name;
  double switches = 0, cpu_ns = 0;
};
struct Use {
  bool alive = false;
  std::map<std::string, Thread> threads;  // by thread id
};

Use Read(pid_t pid) {
  Use u;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream stat(proc + "/stat");
  std::string line;
  if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return u;
  const char state = line.size() > line.rfind(')') + 2 ? line[line.rfind(')') + 2] : 'X';
  if (state == 'Z' || state == 'X') return u;
  u.alive = true;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator(proc + "/task", ec)) {
    Thread t;
    bool read = false;
    std::ifstream status(task.path() / "status");
    while (std::getline(status, line)) {
      if (line.rfind("Name:", 0) == 0) t.name = line.substr(line.find_first_not_of(" \t", 5));
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        t.switches += std::atof(line.substr(line.find(':') + 1).c_str());
        read = true;
      }
    }
    std::ifstream schedstat(task.path() / "schedstat");
    if (read && schedstat >> t.cpu_ns) u.threads[task.path().filename().string()] = t;
  }
  return u;
}

// Readings of a stretch, thread by thread: each thread from its first
// reading (from zero when it was born during the stretch) to its last.
struct Stretch {
  std::map<std::string, Thread> first, last;
  void Add(const Use& u, bool at_start) {
    for (const auto& [tid, t] : u.threads) {
      if (!first.count(tid)) first[tid] = at_start ? t : Thread{t.name, 0, 0};
      last[tid] = t;
    }
  }
  // Each thread's switches and processor time in the stretch.
  std::vector<Thread> PerThread() const {
    std::vector<Thread> v;
    for (const auto& [tid, t] : last)
      v.push_back({t.name, std::max(0.0, t.switches - first.at(tid).switches),
                   std::max(0.0, t.cpu_ns - first.at(tid).cpu_ns)});
    std::sort(v.begin(), v.end(), [](const Thread& a, const Thread& b) { return a.switches > b.switches; });
    return v;
  }
};

pid_t StartKv(bool sdl, const std::string& script) {
  const fs::path& d = sample();
  pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_CONFIG_HOME", (d / "cfg").c_str(), 1);
    setenv("XDG_DATA_HOME", (d / "data").c_str(), 1);
    setenv("KV_INSTALL_DIR", (d / "install").c_str(), 1);
    setenv("COMPAT_MSGBOX", "log", 1);
    setenv("COMPAT_CLOCK", "real", 1);
    setenv("COMPAT_HOST", sdl ? "sdl2" : "headless", 1);
    if (sdl) {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    if (!script.empty()) setenv("COMPAT_INPUT", (d / "career.txt").c_str(), 1);
    if (chdir((d / "install").c_str()) != 0) _exit(127);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    std::string kv = build_dir() + "/game/shell/kv";
    execl(kv.c_str(), kv.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void IdleGame(benchmark::State& state) {
  const bool sdl = state.range(0) != 0, career = state.range(1) != 0;
  constexpr int kSettleMs = 3000, kSettleMaxMs = 30000, kIdleMs = 10000, kReadMs = 100;
  std::string script;
  if (career) {
    script = ScriptCarriere();
    if (script.empty()) {
      state.SkipWithError("no start buttons in the layout");
      return;
    }
    std::ofstream(sample() / "career.txt") << script;
  }
  double share = 0, wakeups = 0;
  std::string busiest;
  for (auto _ : state) {
    const pid_t pid = StartKv(sdl, script);
    if (pid < 0) {
      state.SkipWithError("kv did not start");
      return;
    }
    // Settled: at least kSettleMs (and 5 s more in a career, for the
    // script's clicks), then until a second passes in which it uses under
    // a tenth of a core (a loaded machine stretches the start-up over many
    // seconds), at most kSettleMaxMs.
    const int settle = kSettleMs + (career ? 5000 : 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(settle));
    Use a = Read(pid);
    auto cpu = [](const Use& u) {
      double ns = 0;
      for (const auto& [tid, t] : u.threads) ns += t.cpu_ns;
      return ns * 1e-9;
    };
    for (int waited = settle; a.alive && waited < kSettleMaxMs; waited += 1000) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const Use next = Read(pid);
      const bool quiet = next.alive && cpu(next) - cpu(a) < 0.1;
      a = next;
      if (quiet) break;
    }
    Stretch s;
    s.Add(a, true);
    Use b = a;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kIdleMs);
    while (b.alive && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kReadMs));
      b = Read(pid);
      if (b.alive) s.Add(b, false);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!a.alive || !b.alive) {
      state.SkipWithError("kv did not run");
      return;
    }
    share = wakeups = 0;
    busiest.clear();
    for (const Thread& t : s.PerThread()) {
      share += t.cpu_ns * 1e-6 / kIdleMs;
      wakeups += t.switches / (kIdleMs / 1000.0);
      if (t.switches > 0 && busiest.size() < 80) {
        char line[96];
        std::snprintf(line, sizeof line, "%s%s %.1f", busiest.empty() ? "" : ", ", t.name.c_str(),
                      t.switches / (kIdleMs / 1000.0));
        busiest += line;
      }
    }
  }
  state.counters["cpu_share"] = share;
  state.counters["wakeups_per_s"] = wakeups;
  state.SetLabel(busiest);
}

}  // namespace

// Arguments: host (0 headless, 1 SDL with its dummy drivers), place (0 the
// start page, 1 a running career).
BENCHMARK(IdleGame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"sdl", "career"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

#define KV_IDLE_GOALS(run)                                                        \
  KV_GOAL("IdleGame/" run "/iterations:1", "cpu_share", kv::bench::Slower, 0.01); \
  KV_GOAL("IdleGame/" run "/iterations:1", "wakeups_per_s", kv::bench::Slower, 30)
KV_IDLE_GOALS("sdl:0/career:0");
KV_IDLE_GOALS("sdl:0/career:1");
KV_IDLE_GOALS("sdl:1/career:0");
KV_IDLE_GOALS("sdl:1/career:1");
