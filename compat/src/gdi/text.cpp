// Text output: TextOutA, DrawTextA, GetTextExtentPoint32A, GetTextMetricsA.
//
// Texts are CP1252 bytes.  The background of OPAQUE text is the text's
// extent (its advances by the cell height) filled with the background
// colour.  DrawTextA handles DT_LEFT/CENTER/RIGHT, DT_TOP/VCENTER/BOTTOM
// (single line), DT_SINGLELINE, DT_WORDBREAK (lines break at blanks; a word
// wider than the rectangle stands alone on its line), DT_CALCRECT,
// DT_NOCLIP, DT_NOPREFIX ('&' marks are dropped, "&&" is '&'; no underline)
// and DT_EXPANDTABS (stops every 8 average widths).
#include <algorithm>
#include <cstring>
#include <string>

#include "gdi/gdi.h"
#include "gdi/trap.h"

namespace compat::gdi {
namespace {

// Looks up the font selected into the DC and realizes it on first use, caching the result in
// f->real so later calls reuse it; null when the DC's font handle names no Font.
RealFont* dc_font(Dc& dc) {
  Font* f = find<Font>(dc.font);
  if (!f) return nullptr;
  if (!f->real) f->real = realize(f->log);
  return f->real.get();
}

// Gives the logical font as selected, or null; draw_run reads its underline and strike-out flags
// from it.
const LOGFONTA* dc_logfont(Dc& dc) {
  Font* f = find<Font>(dc.font);
  return f ? &f->log : nullptr;
}

// Sums glyph advances. A tab jumps to the next multiple of tab_width counted from the run's start:
// with tab_width 64, w 70 becomes 128, and w 64 also becomes 128, so a tab on a stop moves a whole
// stop. With tab_width 0 a tab is measured as its own glyph.
int text_width(RealFont& font, const char* s, int n, int tab_width = 0) {
  int w = 0;
  for (int i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\t' && tab_width > 0) {
      w = (w / tab_width + 1) * tab_width;
      continue;
    }
    w += glyph(font, c).advance;
  }
  return w;
}

// Draws a run of text with its top-left cell corner at (x, top), surface
// coordinates, clipped to clips.
void draw_run(Target& t, const std::vector<RECT>& clips, RealFont& font, const LOGFONTA* log, int x, int top,
              const char* s, int n, uint32_t pixel, int tab_width = 0) {
  const FontMetrics& m = metrics(font);
  // Glyphs are placed against the baseline, so the cell's top plus the ascent.
  const int baseline = top + m.ascent;
  const int x_start = x;
  for (int i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\t' && tab_width > 0) {
      // Same tab rule as text_width, so the drawn pen position matches the width that layout and
      // alignment measured.
      x = x_start + ((x - x_start) / tab_width + 1) * tab_width;
      continue;
    }
    const Glyph& g = glyph(font, c);
    // Glyph box from its bearings: g.left right of the pen, g.top above the baseline, g.width by
    // g.rows pixels.
    const RECT box{x + g.left, baseline - g.top, x + g.left + g.width, baseline - g.top + g.rows};
    for (const RECT& clip : clips) {
      RECT area;
      if (!intersect(box, clip, &area)) continue;
      for (int yy = area.top; yy < area.bottom; ++yy) {
        // Each bitmap row takes g.pitch bytes; the row is picked relative to the box, not to the
        // clipped area.
        const uint8_t* bits = &g.bits[static_cast<size_t>((yy - box.top) * g.pitch)];
        for (int xx = area.left; xx < area.right; ++xx) {
          const int bx = xx - box.left;
          // One bit per pixel, leftmost pixel in the high bit: bx 10 reads byte 1 with mask 0x20.
          if (bits[bx >> 3] & (0x80 >> (bx & 7))) put_pixel(t.surface, xx, yy, pixel);
        }
      }
      t.touched(area);
    }
    x += g.advance;
  }
  // The line runs from the run's start to the final pen x. Thickness is a twentieth of the cell
  // height, at least 1; underline sits descent/3 (at least 1) below the baseline, strike-out
  // ascent/3 above it. With both flags set only the underline position is drawn.
  if (log && (log->lfUnderline || log->lfStrikeOut)) {
    const int thick = std::max(1, (m.ascent + m.descent) / 20);
    const int y = log->lfUnderline ? baseline + std::max(1, m.descent / 3) : baseline - m.ascent / 3;
    for (const RECT& clip : clips) {
      RECT area;
      if (intersect(RECT{x_start, y, x, y + thick}, clip, &area)) {
        fill(t.surface, area, pixel);
        t.touched(area);
      }
    }
  }
}

// Fills r once for each clip rectangle it meets and reports each filled piece as touched.
void fill_background(Target& t, const std::vector<RECT>& clips, const RECT& r, uint32_t pixel) {
  for (const RECT& clip : clips) {
    RECT area;
    if (intersect(r, clip, &area)) {
      fill(t.surface, area, pixel);
      t.touched(area);
    }
  }
}

