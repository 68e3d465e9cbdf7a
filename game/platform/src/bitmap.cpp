// CBitmap: construction, pixel memory, boxes, frames, sprites, block copies
// and the atlas.  Banks are in bank.cpp, picture files in bitmap_files.cpp,
// device contexts and CPalette in bitmap_gdi.cpp.
#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>

#include <compat/bytes.h>

#include "platform/sprites.h"

// Filled by GetTailleSprite with the width, height and hot spot of the last sprite it could read.
int32_t SprLarg = 0, SprHaut = 0, SprHotX = 0, SprHotY = 0;

namespace {
// Rounds up to a multiple of 4: 641 gives 644, 640 stays 640.
uint32_t Round4(uint32_t w) { return (w + 3) & ~3u; }
}  // namespace

// Entry index of the offset table is a little-endian 32-bit offset at byte 4 * index; an offset at
// or past ImageSize gives an empty reference, and the span runs to the image end, bounding what
// the sprite decoders may read.
SpriteRef SBankSpr::Sprite(int32_t index) const {
  if (!pImage || index < 0 || index >= nSprites) return {};
  uint32_t off = compat::load_le32(pImage + 4 * static_cast<size_t>(index));
  if (off >= ImageSize) return {};
  return {pImage + off, ImageSize - off};
}

// ---- allocation -----------------------------------------------------------

void* CBitmap::operator new(size_t bytes) noexcept {
  // CBitmap objects live in locked global blocks; a failure beeps and returns null, and a null
  // from a noexcept operator new makes the new expression yield null without running the
  // constructor.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
  void* p = h ? GlobalLock(h) : nullptr;
  if (!p) MessageBeep(static_cast<UINT>(-1));
  return p;
}

void CBitmap::operator delete(void* p) noexcept {
  if (!p) return;
  if (HGLOBAL h = GlobalHandle(p)) {
    GlobalUnlock(h);
    GlobalFree(h);
  }
}

// Width is rounded to 4 pixels, so it is the row pitch in pixels at both depths and ImageSize is
// in bytes: width 321 at 16 bits gives Width 324 and ImageSize 648 * height. The positive biHeight
// makes the rows bottom-up.
void CBitmap::InitHeader(uint32_t width, uint32_t height, uint16_t bitcount) {
  Width = Round4(width);
  Height = height;
  ImageSize = Width * Height * (bitcount / 8);
  BITMAPINFOHEADER& h = bmi.bmiHeader;
  h = {};
  h.biSize = 40;
  h.biWidth = static_cast<LONG>(Width);
  h.biHeight = static_cast<LONG>(Height);
  h.biPlanes = 1;
  h.biBitCount = bitcount;
  h.biCompression = BI_RGB;
}

bool CBitmap::AllocGlobal(size_t bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  void* p = h ? GlobalLock(h) : nullptr;
  if (!p) {
    if (h) GlobalFree(h);
    MessageBeep(static_cast<UINT>(-1));
    return false;
  }
  pBits = static_cast<uint8_t*>(p);
  // Rows are stored bottom-up, so the top row is row Height - 1: Width 320, Height 200, 8-bit
  // gives pTop = pBits + 199 * 320.
  pTop = pBits + static_cast<size_t>(Height ? Height - 1 : 0) * Width * BytesPerPixel();
  return true;
}

bool CBitmap::AllocSection(UINT usage) {
  HDC screen = GetDC(nullptr);
  RealizePalette(screen);
  void* bits = nullptr;
  // On failure hDIB is deleted and cleared, and pBits is not set.
  hDIB = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&bmi), usage, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!hDIB || !bits) {
    if (hDIB) DeleteObject(hDIB);
    hDIB = nullptr;
    return false;
  }
  pBits = static_cast<uint8_t*>(bits);
  pTop = pBits + static_cast<size_t>(Height ? Height - 1 : 0) * Width * BytesPerPixel();
  return true;
}

void CBitmap::ReleasePixels() {
  // Pixels of a DIB section go with hDIB; otherwise pBits is the locked global block from
  // AllocGlobal.
  if (hDIB) {
    DeleteObject(hDIB);
    hDIB = nullptr;
  } else if (pBits) {
    if (HGLOBAL h = GlobalHandle(pBits)) {
      GlobalUnlock(h);
      GlobalFree(h);
    }
  }
  pBits = pTop = nullptr;
}

// ---- constructors -----------------------------------------------------------

