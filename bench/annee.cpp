// The instructions of a year of the sample world, counted by callgrind on
// the headless runner (kvrun --sample, no player): the runs of 1 and 11
// years, whose difference over 10 is a year without the start.  A count of
// instructions does not depend on the machine's load or clock, so it is
// set beside a recorded figure: 119,468,178 a year (years 2001-2010) when
// the model checked every record it read as if it came from a file (the
// type records decoded from their bytes at each read, the table records
// with their field checks).  Goal: at most half of it (0.43 measured).
// Needs valgrind; without it the run fails, and says so.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ratio.h"

namespace {

namespace fs = std::filesystem;

constexpr double kInstructionsAvant = 119468178;

std::string BuildDir() { return fs::canonical("/proc/self/exe").parent_path().parent_path().string(); }

// The instructions callgrind counts in a run of kvrun over `annees` years;
// -1 when the run fails.
double Instructions(int annees) {
  const fs::path journal =
      fs::temp_directory_path() / ("kv-bench-annee-" + std::to_string(getpid()) + "-" + std::to_string(annees));
  const std::string cmd = "valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file='" +
                          journal.string() + "' '" + BuildDir() + "/tools/kvrun/kvrun' --sample --years " +
                          std::to_string(annees) + " --quiet > /dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  double n = -1;
  std::ifstream in(journal);
  for (std::string ligne; rc == 0 && std::getline(in, ligne);) {
    const size_t p = ligne.find("Collected : ");
    if (p != std::string::npos) n = std::strtod(ligne.c_str() + p + 12, nullptr);
  }
  std::error_code ec;
  fs::remove(journal, ec);
  return n;
}

void AnneeInstructions(benchmark::State& state) {
  if (std::system("valgrind --version > /dev/null 2>&1") != 0) {
    state.SkipWithError("valgrind is not installed");
    return;
  }
  double an = -1;
  for (auto _ : state) {
    const double un = Instructions(1), onze = Instructions(11);
    if (un < 0 || onze < 0) {
      state.SkipWithError("kvrun failed under callgrind");
      return;
    }
    an = (onze - un) / 10;
  }
  state.counters["instructions"] = an;
  state.counters["part_avant"] = an / kInstructionsAvant;
}
BENCHMARK(AnneeInstructions)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

KV_GOAL("AnneeInstructions/iterations:1", "part_avant", kv::bench::Slower, 0.5);
KV_RECORD("AnneeInstructions/iterations:1", "instructions");
