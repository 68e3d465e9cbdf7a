// Pens, brushes and shapes: lines, rectangles, ellipses, pixels.
//
// Coverage follows Windows: LineTo stops one pixel short of its end point;
// Rectangle(l, t, r, b) covers l..r-1 x t..b-1 (one pixel less each way
// without a pen); FillRect covers left..right-1 x top..bottom-1.  Lines go
// through the DC's binary raster operation (SetROP2); fills are plain
// copies.  A pen of width w > 1 stamps a w x w square at each pixel.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "compat/testing.h"
#include "gdi/gdi.h"
#include "gdi/trap.h"

namespace compat::gdi {
namespace {

int64_t floor_div(__int128 a, __int128 b) {
  __int128 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int64_t>(q);
}

uint64_t line_pixels = 0;  // under the layer's lock

RECT clip_bounds(const Target& t) {
  RECT b{0, 0, 0, 0};
  for (const RECT& c : t.clips) b = unite(b, c);
  return b;
}

bool inside(const Target& t, int x, int y) {
  for (const RECT& c : t.clips)
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
  return false;
}

// Plots pixels in surface coordinates with a raster operation, clipped.
// A wide pen draws a square of its width centred on each point of a line;
// the squares of all the lines drawn with one plotter are gathered as row
// spans within the clip bounds and drawn once at the end, so that a pixel
// is touched once (XOR pens) and a huge width costs no more than the
// bounds it covers.
class Plotter {
 public:
  Plotter(Target& t, uint32_t pixel, int rop2, int width)
      : t_(t), pixel_(pixel), rop2_(rop2), width_(std::max(width, 1)), bounds_(clip_bounds(t)) {}

  void plot(int x, int y) {
    if (width_ == 1) {
      put(x, y);
      return;
    }
    const int64_t x0 = int64_t{x} - width_ / 2, y0 = int64_t{y} - width_ / 2;
    for (int64_t yy = std::max<int64_t>(y0, bounds_.top); yy < std::min<int64_t>(y0 + width_, bounds_.bottom); ++yy)
      span(yy, x0, x0 + width_);
  }

  // Segment from (x0, y0) to (x1, y1), the end point excluded.
  void line(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) return;
    // Steps whose major coordinate lies within the clip bounds (plus the pen).
    const bool xmajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t start = xmajor ? x0 : y0;
    const int64_t step = xmajor ? (dx > 0 ? 1 : -1) : (dy > 0 ? 1 : -1);
    const int64_t lo = int64_t{xmajor ? bounds_.left : bounds_.top} - width_;
    const int64_t hi = int64_t{xmajor ? bounds_.right : bounds_.bottom} + width_;
    int64_t i0 = 0, i1 = n;  // [i0, i1)
    if (step > 0) {
      i0 = std::max<int64_t>(i0, lo - start);
      i1 = std::min<int64_t>(i1, hi - start);
    } else {
      i0 = std::max<int64_t>(i0, start - hi);
      i1 = std::min<int64_t>(i1, start - lo);
    }
    if (i0 >= i1) return;
    auto minor = [&](int64_t i) {
      return floor_div(2 * static_cast<__int128>(i) * (xmajor ? dy : dx) + n, 2 * static_cast<__int128>(n));
    };
    auto px = [&](int64_t i) { return xmajor ? x0 + i * step : x0 + minor(i); };
    auto py = [&](int64_t i) { return xmajor ? y0 + minor(i) : y0 + i * step; };
    if (width_ == 1) {
      for (int64_t i = i0; i < i1; ++i) put(static_cast<int>(px(i)), static_cast<int>(py(i)));
      return;
    }
    // Square i covers rows [py(i) - h, py(i) - h + width) and columns
    // [px(i) - h, px(i) - h + width).  py and px are monotonic in i, so the
    // squares over one row are a run of steps, and their columns one span.
    const int64_t h = width_ / 2;
    const bool up = py(i1 - 1) >= py(i0);
    // First step in [i0, i1) whose row centre passes `v` (>= v going down
    // the screen, <= v going up), or i1.
    auto first_past = [&](int64_t v, bool inclusive) {
      int64_t a = i0, b = i1;
      while (a < b) {
        const int64_t m = a + (b - a) / 2;
        const int64_t c = py(m);
        const bool past = up ? (inclusive ? c >= v : c > v) : (inclusive ? c <= v : c < v);
        if (past) b = m;
        else a = m + 1;
      }
      return a;
    };
    const int64_t top = std::max<int64_t>(bounds_.top, std::min(py(i0), py(i1 - 1)) - h);
    const int64_t bottom = std::min<int64_t>(bounds_.bottom, std::max(py(i0), py(i1 - 1)) - h + width_);
    for (int64_t y = top; y < bottom; ++y) {
      // Centres in [y + h - width + 1, y + h].
      const int64_t near = y + h - width_ + 1, far = y + h;
      const int64_t ia = up ? first_past(near, true) : first_past(far, true);
      const int64_t ib = (up ? first_past(far, false) : first_past(near, false)) - 1;
      if (ia > ib || ia >= i1) continue;
      const int64_t xa = px(ia), xb = px(ib);
      span(y, std::min(xa, xb) - h, std::max(xa, xb) - h + width_);
    }
  }

