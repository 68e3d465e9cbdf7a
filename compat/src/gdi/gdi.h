// Internals of the software GDI: objects and their handles, device
// contexts, pixel views and the drawing target of a DC.  DirectDraw
// (src/ddraw) uses the same pixel views and blitters.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "compat/detail/desktop.h"
#include "compat/wingdi.h"
#include "zeroed_pixels.h"

namespace compat::gdi {

// One lock for the object and DC tables.  Taken before the desktop's lock.
std::recursive_mutex& mutex();

// ---- pixels ----------------------------------------------------------------
// A view of pixels, rows addressed from the top.  8-bit views carry their
// 256 colours as 0x00RRGGBB.
struct Surface {
  uint8_t* top = nullptr;  // row 0 (the top row)
  ptrdiff_t stride = 0;    // bytes from one row to the next one down
  int width = 0;
  int height = 0;
  int bpp = 0;          // 8, 16, 24 or 32
  bool rgb565 = false;  // 16 bits: 5-6-5 instead of 5-5-5
  const uint32_t* colours = nullptr;

  uint8_t* row(int y) const { return top + y * stride; }
  bool valid() const { return top != nullptr && width > 0 && height > 0; }
};

uint32_t rgb_of_pixel(const Surface& s, uint32_t pixel);  // -> 0x00RRGGBB
uint32_t pixel_of_rgb(const Surface& s, uint32_t rgb);    // nearest for 8 bits
uint32_t get_pixel(const Surface& s, int x, int y);       // raw value
void put_pixel(const Surface& s, int x, int y, uint32_t pixel);
int nearest_index(const uint32_t* colours, int count, uint32_t rgb);
inline uint32_t rgb_of_colorref(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF colorref_of_rgb(uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Copies (and converts, and stretches nearest-neighbour) src_rect of src
// onto dst_rect of dst, writing only inside clip (dst coordinates).  Only
// SRCCOPY, SRCAND, SRCPAINT, SRCINVERT and NOTSRCCOPY.  With key set, source
// pixels whose raw value equals *key are skipped.
void blit(const Surface& dst, const RECT& dst_rect, const Surface& src, const RECT& src_rect, const RECT& clip,
          DWORD rop, const uint32_t* key = nullptr);
// Fills rect (already clipped) with a raw pixel value through a binary
// raster operation (R2_*).
void fill(const Surface& dst, const RECT& rect, uint32_t pixel, int rop2 = R2_COPYPEN);

bool intersect(const RECT& a, const RECT& b, RECT* out);
RECT unite(const RECT& a, const RECT& b);
inline bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// Coordinates far outside any surface are pulled in to +-2^30 (drawing
// there is clipped anyway) so that offsets never overflow.
inline LONG clamp_coord(int64_t v) {
  constexpr int64_t kLimit = int64_t{1} << 30;
  return static_cast<LONG>(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}
inline RECT offset(RECT r, int dx, int dy) {
  return {clamp_coord(int64_t{r.left} + dx), clamp_coord(int64_t{r.top} + dy), clamp_coord(int64_t{r.right} + dx),
          clamp_coord(int64_t{r.bottom} + dy)};
}

// ---- objects ---------------------------------------------------------------
struct Object {
  virtual ~Object() = default;
  virtual DWORD type() const = 0;
  int selected = 0;  // number of DCs it is selected in
  bool stock = false;
  bool pinned = false;  // owned by a DirectDraw surface: DeleteObject refuses it
};

struct Bitmap : Object {
  DWORD type() const override { return OBJ_BITMAP; }
  int width = 0;
  int height = 0;
  int bpp = 0;
  bool rgb565 = false;
  bool top_down = true;
  bool dib_section = false;
  int pitch = 0;  // bytes per row, a multiple of 4
  ZeroedPixels storage;
  uint8_t* bits = nullptr;  // first row in memory (the bottom one when bottom-up)
  uint32_t colours[256] = {};

  Surface view() {
    Surface s;
    s.top = top_down ? bits : bits + static_cast<ptrdiff_t>(height - 1) * pitch;
    s.stride = top_down ? pitch : -pitch;
    s.width = width;
    s.height = height;
    s.bpp = bpp;
    s.rgb565 = rgb565;
    s.colours = colours;
    return s;
  }
};
// A bitmap with zeroed pixels; null when the size is not allowed.
std::unique_ptr<Bitmap> make_bitmap(int width, int height, int bpp, bool top_down, bool rgb565 = false);

struct Palette : Object {
  DWORD type() const override { return OBJ_PAL; }
  std::vector<PALETTEENTRY> entries;
};

struct Region : Object {
  DWORD type() const override { return OBJ_REGION; }
  RECT rect{0, 0, 0, 0};
};

struct Pen : Object {
  DWORD type() const override { return OBJ_PEN; }
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

struct Brush : Object {
  DWORD type() const override { return OBJ_BRUSH; }
  int style = BS_SOLID;
  COLORREF colour = 0;
};

class RealFont;
struct Font : Object {
  DWORD type() const override { return OBJ_FONT; }
  LOGFONTA log{};
  std::shared_ptr<RealFont> real;  // realised on first use
};

HGDIOBJ add_object(std::unique_ptr<Object> object);
Object* find_object(HGDIOBJ handle);
template <class T>
T* find(HGDIOBJ handle) {
  return dynamic_cast<T*>(find_object(handle));
}

// ---- device contexts -------------------------------------------------------
enum class DcKind { Memory, Window, Screen };

struct Dc {
  DcKind kind = DcKind::Memory;
  HWND hwnd = nullptr;
  bool client = true;
  // Memory DCs: the selected bitmap (a 1x1 stock bitmap at first).
  HBITMAP bitmap = nullptr;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;
  COLORREF text_colour = 0;
  COLORREF bk_colour = 0xFFFFFF;
  int bk_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP;
  POINT position{0, 0};
  int rop2 = R2_COPYPEN;
  int stretch_mode = BLACKONWHITE;
  // SelectClipRgn / IntersectClipRect, in DC coordinates.
  std::optional<RECT> clip;
};

HDC add_dc(std::unique_ptr<Dc> dc);
Dc* find_dc(HDC handle);
// The desktop framebuffer as a view (hold desktop::mutex()).
Surface desktop_surface();
// A DC over the whole desktop, for the DirectDraw primary surface.
HDC create_screen_dc();
// Frees a DC and deselects its objects; false for an unknown handle.
bool delete_dc(HDC handle);

// Where a DC's drawing lands: pixels, clip rectangles (in surface
// coordinates) and the offset of the DC's (0, 0).  For window and screen
// DCs the desktop's lock is held while it lives, and the rectangles that
// were touched are marked dirty when it ends.
class Target {
 public:
  explicit Target(Dc& dc);
  ~Target();
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  bool ok() const { return surface.valid() && !clips.empty(); }
  void touched(const RECT& surface_rect);

  Surface surface;
  POINT origin{0, 0};
  std::vector<RECT> clips;
  Dc& dc;

 private:
  void build();
  std::unique_lock<std::recursive_mutex> lock_;
  bool desktop_ = false;
  std::optional<RECT> dirty_;
};

// Raw pixel of a COLORREF (RGB, PALETTEINDEX or PALETTERGB) on a target.
uint32_t pixel_of_colour(const Dc& dc, const Surface& s, COLORREF colour);
// Colour of a system colour index (FillRect's brush value - 1).
COLORREF system_colour(int index);

// ---- fonts -----------------------------------------------------------------
struct Glyph {
  int left = 0;     // from the pen position
  int top = 0;      // above the baseline
  int width = 0;
  int rows = 0;
  int pitch = 0;
  int advance = 0;  // whole pixels
  std::vector<uint8_t> bits;  // 1 bit per pixel, most significant first
};

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;
  int external_leading = 0;
  int ave_width = 0;
  int max_width = 0;
  int weight = FW_NORMAL;
  bool italic = false;
};

class RealFont;
// The rendering of a logical font (shared, cached by request).
std::shared_ptr<RealFont> realize(const LOGFONTA& log);
const FontMetrics& metrics(RealFont& font);
// The glyph of a CP1252 byte.
const Glyph& glyph(RealFont& font, unsigned char c);

}  // namespace compat::gdi
