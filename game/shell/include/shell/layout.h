// Screen layout of the panels.  Every rectangle is given on an 800 x 600
// design screen and scaled once at start: x * HRes / 800, y * VRes / 600,
// integer arithmetic, multiply first, truncated.  Differences are taken
// after scaling; single pixels are added or taken after scaling too.
#pragma once

#include <cstdint>

// A window's place: left, top, width, height in screen pixels.
struct KvRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const KvRect&) const = default;
};

struct KvLayout {
  int32_t YBas = 0;   // bottom of the map area (design 396)
  int32_t YBas1 = 0;  // top of the lower panels (design 434)
  KvRect map;
  KvRect zoom2;                // zoom button bar
  KvRect theme3;               // theme button bar
  KvRect statistique4;         // statistics panel
  KvRect thermometre5;         // gauge column
  KvRect info6;                // information panel
  KvRect visio;                // face panel: a square, side the statistics panel's height
  KvRect transparance1;        // overlay / dialogue
  KvRect gc;                   // major-project window
  KvRect elec;                 // election window
  int32_t xRvf = 0, yRvf = 0;  // video window's corner
};

constexpr int32_t kDesignWidth = 800;
constexpr int32_t kDesignHeight = 600;
constexpr int32_t kDesignYBas = 396;
constexpr int32_t kDesignYBas1 = 434;

KvLayout ComputeLayout(int32_t hres, int32_t vres);

// The globals other parts of the shell use, set by SetLayout.
extern int32_t YBas, YBas1;
extern int32_t LargBarreM, HautBarre, LargMap, HautMap;  // map window
extern int32_t xzoom2, yzoom2, Largzoom2, Hautzoom2;
extern int32_t xtheme3, ytheme3, Largtheme3, Hauttheme3;
extern int32_t xstatistique4, ystatistique4, Largstatistique4, Hautstatistique4;
extern int32_t xthermometre5, ythermometre5, Largthermometre5, Hautthermometre5;
extern int32_t xinfo6, yinfo6, Larginfo6, Hautinfo6;
extern int32_t XVisio, YVisio, LargVisio, HautVisio;
extern int32_t xtransparance11, ytransparance11, Largtransparance1, Hauttransparance1;
extern int32_t Xgc1, Ygc1, LargGC, HautGC;
extern int32_t LargElec, HautElec;
extern int32_t XRvf, YRvf;

void SetLayout(const KvLayout& layout);
