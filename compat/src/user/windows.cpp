// Window classes and windows: creation and destruction, the window tree and
// its z-order, visibility, geometry, window and class longs, lookups.
//
// Supported: styles WS_POPUP/WS_CHILD/overlapped (an overlapped window always
// gets a caption and clips its siblings), WS_VISIBLE, WS_DISABLED,
// WS_CLIPSIBLINGS, WS_CLIPCHILDREN, frames from WS_BORDER, WS_DLGFRAME,
// WS_THICKFRAME and WS_CAPTION; WS_EX_TOPMOST.  ShowWindow: every SW_ code
// (maximise fills the desktop).  SetWindowPos: every SWP_ flag listed in
// winuser.h, HWND_TOP/BOTTOM/TOPMOST/NOTOPMOST or a sibling.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <unordered_map>

#include <unistd.h>

#include "compat/detail/desktop.h"
#include "compat/detail/host.h"
#include "compat/winbase.h"
#include "user/trap.h"
#include "user/wm.h"

namespace compat::user {
namespace {

// The window manager's registry. Classes are keyed by the upper-cased name, and each atom maps to
// such a key. Windows are owned here by handle value, and `top` holds the top-level z-order with
// the front window first. Atoms and handles only ever count up, so an unregistered class's atom
// and a destroyed window's handle are never handed out again. Handles step by 4 from
// `next_handle`.
struct Tables {
  std::map<std::string, std::shared_ptr<Class>> classes;  // by upper-case name
  std::map<ATOM, std::string> atoms;
  ATOM next_atom = 0xC000;
  std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
  std::vector<HWND> top;  // top first
  uintptr_t next_handle = 0x00010020;
};

// A single process-wide instance. The shown callers read and change it with lock() held.
Tables& tables() {
  static Tables t;
  return t;
}

// Makes class lookups case-insensitive: "MyClass" and "MYCLASS" give the same key. A null name
// yields an empty string.
std::string upper(const char* s) {
  std::string r = s ? s : "";
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// An integer name (IS_INTRESOURCE) is an atom and goes through `atoms` to reach its key; a string
// is upper-cased. An atom whose class was unregistered has already been erased from `atoms`, so it
// gives null.
std::shared_ptr<Class> find_class(LPCSTR name) {
  Tables& t = tables();
  std::string key;
  if (IS_INTRESOURCE(name)) {
    auto it = t.atoms.find(static_cast<ATOM>(reinterpret_cast<uintptr_t>(name)));
    if (it == t.atoms.end()) return nullptr;
    key = it->second;
  } else {
    key = upper(name);
  }
  auto it = t.classes.find(key);
  return it == t.classes.end() ? nullptr : it->second;
}

LPARAM pack_point(int x, int y) {
  // Each coordinate is cut to 16 bits, x in the low word and y in the high one. The DWORD cast
  // keeps the value from sign-extending, so (-1, 2) packs as 0x0002FFFF.
  return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
}

int width_of(const RECT& r) { return r.right - r.left; }
int height_of(const RECT& r) { return r.bottom - r.top; }

// Reads the client size and the client-area origin under the lock, then sends WM_SIZE and WM_MOVE
// after the lock is released. The origin is relative to the parent's client area for a child and
// to the screen for a top-level window. A minimised window reports SIZE_MINIMIZED with its small
// parked rectangle.
void send_size_move(HWND hwnd) {
  int cw, ch, px, py;
  bool iconic;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return;
    RECT c = client_rect(w);
    cw = c.right;
    ch = c.bottom;
    iconic = (w->style & WS_MINIMIZE) != 0;
    RECT in = frame_insets(w->style, w->ex_style);
    px = w->rect.left + in.left;
    py = w->rect.top + in.top;
  }
  send(hwnd, WM_SIZE, iconic ? SIZE_MINIMIZED : SIZE_RESTORED, pack_point(cw, ch));
  send(hwnd, WM_MOVE, 0, pack_point(px, py));
}

// Puts hwnd at its place in its sibling list.
void place_in_z_order(Window* w, HWND after) {
  // The window is first taken out of the list, so calling this again only moves it. An `after`
  // that is not in the list, including the window itself once removed, puts it at the front.
  std::vector<HWND>& list = siblings_of(w);
  list.erase(std::remove(list.begin(), list.end(), w->hwnd), list.end());
  auto is_topmost = [](HWND h) {
    Window* x = find(h);
    return x && (x->ex_style & WS_EX_TOPMOST);
  };
  bool top_level = w->parent == nullptr;
  // HWND_BOTTOM appends even below non-topmost windows; a topmost one sent there stays flagged
  // WS_EX_TOPMOST.
  if (after == HWND_BOTTOM) {
    list.push_back(w->hwnd);
    return;
  }
  // A top-level window that is not topmost goes just below the leading run of topmost windows; a
  // topmost window or any child goes to the very front.
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    auto pos = list.begin();
    if (top_level && !(w->ex_style & WS_EX_TOPMOST)) {
      while (pos != list.end() && is_topmost(*pos)) ++pos;
    }
    list.insert(pos, w->hwnd);
    return;
  }
  // A sibling handle places the window directly below that sibling, because the list runs front to
  // back.
  auto it = std::find(list.begin(), list.end(), after);
  if (it == list.end()) list.insert(list.begin(), w->hwnd);
  else list.insert(it + 1, w->hwnd);
}

// Declared ahead because DestroyWindow and destroy_tree call each other.
void destroy_tree(HWND hwnd);

}  // namespace

