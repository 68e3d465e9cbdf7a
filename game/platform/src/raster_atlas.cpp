// Atlas blitters: the world picture (two pixels per cell each way) combined
// with the cell map, at zoom 2 (one picture pixel per destination pixel),
// zoom 4 (each picture pixel a 2 x 2 block) and a fractional zoom.
//
// Cells of states not shown are drawn darker (half intensity in 16-bit, the
// darkening table in 8-bit).  The 16-bit members at zoom 2 and 4 outline the
// bordered states in cyan.  Columns wrap around the map; rows past the
// picture or the cell map are not drawn; partial cells at the right and
// bottom edges of the area are drawn clipped.
#include <algorithm>
#include <array>

#include "platform/raster.h"

namespace {

std::array<uint8_t, 256> MakeDefaultDarken() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i >> 1);
  return t;
}
std::array<uint8_t, 256> g_darken = MakeDefaultDarken();

uint16_t Darker(uint16_t c) { return Half555(c); }
uint8_t Darker(uint8_t c) { return g_darken[c]; }

bool Marked(const uint8_t* table, uint16_t cell) { return table && table[AtlasState(cell)] != 0; }

template <class P>
bool SourceOk(const AtlasSource<P>& s) {
  return s.picture && s.cells && s.picture_pitch >= 2 * kAtlasCols && s.picture_rows > 0 &&
         s.first_cell >= 0 && s.first_cell < kAtlasCols * kAtlasRows;
}

// Which sides of a bordered cell face an unmarked neighbour.
struct Sides {
  bool left, right, up, down;
  bool any() const { return left || right || up || down; }
};

Sides BorderSides(const uint16_t* cells, int32_t row, int32_t col, const uint8_t* border) {
  Sides s{false, false, false, false};
  if (!border || !Marked(border, cells[row * kAtlasCols + col])) return s;
  auto at = [&](int32_t r, int32_t c) { return Marked(border, cells[r * kAtlasCols + c]); };
  s.left = !at(row, (col + kAtlasCols - 1) % kAtlasCols);
  s.right = !at(row, (col + 1) % kAtlasCols);
  s.up = !at(std::max(row - 1, 0), col);
  s.down = !at(std::min(row + 1, kAtlasRows - 1), col);
  return s;
}

// Zoom z (2 or 4): destination pixel (dx, dy) shows picture pixel
// (2 x column + (dx mod z) / (z / 2), 2 x row + (dy mod z) / (z / 2)) of the
// cell (first column + dx / z, first row + dy / z).
template <class P, bool kBorders>
void AffMapZ(const AtlasSource<P>& src, P* dst, int32_t dst_pitch, int32_t w, int32_t h, int32_t z) {
  if (!SourceOk(src) || w <= 0 || h <= 0) return;
  const int32_t row0 = src.first_cell / kAtlasCols, col0 = src.first_cell % kAtlasCols;
  const int32_t half = z / 2;
  for (int32_t dy = 0; dy < h; ++dy, dst -= dst_pitch) {
    int32_t row = row0 + dy / z;
    int32_t py = 2 * row + (dy % z) / half;
    if (row >= kAtlasRows || py >= src.picture_rows) break;
    const P* prow = src.picture - static_cast<ptrdiff_t>(py) * src.picture_pitch;
    const int32_t sub_y = dy % z;
    for (int32_t dx0 = 0; dx0 < w; dx0 += z) {
      int32_t col = (col0 + dx0 / z) % kAtlasCols;
      uint16_t cell = src.cells[row * kAtlasCols + col];
      int32_t n = std::min(z, w - dx0);
      P* d = dst + dx0;
      if constexpr (kBorders) {
        Sides s = BorderSides(src.cells, row, col, src.border);
        if (s.any()) {
          for (int32_t i = 0; i < n; ++i) {
            bool cyan;
            if (z == 2) cyan = true;
            else cyan = (s.left && i < 2) || (s.right && i >= 2) || (s.up && sub_y < 2) ||
                        (s.down && sub_y >= 2);
            d[i] = cyan ? static_cast<P>(kBorderColour) : P{0};
          }
          continue;
        }
      }
      bool shown = Marked(src.shown, cell);
      for (int32_t i = 0; i < n; ++i) {
        P c = prow[2 * col + i / half];
        d[i] = shown ? c : Darker(c);
      }
    }
  }
}

template <class P>
void AffMapFrac(const AtlasSource<P>& src, P* dst, int32_t dst_pitch, int32_t w, int32_t h,
                uint32_t step_x, uint32_t step_y) {
  if (!SourceOk(src) || w <= 0 || h <= 0 || step_x == 0 || step_y == 0) return;
  const int32_t row0 = src.first_cell / kAtlasCols, col0 = src.first_cell % kAtlasCols;
  const int64_t pw = 2 * kAtlasCols;
  for (int32_t dy = 0; dy < h; ++dy, dst -= dst_pitch) {
    int64_t py = 2 * int64_t{row0} + ((int64_t{dy} * step_y) >> 16);
    if (py >= src.picture_rows || py / 2 >= kAtlasRows) break;
    const P* prow = src.picture - py * src.picture_pitch;
    const uint16_t* crow = src.cells + (py / 2) * kAtlasCols;
    for (int32_t dx = 0; dx < w; ++dx) {
      int64_t px = (2 * int64_t{col0} + ((int64_t{dx} * step_x) >> 16)) % pw;
      P c = prow[px];
      dst[dx] = Marked(src.shown, crow[px / 2]) ? c : Darker(c);
    }
  }
}

}  // namespace

bool AtlasBorderCell(const uint16_t* cells, int32_t cell, const uint8_t* border) {
  if (!cells || cell < 0 || cell >= kAtlasCols * kAtlasRows) return false;
  return BorderSides(cells, cell / kAtlasCols, cell % kAtlasCols, border).any();
}

void SetTableAssombrir(const uint8_t* table256) {
  if (table256) std::copy(table256, table256 + 256, g_darken.begin());
  else g_darken = MakeDefaultDarken();
}

void _AffMap2_16(const AtlasSource<uint16_t>& s, uint16_t* d, int32_t pitch, int32_t w, int32_t h) {
  AffMapZ<uint16_t, true>(s, d, pitch, w, h, 2);
}
void _AffMap4_16(const AtlasSource<uint16_t>& s, uint16_t* d, int32_t pitch, int32_t w, int32_t h) {
  AffMapZ<uint16_t, true>(s, d, pitch, w, h, 4);
}
void _AffMap1_16(const AtlasSource<uint16_t>& s, uint16_t* d, int32_t pitch, int32_t w, int32_t h,
                 uint32_t sx, uint32_t sy) {
  AffMapFrac(s, d, pitch, w, h, sx, sy);
}
void _AffMap2(const AtlasSource<uint8_t>& s, uint8_t* d, int32_t pitch, int32_t w, int32_t h) {
  AffMapZ<uint8_t, false>(s, d, pitch, w, h, 2);
}
void _AffMap4(const AtlasSource<uint8_t>& s, uint8_t* d, int32_t pitch, int32_t w, int32_t h) {
  AffMapZ<uint8_t, false>(s, d, pitch, w, h, 4);
}
void _AffMap1(const AtlasSource<uint8_t>& s, uint8_t* d, int32_t pitch, int32_t w, int32_t h,
              uint32_t sx, uint32_t sy) {
  AffMapFrac(s, d, pitch, w, h, sx, sy);
}
