// The idle game: the game on the sample disc with nobody playing, its
// wake-ups a second (the context switches of all its threads) and its share
// of one core (the time its threads spent on a processor, as the scheduler
// counts it).
//
// Runs (arguments host, place): the headless host, and the SDL host with
// SDL's dummy video and audio drivers, the audio driver named so that the
// layer takes a sound device and not its silent output; on the start page,
// in a career with the game's time going, and in a conversation with an
// adviser (his face in its window).  Each run is this program started again
// as the game (the game's own WinMain), with a hook on the main loop's
// turns that acts for the player: the first country, a name and
// "Commencer", a conversation that an adviser opens by himself closed; or,
// the player made the country's president, a minister's request, the
// advisers' page, the adviser and "Dialoguer".  The game says through a
// pipe when it is there: the career once its first day has passed, the
// conversation once its window and face are on the page; the mouse then
// rests on the map (over a panel's control a help bubble would scroll, 20
// times a second).  A game that does not get there within a minute, or
// that dies, fails the run.
//
// Goals count the timers the game has by design: the music streamer's
// 10 ms timer while a track plays (100 wake-ups a second), and in a
// conversation the face's 50 ms timer (20).  With sound an idle game wakes
// at most 130 times a second (the music's 100, the audio device's periods,
// the main loop), and 150 in a conversation; headless at most 110 and 130.
// It uses at most 1.5 % of a core on a quiet machine, and 5 % in a
// conversation, where the face is drawn 20 times a second.
//
// Once there, the game is left to settle (until a second passes in which it
// uses under a tenth of a core, at most 30 s: a loaded machine stretches the
// start), then /proc is read every 100 ms: over 10 s on the start page, and
// over a game day (24 s, so that the day's own work counts once) in a career
// and in a conversation.  A thread counts from its first reading, or from
// zero when it was born during the stretch (the music's timer has a thread
// per track), and up to its last (a thread that ended cannot make the count
// go down).  Each run also prints its busiest threads.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "compat/detail/host.h"
#include "dialogue/dialogue.h"
#include "model/horloge.h"
#include "model/monde_classe.h"
#include "ratio.h"
#include "requete_conseiller.h"
#include "shell/actions.h"
#include "shell/actions_jeu.h"
#include "shell/etat_panneaux.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/windows.h"

namespace {

namespace fs = std::filesystem;

enum Place { kDepart, kCarriere, kConversation };

// ---- the game, in the child ------------------------------------------------

int g_fd = -1;
Place g_place = kDepart;

// Tells the parent that the game is where the run wants it.  In the game
// the mouse then rests on the map, where no help bubble scrolls.
void Arrive() {
  RECT r{};
  if (g_place != kDepart && hWndMap && GetWindowRect(hWndMap, &r)) {
    compat::host::InputEvent e;
    e.kind = compat::host::InputEvent::Kind::MouseMove;
    e.x = (r.left + r.right) / 2;
    e.y = (r.top + r.bottom) / 2;
    compat::host::inject(e);
  }
  const char c = 1;
  if (write(g_fd, &c, 1) != 1) _exit(3);
  close(g_fd);
  g_fd = -1;
}

// Each turn of the main loop, at most every 200 ms: the next step once the
// game has answered the one before.  In the career, a conversation that an
// adviser opens by himself (an urgent request: the first comes on the first
// day) is closed, as the player's "Fermer" closes it.
void Tour() {
  static int etape = 0;
  static DWORD depuis = 0;
  static int32_t chrono = 0;
  static SRequete requete;
  if (GetTickCount() - depuis < 200) return;
  depuis = GetTickCount();
  if (g_place == kCarriere && etape >= 2 && dial_ouvert) ExecAction(MotAction(A_ExitDialog, 0));
  if (g_fd < 0) return;
  switch (etape) {
    case 0:  // the start page takes input
      if (g_place == kDepart) return Arrive();
      BoutonsDepartJeu(1);
      std::strcpy(txtNomJoueur, "JEAN");
      BoutonsDepartJeu(200);
      etape = 1;
      return;
    case 1:  // the career has begun
      if (DepartJeuEnCours) return;
      chrono = cHorloge.Chrono;
      etape = 2;
      return;
    case 2:  // its first day has passed
      if (cHorloge.Chrono == chrono) return;
      if (g_place == kCarriere) {
        if (!dial_ouvert) Arrive();
        return;
      }
      // The player becomes the country's president, whose advisers queue
      // their requests.
      pMonde->GagnePays(FirstPaysJoueur);
      if (!Solliciter(PERSO_GOUVERNEMENT, &requete)) _exit(4);
      Update_Dispo_info();
      gotoinfo6(6);
      etape = 3;
      return;
    case 3:  // the advisers' page lists the minister
      if (NumHWinTrans != 31 || !hWndDialog || PlaceEnFile(requete) == 0) return;
      SelectPerso(PlaceEnFile(requete));
      etape = 4;
      return;
    case 4:
      Dialoguer(0);
      etape = 5;
      return;
    case 5:  // the conversation is on the page, the face in its window
      if (pDialogue && pDialogue->Occupe && dial_ouvert && NumHWinTrans == 31 && hWndVisio &&
          IsWindowVisible(hWndVisio) && interlocuteur_selectionne)
        Arrive();
      return;
  }
}

void IdleChild(benchmark::State& state) {
  g_fd = std::atoi(std::getenv("KV_BENCH_IDLE_FD"));
  g_place = static_cast<Place>(std::atoi(std::getenv("KV_BENCH_IDLE_PLACE")));
  for (auto _ : state) {
    SetTourHook(Tour);
    WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr, const_cast<char*>(""),
            SW_SHOWNORMAL);
    _exit(5);  // the game ended by itself
  }
}
const bool g_child = [] {
  if (std::getenv("KV_BENCH_IDLE_FD")) benchmark::RegisterBenchmark("IdleChild", IdleChild)->Iterations(1);
  return true;
}();