// Recursive, so a method that holds it can call another that takes it again, as SetWindowLongPtrA
// does with GetWindowLongPtrA.
std::recursive_mutex& lock() {
  static std::recursive_mutex m;
  return m;
}

// The pointer lives until destroy_tree erases the window's entry. Code that sends a message in
// between must find the window again rather than keep the pointer.
Window* find(HWND hwnd) {
  Tables& t = tables();
  auto it = t.windows.find(reinterpret_cast<uintptr_t>(hwnd));
  if (it == t.windows.end()) return nullptr;
  return it->second.get();
}

// A reference to the live list. Callers that send messages copy it under the lock first, as
// EnumWindows does, since a handler may reorder or shrink it.
std::vector<HWND>& top_levels() { return tables().top; }

// A child whose parent is no longer in the table falls back to the top-level list.
std::vector<HWND>& siblings_of(Window* w) {
  if (w->parent) {
    if (Window* p = find(w->parent)) return p->children;
  }
  return tables().top;
}

// True only when the window and every ancestor are WS_VISIBLE, not minimised and not being
// destroyed. IsWindowVisible checks only the WS_VISIBLE bits.
bool visible_on_screen(Window* w) {
  while (w) {
    if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE) || w->destroying) return false;
    if (!w->parent) return true;
    w = find(w->parent);
  }
  return false;
}

// The border widths are chosen in order: thick 4, dialog 3, plain 1. WS_CAPTION is
// WS_BORDER|WS_DLGFRAME, so a caption needs both bits, and a captioned window without
// WS_THICKFRAME gets 3 on each side and 3 + SM_CYCAPTION on top.
RECT frame_insets(DWORD style, DWORD ex_style) {
  int f = 0;
  if (style & WS_THICKFRAME) f = 4;
  else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME)) f = 3;
  else if (style & WS_BORDER) f = 1;
  int top = f;
  if ((style & WS_CAPTION) == WS_CAPTION) top += system_metric(SM_CYCAPTION);
  return {f, top, f, f};
}

// `rect` holds parent-client coordinates for a child, so this adds the parent's client origin,
// recursing up to a top-level window whose rect is already on the screen.
POINT window_origin(Window* w) {
  POINT p{w->rect.left, w->rect.top};
  if (w->parent) {
    if (Window* parent = find(w->parent)) {
      POINT o = client_origin(parent);
      p.x += o.x;
      p.y += o.y;
    }
  }
  return p;
}

POINT client_origin(Window* w) {
  POINT p = window_origin(w);
  RECT in = frame_insets(w->style, w->ex_style);
  return {p.x + in.left, p.y + in.top};
}

// Clamped at zero: a 6-pixel-wide window with a thick frame has 6 - 4 - 4 = -2, which becomes a
// client width of 0.
RECT client_rect(Window* w) {
  RECT in = frame_insets(w->style, w->ex_style);
  int cw = std::max(0, width_of(w->rect) - in.left - in.right);
  int ch = std::max(0, height_of(w->rect) - in.top - in.bottom);
  return {0, 0, cw, ch};
}

RECT screen_rect(Window* w) {
  POINT o = window_origin(w);
  return {o.x, o.y, o.x + width_of(w->rect), o.y + height_of(w->rect)};
}

// Walks parents up to the top-level window; an unknown handle gives null.
HWND top_level_of(HWND hwnd) {
  Window* w = find(hwnd);
  while (w && w->parent) w = find(w->parent);
  return w ? w->hwnd : nullptr;
}

// Counts the window itself as its own descendant; IsChild excludes that case.
bool is_descendant(HWND ancestor, HWND hwnd) {
  Window* w = find(hwnd);
  while (w) {
    if (w->hwnd == ancestor) return true;
    w = w->parent ? find(w->parent) : nullptr;
  }
  return false;
}

namespace {

// The common part of ShowWindow and SWP_SHOWWINDOW: makes a hidden window
// visible.  Returns whether it was visible before.
bool make_visible(HWND hwnd, bool activate_it) {
  // WM_SHOWWINDOW is sent before WS_VISIBLE is set and without the lock held. The handler may
  // destroy the window, so it is looked up again. A top-level window is activated even when it was
  // already visible, unless `activate_it` is false.
  bool was;
  bool top_level;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return false;
    was = (w->style & WS_VISIBLE) != 0;
    top_level = w->parent == nullptr;
  }
  if (!was) {
    send(hwnd, WM_SHOWWINDOW, TRUE, 0);
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return false;
    w->style |= WS_VISIBLE;
    if (visible_on_screen(w)) expose_tree(hwnd);
  }
  if (top_level && activate_it) activate(hwnd, false);
  return was;
}

