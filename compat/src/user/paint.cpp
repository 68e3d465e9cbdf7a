// Painting: update regions, WM_PAINT and WM_ERASEBKGND, window frames, and
// the window geometry that device contexts draw with (desktop.h).
//
// Windows draw straight into the desktop; nothing keeps a copy of what a
// window showed.  Whatever a change uncovers (a window hidden, moved,
// destroyed or lowered) is invalidated in the windows beneath, and bare
// desktop is cleared to black.  The update region of a window is kept as
// its bounding rectangle.  InvalidateRgn/ValidateRgn are not supported.
#include <algorithm>
#include <atomic>

#include "compat/detail/desktop.h"
#include "compat/detail/host.h"
#include "compat/wingdi.h"
#include "user/trap.h"
#include "user/wm.h"


namespace compat::user {
namespace {

// Set when captions_pending has entries: a pump skips the lock otherwise.
std::atomic<bool> g_captions_waiting{false};

// Zero or negative width or height counts as empty, so inverted rectangles are empty too.
bool empty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

RECT intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  // Every empty result becomes all zeros. {0,0,10,10} with {20,0,30,10} gives {20,0,10,10}, which
  // becomes {0,0,0,0}.
  if (empty(r)) r = {0, 0, 0, 0};
  return r;
}

// Removes `cut` from every rectangle of the list.
void subtract(std::vector<RECT>* list, const RECT& cut) {
  if (empty(cut)) return;
  std::vector<RECT> out;
  out.reserve(list->size() + 4);
  for (const RECT& r : *list) {
    RECT i = intersect(r, cut);
    if (empty(i)) {
      out.push_back(r);
      continue;
    }
    // Each rectangle the cut overlaps splits into up to four pieces that do not overlap:
    // full-width bands above and below, then side pieces spanning only the cut's rows. {0,0,10,10}
    // less {2,2,5,5} gives {0,0,10,2}, {0,5,10,10}, {0,2,2,5} and {5,2,10,5}.
    if (r.top < i.top) out.push_back({r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back({r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back({r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back({i.right, i.top, r.right, i.bottom});
  }
  *list = std::move(out);
}

// client_rect is used with its origin at zero, so only its right and bottom give the size.
RECT screen_client(Window* w) {
  POINT o = client_origin(w);
  RECT c = client_rect(w);
  return {o.x, o.y, o.x + c.right, o.y + c.bottom};
}

void add_update(Window* w, const RECT& r, bool erase) {
  // The update region is clipped to the client area, so anything outside is dropped before the box
  // grows.
  RECT c = intersect(r, client_rect(w));
  if (empty(c)) return;
  if (empty(w->update)) {
    w->update = c;
  } else {
    // The box grows to the bounding rectangle. {0,0,10,10} plus {20,20,30,30} gives {0,0,30,30},
    // which also covers the space between them.
    w->update = {std::min(w->update.left, c.left), std::min(w->update.top, c.top),
                 std::max(w->update.right, c.right), std::max(w->update.bottom, c.bottom)};
  }
  if (erase) w->erase = true;
  // Wakes the owning thread's queue so that its pump looks for a paint.
  if (auto q = queue_of(w->thread)) wake(*q);
}

// Screen pixel value of a colour for the desktop's format.
uint32_t pixel_of(const desktop::Framebuffer& fb, COLORREF c) {
  // A COLORREF holds red in the low byte and blue in bits 16–23.
  uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  // Keeps the top 5 bits of each channel in a 5-5-5 layout. 0xC0C0C0 gives 24 per channel, that is
  // 0x6318.
  if (fb.bpp == 16) return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
  // 0x800000, which has blue 0x80, becomes 0x000080.
  if (fb.bpp == 32) return (r << 16) | (g << 8) | b;
  // 8 bits: the nearest palette entry.
  uint32_t best = 0, best_d = UINT32_MAX;
  // Palette entries are read as 0x00RRGGBB. On ties the lowest index is kept, and with no palette
  // the result is 0.
  for (uint32_t i = 0; i < 256 && fb.palette; ++i) {
    uint32_t p = fb.palette[i];
    int dr = static_cast<int>((p >> 16) & 0xFF) - static_cast<int>(r);
    int dg = static_cast<int>((p >> 8) & 0xFF) - static_cast<int>(g);
    int db = static_cast<int>(p & 0xFF) - static_cast<int>(b);
    uint32_t d = static_cast<uint32_t>(dr * dr + dg * dg + db * db);
    if (d < best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

// `drawn`: a frame of a window, not the bare desktop.
void fill_screen(const RECT& area, COLORREF colour, bool drawn = true) {
  // The desktop mutex is held while pixels are written. Clipping to the framebuffer first keeps
  // every x and y inside it.
  std::lock_guard g(desktop::mutex());
  desktop::Framebuffer fb = desktop::framebuffer();
  RECT r = intersect(area, {0, 0, fb.width, fb.height});
  if (empty(r)) return;
  uint32_t px = pixel_of(fb, colour);
  for (int y = r.top; y < r.bottom; ++y) {
    uint8_t* row = fb.bits + static_cast<size_t>(y) * fb.pitch;
    for (int x = r.left; x < r.right; ++x) {
      if (fb.bpp == 16) reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(px);
      else if (fb.bpp == 32) reinterpret_cast<uint32_t*>(row)[x] = px;
      else row[x] = static_cast<uint8_t>(px);
    }
  }
  // drawn tells mark_dirty whether a window was drawn here or bare desktop was cleared.
  desktop::mark_dirty(r, drawn);
}

void expose_window(Window* w, const RECT& screen) {
  if (!visible_on_screen(w)) return;
  RECT wr = screen_rect(w);
  if (empty(intersect(wr, screen))) return;
  RECT c = screen_client(w);
  // The frame is repainted only when the window has one, meaning its client area differs from its
  // whole rectangle.
  if (!EqualRect(&c, &wr)) paint_frame(w->hwnd);
  RECT i = intersect(c, screen);
  if (!empty(i)) {
    POINT o = client_origin(w);
    // Update regions are in client coordinates, so the screen part is moved by the client origin.
    OffsetRect(&i, -o.x, -o.y);
    add_update(w, i, true);
  }
  // Children are exposed too, each clipped against the same screen area.
  for (HWND ch : w->children) {
    if (Window* cw = find(ch)) expose_window(cw, screen);
  }
}

// The search goes depth first with parents before children, and a window not visible on screen
// hides its whole subtree. Only windows of the given thread qualify, limited by is_descendant
// against the filter when one is given.
HWND find_paint(Window* w, HWND filter, uint32_t thread) {
  if (!visible_on_screen(w)) return nullptr;
  if (w->thread == thread && needs_paint(w) && (!filter || is_descendant(filter, w->hwnd))) return w->hwnd;
  for (HWND ch : w->children) {
    Window* cw = find(ch);
    if (!cw) continue;
    if (HWND h = find_paint(cw, filter, thread)) return h;
  }
  return nullptr;
}

}  // namespace

void invalidate(HWND hwnd, const RECT* rect, bool erase, bool children) {
  Window* w = find(hwnd);
  if (!w) return;
  // A null rect means the whole client area.
  RECT r = rect ? *rect : client_rect(w);
  add_update(w, r, erase);
  // WS_CLIPCHILDREN stops the invalidation at this window, leaving its children untouched.
  if (!children || (w->style & WS_CLIPCHILDREN)) return;
  for (HWND ch : w->children) {
    Window* cw = find(ch);
    if (!cw) continue;
    RECT cr = cw->rect;  // parent client coordinates
    RECT i = intersect(r, cr);
    if (empty(i)) continue;
    POINT o = client_origin(cw), po = client_origin(w);
    // Moves from the parent's client coordinates to the child's. With parent origin (100,50) and
    // child origin (110,60), {10,10,20,20} becomes {0,0,10,10}.
    OffsetRect(&i, po.x - o.x, po.y - o.y);
    invalidate(ch, &i, erase, true);
  }
}

void expose_tree(HWND hwnd) {
  Window* w = find(hwnd);
  if (w) expose_window(w, screen_rect(w));
}

// Windows are invalidated first. Whatever no visible top-level window covers is then cleared to
// black and marked as bare desktop.
void expose(const RECT& screen) {
  for (HWND t : top_levels()) {
    if (Window* w = find(t)) expose_window(w, screen);
  }
  // Bare desktop.
  std::vector<RECT> bare{screen};
  for (HWND t : top_levels()) {
    Window* w = find(t);
    if (w && visible_on_screen(w)) subtract(&bare, screen_rect(w));
  }
  for (const RECT& r : bare) fill_screen(r, 0, false);
}

void paint_frame(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w || !visible_on_screen(w)) return;
  RECT in = frame_insets(w->style, w->ex_style);
  // A window whose left and top insets are both zero has no frame to draw.
  if (in.left == 0 && in.top == 0) return;
  POINT origin;
  std::vector<RECT> visible;
  // The visible parts cover the whole window. A window that is hidden or fully covered gets an
  // empty list, so nothing is painted.
  if (!desktop::dc_geometry(hwnd, false, &origin, &visible)) return;
  RECT wr = screen_rect(w);
  RECT client = screen_client(w);
  bool caption = (w->style & WS_CAPTION) == WS_CAPTION;
  bool active = top_level_of(GetActiveWindow()) == hwnd;
  // The caption band starts below the top border, using the side border's width, and ends at the
  // client top. Insets of 4 left and 23 top give a 4-pixel border and a 19-pixel caption.
  RECT cap{wr.left + in.left, wr.top + in.left, wr.right - in.right, client.top};
  for (const RECT& v : visible) {
    std::vector<RECT> frame{intersect(v, wr)};
    subtract(&frame, client);
    if (caption) subtract(&frame, cap);
    for (const RECT& f : frame) fill_screen(f, 0xC0C0C0);
    if (caption) fill_screen(intersect(v, cap), active ? 0x800000 : 0x808080);
  }
  // Title text is not drawn here. The window is queued once, and the title is drawn later by
  // draw_pending_captions.
  if (caption && !w->title.empty() && !visible.empty()) {
    auto& p = captions_pending();
    if (std::find(p.begin(), p.end(), hwnd) == p.end()) p.push_back(hwnd);
    g_captions_waiting.store(true, std::memory_order_release);
  }
}

std::vector<HWND>& captions_pending() {
  static std::vector<HWND> p;
  return p;
}

void draw_pending_captions() {
  // The atomic flag lets a pump skip the lock when nothing is queued.
  if (!g_captions_waiting.load(std::memory_order_acquire)) return;
  std::vector<HWND> list;
  {
    std::lock_guard g(lock());
    // The flag is cleared before the list is taken, both under the lock, so a window queued after
    // the swap sets it again and is not lost.
    g_captions_waiting.store(false, std::memory_order_relaxed);
    list.swap(captions_pending());
  }
  for (HWND hwnd : list) {
    std::string title;
    RECT in{};
    bool active = false;
    {
      std::lock_guard g(lock());
      Window* w = find(hwnd);
      // A window may have been destroyed or hidden since it was queued.
      if (!w || !visible_on_screen(w)) continue;
      title = w->title;
      in = frame_insets(w->style, w->ex_style);
      active = top_level_of(GetActiveWindow()) == hwnd;
    }
    // The window lock is released before the GDI calls, which go through device contexts of their
    // own.
    HDC dc = GetWindowDC(hwnd);
    if (!dc) continue;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, active ? 0xFFFFFF : 0xC0C0C0);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE sz{};
    GetTextExtentPoint32A(dc, title.c_str(), static_cast<int>(title.size()), &sz);
    // Caption height is the top inset less the border. Cap 19 and text 13 put the text at y 4+3=7,
    // and at x border plus 4.
    int cap_h = in.top - in.left;
    TextOutA(dc, in.left + 4, in.left + std::max(0, (cap_h - static_cast<int>(sz.cy)) / 2), title.c_str(),
             static_cast<int>(title.size()));
    if (old) SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }
}

// A window needs painting when its update box is not empty or an internal paint was asked for.
bool needs_paint(Window* w) { return !empty(w->update) || w->internal_paint; }

HWND next_to_paint(uint32_t thread, HWND filter) {
  for (HWND t : top_levels()) {
    Window* w = find(t);
    if (!w) continue;
    if (HWND h = find_paint(w, filter, thread)) return h;
  }
  return nullptr;
}

}  // namespace compat::user

using namespace compat::user;

// origin and every visible rectangle are in screen coordinates. A window not visible on screen
// gets an empty list but still succeeds.
bool compat::desktop::dc_geometry(HWND hwnd, bool client_area, POINT* origin, std::vector<RECT>* visible) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) return false;
  if (origin) *origin = client_area ? client_origin(w) : window_origin(w);
  if (!visible) return true;
  visible->clear();
  if (!visible_on_screen(w)) return true;
  RECT area = client_area ? screen_client(w) : screen_rect(w);
  // Clipped by every ancestor's client area and by the screen.
  for (Window* p = w->parent ? find(w->parent) : nullptr; p; p = p->parent ? find(p->parent) : nullptr) {
    area = intersect(area, screen_client(p));
  }
  Framebuffer fb = framebuffer();
  area = intersect(area, {0, 0, fb.width, fb.height});
  if (empty(area)) return true;
  visible->push_back(area);
  // Siblings above, at every level: top-level windows always clip each
  // other, children only with WS_CLIPSIBLINGS.
  for (Window* x = w; x; x = x->parent ? find(x->parent) : nullptr) {
    // A child without WS_CLIPSIBLINGS is not clipped by its own siblings, but the loop still goes
    // on to clip by the ancestors' siblings.
    if (x->parent && !(x->style & WS_CLIPSIBLINGS)) continue;
    for (HWND s : siblings_of(x)) {
      // Siblings listed before x lie above it, so the scan stops at x itself.
      if (s == x->hwnd) break;
      Window* sw = find(s);
      if (sw && visible_on_screen(sw)) subtract(visible, screen_rect(sw));
    }
  }
  if (w->style & WS_CLIPCHILDREN) {
    for (HWND c : w->children) {
      Window* cw = find(c);
      if (cw && visible_on_screen(cw)) subtract(visible, screen_rect(cw));
    }
  }
  return true;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  if (!ps) return nullptr;
  *ps = PAINTSTRUCT{};
  bool erase;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return nullptr;
    // The update state is taken and cleared under the lock, so a region invalidated after this
    // point waits for the next paint.
    ps->rcPaint = w->update;
    erase = w->erase;
    w->update = {0, 0, 0, 0};
    w->erase = false;
    w->internal_paint = false;
  }
  HDC dc = GetDC(hwnd);
  ps->hdc = dc;
  ps->fErase = TRUE;
  // fErase is TRUE only when an erase was pending and WM_ERASEBKGND returned 0, telling the
  // painter the background is still unerased.
  if (erase && dc) ps->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  else ps->fErase = FALSE;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  // A null window would mean every window: nothing calls that on purpose.
  if (!hwnd) return FALSE;
  std::lock_guard g(lock());
  // Invalidation reaches children as well, each in its own client coordinates.
  if (!find(hwnd)) return FALSE;
  invalidate(hwnd, rect, erase != 0, true);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    w->update = {0, 0, 0, 0};
    w->erase = false;
    w->internal_paint = false;
    return TRUE;
  }
  // The update box shrinks only when the rectangle covers a whole side.
  RECT& u = w->update;
  RECT i = intersect(u, *rect);
  // A rectangle covering the whole box clears it along with the pending erase.
  if (EqualRect(&i, &u)) {
    u = {0, 0, 0, 0};
    w->erase = false;
  } else if (!empty(i)) {
    // {0,0,100,100} validated by {0,0,100,30} becomes {0,30,100,100}. A rectangle in the middle
    // leaves the box unchanged.
    if (i.left == u.left && i.right == u.right) {
      if (i.top == u.top) u.top = i.bottom;
      else if (i.bottom == u.bottom) u.bottom = i.top;
    } else if (i.top == u.top && i.bottom == u.bottom) {
      if (i.left == u.left) u.left = i.right;
      else if (i.right == u.right) u.right = i.left;
    }
  }
  return TRUE;
}

BOOL InvalidateRgn(HWND, HRGN, BOOL) { unsupported("InvalidateRgn"); }
BOOL ValidateRgn(HWND, HRGN) { unsupported("ValidateRgn"); }

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  RECT u;
  bool pending_erase;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return FALSE;
    u = w->update;
    pending_erase = w->erase;
  }
  if (rect) *rect = u;
  // The erase message is sent outside the lock, so the window procedure can call back in.
  if (erase && pending_erase && !IsRectEmpty(&u)) {
    HDC dc = GetDC(hwnd);
    if (dc) {
      SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      ReleaseDC(hwnd, dc);
    }
    std::lock_guard g(lock());
    // The window is looked up again because it may have been destroyed while handling the message.
    if (Window* w = find(hwnd)) w->erase = false;
  }
  return !IsRectEmpty(&u);
}