CBitmap::CBitmap(uint32_t width, uint32_t height, uint32_t usage, BOOL bDIBSection,
                 uint16_t bitcount) {
  Usage = usage;
  // Other depths fall back to 8; a side of 0 or above 16384 returns before any allocation, leaving
  // no pixels.
  if (bitcount != 8 && bitcount != 16) bitcount = 8;
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return;
  InitHeader(width, height, bitcount);
  if (bDIBSection) AllocSection(DIB_PAL_COLORS);
  else AllocGlobal(static_cast<size_t>(ImageSize) + Width);
}

// The face surface's constructor is the face engine's (game/faces3d).

CBitmap::~CBitmap() {
  // The face surface's end routine runs first, then the pixels and every slot's owned image are
  // freed.
  if (bVisage && FinVisage) FinVisage();
  ReleasePixels();
  for (auto& s : Slots) FreeSlot(s);
}

// ---- colours ------------------------------------------------------------------

void CBitmap::SetColor(const RGBQUAD* colours, int32_t first, int32_t count) {
  if (!colours || first < 0 || first >= 256 || count <= 0) return;
  // The copy is cut at the palette's end: first 250 with count 10 copies 6.
  count = std::min(count, 256 - first);
  std::copy(colours, colours + count, bmi.bmiColors + first);
}

void CBitmap::SetColor(int32_t index, uint8_t red, uint8_t green, uint8_t blue) {
  if (index < 0 || index >= 256) return;
  bmi.bmiColors[index] = RGBQUAD{blue, green, red, 0};
}

// ---- clipping ---------------------------------------------------------------

RasterClip CBitmap::LimitClip(RECT* clip) const {
  // Clip rectangles are inclusive (right and bottom are the last column and row) and are narrowed
  // in place; a null clip gives the whole surface.
  const LONG r = static_cast<LONG>(Width) - 1, b = static_cast<LONG>(Height) - 1;
  if (!clip) return {0, 0, r, b};
  clip->left = std::max<LONG>(clip->left, 0);
  clip->top = std::max<LONG>(clip->top, 0);
  clip->right = std::min<LONG>(clip->right, r);
  clip->bottom = std::min<LONG>(clip->bottom, b);
  return {clip->left, clip->top, clip->right, clip->bottom};
}

// The area of a box: rect and clip intersected, right and bottom exclusive.
bool CBitmap::BoxArea(const RECT* rect, RECT* clip, RECT* out) const {
  if (!pBits || !rect) return false;
  RECT c{0, 0, static_cast<LONG>(Width), static_cast<LONG>(Height)};
  if (clip) {
    LimitClip(clip);
    c = *clip;
  }
  // Example: rect {10, 10, 50, 30} without clip gives w 40, h 20.
  out->left = std::max(rect->left, c.left);
  out->top = std::max(rect->top, c.top);
  out->right = std::min(rect->right, c.right);
  out->bottom = std::min(rect->bottom, c.bottom);
  return out->left < out->right && out->top < out->bottom;
}

// ---- boxes and frames ---------------------------------------------------------

const SBankSpr* CBitmap::Bank() const {
  return pCurrent && pCurrent->pImage ? pCurrent : nullptr;
}

void CBitmap::AffBox(const RECT* rect, int32_t colour, RECT* clip) {
  RECT a;
  if (!BoxArea(rect, clip, &a)) return;
  const int32_t w = a.right - a.left, h = a.bottom - a.top;
  if (BitCount() == 16) {
    // Without a current bank the index is taken through the palette of slot 0's table.
    const uint16_t* table = pCurrent ? pCurrent->Colors : Slots[0].Colors;
    // At 16 bits the colour is an index looked up in the table by _Box16.
    _Box16(Pixel16(a.left, a.top), static_cast<int32_t>(Width), w, h, static_cast<uint8_t>(colour),
           table);
  } else {
    _Box(Pixel8(a.left, a.top), static_cast<int32_t>(Width), w, h, static_cast<uint8_t>(colour));
  }
}

void CBitmap::RopBox(const RECT* rect, RECT* clip, uint8_t and_mask, uint8_t or_value, uint8_t add) {
  RECT a;
  if (!BoxArea(rect, clip, &a)) return;
  const int32_t w = a.right - a.left, h = a.bottom - a.top;
  // At 16 bits the masks and the added value are not passed on.
  if (BitCount() == 16) _BoxRop16(Pixel16(a.left, a.top), static_cast<int32_t>(Width), w, h);
  else _BoxRop(Pixel8(a.left, a.top), static_cast<int32_t>(Width), w, h, and_mask, or_value, add);
}

