// The installer's copy of a 100 MB disc beside `cp` of the same files,
// both from the page cache into a fresh folder, in the same run.  Both run
// inside one benchmark, alternately, each after a sync: run as two
// benchmarks, the install ran first and left its written pages to slow cp
// down (single runs read 0.21 to 6.5 x cp).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <compat/paths.h>

#include "ratio.h"
#include "setup/setup.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 25;
constexpr size_t kFileBytes = 4u << 20;  // 100 MB in all

// A private home, the disc and drive C:, made once.
struct Disc {
  fs::path root, disc, drive_c;
  Disc() {
    char tmpl[] = "/tmp/kv-bench-install-XXXXXX";
    root = ::mkdtemp(tmpl);
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      fs::create_directories(root / var);
      setenv(var, (root / var).c_str(), 1);
    }
    setenv("COMPAT_HOST", "headless", 1);
    setenv("COMPAT_MSGBOX", "log", 1);
    disc = root / "disc";
    drive_c = root / "c";
    fs::create_directories(disc / "DATA");
    fs::create_directories(drive_c);
    std::string list;
    std::vector<char> bytes(kFileBytes);
    for (int i = 0; i < kFiles; ++i) {
      for (size_t j = 0; j < bytes.size(); ++j) bytes[j] = static_cast<char>((j * 31 + static_cast<size_t>(i)) >> 3);
      const std::string name = "DATA/F" + std::to_string(i) + ".DAT";
      std::ofstream(disc / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      list += "DATA\\F" + std::to_string(i) + ".DAT\r\n";
    }
    std::ofstream(disc / "Setup.ini", std::ios::binary)
        << "[AppName]\r\nBanc\r\n[PROGRESS BAR TITLE]\r\nCopie\r\n[DIRECTORY MINI]\r\nDATA\r\n\r\n"
        << "[FILES TO COPY INSTALL MINI]\r\n" << list << "\r\n";
    if (::chdir(disc.c_str()) != 0) std::abort();
    compat::set_drive('C', drive_c.string());
    setup::RegisterDialogs();
  }
  ~Disc() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Disc& disc() {
  static Disc d;
  return d;
}

// Seconds of wall time of f.
template <class F>
double Seconds(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The installer's copy into C:\INSTALL, made anew.
bool Install(Disc& d) {
  fs::remove_all(d.drive_c / "INSTALL");
  setup::state().target = "C:\\INSTALL";
  setup::state().maxi = false;
  setup::Journal journal;
  if (setup::CopyInstallFiles(journal) != setup::CopyResult::Done) return false;
  journal.commit();
  return true;
}

// cp -r of the same files into a fresh folder.
bool Cp(Disc& d) {
  const std::string to = (d.drive_c / "CP").string();
  fs::remove_all(to);
  fs::create_directories(to);
  std::vector<std::string> args = {"cp", "-r", (d.disc / "DATA").string(), to};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = 0;
  return posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid &&
         status == 0;
}

// The installation and cp, each timed after a sync (so that neither pays
// for the pages the other left to write back), in both orders in turn
// (so that neither always runs second, on a page cache the other warmed):
// the install's wall time over cp's, on the sums of the runs.
void InstallationBesideCp(benchmark::State& state) {
  Disc& d = disc();
  double install = 0, cp = 0;
  int64_t n = 0;
  for (auto _ : state) {
    bool ok = true;
    for (int k = 0; k < 2 && ok; ++k) {
      const bool install_first = (n + k) % 2 == 0;
      ::sync();
      const double t = install_first ? Seconds([&] { ok = Install(d); }) : Seconds([&] { ok = Cp(d); });
      (install_first ? install : cp) += t;
    }
    if (!ok) state.SkipWithError("the copy failed");
    ++n;
  }
  state.counters["install_s"] = install / static_cast<double>(n);
  state.counters["cp_s"] = cp / static_cast<double>(n);
  state.counters["x_cp"] = cp > 0 ? install / cp : 0;
}
BENCHMARK(InstallationBesideCp)->Unit(benchmark::kSecond)->Iterations(6);

// The install costs at most 2 x cp of the same files (1.23-1.81 measured
// with the syncs and both orders; a run without them read 0.21-6.5).
KV_GOAL("InstallationBesideCp/iterations:6", "x_cp", kv::bench::Slower, 2.0);
KV_RECORD("InstallationBesideCp/iterations:6", "install_s");
KV_RECORD("InstallationBesideCp/iterations:6", "cp_s");

}  // namespace
