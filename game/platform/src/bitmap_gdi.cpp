// Surfaces to device contexts (Draw, DrawInDC, DrawStretch, FillInDC) and
// CPalette.  GDI calls used: GetDC/ReleaseDC, CreateCompatibleDC, DeleteDC,
// SelectObject, DeleteObject, CreateCompatibleBitmap, SetDIBColorTable,
// SetDIBitsToDevice, StretchDIBits, BitBlt, CreatePalette, SelectPalette,
// RealizePalette, SetSystemPaletteUse.
#include <algorithm>

#include "platform/bitmap.h"

namespace {

// The part of the clip rectangle covered by a w x h surface placed at (x, y).
bool Placed(const RECT* clip, int32_t x, int32_t y, uint32_t w, uint32_t h, RECT* out) {
  // The surface's right and bottom edges are summed in 64 bits before the cast to LONG, so a large
  // width cannot overflow int32 arithmetic on the way.
  RECT s{x, y, static_cast<LONG>(x + static_cast<int64_t>(w)), static_cast<LONG>(y + static_cast<int64_t>(h))};
  if (!clip) {
    *out = s;
  } else {
    // With a clip, the result is the overlap: a clip of {0,0,640,480} and a 100x100 surface placed
    // at (600,-20) give {600,0,640,80}.
    out->left = std::max(clip->left, s.left);
    out->top = std::max(clip->top, s.top);
    out->right = std::min(clip->right, s.right);
    out->bottom = std::min(clip->bottom, s.bottom);
  }
  // An empty or inverted overlap returns false, and every caller then draws nothing.
  return out->left < out->right && out->top < out->bottom;
}

const BITMAPINFO* Info(const SBitmapInfo256& bmi) { return reinterpret_cast<const BITMAPINFO*>(&bmi); }

}  // namespace

void CBitmap::Draw(HDC dc, const RECT* clip, int32_t x, int32_t y) {
  RECT a;
  if (!pBits || !dc || !Placed(clip, x, y, Width, Height, &a)) return;
  // cw and ch are the visible size; sx and sy_top are its offset inside the surface from the
  // top-left, e.g. a surface placed at x=-5 with a clip whose left edge is 0 gives sx=5.
  const int cw = a.right - a.left, ch = a.bottom - a.top;
  const int sx = a.left - x, sy_top = a.top - y;
  // Without a section the bits go straight to StretchDIBits, whose source y counts from the
  // bottom: Height 100, sy_top 10 and ch 20 give source row 70.
  if (!hDIB) {
    // Bottom-up bits: the source y counts from the bottom row.
    StretchDIBits(dc, a.left, a.top, cw, ch, sx, static_cast<int>(Height) - sy_top - ch, cw, ch, pBits,
                  Info(bmi), Usage, SRCCOPY);
    return;
  }
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  HGDIOBJ old = SelectObject(mem, hDIB);
  // 8-bit sections get bmiColors reloaded before each blit, so colour table changes show without
  // rebuilding the section.
  if (BitCount() == 8) SetDIBColorTable(mem, 0, 256, bmi.bmiColors);
  BitBlt(dc, a.left, a.top, cw, ch, mem, sx, sy_top, SRCCOPY);
  // The old object is put back before DeleteDC so the section is not still selected when the DC
  // goes.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void CBitmap::DrawInDC(HDC destination, HDC source, const RECT* clip, int32_t x, int32_t y, DWORD rop) {
  RECT a;
  // The pixels come from the source DC, not pBits; the surface gives only its size, the hDIB check
  // and the source offset of the clipped area.
  if (!hDIB || !destination || !source || !Placed(clip, x, y, Width, Height, &a)) return;
  BitBlt(destination, a.left, a.top, a.right - a.left, a.bottom - a.top, source, a.left - x, a.top - y,
         rop);
}

void CBitmap::DrawStretch(HDC dc, int32_t x, int32_t y, int32_t source_w, int32_t source_h, int32_t w,
                          int32_t h) {
  if (!pBits || !dc || source_w <= 0 || source_h <= 0 || w <= 0 || h <= 0) return;
  // Source sizes are clamped to the surface: source_h 600 on a 480-row surface becomes 480, so the
  // start row Height - source_h is 0.
  source_w = std::min<int32_t>(source_w, static_cast<int32_t>(Width));
  source_h = std::min<int32_t>(source_h, static_cast<int32_t>(Height));
  // The top source_w x source_h part: in bottom-up coordinates it starts
  // Height - source_h rows up.
  StretchDIBits(dc, x, y, w, h, 0, static_cast<int>(Height) - source_h, source_w, source_h, pBits,
                Info(bmi), Usage, SRCCOPY);
}