void CBitmap::Cls(int32_t colour) {
  if (!pBits) return;
  if (BitCount() == 16) {
    auto* p = reinterpret_cast<uint16_t*>(pBits);
    // At 16 bits the colour is written as a raw 16-bit value, not as a palette index.
    Fill16(p, static_cast<size_t>(Width) * Height, static_cast<uint16_t>(colour));
  } else {
    std::memset(pBits, static_cast<uint8_t>(colour), static_cast<size_t>(Width) * Height);
  }
}

// Frame outline: the sides outside the clip are dropped, the others drawn as
// one-pixel lines (left and top in one colour, right and bottom in the other).
void CBitmap::Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t left_top,
                    int32_t right_bottom, RECT* clip) {
  if (!pBits) return;
  // A null clip lets a frame reach the last column and row.
  RasterClip c = clip ? LimitClip(clip)
                      : RasterClip{0, 0, static_cast<int32_t>(Width), static_cast<int32_t>(Height)};
  // A frame starting past the clip's right or bottom draws nothing.
  if (x > c.right || y > c.bottom) return;
  bool left = true, right = true, top = true, bottom = true;
  int64_t X = x, Y = y, W = w, H = h;
  // A side cut by the clip is not drawn: x -5, w 20 with clip left 0 drops the left side and
  // leaves X 0, W 15.
  if (X < c.left) {
    left = false;
    W -= c.left - X;
    X = c.left;
  }
  // Clip right 319, x 310, w 20 gives W 9 and drops the right side.
  if (X + W > c.right) {
    right = false;
    W = c.right - X;
  }
  if (Y < c.top) {
    top = false;
    H -= c.top - Y;
    Y = c.top;
  }
  if (Y + H > c.bottom) {
    bottom = false;
    H = c.bottom - Y;
  }
  if (W <= 0 || H <= 0) return;
  const int32_t pitch = static_cast<int32_t>(Width);
  const int32_t xi = static_cast<int32_t>(X), yi = static_cast<int32_t>(Y);
  const int32_t wi = static_cast<int32_t>(W), hi = static_cast<int32_t>(H);
  if (BitCount() == 16) {
    const uint16_t* table = pCurrent ? pCurrent->Colors : Slots[0].Colors;
    const uint8_t lt = static_cast<uint8_t>(left_top), rb = static_cast<uint8_t>(right_bottom);
    // Vertical lines run down from the frame's top row.
    if (left) _V_Line16(Pixel16(xi, yi), pitch, hi, lt, table);
    if (top) _H_Line16(Pixel16(xi, yi), wi, lt, table);
    if (right) _V_Line16(Pixel16(xi + wi - 1, yi), pitch, hi, rb, table);
    if (bottom) _H_Line16(Pixel16(xi, yi + hi - 1), wi, rb, table);
  } else {
    const uint8_t lt = static_cast<uint8_t>(left_top), rb = static_cast<uint8_t>(right_bottom);
    if (left) _VertiLine(Pixel8(xi, yi), pitch, hi, lt);
    if (top) _HorizLine(Pixel8(xi, yi), wi, lt);
    if (right) _VertiLine(Pixel8(xi + wi - 1, yi), pitch, hi, rb);
    if (bottom) _HorizLine(Pixel8(xi, yi + hi - 1), wi, rb);
  }
}

void CBitmap::AffCadre(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour, RECT* clip) {
  Frame(x, y, w, h, colour, colour, clip);
}

void CBitmap::AffCreux(int32_t x, int32_t y, int32_t w, int32_t h, int32_t light, int32_t dark,
                       RECT* clip) {
  // Dark goes to the left and top sides, light to the right and bottom.
  Frame(x, y, w, h, dark, light, clip);
}

// ---- sprites ------------------------------------------------------------------

SpriteRef CBitmap::CurrentSprite(int32_t index) const {
  const SBankSpr* b = Bank();
  return b ? b->Sprite(index) : SpriteRef{};
}

namespace {
bool ValidScale(float s) { return s > 0.0f && s <= 3.0f; }
// A 16.16 step per surface pixel: scale 2 gives 32768, scale 0.5 gives 131072.
uint32_t StepOf(float s) { return static_cast<uint32_t>(65536.0f / s); }
}  // namespace

