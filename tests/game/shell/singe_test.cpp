// Random input over the whole game: the program on the sample disc,
// headless on the virtual clock, starts a game as a player does, then
// takes a seeded stream of clicks, moves, wheel turns and keys anywhere on
// the screen for a minute of its time (clips, dialogues, elections, saves,
// help pages and the start pages again, wherever the clicks lead).  It
// must end cleanly: no crash, no sanitizer report, no "BUG" box, and no
// hang past the run's end.  The same seed gives the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "panneaux_ecran.h"
#include "testutil.h"

namespace {

// A small generator of our own, so that a seed gives the same script with
// any standard library.
struct Hasard {
  uint64_t s;
  uint32_t operator()(uint32_t n) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    return static_cast<uint32_t>(s % n);
  }
};

const char* const kTouches[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
                                "0", "1", "5", "9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
                                "F9", "F10", "F11", "F12", "Enter", "Escape", "Space", "Tab",
                                "Backspace", "Delete", "Left", "Right", "Up", "Down", "PageUp",
                                "PageDown", "Home", "End"};

constexpr int kDebut = 9000;  // the game started

// The script: the first start page's country, a name and the start, then
// `duree` ms of random events from `graine`.
std::string Script(const std::string& disque, uint64_t graine, int duree) {
  const char* images = std::getenv("KV_SCREENSHOTS");  // a picture every 10 s when set
  std::ostringstream s;
  const Panneau elec = Charger(disque, "HCElec.bin", 801, 396, ComputeLayout(1024, 768).elec);
  constexpr int kDepart = 2;  // the first start page
  int x = 0, y = 0;
  EXPECT_TRUE(Point(elec, kDepart, "BoutonsDepartJeu", 1, &x, &y));
  s << "4000 click " << x << " " << y << "\n";
  EXPECT_TRUE(Point(elec, kDepart, "BoutonsDepartJeu", 101, &x, &y));
  s << "5000 click " << x << " " << y << "\n5500 text SINGE\n6500 key Enter\n";
  EXPECT_TRUE(Point(elec, kDepart, "BoutonsDepartJeu", 200, &x, &y));
  s << "7000 click " << x << " " << y << "\n";
  Hasard h{graine * 0x9E3779B97F4A7C15ull | 1};
  int t = kDebut;
  const int fin = t + duree;
  while (t < fin) {
    x = static_cast<int>(h(1024)), y = static_cast<int>(h(768));
    const uint32_t genre = h(100);
    if (genre < 55) s << t << " click " << x << " " << y << (h(8) == 0 ? " right" : " left") << "\n";
    else if (genre < 70) s << t << " move " << x << " " << y << "\n";
    else if (genre < 75) s << t << " wheel " << (h(2) ? 120 : -120) << "\n";
    else s << t << " key " << kTouches[h(sizeof kTouches / sizeof kTouches[0])] << "\n";
    const int suivant = t + 60 + static_cast<int>(h(400));
    if (images && *images && suivant / 10000 != t / 10000)
      s << t + 1 << " screenshot " << images << "/singe-" << graine << "-" << suivant / 10000 << ".png\n";
    t = suivant;
  }
  s << t << " close\n";
  return s.str();
}

class Singe : public testing::TestWithParam<uint64_t> {};

TEST_P(Singe, AMinuteOfRandomInputEndsCleanly) {
  kvtest::TempDir dir("singe");
  const std::string disque = dir / "disc", install = dir / "install";
  ASSERT_TRUE(kvtest::sample_disc(disque, install, "--map-drive D --register"));
  const int duree = 60000;
  kvtest::write_file(dir / "script.txt", Script(disque, GetParam(), duree));
  kvtest::write_file(dir / "opener.sh", std::string("#!/bin/sh\nexit 0\n"));
  std::filesystem::permissions(dir / "opener.sh", std::filesystem::perms::owner_all);
  // The help pages go to an opener that shows nothing; the run is bounded
  // a little after the script's close.
  const std::string cmd = "cd '" + install + "' && COMPAT_HOST=headless COMPAT_CLOCK=virtual COMPAT_MSGBOX=log" +
                          " COMPAT_OPENER='" + (dir / "opener.sh") + "' COMPAT_RUN_MS=" +
                          std::to_string(kDebut + duree + 5000) + " COMPAT_RUN_GRACE_MS=10000 COMPAT_INPUT='" +
                          (dir / "script.txt") + "' '" + build_dir() + "/game/shell/kv' 2> '" +
                          (dir / "stderr.txt") + "'";
  const int status = std::system(cmd.c_str());
  const std::string erreurs = kvtest::read_text(dir / "stderr.txt");
  ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << erreurs;
  EXPECT_EQ(WEXITSTATUS(status), 0) << erreurs;
  for (const char* mot : {"[message box] BUG", "Sanitizer", "runtime error", "still running", "virtual clock:"})
    EXPECT_EQ(erreurs.find(mot), std::string::npos) << mot << "\n" << erreurs;
}

INSTANTIATE_TEST_SUITE_P(Graines, Singe, testing::Values(1, 2, 3));

}  // namespace
