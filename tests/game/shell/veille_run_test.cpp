// The idle game of the real program on the sample disc, on the virtual
// clock: its main loop wakes about once a second on the start page and in
// a running career (the music playing), not every game tick; the ticks it
// sleeps through still all count (48 s of running time are 768 ticks and
// two game days).  A wake is a moment of the program's clock at which the
// loop turned (on the virtual clock, time moves only while it waits).
#include <gtest/gtest.h>

#include <set>

#include "jeu_run_fixture.h"
#include "model/horloge.h"
#include "platform/music.h"
#include "shell/globals.h"
#include "shell/kvapp.h"
#include "shell/mainloop.h"
#include "shell/rafraichir.h"

namespace {

struct Veille {
  DWORD debut = 0, carriere = 0;
  std::set<DWORD> reveils_depart, reveils_carriere;
  uint32_t ticks = 0;
  int32_t jours = 0;
  bool musique = false;
  bool fini = false;
};
Veille g;

constexpr DWORD kDepart = 2000, kFinDepart = 12000;  // the start page's stretch, from the first turn
constexpr DWORD kMesure = 2000, kFinMesure = 50000;  // the career's, from its start

void Tour() {
  const DWORD t = GetTickCount();
  if (g.fini) return;
  if (g.debut == 0) g.debut = t;
  if (g.carriere == 0) {
    if (t - g.debut >= kDepart && t - g.debut < kFinDepart) g.reveils_depart.insert(t);
    if (t - g.debut >= kFinDepart) {
      g.musique = Musique_On && _MusicHandle != 0;
      DepartJeuEnCours = 0;  // past the start screen, the time running
      ExitDialog(0);
      g.carriere = t;
    }
    return;
  }
  const DWORD depuis = t - g.carriere;
  if (depuis < kMesure) return;
  if (g.ticks == 0) {
    g.ticks = Timer16;
    g.jours = cHorloge.NbJours;
  }
  if (depuis < kFinMesure) {
    g.reveils_carriere.insert(t);
    return;
  }
  g.ticks = Timer16 - g.ticks;
  g.jours = cHorloge.NbJours - g.jours;
  g.fini = true;
  PostMessageA(hWndApp, WM_CLOSE, 0, 0);
}

TEST(VeilleRun, TheIdleGameWakesAboutOnceASecond) {
  kvtest::TempDir dir("kvveille");
  ASSERT_TRUE(jeurun::PreparerDisque(dir));
  g = Veille{};
  EXPECT_EQ(jeurun::Lancer(Tour), 0);
  ASSERT_TRUE(g.fini);
  EXPECT_TRUE(g.musique);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  // The loop turned 4 times a second on the start page (waits of 250 ms)
  // and 16 in a career (every tick); a track's end (every 5 s) wakes it too.
  EXPECT_LE(g.reveils_depart.size(), 15u) << "over 10 s";
  EXPECT_LE(g.reveils_carriere.size(), 72u) << "over 48 s";
  EXPECT_NEAR(g.ticks, 48u * 16, 2u);
  EXPECT_EQ(g.jours, 2);
}

}  // namespace
