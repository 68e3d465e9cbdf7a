// A full redraw of the largest authored panel page (the most zone records
// of any page of the sample disc), and the refresh of every value and text
// of the statistics panel's pages on the sample world, each beside the cost
// of one full-desktop present measured in the same run, in processor time
// (x_present: at most 0.5 and 1; 0.09 and 0.18 measured); a page of 880
// zones that all lie off the panel beside a page that only clears it (the
// drawing work of a zone is bounded by what the panel shows: at most 3 x;
// 2.3 measured).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "../tools/mkdata/src/panneaux_art.h"
#include "ratio.h"
#include "compat/detail/desktop.h"
#include "compat/detail/host.h"
#include "compat/win32.h"
#include "mkdata/panneaux.h"
#include "model/partie.h"
#include "platform/bitmap.h"
#include "platform/sprites.h"
#include "shell/actions.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/liaison.h"

namespace {

class Converting final : public compat::host::Host {
 public:
  const char* name() const override { return "bench"; }
  void present(const compat::desktop::Framebuffer& fb, const RECT& d) override {
    out_.resize(static_cast<size_t>(fb.width) * fb.height);
    for (int y = d.top; y < d.bottom; ++y) {
      const auto* row = reinterpret_cast<const uint16_t*>(fb.bits + static_cast<size_t>(y) * fb.pitch);
      uint32_t* o = &out_[static_cast<size_t>(y) * fb.width];
      for (int x = d.left; x < d.right; ++x) {
        uint32_t p = row[x], r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        o[x] = 0xFF000000u | (r << 19) | (g << 11) | (b << 3);
      }
    }
    benchmark::DoNotOptimize(out_.data());
  }
  void poll(std::vector<compat::host::InputEvent>*) override {}

 private:
  std::vector<uint32_t> out_;
};

// Processor seconds of one full-desktop present.
double Present() {
  setenv("COMPAT_HOST", "headless", 1);
  compat::host::set_host(std::make_unique<Converting>());
  compat::desktop::Framebuffer fb = compat::desktop::framebuffer();
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  constexpr int n = 40;
  const double t0 = kv::bench::ThreadSeconds();
  for (int i = 0; i < n; ++i) {
    compat::desktop::mark_dirty({0, 0, fb.width, fb.height});
    compat::host::present_now();
  }
  const double s = (kv::bench::ThreadSeconds() - t0) / n;
  compat::host::set_host(nullptr);
  return s;
}

void BM_RedrawLargestPanelPage(benchmark::State& state) {
  std::vector<mkdata::panneaux::Panneau> panneaux;
  std::string erreur;
  if (!mkdata::panneaux::ToutCompiler(&panneaux, &erreur)) {
    state.SkipWithError(erreur.c_str());
    return;
  }
  const mkdata::panneaux::Panneau* plus = nullptr;
  size_t page = 0;
  for (const auto& p : panneaux)
    for (size_t i = 0; i < p.pages.size(); ++i)
      if (!plus || p.pages[i].size() > plus->pages[page].size()) plus = &p, page = i;
  // A 16-bit surface of the design size, every bank of the panels in a slot.
  const std::string dir = std::filesystem::temp_directory_path() / "kv_bench_panneaux";
  std::filesystem::create_directories(dir);
  CBitmap surface(plus->largeur, plus->hauteur, DIB_RGB_COLORS, TRUE, 16);
  const auto pal = art::panneaux::Palette();
  int slot = 0;
  for (const auto& b : art::panneaux::Banques()) {
    std::vector<std::vector<uint8_t>> s;
    for (const auto& c : b.sprites) s.push_back(sprites::EncodeRunSprite(c.w, c.h, 0, 0, c.px.data()));
    const auto bytes = sprites::BuildBankFile(pal.data(), sprites::BuildBankImage(s));
    const std::string f = dir + "/" + b.file;
    if (FILE* o = std::fopen(f.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), o);
      std::fclose(o);
    }
    surface.LoadBankSpr(f.c_str(), slot++, nullptr);
  }
  std::filesystem::remove_all(dir);
  surface.SelectBankSpr(0);
  HRes = 800;
  VRes = 600;
  CreerPolices();
  auto image = HWIN::Ecrire(plus->pages);
  HWIN layout;
  HWIN::Lire(image.data(), image.size(), &layout);
  CHyperControl c(&layout, &surface, layout.NbPages(), plus->largeur, plus->hauteur);
  c.NewHWin(static_cast<int32_t>(page));
  const double present = Present();
  const double t0 = kv::bench::ThreadSeconds();
  for (auto _ : state) c.Update(nullptr);
  const double redraw = (kv::bench::ThreadSeconds() - t0) / double(state.iterations());
  state.counters["x_present"] = redraw / present;
  state.SetLabel(plus->nom + " page " + std::to_string(page) + ", " + std::to_string(plus->pages[page].size()) +
                 " zones");
  for (HFONT& f : hFont) {
    DeleteObject(f);
    f = nullptr;
  }
}
BENCHMARK(BM_RedrawLargestPanelPage)->Unit(benchmark::kMillisecond);

