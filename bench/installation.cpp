// The installer's copy of a 100 MB disc beside `cp` of the same files,
// both from the page cache into a fresh folder, in the same run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

void Done(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileBytes));
}

void Installation(benchmark::State& state) {
  Disc& d = disc();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(d.drive_c / "INSTALL");
    setup::state().target = "C:\\INSTALL";
    setup::state().maxi = false;
    setup::Journal journal;
    state.ResumeTiming();
    if (setup::CopyInstallFiles(journal) != setup::CopyResult::Done) state.SkipWithError("copy failed");
    journal.commit();
  }
  Done(state);
}
BENCHMARK(Installation)->Unit(benchmark::kMillisecond)->UseRealTime();

void Cp(benchmark::State& state) {
  Disc& d = disc();
  const std::string to = (d.drive_c / "CP").string();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(to);
    fs::create_directories(to);
    state.ResumeTiming();
    std::vector<std::string> args = {"cp", "-r", (d.disc / "DATA").string(), to};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    int status = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        status != 0)
      state.SkipWithError("cp failed");
  }
  Done(state);
}
BENCHMARK(Cp)->Unit(benchmark::kMillisecond)->UseRealTime();

KV_RATIO("Installation/real_time", "Cp/real_time", kv::bench::Faster, 0.5);

}  // namespace
