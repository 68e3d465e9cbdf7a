// Drawing primitives of the library: line, outline, filled rectangle and
// Arial text in the drawing colour, on the drawing screen (a DirectDraw
// logical screen while DirectDraw is open, else the host window).
//
// Setting a colour makes a new pen and brush and leaves the previous pair
// to the caller (a brush handed out stays usable); GL_ReleaseGraphColor
// deletes the current pair.
#include <cstring>

#include "frame_internal.h"

namespace {

COLORREF g_colour = 0;
HPEN g_pen = nullptr;
HBRUSH g_brush = nullptr;
int g_screen = 0;

// A device context on the drawing screen, and its release.
struct Target {
  HDC dc = nullptr;
  bool ddraw = false;
  int screen = 0;
  HWND hwnd = nullptr;

  explicit Target(const char* ddraw_error) {
    if (vorn::frame::ddraw_open()) {
      ddraw = true;
      screen = g_screen;
      dc = GL_GetScreenHdc(screen);
      if (!dc) GL_QuitWithError("DDRAW ERROR", ddraw_error);
    } else {
      hwnd = vorn::frame::host_window();
      dc = GetDC(hwnd);
    }
  }
  ~Target() {
    if (!dc) return;
    if (ddraw)
      GL_ReleaseScreenHdc(dc, screen);
    else
      ReleaseDC(hwnd, dc);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
};

int text(int x, int y, const char* s, int height, int mode, const char* ddraw_error) {
  Target t(ddraw_error);
  if (!t.dc || !s) return 1;
  HFONT font = CreateFontA(height, 0, 0, 0, 0, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = font ? SelectObject(t.dc, font) : nullptr;
  SetBkColor(t.dc, RGB(0, 0, 0));
  SetTextColor(t.dc, g_colour);
  SetBkMode(t.dc, mode);
  TextOutA(t.dc, x, y, s, static_cast<int>(std::strlen(s)));
  if (font) {
    SelectObject(t.dc, old);
    DeleteObject(font);
  }
  return 1;
}

}  // namespace

GL_EXPORT HBRUSH GL_SetGraphColor(int red, int green, int blue) {
  g_colour = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
  g_pen = CreatePen(PS_SOLID, 0, g_colour);
  g_brush = CreateSolidBrush(g_colour);
  return g_brush;
}

GL_EXPORT BOOL GL_ReleaseGraphColor() {
  BOOL ok = TRUE;
  if (g_pen) ok = DeleteObject(g_pen) && ok;
  if (g_brush) ok = DeleteObject(g_brush) && ok;
  g_pen = nullptr;
  g_brush = nullptr;
  return ok;
}

GL_EXPORT int GL_SetGraphScreen(int screen) {
  g_screen = screen;
  return screen;
}

GL_EXPORT int GL_Line(int x1, int y1, int x2, int y2) {
  Target t("erreur Line");
  if (!t.dc) return 1;
  HGDIOBJ old = g_pen ? SelectObject(t.dc, g_pen) : nullptr;
  MoveToEx(t.dc, x1, y1, nullptr);
  LineTo(t.dc, x2, y2);
  if (g_pen) SelectObject(t.dc, old);
  return 1;
}

GL_EXPORT int GL_Box(int x1, int y1, int x2, int y2) {
  Target t("erreur Box");
  if (!t.dc) return 1;
  HGDIOBJ old = g_pen ? SelectObject(t.dc, g_pen) : nullptr;
  MoveToEx(t.dc, x1, y1, nullptr);
  LineTo(t.dc, x2, y1);
  LineTo(t.dc, x2, y2);
  LineTo(t.dc, x1, y2);
  LineTo(t.dc, x1, y1);
  if (g_pen) SelectObject(t.dc, old);
  return 1;
}

GL_EXPORT int GL_PBox(int left, int top, int right, int bottom) {
  Target t("erreur  PBOX");
  if (!t.dc) return 1;
  HGDIOBJ old_pen = g_pen ? SelectObject(t.dc, g_pen) : nullptr;
  HGDIOBJ old_brush = g_brush ? SelectObject(t.dc, g_brush) : nullptr;
  Rectangle(t.dc, left, top, right, bottom);
  if (g_brush) SelectObject(t.dc, old_brush);
  if (g_pen) SelectObject(t.dc, old_pen);
  return 1;
}

GL_EXPORT int GL_Texte(int x, int y, const char* s, int height) {
  return text(x, y, s, height, TRANSPARENT, "erreur Texte");
}

GL_EXPORT int GL_TexteOpaque(int x, int y, const char* s, int height) {
  return text(x, y, s, height, OPAQUE, "erreur Texte Opaque");
}
