// Fonts and text: sizes, extents, where TextOutA and DrawTextA put their ink.
#include <gtest/gtest.h>

#include <compat/win32.h>

#include <filesystem>
#include <fstream>

#include "gdi_testutil.h"
#include "testutil.h"

using gditest::Canvas;

namespace {
constexpr uint32_t kInk = 0x7FFF;    // white on 16 bits
constexpr uint32_t kPaper = 0x001F;  // blue

HFONT font(const char* face, int height, int weight = FW_NORMAL, bool italic = false) {
  return CreateFontA(height, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

// Bounding box of the pixels equal to v; empty when none.
RECT ink_box(const Canvas& c, uint32_t v) {
  // Starts inverted, with left = width and right = 0. When no pixel matches, left ≥ right and
  // right stays 0, which callers test for.
  RECT r{c.width, c.height, 0, 0};
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if (c.at(x, y) == v) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

// A 16-bit canvas with a font selected and white text. The background is blue, but transparent
// mode means only ink pixels change until a test switches to OPAQUE.
struct TextCanvas : Canvas {
  HFONT f;
  HGDIOBJ old;
  TextCanvas(const char* face, int height, int w = 200, int h = 60) : Canvas(w, h, 16), f(font(face, height)) {
    old = SelectObject(dc, f);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 255));
    SetBkMode(dc, TRANSPARENT);
  }
  // This `old` hides Canvas::old. The font is put back first, and then the base destructor puts
  // back the bitmap.
  ~TextCanvas() {
    SelectObject(dc, old);
    DeleteObject(f);
  }
  SIZE extent(const char* s) {
    SIZE sz{};
    GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &sz);
    return sz;
  }
};
}  // namespace

TEST(GdiFonts, PositiveHeightIsTheCellNegativeTheEm) {
  for (const char* face : {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Nonexistent Face"}) {
    for (int h : {11, 13, 16, 24, 60}) {
      SCOPED_TRACE(testing::Message() << face << " " << h);
      TextCanvas c(face, h);
      TEXTMETRICA tm{};
      ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
      // A positive height is the cell height, for every face listed, including the one that does
      // not exist.
      EXPECT_EQ(tm.tmHeight, h);
      EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
      EXPECT_GT(tm.tmAveCharWidth, 0);
      EXPECT_EQ(c.extent("Ab").cy, h);
    }
  }
  TextCanvas em("Arial", -20);
  TEXTMETRICA tm{};
  GetTextMetricsA(em.dc, &tm);
  // A negative height asks for the em: the cell minus its internal leading comes out to 20.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
}

TEST(GdiFonts, FacesWeightsAndExtents) {
  TextCanvas arial("Arial", 16), times("Times New Roman", 16), mono("Courier New", 16);
  // An empty string has width 0. Thin letters are narrower than wide ones except in the monospaced
  // face. Widths add up with no adjustment between "a" and "b".
  EXPECT_EQ(arial.extent("").cx, 0);
  EXPECT_LT(arial.extent("iiii").cx, arial.extent("WWWW").cx);
  EXPECT_EQ(mono.extent("iiii").cx, mono.extent("WWWW").cx);
  EXPECT_NE(arial.extent("Les aventuriers").cx, times.extent("Les aventuriers").cx);
  EXPECT_EQ(arial.extent("ab").cx, arial.extent("a").cx + arial.extent("b").cx);

  HFONT bold = font("Arial", 16, FW_BOLD);
  HGDIOBJ old = SelectObject(arial.dc, bold);
  const LONG bold_width = arial.extent("Le gouvernement").cx;
  SelectObject(arial.dc, old);
  DeleteObject(bold);
  EXPECT_GT(bold_width, arial.extent("Le gouvernement").cx);
}

TEST(GdiText, TextOutInkStaysInItsExtent) {
  struct Case {
    const char* text;
    UINT align;
    int x;
  };
  for (const Case c : {Case{"Élection présidentielle", TA_LEFT, 10}, Case{"Agrégat € 1998", TA_RIGHT, 190},
                       Case{"Tglj|", TA_CENTER, 100}}) {
    SCOPED_TRACE(c.text);
    TextCanvas tc("Arial", 20);
    SetTextAlign(tc.dc, c.align);
    ASSERT_TRUE(TextOutA(tc.dc, c.x, 5, c.text, static_cast<int>(std::strlen(c.text))));
    const SIZE sz = tc.extent(c.text);
    // The expected left edge of the text. For example, TA_RIGHT at 190 with cx 150 gives 40, and
    // TA_CENTER at 100 with cx 60 gives 70.
    const int left = c.align == TA_LEFT ? c.x : c.align == TA_RIGHT ? c.x - sz.cx : c.x - sz.cx / 2;
    const RECT ink = ink_box(tc, kInk);
    ASSERT_LT(ink.left, ink.right) << "no ink";
    // One pixel of slack is allowed on each side.
    EXPECT_GE(ink.left, left - 1);
    EXPECT_LE(ink.right, left + sz.cx + 1);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + sz.cy);
    // The ink must span more than three quarters of the extent, so a single stray glyph would
    // fail.
    EXPECT_GT(ink.right - ink.left, sz.cx * 3 / 4);
    // In transparent mode no blue pixel is written, so the box of paper pixels stays empty, with
    // right 0.
    EXPECT_EQ(ink_box(tc, kPaper).right, 0);  // transparent: no background
  }
}

