// Input: host events to mouse and keyboard messages, key state, capture,
// focus and activation, cursors, and TranslateMessage.
//
// Mouse messages go to the capture window, else to the window under the
// pointer (a click activates its top-level window); keys go to the focus
// window, else to the active window.  GetAsyncKeyState reflects input as
// soon as it arrives; GetKeyState as of the messages taken from the queue.
// With Alt down (or for F10) keys come as WM_SYSKEYDOWN/WM_SYSKEYUP.
// The host is pumped by the thread that first asked for messages; key
// state queries pump it too, so a loop that polls keys without taking
// messages still sees them.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>

#include "compat/cp1252.h"
#include "compat/detail/host.h"
#include "compat/resources.h"
#include "compat/winbase.h"
#include "user/desktop_state.h"
#include "user/trap.h"
#include "user/wm.h"

namespace compat::user {
// run.cpp
void environment_tick(std::vector<host::InputEvent>* out);
bool environment_pending();  // lock held
}

namespace compat::user {
namespace {

// An input event whose effect on the key state and the pointer is done,
// with the modifier state of that moment; its messages may come later.
struct Pending {
  host::InputEvent e;
  POINT p{};
  bool alt = false;
  WPARAM mk = 0;
  // A button at another point than the pointer's: the pointer moves there
  // first (WM_MOUSEMOVE with the buttons held before it), as a mouse does.
  bool moves = false;
  WPARAM mk_before = 0;
};

struct InputState {
  std::string pending_title;  // for the host, from a window shown before the first pump
  uint16_t async[256] = {};  // 0x8000 down, 0x0001 pressed since the last query
  uint8_t sync[256] = {};    // 0x80 down, 0x01 toggled
  POINT cursor{512, 384};
  bool clip = false;
  RECT clip_rect{};
  HWND capture = nullptr;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;
  bool app_active = false;
  std::vector<HWND> host_minimized;
  std::deque<host::InputEvent> injected;
  std::vector<struct Pending> deferred;
  std::atomic<uint32_t> host_thread{0};
  uint64_t last_pump_ns = 0;  // pump_stamp_ns
  // Cursors
  HCURSOR cursor_handle = nullptr;
  int show_count = 0;
};

std::atomic<bool> g_mode_change_pending{false};
std::atomic<uint64_t> g_last_present_real_ns{0};

InputState& st() {
  static InputState s;
  return s;
}

uint64_t real_ns() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// When the host was last pumped: on the virtual clock, by the run's time,
// so that key-state polls see input at the same points in every run.
uint64_t pump_stamp_ns() { return vclock::on() ? clock_ns() : real_ns(); }

WPARAM mouse_flags() {
  const InputState& s = st();
  WPARAM f = 0;
  if (s.async[VK_LBUTTON] & 0x8000) f |= MK_LBUTTON;
  if (s.async[VK_RBUTTON] & 0x8000) f |= MK_RBUTTON;
  if (s.async[VK_MBUTTON] & 0x8000) f |= MK_MBUTTON;
  if (s.async[VK_SHIFT] & 0x8000) f |= MK_SHIFT;
  if (s.async[VK_CONTROL] & 0x8000) f |= MK_CONTROL;
  return f;
}

LPARAM pack(int x, int y) {
  return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
}

// Posts a message with the pointer position of now; WM_MOUSEMOVE replaces a
// move still waiting at the end of the queue for the same window.
void post_input(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* w = find(hwnd);
  if (!w) return;
  auto q = queue_of(w->thread);
  MSG m{hwnd, msg, wparam, lparam, tick_ms(), st().cursor};
  if (msg == WM_MOUSEMOVE && !q->posted.empty()) {
    MSG& back = q->posted.back();
    if (back.message == WM_MOUSEMOVE && back.hwnd == hwnd) {
      back = m;
      wake(*q);
      return;
    }
  }
  q->posted.push_back(m);
  wake(*q);
}

HWND mouse_target(POINT p) {
  InputState& s = st();
  if (s.capture && find(s.capture)) return s.capture;
  HWND h = WindowFromPoint(p);
  // A disabled window, or one inside a disabled window (the owner of a
  // modal dialog), takes no mouse input.
  for (Window* w = find(h); w; w = w->parent ? find(w->parent) : nullptr) {
    if (w->style & WS_DISABLED) return nullptr;
  }
  return h;
}

void mouse_message(UINT msg, POINT p, WPARAM mk) {
  HWND target = mouse_target(p);
  if (!target) return;
  Window* w = find(target);
  POINT o = client_origin(w);
  post_input(target, msg, mk, pack(p.x - o.x, p.y - o.y));
}

HWND key_target() {
  InputState& s = st();
  if (s.focus && find(s.focus)) return s.focus;
  if (s.active && find(s.active)) return s.active;
  return nullptr;
}

int scan_code(int vk) {
  // A stable, plausible scan code for the lParam (programs here never read it).
  static const std::map<int, int> codes = {
      {VK_ESCAPE, 0x01}, {VK_BACK, 0x0E}, {VK_TAB, 0x0F}, {VK_RETURN, 0x1C}, {VK_CONTROL, 0x1D},
      {VK_SHIFT, 0x2A}, {VK_MENU, 0x38}, {VK_SPACE, 0x39}, {VK_F1, 0x3B}, {VK_UP, 0x48},
      {VK_LEFT, 0x4B}, {VK_RIGHT, 0x4D}, {VK_DOWN, 0x50}, {VK_INSERT, 0x52}, {VK_DELETE, 0x53}};
  auto it = codes.find(vk);
  return it == codes.end() ? (vk & 0x7F) : it->second;
}

void key_message(const Pending& pe, bool down) {
  const host::InputEvent& e = pe.e;
  int vk = e.vkey & 0xFF;
  bool alt = pe.alt;
  HWND target = key_target();
  if (!target) return;
  bool sys = alt || vk == VK_F10 || vk == VK_MENU;
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  DWORD lp = 1u | (static_cast<DWORD>(scan_code(vk)) << 16);
  if (alt && vk != VK_MENU) lp |= 1u << 29;
  if (!down) lp |= (1u << 30) | (1u << 31);
  else if (e.repeat) lp |= 1u << 30;
  if (down) {
    Window* w = find(target);
    auto q = queue_of(w->thread);
    if (q->typed.size() >= 64) q->typed.pop_front();
    q->typed.emplace_back(vk, e.text);
  }
  post_input(target, msg, static_cast<WPARAM>(vk), static_cast<LPARAM>(lp));
}

// The key state and the pointer move as soon as an event arrives.
Pending apply_state(const host::InputEvent& e) {
  using K = host::InputEvent::Kind;
  InputState& s = st();
  std::lock_guard g(lock());
  Pending pe;
  pe.e = e;
  pe.alt = (s.async[VK_MENU] & 0x8000) != 0;
  POINT p{e.x, e.y};
  if (s.clip && (e.kind == K::MouseMove || e.kind == K::MouseDown || e.kind == K::MouseUp)) {
    p.x = std::clamp<LONG>(p.x, s.clip_rect.left, s.clip_rect.right - 1);
    p.y = std::clamp<LONG>(p.y, s.clip_rect.top, s.clip_rect.bottom - 1);
  }
  static const int button_vk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  int vk = e.vkey & 0xFF;
  if (e.kind == K::MouseDown || e.kind == K::MouseUp) {
    pe.moves = p.x != s.cursor.x || p.y != s.cursor.y;
    pe.mk_before = mouse_flags();
  }
  switch (e.kind) {
    case K::MouseMove: s.cursor = p; break;
    case K::MouseDown:
      s.cursor = p;
      s.async[button_vk[std::clamp(e.button, 0, 2)]] = 0x8001;
      break;
    case K::MouseUp:
      s.cursor = p;
      // A release keeps the "pressed since the last query" bit, so a press
      // and release between two queries is still seen.
      s.async[button_vk[std::clamp(e.button, 0, 2)]] &= 0x0001;
      break;
    case K::KeyDown: s.async[vk] = 0x8001; break;
    case K::KeyUp: s.async[vk] &= 0x0001; break;
    default: break;
  }
  pe.p = p;
  pe.mk = mouse_flags();
  return pe;
}

void host_minimized(bool minimized) {
  InputState& s = st();
  if (minimized) {
    std::vector<HWND> list;
    {
      std::lock_guard g(lock());
      for (HWND h : top_levels()) {
        Window* w = find(h);
        if (w && (w->style & WS_VISIBLE) && !(w->style & WS_MINIMIZE)) s.host_minimized.push_back(h);
      }
      list = s.host_minimized;
    }
    for (HWND h : list) ShowWindow(h, SW_SHOWMINNOACTIVE);
    set_app_active(false);
  } else {
    // Every minimised window comes back, also those the program minimised
    // itself (that is what made the host window go down).
    std::vector<HWND> list;
    {
      std::lock_guard g(lock());
      s.host_minimized.clear();
      for (HWND h : top_levels()) {
        Window* w = find(h);
        if (w && (w->style & WS_VISIBLE) && (w->style & WS_MINIMIZE)) list.push_back(h);
      }
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (IsWindow(*it)) ShowWindow(*it, SW_SHOWNOACTIVATE);
    }
    set_app_active(true);
  }
}

// WM_CLOSE to every visible top-level window, as the host window's close
// does (lock held); for a stop signal, once to each window, including
// those shown later (`for_stop`).
void close_visible(bool for_stop) {
  for (HWND h : top_levels()) {
    Window* w = find(h);
    if (!w || !(w->style & WS_VISIBLE) || (for_stop && w->closed_for_stop)) continue;
    w->closed_for_stop = w->closed_for_stop || for_stop;
    post(h, WM_CLOSE, 0, 0);
  }
}

void handle(const Pending& pe) {
  using K = host::InputEvent::Kind;
  const host::InputEvent& e = pe.e;
  InputState& s = st();
  std::unique_lock g(lock());
  POINT p = pe.p;
  static const UINT down_msg[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT up_msg[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  switch (e.kind) {
    case K::MouseMove: mouse_message(WM_MOUSEMOVE, p, pe.mk); break;
    case K::MouseDown: {
      if (pe.moves) mouse_message(WM_MOUSEMOVE, p, pe.mk_before);
      int b = std::clamp(e.button, 0, 2);
      if (!s.capture) {
        HWND target = mouse_target(p);
        HWND top = top_level_of(target);
        if (top && (top != s.active || !s.app_active)) {
          g.unlock();
          activate(top, true);
          g.lock();
        }
      }
      mouse_message(down_msg[b], p, pe.mk);
      break;
    }
    case K::MouseUp:
      if (pe.moves) mouse_message(WM_MOUSEMOVE, p, pe.mk_before);
      mouse_message(up_msg[std::clamp(e.button, 0, 2)], p, pe.mk);
      break;
    case K::Wheel: {
      HWND target = key_target();
      if (target) {
        WPARAM wp = static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(pe.mk, static_cast<WORD>(e.delta))));
        post_input(target, WM_MOUSEWHEEL, wp, pack(s.cursor.x, s.cursor.y));
      }
      break;
    }
    case K::KeyDown: key_message(pe, true); break;
    case K::KeyUp: key_message(pe, false); break;
    case K::Text: {
      HWND target = key_target();
      for (char c : e.text) {
        if (target) post_input(target, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
      }
      break;
    }
    case K::Focus:
      g.unlock();
      set_app_active(e.active != 0);
      break;
    case K::Minimized:
      g.unlock();
      host_minimized(e.active != 0);
      break;
    case K::Close: close_visible(false); break;
  }
}

void update_host_cursor() {
  InputState& s = st();
  int system_id = 32512;
  const resources::Image* image = nullptr;
  if (s.cursor_handle) cursor_shape(s.cursor_handle, &system_id, &image);
  host::current().set_cursor(s.show_count >= 0 && s.cursor_handle != nullptr, system_id, image);
}

// Characters a key types without help from the host (tests, scripts).
std::string default_chars(int vk) {
  const InputState& s = st();
  bool shift = (s.sync[VK_SHIFT] & 0x80) != 0;
  bool caps = (s.sync[VK_CAPITAL] & 0x01) != 0;
  bool ctrl = (s.sync[VK_CONTROL] & 0x80) != 0;
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) return std::string(1, static_cast<char>(vk - 'A' + 1));
    return std::string(1, static_cast<char>((shift != caps) ? vk : vk - 'A' + 'a'));
  }
  if (vk >= '0' && vk <= '9' && !shift) return std::string(1, static_cast<char>(vk));
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return std::string(1, static_cast<char>('0' + vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return " ";
    case VK_RETURN: return "\r";
    case VK_BACK: return "\b";
    case VK_TAB: return "\t";
    case VK_ESCAPE: return "\x1b";
    case VK_MULTIPLY: return "*";
    case VK_ADD: return "+";
    case VK_SUBTRACT: return "-";
    case VK_DECIMAL: return ".";
    case VK_DIVIDE: return "/";
    default: return "";
  }
}

// The windows of the list that live on this thread and are not going.
std::vector<HWND> mine_of(const std::vector<HWND>& list) {
  std::lock_guard g(lock());
  std::vector<HWND> r;
  for (HWND t : list) {
    Window* w = find(t);
    if (w && !w->destroying && w->thread == current_thread()) r.push_back(t);
  }
  return r;
}

}  // namespace

void host_thread_claim() {
  if (st().host_thread.load(std::memory_order_acquire)) return;
  std::lock_guard g(lock());
  if (!st().host_thread.load(std::memory_order_relaxed))
    st().host_thread.store(current_thread(), std::memory_order_release);
}

bool is_host_thread() { return st().host_thread == current_thread(); }

bool is_host_queue(const Queue& q) {
  const uint32_t host = st().host_thread.load();
  return host && q.thread == host;
}

void pump_host(bool state_only) {
  // One reading of the clock and one hold of the lock for a pump with
  // nothing to do.
  const uint64_t now = real_ns();
  std::vector<host::InputEvent> events;
  std::vector<Pending> todo;
  std::string title;
  bool script_due;
  {
    std::lock_guard g(lock());
    InputState& s = st();
    s.last_pump_ns = vclock::on() ? clock_ns() : now;
    if (!s.injected.empty()) {
      events.assign(s.injected.begin(), s.injected.end());
      s.injected.clear();
    }
    if (!s.pending_title.empty()) title.swap(s.pending_title);
    if (!s.deferred.empty()) todo.swap(s.deferred);
    script_due = environment_pending();
  }
  host::Host& h = host::current();
  if (!title.empty()) h.set_title(cp1252_to_utf8(title));
  if (g_mode_change_pending.exchange(false)) {
    desktop::Framebuffer fb = desktop::framebuffer();
    h.mode_changed(fb.width, fb.height);
  }
  h.poll(&events);
  if (host::stop_asked()) {
    std::lock_guard g(lock());
    close_visible(true);
  }
  if (script_due) {
    environment_tick(&events);
    // Input a key-state query took meanwhile comes before this pump's.
    std::lock_guard g(lock());
    auto& later = st().deferred;
    todo.insert(todo.end(), later.begin(), later.end());
    later.clear();
  }
  for (const auto& e : events) todo.push_back(apply_state(e));
  if (state_only) {
    // A key-state query runs no window procedure: the messages wait for
    // the next pump.
    if (!todo.empty()) {
      std::lock_guard g(lock());
      st().deferred = std::move(todo);
    }
  } else {
    // Window procedures may run (activation): the lock is not held here.
    for (const auto& pe : todo) handle(pe);
    draw_pending_captions();
  }
  // Present at most every 10 ms.
  if (now - g_last_present_real_ns.load(std::memory_order_acquire) >= 10000000ull) host::present_now();
}

void note_mode_change_pending() { g_mode_change_pending = true; }

void note_presented() { g_last_present_real_ns.store(real_ns(), std::memory_order_release); }

void set_app_active(bool active) {
  InputState& s = st();
  std::vector<HWND> tops;
  HWND old_active, focus;
  {
    std::lock_guard g(lock());
    if (active == s.app_active) return;
    tops = top_levels();
    old_active = s.active;
    focus = s.focus;
  }
  if (active) {
    HWND pick = old_active;
    {
      std::lock_guard g(lock());
      Window* w = find(pick);
      if (!w || !visible_on_screen(w)) {
        pick = nullptr;
        for (HWND t : tops) {
          Window* tw = find(t);
          if (tw && visible_on_screen(tw)) {
            pick = t;
            break;
          }
        }
      }
    }
    if (pick) activate(pick, false);
    return;
  }
  {
    std::lock_guard g(lock());
    s.app_active = false;
    s.foreground = nullptr;
  }
  if (old_active && IsWindow(old_active)) {
    send(old_active, WM_NCACTIVATE, FALSE, 0);
    send(old_active, WM_ACTIVATE, WA_INACTIVE, 0);
  }
  if (focus && IsWindow(focus)) send(focus, WM_KILLFOCUS, 0, 0);
  {
    std::lock_guard g(lock());
    s.focus = nullptr;
  }
  for (HWND t : mine_of(tops)) send(t, WM_ACTIVATEAPP, FALSE, 0);
  if (old_active) paint_frame(old_active);
}

void activate(HWND top, bool from_click) {
  InputState& s = st();
  HWND old;
  bool was_app_active;
  std::vector<HWND> tops;
  {
    std::lock_guard g(lock());
    Window* w = find(top);
    if (!w || w->parent || w->destroying) return;
    if (s.active == top && s.app_active) return;
    old = s.active;
    was_app_active = s.app_active;
    s.app_active = true;
    s.active = top;
    s.foreground = top;
    tops = top_levels();
  }
  if (!was_app_active) {
    for (HWND t : mine_of(tops)) send(t, WM_ACTIVATEAPP, TRUE, 0);
  }
  if (old && old != top && IsWindow(old)) {
    send(old, WM_NCACTIVATE, FALSE, 0);
    send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    std::lock_guard g(lock());
    paint_frame(old);
  }
  if (!IsWindow(top)) return;
  show_title(top);
  send(top, WM_NCACTIVATE, TRUE, 0);
  WPARAM wp = from_click ? WA_CLICKACTIVE : WA_ACTIVE;
  if (IsIconic(top)) wp |= 0x10000;
  send(top, WM_ACTIVATE, wp, reinterpret_cast<LPARAM>(old == top ? nullptr : old));
  std::lock_guard g(lock());
  paint_frame(top);
}

void on_window_destroyed(HWND hwnd) {
  InputState& s = st();
  HWND lost_capture = nullptr, next = nullptr;
  bool deactivate = false;
  {
    std::lock_guard g(lock());
    if (s.capture && is_descendant(hwnd, s.capture)) {
      lost_capture = s.capture;
      s.capture = nullptr;
    }
    if (s.focus && is_descendant(hwnd, s.focus)) s.focus = nullptr;
    if (s.active == hwnd) {
      for (HWND t : top_levels()) {
        Window* w = find(t);
        if (t != hwnd && w && !w->destroying && visible_on_screen(w)) {
          next = t;
          break;
        }
      }
      if (!next) deactivate = s.app_active;
    }
  }
  if (lost_capture && IsWindow(lost_capture)) send(lost_capture, WM_CAPTURECHANGED, 0, 0);
  if (next) {
    activate(next, false);
  } else if (deactivate) {
    set_app_active(false);
    std::lock_guard g(lock());
    s.active = nullptr;
    // Every window of the program is minimised: so is the host's.
    bool any_iconic = false;
    for (HWND t : top_levels()) {
      Window* w = find(t);
      if (w && (w->style & WS_VISIBLE) && (w->style & WS_MINIMIZE)) any_iconic = true;
    }
    if (any_iconic && s.host_minimized.empty()) host::current().minimize();
  }
  std::lock_guard g(lock());
  if (s.active == hwnd && !IsWindow(next)) s.active = nullptr;
}

void update_sync_key_state(const MSG& m) {
  InputState& s = st();
  int vk = -1;
  bool down = false;
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: vk = static_cast<int>(m.wParam & 0xFF); down = true; break;
    case WM_KEYUP:
    case WM_SYSKEYUP: vk = static_cast<int>(m.wParam & 0xFF); break;
    case WM_LBUTTONDOWN: vk = VK_LBUTTON; down = true; break;
    case WM_LBUTTONUP: vk = VK_LBUTTON; break;
    case WM_RBUTTONDOWN: vk = VK_RBUTTON; down = true; break;
    case WM_RBUTTONUP: vk = VK_RBUTTON; break;
    case WM_MBUTTONDOWN: vk = VK_MBUTTON; down = true; break;
    case WM_MBUTTONUP: vk = VK_MBUTTON; break;
    default: return;
  }
  if (down) {
    if (!(s.sync[vk] & 0x80)) s.sync[vk] ^= 0x01;
    s.sync[vk] |= 0x80;
  } else {
    s.sync[vk] &= static_cast<uint8_t>(~0x80);
  }
}