void CBitmap::FillInDC(HDC dc, const RECT* rect, int32_t w, int32_t h) {
  if (!pBits || !dc || !rect || w <= 0 || h <= 0) return;
  // The surface is converted once to a device-compatible bitmap, then blitted repeatedly as tiles.
  HBITMAP ddb = CreateCompatibleBitmap(dc, static_cast<int>(Width), static_cast<int>(Height));
  HDC mem = ddb ? CreateCompatibleDC(dc) : nullptr;
  if (!mem) {
    if (ddb) DeleteObject(ddb);
    return;
  }
  HGDIOBJ old = SelectObject(mem, ddb);
  SetDIBitsToDevice(mem, 0, 0, Width, Height, 0, 0, 0, Height, pBits, Info(bmi), Usage);
  // Tiles step by the surface size, each clipped to rect and to the w x h area: a 64-wide surface
  // with w=150 gives tiles at 0, 64 and 128, the last cut to 22 columns.
  for (int64_t ty = 0; ty < h; ty += Height)
    for (int64_t tx = 0; tx < w; tx += Width) {
      RECT t;
      const RECT area{0, 0, w, h};
      RECT tile{static_cast<LONG>(tx), static_cast<LONG>(ty), static_cast<LONG>(tx + Width),
                static_cast<LONG>(ty + Height)};
      t.left = std::max({tile.left, rect->left, area.left});
      t.top = std::max({tile.top, rect->top, area.top});
      t.right = std::min({tile.right, rect->right, area.right});
      t.bottom = std::min({tile.bottom, rect->bottom, area.bottom});
      if (t.left >= t.right || t.top >= t.bottom) continue;
      BitBlt(dc, t.left, t.top, t.right - t.left, t.bottom - t.top, mem, static_cast<int>(t.left - tx),
             static_cast<int>(t.top - ty), SRCCOPY);
    }
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(ddb);
}

// ---- CPalette -------------------------------------------------------------------

namespace {
void SystemPaletteUse(UINT use) {
  HDC screen = GetDC(nullptr);
  SetSystemPaletteUse(screen, use);
  ReleaseDC(nullptr, screen);
}
}  // namespace

// Static system colours are switched off first and turned back on only for mode 1; every entry
// starts black with PC_NOCOLLAPSE.
CPalette::CPalette(int32_t mode) : Mode(mode) {
  SystemPaletteUse(SYSPAL_NOSTATIC);
  if (mode == 1) SystemPaletteUse(SYSPAL_STATIC);
  for (auto& e : Log.palPalEntry) e = PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE};
  Create();
}

CPalette::~CPalette() {
  if (hPalette) DeleteObject(hPalette);
  // The screen goes back to static system palette use whatever mode was chosen.
  SystemPaletteUse(SYSPAL_STATIC);
}

// Each change to Log rebuilds the GDI palette, deleting the previous handle first.
void CPalette::Create() {
  if (hPalette) DeleteObject(hPalette);
  hPalette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&Log));
}

void CPalette::AddColors(const RGBQUAD* colours, int32_t mode) {
  if (!colours) return;
  for (int i = 0; i < 256; ++i) {
    // In mode 2 only colours with a nonzero rgbReserved are taken; the rest keep their current
    // entry.
    if (mode == 2 && colours[i].rgbReserved == 0) continue;
    Log.palPalEntry[i].peRed = colours[i].rgbRed;
    Log.palPalEntry[i].peGreen = colours[i].rgbGreen;
    Log.palPalEntry[i].peBlue = colours[i].rgbBlue;
  }
  Create();
}

void CPalette::GetColors(RGBQUAD* colours) const {
  if (!colours) return;
  for (int i = 0; i < 256; ++i)
    colours[i] = RGBQUAD{Log.palPalEntry[i].peBlue, Log.palPalEntry[i].peGreen, Log.palPalEntry[i].peRed, 1};
}

void CPalette::MakePalette(HDC dc) {
  if (!dc || !hPalette) return;
  // The previous palette is kept in hOldPalette; FALSE asks for the palette as a foreground
  // palette.
  hOldPalette = SelectPalette(dc, hPalette, FALSE);
  RealizePalette(dc);
}