// The screen rectangle and whether the window was on screen are read before WS_VISIBLE is cleared,
// so the exposed area is where the window last showed.
bool make_hidden(HWND hwnd) {
  bool was;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return false;
    was = (w->style & WS_VISIBLE) != 0;
  }
  if (!was) return false;
  send(hwnd, WM_SHOWWINDOW, FALSE, 0);
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return true;
    bool on_screen = visible_on_screen(w);
    RECT r = screen_rect(w);
    w->style &= ~WS_VISIBLE;
    if (on_screen) expose(r);
  }
  on_window_destroyed(hwnd);  // hands focus, capture and activation on
  return true;
}

// Saves the normal rectangle and parks the window off-screen as a 160×24 strip at (-32000,
// -32000). It also sets WS_VISIBLE, so a later restore shows it. A second minimise returns early,
// so `normal` is never overwritten with the parked rectangle.
void minimize(HWND hwnd, bool activate_next) {
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w || (w->style & WS_MINIMIZE)) return;
    bool on_screen = visible_on_screen(w);
    RECT old = screen_rect(w);
    w->normal = w->rect;
    w->style |= WS_MINIMIZE | WS_VISIBLE;
    w->rect = {-32000, -32000, -32000 + 160, -32000 + 24};
    if (on_screen) expose(old);
  }
  send_size_move(hwnd);
  if (activate_next) on_window_destroyed(hwnd);
}

// Does nothing unless the window is minimised. Otherwise it puts back the rectangle saved in
// `normal` and repaints the tree only when the whole chain is on screen.
void restore(HWND hwnd) {
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w || !(w->style & WS_MINIMIZE)) return;
    w->style &= ~WS_MINIMIZE;
    w->rect = w->normal;
  }
  send_size_move(hwnd);
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (w && visible_on_screen(w)) expose_tree(hwnd);
}

// Children are marked `destroying` before recursing, so a DestroyWindow of one of them from a
// handler returns TRUE without starting a second teardown. `kids` and `owned` are copies, because
// the recursion edits the live lists.
void destroy_tree(HWND hwnd) {
  // Owned windows first, then the window and its children: WM_DESTROY
  // parent first, WM_NCDESTROY children first.
  std::vector<HWND> owned;
  {
    std::lock_guard g(lock());
    for (auto& [h, w] : tables().windows) {
      if (w->owner == hwnd && !w->destroying) owned.push_back(w->hwnd);
    }
  }
  for (HWND o : owned) DestroyWindow(o);
  send(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> kids;
  {
    std::lock_guard g(lock());
    if (Window* w = find(hwnd)) kids = w->children;
  }
  for (HWND k : kids) {
    {
      std::lock_guard g(lock());
      Window* kw = find(k);
      if (!kw) continue;
      kw->destroying = true;
    }
    destroy_tree(k);
  }
  send(hwnd, WM_NCDESTROY, 0, 0);
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) return;
  // Taking the window out of its sibling list happens only after WM_NCDESTROY, so handlers of both
  // messages can still find it in the tree.
  siblings_of(w).erase(std::remove(siblings_of(w).begin(), siblings_of(w).end(), hwnd),
                       siblings_of(w).end());
  // Its timers and posted messages go with it.
  if (auto q = queue_of(w->thread)) {
    auto& tm = q->timers;
    tm.erase(std::remove_if(tm.begin(), tm.end(), [&](const Timer& t) { return t.hwnd == hwnd; }), tm.end());
    auto& pm = q->posted;
    pm.erase(std::remove_if(pm.begin(), pm.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), pm.end());
  }
  // Erasing the entry frees the Window. Any Window* still held elsewhere dangles from here, and
  // find() of the handle gives null.
  tables().windows.erase(reinterpret_cast<uintptr_t>(hwnd));
}

}  // namespace

}  // namespace compat::user

using namespace compat::user;
namespace desktop = compat::desktop;

// ---- classes ------------------------------------------------------------------

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Extra-byte counts are limited to 0..4096 for both the class and each window.
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 4096 || wc->cbWndExtra > 4096) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard g(lock());
  auto& t = tables();
  std::string key = upper(wc->lpszClassName);
  // An integer-atom class name is refused with the same error code as a duplicate name.
  if (IS_INTRESOURCE(wc->lpszClassName) || t.classes.count(key)) {
    SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
    return 0;
  }
  auto c = std::make_shared<Class>();
  c->name = wc->lpszClassName;
  c->key = key;
  c->wc = *wc;
  // A string menu name is copied into `menu_name`, and `wc.lpszMenuName` keeps only an integer
  // resource. The class-name pointer is cleared, so the stored struct keeps no caller string
  // pointers.
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menu_name = wc->lpszMenuName;
  c->wc.lpszMenuName = IS_INTRESOURCE(wc->lpszMenuName) ? wc->lpszMenuName : nullptr;
  c->wc.lpszClassName = nullptr;
  c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  ATOM atom = t.next_atom++;
  t.classes[key] = c;
  t.atoms[atom] = key;
  return atom;
}

// Widens to WNDCLASSEXA; hIconSm stays zero.
ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) return 0;
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassExA(&ex);
}