void show_title(HWND top) {
  char title[256];
  GetWindowTextA(top, title, sizeof title);
  if (!title[0]) return;
  if (is_host_thread()) {
    host::current().set_title(cp1252_to_utf8(title));
    return;
  }
  // A window shown before the first pump: the host takes its title then.
  std::lock_guard g(lock());
  st().pending_title = title;
}

}  // namespace compat::user

namespace compat::host {
void inject(const InputEvent& event) {
  std::lock_guard g(user::lock());
  user::st().injected.push_back(event);
  wake_pump();
}

void wake_pump() {
  std::lock_guard g(user::lock());
  if (user::st().host_thread) {
    if (auto q = user::queue_of(user::st().host_thread)) user::wake(*q);
  }
}
}  // namespace compat::host

using namespace compat::user;
namespace desktop = compat::desktop;
namespace host = compat::host;

namespace {
void pump_for_key_state() {
  if (!is_host_thread()) return;
  if (pump_stamp_ns() - st().last_pump_ns < 1000000ull) return;
  pump_host(true);
}
}  // namespace

SHORT GetAsyncKeyState(int vkey) {
  host_thread_claim();
  pump_for_key_state();
  std::lock_guard g(lock());
  if (vkey < 0 || vkey > 255) return 0;
  InputState& s = st();
  int vk = vkey;
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) vk = VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) vk = VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) vk = VK_MENU;
  uint16_t v = s.async[vk];
  s.async[vk] &= 0x8000;
  return static_cast<SHORT>(v);
}

