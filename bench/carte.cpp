// The map view at 1024 x 768 on the sample disc: one full redraw of the
// isometric view and of the state's flat view, one animation step of the
// isometric view, each with its processor time as a multiple of a memcpy
// of the view's bytes measured in the same run ("x_memcpy": at most 100,
// 400 and 6; 24, 118 and 1.5 measured); and the share of one core the
// running game takes with the world or the isometric map open and nothing
// to do ("cpu_pct", at most 1.5: 0.3-0.6 measured, where the loop that
// woke every tick took 5.7 on the world map).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <compat/detail/desktop.h>
#include <compat/paths.h>

#include "model/election.h"
#include "model/etat.h"
#include "model/map.h"
#include "model/monde_tables.h"
#include "platform/files.h"
#include "ratio.h"
#include "shell/carte.h"
#include "shell/globals.h"
#include "shell/jeu.h"
#include "shell/kvapp.h"
#include "shell/layout.h"
#include "shell/mainloop.h"
#include "shell/navigation.h"
#include "shell/windows.h"

namespace {

constexpr int kEtat = 3;

std::string Dossier() {
  static std::string d;
  if (!d.empty()) return d;
  std::string bin;
  if (const char* b = std::getenv("KV_BINARY_DIR"); b && *b) bin = b;
  else bin = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
  d = (std::filesystem::temp_directory_path() / "kv-bench-carte").string();
  const std::string cmd = bin + "/tools/mkdata/mkdata --quiet --disc '" + d + "/disc' --install '" + d +
                          "/install' > /dev/null";
  if (std::system(cmd.c_str()) != 0) std::abort();
  return d;
}

// Processor seconds of one memcpy of n bytes (over a few hundred).
double Memcpy(size_t n) {
  std::vector<uint8_t> a(n, 1), b(n);
  constexpr int kFois = 400;
  const double t0 = kv::bench::ThreadSeconds();
  for (int k = 0; k < kFois; ++k) {
    std::memcpy(b.data(), a.data(), n);
    benchmark::DoNotOptimize(b.data());
  }
  return (kv::bench::ThreadSeconds() - t0) / kFois;
}

// The game built in this process, the player holding the state, the view
// at a level.
struct Partie {
  explicit Partie(int zoom) {
    const std::string d = Dossier();
    std::snprintf(_txtExtCD, sizeof _txtExtCD, "%s/disc/", d.c_str());
    HRes = 1024, VRes = 768;
    SetLayout(ComputeLayout(HRes, VRes));
    InstallerHoteModele();
    if (!InitGame()) std::abort();
    tEtatJoueur[kEtat] = 1;
    Niveau = zoom == 8 ? 3 : 2;
    InitSelection(kEtat);
    pMap->InitZoom(zoom, LargMap, HautMap);
    carte::InitSelect(kEtat);
    carte::Update();
  }
  ~Partie() { FreeGame(); }
};

void Rapport(benchmark::State& state, size_t octets, double secondes_par_tour) {
  state.counters["x_memcpy"] = secondes_par_tour / Memcpy(octets);
}

// Processor seconds per call of f.
template <class F>
double Chrono(benchmark::State& state, F f) {
  const double t0 = kv::bench::ThreadSeconds();
  int64_t n = 0;
  for (auto _ : state) {
    f();
    ++n;
  }
  return (kv::bench::ThreadSeconds() - t0) / double(std::max<int64_t>(n, 1));
}

void BM_RedessinIsometrique(benchmark::State& state) {
  Partie p(8);
  const double t = Chrono(state, [] { carte::AffMapIso(0, 0, pMap->LargeurVue, pMap->HauteurVue); });
  state.SetLabel(std::to_string(tSprIso.size()) + " plots");
  Rapport(state, static_cast<size_t>(pMap->LargeurVue) * pMap->HauteurVue * 2, t);
}
BENCHMARK(BM_RedessinIsometrique)->Unit(benchmark::kMillisecond);

void BM_RedessinPlat(benchmark::State& state) {
  Partie p(4);
  const double t = Chrono(state, [] { carte::AffMap(RECT{0, 0, pMap->LargeurVue, pMap->HauteurVue}); });
  Rapport(state, static_cast<size_t>(pMap->LargeurVue) * pMap->HauteurVue * 2, t);
}
BENCHMARK(BM_RedessinPlat)->Unit(benchmark::kMillisecond);

void BM_PasAnimation(benchmark::State& state) {
  Partie p(8);
  const double t = Chrono(state, [] { benchmark::DoNotOptimize(carte::AnimerIsometrie()); });
  Rapport(state, static_cast<size_t>(pMap->LargeurVue) * pMap->HauteurVue * 2, t);
}
BENCHMARK(BM_PasAnimation)->Unit(benchmark::kMillisecond);

// The whole program, two seconds of nothing to do.
int g_etape = 0;
bool g_iso = true;
std::chrono::steady_clock::time_point g_debut;
double g_cpu_debut = 0, g_pct = 0;

double Cpu() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Tour() {
  const double ecoule = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_debut).count();
  if (g_etape == 0 && ecoule > 0.5) {
    DepartJeuEnCours = 0;
    tEtatJoueur[kEtat] = 1;
    Niveau = 2;
    InitSelection(kEtat);
    POINT pt;
    pMap->NumParcToScreen(ptEtat[kEtat]->CaseCapitale, &pt);
    if (g_iso) Descendre(pt.x + 2, pt.y + 2);
    g_etape = 1;
    g_debut = std::chrono::steady_clock::now();
  } else if (g_etape == 1 && ecoule > 0.5) {
    g_cpu_debut = Cpu();
    g_etape = 2;
    g_debut = std::chrono::steady_clock::now();
  } else if (g_etape == 2 && ecoule > 2.0) {
    g_pct = 100 * (Cpu() - g_cpu_debut) / ecoule;
    g_etape = 3;
    PostMessageA(hWndApp, WM_CLOSE, 0, 0);
  }
}

void BM_JeuAuRepos(benchmark::State& state) {
  g_iso = state.range(0) != 0;
  const std::string d = Dossier();
  compat::set_drive('D', d + "/disc");
  setenv(kInstallEnv, (d + "/install").c_str(), 1);
  compat::desktop::set_mode(1024, 768, 16);
  for (auto _ : state) {
    g_etape = 0;
    g_debut = std::chrono::steady_clock::now();
    SetTourHook(Tour);
    WinMain(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000)), nullptr, const_cast<char*>(""), SW_SHOWNORMAL);
    SetTourHook(nullptr);
  }
  state.counters["cpu_pct"] = g_pct;
}
// 0: the world map (the loop alone); 1: the isometric map of a region.
BENCHMARK(BM_JeuAuRepos)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

KV_GOAL("BM_JeuAuRepos/0/iterations:1", "cpu_pct", kv::bench::Slower, 1.5);
KV_GOAL("BM_JeuAuRepos/1/iterations:1", "cpu_pct", kv::bench::Slower, 1.5);
KV_GOAL("BM_RedessinIsometrique", "x_memcpy", kv::bench::Slower, 100);
KV_GOAL("BM_RedessinPlat", "x_memcpy", kv::bench::Slower, 400);
KV_GOAL("BM_PasAnimation", "x_memcpy", kv::bench::Slower, 6);
