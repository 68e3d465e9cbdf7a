// Help: the topic of each screen as one table, a page for every topic, and
// the viewer process watched through a fake viewer program.
#include "shell/aide.h"

#include <compat/testing.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/files.h"
#include "shell/aide_pages.h"
#include "shell/mainloop.h"
#include "testutil.h"

namespace {

using F = FenetreAide;

TEST(Aide, TheTopicOfEachScreen) {
  struct Cas {
    bool dialogue, plein;
    int trans, stat;
    F souris;
    int sujet;
  };
  const Cas cas[] = {
      // The election window over the whole screen, the start pages.
      {true, true, 0, 0, F::Carte, 27},
      {true, true, 1, 0, F::Autre, 27},
      {true, true, 2, 0, F::Autre, 1},
      {true, true, 6, 0, F::Autre, 1},
      {true, true, 7, 0, F::Statistiques, 0},
      // Overlay pages.
      {true, false, 0, 0, F::Autre, 29},
      {true, false, 4, 0, F::Autre, 29},
      {true, false, 49, 0, F::Autre, 29},
      {true, false, 5, 0, F::Autre, 0},
      {true, false, 7, 0, F::Autre, 32},
      {true, false, 10, 0, F::Autre, 32},
      {true, false, 11, 0, F::Autre, 34},
      {true, false, 14, 0, F::Autre, 34},
      {true, false, 15, 0, F::Autre, 31},
      {true, false, 18, 0, F::Autre, 31},
      {true, false, 19, 0, F::Autre, 26},
      {true, false, 22, 0, F::Autre, 26},
      {true, false, 23, 0, F::Autre, 30},
      {true, false, 26, 0, F::Autre, 30},
      {true, false, 27, 0, F::Autre, 33},
      {true, false, 30, 0, F::Autre, 33},
      {true, false, 31, 0, F::Autre, 28},
      {true, false, 32, 39, F::Carte, 0},
      {true, false, 36, 0, F::Autre, 25},
      {true, false, 37, 0, F::Autre, 12},
      {true, false, 38, 0, F::Autre, 0},
      // No dialogue: the newspaper, else the window under the mouse.
      {false, false, 31, 39, F::Carte, 10},
      {false, false, 0, 12, F::Statistiques, 2},
      {false, false, 0, 12, F::Jauges, 11},
      {false, false, 0, 12, F::Carte, 16},
      {false, false, 0, 12, F::Zoom, 16},
      {false, false, 0, 12, F::Autre, 0},  // the theme bar
      {false, true, 2, 12, F::Autre, 0},
  };
  for (const Cas& c : cas) {
    SEtatAide e;
    e.dialogue = c.dialogue;
    e.pleinEcran = c.plein;
    e.pageTrans = c.trans;
    e.pageStat = c.stat;
    e.souris = c.souris;
    EXPECT_EQ(SujetAide(e), c.sujet) << c.dialogue << c.plein << " " << c.trans << " " << c.stat;
    // Every topic the game can open has its page.
    EXPECT_NE(TitreAide(SujetAide(e)), nullptr) << SujetAide(e);
  }
}

TEST(Aide, EveryPageIsWholeHtmlWithLinksToTheOthers) {
  ASSERT_GT(NbSujetsAide, 10);
  for (int i = 0; i < NbSujetsAide; ++i) {
    const int n = tSujetsAide[i].numero;
    if (i > 0) {
      EXPECT_GT(n, tSujetsAide[i - 1].numero);
    }
    const char* const* p = nullptr;
    EXPECT_GE(ParagraphesAide(n, &p), 2) << n;
    const std::string h = HtmlAide(n);
    EXPECT_NE(h.find("<h1>"), std::string::npos) << n;
    EXPECT_NE(h.find(tSujetsAide[i].titre), std::string::npos) << n;
    EXPECT_NE(h.find("<b>" + std::string(tSujetsAide[i].titre) + "</b>"), std::string::npos) << n;
    for (int j = 0; j < NbSujetsAide; ++j) {
      char lien[32];
      std::snprintf(lien, sizeof lien, "href=\"kv%02d.html\"", tSujetsAide[j].numero);
      EXPECT_EQ(h.find(lien) != std::string::npos, i != j) << n << " " << lien;
    }
  }
  EXPECT_TRUE(HtmlAide(3).empty());
  EXPECT_EQ(PageAide(7), "D1Aide\\kv07.html");
}

// A fake viewer: a script that writes its process id and the page it was
// given, then waits (or ends at once).
struct Visionneuse : ::testing::Test {
  kvtest::TempDir dir{"kvaide"};
  std::string pid, page;
  void SetUp() override {
    std::snprintf(_txtExtDUR, sizeof _txtExtDUR, "%s/", dir.path().c_str());
    std::filesystem::create_directories(dir / "Aide");
    kvtest::write_file(dir / "Aide/kv26.html", HtmlAide(26));
    pid = dir / "pid";
    page = dir / "page";
    RunFlags = 0;
    SetRunFlags(0xFF);
    HelpProcessEnCours = 0;
  }
  void TearDown() override { unsetenv("COMPAT_OPENER"); }
  void Programme(const char* fin) {
    const std::string script = dir / "voir.sh";
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << page << "'\necho $$ > '" << pid << ".tmp'\nmv '"
                          << pid << ".tmp' '" << pid << "'\n"
                          << fin << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("COMPAT_OPENER", script.c_str(), 1);
  }
  // Waits (real time) for a condition; the bound only ends a run whose
  // viewer never comes, so it is far beyond what a loaded machine takes.
  template <class F>
  static bool Attendre(F f) {
    for (int i = 0; i < 6000; ++i) {
      if (f()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return f();
  }
  static char Etat(const std::string& p) {
    std::ifstream f("/proc/" + p + "/stat");
    std::string a, b;
    char c = 0;
    if (!(f >> a >> b >> c)) return 0;
    return c;
  }
};

TEST_F(Visionneuse, ABusyViewerRunsUntilAClickEndsItAndIsReaped) {
  Programme("exec sleep 30");
  LancerAide(26);
  EXPECT_EQ(HelpProcessEnCours, 1);
  EXPECT_EQ(RunFlags, RF_MODAL);
  ASSERT_TRUE(Attendre([&] { return kvtest::file_exists(pid); }));
  const std::string p = kvtest::read_text(pid).substr(0, kvtest::read_text(pid).find('\n'));
  EXPECT_EQ(kvtest::read_text(page), dir / "Aide/kv26.html\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(AideTerminee());  // busy is not ended
  EXPECT_EQ(HelpProcessEnCours, 1);
  TermineHelpProcess();  // a click into the game
  EXPECT_EQ(HelpProcessEnCours, 0);
  EXPECT_EQ(RunFlags, 0xFF);
  EXPECT_TRUE(Attendre([&] { return Etat(p) == 0; })) << "state " << Etat(p);
}

TEST_F(Visionneuse, AnOpenerThatReturnsLeavesTheGamePausedUntilThePlayerComesBack) {
  Programme("exit 0");
  compat::testing::clear_message_boxes();
  LancerAide(26);
  ASSERT_TRUE(Attendre([] { return WaitForSingleObject(HelpProcessInformation.hProcess, 0) == WAIT_OBJECT_0; }));
  // The page was handed over: the game stays paused, turn after turn.
  for (int i = 0; i < 3; ++i) TourBoucle();
  EXPECT_EQ(HelpProcessEnCours, 1);
  EXPECT_EQ(RunFlags, RF_MODAL);
  AideFenetreActive(true);  // still in the game's window: no return
  TourBoucle();
  EXPECT_EQ(HelpProcessEnCours, 1);
  AideFenetreActive(false);  // the viewer comes up
  TourBoucle();
  EXPECT_EQ(HelpProcessEnCours, 1);
  AideFenetreActive(true);  // the player comes back
  TourBoucle();
  EXPECT_EQ(HelpProcessEnCours, 0);
  EXPECT_EQ(RunFlags, 0xFF);
  EXPECT_EQ(HelpProcessInformation.hProcess, nullptr);
  EXPECT_TRUE(compat::testing::message_boxes().empty());
  const std::string p = kvtest::read_text(pid).substr(0, kvtest::read_text(pid).find('\n'));
  EXPECT_TRUE(Attendre([&] { return Etat(p) == 0; })) << "state " << Etat(p);  // reaped
}

TEST_F(Visionneuse, BackInTheGameWhileTheViewerRunsLeavesTheViewerOpen) {
  Programme("exec sleep 30");
  LancerAide(26);
  ASSERT_TRUE(Attendre([&] { return kvtest::file_exists(pid); }));
  const std::string p = kvtest::read_text(pid).substr(0, kvtest::read_text(pid).find('\n'));
  AideFenetreActive(false);
  EXPECT_FALSE(AideTerminee());
  AideFenetreActive(true);
  EXPECT_TRUE(AideTerminee());
  EXPECT_NE(Etat(p), 0);  // not ended by the game
  kill(std::stoi(p), SIGTERM);
}

// The help stops the game only while it is up: the flags it found come
// back after it (a page that stops time, the newspaper, game over), unless
// something set others meanwhile (a conversation that ended under it).
TEST_F(Visionneuse, TheRunFlagsBeforeTheHelpComeBackAfterIt) {
  setenv("COMPAT_OPENER", (dir / "absent").c_str(), 1);  // ended at once, the player told
  struct Cas {
    const char* quoi;
    int32_t avant;
    int32_t pendant;  // -1: nothing sets them while the help is up
    int32_t apres;
  };
  const Cas cas[] = {
      {"a modal page", RF_MODAL, -1, RF_MODAL},
      {"the newspaper", 0xDF, -1, 0xDF},
      {"play", 0xFF, -1, 0xFF},
      {"game over", RF_GAME_OVER, -1, RF_GAME_OVER},
      {"the conversation ended under the help", RF_MODAL, 0xFF, 0xFF},
  };
  for (const Cas& c : cas) {
    for (bool clic : {false, true}) {
      RunFlags = c.avant;
      LancerAide(26);
      EXPECT_EQ(RunFlags, c.avant == RF_GAME_OVER ? RF_GAME_OVER : RF_MODAL) << c.quoi;
      if (c.pendant >= 0) SetRunFlags(c.pendant);
      // Ended by the main loop's watch, or by a click into the game.
      if (clic) TermineHelpProcess();
      else TourBoucle();
      EXPECT_EQ(HelpProcessEnCours, 0) << c.quoi;
      EXPECT_EQ(RunFlags, c.apres) << c.quoi << (clic ? ", a click" : ", the watch");
    }
  }
}

// One F1, one box, whatever the time the opener takes to fail: it fails
// when the test lets it (a file it waits for), before or after the watch
// looks, before or after the player ends the help.
TEST_F(Visionneuse, AFailingOpenerIsToldOnceWhateverItsTime) {
  // The opener of each case waits for its own file (and ends if the
  // folder goes): none outlives the test.
  const std::string script = dir / "ouvrir.sh";
  kvtest::write_file(script, "#!/bin/sh\nwhile [ ! -e \"$GO\" ] && [ -d '" + dir.path() +
                                 "' ]; do sleep 0.01; done\nexit 3\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  setenv("COMPAT_OPENER", script.c_str(), 1);
  const std::string texte = "Aucun programme ne peut afficher l'aide.\nSa page est " + (dir / "Aide/kv26.html");
  // F: F1; X: the opener fails and has ended; T: a turn of the main loop;
  // C: a click into the game; R: the player goes to another window and
  // comes back.
  struct Cas {
    const char* quoi;
    const char* pas;
    size_t boites;
  };
  const Cas cas[] = {
      {"fails before the watch looks", "FXT", 1},
      {"fails after the watch looked", "FTTXT", 1},
      {"fails, then a click before the watch looks", "FXC", 1},
      {"fails, then the player comes back before the watch looks", "FXRT", 1},
      {"a click before it fails", "FTCXT", 0},
      {"the player back before it fails", "FTRTXT", 0},
      {"two F1, each failing", "FXTFTXT", 2},
  };
  int n = 0;
  for (const Cas& c : cas) {
    const std::string go = dir / ("echec" + std::to_string(++n));
    setenv("GO", go.c_str(), 1);
    compat::testing::clear_message_boxes();
    for (const char* p = c.pas; *p; ++p) {
      switch (*p) {
        case 'F': LancerAide(26); break;
        case 'X':
          kvtest::write_file(go, "");
          if (HelpProcessInformation.hProcess) {
            ASSERT_EQ(WaitForSingleObject(HelpProcessInformation.hProcess, 10000), WAIT_OBJECT_0) << c.quoi;
          }
          break;
        case 'T': TourBoucle(); break;
        case 'C': TermineHelpProcess(); break;
        case 'R': AideFenetreActive(false), AideFenetreActive(true); break;
      }
    }
    EXPECT_EQ(HelpProcessEnCours, 0) << c.quoi;
    EXPECT_EQ(RunFlags, 0xFF) << c.quoi;
    const auto boites = compat::testing::message_boxes();
    EXPECT_EQ(boites.size(), c.boites) << c.quoi;
    for (const auto& b : boites) EXPECT_EQ(b.text, texte) << c.quoi;
  }
  unsetenv("GO");
}

TEST_F(Visionneuse, ThePlayerIsToldWhenNoViewerCanShowThePage) {
  // The page as the file on the disk.
  const std::string chemin = dir / "Aide/kv26.html";
  const std::string sansVisionneuse = "Aucun programme ne peut afficher l'aide.\nSa page est " + chemin;
  struct Cas {
    const char* nom;
    std::function<void()> preparer;
    int sujet;
    std::string texte;
  };
  const Cas cas[] = {
      {"no opener", [&] { setenv("COMPAT_OPENER", (dir / "absent").c_str(), 1); }, 26, sansVisionneuse},
      {"the opener fails", [&] { Programme("exit 3"); }, 26, sansVisionneuse},
      {"no page", [&] { Programme("exec sleep 30"); }, 3,
       "La page d'aide " + (dir / "Aide/kv03.html") + " est introuvable."},
  };
  for (const Cas& c : cas) {
    compat::testing::clear_message_boxes();
    c.preparer();
    LancerAide(c.sujet);
    EXPECT_EQ(HelpProcessEnCours, 1) << c.nom;
    ASSERT_TRUE(Attendre([] { return AideTerminee(); })) << c.nom;
    const auto boites = compat::testing::message_boxes();
    ASSERT_EQ(boites.size(), 1u) << c.nom;
    EXPECT_EQ(boites[0].text, c.texte) << c.nom;
    EXPECT_EQ(boites[0].caption, "Kalvenor") << c.nom;
    TermineHelpProcess();
    EXPECT_EQ(RunFlags, 0xFF) << c.nom;
  }
}

}  // namespace
