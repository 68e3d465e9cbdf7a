// Dialogs from registered templates (compat/resources.h), and the few
// controls they hold: BUTTON (push, default push, check box and radio
// button, automatic or not), EDIT (one line or read-only text), STATIC,
// COMBOBOX (a drop-down list; a click or Up/Down moves the selection),
// LISTBOX (lines of 14 pixels; a bar at the right shows and pages through
// what does not fit; the arrows, Home, End, Page Up and Down and the wheel
// move through it; a second click on a line within 500 ms is a double
// click) and msctls_progress32.
//
// Dialog units become pixels as on the original system: with a template
// font, a horizontal unit is a quarter of the font's average letter width
// (the 52 letters' width / 26, rounded half up) and a vertical unit an
// eighth of its height; the dialog and its controls draw with that font.
// Without one, the base units are the size x 3/4 wide and x 13/8 high.
// Dialogs are centred on the desktop.  Multi-line edits wrap their text.
// Enter presses the default button (IDOK when there is none), Escape sends
// IDCANCEL, Tab and Shift+Tab move the focus between WS_TABSTOP controls.  Controls draw themselves with GDI in the classic colours.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "compat/detail/desktop.h"
#include "compat/resources.h"
#include "compat/winbase.h"
#include "compat/wingdi.h"
#include "user/dialogs.h"
#include "user/trap.h"
#include "user/wm.h"

// Progress bar messages, numbered from WM_USER; control_proc handles them for msctls_progress32
// windows.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
// List box message and notification codes used below; the notifications reach the parent through
// notify_parent.
#define LB_GETTEXT 0x0189u
#define LB_GETTOPINDEX 0x018Eu
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

