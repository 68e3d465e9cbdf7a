// Device contexts: window, screen and memory DCs, their drawing target and
// their state (colours, modes, current position).
//
// A window DC is made by GetDC/GetWindowDC and freed by ReleaseDC; its
// geometry (origin, visible rectangles) is read from the desktop at every
// drawing call, so a DC kept across a move still draws where the window is.
// GetDC(nullptr) is the whole desktop.
#include <algorithm>

#include "gdi/gdi.h"
#include "gdi/trap.h"

namespace compat::gdi {

namespace {
// Grey ramp for an 8-bit desktop that has no palette yet.
const uint32_t* grey_ramp() {
  // Filled once, by the static initialiser on first use, and shared by every paletteless 8-bit
  // surface.
  static uint32_t ramp[256];
  static bool init = [] {
    for (uint32_t i = 0; i < 256; ++i) ramp[i] = (i << 16) | (i << 8) | i;
    return true;
  }();
  (void)init;
  return ramp;
}

}  // namespace

// Describes the framebuffer as it is at the moment of the call. Target::build calls it only after
// locking the desktop mutex. rgb565 keeps its default.
Surface desktop_surface() {
  const desktop::Framebuffer fb = desktop::framebuffer();
  Surface s;
  s.top = fb.bits;
  s.stride = fb.pitch;
  s.width = fb.width;
  s.height = fb.height;
  s.bpp = fb.bpp;
  s.colours = fb.palette ? fb.palette : grey_ramp();
  return s;
}

namespace {
// A null hwnd makes a screen DC. For a window, the geometry is fetched only to check it can be
// read and is then dropped, since Target reads it again on every drawing call. Failure returns
// null.
HDC make_window_dc(HWND hwnd, bool client) {
  auto dc = std::make_unique<Dc>();
  dc->kind = hwnd ? DcKind::Window : DcKind::Screen;
  dc->hwnd = hwnd;
  dc->client = client;
  if (hwnd) {
    POINT origin;
    std::vector<RECT> visible;
    if (!desktop::dc_geometry(hwnd, client, &origin, &visible)) return nullptr;
  }
  return add_dc(std::move(dc));
}
}  // namespace

HDC create_screen_dc() { return make_window_dc(nullptr, true); }

// dc.clip is in DC coordinates and is moved by the origin before it cuts each clip rectangle. If
// nothing survives, clips is empty and drawing does nothing.
Target::Target(Dc& d) : dc(d) {
  build();
  // The DC's own clip keeps every drawing call inside it.
  if (dc.clip) {
    const RECT c = offset(*dc.clip, origin.x, origin.y);
    std::vector<RECT> kept;
    for (const RECT& r : clips) {
      RECT k;
      if (intersect(r, c, &k)) kept.push_back(k);
    }
    clips = std::move(kept);
  }
}

void Target::build() {
  // A memory DC draws into its selected bitmap with one clip covering the bitmap, and takes no
  // desktop lock. Without a bitmap the surface stays invalid.
  if (dc.kind == DcKind::Memory) {
    if (Bitmap* b = find<Bitmap>(dc.bitmap)) {
      surface = b->view();
      clips.push_back(RECT{0, 0, b->width, b->height});
    }
    return;
  }
  // The window's geometry is read before the desktop is locked: the window
  // manager takes its own lock there, never inside the desktop's.
  std::vector<RECT> visible;
  // If a window's geometry cannot be read, the target stays invalid and no lock is taken.
  if (dc.kind == DcKind::Window && !desktop::dc_geometry(dc.hwnd, dc.client, &origin, &visible)) return;
  // lock_ is a member, so the desktop stays locked for the Target's whole life, through drawing
  // and the destructor's dirty marking.
  lock_ = std::unique_lock(desktop::mutex());
  desktop_ = true;
  surface = desktop_surface();
  if (!surface.valid()) return;
  const RECT screen{0, 0, surface.width, surface.height};
  if (dc.kind == DcKind::Screen) {
    clips.push_back(screen);
    return;
  }
  // Visible rectangles are cut to the framebuffer, so off-screen parts are dropped.
  for (const RECT& r : visible) {
    RECT c;
    if (intersect(r, screen, &c)) clips.push_back(c);
  }
}

Target::~Target() {
  // The destructor body runs before lock_ is released, so the dirty box is reported while the
  // desktop is still locked.
  if (desktop_ && dirty_) desktop::mark_dirty(*dirty_);
}

void Target::touched(const RECT& r) {
  // Only desktop targets track damage, merged into one bounding box: {0,0,10,10} and {20,20,30,30}
  // give {0,0,30,30}.
  if (!desktop_ || empty(r)) return;
  dirty_ = dirty_ ? unite(*dirty_, r) : r;
}

}  // namespace compat::gdi

