// Whole games: save and load of the sample world, each against writing
// (with the same flush and rename) and reading the same bytes at once, and
// one game year of the sample world through the clock (the world built
// again, not timed, before it passes 2500, the game's last year).  A save
// is timed on the wall clock, which its flushes wait on; a load and a year
// on the processor's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <compat/winbase.h>

#include "model/horloge.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"
#include "ratio.h"

namespace {

// The game saves into a folder of its own, which holds a few games: the
// save is measured there, in a fresh folder, not among the thousands of
// names a shared temporary folder may hold (a new name is looked up in its
// folder, whatever the case of its letters, and that lookup reads the
// folder).
struct Monde {
  std::string dossier;
  std::string fichier;
  Monde() {
    CreerPartieExemple();
    std::string modele = (std::filesystem::temp_directory_path() / "kv-bench-XXXXXX").string();
    if (::mkdtemp(modele.data())) dossier = modele;
    fichier = (std::filesystem::path(dossier.empty() ? std::filesystem::temp_directory_path().string() : dossier) /
               ("kv-bench-" + std::to_string(GetCurrentProcessId()) + ".sav")).string();
  }
  ~Monde() {
    DetruireModele();
    std::filesystem::remove(fichier);
    if (!dossier.empty()) std::filesystem::remove_all(dossier);
  }
};

void SauverPartie(benchmark::State& state) {
  Monde m;
  for (auto _ : state) benchmark::DoNotOptimize(SaveGame(m.fichier.c_str()));
  state.SetLabel(std::to_string(std::filesystem::file_size(m.fichier)) + " bytes");
}
BENCHMARK(SauverPartie)->Unit(benchmark::kMillisecond)->UseRealTime();

// A player waits on a load: its wall time per call, in ms, beside the
// processor time of the run.
void ChargerPartie(benchmark::State& state) {
  Monde m;
  if (!SaveGame(m.fichier.c_str())) state.SkipWithError("save failed");
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(LoadGame(m.fichier.c_str()));
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["ms"] = state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(ChargerPartie)->Unit(benchmark::kMillisecond);

// The floor of a save: its bytes written by one call to a new file, which
// reaches the disk and takes the save's name, its folder flushed.
void EcrireEnUneFois(benchmark::State& state) {
  Monde m;
  if (!SaveGame(m.fichier.c_str())) state.SkipWithError("save failed");
  const std::vector<char> octets = [&] {
    std::vector<char> v(std::filesystem::file_size(m.fichier));
    int fd = ::open(m.fichier.c_str(), O_RDONLY);
    if (fd < 0 || ::read(fd, v.data(), v.size()) != static_cast<ssize_t>(v.size())) v.clear();
    if (fd >= 0) ::close(fd);
    return v;
  }();
  const std::string tmp = m.fichier + ".tmp";
  const std::string dossier = std::filesystem::path(m.fichier).parent_path().string();
  for (auto _ : state) {
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && ::write(fd, octets.data(), octets.size()) == static_cast<ssize_t>(octets.size());
    ok = fd >= 0 && ::fsync(fd) == 0 && ok;
    if (fd >= 0) ::close(fd);
    ok = ok && ::rename(tmp.c_str(), m.fichier.c_str()) == 0;
    int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = d >= 0 && ::fsync(d) == 0 && ok;
    if (d >= 0) ::close(d);
    if (!ok) state.SkipWithError("write failed");
  }
}
BENCHMARK(EcrireEnUneFois)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a load: its bytes read by one call.
void LireEnUneFois(benchmark::State& state) {
  Monde m;
  if (!SaveGame(m.fichier.c_str())) state.SkipWithError("save failed");
  std::vector<char> octets(std::filesystem::file_size(m.fichier));
  for (auto _ : state) {
    int fd = ::open(m.fichier.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::read(fd, octets.data(), octets.size()) != static_cast<ssize_t>(octets.size()))
      state.SkipWithError("read failed");
    if (fd >= 0) ::close(fd);
    benchmark::DoNotOptimize(octets.data());
  }
}
BENCHMARK(LireEnUneFois)->Unit(benchmark::kMillisecond);

void UneAnnee() {
  const int32_t an = cHorloge.Annee;
  while (cHorloge.Annee == an) cHorloge.Run(MINUTES_JOUR);
}

// A year of the game as it runs: the world is made again (not timed) when
// its next year would pass 2500.
void AnneeDeJeu(benchmark::State& state) {
  auto m = std::make_unique<Monde>();
  for (auto _ : state) {
    if (cHorloge.Annee >= 2500) {
      state.PauseTiming();
      m.reset();
      m = std::make_unique<Monde>();
      state.ResumeTiming();
    }
    UneAnnee();
  }
  state.counters["day_tick_share"] = kv::bench::ShareOf(365 * kv::bench::kTick);
}
BENCHMARK(AnneeDeJeu)->Unit(benchmark::kMillisecond);

}  // namespace

// A save writes its bytes, flushes them to the disk, renames its file and
// flushes the folder: the flush dominates (14-19 ms on this disk), so a
// goal in milliseconds says only how fast the disk is.  The save's goal is
// the same write, flush and rename of its bytes at once: at most 1.5 x
// (1.02-1.40 measured).  A load reads its bytes as quickly, but also
// checks and builds the whole model and keeps a copy of the running game:
// at most 150 x reading its bytes at once (30-90 measured: the read takes
// 20-50 us) and 2 ms of wall time (1.1-1.6).  A year of the whole game, a
// day of the clock on average, within 0.2 % of a tick, as the world's own
// year in bench_monde (0.02 % measured).
KV_RATIO("SauverPartie/real_time", "EcrireEnUneFois/real_time", kv::bench::Slower, 1.5);
KV_RATIO("ChargerPartie", "LireEnUneFois", kv::bench::Slower, 150);
KV_GOAL("ChargerPartie", "ms", kv::bench::Slower, 2.0);
KV_GOAL("AnneeDeJeu", "day_tick_share", kv::bench::Slower, 0.002);
