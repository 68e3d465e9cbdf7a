// A second ./play.sh: from the script's start to the game's exec, the
// player's packages asked for, the release tree found configured and built,
// the sample disc found written.  The first start, which builds the release
// tree of this source folder and writes the disc into a private home, is not
// timed (with nothing built it takes minutes).  The script runs as a player
// runs it; the run sees the game start when the script's process becomes
// the game (its /proc/PID/exe), and stops it there.
//
// Goal: at most 1.5 s of wall time, which the player waits on, on a quiet
// machine (0.4-0.6 measured; asking dpkg once a package and configuring the
// tree each time took 4-6.5 s).  Its processor time (the script's and every
// program it waited for) is a record.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "programs.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = KV_BENCH_SOURCE_DIR;

// The processor seconds of a process and of the children it waited for.
double Cpu(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 2));
  std::string f;
  double ticks = 0;
  for (int i = 3; fields >> f && i <= 17; ++i)
    if (i >= 14) ticks += std::stod(f);  // utime, stime, cutime, cstime
  return ticks / double(sysconf(_SC_CLK_TCK));
}

struct Start {
  bool ok = false;
  double wall_s = 0, cpu_s = 0;
};

// ./play.sh until it becomes the game (within `limit`), which is stopped.
Start PlayUntilTheGame(const fs::path& log, std::chrono::seconds limit) {
  Start s;
  const std::string script = (kSource / "play.sh").string();
  const fs::path game = fs::weakly_canonical(kSource / "build/release/game/shell/kv");
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = kv::bench::Spawn({script}, log);
  if (pid < 0) return s;
  const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
  for (;;) {
    std::error_code ec;
    if (fs::read_symlink(exe, ec) == game) {
      s.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      s.cpu_s = Cpu(pid);
      s.ok = true;
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return s;  // it ended without the game
    if (std::chrono::steady_clock::now() - t0 > limit) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return s;
}

void SecondPlay(benchmark::State& state) {
  // A private home for the disc, the install folder and the drives.
  const kv::bench::PrivateHome h("play", {"XDG_CONFIG_HOME", "XDG_DATA_HOME"});
  setenv("COMPAT_HOST", "headless", 1);
  if (!PlayUntilTheGame(h.root / "first.log", std::chrono::minutes(40)).ok) {
    state.SkipWithError(
        ("the first ./play.sh did not start the game: " + kv::bench::LastLine(h.root / "first.log")).c_str());
    return;
  }
  Start s;
  for (auto _ : state) {
    s = PlayUntilTheGame(h.root / "second.log", std::chrono::seconds(60));
    if (!s.ok) {
      state.SkipWithError(
          ("the second ./play.sh did not start the game: " + kv::bench::LastLine(h.root / "second.log"))
              .c_str());
      return;
    }
  }
  state.counters["wall_s"] = s.wall_s;
  state.counters["cpu_s"] = s.cpu_s;
}
BENCHMARK(SecondPlay)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

KV_GOAL("SecondPlay/iterations:1", "wall_s", kv::bench::Slower, 1.5);
KV_RECORD("SecondPlay/iterations:1", "cpu_s");