// Refused while any window in the table, even one being torn down, still uses the class. Every
// atom that maps to the class's key is then erased.
BOOL UnregisterClassA(LPCSTR name, HINSTANCE) {
  std::lock_guard g(lock());
  auto c = find_class(name);
  if (!c) return FALSE;
  for (auto& [h, w] : tables().windows) {
    if (w->cls == c) return FALSE;  // still in use
  }
  auto& t = tables();
  t.classes.erase(c->key);
  for (auto it = t.atoms.begin(); it != t.atoms.end();) {
    if (it->second == c->key) it = t.atoms.erase(it);
    else ++it;
  }
  return TRUE;
}

// `lpszClassName` is set to the caller's own `name`, so a lookup by atom hands the atom back. A
// string menu name is returned as null, since only an integer resource is kept in `wc`.
BOOL GetClassInfoA(HINSTANCE, LPCSTR name, WNDCLASSA* wc) {
  std::lock_guard g(lock());
  auto c = find_class(name);
  if (!c || !wc) return FALSE;
  wc->style = c->wc.style;
  wc->lpfnWndProc = c->wc.lpfnWndProc;
  wc->cbClsExtra = c->wc.cbClsExtra;
  wc->cbWndExtra = c->wc.cbWndExtra;
  wc->hInstance = c->wc.hInstance;
  wc->hIcon = c->wc.hIcon;
  wc->hCursor = c->wc.hCursor;
  wc->hbrBackground = c->wc.hbrBackground;
  wc->lpszMenuName = c->wc.lpszMenuName;
  wc->lpszClassName = name;
  return TRUE;
}

// A non-negative index reads 4 bytes of the class's extra bytes; for example, index 4 with
// cbClsExtra 8 reads bytes 4..7, and index 6 gives 0. Unknown negative indices abort the process.
uintptr_t GetClassLongPtrA(HWND hwnd, int index) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) return 0;
  const WNDCLASSEXA& wc = w->cls->wc;
  if (index >= 0) {
    if (index + 4 > static_cast<int>(w->cls->extra.size())) return 0;
    uint32_t v;
    std::memcpy(&v, &w->cls->extra[static_cast<size_t>(index)], 4);
    return v;
  }
  switch (index) {
    case GCL_HBRBACKGROUND: return reinterpret_cast<uintptr_t>(wc.hbrBackground);
    case GCL_HCURSOR: return reinterpret_cast<uintptr_t>(wc.hCursor);
    case GCL_HICON: return reinterpret_cast<uintptr_t>(wc.hIcon);
    case GCL_CBWNDEXTRA: return static_cast<uintptr_t>(wc.cbWndExtra);
    case GCL_CBCLSEXTRA: return static_cast<uintptr_t>(wc.cbClsExtra);
    case GCL_WNDPROC: return reinterpret_cast<uintptr_t>(wc.lpfnWndProc);
    case GCL_STYLE: return wc.style;
    default: unsupported("GetClassLong index");
  }
}

// The old value is read first, through the recursive lock. An out-of-range extra index returns 0
// and writes nothing. GCL_CBWNDEXTRA and GCL_CBCLSEXTRA can only be read; setting them aborts.
uintptr_t SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) return 0;
  uintptr_t old = GetClassLongPtrA(hwnd, index);
  WNDCLASSEXA& wc = w->cls->wc;
  if (index >= 0) {
    if (index + 4 > static_cast<int>(w->cls->extra.size())) return 0;
    uint32_t v = static_cast<uint32_t>(value);
    std::memcpy(&w->cls->extra[static_cast<size_t>(index)], &v, 4);
    return old;
  }
  switch (index) {
    case GCL_HBRBACKGROUND: wc.hbrBackground = reinterpret_cast<HBRUSH>(value); break;
    case GCL_HCURSOR: wc.hCursor = reinterpret_cast<HCURSOR>(value); break;
    case GCL_HICON: wc.hIcon = reinterpret_cast<HICON>(value); break;
    // Windows copy the class procedure into `proc` when they are created, so this affects only
    // windows created afterwards.
    case GCL_WNDPROC: wc.lpfnWndProc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: wc.style = static_cast<UINT>(value); break;
    default: unsupported("SetClassLong index");
  }
  return old;
}

// Aborts instead of silently cutting a value that needs more than 32 bits.
static LONG fit32(uintptr_t v, const char* what) {
  if (v > 0xFFFFFFFFu) unsupported(what);
  return static_cast<LONG>(static_cast<uint32_t>(v));
}

DWORD GetClassLongA(HWND hwnd, int index) {
  return static_cast<DWORD>(fit32(GetClassLongPtrA(hwnd, index), "GetClassLongA of a pointer (use GetClassLongPtrA)"));
}

DWORD SetClassLongA(HWND hwnd, int index, LONG value) {
  if (index == GCL_WNDPROC) unsupported("SetClassLongA(GCL_WNDPROC) (use SetClassLongPtrA)");
  // The LONG is zero-extended through uint32_t, so -1 stores 0xFFFFFFFF and not a sign-extended
  // 64-bit value.
  return static_cast<DWORD>(SetClassLongPtrA(hwnd, index, static_cast<LONG_PTR>(static_cast<uint32_t>(value))));
}

