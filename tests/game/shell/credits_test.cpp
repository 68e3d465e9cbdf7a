// The credits on the manual clock: the window, the scroll by its 100 ms
// timer, the two clicks that end them; and the endings' nested loop, which
// ends with the credits, when their window goes or when the program stops.
#include "shell/credits.h"
#include "shell/actions_jeu.h"

#include <compat/testing.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "fenetres_fixture.h"
#include "model/monde_tables.h"
#include "platform/bitmap.h"
#include "shell/windows.h"
#include "shell/fin_partie.h"
#include "shell/globals.h"
#include "shell/rafraichir.h"
#include "shell/mainloop.h"

namespace {

struct Credits : ::testing::Test {
  AvecFenetres fenetres;
  void SetUp() override {
    compat::testing::use_manual_clock(true);
    bRun = 1;
    DepartJeuEnCours = 0;
    RunFlags = 0;
    SetRunFlags(0xFF);
  }
  void TearDown() override { compat::testing::use_manual_clock(false); }
  // Lets ms of the manual clock pass, pumping the messages (timers fire).
  static void Attendre(int ms) {
    for (int i = 0; i < ms; i += 10) {
      compat::testing::advance_clock_ns(10'000'000);
      GererMessages();
    }
  }
};

TEST_F(Credits, OpenOverTheWholeScreenAndRunFromGameOver) {
  SetRunFlags(RF_GAME_OVER);
  GoCredits();
  ASSERT_NE(hWndCredits, nullptr);
  EXPECT_TRUE(IsWindowVisible(hWndCredits));
  RECT r;
  GetWindowRect(hWndCredits, &r);
  EXPECT_EQ(r.right - r.left, HRes);
  EXPECT_EQ(r.bottom - r.top, VRes);
  EXPECT_EQ(RunFlags, RF_CREDITS);
  EXPECT_EQ(FinDeCredits, 0);
  EXPECT_EQ(ligne, 0);
  EXPECT_EQ(Pas_Increment, 2);
  EXPECT_EQ(CreditsFond[0].top, -1);
  EXPECT_EQ(Niveau, 0);  // back to the world map behind them
  // Nothing of the game shows around the credits: what the panels left
  // there is painted over in black.
  HDC dc = GetDC(hWndCredits);
  const RECT tout = {0, 0, HRes, VRes};
  FillRect(dc, &tout, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ASSERT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
  InvalidateRect(hWndCredits, nullptr, FALSE);
  UpdateWindow(hWndCredits);
  for (POINT p : {POINT{3, 3}, POINT{HRes - 4, VRes - 4}, POINT{HRes / 2, 2}})
    EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
  ReleaseDC(hWndCredits, dc);
}

TEST_F(Credits, ScrollTwoPixelsATickAndALineEveryFifteenTicks) {
  GoCredits();
  Attendre(100);
  EXPECT_EQ(decal, 2);
  Attendre(1400);  // 15 ticks: 30 pixels, a line
  EXPECT_EQ(ligne, 1);
  EXPECT_EQ(decal, 0);
  EXPECT_TRUE(IsWindow(hWndCredits));
  // The first click speeds them up.
  ClicCredits();
  EXPECT_EQ(Pas_Increment, 4);
  EXPECT_EQ(FinDeCredits, 0);
  Attendre(800);  // 8 ticks of 4: 32 pixels
  EXPECT_EQ(ligne, 2);
  // After line 198 the scroll starts again.
  ligne = NB_LIGNES_CREDITS - 1;
  decal = 28;
  Attendre(100);
  EXPECT_EQ(ligne, 0);
  // The second click ends them at the next tick.
  ClicCredits();
  EXPECT_EQ(FinDeCredits, 1);
  HWND fenetre = hWndCredits;
  Attendre(100);
  EXPECT_FALSE(IsWindow(fenetre));
  EXPECT_EQ(hWndCredits, nullptr);
  EXPECT_EQ(RunFlags, 0xFF);
}

// "Générique" from the start pages: when the credits end, the start pages
// are shown again and take input.
TEST_F(Credits, OnTheStartPagesTheCreditsLeadBackToThem) {
  GoCredits();
  DepartJeuEnCours = 1;
  ClicCredits();
  ClicCredits();
  Attendre(100);
  EXPECT_EQ(hWndCredits, nullptr);
  EXPECT_EQ(RunFlags, RF_MODAL);
  EXPECT_TRUE(dial_ouvert);
  EXPECT_TRUE(FullWin_On);
  EXPECT_EQ(NumHWinTrans, SelectDepartJeu + 1);
  ExitDialog(0);
  DepartJeuEnCours = 0;
}

TEST_F(Credits, LinesAreReadRound) {
  EXPECT_STREQ(LigneCredits(NB_LIGNES_CREDITS), LigneCredits(0));
  EXPECT_STREQ(LigneCredits(198 + 16), LigneCredits(15));
  EXPECT_STREQ(LigneCredits(-1), LigneCredits(198));
  int texte = 0;
  for (int j = 0; j < NB_LIGNES_CREDITS; ++j) {
    ASSERT_NE(LigneCredits(j), nullptr);
    texte += *LigneCredits(j) != 0;
  }
  EXPECT_GT(texte, 80);
}

// The logos of the credits picture stand in its right column, from x 512;
// every line, drawn from x 10 in the credits font of the largest screen,
// ends before them.
TEST(CreditsLignes, EveryLineEndsLeftOfTheLogos) {
  AvecFenetres fenetres(1024, 768);
  CreerPolices();
  HDC dc = GetDC(hWndApp);
  HGDIOBJ ancienne = SelectObject(dc, hFont[2]);
  int large = 0;
  for (int j = 0; j < NB_LIGNES_CREDITS; ++j) {
    const char* t = LigneCredits(j);
    SIZE s{};
    GetTextExtentPoint32A(dc, t, static_cast<int>(std::strlen(t)), &s);
    EXPECT_LE(10 + s.cx, X_COLONNE_CREDITS) << t;
    large = std::max<int>(large, s.cx);
  }
  EXPECT_GT(large, 200);  // the font measured real text
  SelectObject(dc, ancienne);
  ReleaseDC(hWndApp, dc);
}

// The lines are drawn in their own rectangles (x 10 to 630, 30 pixels
// high): the one scrolling out at the top and the one scrolling in at the
// bottom run to the picture's edges, and none reaches the logos' column.
TEST(CreditsLignes, ScrollToThePicturesEdgesLeftOfTheLogos) {
  AvecFenetres fenetres(1024, 768);
  CreerPolices();
  CBitmap image(640, 480, DIB_RGB_COLORS, TRUE, 8), propre(640, 480, DIB_RGB_COLORS, TRUE, 8);
  for (CBitmap* b : {&image, &propre}) {
    b->SetColor(0, 0, 0, 0);
    for (int c = 1; c < 256; ++c) b->SetColor(c, 255, 255, 255);
    for (int y = 0; y < 480; ++y) std::memset(b->Pixel8(0, y), 0, 640);
  }
  pbmCredits = &image;
  pbmCredits2 = &propre;
  CreditsFond[0].top = -1;
  int bords = 0, colonne = 0, gauche = 0;
  for (const auto& [premiere, decalage] : {std::pair{16, 15}, std::pair{13, 20}}) {
    ligne = premiere;  // a line half out at the top, another half in at the bottom
    decal = decalage;
    HDC dc = GetDC(hWndApp);
    PeindreCredits(dc, RECT{0, 0, 1, 1});
    ReleaseDC(hWndApp, dc);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (!*image.Pixel8(x, y)) continue;
        if (x < 10) ++gauche;
        if (x >= X_COLONNE_CREDITS) ++colonne;
        if (y < CADRE_CREDITS + EPAISSEUR_CADRE_CREDITS || y >= 480 - CADRE_CREDITS - EPAISSEUR_CADRE_CREDITS) ++bords;
      }
  }
  pbmCredits = pbmCredits2 = nullptr;
  EXPECT_GT(bords, 0);
  EXPECT_EQ(colonne, 0);
  EXPECT_EQ(gauche, 0);
  ligne = decal = 0;
}

// The endings' nested loop, with the player's clicks from a timer.
int g_clics = 0;
void CALLBACK Clics(HWND, UINT, UINT_PTR, DWORD) {
  if (hWndCredits && g_clics < 2) ++g_clics, ClicCredits();
}
void CALLBACK FermerCadre(HWND, UINT, UINT_PTR, DWORD) {
  if (hWndApp) DestroyWindow(hWndApp);
  hWndApp = nullptr;
}
void CALLBACK Arreter(HWND, UINT, UINT_PTR, DWORD) { bRun = 0; }

TEST_F(Credits, GameOverRunsItsCreditsThenANewGame) {
  g_clics = 0;
  SetTimer(hWndApp, 77, 300, Clics);
  GameOverSequence();
  EXPECT_EQ(g_clics, 2);
  EXPECT_EQ(hWndCredits, nullptr);
  EXPECT_EQ(DepartJeuEnCours, 1);  // a new game: back to the start pages
  EXPECT_EQ(bRun, 1);
}

TEST_F(Credits, TheWinningEndStopsTheProgramAfterTheCredits) {
  std::memset(tEtatJoueur, 0, sizeof tEtatJoueur);
  g_clics = 0;
  SetTimer(hWndApp, 77, 200, Clics);
  FinVictoire();
  EXPECT_EQ(bRun, 0);
  for (int e = 0; e < 33; ++e) EXPECT_EQ(tEtatJoueur[e], 1) << e;
  EXPECT_EQ(RunFlags, 0xFF);
}

// The loop over the credits also ends when the frame is closed or the
// program stops meanwhile (the credits, never ended, would keep it turning).
TEST_F(Credits, ClosingTheGameDuringTheCreditsEndsTheLoop) {
  SetTimer(hWndApp, 77, 100, FermerCadre);
  GameOverSequence();
  EXPECT_EQ(hWndCredits, nullptr);
}

TEST_F(Credits, AStoppingProgramEndsTheLoop) {
  SetTimer(hWndApp, 77, 100, Arreter);
  GameOverSequence();
  EXPECT_EQ(bRun, 0);
  EXPECT_EQ(hWndCredits, nullptr);
}

}  // namespace