using namespace compat::gdi;

HDC GetDC(HWND hwnd) {
  std::lock_guard lock(mutex());
  return make_window_dc(hwnd, true);
}

HDC GetWindowDC(HWND hwnd) {
  std::lock_guard lock(mutex());
  return make_window_dc(hwnd, false);
}

int ReleaseDC(HWND, HDC dc) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  // Memory DCs are refused here; they are freed with DeleteDC.
  if (!d || d->kind == DcKind::Memory) return 0;
  return delete_dc(dc) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC dc) {
  std::lock_guard lock(mutex());
  // The given DC is only checked to exist; its format is not copied to the new memory DC.
  if (dc && !find_dc(dc)) return nullptr;
  auto d = std::make_unique<Dc>();
  d->kind = DcKind::Memory;
  return add_dc(std::move(d));
}

BOOL DeleteDC(HDC dc) {
  std::lock_guard lock(mutex());
  return delete_dc(dc) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC handle, int index) {
  std::lock_guard lock(mutex());
  Dc* dc = find_dc(handle);
  if (!dc) return 0;
  int width, height, bpp;
  // A memory DC describes its bitmap, falling back to 1x1 at 8 bpp when none is found. Any other
  // DC describes the whole framebuffer, read under the desktop lock.
  if (dc->kind == DcKind::Memory) {
    Bitmap* b = find<Bitmap>(dc->bitmap);
    width = b ? b->width : 1;
    height = b ? b->height : 1;
    bpp = b ? b->bpp : 8;
  } else {
    std::lock_guard dlock(compat::desktop::mutex());
    const auto fb = compat::desktop::framebuffer();
    width = fb.width;
    height = fb.height;
    bpp = fb.bpp;
  }
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return DT_RASDISPLAY;
    // For example, 640 pixels give 640 * 254 / 960 = 169 mm.
    case HORZSIZE: return width * 254 / 960;  // millimetres at 96 dots per inch
    case VERTSIZE: return height * 254 / 960;
    case HORZRES: return width;
    case VERTRES: return height;
    case BITSPIXEL: return bpp;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case NUMCOLORS: return bpp == 8 ? 20 : -1;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             (bpp == 8 ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return bpp == 8 ? 256 : 0;
    case NUMRESERVED: return bpp == 8 ? 20 : 0;
    case COLORRES: return bpp == 8 ? 18 : 24;
    case VREFRESH: return 60;
    default: unsupported("GetDeviceCaps", "this index");
  }
}

// The mapping mode is always MM_TEXT, where window extents have no effect.
BOOL SetWindowExtEx(HDC dc, int, int, SIZE* old) {
  if (!find_dc(dc)) return FALSE;
  if (old) *old = SIZE{1, 1};
  return TRUE;
}

int SetMapMode(HDC dc, int mode) {
  if (!find_dc(dc)) return 0;
  if (mode != MM_TEXT) unsupported("SetMapMode", "a mode other than MM_TEXT");
  return MM_TEXT;
}

// Drawing is immediate: there is no batch to limit or flush.
DWORD GdiSetBatchLimit(DWORD limit) {
  // The limit is only remembered so the previous value can be returned; 0 resets it to 20.
  static DWORD current = 20;
  const DWORD old = current;
  current = limit == 0 ? 20 : limit;
  return old;
}

BOOL GdiFlush() { return TRUE; }

// Saving and restoring DC state is not handled, and both calls trap.
int SaveDC(HDC) { unsupported("SaveDC", "saving a DC"); }
BOOL RestoreDC(HDC, int) { unsupported("RestoreDC", "restoring a DC"); }

// Generates a setter that stores the new value and returns the old one, plus a matching getter. An
// unknown handle gives fail in both.
#define DC_FIELD_SETTER(Type, Setter, Getter, field, fail)  \
  Type Setter(HDC handle, Type value) {                      \
    std::lock_guard lock(mutex());                           \
    Dc* dc = find_dc(handle);                                \
    if (!dc) return fail;                                    \
    const Type old = static_cast<Type>(dc->field);           \
    dc->field = value;                                       \
    return old;                                              \
  }                                                          \
  Type Getter(HDC handle) {                                  \
    std::lock_guard lock(mutex());                           \
    Dc* dc = find_dc(handle);                                \
    return dc ? static_cast<Type>(dc->field) : fail;         \
  }

DC_FIELD_SETTER(COLORREF, SetTextColor, GetTextColor, text_colour, CLR_INVALID)
DC_FIELD_SETTER(COLORREF, SetBkColor, GetBkColor, bk_colour, CLR_INVALID)