TEST(GdiText, OpaqueBackgroundIsTheExtent) {
  TextCanvas tc("Arial", 16);
  SetBkMode(tc.dc, OPAQUE);
  TextOutA(tc.dc, 3, 4, "Budget", 6);
  const SIZE sz = tc.extent("Budget");
  RECT both = ink_box(tc, kPaper);
  const RECT ink = ink_box(tc, kInk);
  // The union of the paper box and the ink box must equal the text extent placed at (3, 4).
  both.left = std::min(both.left, ink.left);
  both.top = std::min(both.top, ink.top);
  both.right = std::max(both.right, ink.right);
  both.bottom = std::max(both.bottom, ink.bottom);
  EXPECT_EQ(both.left, 3);
  EXPECT_EQ(both.top, 4);
  EXPECT_EQ(both.right, 3 + sz.cx);
  EXPECT_EQ(both.bottom, 4 + sz.cy);
}

TEST(GdiText, DrawTextAlignment) {
  const char* text = "Ministre";
  struct Case {
    UINT format;
    char where;  // l, c, r
  };
  for (const Case c : {Case{DT_LEFT, 'l'}, Case{DT_CENTER, 'c'}, Case{DT_RIGHT, 'r'}}) {
    TextCanvas tc("Arial", 16);
    RECT box{20, 10, 180, 50};
    // DT_VCENTER acts only with DT_SINGLELINE. The box is 40 high and the cell 16, so the text is
    // offset (40 − 16) / 2 = 12. The return value is expected to be that offset plus the cell
    // height.
    const int h = DrawTextA(tc.dc, text, -1, &box, c.format | DT_SINGLELINE | DT_VCENTER);
    const RECT ink = ink_box(tc, kInk);
    const SIZE sz = tc.extent(text);
    ASSERT_LT(ink.left, ink.right);
    const int slack_left = ink.left - 20, slack_right = 180 - ink.right;
    switch (c.where) {
      case 'l': EXPECT_LE(slack_left, 2); break;
      case 'r': EXPECT_LE(slack_right, 2); break;
      // For centring, the two margins may differ by at most 3 pixels.
      default: EXPECT_LE(std::abs(slack_left - slack_right), 3); break;
    }
    // Vertically centred: the cell starts (40 - 16) / 2 below the top.
    EXPECT_GE(ink.top, 10 + 12);
    EXPECT_LE(ink.bottom, 10 + 12 + sz.cy);
    EXPECT_EQ(h, 12 + sz.cy);
  }
}