SHORT GetKeyState(int vkey) {
  std::lock_guard g(lock());
  if (vkey < 0 || vkey > 255) return 0;
  uint8_t v = st().sync[vkey];
  return static_cast<SHORT>(((v & 0x80) ? 0xFF80 : 0) | (v & 0x01));
}

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return FALSE;
  std::lock_guard g(lock());
  std::copy(std::begin(st().sync), std::end(st().sync), state);
  return TRUE;
}

UINT MapVirtualKeyA(UINT code, UINT map_type) {
  switch (map_type) {
    case MAPVK_VK_TO_VSC: return static_cast<UINT>(scan_code(static_cast<int>(code)));
    case MAPVK_VK_TO_CHAR: {
      if (code >= 'A' && code <= 'Z') return code;
      if (code >= '0' && code <= '9') return code;
      if (code == VK_SPACE) return ' ';
      return 0;
    }
    default: unsupported("MapVirtualKeyA type");
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  std::string text;
  {
    std::lock_guard g(lock());
    auto q = my_queue();
    // The text the host attached to this key-down, if any; else the
    // characters of the key itself.
    if (q->last_typed_pending && q->last_typed.first == static_cast<int>(msg->wParam & 0xFF)) {
      text = q->last_typed.second;
      q->last_typed_pending = false;
    }
    if (text.empty()) text = default_chars(static_cast<int>(msg->wParam & 0xFF));
    if (text.empty()) return TRUE;
    UINT char_msg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
      q->posted.push_front(MSG{msg->hwnd, char_msg, static_cast<WPARAM>(static_cast<unsigned char>(*it)),
                               msg->lParam, msg->time, msg->pt});
    }
  }
  return TRUE;
}

