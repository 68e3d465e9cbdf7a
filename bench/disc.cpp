// The sample disc written by mkdata into an empty folder, as a player's
// first ./play.sh writes it: its wall time, its processor time (user and
// system, mkdata and anything it starts) and its peak memory, beside `cp`
// of the same bytes (the disc and the install folder it wrote) into a fresh
// folder, in the same run.  Then the disc's files written again, in the
// same run, as mkdata writes them (each whole beside its name and renamed
// over it, one flush of the disk at the end) beside the earlier way (each
// file's folder looked through for what killed runs left, the file flushed
// on its own, and its folder), each on a thread of its own, twice in turn:
// their least system times and the ratio.
//
// Goals: at most 1 s of system time (0.5 measured; forking a process per
// spoken phrase took 8-10 s, flushing each file on its own 1.7) and at most
// 128 MB at the peak (77 measured; the synthesiser's forks took 140); the
// files written at most half the earlier way's system time (a quarter
// to a half measured on a loaded machine, about a plain write's).  The wall and user times, and their multiple of the copy's,
// are records: the disc's pictures, clips and voices are made, not copied,
// and a loaded machine stretches them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <compat/host_files.h>

#include "programs.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;

std::string BuildDir() { return fs::canonical("/proc/self/exe").parent_path().parent_path().string(); }

// What a finished program used: its wall time, its processor time and its
// peak resident memory, with those of the programs it waited for.
struct Usage {
  bool ok = false;
  double wall_s = 0, user_s = 0, sys_s = 0, peak_mb = 0;
};

Usage Run(std::vector<std::string> args, const fs::path& log) {
  Usage u;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = kv::bench::Spawn(std::move(args), log);
  if (pid < 0) return u;
  int status = 0;
  rusage r{};
  if (wait4(pid, &status, 0, &r) != pid) return u;
  u.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  u.user_s = double(r.ru_utime.tv_sec) + 1e-6 * double(r.ru_utime.tv_usec);
  u.sys_s = double(r.ru_stime.tv_sec) + 1e-6 * double(r.ru_stime.tv_usec);
  u.peak_mb = double(r.ru_maxrss) / 1024;  // kB
  u.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return u;
}

uintmax_t Bytes(const fs::path& dir) {
  uintmax_t n = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) n += e.file_size();
  return n;
}

// The files of a folder (relative names) with their bytes.
std::vector<std::pair<fs::path, std::string>> Files(const fs::path& dir) {
  std::vector<std::pair<fs::path, std::string>> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out.emplace_back(fs::relative(e.path(), dir), std::string(std::istreambuf_iterator<char>(in), {}));
  }
  return out;
}

// Writes the files into `to` (its folders made beforehand) on a thread of
// its own, as mkdata writes them, or the earlier way: what the thread used.
Usage WriteFiles(const std::vector<std::pair<fs::path, std::string>>& files, const fs::path& to, bool earlier) {
  for (const auto& [name, bytes] : files) fs::create_directories((to / name).parent_path());
  Usage u;
  std::thread([&] {
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = true;
    for (const auto& [name, bytes] : files) {
      const fs::path path = to / name;
      if (earlier) {
        compat::clear_stale_temporaries_in(path.parent_path().string(), path.extension().string());
        if (char* real = ::realpath(path.c_str(), nullptr)) std::free(real);
      }
      ok = compat::replace_host_file(path, bytes, earlier ? compat::Flush::kNow : compat::Flush::kLater) && ok;
    }
    u.ok = compat::flush_replaced_files() && ok;
    rusage r{};
    ::getrusage(RUSAGE_THREAD, &r);
    u.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    u.user_s = double(r.ru_utime.tv_sec) + 1e-6 * double(r.ru_utime.tv_usec);
    u.sys_s = double(r.ru_stime.tv_sec) + 1e-6 * double(r.ru_stime.tv_usec);
  }).join();
  return u;
}

void DiscBesideCp(benchmark::State& state) {
  Usage disc, cp, written, earlier;
  uintmax_t bytes = 0;
  for (auto _ : state) {
    // A private home for mkdata's settings, made anew for each run.
    const kv::bench::PrivateHome h("disc", {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"});
    const fs::path made = h.root / "made", copy = h.root / "copy";
    fs::create_directories(made);
    disc = Run({BuildDir() + "/tools/mkdata/mkdata", "--quiet", "--disc", (made / "disc").string(),
                "--install", (made / "install").string()},
               h.root / "mkdata.out");
    if (!disc.ok || !fs::exists(made / "disc")) {
      state.SkipWithError(("mkdata failed: " + kv::bench::LastLine(h.root / "mkdata.out")).c_str());
      return;
    }
    bytes = Bytes(made);
    ::sync();  // the copy does not pay for the pages mkdata left to write back
    cp = Run({"cp", "-r", made.string(), copy.string()}, h.root / "cp.out");
    if (!cp.ok) {
      state.SkipWithError(("cp failed: " + kv::bench::LastLine(h.root / "cp.out")).c_str());
      return;
    }
    // Each way twice, in turn: the least of its two system times stands
    // for it (the flushes of other programs on the disk stretch some).
    const auto files = Files(made);
    for (int round = 0; round < 2; ++round) {
      for (const bool way : {false, true}) {
        ::sync();
        const Usage u = WriteFiles(files, h.root / ((way ? "earlier" : "now") + std::to_string(round)), way);
        if (!u.ok) {
          state.SkipWithError("the disc's files could not be written again");
          return;
        }
        Usage& least = way ? earlier : written;
        if (round == 0 || u.sys_s < least.sys_s) least = u;
      }
    }
  }
  state.counters["wall_s"] = disc.wall_s;
  state.counters["user_s"] = disc.user_s;
  state.counters["sys_s"] = disc.sys_s;
  state.counters["peak_mb"] = disc.peak_mb;
  state.counters["cp_wall_s"] = cp.wall_s;
  state.counters["x_cp"] = cp.wall_s > 0 ? disc.wall_s / cp.wall_s : 0;
  state.counters["write_sys_s"] = written.sys_s;
  state.counters["earlier_write_sys_s"] = earlier.sys_s;
  state.counters["x_earlier"] = earlier.sys_s > 0 ? written.sys_s / earlier.sys_s : 0;
  state.SetLabel(std::to_string(bytes >> 20) + " MB");
}
BENCHMARK(DiscBesideCp)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

KV_GOAL("DiscBesideCp/iterations:1", "sys_s", kv::bench::Slower, 1.0);
KV_GOAL("DiscBesideCp/iterations:1", "peak_mb", kv::bench::Slower, 128);
KV_RECORD("DiscBesideCp/iterations:1", "wall_s");
KV_RECORD("DiscBesideCp/iterations:1", "user_s");
KV_RECORD("DiscBesideCp/iterations:1", "cp_wall_s");
KV_RECORD("DiscBesideCp/iterations:1", "x_cp");
KV_GOAL("DiscBesideCp/iterations:1", "x_earlier", kv::bench::Slower, 0.5);
KV_RECORD("DiscBesideCp/iterations:1", "write_sys_s");
KV_RECORD("DiscBesideCp/iterations:1", "earlier_write_sys_s");
