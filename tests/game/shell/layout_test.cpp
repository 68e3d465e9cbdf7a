// Panel rectangles scaled from the 800 x 600 design screen.
#include "shell/layout.h"

#include <gtest/gtest.h>

namespace {

// At 800 x 600 the scale is 1, so every rectangle equals the design table: the map is 396 high,
// the bar row reaches 434 and the lower panels fill the last 166 rows.
TEST(Layout, DesignScreenIsTheTableItself) {
  const KvLayout l = ComputeLayout(800, 600);
  EXPECT_EQ(l.YBas, 396);
  EXPECT_EQ(l.YBas1, 434);
  EXPECT_EQ(l.map, (KvRect{0, 0, 800, 396}));
  EXPECT_EQ(l.zoom2, (KvRect{0, 396, 528, 38}));
  EXPECT_EQ(l.theme3, (KvRect{528, 396, 272, 38}));
  EXPECT_EQ(l.statistique4, (KvRect{0, 434, 470, 166}));
  EXPECT_EQ(l.thermometre5, (KvRect{470, 434, 58, 166}));
  EXPECT_EQ(l.info6, (KvRect{528, 434, 272, 166}));
  EXPECT_EQ(l.visio, (KvRect{17, 222, 166, 166}));
  EXPECT_EQ(l.transparance1, (KvRect{0, 0, 480, 396}));
  EXPECT_EQ(l.gc, (KvRect{480, 0, 320, 396}));
  EXPECT_EQ(l.elec, (KvRect{0, 0, 800, 395}));
  EXPECT_EQ(l.xRvf, 50);
  EXPECT_EQ(l.yRvf, 50);
}

// Each edge is scaled and truncated on its own, and sizes are the differences of edges. For
// example, zoom2's height is 347 - 316 = 31, not a scaled 38.
TEST(Layout, SmallScreenScalesEachValueBeforeDifferences) {
  const KvLayout l = ComputeLayout(640, 480);
  EXPECT_EQ(l.map, (KvRect{0, 0, 640, 316}));  // 396 * 480 / 600 = 316.8
  EXPECT_EQ(l.YBas1, 347);                     // 434 * 480 / 600 = 347.2
  EXPECT_EQ(l.zoom2, (KvRect{0, 316, 422, 31}));
  EXPECT_EQ(l.theme3, (KvRect{422, 316, 218, 31}));
  EXPECT_EQ(l.statistique4, (KvRect{0, 347, 376, 133}));
  EXPECT_EQ(l.thermometre5, (KvRect{376, 347, 46, 133}));
  EXPECT_EQ(l.info6, (KvRect{422, 347, 218, 133}));
  EXPECT_EQ(l.visio, (KvRect{13, 177, 133, 133}));
  EXPECT_EQ(l.transparance1, (KvRect{0, 0, 384, 316}));  // 479 * 640 / 800 = 383.2, + 1
  EXPECT_EQ(l.gc, (KvRect{384, 0, 256, 316}));
  EXPECT_EQ(l.elec, (KvRect{0, 0, 640, 315}));
}

// Odd sizes such as 1279 x 959 are included: edges truncated one by one must still meet with no
// gap or overlap.
TEST(Layout, PanelsTileTheScreenForEveryAcceptedSize) {
  for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1279, 959}}) {
    const KvLayout l = ComputeLayout(w, h);
    // Lower panels and bars meet edge to edge and reach the screen's edges.
    EXPECT_EQ(l.zoom2.x + l.zoom2.w, l.theme3.x);
    EXPECT_EQ(l.theme3.x + l.theme3.w, w);
    EXPECT_EQ(l.statistique4.w, l.thermometre5.x);
    EXPECT_EQ(l.thermometre5.x + l.thermometre5.w, l.info6.x);
    EXPECT_EQ(l.info6.x + l.info6.w, w);
    EXPECT_EQ(l.map.h, l.zoom2.y);
    EXPECT_EQ(l.zoom2.y + l.zoom2.h, l.statistique4.y);
    EXPECT_EQ(l.statistique4.y + l.statistique4.h, h);
    EXPECT_EQ(l.transparance1.w, l.gc.x);
    EXPECT_EQ(l.gc.x + l.gc.w, w);
  }
}

// SetLayout copies the layout into the shell's globals. At 1024 x 768, YBas is 396 * 768 / 600 =
// 506.88, giving 506; xinfo6 is 528 * 1024 / 800 = 675.84, giving 675; info6 starts at 434 * 768 /
// 600 = 555.52, giving 555.
TEST(Layout, GlobalsFollowTheComputedLayout) {
  SetLayout(ComputeLayout(1024, 768));
  EXPECT_EQ(LargMap, 1024);
  EXPECT_EQ(HautMap, YBas);
  EXPECT_EQ(YBas, 506);
  EXPECT_EQ(xinfo6, 675);
  EXPECT_EQ(Hautinfo6, 768 - 555);
  EXPECT_EQ(LargVisio, Hautstatistique4);
  EXPECT_EQ(Xgc1, Largtransparance1);
}

}  // namespace