// Copies the spelling given at registration, not the upper-cased key, truncated to size - 1
// characters. It returns the number of characters copied.
int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  int n = std::min(static_cast<int>(w->cls->name.size()), size - 1);
  std::memcpy(buffer, w->cls->name.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

// ---- creation and destruction ------------------------------------------------------

HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  // A program's first window of its own needs the host: without a display
  // it ends here, before it builds anything else.
  if (!(style & WS_CHILD)) compat::host::current();
  // Unlike a top-level window, a child window needs no host at this point.
  HWND hwnd;
  CREATESTRUCTA cs{};
  {
    std::lock_guard g(lock());
    auto cls = find_class(class_name);
    if (!cls) {
      SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
      return nullptr;
    }
    // A WS_CHILD window without a known parent fails with 1406; any other unknown parent fails
    // with 1400. The checks run in that order.
    if ((style & WS_CHILD) && !find(parent)) {
      SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
      return nullptr;
    }
    if (parent && !find(parent)) {
      SetLastError(1400);  // ERROR_INVALID_WINDOW_HANDLE
      return nullptr;
    }
    // A window that is neither a child nor a popup is overlapped. It always gets a caption and
    // WS_CLIPSIBLINGS, and `cs.style` below carries the added bits.
    if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    desktop::Framebuffer fb = desktop::framebuffer();
    // A default x resets y as well. A default width replaces both width and height with three
    // quarters of the framebuffer: 640×480 gives 480×360.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) {
      width = fb.width * 3 / 4;
      height = fb.height * 3 / 4;
    }
    auto& t = tables();
    auto w = std::make_unique<Window>();
    hwnd = reinterpret_cast<HWND>(t.next_handle);
    t.next_handle += 4;
    w->hwnd = hwnd;
    w->cls = cls;
    w->title = title ? title : "";
    // WS_VISIBLE is held back until creation finishes, so showing goes through make_visible and
    // the WM_SHOWWINDOW it sends.
    w->style = style & ~WS_VISIBLE;
    w->ex_style = ex_style;
    // A child's HMENU argument is its control id. A top-level window's `parent` argument becomes
    // its owner, taken up to that window's top-level ancestor.
    if (style & WS_CHILD) {
      w->parent = parent;
      w->id = reinterpret_cast<LONG_PTR>(menu);
    } else {
      w->owner = parent ? top_level_of(parent) : nullptr;
      w->menu = menu;
    }
    w->instance = instance;
    w->proc = cls->wc.lpfnWndProc;
    w->extra.assign(static_cast<size_t>(cls->wc.cbWndExtra), 0);
    // Negative sizes become zero-sized rectangles; `cs.cx` and `cs.cy` still carry the values as
    // given after defaults.
    w->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};
    w->normal = w->rect;
    w->thread = current_thread();
    Window* raw = w.get();
    t.windows[reinterpret_cast<uintptr_t>(hwnd)] = std::move(w);
    place_in_z_order(raw, (ex_style & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    my_queue();
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = class_name;
    cs.dwExStyle = ex_style;
  }
  // A WM_NCCREATE result of 0 or a WM_CREATE result of -1 destroys the half-built window and
  // returns null.
  if (!send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return nullptr;
    // The whole client area is marked for repaint with erase, so the first WM_PAINT covers
    // everything.
    w->update = client_rect(w);
    w->erase = true;
  }
  send_size_move(hwnd);
  // A WM_SIZE or WM_MOVE handler may have destroyed the window.
  if (!IsWindow(hwnd)) return nullptr;
  if (style & WS_VISIBLE) {
    if (style & WS_MINIMIZE) ShowWindow(hwnd, SW_SHOWMINIMIZED);
    else make_visible(hwnd, true);
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    // A second call on a window already being destroyed returns TRUE and does nothing; an unknown
    // handle returns FALSE.
    if (!w || w->destroying) return w != nullptr;
    if (w->thread != current_thread()) unsupported("DestroyWindow of another thread's window");
    bool on_screen = visible_on_screen(w);
    RECT r = screen_rect(w);
    w->destroying = true;
    if (on_screen) {
      // Called before the area is exposed, so the exit screenshot can keep the window's last
      // picture before it is repainted away.
      before_screen_clears();
      expose(r);
    }
  }
  // Focus, capture and activation are handed on before any destroy message is sent.
  on_window_destroyed(hwnd);
  destroy_tree(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  std::lock_guard g(lock());
  return find(hwnd) != nullptr;
}

// Checks only WS_VISIBLE up the parent chain. A minimised window, or one being destroyed, still
// counts as visible here.
BOOL IsWindowVisible(HWND hwnd) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  while (w) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!w->parent) return TRUE;
    w = find(w->parent);
  }
  return FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool was_disabled;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return FALSE;
    was_disabled = (w->style & WS_DISABLED) != 0;
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
  }
  // Returns the previous disabled state. WM_ENABLE goes out only on a change: enabling an enabled
  // window gives false == !TRUE, so it returns at once.
  if (was_disabled == !enable) return was_disabled;
  send(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard g(lock());
  return hwnd != parent && is_descendant(parent, hwnd);
}

BOOL IsIconic(HWND hwnd) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