void CBitmap::AffSprite(int32_t x, int32_t y, RECT* clip, int32_t index, int32_t colour_offset,
                        int32_t mode) {
  SpriteRef spr = CurrentSprite(index);
  if (!spr.data || !pBits) return;
  RasterClip c = LimitClip(clip);
  const int32_t pitch = static_cast<int32_t>(Width);
  if (BitCount() == 16) {
    auto* top = reinterpret_cast<uint16_t*>(pTop);
    if (mode == 3) {
      // The offset counts bytes into the slot's tables: 0 the first, 512 the second.
      if (colour_offset < 0 || colour_offset > 512 || (colour_offset & 1)) return;
      // pCurrent holds a bank here, since CurrentSprite only returns a sprite through Bank().
      _AffSprIso(x, y, c, pitch, spr, top, pCurrent->Colors + colour_offset / 2);
    } else {
      _AffSpr16(x, y, c, pitch, spr, top, pCurrent->Colors);
    }
  } else {
    // At 8 bits the offset goes to _AffSpr as one byte.
    _AffSpr(x, y, c, pitch, spr, pTop, static_cast<uint8_t>(colour_offset));
  }
}

void CBitmap::AffSprite(int32_t x, int32_t y, RECT* clip, int32_t index, float scale_x,
                        float scale_y, int32_t /*mode*/) {
  SpriteRef spr = CurrentSprite(index);
  if (!spr.data || !pBits || !ValidScale(scale_x) || !ValidScale(scale_y)) return;
  RasterClip c = LimitClip(clip);
  const int32_t pitch = static_cast<int32_t>(Width);
  if (BitCount() == 16)
    _SprStr16(x, y, c, pitch, spr, reinterpret_cast<uint16_t*>(pTop), StepOf(scale_x),
              StepOf(scale_y), pCurrent->Colors);
  else
    _AffSprStr(x, y, c, pitch, spr, pTop, StepOf(scale_x), StepOf(scale_y), 0);
}

void CBitmap::ConvWithSprite(int32_t x, int32_t y, RECT* clip, int32_t index, float scale,
                             const uint16_t* table) {
  SpriteRef spr = CurrentSprite(index);
  if (!spr.data || !pBits || !table || !ValidScale(scale)) return;
  RasterClip c = LimitClip(clip);
  const int32_t pitch = static_cast<int32_t>(Width);
  const uint32_t step = StepOf(scale);
  // The same step is used for both axes.
  if (BitCount() == 16)
    _Taches16(x, y, c, pitch, spr, reinterpret_cast<uint16_t*>(pTop), step, step, table);
  else
    _ConvSprStr(x, y, c, pitch, spr, pTop, step, step, table);
}

void CBitmap::FillWithSprite(RECT* clip, int32_t index) {
  SpriteRef spr = CurrentSprite(index);
  sprites::Header h;
  if (!spr.data || !pBits || !sprites::ReadHeader(spr, &h) || h.width <= 0 || h.height <= 0) return;
  RasterClip c = LimitClip(clip);
  const int32_t pitch = static_cast<int32_t>(Width);
  // Positions advance by the sprite's width and height so copies repeat over the whole surface;
  // the hot spot is added to each position.
  for (int64_t ty = 0; ty < Height; ty += h.height)
    for (int64_t tx = 0; tx < Width; tx += h.width) {
      int32_t x = static_cast<int32_t>(tx) + h.hot_x, y = static_cast<int32_t>(ty) + h.hot_y;
      if (BitCount() == 16)
        _AffSpr16(x, y, c, pitch, spr, reinterpret_cast<uint16_t*>(pTop), pCurrent->Colors);
      else
        _AffSpr(x, y, c, pitch, spr, pTop, 0);
    }
}

namespace {
// Steps that stretch a sprite side over a surface side.
uint32_t CoverStep(int32_t sprite, uint32_t surface) {
  // A 16.16 step so the sprite side spans the surface side: sprite 64 on surface 320 gives (64 <<
  // 16) / 320 = 13107.
  return static_cast<uint32_t>((static_cast<uint64_t>(sprite) << 16) / surface);
}
}  // namespace