namespace compat::user {
namespace {

// Registered with dialog_proc by register_classes; create_dialog makes every dialog of this class.
const char* const kDialogClass = "CompatDialog";

// Upper-cases byte by byte in the C locale; class names, font keys and sorted items compare
// through it, so those comparisons ignore case.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A system colour index plus one, taken as a brush handle, as hbrBackground and FillRect accept
// it.
HBRUSH sys_brush(int index) { return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(index + 1)); }

// Draws with a transparent background and the given font (DEFAULT_GUI_FONT when none), then puts
// the old font back. With wrap, DrawTextA breaks at words inside r; otherwise one line is centred
// vertically and either centred across or set 2 pixels in (a 40-pixel text in a 0..100 rectangle
// starts at x 30).
void draw_text(HDC dc, const RECT& r, const std::string& text, bool centred, COLORREF colour, HFONT font = nullptr,
               bool wrap = false) {
  if (text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  if (wrap) {
    RECT w = r;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &w, DT_WORDBREAK | (centred ? DT_CENTER : 0u));
    if (old) SelectObject(dc, old);
    return;
  }
  SIZE sz{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &sz);
  int x = centred ? (r.left + r.right - sz.cx) / 2 : r.left + 2;
  int y = (r.top + r.bottom - sz.cy) / 2;
  TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
  if (old) SelectObject(dc, old);
}

// A one-pixel frame inside r: light top and left with dark bottom and right when raised, swapped
// when sunken.
void bevel(HDC dc, const RECT& r, bool raised) {
  HBRUSH light = sys_brush(raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
  HBRUSH dark = sys_brush(raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  RECT t{r.left, r.top, r.right, r.top + 1}, l{r.left, r.top, r.left + 1, r.bottom};
  RECT b{r.left, r.bottom - 1, r.right, r.bottom}, rr{r.right - 1, r.top, r.right, r.bottom};
  FillRect(dc, &t, light);
  FillRect(dc, &l, light);
  FillRect(dc, &b, dark);
  FillRect(dc, &rr, dark);
}

// A copy of a control's fields, taken by info_of under the lock, so that paint_control draws
// without holding it.
struct ControlInfo {
  std::string cls;  // upper case
  DWORD style = 0;
  std::string text;
  UINT check = 0;
  std::vector<std::string> items;
  // sel is -1 with no selection; top is the first line a list box shows.
  int sel = -1;
  int top = 0;
  int lo = 0, hi = 100, pos = 0, step = 10;
  bool pressed = false;
  HFONT font = nullptr;
};

// List boxes: the line height, the width of the bar shown when the lines
// do not fit, the lines a client area `height` high shows.
constexpr int kLine = 14;
constexpr int kListBar = 12;
// The client area loses a one-pixel border at top and bottom, and at least one line always counts:
// a 100-pixel box shows (100 - 2) / 14 = 7 lines.
int list_lines(LONG height) { return std::max(1, static_cast<int>(height - 2) / kLine); }

// The thumb of a list's bar: its top and bottom in a client area.
std::pair<LONG, LONG> list_thumb(const RECT& r, int count, int top, int lines) {
  // For example, a 100-pixel area with 20 items, 7 lines and top 6: track 98, thumb max(8, 98 * 7
  // / 20) = 34, room 64, span 13, so the thumb starts 1 + 64 * 6 / 13 = 30 pixels down.
  const LONG track = std::max<LONG>(1, r.bottom - r.top - 2);
  const LONG size = std::max<LONG>(8, track * lines / std::max(1, count));
  const LONG room = track - size;
  const int span = std::max(1, count - lines);
  const LONG at = r.top + 1 + room * std::clamp(top, 0, span) / span;
  return {at, at + size};
}

// Puts the first line shown where the selection can be seen (when there is
// one) and no line is left empty below the last.
void list_scroll_to_selection(Window* w, int lines) {
  // For example, selection 10 with top 0 and 7 lines moves top to 4; then with 12 items top is
  // clamped to 0..5, so the last page is full.
  const int n = static_cast<int>(w->items.size());
  if (w->cur_sel >= 0) {
    if (w->cur_sel < w->top_index) w->top_index = w->cur_sel;
    if (w->cur_sel >= w->top_index + lines) w->top_index = w->cur_sel - lines + 1;
  }
  w->top_index = std::clamp(w->top_index, 0, std::max(0, n - lines));
}

// Pixels of a progress bar's filled part in a client area `width` wide.
int progress_filled(int lo, int hi, int pos, LONG width) {
  // Two pixels of border are left out and the position is clamped to the range; the product is
  // taken in 64 bits. Range 0..100 at 50 in a 202-pixel bar fills 50 * 200 / 100 = 100 pixels.
  int span = std::max(1, hi - lo);
  return static_cast<int>(static_cast<int64_t>(std::clamp(pos, lo, hi) - lo) * std::max<LONG>(0, width - 2) / span);
}

// A window that is gone gives a default copy with an empty class, which paint_control draws like a
// static.
ControlInfo info_of(HWND hwnd) {
  std::lock_guard g(lock());
  ControlInfo c;
  Window* w = find(hwnd);
  if (!w) return c;
  c.cls = upper(w->cls->name);
  c.style = w->style;
  c.text = w->title;
  c.check = w->check;
  c.items = w->items;
  c.sel = w->cur_sel;
  c.top = w->top_index;
  c.lo = w->range_lo;
  c.hi = w->range_hi;
  c.pos = w->pos;
  c.step = w->step;
  c.font = w->font;
  return c;
}

void paint_control(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  ControlInfo c = info_of(hwnd);
  RECT r;
  GetClientRect(hwnd, &r);
  // The low four style bits are the button's kind.
  UINT kind = c.style & 0x0F;
  if (c.cls == "BUTTON") {
    // Every kind but a group box fills its client area with the face colour first.
    if (kind != BS_GROUPBOX) FillRect(dc, &r, sys_brush(COLOR_BTNFACE));  // a group box is a frame only
    if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
      bevel(dc, r, true);
      if (kind == BS_DEFPUSHBUTTON) FrameRect(dc, &r, sys_brush(COLOR_WINDOWFRAME));
      draw_text(dc, r, c.text, true, GetSysColor(COLOR_BTNTEXT), c.font);
    } else if (kind == BS_GROUPBOX) {
      // The frame starts 6 pixels down and the caption is drawn across its top line, 6 pixels in.
      RECT f{r.left, r.top + 6, r.right, r.bottom};
      bevel(dc, f, false);
      RECT t{r.left + 6, r.top, r.right, r.top + 13};
      draw_text(dc, t, c.text, false, GetSysColor(COLOR_BTNTEXT), c.font);
    } else {
      // The box is 13 pixels, or the client height when that is less, centred vertically at the
      // left edge.
      int box = std::min<int>(13, r.bottom);
      RECT b{0, (r.bottom - box) / 2, box, (r.bottom - box) / 2 + box};
      if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
        // A round well, and a dot when chosen.
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HBRUSH well = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        HBRUSH dot = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ old_pen = SelectObject(dc, pen);
        HGDIOBJ old_brush = SelectObject(dc, well);
        Ellipse(dc, b.left, b.top, b.right, b.bottom);
        if (c.check) {
          SelectObject(dc, GetStockObject(NULL_PEN));
          SelectObject(dc, dot);
          Ellipse(dc, b.left + 4, b.top + 4, b.right - 3, b.bottom - 3);
        }
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
        DeleteObject(pen);
        DeleteObject(well);
        DeleteObject(dot);
      } else {
        FillRect(dc, &b, sys_brush(COLOR_WINDOW));
        bevel(dc, b, false);
        if (c.check) {  // a tick
          HPEN pen = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
          HGDIOBJ old_pen = SelectObject(dc, pen);
          // Two strokes of a 2-pixel pen: down from the left middle, then up to the top right.
          MoveToEx(dc, b.left + 3, b.top + box / 2, nullptr);
          LineTo(dc, b.left + box / 2 - 1, b.bottom - 4);
          LineTo(dc, b.right - 3, b.top + 3);
          SelectObject(dc, old_pen);
          DeleteObject(pen);
        }
      }
      // The label starts 2 pixels right of the box.
      RECT t{box + 2, 0, r.right, r.bottom};
      draw_text(dc, t, c.text, false, GetSysColor(COLOR_BTNTEXT), c.font);
    }
  } else if (c.cls == "EDIT" || c.cls == "COMBOBOX" || c.cls == "LISTBOX") {
    // Read-only edits take the face colour; other edits, combo boxes and list boxes take the
    // window colour.
    FillRect(dc, &r, sys_brush((c.style & ES_READONLY) && c.cls == "EDIT" ? COLOR_BTNFACE : COLOR_WINDOW));
    bevel(dc, r, false);
    if (c.cls == "LISTBOX") {
      const int lines = list_lines(r.bottom - r.top);
      const int n = static_cast<int>(c.items.size());
      LONG right = r.right - 1;
      // The bar and its thumb appear only when the items do not all fit; lines then end left of
      // the bar.
      if (n > lines) {  // the bar: a track and its thumb
        right = r.right - 1 - kListBar;
        RECT bar{right, r.top + 1, r.right - 1, r.bottom - 1};
        FillRect(dc, &bar, sys_brush(COLOR_SCROLLBAR));
        auto [t0, t1] = list_thumb(r, n, c.top, lines);
        RECT thumb{right, t0, r.right - 1, t1};
        FillRect(dc, &thumb, sys_brush(COLOR_BTNFACE));
        bevel(dc, thumb, true);
      }
      // Only the shown lines are drawn, from top; the selected one is highlighted.
      for (int i = c.top; i < n && i < c.top + lines; ++i) {
        const LONG y = r.top + 1 + static_cast<LONG>(i - c.top) * kLine;
        RECT t{r.left + 1, y, right, y + kLine};
        if (i == c.sel) FillRect(dc, &t, sys_brush(COLOR_HIGHLIGHT));
        draw_text(dc, t, c.items[static_cast<size_t>(i)], false,
                  GetSysColor(i == c.sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), c.font);
      }
    } else {
      // An edit shows its text, a combo box its selected item, or nothing when none is selected.
      std::string text = c.cls == "EDIT" ? c.text : (c.sel >= 0 && c.sel < static_cast<int>(c.items.size())
                                                          ? c.items[static_cast<size_t>(c.sel)]
                                                          : std::string());
      if (c.cls == "COMBOBOX") {  // the drop button
        // The button is square, the client height less 4; its arrow is four rows 7, 5, 3 and 1
        // pixels wide.
        int side = std::max<int>(1, r.bottom - r.top - 4);
        RECT b{r.right - 2 - side, r.top + 2, r.right - 2, r.bottom - 2};
        FillRect(dc, &b, sys_brush(COLOR_BTNFACE));
        bevel(dc, b, true);
        int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2 - 1;
        for (int i = 0; i < 4; ++i) {
          RECT line{cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i};
          FillRect(dc, &line, sys_brush(COLOR_BTNTEXT));
        }
        // The text then ends where the drop button begins.
        r.right = b.left;
      }
      bool multi = c.cls == "EDIT" && (c.style & ES_MULTILINE);
      // Multi-line edits wrap within 2-pixel margins; other text keeps to the top 20 pixels.
      RECT t{r.left + 2, multi ? r.top + 2 : r.top, r.right - 2, multi ? r.bottom - 1 : std::min<LONG>(r.bottom, 20)};
      draw_text(dc, t, text, (c.style & ES_CENTER) != 0 && c.cls == "EDIT", GetSysColor(COLOR_WINDOWTEXT), c.font,
                multi);
    }
  } else if (c.cls == "MSCTLS_PROGRESS32") {
    FillRect(dc, &r, sys_brush(COLOR_BTNFACE));
    bevel(dc, r, false);
    // The filled part starts inside the 1-pixel border.
    RECT bar{1, 1, 1 + progress_filled(c.lo, c.hi, c.pos, r.right), r.bottom - 1};
    FillRect(dc, &bar, sys_brush(COLOR_HIGHLIGHT));
  } else {
    // Every other class, STATIC included, fills with the face colour and wraps its text; SS_CENTER
    // centres it.
    FillRect(dc, &r, sys_brush(COLOR_BTNFACE));
    draw_text(dc, r, c.text, (c.style & SS_CENTER) != 0, GetSysColor(COLOR_BTNTEXT), c.font, true);
  }
  EndPaint(hwnd, &ps);
}

// WM_COMMAND carries the control's id in the low word, the code in the high word and the control
// in lParam; a window without a parent notifies nothing.
void notify_parent(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  int id = GetDlgCtrlID(hwnd);
  if (parent) SendMessageA(parent, WM_COMMAND, MAKELONG(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(hwnd));
}

// Checks one automatic radio button and clears the others of its group.
void check_radio(HWND hwnd) {
  // The group runs back from the button to the nearest control with WS_GROUP (or the first child),
  // then forward up to the next WS_GROUP; only automatic radio buttons in it are changed.
  std::vector<HWND> group;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w || !w->parent) return;
    Window* p = find(w->parent);
    // Children are kept top first; creation order is the reverse.
    std::vector<HWND> order(p->children.rbegin(), p->children.rend());
    auto at = std::find(order.begin(), order.end(), hwnd);
    auto first = at;
    // Stops at the button itself when it has WS_GROUP.
    while (first != order.begin()) {
      Window* x = find(*first);
      if (x && (x->style & WS_GROUP)) break;
      --first;
    }
    for (auto it = first; it != order.end(); ++it) {
      Window* x = find(*it);
      if (it != first && x && (x->style & WS_GROUP)) break;
      if (x && (x->style & 0x0F) == BS_AUTORADIOBUTTON) group.push_back(*it);
    }
  }
  // The checks are sent after the lock is released.
  for (HWND h : group) SendMessageA(h, BM_SETCHECK, h == hwnd ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A click in a list box at (x, y), client coordinates: on the bar, a page
// up or down; on a line, its selection (a second click on it soon after, a
// double click).
void list_click(HWND hwnd, int x, int y) {
  RECT r;
  GetClientRect(hwnd, &r);
  const int lines = list_lines(r.bottom);
  const DWORD now = GetTickCount();
  WORD code = 0;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return;
    const int n = static_cast<int>(w->items.size());
    // The bar is the rightmost kListBar + 1 pixels, and only while it is shown.
    if (n > lines && x >= r.right - 1 - kListBar) {
      auto [t0, t1] = list_thumb(r, n, w->top_index, lines);
      // A click above the thumb pages up and one below pages down; the selection is hidden during
      // the clamp, so it does not pull the view back to itself.
      if (y < t0) w->top_index -= lines;
      if (y >= t1) w->top_index += lines;
      const int keep = w->cur_sel;
      w->cur_sel = -1;
      list_scroll_to_selection(w, lines);
      w->cur_sel = keep;
    } else {
      const int line = w->top_index + std::max(0, y - 1) / kLine;
      if (line >= n) return;
      const bool twice = line == w->click_item && now - w->click_ms <= 500;
      w->cur_sel = line;
      // A double click resets the remembered line, so a third click starts over as a single one.
      w->click_item = twice ? -1 : line;
      w->click_ms = now;
      code = twice ? LBN_DBLCLK : LBN_SELCHANGE;
    }
  }
  // Repaint and notification come after the lock is released.
  InvalidateRect(hwnd, nullptr, TRUE);
  if (code) notify_parent(hwnd, code);
}

// The keys that move a list box's selection; false for the others.
bool list_key(HWND hwnd, int vk) {
  RECT r;
  GetClientRect(hwnd, &r);
  const int lines = list_lines(r.bottom);
  bool moved = false;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return false;
    const int n = static_cast<int>(w->items.size());
    int sel = w->cur_sel;
    switch (vk) {
      case VK_UP: sel -= 1; break;
      // Down with no selection picks the first line.
      case VK_DOWN: sel = sel < 0 ? 0 : sel + 1; break;
      // A page moves lines - 1, so one line of the old page stays in view: 7 lines from selection
      // 10 go to 4.
      case VK_PRIOR: sel -= lines - 1; break;
      case VK_NEXT: sel = std::max(sel, 0) + lines - 1; break;
      case VK_HOME: sel = 0; break;
      case VK_END: sel = n - 1; break;
      default: return false;
    }
    // In an empty list the key is still taken, but nothing moves.
    if (n == 0) return true;
    sel = std::clamp(sel, 0, n - 1);
    // Only a real change repaints and sends LBN_SELCHANGE.
    moved = sel != w->cur_sel;
    w->cur_sel = sel;
    list_scroll_to_selection(w, lines);
  }
  if (moved) {
    InvalidateRect(hwnd, nullptr, TRUE);
    notify_parent(hwnd, LBN_SELCHANGE);
  }
  return true;
}