// Returns whether the window was visible before. Any command not listed aborts.
BOOL ShowWindow(HWND hwnd, int cmd) {
  bool was;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return FALSE;
    was = (w->style & WS_VISIBLE) != 0;
  }
  switch (cmd) {
    case SW_HIDE: make_hidden(hwnd); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
      restore(hwnd);
      make_visible(hwnd, true);
      break;
    case SW_SHOW: make_visible(hwnd, true); break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
      if (cmd == SW_SHOWNOACTIVATE) restore(hwnd);
      make_visible(hwnd, false);
      break;
    // The window is shown without activation, then minimised, and on_window_destroyed hands
    // activation to another window.
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      make_visible(hwnd, false);
      minimize(hwnd, true);
      break;
    case SW_SHOWMAXIMIZED: {
      // Restored first, so a minimised window's saved rectangle is not lost. SetWindowPos then
      // fills the framebuffer from (0, 0); for a child that is relative to its parent's client
      // area.
      restore(hwnd);
      desktop::Framebuffer fb = desktop::framebuffer();
      {
        std::lock_guard g(lock());
        if (Window* w = find(hwnd)) w->style |= WS_MAXIMIZE;
      }
      SetWindowPos(hwnd, HWND_TOP, 0, 0, fb.width, fb.height, SWP_NOZORDER | SWP_NOACTIVATE);
      make_visible(hwnd, true);
      break;
    }
    default: unsupported("ShowWindow command");
  }
  return was ? TRUE : FALSE;
}

BOOL CloseWindow(HWND hwnd) {
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    // Only top-level windows can be minimised this way.
    if (!w || w->parent) return FALSE;
  }
  minimize(hwnd, true);
  return TRUE;
}

BOOL OpenIcon(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  ShowWindow(hwnd, SW_RESTORE);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  const UINT known = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE |
                     SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_NOCOPYBITS |
                     SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
  // Any flag outside `known` aborts instead of being ignored.
  if (flags & ~known) unsupported("SetWindowPos flag");
  bool moved = false, sized = false;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return FALSE;
    bool on_screen = visible_on_screen(w);
    RECT old = screen_rect(w);
    // While a window is minimised, moves and sizes go to its saved `normal` rectangle, so a
    // restore puts it in the new place. `on_screen` is false then, so nothing is exposed.
    RECT& r = (w->style & WS_MINIMIZE) ? w->normal : w->rect;
    if (!(flags & SWP_NOMOVE) && (x != r.left || y != r.top)) {
      OffsetRect(&r, x - r.left, y - r.top);
      moved = true;
    }
    // Sizes are compared after clamping, so asking for -5 on a 0-wide window is no change.
    if (!(flags & SWP_NOSIZE) && (std::max(cx, 0) != width_of(r) || std::max(cy, 0) != height_of(r))) {
      r.right = r.left + std::max(cx, 0);
      r.bottom = r.top + std::max(cy, 0);
      sized = true;
    }
    bool lowered = false, raised = false;
    if (!(flags & SWP_NOZORDER)) {
      // Only top-level windows change their WS_EX_TOPMOST flag; for a child these handles act as
      // HWND_TOP.
      if (!w->parent) {
        if (after == HWND_TOPMOST) w->ex_style |= WS_EX_TOPMOST;
        else if (after == HWND_NOTOPMOST) w->ex_style &= ~WS_EX_TOPMOST;
      }
      auto index = [&] {
        const std::vector<HWND>& l = siblings_of(w);
        return std::find(l.begin(), l.end(), hwnd) - l.begin();
      };
      auto before = index();
      place_in_z_order(w, after);
      // The position in the sibling list is compared before and after, where a higher index is
      // further back.
      lowered = index() > before;
      raised = index() < before;
    }
    bool reordered = lowered || raised;
    if (on_screen && !(flags & SWP_NOREDRAW) && (moved || sized || reordered || (flags & SWP_FRAMECHANGED))) {
      // What the window left (or what now lies above it), then the window.
      if (moved || sized || lowered) expose(old);
      expose_tree(hwnd);
    }
  }
  // WM_SIZE and WM_MOVE follow any change of place or size, even under SWP_NOREDRAW.
  if (sized || moved) send_size_move(hwnd);
  if (flags & SWP_SHOWWINDOW) make_visible(hwnd, !(flags & SWP_NOACTIVATE));
  if (flags & SWP_HIDEWINDOW) make_hidden(hwnd);
  // Activation comes only with a z-order change that has no NOACTIVATE, SHOWWINDOW or HIDEWINDOW
  // flag, and only for a top-level window on screen.
  if (!(flags & (SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) && !(flags & SWP_NOZORDER)) {
    bool top_level_on_screen;
    {
      std::lock_guard g(lock());
      Window* w = find(hwnd);
      top_level_on_screen = w && !w->parent && visible_on_screen(w);
    }
    if (top_level_on_screen) activate(hwnd, false);
  }
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Without SWP_NOACTIVATE, this also activates a visible top-level window.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w || !wp) return FALSE;
  wp->flags = 0;
  // Minimised wins over maximised. `rcNormalPosition` is the saved rectangle while minimised, and
  // otherwise the current one, which is the full-screen rectangle for a maximised window.
  wp->showCmd = (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                           : SW_SHOWNORMAL;
  wp->ptMinPosition = {-1, -1};
  wp->ptMaxPosition = {-1, -1};
  wp->rcNormalPosition = (w->style & WS_MINIMIZE) ? w->normal : w->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  if (!wp || !IsWindow(hwnd)) return FALSE;
  const RECT& r = wp->rcNormalPosition;
  bool iconic = IsIconic(hwnd);
  // An empty rectangle keeps the window's own. A minimised window only has its saved rectangle
  // replaced, so it stays parked.
  if (IsRectEmpty(&r)) {
    // Callers that only set showCmd leave the rectangle zero: keep the
    // window's own.
  } else if (iconic) {
    std::lock_guard g(lock());
    if (Window* w = find(hwnd)) w->normal = r;
  } else {
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Goes through ShowWindow, so a showCmd it does not handle aborts.
  ShowWindow(hwnd, static_cast<int>(wp->showCmd));
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = client_rect(w);
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = screen_rect(w);
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w || !point) return FALSE;
  POINT o = client_origin(w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w || !point) return FALSE;
  POINT o = client_origin(w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

// A null handle stands for the screen. The result packs dx into the low word and dy into the high
// word: a child whose client area starts at (10, 40), mapped to null, gives dx 10 and dy 40.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  std::lock_guard g(lock());
  POINT a{0, 0}, b{0, 0};
  if (from) {
    Window* w = find(from);
    if (!w) return 0;
    a = client_origin(w);
  }
  if (to) {
    Window* w = find(to);
    if (!w) return 0;
    b = client_origin(w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The inverse of client_rect for the same styles, plus SM_CYMENU on top when `menu` is set. A
// 100×100 client with WS_CAPTION alone grows by 3 on each side and by 3 + SM_CYCAPTION on top.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
  if (!rect) return FALSE;
  RECT in = frame_insets(style, ex_style);
  rect->left -= in.left;
  rect->top -= in.top + (menu ? system_metric(SM_CYMENU) : 0);
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

HWND GetParent(HWND hwnd) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) return nullptr;
  // A child reports its parent, a top-level window its owner.
  return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND, HWND) { unsupported("SetParent"); }

// A fixed value below the first handle from `next_handle`, and never in the table: find() of it is
// null and IsWindow of it is FALSE.
HWND GetDesktopWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x00010010)); }