HWND GetForegroundWindow() {
  std::lock_guard g(lock());
  return st().foreground && find(st().foreground) ? st().foreground : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  HWND top;
  {
    std::lock_guard g(lock());
    top = top_level_of(hwnd);
  }
  if (!top) return FALSE;
  activate(top, false);
  return TRUE;
}

HWND GetActiveWindow() {
  std::lock_guard g(lock());
  return st().app_active && find(st().active) ? st().active : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  HWND top;
  {
    std::lock_guard g(lock());
    top = top_level_of(hwnd);
  }
  if (!top) return nullptr;
  activate(top, false);
  return old;
}

HWND GetFocus() {
  std::lock_guard g(lock());
  return st().focus && find(st().focus) ? st().focus : nullptr;
}

HWND SetFocus(HWND hwnd) {
  HWND old;
  {
    std::lock_guard g(lock());
    old = st().focus;
    if (hwnd && !find(hwnd)) return nullptr;
    if (old == hwnd) return old;
  }
  if (hwnd) {
    HWND top;
    {
      std::lock_guard g(lock());
      top = top_level_of(hwnd);
    }
    if (top != GetActiveWindow()) activate(top, false);
  }
  {
    std::lock_guard g(lock());
    old = st().focus;
    if (old == hwnd) return old;
    st().focus = hwnd;
  }
  if (old && IsWindow(old)) send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && IsWindow(hwnd)) send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old && IsWindow(old) ? old : nullptr;
}