int SetBkMode(HDC handle, int mode) {
  std::lock_guard lock(mutex());
  Dc* dc = find_dc(handle);
  if (!dc) return 0;
  // Only TRANSPARENT and OPAQUE are accepted; any other mode traps.
  if (mode != TRANSPARENT && mode != OPAQUE) unsupported("SetBkMode", "this mode");
  const int old = dc->bk_mode;
  dc->bk_mode = mode;
  return old;
}

int GetBkMode(HDC handle) {
  Dc* dc = find_dc(handle);
  return dc ? dc->bk_mode : 0;
}

UINT SetTextAlign(HDC handle, UINT align) {
  std::lock_guard lock(mutex());
  Dc* dc = find_dc(handle);
  if (!dc) return GDI_ERROR;
  // TA_UPDATECP traps; other alignment bits are stored without checks.
  if (align & TA_UPDATECP) unsupported("SetTextAlign", "TA_UPDATECP");
  const UINT old = dc->text_align;
  dc->text_align = align;
  return old;
}

UINT GetTextAlign(HDC handle) {
  Dc* dc = find_dc(handle);
  return dc ? dc->text_align : GDI_ERROR;
}

int SetROP2(HDC handle, int rop2) {
  std::lock_guard lock(mutex());
  Dc* dc = find_dc(handle);
  // An out-of-range value returns 0 and leaves the mode unchanged.
  if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  const int old = dc->rop2;
  dc->rop2 = rop2;
  return old;
}

int GetROP2(HDC handle) {
  Dc* dc = find_dc(handle);
  return dc ? dc->rop2 : 0;
}

int SetStretchBltMode(HDC handle, int mode) {
  std::lock_guard lock(mutex());
  Dc* dc = find_dc(handle);
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  const int old = dc->stretch_mode;
  dc->stretch_mode = mode;
  return old;
}

int GetStretchBltMode(HDC handle) {
  Dc* dc = find_dc(handle);
  return dc ? dc->stretch_mode : 0;
}

// ---- clipping ----------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  std::lock_guard lock(mutex());
  auto r = std::make_unique<Region>();
  // Corners are normalised, so (10, 10, 0, 0) gives {0, 0, 10, 10}. A region is always a single
  // rectangle.
  r->rect = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return static_cast<HRGN>(add_object(std::move(r)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

namespace {
// An empty rectangle is NULLREGION; any other is SIMPLEREGION.
int region_kind(const RECT& r) { return empty(r) ? NULLREGION : SIMPLEREGION; }
}  // namespace

int SelectClipRgn(HDC handle, HRGN region) {
  std::lock_guard lock(mutex());
  Dc* dc = find_dc(handle);
  if (!dc) return ERROR;
  if (!region) {
    dc->clip.reset();
    return SIMPLEREGION;
  }
  Region* r = find<Region>(region);
  if (!r) return ERROR;
  // The rectangle is copied, so later changes to the region do not move the DC's clip.
  dc->clip = r->rect;
  return region_kind(r->rect);
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  std::lock_guard lock(mutex());
  Dc* dc = find_dc(handle);
  if (!dc) return ERROR;
  // Without a clip, the asked rectangle becomes the clip. A clip that misses it, or an empty
  // result, becomes the zero rectangle, which is NULLREGION.
  const RECT asked{left, top, right, bottom};
  RECT now = asked;
  if (dc->clip && !intersect(*dc->clip, asked, &now)) now = RECT{0, 0, 0, 0};
  if (empty(now)) now = RECT{0, 0, 0, 0};
  dc->clip = now;
  return region_kind(now);
}

int GetClipBox(HDC handle, LPRECT rect) {
  std::lock_guard lock(mutex());
  Dc* dc = find_dc(handle);
  if (!dc || !rect) return ERROR;
  // A real drawing target is built, so the box reflects the window's visible parts, the screen
  // bounds and the DC clip. The union is moved back to DC coordinates, and the region kind follows
  // the number of clip rectangles.
  Target t(*dc);
  if (!t.surface.valid()) return ERROR;
  RECT box{0, 0, 0, 0};
  bool first = true;
  for (const RECT& c : t.clips) {
    box = first ? c : unite(box, c);
    first = false;
  }
  *rect = offset(box, -t.origin.x, -t.origin.y);
  return t.clips.empty() ? NULLREGION : t.clips.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int GetRgnBox(HRGN region, LPRECT rect) {
  std::lock_guard lock(mutex());
  Region* r = find<Region>(region);
  if (!r || !rect) return ERROR;
  *rect = r->rect;
  return region_kind(r->rect);
}