HWND GetTopWindow(HWND parent) {
  std::lock_guard g(lock());
  // Null or the desktop handle stands for the top-level list; its front is the topmost window.
  if (!parent || parent == GetDesktopWindow()) {
    return top_levels().empty() ? nullptr : top_levels().front();
  }
  Window* w = find(parent);
  if (!w || w->children.empty()) return nullptr;
  return w->children.front();
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) return nullptr;
  // Lists run front to back, so GW_HWNDNEXT is the sibling just behind and GW_HWNDPREV the one
  // just in front.
  std::vector<HWND>& list = siblings_of(w);
  auto it = std::find(list.begin(), list.end(), hwnd);
  switch (cmd) {
    case GW_HWNDFIRST: return list.empty() ? nullptr : list.front();
    case GW_HWNDLAST: return list.empty() ? nullptr : list.back();
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list.begin() || it == list.end()) ? nullptr : *(it - 1);
    case GW_OWNER: return w->owner;
    case GW_CHILD: return w->children.empty() ? nullptr : w->children.front();
    default: unsupported("GetWindow command");
  }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent : GetDesktopWindow();
    case GA_ROOT: return top_level_of(hwnd);
    // An owner is always recorded as a top-level window (top_level_of at creation), so this walks
    // owners from the root up to one with none.
    case GA_ROOTOWNER: {
      HWND r = top_level_of(hwnd);
      while (Window* x = find(r)) {
        if (!x->owner) break;
        r = x->owner;
      }
      return r;
    }
    default: unsupported("GetAncestor flag");
  }
}

namespace {
// Screen-coordinate hit test on whole window rectangles, not client areas. It descends into the
// frontmost visible child that contains the point, recursing until no child does.
HWND child_at(HWND hwnd, POINT screen) {
  Window* w = find(hwnd);
  if (!w) return nullptr;
  for (HWND c : w->children) {
    Window* cw = find(c);
    if (!cw || !visible_on_screen(cw)) continue;
    RECT r = screen_rect(cw);
    if (PtInRect(&r, screen)) return child_at(c, screen);
  }
  return hwnd;
}
}  // namespace

// Scans top-level windows front to back, skipping any that are hidden, minimised or being
// destroyed. A disabled window can still be returned.
HWND WindowFromPoint(POINT point) {
  std::lock_guard g(lock());
  for (HWND t : top_levels()) {
    Window* w = find(t);
    if (!w || !visible_on_screen(w)) continue;
    RECT r = screen_rect(w);
    if (PtInRect(&r, point)) return child_at(t, point);
  }
  return nullptr;
}

