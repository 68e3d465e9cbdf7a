// The panels' rectangles, scaled from the 800 x 600 design screen.
#include "shell/layout.h"

// Turns the 800 x 600 design coordinates into panel rectangles for the real screen, then publishes
// them as globals. ComputeLayout builds a KvLayout from the resolution alone and touches no global
// state. SetLayout copies that layout field by field into the variables below, which the rest of
// the program reads, so they hold the last layout set and are stale until SetLayout runs.
int32_t YBas, YBas1;
int32_t LargBarreM, HautBarre, LargMap, HautMap;
int32_t xzoom2, yzoom2, Largzoom2, Hautzoom2;
int32_t xtheme3, ytheme3, Largtheme3, Hauttheme3;
int32_t xstatistique4, ystatistique4, Largstatistique4, Hautstatistique4;
int32_t xthermometre5, ythermometre5, Largthermometre5, Hautthermometre5;
int32_t xinfo6, yinfo6, Larginfo6, Hautinfo6;
int32_t XVisio, YVisio, LargVisio, HautVisio;
int32_t xtransparance11, ytransparance11, Largtransparance1, Hauttransparance1;
int32_t Xgc1, Ygc1, LargGC, HautGC;
int32_t LargElec, HautElec;
int32_t XRvf, YRvf;

// Each coordinate is scaled by truncating integer division: at hres 1024, sx(528) = 540672 / 800 =
// 675.
KvLayout ComputeLayout(int32_t hres, int32_t vres) {
  // 64-bit products: a huge desktop cannot overflow the multiplication.
  auto sx = [hres](int32_t v) { return static_cast<int32_t>(int64_t{v} * hres / kDesignWidth); };
  auto sy = [vres](int32_t v) { return static_cast<int32_t>(int64_t{v} * vres / kDesignHeight); };
  KvLayout l;
  l.YBas = sy(kDesignYBas);
  l.YBas1 = sy(kDesignYBas1);
  const int32_t right = sx(800), bottom = sy(600);
  const int32_t x470 = sx(470), x528 = sx(528);
  l.map = {0, 0, right, l.YBas};
  l.zoom2 = {0, l.YBas, x528, l.YBas1 - l.YBas};
  l.theme3 = {x528, l.YBas, right - x528, l.YBas1 - l.YBas};
  l.statistique4 = {0, l.YBas1, x470, bottom - l.YBas1};
  l.thermometre5 = {x470, l.YBas1, x528 - x470, bottom - l.YBas1};
  l.info6 = {x528, l.YBas1, right - x528, bottom - l.YBas1};
  // The view is a square whose side equals the statistics panel's height, anchored at the scaled
  // point (17, 222).
  l.visio = {sx(17), sy(222), l.statistique4.h, l.statistique4.h};
  // The map band splits one pixel past scaled 479; gc takes everything from there to hres, so the
  // two always cover the full width.
  const int32_t x479 = sx(479) + 1;
  l.transparance1 = {0, 0, x479, l.YBas};
  l.gc = {x479, 0, hres - x479, l.YBas};
  // One row shorter than the map band, ending just above YBas.
  l.elec = {0, 0, right, l.YBas - 1};
  l.xRvf = sx(50);
  l.yRvf = sy(50);
  return l;
}

void SetLayout(const KvLayout& l) {
  YBas = l.YBas;
  YBas1 = l.YBas1;
  // ComputeLayout sets map's x and y to 0, so these two globals always receive 0.
  LargBarreM = l.map.x;
  HautBarre = l.map.y;
  LargMap = l.map.w;
  HautMap = l.map.h;
  xzoom2 = l.zoom2.x, yzoom2 = l.zoom2.y, Largzoom2 = l.zoom2.w, Hautzoom2 = l.zoom2.h;
  xtheme3 = l.theme3.x, ytheme3 = l.theme3.y, Largtheme3 = l.theme3.w, Hauttheme3 = l.theme3.h;
  xstatistique4 = l.statistique4.x, ystatistique4 = l.statistique4.y;
  Largstatistique4 = l.statistique4.w, Hautstatistique4 = l.statistique4.h;
  xthermometre5 = l.thermometre5.x, ythermometre5 = l.thermometre5.y;
  Largthermometre5 = l.thermometre5.w, Hautthermometre5 = l.thermometre5.h;
  xinfo6 = l.info6.x, yinfo6 = l.info6.y, Larginfo6 = l.info6.w, Hautinfo6 = l.info6.h;
  XVisio = l.visio.x, YVisio = l.visio.y, LargVisio = l.visio.w, HautVisio = l.visio.h;
  xtransparance11 = l.transparance1.x, ytransparance11 = l.transparance1.y;
  Largtransparance1 = l.transparance1.w, Hauttransparance1 = l.transparance1.h;
  Xgc1 = l.gc.x, Ygc1 = l.gc.y, LargGC = l.gc.w, HautGC = l.gc.h;
  LargElec = l.elec.w, HautElec = l.elec.h;
  XRvf = l.xRvf, YRvf = l.yRvf;
}