HWND GetCapture() {
  std::lock_guard g(lock());
  return st().capture && find(st().capture) ? st().capture : nullptr;
}

HWND SetCapture(HWND hwnd) {
  HWND old;
  {
    std::lock_guard g(lock());
    if (!find(hwnd)) return nullptr;
    old = st().capture;
    st().capture = hwnd;
  }
  if (old && old != hwnd && IsWindow(old)) send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old && IsWindow(old) ? old : nullptr;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    std::lock_guard g(lock());
    old = st().capture;
    st().capture = nullptr;
  }
  if (old && IsWindow(old)) send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

// ---- cursors ----------------------------------------------------------------------

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old;
  {
    std::lock_guard g(lock());
    old = st().cursor_handle;
    if (old == cursor) return old;
    st().cursor_handle = cursor;
  }
  update_host_cursor();
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard g(lock());
  return st().cursor_handle;
}

int ShowCursor(BOOL show) {
  int count;
  {
    std::lock_guard g(lock());
    count = st().show_count += show ? 1 : -1;
  }
  update_host_cursor();
  return count;
}

BOOL SetCursorPos(int x, int y) {
  desktop::Framebuffer fb = desktop::framebuffer();
  x = std::clamp(x, 0, fb.width - 1);
  y = std::clamp(y, 0, fb.height - 1);
  {
    std::lock_guard g(lock());
    st().cursor = {x, y};
  }
  host::current().warp_mouse(x, y);
  host::InputEvent e;
  e.kind = host::InputEvent::Kind::MouseMove;
  e.x = x;
  e.y = y;
  host::inject(e);
  return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  host_thread_claim();
  pump_for_key_state();
  std::lock_guard g(lock());
  *point = st().cursor;
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  std::lock_guard g(lock());
  st().clip = rect != nullptr;
  if (rect) st().clip_rect = *rect;
  return TRUE;
}