// `point` is in the parent's client coordinates, and a point outside the client area gives null.
// Only direct children are tested, in front-to-back order, hidden ones included. A miss returns
// the parent.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  std::lock_guard g(lock());
  Window* w = find(parent);
  if (!w) return nullptr;
  RECT c = client_rect(w);
  if (!PtInRect(&c, point)) return nullptr;
  POINT o = client_origin(w);
  POINT s{point.x + o.x, point.y + o.y};
  for (HWND ch : w->children) {
    Window* cw = find(ch);
    if (!cw) continue;
    RECT r = screen_rect(cw);
    if (PtInRect(&r, s)) return ch;
  }
  return parent;
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM param) {
  std::vector<HWND> list;
  {
    std::lock_guard g(lock());
    list = top_levels();
  }
  // Each handle is checked again because the callback may destroy windows; a callback returning
  // FALSE stops the walk and makes the result FALSE.
  for (HWND h : list) {
    if (IsWindow(h) && !fn(h, param)) return FALSE;
  }
  return TRUE;
}

HWND FindWindowA(LPCSTR class_name, LPCSTR title) {
  std::lock_guard g(lock());
  std::shared_ptr<Class> cls;
  // An unregistered class name means no window can match. The title is compared exactly and
  // case-sensitively, and the front-most match wins.
  if (class_name) {
    cls = find_class(class_name);
    if (!cls) return nullptr;
  }
  for (HWND t : top_levels()) {
    Window* w = find(t);
    if (!w || w->destroying) continue;
    if (cls && w->cls != cls) continue;
    if (title && w->title != title) continue;
    return t;
  }
  return nullptr;
}

// An unknown window yields an empty string and 0; a long title is cut to size - 1 characters.
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) {
    buffer[0] = 0;
    return 0;
  }
  int n = std::min(static_cast<int>(w->title.size()), size - 1);
  std::memcpy(buffer, w->title.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

int GetWindowTextLengthA(HWND hwnd) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  return w ? static_cast<int>(w->title.size()) : 0;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return FALSE;
    w->title = text ? text : "";
  }
  // Only the active window's title is passed to show_title; the window is then invalidated with
  // erase in every case.
  if (hwnd == GetActiveWindow()) show_title(hwnd);
  // Controls of dialogs repaint their text.
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    // A dialog with fewer than 4 extra bytes keeps DWLP_MSGRESULT in its own field instead of the
    // extra bytes.
    if (w->is_dialog && index == DWLP_MSGRESULT && w->extra.size() < 4) return w->dlg_msg_result;
    if (index + 4 > static_cast<int>(w->extra.size())) {
      SetLastError(1413);  // ERROR_INVALID_INDEX
      return 0;
    }
    // Extra bytes are read as a signed 32-bit value and then sign-extended, so 0xFFFFFFFF reads as
    // -1.
    int32_t v;
    std::memcpy(&v, &w->extra[static_cast<size_t>(index)], 4);
    return v;
  }
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
    case GWL_USERDATA: return w->user_data;
    default: unsupported("GetWindowLong index");
  }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) return 0;
  // Reading first also sets error 1413 for an out-of-range index, and the write below then returns
  // 0.
  LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  if (index >= 0) {
    if (w->is_dialog && index == DWLP_MSGRESULT && w->extra.size() < 4) {
      w->dlg_msg_result = value;
      return old;
    }
    if (index + 4 > static_cast<int>(w->extra.size())) return 0;
    int32_t v = static_cast<int32_t>(value);
    std::memcpy(&w->extra[static_cast<size_t>(index)], &v, 4);
    return old;
  }
  switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_ID: w->id = value; break;
    case GWL_USERDATA: w->user_data = value; break;
    case GWL_STYLE: {
      // WS_VISIBLE, WS_MINIMIZE and WS_CHILD keep their current state, so visibility, minimising
      // and parenthood cannot be changed through the style long.
      DWORD keep = WS_VISIBLE | WS_MINIMIZE | WS_CHILD;
      w->style = (w->style & keep) | (static_cast<DWORD>(value) & ~keep);
      break;
    }
    case GWL_EXSTYLE: w->ex_style = static_cast<DWORD>(value); break;
    // GWL_HINSTANCE and GWL_HWNDPARENT can be read but not set; setting them aborts.
    default: unsupported("SetWindowLong index");
  }
  return old;
}

LONG GetWindowLongA(HWND hwnd, int index) {
  LONG_PTR v = GetWindowLongPtrA(hwnd, index);
  // A pointer-sized value that does not fit 32 bits, as either INT32_MIN..INT32_MAX or an unsigned
  // 32-bit number, aborts instead of coming back truncated.
  if (index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT || index == GWL_USERDATA) {
    if (v < INT32_MIN || v > static_cast<LONG_PTR>(UINT32_MAX)) {
      unsupported("GetWindowLongA of a pointer (use GetWindowLongPtrA)");
    }
  }
  return static_cast<LONG>(v);
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  if (index == GWL_WNDPROC) unsupported("SetWindowLongA(GWL_WNDPROC) (use SetWindowLongPtrA)");
  return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id) {
  std::lock_guard g(lock());
  Window* w = find(hwnd);
  if (!w) return 0;
  // Every window belongs to this process; the returned id is that of the thread that created the
  // window.
  if (process_id) *process_id = static_cast<DWORD>(getpid());
  return w->thread;
}