void CBitmap::ClsWithSprite(RECT* clip, int32_t index, CBitmap* other, int32_t offset) {
  if (!pBits) return;
  const int32_t pitch = static_cast<int32_t>(Width);
  if (BitCount() != 16) {
    SpriteRef spr = CurrentSprite(index);
    sprites::Header h;
    if (!spr.data || !sprites::ReadHeader(spr, &h) || h.width <= 0 || h.height <= 0) return;
    RasterClip c = LimitClip(clip);
    uint32_t sx = CoverStep(h.width, Width), sy = CoverStep(h.height, Height);
    if (!sx || !sy) return;
    // The hot spot is scaled into surface pixels: hot_x 32 with step 13107 gives 2097152 / 13107 =
    // 160.
    int32_t x = static_cast<int32_t>((int64_t{h.hot_x} << 16) / sx);
    int32_t y = static_cast<int32_t>((int64_t{h.hot_y} << 16) / sy);
    _AffSprStr(x, y, c, pitch, spr, pTop, sx, sy, 0);
    return;
  }
  // 16-bit: the other surface, darkened, row by row from the top; each
  // source row is read only where it lies inside the other's pixels.
  if (!other || !other->pBits) return;
  const int64_t o_pitch = other->Width;
  const int64_t o_total = int64_t{other->Width} * other->Height;  // pixels
  const int64_t o_top = (int64_t{other->Height} - 1) * o_pitch;   // index of the top row
  const uint16_t* table = other->Bank() ? other->pCurrent->Colors : nullptr;
  // An 8-bit source needs a current bank's Colors to turn its indices into colours.
  if (other->BitCount() != 16 && !table) return;
  for (int64_t r = 0; r < Height; ++r) {
    // Start indexes the other surface's pixels for row r: its rows are bottom-up, so each row down
    // subtracts a pitch, and a and b keep start + i inside 0 to o_total. Other 320 x 200, offset
    // 0, r 0 gives start 63680 and b = min(Width, 320).
    int64_t start = o_top + offset - r * o_pitch;
    int64_t a = std::max<int64_t>(0, -start), b = std::min<int64_t>(Width, o_total - start);
    if (a >= b) continue;
    uint16_t* d = Pixel16(0, static_cast<int32_t>(r));
    if (other->BitCount() == 16) {
      const auto* s = reinterpret_cast<const uint16_t*>(other->pBits) + start;
      for (int64_t i = a; i < b; ++i) d[i] = Quarter555(s[i]);
    } else {
      const uint8_t* s = other->pBits + start;
      for (int64_t i = a; i < b; ++i) d[i] = Half555(table[s[i]]);
    }
  }
}

void CBitmap::ClsWithSpritetrans(RECT* clip, int32_t index) {
  SpriteRef spr = CurrentSprite(index);
  sprites::Header h;
  if (!spr.data || !pBits || !sprites::ReadHeader(spr, &h) || h.width <= 0 || h.height <= 0) return;
  RasterClip c = LimitClip(clip);
  // The sprite is stretched over the whole surface as in the 8-bit ClsWithSprite.
  uint32_t sx = CoverStep(h.width, Width), sy = CoverStep(h.height, Height);
  if (!sx || !sy) return;
  int32_t x = static_cast<int32_t>((int64_t{h.hot_x} << 16) / sx);
  int32_t y = static_cast<int32_t>((int64_t{h.hot_y} << 16) / sy);
  const int32_t pitch = static_cast<int32_t>(Width);
  if (BitCount() == 16)
    _SprStr16trans(x, y, c, pitch, spr, reinterpret_cast<uint16_t*>(pTop), sx, sy, pCurrent->Colors);
  else
    _AffSprStrtrans(x, y, c, pitch, spr, pTop, sx, sy);
}

void CBitmap::CalcRectSprite(int32_t x, int32_t y, int32_t index, float scale, RECT* out) {
  if (!out) return;
  SpriteRef spr = CurrentSprite(index);
  sprites::Header h;
  if (!spr.data || !ValidScale(scale) || !sprites::ReadHeader(spr, &h)) {
    *out = {0, 0, 1, 1};
    return;
  }
  // Example: x 100, hot_x 10, width 40, scale 2 gives left 80, right 160. Only left and top are
  // clamped at 0; a missing sprite or a bad scale gives {0, 0, 1, 1}.
  out->left = x - static_cast<LONG>(scale * static_cast<float>(h.hot_x));
  out->top = y - static_cast<LONG>(scale * static_cast<float>(h.hot_y));
  out->right = out->left + static_cast<LONG>(scale * static_cast<float>(h.width));
  out->bottom = out->top + static_cast<LONG>(scale * static_cast<float>(h.height));
  out->left = std::max<LONG>(out->left, 0);
  out->top = std::max<LONG>(out->top, 0);
}