// One laid-out line: start index into the string, length after trailing blanks are dropped, and
// its pixel width with tabs expanded.
struct Line {
  int start = 0;
  int length = 0;
  int width = 0;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Splits text into lines: at line breaks (unless single line) and, with
// word breaking, at blanks so that each line fits max_width.
std::vector<Line> layout(RealFont& font, const std::string& s, UINT format, int max_width, int tab_width) {
  std::vector<Line> lines;
  const int n = static_cast<int>(s.size());
  auto add = [&](int a, int b) {  // [a, b), trailing blanks dropped
    while (b > a && is_blank(s[static_cast<size_t>(b - 1)])) --b;
    lines.push_back(Line{a, b - a, text_width(font, s.data() + a, b - a, tab_width)});
  };
  int i = 0;
  // The `<=` makes empty text yield one empty line, and text ending in a line break yield a final
  // empty line, so DT_CALCRECT counts them.
  while (i <= n) {
    // One paragraph: up to the next line break.
    int end = i;
    // With DT_SINGLELINE the whole text is one paragraph; any '\r' or '\n' stays in it and is
    // drawn as a glyph.
    if (format & DT_SINGLELINE) {
      end = n;
    } else {
      while (end < n && s[static_cast<size_t>(end)] != '\n' && s[static_cast<size_t>(end)] != '\r') ++end;
    }
    if (!(format & DT_WORDBREAK)) {
      add(i, end);
    } else {
      int a = i;
      while (true) {
        // Longest run of whole words from a that fits.
        int b = a, fit = -1;
        while (b < end) {
          // A word here is the blanks before it plus its non-blank characters.
          int w_end = b;
          while (w_end < end && is_blank(s[static_cast<size_t>(w_end)])) ++w_end;
          while (w_end < end && !is_blank(s[static_cast<size_t>(w_end)])) ++w_end;
          // Trailing blanks are not measured, so a line may end in blanks that would overflow.
          int trimmed = w_end;
          while (trimmed > a && is_blank(s[static_cast<size_t>(trimmed - 1)])) --trimmed;
          if (fit >= 0 && text_width(font, s.data() + a, trimmed - a, tab_width) > max_width) break;
          fit = w_end;
          b = w_end;
        }
        // Only an empty rest of paragraph leaves fit unset; it then adds one empty line.
        if (fit < 0) fit = end;
        add(a, fit);
        a = fit;
        while (a < end && is_blank(s[static_cast<size_t>(a)])) ++a;  // blanks at a break are dropped
        if (a >= end) break;
      }
    }
    // The last paragraph has no break after it to skip.
    if (end >= n) break;
    // "\r\n" is one break.
    i = end + ((s[static_cast<size_t>(end)] == '\r' && end + 1 < n && s[static_cast<size_t>(end) + 1] == '\n') ? 2 : 1);
    if (i > n) break;
  }
  return lines;
}

// Drops each '&' and turns "&&" into one '&': "&File && Edit" becomes "File & Edit"; a lone '&' at
// the end vanishes.
std::string strip_prefixes(const char* text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (text[i] == '&') {
      if (i + 1 < n && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace
}  // namespace compat::gdi

using namespace compat::gdi;

BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA tm) {
  // One global lock for the call: it covers the DC lookup and the lazy font realization in
  // dc_font.
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || !tm) return FALSE;
  RealFont* font = dc_font(*d);
  if (!font) return FALSE;
  const FontMetrics& m = metrics(*font);
  const LOGFONTA* log = dc_logfont(*d);
  *tm = TEXTMETRICA{};
  tm->tmHeight = m.ascent + m.descent;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internal_leading;
  tm->tmExternalLeading = m.external_leading;
  tm->tmAveCharWidth = m.ave_width;
  tm->tmMaxCharWidth = m.max_width;
  tm->tmWeight = m.weight;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = m.italic ? 1 : 0;
  tm->tmUnderlined = log ? log->lfUnderline : 0;
  tm->tmStruckOut = log ? log->lfStrikeOut : 0;
  // Pitch and family bits come from the constants; only the family nibble of the logical font is
  // kept.
  tm->tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | (log ? (log->lfPitchAndFamily & 0xF0) : 0);
  tm->tmCharSet = ANSI_CHARSET;
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, SIZE* size) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || !size || length < 0 || (length > 0 && !text)) return FALSE;
  RealFont* font = dc_font(*d);
  if (!font) return FALSE;
  const FontMetrics& m = metrics(*font);
  // Measured without tab expansion; length 0 with null text gives width 0.
  size->cx = text_width(*font, text, length);
  size->cy = m.ascent + m.descent;
  return TRUE;
}

BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int length, SIZE* size) {
  return GetTextExtentPoint32A(dc, text, length, size);
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || length < 0 || (length > 0 && !text)) return FALSE;
  RealFont* font = dc_font(*d);
  if (!font) return FALSE;
  const FontMetrics& m = metrics(*font);
  const int width = text_width(*font, text, length);
  const UINT align = d->text_align;
  x = clamp_coord(x);
  y = clamp_coord(y);
  // TA_CENTER contains the TA_RIGHT bit, so it is tested whole first; TA_BASELINE likewise
  // contains TA_BOTTOM. Example: width 50 at x 100 centred starts at 75.
  if ((align & TA_CENTER) == TA_CENTER) {
    x -= width / 2;
  } else if (align & TA_RIGHT) {
    x -= width;
  }
  if ((align & TA_BASELINE) == TA_BASELINE) {
    y -= m.ascent;
  } else if (align & TA_BOTTOM) {
    y -= m.ascent + m.descent;
  }
  Target t(*d);
  // With no drawable target nothing is drawn, yet the call succeeds.
  if (!t.ok()) return TRUE;
  // The origin is added in 64 bits and clamped, so large logical coordinates cannot overflow int.
  x = clamp_coord(int64_t{x} + t.origin.x);
  y = clamp_coord(int64_t{y} + t.origin.y);
  // The opaque background is the text's advance width by the cell height.
  if (d->bk_mode == OPAQUE)
    fill_background(t, t.clips, RECT{x, y, x + width, y + m.ascent + m.descent},
                    pixel_of_colour(*d, t.surface, d->bk_colour));
  draw_run(t, t.clips, *font, dc_logfont(*d), x, y, text, length, pixel_of_colour(*d, t.surface, d->text_colour));
  return TRUE;
}

int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
  std::lock_guard lock(mutex());
  Dc* d = find_dc(dc);
  if (!d || !rect || !text) return 0;
  constexpr UINT kKnown = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_WORDBREAK | DT_SINGLELINE |
                          DT_EXPANDTABS | DT_NOCLIP | DT_CALCRECT | DT_NOPREFIX | DT_EXTERNALLEADING;
  // unsupported aborts the program, so unknown flags never reach layout.
  if (format & ~kKnown) unsupported("DrawTextA", "these format flags");
  if (length < 0) length = static_cast<int>(std::strlen(text));
  RealFont* font = dc_font(*d);
  if (!font) return 0;
  const FontMetrics& m = metrics(*font);
  const int line_height = m.ascent + m.descent + ((format & DT_EXTERNALLEADING) ? m.external_leading : 0);
  const std::string s = (format & DT_NOPREFIX) ? std::string(text, static_cast<size_t>(length))
                                               : strip_prefixes(text, length);
  // Stops every 8 average widths, at least 8 pixels when the font reports ave_width 0.
  const int tab_width = (format & DT_EXPANDTABS) ? 8 * std::max(1, m.ave_width) : 0;
  const int box_width = rect->right - rect->left;
  const std::vector<Line> lines = layout(*font, s, format, box_width, tab_width);
  const int total = static_cast<int>(lines.size()) * line_height;

  // Only measures: the rect takes the widest line and the total height, nothing is drawn, and a
  // missing target does not matter.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }

  int y = rect->top;
  int result = total;
  if (format & DT_SINGLELINE) {
    // Example: rect top 0, bottom 30, line height 16 gives y 7 and result 23. DT_BOTTOM returns
    // the full rect height; without DT_SINGLELINE both flags are ignored.
    if (format & DT_VCENTER) {
      y = rect->top + (rect->bottom - rect->top - line_height) / 2;
      result = y - rect->top + line_height;
    } else if (format & DT_BOTTOM) {
      y = rect->bottom - line_height;
      result = rect->bottom - rect->top;
    }
  }
  Target t(*d);
  if (!t.ok()) return result;
  std::vector<RECT> clips;
  const RECT box = offset(*rect, t.origin.x, t.origin.y);
  // DT_NOCLIP keeps the target's clips whole; otherwise each is cut to the rect in surface
  // coordinates, and an empty list draws nothing while still returning result.
  for (const RECT& c : t.clips) {
    RECT area;
    if (format & DT_NOCLIP) {
      clips.push_back(c);
    } else if (intersect(c, box, &area)) {
      clips.push_back(area);
    }
  }
  const uint32_t ink = pixel_of_colour(*d, t.surface, d->text_colour);
  const uint32_t paper = pixel_of_colour(*d, t.surface, d->bk_colour);
  for (const Line& l : lines) {
    int x = rect->left;
    if (format & DT_CENTER) {
      // Box width 100 and line width 40 start the line at left + 30; a line wider than the box
      // starts left of it.
      x = rect->left + (box_width - l.width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect->right - l.width;
    }
    const int sx = clamp_coord(int64_t{x} + t.origin.x), sy = clamp_coord(int64_t{y} + t.origin.y);
    if (d->bk_mode == OPAQUE) fill_background(t, clips, RECT{sx, sy, sx + l.width, sy + line_height}, paper);
    // tab_width is passed again, so drawn tabs land where layout measured them.
    draw_run(t, clips, *font, dc_logfont(*d), sx, sy, s.data() + l.start, l.length, ink, tab_width);
    y += line_height;
  }
  return result;
}