  ~Plotter() {
    if (spans_.empty()) return;
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.a < b.a; });
    for (size_t k = 0; k < spans_.size();) {
      const int y = spans_[k].y, a = spans_[k].a;
      int b = spans_[k].b;
      for (++k; k < spans_.size() && spans_[k].y == y && spans_[k].a <= b; ++k) b = std::max(b, spans_[k].b);
      for (int x = a; x < b; ++x) put(x, y);
    }
  }

 private:
  struct Span {
    int y, a, b;  // columns [a, b) of row y
  };
  // Columns [a, b) of row y, cut to the clip bounds.
  void span(int64_t y, int64_t a, int64_t b) {
    if (y < bounds_.top || y >= bounds_.bottom) return;
    a = std::max<int64_t>(a, bounds_.left);
    b = std::min<int64_t>(b, bounds_.right);
    if (a < b) spans_.push_back(Span{static_cast<int>(y), static_cast<int>(a), static_cast<int>(b)});
  }

  void put(int x, int y) {
    if (!inside(t_, x, y)) return;
    ++line_pixels;
    if (rop2_ == R2_COPYPEN) {
      put_pixel(t_.surface, x, y, pixel_);
    } else {
      fill(t_.surface, RECT{x, y, x + 1, y + 1}, pixel_, rop2_);
    }
    t_.touched(RECT{x, y, x + 1, y + 1});
  }

  Target& t_;
  uint32_t pixel_;
  int rop2_;
  int width_;
  RECT bounds_;
  std::vector<Span> spans_;
};

const Pen* current_pen(const Dc& dc) {
  const Pen* p = find<Pen>(dc.pen);
  return p && p->style != PS_NULL ? p : nullptr;
}

void fill_rect(Target& t, const RECT& r, uint32_t pixel) {
  for (const RECT& c : t.clips) {
    RECT area;
    if (!intersect(r, c, &area)) continue;
    fill(t.surface, area, pixel);
    t.touched(area);
  }
}

// The colour of a brush handle, or of a system colour index + 1.
bool brush_colour(const Dc& dc, HBRUSH brush, const Surface& s, uint32_t* pixel) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  if (v >= 1 && v <= 31) {
    *pixel = pixel_of_colour(dc, s, system_colour(static_cast<int>(v) - 1));
    return true;
  }
  const Brush* b = find<Brush>(brush);
  if (!b || b->style == BS_NULL) return false;
  *pixel = pixel_of_colour(dc, s, b->colour);
  return true;
}

}  // namespace
}  // namespace compat::gdi

