// Whole games: save and load of the sample world, one game year of the
// sample world through the clock, and a century as the headless runner
// does it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <compat/winbase.h>

#include "model/horloge.h"
#include "model/partie.h"
#include "model/sauvegarde.h"
#include "platform/files.h"

namespace {

struct Monde {
  std::string fichier;
  Monde() {
    CreerPartieExemple();
    fichier = (std::filesystem::temp_directory_path() /
               ("kv-bench-" + std::to_string(GetCurrentProcessId()) + ".sav")).string();
  }
  ~Monde() {
    DetruireModele();
    std::filesystem::remove(fichier);
  }
};

void SauverPartie(benchmark::State& state) {
  Monde m;
  for (auto _ : state) benchmark::DoNotOptimize(SaveGame(m.fichier.c_str()));
  state.counters["octets"] = static_cast<double>(std::filesystem::file_size(m.fichier));
}
BENCHMARK(SauverPartie)->Unit(benchmark::kMillisecond);

void ChargerPartie(benchmark::State& state) {
  Monde m;
  if (!SaveGame(m.fichier.c_str())) state.SkipWithError("save failed");
  for (auto _ : state) benchmark::DoNotOptimize(LoadGame(m.fichier.c_str()));
}
BENCHMARK(ChargerPartie)->Unit(benchmark::kMillisecond);

void AnneeDeJeu(benchmark::State& state) {
  Monde m;
  for (auto _ : state) {
    int32_t an = cHorloge.Annee;
    while (cHorloge.Annee == an) cHorloge.Run(MINUTES_JOUR);
  }
}
BENCHMARK(AnneeDeJeu)->Unit(benchmark::kMillisecond);

void Siecle(benchmark::State& state) {
  for (auto _ : state) {
    Monde m;
    for (int a = 0; a < 100; ++a) {
      int32_t an = cHorloge.Annee;
      while (cHorloge.Annee == an) cHorloge.Run(MINUTES_JOUR);
    }
  }
}
BENCHMARK(Siecle)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
