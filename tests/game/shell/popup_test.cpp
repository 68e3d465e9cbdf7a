// The popup scroll on the manual clock: the phrase of each action word,
// the zone under the mouse, the window's place, the title then the
// scrolling explanation, and its end when the mouse moves.
#include "shell/popup.h"

#include <compat/testing.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "fenetres_fixture.h"
#include "model/partie.h"
#include "platform/bitmap.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/mainloop.h"

namespace {

TEST(Popup, ThePhraseOfEachActionWord) {
  struct Cas {
    int mot;
    bool dialogue;
    const char* titre;
  };
  const Cas cas[] = {
      // The information buttons 0 to 10, by the page each opens.
      {0x1700, false, "Relations internationales"},
      {0x1701, false, "Gestion"},
      {0x1702, false, "Recherche"},
      {0x1703, false, "Terrain"},
      {0x1704, false, "Marché"},
      {0x1705, false, "Grands travaux"},
      {0x1706, false, "Conseillers"},
      {0x1707, false, "Lois"},
      {0x1708, false, "Archives"},  // page 36, the clips played
      {0x1709, false, "Élections"},
      {0x170A, false, "Options"},  // page 37, settings and saves
      {0x1401, false, "Zoom niveau Monde (F5)"},
      {0x1404, false, "Zoom niveau Région (F8)"},
      {0x1501, false, "Économie (F9)"},
      {0x1502, false, "Environnement (F10)"},
      {0x1503, false, "Société (F11)"},
      {0x1504, false, "Sciences (F12)"},
      {0x1601, false, "Disponibilité"},
      {0x1602, false, "Disponibilité"},
      {0x1901, false, "Avancer d'une année"},
      {0x1903, false, "Avancer d'un jour"},
      {0x2D00, true, "Sujet de campagne"},
      {0x2D13, true, "Sujet de campagne"},
      {0x2701, true, "Lance les élections !"},
      {5000, true, "Année  1"},
      {5011, true, "Année  1"},
      {5050, true, "Année  17"},
      {0x2D14, true, nullptr},
      {0x1401, true, nullptr},  // a zoom word in the dialogue window
      {0x2701, false, nullptr},
      {0x170B, false, nullptr},
      {0x8000, false, nullptr},
      {0, false, nullptr},
  };
  for (const Cas& c : cas) {
    const SPopupPhrase* p = PhraseAction(c.mot, c.dialogue);
    if (!c.titre) {
      EXPECT_EQ(p, nullptr) << std::hex << c.mot;
      continue;
    }
    ASSERT_NE(p, nullptr) << std::hex << c.mot;
    EXPECT_STREQ(p->Titre, c.titre) << std::hex << c.mot;
  }
  EXPECT_STREQ(PhrasePopup(1)->Texte, "Etablir différents traités entre les Pays.");
  EXPECT_STREQ(PhrasePopup(23)->Titre, "Année ");
  EXPECT_EQ(PhrasePopup(0), nullptr);
  EXPECT_EQ(PhrasePopup(27), nullptr);
  for (int i = 1; i <= 26; ++i) EXPECT_LE(std::strlen(PhrasePopup(i)->Titre), 30u) << i;
}

// Pixels of the popup's text colour in a window.
int PixelsClairs(HWND h) {
  HDC dc = GetDC(h);
  int n = 0;
  for (int y = 0; y < POPUP_HAUTEUR; ++y)
    for (int x = 0; x < POPUP_LARGEUR; ++x) n += GetRValue(GetPixel(dc, x, y)) > 200;
  ReleaseDC(h, dc);
  return n;
}

struct PopupDefile : ::testing::Test {
  AvecFenetres fenetres;
  void SetUp() override {
    compat::testing::use_manual_clock(true);
    bRun = 1;
    PopupScrollEnCours = 0;
    hWndStatus = nullptr;
    PopupScrollHwnd = hWndzoom2;
  }
  void TearDown() override {
    Fermer();
    compat::testing::use_manual_clock(false);
  }
  // A popup at a resting point, as the time step opens it.
  static void Ouvrir(int action, int x, int y) {
    PopupScrollRect = {x, y, x, y};
    InitPopupScroll(action, x, y);
  }
  // The mouse leaves the panels: whatever runs ends.
  static void Fermer() {
    PopupScrollRect = {-5, -5, -5, -5};
    DestroyStatus(0, 0);
  }
  // n ticks of the popup's 50 ms timer.
  static void Tics(int n) {
    for (int i = 0; i < n; ++i) {
      compat::testing::advance_clock_ns(50'000'000);
      GererMessages();
    }
  }
};

TEST_F(PopupDefile, TitleThenTheExplanationScrollsAndStartsAgain) {
  Ouvrir(0x1401, 30, 12);
  ASSERT_NE(hWndStatus, nullptr);
  EXPECT_EQ(PopupScrollEnCours, 1);
  EXPECT_EQ(PopupLastCode, 0x1401);
  EXPECT_STREQ(PopupScrollPhrase->Titre, "Zoom niveau Monde (F5)");
  // Beside the zoom bar: (x + its left + 2, y + its top + 2), 170 x 15.
  RECT r;
  GetWindowRect(hWndStatus, &r);
  EXPECT_EQ(r.left, 30 + xzoom2 + 2);
  EXPECT_EQ(r.top, 12 + yzoom2 + 2);
  EXPECT_EQ(r.right - r.left, POPUP_LARGEUR);
  EXPECT_EQ(r.bottom - r.top, POPUP_HAUTEUR);
  // A second popup does not start over the first.
  InitPopupScroll(0x1404, 40, 12);
  EXPECT_EQ(PopupLastCode, 0x1401);

  EXPECT_FALSE(IsWindowVisible(hWndStatus));
  Tics(2);
  EXPECT_FALSE(IsWindowVisible(hWndStatus));
  Tics(1);
  EXPECT_TRUE(IsWindowVisible(hWndStatus));
  // Repainted between two ticks, it still shows its title.
  InvalidateRect(hWndStatus, nullptr, TRUE);
  UpdateWindow(hWndStatus);
  EXPECT_GT(PixelsClairs(hWndStatus), 0);
  Tics(56);
  EXPECT_EQ(PopupDelais, 59);
  EXPECT_EQ(PopupScrollPos, 180);
  Tics(1);  // tick 60: the explanation starts
  EXPECT_EQ(PopupDelais, 60);
  EXPECT_EQ(PopupScrollPos, 176);
  Tics(10);
  EXPECT_EQ(PopupScrollPos, 136);
  const int n = static_cast<int>(std::strlen(PopupScrollPhrase->Texte)) + 90;
  Tics(n - 12);
  EXPECT_EQ(PopupScrollPos, 180 - 4 * (n - 1));
  Tics(1);
  EXPECT_EQ(PopupScrollPos, 180);
  EXPECT_EQ(PopupDelais, 60);

  // The mouse moves off the point: the popup and its window end.
  PopupScrollRect = {30, 12, 30, 12};
  DestroyStatus(30, 12);
  EXPECT_EQ(PopupScrollEnCours, 1);
  DestroyStatus(31, 12);
  EXPECT_EQ(PopupScrollEnCours, 0);
  const int pos = PopupScrollPos;
  Tics(3);
  EXPECT_EQ(PopupScrollPos, pos);  // no timer any more
  DestroyStatus(45, 12);             // the window goes beyond 10 pixels
  EXPECT_EQ(hWndStatus, nullptr);
}

// Stopped by a move within its square (its window stays), a bubble
// repainted shows what it showed, not an empty box.
TEST_F(PopupDefile, AStoppedBubbleRepaintsAsItStood) {
  tStatus = nullptr;
  Ouvrir(0x1401, 30, 12);
  Tics(3);
  ASSERT_TRUE(IsWindowVisible(hWndStatus));
  const int clairs = PixelsClairs(hWndStatus);
  EXPECT_GT(clairs, 0);
  DestroyStatus(33, 12);
  ASSERT_EQ(PopupScrollEnCours, 0);
  ASSERT_NE(hWndStatus, nullptr);
  InvalidateRect(hWndStatus, nullptr, TRUE);
  UpdateWindow(hWndStatus);
  EXPECT_EQ(PixelsClairs(hWndStatus), clairs);
}

TEST_F(PopupDefile, ATitleAloneStaysAndEachPanelPlacesIt) {
  hWndDialog = CreateWindowExA(0, "KvTestFrame", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, hWndApp, nullptr,
                               hInst, nullptr);
  PopupScrollHwnd = hWndDialog;
  Ouvrir(0x2701, 100, 50);
  ASSERT_NE(hWndStatus, nullptr);
  RECT r;
  GetWindowRect(hWndStatus, &r);
  EXPECT_EQ(r.left, 102);
  EXPECT_EQ(r.top, 52);
  Tics(10);
  EXPECT_EQ(PopupDelais, 4);
  EXPECT_TRUE(IsWindowVisible(hWndStatus));
  Fermer();

  struct Cas {
    HWND* fenetre;
    int dx, dy;
    const int32_t *x, *y;
  };
  const Cas cas[] = {{&hWndinfo6, -170, -15, &xinfo6, &yinfo6},
                     {&hWndtheme3, -170, 0, &xtheme3, &ytheme3},
                     {&hWndthermometre5, -170, -15, &xthermometre5, &ythermometre5}};
  for (const Cas& c : cas) {
    PopupScrollHwnd = *c.fenetre;
    Ouvrir(0x1601, 200, 20);
    ASSERT_NE(hWndStatus, nullptr);
    GetWindowRect(hWndStatus, &r);
    EXPECT_EQ(r.left, 200 + *c.x + c.dx);
    EXPECT_EQ(r.top, 20 + *c.y + c.dy);
    Fermer();
  }
  DestroyWindow(hWndDialog);
  hWndDialog = nullptr;
  // A word without a phrase opens nothing.
  Ouvrir(0x0101, 10, 10);
  EXPECT_EQ(hWndStatus, nullptr);
  EXPECT_EQ(PopupScrollEnCours, 0);
}

TEST_F(PopupDefile, TheZoneUnderTheMouseStrictly) {
  HCONTROL z{};
  z.Type = 1;
  z.X1 = 10, z.Y1 = 5, z.X2 = 50, z.Y2 = 30;
  z.Action = 0x1402;
  HCONTROL inerte = z;
  inerte.Action = 0;
  const auto image = HWIN::Ecrire({{inerte, z}});
  HWIN layout;
  ASSERT_TRUE(HWIN::Lire(image.data(), image.size(), &layout));
  CBitmap surface(100, 40, DIB_RGB_COLORS, TRUE, 8);
  CHyperControl c(&layout, &surface, 1, 100, 40);
  c.Zones[0] = {RECT{10, 5, 50, 30}, &layout.Page(0)[0]};
  c.Zones[1] = {RECT{10, 5, 50, 30}, &layout.Page(0)[1]};
  c.ZoneCount = 2;
  EXPECT_EQ(GetPopupScroll(&c, 10, 20), nullptr);  // on the edge
  EXPECT_EQ(hWndStatus, nullptr);
  EXPECT_EQ(GetPopupScroll(&c, 20, 20), nullptr);
  ASSERT_NE(hWndStatus, nullptr);
  EXPECT_EQ(PopupLastCode, 0x1402);
  // Beside the mouse it would cover the button it names: it stands above.
  RECT bulle, bouton = {10, 5, 50, 30};
  GetWindowRect(hWndStatus, &bulle);
  MapWindowPoints(hWndzoom2, nullptr, reinterpret_cast<POINT*>(&bouton), 2);
  EXPECT_FALSE(bulle.left < bouton.right && bouton.left < bulle.right && bulle.top < bouton.bottom &&
               bouton.top < bulle.bottom)
      << bulle.left << "," << bulle.top;
  EXPECT_EQ(bulle.bottom + 2, bouton.top);
  EXPECT_EQ(bulle.left, 20 + xzoom2 + 2);
  EXPECT_EQ(GetPopupScroll(nullptr, 20, 20), nullptr);
}

// The gauges' arrows set the availability written between them: the
// bubble of an arrow stands left of the whole column, at the pointer's
// height, covering nothing of it.
TEST_F(PopupDefile, TheGaugesBubbleStandsLeftOfTheirColumn) {
  RECT colonne;
  GetClientRect(hWndthermometre5, &colonne);
  const int largeur = colonne.right;
  HCONTROL moins{};
  moins.Type = 1;
  moins.X1 = 10, moins.Y1 = 60, moins.X2 = largeur - 10, moins.Y2 = 75;
  moins.Action = 0x1601;
  const auto image = HWIN::Ecrire({{moins}});
  HWIN layout;
  ASSERT_TRUE(HWIN::Lire(image.data(), image.size(), &layout));
  CBitmap surface(largeur, colonne.bottom, DIB_RGB_COLORS, TRUE, 8);
  CHyperControl c(&layout, &surface, 1, largeur, colonne.bottom);
  c.Zones[0] = {RECT{moins.X1, moins.Y1, moins.X2, moins.Y2}, &layout.Page(0)[0]};
  c.ZoneCount = 1;
  PopupScrollHwnd = hWndthermometre5;
  GetPopupScroll(&c, largeur / 2, 68);
  ASSERT_NE(hWndStatus, nullptr);
  RECT bulle;
  GetWindowRect(hWndStatus, &bulle);
  MapWindowPoints(hWndthermometre5, nullptr, reinterpret_cast<POINT*>(&colonne), 2);
  EXPECT_EQ(bulle.right + 2, colonne.left);
  EXPECT_EQ(bulle.top, 68 - POPUP_HAUTEUR + colonne.top);
}

// A bubble ends with its button, the pointer still: when the page under
// it is replaced by one without that button there, when its window hides,
// or when a window of its own takes the next page (as the election's
// window gives way to the verdict's).
TEST_F(PopupDefile, ABubbleEndsWithItsButton) {
  HCONTROL lancer{};
  lancer.Type = 1;
  lancer.X1 = 100, lancer.Y1 = 50, lancer.X2 = 200, lancer.Y2 = 80;
  lancer.Action = 0x2701;  // "Lance les élections !"
  HCONTROL accepter = lancer;
  accepter.Action = 0x2702;
  const auto image = HWIN::Ecrire({{lancer}, {accepter}});
  HWIN layout;
  ASSERT_TRUE(HWIN::Lire(image.data(), image.size(), &layout));
  CBitmap surface(400, 300, DIB_RGB_COLORS, TRUE, 8);
  CHyperControl c(&layout, &surface, 2, 400, 300);
  enum class Fin { Rien, Page, Cachee, Fenetre };
  for (Fin fin : {Fin::Rien, Fin::Page, Fin::Cachee, Fin::Fenetre}) {
    SCOPED_TRACE(static_cast<int>(fin));
    hWndDialog = CreateWindowExA(0, "KvTestFrame", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, hWndApp,
                                 nullptr, hInst, nullptr);
    pHCDialog = &c;
    PopupScrollHwnd = hWndDialog;
    c.Zones[0] = {RECT{100, 50, 200, 80}, &layout.Page(0)[0]};
    c.ZoneCount = 1;
    PopupScrollRect = {150, 60, 150, 60};
    GetPopupScroll(&c, 150, 60);
    ASSERT_NE(hWndStatus, nullptr);
    Tics(5);
    ASSERT_EQ(PopupScrollEnCours, 1);
    if (fin == Fin::Page) c.Zones[0].hc = &layout.Page(1)[0];
    if (fin == Fin::Cachee) ShowWindow(hWndDialog, SW_HIDE);
    if (fin == Fin::Fenetre) {
      DestroyWindow(hWndDialog);
      hWndDialog = CreateWindowExA(0, "KvTestFrame", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, hWndApp,
                                   nullptr, hInst, nullptr);
    }
    Tics(1);
    if (fin == Fin::Rien) {
      EXPECT_EQ(PopupScrollEnCours, 1);
      EXPECT_TRUE(IsWindowVisible(hWndStatus));
      Fermer();
    } else {
      EXPECT_EQ(PopupScrollEnCours, 0);
      EXPECT_EQ(hWndStatus, nullptr);
    }
    pHCDialog = nullptr;
    DestroyWindow(hWndDialog);
    hWndDialog = nullptr;
  }
}

TEST_F(PopupDefile, TheTimeStepStartsItOverAPanelWhenTheOptionIsOn) {
  Popup_On = 0;
  hWndMouse = hWndzoom2;
  MouseX = 20, MouseY = 10;
  compat::testing::advance_clock_ns(100'000'000);
  PopupScroll();
  EXPECT_EQ(PopupScrollHwnd, hWndzoom2);  // untouched
  PopupScrollHwnd = nullptr;
  Popup_On = 1;
  PopupScroll();  // no control built: nothing opens, but the point is kept
  EXPECT_EQ(PopupScrollHwnd, hWndzoom2);
  EXPECT_EQ(PopupScrollRect.left, 20);
  EXPECT_EQ(PopupScrollRect.bottom, 10);
  // Not again within 35 ms.
  PopupScrollHwnd = nullptr;
  compat::testing::advance_clock_ns(30'000'000);
  PopupScroll();
  EXPECT_EQ(PopupScrollHwnd, nullptr);
  // Not over the map.
  compat::testing::advance_clock_ns(40'000'000);
  hWndMouse = hWndMap;
  PopupScroll();
  EXPECT_EQ(PopupScrollHwnd, nullptr);
  Popup_On = 0;
}

}  // namespace