using namespace compat::gdi;

uint64_t compat::testing::line_pixels_drawn() {
  std::lock_guard lock(mutex());
  return line_pixels;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style != PS_SOLID && style != PS_NULL && style != PS_INSIDEFRAME) unsupported("CreatePen", "this pen style");
  auto p = std::make_unique<Pen>();
  p->style = style == PS_INSIDEFRAME ? PS_SOLID : style;
  p->width = width < 1 ? 1 : width;
  p->colour = colour;
  return add_object(std::move(p));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto b = std::make_unique<Brush>();
  b->colour = colour;
  return add_object(std::move(b));
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d) return FALSE;
  if (old) *old = d->position;
  d->position = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d) return FALSE;
  const POINT from = d->position;
  d->position = POINT{x, y};
  const Pen* pen = current_pen(*d);
  if (!pen) return TRUE;
  Target t(*d);
  if (!t.ok()) return TRUE;
  Plotter p(t, pixel_of_colour(*d, t.surface, pen->colour), d->rop2, pen->width);
  p.line(int64_t{from.x} + t.origin.x, int64_t{from.y} + t.origin.y, int64_t{x} + t.origin.x, int64_t{y} + t.origin.y);
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || !points || count < 2) return FALSE;
  const Pen* pen = current_pen(*d);
  if (!pen) return TRUE;
  Target t(*d);
  if (!t.ok()) return TRUE;
  Plotter p(t, pixel_of_colour(*d, t.surface, pen->colour), d->rop2, pen->width);
  for (int i = 1; i < count; ++i)
    p.line(int64_t{points[i - 1].x} + t.origin.x, int64_t{points[i - 1].y} + t.origin.y,
           int64_t{points[i].x} + t.origin.x, int64_t{points[i].y} + t.origin.y);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = clamp_coord(left);
  top = clamp_coord(top);
  right = clamp_coord(right);
  bottom = clamp_coord(bottom);
  Target t(*d);
  if (!t.ok()) return TRUE;
  const Pen* pen = current_pen(*d);
  const int ox = t.origin.x, oy = t.origin.y;
  uint32_t pixel;
  if (brush_colour(*d, d->brush, t.surface, &pixel)) {
    const RECT inner = pen ? RECT{left + 1, top + 1, right - 1, bottom - 1} : RECT{left, top, right - 1, bottom - 1};
    fill_rect(t, offset(inner, ox, oy), pixel);
  }
  if (pen && right > left && bottom > top) {
    Plotter p(t, pixel_of_colour(*d, t.surface, pen->colour), d->rop2, pen->width);
    const int l = left + ox, tp = top + oy, r = right - 1 + ox, b = bottom - 1 + oy;
    if (l == r) {
      p.line(l, tp, l, b + 1);
    } else if (tp == b) {
      p.line(l, tp, r + 1, tp);
    } else {
      p.line(l, tp, r, tp);
      p.line(r, tp, r, b);
      p.line(r, b, l, b);
      p.line(l, b, l, tp);
    }
  }
  return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (right <= left || bottom <= top) return TRUE;
  Target t(*d);
  if (!t.ok()) return TRUE;
  const Pen* pen = current_pen(*d);
  uint32_t brush_pixel = 0;
  const bool filled = brush_colour(*d, d->brush, t.surface, &brush_pixel);
  const uint32_t pen_pixel = pen ? pixel_of_colour(*d, t.surface, pen->colour) : 0;
  // Each row's span of the ellipse inscribed in left..right-1 x top..bottom-1.
  const double cx = (static_cast<double>(left) + right - 1) / 2.0, cy = (static_cast<double>(top) + bottom - 1) / 2.0;
  const double rx = (static_cast<double>(right) - left) / 2.0, ry = (static_cast<double>(bottom) - top) / 2.0;
  auto span = [&](int y, double shrink, int* x0, int* x1) {
    const double ax = rx - shrink, ay = ry - shrink;
    if (ax <= 0 || ay <= 0) return false;
    const double dy = (y - cy) / ay;
    if (dy * dy > 1.0) return false;
    const double half = ax * std::sqrt(1.0 - dy * dy);
    *x0 = std::max(left, static_cast<int>(std::ceil(cx - half - 1e-9)));
    *x1 = std::min(right, static_cast<int>(std::floor(cx + half + 1e-9)) + 1);
    return *x1 > *x0;
  };
  // Only the rows that can reach the clip rectangles.
  const RECT bounds = clip_bounds(t);
  const int y_first = std::max<int64_t>(top, static_cast<int64_t>(bounds.top) - t.origin.y);
  const int y_last = std::min<int64_t>(bottom, static_cast<int64_t>(bounds.bottom) - t.origin.y);
  for (int y = y_first; y < y_last; ++y) {
    int a0, a1;
    if (!span(y, 0.0, &a0, &a1)) continue;
    int b0 = a1, b1 = a1;
    const bool has_inner = pen && span(y, 1.0, &b0, &b1);
    if (filled) {
      const RECT inner = pen ? (has_inner ? RECT{b0, y, b1, y + 1} : RECT{0, 0, 0, 0}) : RECT{a0, y, a1, y + 1};
      if (!empty(inner)) fill_rect(t, offset(inner, t.origin.x, t.origin.y), brush_pixel);
    }
    if (pen) {
      Plotter p(t, pen_pixel, d->rop2, 1);
      a0 = static_cast<int>(std::max<int64_t>(a0, static_cast<int64_t>(bounds.left) - t.origin.x));
      a1 = static_cast<int>(std::min<int64_t>(a1, static_cast<int64_t>(bounds.right) - t.origin.x));
      for (int x = a0; x < a1; ++x)
        if (!has_inner || x < b0 || x >= b1) p.plot(x + t.origin.x, y + t.origin.y);
    }
  }
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || !rect) return 0;
  Target t(*d);
  if (!t.ok()) return 1;
  uint32_t pixel;
  if (!brush_colour(*d, brush, t.surface, &pixel)) return 1;
  fill_rect(t, offset(*rect, t.origin.x, t.origin.y), pixel);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || !rect) return 0;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  Target t(*d);
  if (!t.ok()) return 1;
  uint32_t pixel;
  if (!brush_colour(*d, brush, t.surface, &pixel)) return 1;
  const RECT r = offset(*rect, t.origin.x, t.origin.y);
  fill_rect(t, RECT{r.left, r.top, r.right, r.top + 1}, pixel);
  fill_rect(t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, pixel);
  fill_rect(t, RECT{r.left, r.top, r.left + 1, r.bottom}, pixel);
  fill_rect(t, RECT{r.right - 1, r.top, r.right, r.bottom}, pixel);
  return 1;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d) return CLR_INVALID;
  Target t(*d);
  x = clamp_coord(int64_t{x} + t.origin.x);
  y = clamp_coord(int64_t{y} + t.origin.y);
  if (!t.ok() || !inside(t, x, y)) return CLR_INVALID;
  const uint32_t pixel = pixel_of_colour(*d, t.surface, colour);
  put_pixel(t.surface, x, y, pixel);
  t.touched(RECT{x, y, x + 1, y + 1});
  return colorref_of_rgb(rgb_of_pixel(t.surface, pixel));
}

COLORREF GetPixel(HDC dc, int x, int y) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d) return CLR_INVALID;
  Target t(*d);
  x = clamp_coord(int64_t{x} + t.origin.x);
  y = clamp_coord(int64_t{y} + t.origin.y);
  if (!t.ok() || !inside(t, x, y)) return CLR_INVALID;
  return colorref_of_rgb(rgb_of_pixel(t.surface, get_pixel(t.surface, x, y)));
}