// ---- the measure, in the parent --------------------------------------------

std::string Self() { return fs::canonical("/proc/self/exe").string(); }
std::string BuildDir() { return fs::path(Self()).parent_path().parent_path().string(); }
fs::path Dossier() { return fs::temp_directory_path() / ("kv-bench-idle-" + std::to_string(getpid())); }

// A sample disc and install folder, written once.
const fs::path& Sample() {
  static const fs::path dir = [] {
    fs::path d = Dossier();
    fs::create_directories(d / "cfg");
    std::string cmd = "XDG_CONFIG_HOME='" + (d / "cfg").string() + "' " + BuildDir() +
                      "/tools/mkdata/mkdata --quiet --disc '" + (d / "disc").string() + "' --install '" +
                      (d / "install").string() + "' --map-drive D > /dev/null";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "bench_idle: mkdata failed\n");
    return d;
  }();
  return dir;
}

struct Cleanup {
  ~Cleanup() {
    if (std::getenv("KV_BENCH_IDLE_FD")) return;
    std::error_code ec;
    fs::remove_all(Dossier(), ec);
  }
} g_cleanup;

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

double Cpu(const Use& u) {
  double ns = 0;
  for (const auto& [tid, t] : u.threads) ns += t.cpu_ns;
  return ns * 1e-9;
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

// The game started as this program's child; `ready` is the pipe's end on
// which it says that it is where the run wants it.
pid_t StartGame(bool sdl, Place place, int* ready) {
  const fs::path& d = Sample();
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("KV_BENCH_IDLE_FD", std::to_string(fds[1]).c_str(), 1);
    setenv("KV_BENCH_IDLE_PLACE", std::to_string(int(place)).c_str(), 1);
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
    if (chdir((d / "install").c_str()) != 0) _exit(127);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
    const std::string self = Self();
    execl(self.c_str(), self.c_str(), "--benchmark_filter=^IdleChild/", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  *ready = fds[0];
  return pid;
}

// Whether the game said it got there within `seconds`.
bool Arrived(int ready, int seconds) {
  pollfd p{ready, POLLIN, 0};
  char c = 0;
  return poll(&p, 1, seconds * 1000) == 1 && read(ready, &c, 1) == 1 && c == 1;
}

void IdleGame(benchmark::State& state) {
  const bool sdl = state.range(0) != 0;
  const auto place = static_cast<Place>(state.range(1));
  constexpr int kArriveS = 60, kSettleMaxMs = 30000, kReadMs = 100;
  const int idle_ms = place == kDepart ? 10000 : 24000;
  double share = 0, wakeups = 0;
  std::string busiest;
  for (auto _ : state) {
    int ready = -1;
    const pid_t pid = StartGame(sdl, place, &ready);
    if (pid < 0) {
      state.SkipWithError("the game did not start");
      return;
    }
    const bool there = Arrived(ready, kArriveS);
    close(ready);
    // Settled: once a second passes in which it uses under a tenth of a
    // core, at most kSettleMaxMs.
    Use a = Read(pid);
    for (int waited = 0; there && a.alive && waited < kSettleMaxMs; waited += 1000) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const Use next = Read(pid);
      const bool quiet = next.alive && Cpu(next) - Cpu(a) < 0.1;
      a = next;
      if (quiet) break;
    }
    Stretch s;
    s.Add(a, true);
    Use b = a;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(idle_ms);
    while (there && b.alive && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kReadMs));
      b = Read(pid);
      if (b.alive) s.Add(b, false);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!there) {
      state.SkipWithError(place == kDepart      ? "the start page did not show"
                          : place == kCarriere ? "the career did not start"
                                               : "the conversation did not open");
      return;
    }
    if (!a.alive || !b.alive) {
      state.SkipWithError("the game died");
      return;
    }
    share = wakeups = 0;
    busiest.clear();
    for (const Thread& t : s.PerThread()) {
      share += t.cpu_ns * 1e-6 / idle_ms;
      wakeups += t.switches / (idle_ms / 1000.0);
      if (t.switches > 0 && busiest.size() < 80) {
        char line[96];
        std::snprintf(line, sizeof line, "%s%s %.1f", busiest.empty() ? "" : ", ", t.name.c_str(),
                      t.switches / (idle_ms / 1000.0));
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
// start page, 1 a running career, 2 a conversation).
BENCHMARK(IdleGame)
    ->ArgsProduct({{0, 1}, {kDepart, kCarriere, kConversation}})
    ->ArgNames({"sdl", "place"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

#define KV_IDLE_GOALS(run, share, wakeups)                                          \
  KV_GOAL("IdleGame/" run "/iterations:1", "cpu_share", kv::bench::Slower, share); \
  KV_GOAL("IdleGame/" run "/iterations:1", "wakeups_per_s", kv::bench::Slower, wakeups)
KV_IDLE_GOALS("sdl:0/place:0", 0.015, 110);
KV_IDLE_GOALS("sdl:0/place:1", 0.015, 110);
KV_IDLE_GOALS("sdl:0/place:2", 0.05, 130);
KV_IDLE_GOALS("sdl:1/place:0", 0.015, 130);
KV_IDLE_GOALS("sdl:1/place:1", 0.015, 130);
KV_IDLE_GOALS("sdl:1/place:2", 0.05, 150);