// Every value, range, colour and text the statistics panel's 50 pages ask.
void BM_RefreshStatisticsValues(benchmark::State& state) {
  std::vector<mkdata::panneaux::Panneau> panneaux;
  std::string erreur;
  if (!mkdata::panneaux::ToutCompiler(&panneaux, &erreur)) {
    state.SkipWithError(erreur.c_str());
    return;
  }
  const mkdata::panneaux::Panneau* stat = nullptr;
  for (const auto& p : panneaux)
    if (p.nom == "statistique4") stat = &p;
  CreerPartieExemple();
  const double present = Present();
  size_t appels = 0;
  const double t0 = kv::bench::ThreadSeconds();
  for (auto _ : state)
    for (const auto& page : stat->pages)
      for (const HCONTROL& z : page) {
        for (uint16_t id : {z.Item2, z.Item3, z.Item4}) {
          benchmark::DoNotOptimize(GetValeur(id));
          benchmark::DoNotOptimize(GetRange(id));
          benchmark::DoNotOptimize(GetColor(id));
        }
        benchmark::DoNotOptimize(GetTexte(z.Item2));
        appels += 10;
      }
  const double s = (kv::bench::ThreadSeconds() - t0) / double(state.iterations());
  state.SetLabel(std::to_string(appels / size_t(std::max<int64_t>(state.iterations(), 1))) + " calls");
  state.counters["x_present"] = s / present;
  DetruireModele();
}
BENCHMARK(BM_RefreshStatisticsValues)->Unit(benchmark::kMillisecond);

// Callbacks of fixed answers: wide pens, texts, slider values.
struct Fixes : ILiaison {
  int GetOnOff(int) override { return 1; }
  int GetColor(int id) override { return id & 0xFF; }
  int GetSprCurseur(int) override { return 0; }
  int Getspr(int id) override { return id % 8; }
  int GetNbItem(int) override { return 8; }
  float GetRange(int) override { return 100; }
  double GetValeur(int) override { return 40; }
  int SetValeur(int, float) override { return 0; }
  const char* GetTexte(int) override { return "Texte hors du panneau"; }
};

// Full redraws of one page on a 640 x 480 surface: a background, then
// `zones` zones of every kind in turn, with bevels, placed `dehors`
// pixels right of and below the panel.
void RedrawPage(benchmark::State& state, int zones, int dehors) {
  CBitmap surface(640, 480, DIB_RGB_COLORS, TRUE, 16);
  Fixes fixes;
  ILiaison* avant = SetLiaison(&fixes);
  HCONTROL fond;
  fond.Type = HT_FOND;
  fond.Item2 = 3;
  std::vector<HCONTROL> page = {fond};
  for (int i = 0; i < zones; ++i) {
    HCONTROL z;
    z.Type = static_cast<uint16_t>(3 + i % 19);  // every kind but the background and the map
    if (z.Type == HT_FOND || z.Type == HT_CARTE || z.Type == HT_FOND_SPRITE) z.Type = HT_BOITE;
    z.Border = HCB_BOSSE;
    z.X1 = static_cast<uint16_t>(640 + dehors + i % 40 * 10);
    z.Y1 = static_cast<uint16_t>(480 + dehors + i / 40 * 10);
    z.X2 = static_cast<uint16_t>(z.X1 + 60);
    z.Y2 = static_cast<uint16_t>(z.Y1 + 12);
    z.Action = kActionInerte;
    z.Item2 = z.Item3 = z.Item4 = z.Item5 = z.Item6 = z.Item7 = static_cast<uint16_t>(i);
    page.push_back(z);
  }
  auto image = HWIN::Ecrire({page});
  HWIN layout;
  HWIN::Lire(image.data(), image.size(), &layout);
  CHyperControl c(&layout, &surface, 1, 640, 480);
  c.NewHWin(0);
  for (auto _ : state) c.Update(nullptr);
  SetLiaison(avant);
}

void BM_RedrawPageOffThePanel(benchmark::State& state) { RedrawPage(state, 880, 300); }
BENCHMARK(BM_RedrawPageOffThePanel)->Unit(benchmark::kMicrosecond);

void BM_ClearPanel(benchmark::State& state) { RedrawPage(state, 0, 0); }
BENCHMARK(BM_ClearPanel)->Unit(benchmark::kMicrosecond);

}  // namespace

KV_RATIO("BM_RedrawPageOffThePanel", "BM_ClearPanel", kv::bench::Slower, 3.0);
KV_GOAL("BM_RedrawLargestPanelPage", "x_present", kv::bench::Slower, 0.5);
KV_GOAL("BM_RefreshStatisticsValues", "x_present", kv::bench::Slower, 1.0);