TEST(GdiText, DrawTextCalcRectAndWordBreak) {
  TextCanvas tc("Arial", 15, 200, 120);
  const int line = tc.extent("x").cy;
  const char* text = "Le budget de la nation reste en équilibre";
  RECT one{16, 24, 240, 200};
  // DT_CALCRECT draws nothing. It keeps the left edge, even with DT_CENTER, sets right to the text
  // width, and returns one line height.
  EXPECT_EQ(DrawTextA(tc.dc, text, -1, &one, DT_CALCRECT | DT_CENTER | DT_SINGLELINE), line);
  EXPECT_EQ(one.left, 16);
  EXPECT_EQ(one.right - one.left, tc.extent(text).cx);
  EXPECT_EQ(one.bottom, 24 + line);

  RECT narrow{0, 0, 90, 0};
  // Wrapping at width 90 gives at least three whole lines. The rectangle never grows wider, and
  // since top is 0, bottom equals the returned height.
  const int h = DrawTextA(tc.dc, text, -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GE(h, 3 * line);
  EXPECT_EQ(h % line, 0);
  EXPECT_LE(narrow.right, 90);
  EXPECT_EQ(narrow.bottom, h);

  // Drawn, the ink stays in the computed rectangle; a word wider than the box
  // stands alone and is clipped to the box.
  RECT box{0, 0, 90, 120};
  DrawTextA(tc.dc, text, -1, &box, DT_WORDBREAK);
  const RECT ink = ink_box(tc, kInk);
  EXPECT_LE(ink.right, narrow.right + 1);
  EXPECT_LE(ink.bottom, h);
  // The last line's ink lies in the band of the last computed line.
  EXPECT_GT(ink.bottom, h - line);

  Canvas clip(60, 30, 16);
  HFONT f = font("Arial", 15);
  HGDIOBJ old = SelectObject(clip.dc, f);
  SetTextColor(clip.dc, RGB(255, 255, 255));
  SetBkMode(clip.dc, TRANSPARENT);
  RECT small{0, 0, 20, 30};
  DrawTextA(clip.dc, "Anticonstitutionnellement", -1, &small, DT_WORDBREAK);
  // A single word wider than 20 pixels stands alone and is cut at the box's right edge.
  EXPECT_LE(ink_box(clip, kInk).right, 20);
  SelectObject(clip.dc, old);
  DeleteObject(f);

  // Line breaks and '&' prefixes.
  RECT lines{0, 0, 200, 0};
  // Both "\r\n" and a lone "\n" break the line, giving three lines.
  EXPECT_EQ(DrawTextA(tc.dc, "a\r\nb\nc", -1, &lines, DT_CALCRECT), 3 * line);
  RECT amp{0, 0, 200, 0}, plain{0, 0, 200, 0};
  DrawTextA(tc.dc, "R&echerche", -1, &amp, DT_CALCRECT);
  DrawTextA(tc.dc, "Recherche", -1, &plain, DT_CALCRECT);
  // With no DT_NOPREFIX, the '&' is removed before the width is measured.
  EXPECT_EQ(amp.right, plain.right);
}

TEST(GdiFonts, PrivateFontFiles) {
  kvtest::TempDir dir;
  const std::string copy = dir.path() + "/prive.ttf";
  // Needs that font file on the host.
  std::filesystem::copy_file("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", copy);
  EXPECT_EQ(AddFontResourceA((dir.path() + "/absent.ttf").c_str()), 0);
  kvtest::write_file(dir.path() + "/broken.ttf", std::string("\0\1\0\0not a font", 14));
  EXPECT_EQ(AddFontResourceA((dir.path() + "/broken.ttf").c_str()), 0);
  // A missing file and garbage bytes both add 0 fonts. The real copy adds 1.
  EXPECT_EQ(AddFontResourceA(copy.c_str()), 1);
  {
    TextCanvas tc("liberation mono regular", 16);  // by its full name
    EXPECT_EQ(tc.extent("i").cx, tc.extent("W").cx);
  }
  EXPECT_TRUE(RemoveFontResourceA(copy.c_str()));
  // A font file can be removed only once.
  EXPECT_FALSE(RemoveFontResourceA(copy.c_str()));
}

TEST(GdiFonts, StandInForThePrivateFaceDrawsACurrencySignForHash) {
  // Draws only the first character of `text` and returns its ink pattern.
  auto ink_of = [](const char* face, const char* text) {
    TextCanvas tc(face, 20, 40, 30);
    TextOutA(tc.dc, 2, 2, text, 1);
    return tc.mask(kInk);
  };
  const auto stand_in = ink_of("Arial Alternative Regular", "#");
  EXPECT_NE(stand_in, ink_of("Arial", "#"));
  // Under this face '#' looks unlike Arial's '#' and the same as Arial's byte 0xA4.
  EXPECT_EQ(stand_in, ink_of("Arial", "\xA4"));
}