BOOL UpdateWindow(HWND hwnd) {
  bool top_level_here;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return FALSE;
    // Nothing to paint, or a window not on screen, still counts as success.
    if (!needs_paint(w) || !visible_on_screen(w)) return TRUE;
    top_level_here = !w->parent && w->thread == current_thread();
  }
  // WM_PAINT is sent straight to the window procedure rather than posted.
  SendMessageA(hwnd, WM_PAINT, 0, 0);
  // A top-level window painted now is on the screen now, as on Windows (a
  // splash shown before a long start-up, by the thread that will pump);
  // children's paints reach the screen with the next pump.
  if (top_level_here) {
    host_thread_claim();
    compat::host::present_now();
  }
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  if (region) unsupported("RedrawWindow with a region");
  const UINT known = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_VALIDATE | RDW_NOERASE |
                     RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW;
  // Any flag outside the known set traps.
  if (flags & ~known) unsupported("RedrawWindow flag");
  if (!hwnd) return FALSE;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return FALSE;
    if (flags & RDW_INVALIDATE) invalidate(hwnd, rect, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
    if (flags & RDW_INTERNALPAINT) w->internal_paint = true;
  }
  // ValidateRect and UpdateWindow take the lock themselves, so they run after it is released.
  // Validation comes after invalidation when both are asked for.
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateWindow(hwnd);
  return TRUE;
}

DWORD GetSysColor(int index) {
  static const DWORD colours[] = {
      0xC8D0D4, 0x000000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF,
      0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080, 0x000000, 0xC0C0C0,
      0xFFFFFF};
  // An index outside the table returns 0.
  if (index < 0 || index >= static_cast<int>(sizeof colours / sizeof colours[0])) return 0;
  return colours[index];
}