LRESULT CALLBACK control_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Runs fn on the window under the lock; a window that is gone gives a value-initialised result
  // (0 or an empty string). The lock is released again before any message below is sent.
  auto with = [&](auto fn) {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    return w ? fn(w) : decltype(fn(w))();
  };
  std::string cls = with([](Window* w) { return upper(w->cls->name); });
  switch (msg) {
    case WM_PAINT: paint_control(hwnd); return 0;
    // Backgrounds are never erased apart; WM_PAINT fills each control's whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
      with([&](Window* w) { return w->font = reinterpret_cast<HFONT>(wp), 0; });
      // A zero LOWORD of lParam stores the font without a repaint.
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return with([](Window* w) { return reinterpret_cast<LRESULT>(w->font); });
    case WM_LBUTTONDOWN:
      // Capture makes WM_LBUTTONUP arrive even when the button is released outside.
      if (cls == "BUTTON") SetCapture(hwnd);
      if (cls == "COMBOBOX") {
        int n = with([](Window* w) { return static_cast<int>(w->items.size()); });
        if (n > 0) {
          int sel = with([](Window* w) { return w->cur_sel; });
          // A click moves to the next item, wrapping: from no selection (-1) to 0, and with 3
          // items from 2 back to 0.
          SendMessageA(hwnd, CB_SETCURSEL, static_cast<WPARAM>((sel + 1) % n), 0);
          notify_parent(hwnd, CBN_SELCHANGE);
        }
      }
      if (cls == "LISTBOX") list_click(hwnd, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
      // Every clicked control takes the focus.
      SetFocus(hwnd);
      return 0;
    case WM_LBUTTONUP:
      // A click counts only when the button is released inside its own client area while it still
      // holds the capture.
      if (cls == "BUTTON" && GetCapture() == hwnd) {
        ReleaseCapture();
        RECT r;
        GetClientRect(hwnd, &r);
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (PtInRect(&r, p)) {
          UINT kind = static_cast<UINT>(GetWindowLongA(hwnd, GWL_STYLE)) & 0x0F;
          if (kind == BS_AUTOCHECKBOX) {
            // An automatic check box flips the state read back through its parent: checked becomes
            // 0 and unchecked 1.
            SendMessageA(hwnd, BM_SETCHECK, IsDlgButtonChecked(GetParent(hwnd), GetDlgCtrlID(hwnd)) ? 0 : 1, 0);
          }
          if (kind == BS_AUTORADIOBUTTON) check_radio(hwnd);
          // BN_CLICKED goes to the parent for every button kind, after any check change.
          notify_parent(hwnd, BN_CLICKED);
        }
      }
      return 0;
    case WM_MOUSEWHEEL:
      if (cls == "LISTBOX") {
        RECT r;
        GetClientRect(hwnd, &r);
        // A notch is 120; each one forward scrolls three lines up, so a delta of 240 moves top by
        // -6. A delta under 120 scrolls nothing.
        const int notches = static_cast<short>(HIWORD(wp)) / 120;
        with([&](Window* w) { return w->top_index -= 3 * notches, 0; });
        // Clamped with the selection hidden, so the wheel may scroll it out of view.
        with([&](Window* w) {
          const int keep = w->cur_sel;
          w->cur_sel = -1;  // scrolled away from the selection if need be
          list_scroll_to_selection(w, list_lines(r.bottom));
          return w->cur_sel = keep, 0;
        });
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (cls == "LISTBOX" && list_key(hwnd, static_cast<int>(wp))) return 0;
      if (cls == "COMBOBOX" && (wp == VK_UP || wp == VK_DOWN)) {
        int n = with([](Window* w) { return static_cast<int>(w->items.size()); });
        int sel = with([](Window* w) { return w->cur_sel; });
        // Up and Down stop at the ends rather than wrap, and notify only when the selection
        // changes.
        int next = std::clamp(sel + (wp == VK_DOWN ? 1 : -1), 0, std::max(0, n - 1));
        if (n > 0 && next != sel) {
          SendMessageA(hwnd, CB_SETCURSEL, static_cast<WPARAM>(next), 0);
          notify_parent(hwnd, CBN_SELCHANGE);
        }
        return 0;
      }
      break;
    case WM_CHAR:
      if (cls == "EDIT") {
        DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        if (style & ES_READONLY) return 0;
        std::string text = with([](Window* w) { return w->title; });
        // Backspace removes the last byte; other characters below 32 and values from 256 up are
        // ignored.
        if (wp == '\b') {
          if (!text.empty()) text.pop_back();
        } else if (wp >= 32 && wp < 256) {
          char c = static_cast<char>(wp);
          if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          text += c;
        } else {
          return 0;
        }
        SetWindowTextA(hwnd, text.c_str());
        // Every accepted character sends EN_CHANGE to the parent.
        notify_parent(hwnd, 0x0300);  // EN_CHANGE
        return 0;
      }
      break;
    case WM_SETTEXT: {
      // Null text is taken as empty; an ES_UPPERCASE edit stores it upper-cased.
      std::string text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
      DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
      if (cls == "EDIT" && (style & ES_UPPERCASE)) text = upper(text);
      SetWindowTextA(hwnd, text.c_str());
      return TRUE;
    }
    case BM_GETCHECK: return with([](Window* w) { return static_cast<LRESULT>(w->check); });
    case BM_SETCHECK:
      // The value is stored as given, and any nonzero value draws as checked.
      with([&](Window* w) { return w->check = static_cast<UINT>(wp), 0; });
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case CB_ADDSTRING:
    case LB_ADDSTRING: {
      std::string item = lp ? reinterpret_cast<LPCSTR>(lp) : "";
      DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
      if (cls == "COMBOBOX" && (style & CBS_UPPERCASE)) item = upper(item);
      // LBS_SORT is 0x0002. Sorted boxes insert before the first item that compares greater
      // ignoring case, so equal items follow the ones already there: adding "banana" to "apple",
      // "Cherry" gives index 1.
      bool sorted = cls == "COMBOBOX" ? (style & CBS_SORT) != 0 : (style & 0x0002u) != 0;  // LBS_SORT
      LRESULT at = with([&](Window* w) {
        auto pos = w->items.end();
        if (sorted) {
          pos = std::find_if(w->items.begin(), w->items.end(),
                             [&](const std::string& x) { return upper(x) > upper(item); });
        }
        pos = w->items.insert(pos, item);
        return static_cast<LRESULT>(pos - w->items.begin());
      });
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case CB_RESETCONTENT:
    case LB_RESETCONTENT:
      // The remembered click is cleared too, so the first click after a reset cannot count as a
      // double click.
      with([](Window* w) { return w->items.clear(), w->cur_sel = -1, w->top_index = 0, w->click_item = -1, 0; });
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case CB_GETCOUNT:
    case LB_GETCOUNT: return with([](Window* w) { return static_cast<LRESULT>(w->items.size()); });
    case CB_SETCURSEL:
    case LB_SETCURSEL: {
      RECT client;
      GetClientRect(hwnd, &client);
      LRESULT r = with([&](Window* w) {
        int i = static_cast<int>(wp);
        // An index out of range, -1 included, clears the selection and returns CB_ERR; a list box
        // then scrolls so the selection shows.
        w->cur_sel = i < 0 || i >= static_cast<int>(w->items.size()) ? -1 : i;
        if (cls == "LISTBOX") list_scroll_to_selection(w, list_lines(client.bottom));
        return static_cast<LRESULT>(w->cur_sel < 0 ? CB_ERR : i);
      });
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case CB_GETCURSEL:
    case LB_GETCURSEL: return with([](Window* w) { return static_cast<LRESULT>(w->cur_sel); });
    case LB_GETTOPINDEX: return with([](Window* w) { return static_cast<LRESULT>(w->top_index); });
    case CB_GETLBTEXTLEN:
    case CB_GETLBTEXT:
    case LB_GETTEXT:
      return with([&](Window* w) {
        int i = static_cast<int>(wp);
        if (i < 0 || i >= static_cast<int>(w->items.size())) return static_cast<LRESULT>(CB_ERR);
        const std::string& s = w->items[static_cast<size_t>(i)];
        // The text is copied with its terminator, so the buffer must hold length + 1 bytes;
        // CB_GETLBTEXTLEN copies nothing, and a bad index gives CB_ERR.
        if (msg != CB_GETLBTEXTLEN && lp) std::memcpy(reinterpret_cast<char*>(lp), s.c_str(), s.size() + 1);
        return static_cast<LRESULT>(s.size());
      });
    case PBM_SETRANGE:
    case PBM_SETRANGE32:
      with([&](Window* w) {
        // PBM_SETRANGE packs two 16-bit bounds into lParam; PBM_SETRANGE32 takes them from wParam
        // and lParam.
        w->range_lo = msg == PBM_SETRANGE ? LOWORD(lp) : static_cast<int>(wp);
        w->range_hi = msg == PBM_SETRANGE ? HIWORD(lp) : static_cast<int>(lp);
        return 0;
      });
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    // Returns the previous step.
    case PBM_SETSTEP: return with([&](Window* w) { return std::exchange(w->step, static_cast<int>(wp)); });
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_STEPIT: {
      RECT r;
      GetClientRect(hwnd, &r);
      bool moved = false;
      LRESULT old = with([&](Window* w) {
        int o = w->pos;
        // PBM_STEPIT wraps past the top: range 0..100 at 95 with step 10 gives 105, then 0 + 5 =
        // 5.
        int v = msg == PBM_SETPOS ? static_cast<int>(wp) : msg == PBM_DELTAPOS ? o + static_cast<int>(wp) : o + w->step;
        if (msg == PBM_STEPIT && v > w->range_hi) v = w->range_lo + (v - w->range_hi);
        w->pos = std::clamp(v, w->range_lo, w->range_hi);
        // Compares filled pixels, not positions: with range 0..1000 in a 102-pixel bar, positions
        // 0 to 9 all fill 0 pixels.
        moved = progress_filled(w->range_lo, w->range_hi, o, r.right) !=
                progress_filled(w->range_lo, w->range_hi, w->pos, r.right);
        return static_cast<LRESULT>(o);
      });
      // Repainted only when the bar grows or shrinks by a pixel.
      if (moved) InvalidateRect(hwnd, nullptr, FALSE);
      // Every position message returns the position before it.
      return old;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// The dialog procedure is read under the lock and called without it.
LRESULT CALLBACK dialog_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  DLGPROC proc;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    proc = w ? w->dlg_proc : nullptr;
  }
  if (proc) {
    INT_PTR r = proc(hwnd, msg, wp, lp);
    // A nonzero return means handled. For the WM_CTLCOLOR messages that return is the answer
    // itself; other handled messages answer with the dialog's stored dlg_msg_result.
    if (r) {
      if (msg == WM_CTLCOLORDLG || msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN || msg == WM_CTLCOLOREDIT)
        return r;
      std::lock_guard g(lock());
      Window* w = find(hwnd);
      return w ? w->dlg_msg_result : r;
    }
  }
  // Messages left unhandled, or arriving before dlg_proc is set, go to DefDlgProcA.
  return DefDlgProcA(hwnd, msg, wp, lp);
}

void register_classes() {
  // The static flag makes registration happen once; later calls return at once.
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc{};
  wc.lpfnWndProc = dialog_proc;
  wc.lpszClassName = kDialogClass;
  // Dialogs get the face colour; the controls get no background brush and paint their client areas
  // themselves.
  wc.hbrBackground = sys_brush(COLOR_BTNFACE);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  RegisterClassA(&wc);
  for (const char* name : {"BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX", "msctls_progress32"}) {
    WNDCLASSA c{};
    c.lpfnWndProc = control_proc;
    c.lpszClassName = name;
    c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&c);
  }
}

// One font per face and size, kept for the process.
HFONT dialog_font(const std::string& face, int points) {
  // Fonts stay cached for the process, keyed by upper-cased face and point size.
  static std::mutex m;
  static std::vector<std::pair<std::string, HFONT>> fonts;
  std::string key = upper(face) + "/" + std::to_string(points);
  std::lock_guard g(m);
  for (auto& [k, f] : fonts)
    if (k == key) return f;
  // Points become pixels at 96 per inch, rounded half up: 8 points is (768 + 36) / 72 = 11, asked
  // for as -11, a character height.
  HFONT f = CreateFontA(-(points * 96 + 36) / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                        face.c_str());
  // A failed creation is not cached, so the next call tries again.
  if (f) fonts.emplace_back(key, f);
  return f;
}

// The font's dialog base units: average letter width and height.
void base_units(HFONT font, int& bx, int& by) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = CreateCompatibleDC(nullptr);
  // On any failure bx and by keep the values they came in with.
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, font);
  SIZE sz{};
  TEXTMETRICA tm{};
  if (GetTextExtentPoint32A(dc, kLetters, 52, &sz) && GetTextMetricsA(dc, &tm) && sz.cx > 0 && tm.tmHeight > 0) {
    // 52 letters / 26 is twice the average width, and adding 1 before halving rounds half up: 390
    // pixels gives 15, then 8.
    bx = (sz.cx / 26 + 1) / 2;
    by = tm.tmHeight;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
}

HWND create_dialog(const resources::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  register_classes();
  // Size-based base units: an 8-point template gives 6 and 13.
  int bx = std::max(1, t.font_size * 3 / 4), by = std::max(1, t.font_size * 13 / 8);
  HFONT font = t.font.empty() ? nullptr : dialog_font(t.font, t.font_size);
  if (font) base_units(font, bx, by);
  // With bx 7, a width of 200 units is 200 * 7 / 4 = 350 pixels.
  auto px = [&](int v) { return v * bx / 4; };
  auto py = [&](int v) { return v * by / 8; };
  // Dialogs are always pop-ups; visibility is decided below, and a title brings a caption.
  DWORD style = (t.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
  if (!(style & WS_CAPTION) && !t.title.empty()) style |= WS_CAPTION;
  RECT r{0, 0, px(t.cx), py(t.cy)};
  // Grows the client size to a window size with the caption and border.
  AdjustWindowRect(&r, style, FALSE);
  int w = r.right - r.left, h = r.bottom - r.top;
  desktop::Framebuffer fb = desktop::framebuffer();
  // Centred on the desktop; a dialog larger than the desktop gets a negative position.
  int x = (fb.width - w) / 2, y = (fb.height - h) / 2;
  HWND dlg = CreateWindowExA(0, kDialogClass, t.title.c_str(), style, x, y, w, h, owner, nullptr, nullptr, nullptr);
  if (!dlg) return nullptr;
  {
    std::lock_guard g(lock());
    Window* dw = find(dlg);
    // is_dialog lets EndDialog accept the window. dlg_proc is set before the controls and
    // WM_INITDIALOG, but after CreateWindowExA, so messages sent during creation reach
    // DefDlgProcA.
    dw->is_dialog = true;
    dw->dlg_proc = proc;
  }
  HWND first_tab = nullptr;
  for (const auto& c : t.controls) {
    DWORD cs = c.style | WS_CHILD | WS_VISIBLE;  // as the resource compiler makes them
    if (upper(c.class_name) != "BUTTON" && upper(c.class_name) != "EDIT" && upper(c.class_name) != "STATIC" &&
        upper(c.class_name) != "COMBOBOX" && upper(c.class_name) != "LISTBOX" &&
        upper(c.class_name) != "MSCTLS_PROGRESS32") {
      // Any other class ends in unsupported, which does not return.
      unsupported("dialog control class");
    }
    // A drop-down list's height in the template includes its list; the
    // control shows its selection field.
    int height = upper(c.class_name) == "COMBOBOX" ? std::min(py(c.cy), py(13)) : py(c.cy);
    HWND ch = CreateWindowExA(0, c.class_name.c_str(), c.text.c_str(), cs, px(c.x), py(c.y), px(c.cx), height, dlg,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(c.id)), nullptr, nullptr);
    // A template font goes to each control, with no repaint; without one, controls draw with
    // DEFAULT_GUI_FONT.
    if (ch && font) SendMessageA(ch, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    // first_tab is the first WS_TABSTOP control in template order.
    if (ch && !first_tab && (cs & WS_TABSTOP)) first_tab = ch;
  }
  // A TRUE answer to WM_INITDIALOG puts the focus on that control; DefDlgProcA answers FALSE.
  if (SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first_tab), param) && first_tab) SetFocus(first_tab);
  // A modeless dialog without WS_VISIBLE stays hidden.
  if (modal || (t.style & WS_VISIBLE)) ShowWindow(dlg, SW_SHOW);
  return dlg;
}

// Returns the first BS_DEFPUSHBUTTON among the direct children, in their stored order.
HWND default_button(HWND dlg) {
  std::lock_guard g(lock());
  Window* w = find(dlg);
  if (!w) return nullptr;
  for (HWND c : w->children) {
    Window* cw = find(c);
    if (cw && upper(cw->cls->name) == "BUTTON" && (cw->style & 0x0F) == BS_DEFPUSHBUTTON) return c;
  }
  return nullptr;
}

HWND create_dialog(LPCSTR name, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  const resources::DialogTemplate* found = resources::find_dialog(name);
  if (!found) {
    SetLastError(1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
    return nullptr;
  }
  // The template is copied before use.
  resources::DialogTemplate t = *found;
  return create_dialog(t, owner, proc, param, modal);
}

}  // namespace

INT_PTR dialog_box(const resources::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
  return run_modal(create_dialog(t, owner, proc, param, true), owner);
}

INT_PTR run_modal(HWND dlg, HWND owner) {
  // A dialog that could not be made returns -1 without touching the owner.
  if (!dlg) return -1;
  // The owner is disabled only when it was enabled, and only then enabled again.
  bool owner_enabled = owner && IsWindowEnabled(owner);
  if (owner_enabled) EnableWindow(owner, FALSE);
  MSG m;
  bool quit = false;
  int quit_code = 0;
  for (;;) {
    {
      std::lock_guard g(lock());
      Window* w = find(dlg);
      // The loop ends once EndDialog has set dlg_ended, or once the window is gone.
      if (!w || w->dlg_ended) break;
    }
    // WM_QUIT ends the loop; its code is posted again after teardown, so the caller's own loop
    // also stops.
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      quit = true;
      quit_code = static_cast<int>(m.wParam);
      break;
    }
    if (!IsDialogMessageA(dlg, &m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  // -1 when the window was destroyed before it ended.
  INT_PTR result = -1;
  {
    std::lock_guard g(lock());
    if (Window* w = find(dlg)) result = w->dlg_result;
  }
  if (owner_enabled) EnableWindow(owner, TRUE);
  // The dialog is destroyed here, not in EndDialog.
  DestroyWindow(dlg);
  if (quit) PostQuitMessage(quit_code);
  return result;
}

}  // namespace compat::user

using namespace compat::user;

INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return run_modal(create_dialog(name, owner, proc, param, true), owner);
}

HWND CreateDialogParamA(HINSTANCE, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return create_dialog(name, owner, proc, param, false);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  std::lock_guard g(lock());
  Window* w = find(dialog);
  if (!w || !w->is_dialog) return FALSE;
  // Only marks the dialog as ended; run_modal reads the result and destroys the window.
  w->dlg_result = result;
  w->dlg_ended = true;
  // Wakes the dialog thread's queue; run_modal checks dlg_ended before each GetMessageA.
  if (auto q = queue_of(w->thread)) wake(*q);
  return TRUE;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!msg || !dialog) return FALSE;
  {
    std::lock_guard g(lock());
    // Messages for windows outside the dialog are left to the caller.
    if (!is_descendant(dialog, msg->hwnd)) return FALSE;
  }
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    // Escape sends IDCANCEL with no control in lParam.
    WORD id = IDCANCEL;
    HWND from = nullptr;
    if (msg->wParam == VK_RETURN) {
      // The push button that has the focus, else the default one.
      HWND focus = GetFocus();
      {
        std::lock_guard g(lock());
        Window* f = find(focus);
        // A focused push button inside this dialog answers Enter before the default one.
        bool push = f && f->parent == dialog && upper(f->cls->name) == "BUTTON" &&
                    ((f->style & 0x0F) == BS_PUSHBUTTON || (f->style & 0x0F) == BS_DEFPUSHBUTTON);
        if (push) from = focus;
      }
      if (!from) from = default_button(dialog);
      // IDOK when the dialog has no default button.
      id = from ? static_cast<WORD>(GetDlgCtrlID(from)) : IDOK;
    }
    // The command is sent at once, and the key goes no further.
    SendMessageA(dialog, WM_COMMAND, MAKELONG(id, BN_CLICKED), reinterpret_cast<LPARAM>(from));
    return TRUE;
  }
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
    // The next (Shift: previous) control with WS_TABSTOP, in creation order.
    std::vector<HWND> stops;
    {
      std::lock_guard g(lock());
      Window* d = find(dialog);
      if (!d) return TRUE;
      // Tab stops in creation order, skipping hidden and disabled controls.
      for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) {
        Window* c = find(*it);
        if (c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) {
          stops.push_back(*it);
        }
      }
    }
    if (!stops.empty()) {
      auto at = std::find(stops.begin(), stops.end(), GetFocus());
      // With the focus outside the stops, the first one takes it; Shift moves back with wrapping,
      // so from the first of 3 it goes to the third.
      size_t i = at == stops.end() ? 0 : static_cast<size_t>(at - stops.begin());
      bool back = GetKeyState(VK_SHIFT) < 0;
      if (at != stops.end()) i = back ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
      SetFocus(stops[i]);
    }
    return TRUE;
  }
  // Enter, Escape and Tab as characters never reach a control.
  if (msg->message == WM_CHAR && (msg->wParam == '\r' || msg->wParam == 0x1B || msg->wParam == '\t')) return TRUE;
  TranslateMessage(msg);
  DispatchMessageA(msg);
  // Every message for the dialog is dispatched here and counts as handled, so run_modal never
  // dispatches it a second time.
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  std::lock_guard g(lock());
  Window* w = find(dialog);
  if (!w) return nullptr;
  // Looks only at direct children and returns the first with the id.
  for (HWND c : w->children) {
    Window* cw = find(c);
    if (cw && cw->id == id) return c;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  // Windows without a parent have id 0.
  return w && w->parent ? static_cast<int>(w->id) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return FALSE;
  // Goes through WM_SETTEXT, so an ES_UPPERCASE edit upper-cases the text.
  SendMessageA(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  return TRUE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) {
    // A missing control leaves an empty buffer and returns 0.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(c, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  // Signed values are reinterpreted: 0xFFFFFFFF becomes "-1", or "4294967295" unsigned.
  std::string s = is_signed ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemTextA(dialog, id, s.c_str());
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SendMessageA(c, msg, wparam, lparam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  // BM_SETCHECK returns 0, and so does SendDlgItemMessageA for a missing control, hence the
  // GetDlgItem test.
  return SendDlgItemMessageA(dialog, id, BM_SETCHECK, check, 0) == 0 && GetDlgItem(dialog, id);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  for (int id = first; id <= last; ++id) {
    // Ids with no control are skipped; the result is TRUE regardless.
    if (GetDlgItem(dialog, id)) CheckDlgButton(dialog, id, id == check ? BST_CHECKED : BST_UNCHECKED);
  }
  return TRUE;
}

LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CLOSE:
      // Closing is posted as an IDCANCEL click, so the dialog procedure handles it like Escape.
      PostMessageA(dialog, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
      return 0;
    // FALSE, so create_dialog sets no focus for a dialog without a procedure that claims
    // WM_INITDIALOG.
    case WM_INITDIALOG: return FALSE;
    case WM_ACTIVATE:
      // The focus goes back inside the dialog: to its first tab stop.
      if (LOWORD(wparam) != WA_INACTIVE) {
        HWND focus = GetFocus();
        if (!focus || !IsChild(dialog, focus)) {
          HWND first = nullptr;
          {
            std::lock_guard g(lock());
            if (Window* d = find(dialog)) {
              // The first WS_TABSTOP child in creation order, here without the visible and enabled
              // tests that Tab applies.
              for (auto it = d->children.rbegin(); it != d->children.rend() && !first; ++it) {
                Window* c = find(*it);
                if (c && (c->style & WS_TABSTOP)) first = *it;
              }
            }
          }
          // With no tab stop, the dialog itself takes the focus.
          SetFocus(first ? first : dialog);
        }
      }
      return 0;
    default: return DefWindowProcA(dialog, msg, wparam, lparam);
  }
}