void CBitmap::GetTailleSprite(int32_t index) {
  sprites::Header h;
  // A sprite whose header cannot be read leaves the globals as they were.
  if (!sprites::ReadHeader(CurrentSprite(index), &h)) return;
  SprLarg = h.width;
  SprHaut = h.height;
  SprHotX = h.hot_x;
  SprHotY = h.hot_y;
}

// ---- pixels -------------------------------------------------------------------

uint8_t* CBitmap::GetAdrBitmap(int32_t x, int32_t y) {
  if (!pBits) return nullptr;
  x = std::clamp<int32_t>(x, 0, static_cast<int32_t>(Width) - 1);
  y = std::clamp<int32_t>(y, 0, static_cast<int32_t>(Height) - 1);
  // Coordinates are clamped into the surface, and each row down subtracts a pitch from pTop:
  // 8-bit, Width 320, (5, 2) gives pTop + 5 - 640.
  return pTop + (static_cast<ptrdiff_t>(x) - static_cast<ptrdiff_t>(y) * Width) * BytesPerPixel();
}

void CBitmap::CopyBloc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h) {
  if (!pBits) return;
  // Both blocks are cut to the surface, by the same amount.
  int64_t X1 = x1, Y1 = y1, X2 = x2, Y2 = y2, W = w, H = h;
  // x1 -3, x2 10, w 20 gives a cut of 3: x1 0, x2 13, w 17.
  int64_t cut = std::max<int64_t>({0, -X1, -X2});
  X1 += cut, X2 += cut, W -= cut;
  cut = std::max<int64_t>({0, -Y1, -Y2});
  Y1 += cut, Y2 += cut, H -= cut;
  W = std::min<int64_t>({W, int64_t{Width} - X1, int64_t{Width} - X2});
  H = std::min<int64_t>({H, int64_t{Height} - Y1, int64_t{Height} - Y2});
  if (W <= 0 || H <= 0) return;
  const int32_t pitch = static_cast<int32_t>(Width);
  const int32_t wi = static_cast<int32_t>(W), hi = static_cast<int32_t>(H);
  const int32_t ax = static_cast<int32_t>(X1), ay = static_cast<int32_t>(Y1);
  const int32_t bx = static_cast<int32_t>(X2), by = static_cast<int32_t>(Y2);
  // One of four routines is chosen by whether X1 < X2 and Y2 > Y1; the 8-bit and 16-bit sets
  // follow the same choice.
  const bool right_to_left = X1 < X2, upward = Y2 > Y1;
  if (BitCount() == 16) {
    auto fn = right_to_left ? (upward ? _CopyGH16 : _CopyGB16) : (upward ? _CopyDH16 : _CopyDB16);
    fn(Pixel16(ax, ay), Pixel16(bx, by), pitch, wi, hi);
  } else {
    auto fn = right_to_left ? (upward ? _CopyBlocGH : _CopyBlocGB)
                            : (upward ? _CopyBlocDH : _CopyBlocDB);
    fn(Pixel8(ax, ay), Pixel8(bx, by), pitch, wi, hi);
  }
}

void CBitmap::AffAtlas(int32_t x, int32_t y, int32_t w, int32_t h,
                       const AtlasSource<uint16_t>& source, uint32_t zoom, uint32_t step) {
  // Atlases draw only on 16-bit surfaces; x and y must lie before the last column and row, and w
  // and h are cut to the surface.
  if (!pBits || BitCount() != 16 || w <= 0 || h <= 0) return;
  if (x < 0 || y < 0 || x >= static_cast<int32_t>(Width) - 1 || y >= static_cast<int32_t>(Height) - 1)
    return;
  w = std::min<int32_t>(w, static_cast<int32_t>(Width) - x);
  h = std::min<int32_t>(h, static_cast<int32_t>(Height) - y);
  uint16_t* d = Pixel16(x, y);
  const int32_t pitch = static_cast<int32_t>(Width);
  // Zooms 0x20000 and 0x40000 have routines of their own; any other zoom goes to _AffMap1_16 with
  // the step.
  if (zoom == 0x20000) _AffMap2_16(source, d, pitch, w, h);
  else if (zoom == 0x40000) _AffMap4_16(source, d, pitch, w, h);
  else _AffMap1_16(source, d, pitch, w, h, zoom, step);
}
