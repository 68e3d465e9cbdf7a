// The refreshers: a window opened in place of another leaves none behind,
// and a control is shown again on its page even while no window shows it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fenetres_fixture.h"
#include "platform/bitmap.h"
#include "shell/globals.h"
#include "shell/hypercontrol.h"
#include "shell/kvapp.h"
#include "shell/rafraichir.h"

namespace {

// The overlay on a major-project page (with the window beside it), then on
// another page, then the election window: each time the window shown before
// is gone, and the major-project window with it.
TEST(Rafraichir, AWindowOpenedInPlaceOfAnotherLeavesNoneBehind) {
  AvecFenetres fenetres;
  NumHWinTrans = 15;
  Updatetransparance1();
  const HWND dialogue = hWndDialog, travaux = hWndGC;
  ASSERT_TRUE(IsWindow(dialogue));
  ASSERT_TRUE(IsWindow(travaux));
  NumHWinTrans = 31;
  Updatetransparance1();
  EXPECT_FALSE(IsWindow(dialogue));
  EXPECT_FALSE(IsWindow(travaux));
  ASSERT_TRUE(IsWindow(hWndDialog));
  EXPECT_EQ(hWndGC, nullptr);
  const HWND conseillers = hWndDialog;
  NumHWinTrans = 0;
  CreateElecWin();
  EXPECT_FALSE(IsWindow(conseillers));
  EXPECT_TRUE(IsWindow(hWndDialog));
  ExitDialog(0);
}

// With no dialogue window open, the refreshers of the dialogue, election
// and major-project controls still show their page.
TEST(Rafraichir, AControlIsShownAgainWithoutItsWindow) {
  std::vector<std::vector<HCONTROL>> pages(3, std::vector<HCONTROL>(1));
  for (auto& p : pages) p[0].Type = HT_FOND, p[0].Flags = HC_ACTIF;
  auto image = HWIN::Ecrire(pages);
  HWIN layout;
  ASSERT_TRUE(HWIN::Lire(image.data(), image.size(), &layout));
  CBitmap surface(40, 20, DIB_RGB_COLORS, TRUE, 8);
  CHyperControl c(&layout, &surface, layout.NbPages(), 40, 20);
  CHyperControl* avant[3] = {pHCDialog, pHCElec, pHCGC};
  const HWND fenetres[2] = {hWndDialog, hWndGC};
  hWndDialog = hWndGC = nullptr;
  pHCDialog = pHCElec = pHCGC = &c;
  NumHWinTrans = 2;
  UpdateDialog();
  EXPECT_EQ(c.Page, 2);
  NumHWinTrans = 1;
  UpdateFullWin();
  EXPECT_EQ(c.Page, 1);
  UpdateGC();
  EXPECT_EQ(c.Page, 0);
  pHCDialog = avant[0], pHCElec = avant[1], pHCGC = avant[2];
  hWndDialog = fenetres[0], hWndGC = fenetres[1];
}

}  // namespace
