// Message queues, one per thread: posting and sending, retrieval with the
// original order (sent messages, posted and input messages, WM_QUIT, then
// WM_PAINT and WM_TIMER synthesised when nothing else waits), dispatch,
// window timers and the default window procedure.
//
// A window's messages are handled on the thread that created it: a send
// from another thread waits until the owner's next retrieval runs it.
// PeekMessageA waits up to 1 ms for a message after two empty polls in a
// row, so a polling loop does not burn a whole core; GetMessageA blocks.
// A thread that waits for messages waits until the next timer or input is
// due (the script's next step, on the virtual clock), or a message comes.
#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "compat/detail/host.h"
#include "compat/testing.h"
#include "compat/winbase.h"
#include "compat/wingdi.h"
#include "user/trap.h"
#include "user/wm.h"


namespace compat::user {
namespace {

// Never destroyed: the stop-signal watcher may wake a queue while the
// statics go at exit.
std::map<uint32_t, std::shared_ptr<Queue>>& queues() {
  static auto* q = new std::map<uint32_t, std::shared_ptr<Queue>>;
  return *q;
}

bool in_range(UINT msg, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return msg >= first && msg <= last;
}

bool matches_window(HWND filter, HWND target) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return target == nullptr;
  return target && is_descendant(filter, target);
}

bool is_mouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
bool is_key(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

uint64_t ms_to_ns(uint64_t ms) { return ms * 1000000ull; }

// Set while a message sent by another thread runs.
thread_local bool t_in_foreign_send = false;

}  // namespace

uint32_t current_thread() {
  thread_local uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
  return id;
}

std::shared_ptr<Queue> queue_of(uint32_t thread) {
  std::lock_guard g(lock());
  auto& all = queues();
  auto it = all.find(thread);
  if (it != all.end()) return it->second;
  auto q = std::make_shared<Queue>();
  q->thread = thread;
  all[thread] = q;
  return q;
}

const std::shared_ptr<Queue>& my_queue() {
  thread_local std::shared_ptr<Queue> mine;
  if (!mine) mine = queue_of(current_thread());
  return mine;
}

void wake(Queue& q) {
  q.wakes.fetch_add(1, std::memory_order_relaxed);
  q.signal.notify_all();
  // The host's wait is ended from other threads: the host thread posting
  // to itself is not waiting.
  if (is_host_queue(q) && q.thread != current_thread()) compat::host::wake_host();
}

LRESULT send(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  WNDPROC proc;
  std::shared_ptr<Queue> target;
  {
    std::lock_guard g(lock());
    Window* w = find(hwnd);
    if (!w) return 0;
    if (w->thread == current_thread()) {
      if (!w->proc) return 0;  // a window of this thread with no procedure answers nothing
      proc = w->proc;
    } else {
      proc = nullptr;
      target = queue_of(w->thread);
    }
  }
  if (proc) {
    return proc(hwnd, msg, wparam, lparam);
  }
  auto mine = my_queue();
  auto sm = std::make_shared<SentMessage>(SentMessage{hwnd, msg, wparam, lparam, mine});
  {
    std::lock_guard g(lock());
    target->sent.push_back(sm);
    target->sent_waiting.store(true, std::memory_order_release);
    wake(*target);
  }
  for (;;) {
    process_sent(*mine);
    std::unique_lock g(lock());
    if (sm->done) return sm->result;
    if (!IsWindow(hwnd)) return 0;
    if (!mine->sent.empty()) continue;
    // The reply wakes this thread; a window destroyed meanwhile is seen
    // within 10 ms.
    mine->signal.wait_until(g, clock_ns() + ms_to_ns(10));
  }
}

void process_sent(Queue& q) {
  for (;;) {
    if (!q.sent_waiting.load(std::memory_order_acquire)) return;
    std::shared_ptr<SentMessage> sm;
    {
      std::lock_guard g(lock());
      if (q.sent.empty()) return;
      sm = q.sent.front();
      q.sent.pop_front();
      if (q.sent.empty()) q.sent_waiting.store(false, std::memory_order_relaxed);
    }
    bool outer = t_in_foreign_send;
    t_in_foreign_send = true;
    LRESULT r = send(sm->hwnd, sm->msg, sm->wparam, sm->lparam);
    t_in_foreign_send = outer;
    std::lock_guard g(lock());
    sm->result = r;
    sm->done = true;
    if (auto from = sm->from.lock()) wake(*from);
  }
}

bool post(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  std::lock_guard g(lock());
  Queue* q;
  std::shared_ptr<Queue> other;
  if (!hwnd) {
    q = my_queue().get();
  } else {
    Window* w = find(hwnd);
    if (!w) return false;
    if (w->thread == my_queue()->thread) {
      q = my_queue().get();
    } else {
      other = queue_of(w->thread);
      q = other.get();
    }
  }
  q->posted.push_back(MSG{hwnd, msg, wparam, lparam, tick_ms(), q->last_pos});
  wake(*q);
  return true;
}

namespace {

thread_local void (*t_after_empty_look)() = nullptr;  // compat/testing.h

// One attempt at taking a message from q, the calling thread's queue.  The
// lock is not held on return.
bool peek_one(Queue* q, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  q->wakes_seen = q->wakes.load(std::memory_order_relaxed);
  process_sent(*q);
  if (is_host_queue(*q)) pump_host();
  MSG m{};
  bool found = false;
  {
    std::lock_guard g(lock());
    for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
      if (!in_range(it->message, first, last) || !matches_window(filter, it->hwnd)) continue;
      m = *it;
      found = true;
      if (remove) {
        if (it == q->posted.begin())
          q->posted.pop_front();
        else
          q->posted.erase(it);
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
          auto& typed = q->typed;
          auto t = std::find_if(typed.begin(), typed.end(),
                                [&](const auto& e) { return e.first == static_cast<int>(m.wParam); });
          q->last_typed = {static_cast<int>(m.wParam), std::string()};
          q->last_typed_pending = true;
          if (t != typed.end()) {
            q->last_typed.second = t->second;
            typed.erase(t);
          }
        }
      }
      break;
    }
    if (!found && q->quit && in_range(WM_QUIT, first, last)) {
      m = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quit_code), 0, tick_ms(), q->last_pos};
      if (remove) q->quit = false;
      found = true;
    }
    if (!found && in_range(WM_PAINT, first, last)) {
      if (HWND p = next_to_paint(q->thread, filter)) {
        m = MSG{p, WM_PAINT, 0, 0, tick_ms(), q->last_pos};
        found = true;
      }
    }
    if (!found && in_range(WM_TIMER, first, last)) {
      uint64_t now = clock_ns();
      Timer* best = nullptr;
      for (Timer& t : q->timers) {
        if (t.due_ns > now || !matches_window(filter, t.hwnd)) continue;
        if (!best || t.due_ns < best->due_ns) best = &t;
      }
      if (best) {
        m = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), tick_ms(),
                q->last_pos};
        if (remove) best->due_ns = now + best->period_ns;
        found = true;
      }
    }
    if (found && remove) {
      q->last_time = m.time;
      q->last_pos = m.pt;
      if (is_key(m.message) || (is_mouse(m.message) && m.message != WM_MOUSEMOVE)) update_sync_key_state(m);
    }
  }
  if (!found) {
    if (t_after_empty_look) t_after_empty_look();
    return false;
  }
  // The window under the pointer sets the cursor (not while the mouse is
  // captured).
  if (remove && is_mouse(m.message) && m.hwnd && m.message != WM_MOUSEWHEEL && !GetCapture()) {
    send(m.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd), MAKELONG(HTCLIENT, m.message));
  }
  *out = m;
  return true;
}

// Waits on the thread's queue (lock held) until a message comes, a timer
// or the script's next step is due, or the deadline.  The thread that
// pumps the host first shows what was drawn, and waits in the host's own
// wait when it has one (a user's input then ends it too).  A wake since
// the thread's last look at its queue ends the wait at once: that look may
// have come too early to see what the wake brought (a stop signal noted by
// another thread, a message posted from one).
void wait_for_message(Queue& q, std::unique_lock<std::recursive_mutex>& g, uint64_t deadline) {
  q.empty_polls = 0;  // a thread that waits does not spin on PeekMessageA
  const auto woken = [&q] { return q.wakes.load(std::memory_order_relaxed) != q.wakes_seen; };
  if (woken()) return;
  for (const Timer& t : q.timers) deadline = std::min(deadline, t.due_ns);
  if (is_host_thread()) {
    deadline = std::min(deadline, host_due_ns());
    const uint64_t now = clock_ns();
    if (deadline <= now) return;
    if (!compat::vclock::on()) {
      g.unlock();
      compat::host::present_now();
      const uint64_t ms = (deadline - now + 999999) / 1000000;
      const bool waited = compat::host::current().wait_input(
          deadline == compat::vclock::kNever ? -1 : static_cast<int>(std::min<uint64_t>(ms, INT32_MAX)));
      g.lock();
      if (waited || woken()) return;
    }
  }
  if (deadline > clock_ns()) q.signal.wait_until(g, deadline);
}

}  // namespace

}  // namespace compat::user

namespace compat::testing {
void after_empty_look(void (*hook)()) { user::t_after_empty_look = hook; }
}  // namespace compat::testing

using namespace compat::user;
using compat::clock_ns;

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (remove & ~(PM_REMOVE | PM_NOYIELD)) unsupported("PeekMessageA flag");
  host_thread_claim();
  MSG m;
  Queue* q = my_queue().get();
  if (peek_one(q, &m, hwnd, first, last, (remove & PM_REMOVE) != 0)) {
    q->empty_polls = 0;
    if (msg) *msg = m;
    return TRUE;
  }
  // A loop that polls gives the processor up, unless it asks not to yield.
  if (!(remove & PM_NOYIELD) && ++q->empty_polls >= 2) {
    std::unique_lock g(lock());
    if (q->sent.empty()) wait_for_message(*q, g, clock_ns() + ms_to_ns(1));
  }
  return FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  host_thread_claim();
  auto q = my_queue();
  for (;;) {
    MSG m;
    if (peek_one(q.get(), &m, hwnd, first, last, true)) {
      if (msg) *msg = m;
      return m.message != WM_QUIT;
    }
    std::unique_lock g(lock());
    if (!q->sent.empty()) continue;
    wait_for_message(*q, g, compat::vclock::kNever);
  }
}

BOOL WaitMessage() {
  host_thread_claim();
  auto q = my_queue();
  for (;;) {
    MSG m;
    if (peek_one(q.get(), &m, nullptr, 0, 0, false)) return TRUE;
    std::unique_lock g(lock());
    if (!q->sent.empty()) continue;
    wait_for_message(*q, g, compat::vclock::kNever);
  }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD ms, DWORD) {
  if (count != 0) unsupported("MsgWaitForMultipleObjects on handles");
  host_thread_claim();
  auto q = my_queue();
  const uint64_t deadline = ms == INFINITE ? UINT64_MAX : clock_ns() + ms_to_ns(ms);
  for (;;) {
    MSG m;
    if (peek_one(q.get(), &m, nullptr, 0, 0, false)) return WAIT_OBJECT_0;
    const uint64_t now = clock_ns();
    if (now >= deadline) return WAIT_TIMEOUT;
    std::unique_lock g(lock());
    if (!q->sent.empty()) continue;
    wait_for_message(*q, g, deadline);
  }
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> list;
    {
      std::lock_guard g(lock());
      list = top_levels();
    }
    for (HWND h : list) send(h, msg, wparam, lparam);
    return 0;
  }
  return send(hwnd, msg, wparam, lparam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> list;
    {
      std::lock_guard g(lock());
      list = top_levels();
    }
    for (HWND h : list) post(h, msg, wparam, lparam);
    return TRUE;
  }
  if (!post(hwnd, msg, wparam, lparam)) {
    SetLastError(1400);  // ERROR_INVALID_WINDOW_HANDLE
    return FALSE;
  }
  return TRUE;
}

UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) return 0;
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static std::mutex m;
  static std::vector<std::string> names;
  std::lock_guard g(m);
  auto it = std::find(names.begin(), names.end(), key);
  if (it == names.end()) it = names.insert(names.end(), key);
  return 0xC000u + static_cast<UINT>(it - names.begin());
}

BOOL PostThreadMessageA(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam) {
  std::lock_guard g(lock());
  auto q = queue_of(thread_id);
  q->posted.push_back(MSG{nullptr, msg, wparam, lparam, tick_ms(), q->last_pos});
  wake(*q);
  return TRUE;
}

void PostQuitMessage(int exit_code) {
  std::lock_guard g(lock());
  auto q = my_queue();
  q->quit = true;
  q->quit_code = exit_code;
  wake(*q);
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    TIMERPROC proc = nullptr;
    {
      std::lock_guard g(lock());
      for (const Timer& t : my_queue()->timers) {
        if (t.hwnd == msg->hwnd && t.id == msg->wParam &&
            reinterpret_cast<LPARAM>(t.proc) == msg->lParam) {
          proc = t.proc;
        }
      }
    }
    if (proc) proc(msg->hwnd, WM_TIMER, msg->wParam, tick_ms());
    return 0;
  }
  if (!msg->hwnd) return 0;
  WNDPROC proc;
  {
    std::lock_guard g(lock());
    Window* w = find(msg->hwnd);
    if (!w || w->thread != current_thread()) return 0;
    proc = w->proc;
  }
  return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

DWORD GetMessageTime() { return my_queue()->last_time; }

DWORD GetMessagePos() {
  POINT p = my_queue()->last_pos;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

BOOL InSendMessage() { return t_in_foreign_send ? TRUE : FALSE; }

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return proc ? proc(hwnd, msg, wparam, lparam) : 0;
}

// ---- timers ----------------------------------------------------------------------

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC fn) {
  std::lock_guard g(lock());
  std::shared_ptr<Queue> q;
  if (hwnd) {
    Window* w = find(hwnd);
    if (!w) return 0;
    q = queue_of(w->thread);
  } else {
    q = my_queue();
    bool exists = id && std::any_of(q->timers.begin(), q->timers.end(),
                                    [&](const Timer& t) { return !t.hwnd && t.id == id; });
    if (!exists) {
      static UINT_PTR next_id = 0x7FF0;
      id = ++next_id;
    }
  }
  uint64_t period = static_cast<uint64_t>(std::max<UINT>(elapse_ms, 10)) * 1000000ull;
  for (Timer& t : q->timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.period_ns = period;
      t.due_ns = clock_ns() + period;
      t.proc = fn;
      return hwnd ? 1 : id;
    }
  }
  q->timers.push_back(Timer{hwnd, id, period, clock_ns() + period, fn});
  wake(*q);
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard g(lock());
  std::shared_ptr<Queue> q;
  if (hwnd) {
    Window* w = find(hwnd);
    if (!w) return FALSE;
    q = queue_of(w->thread);
  } else {
    q = my_queue();
  }
  auto& tm = q->timers;
  auto it = std::find_if(tm.begin(), tm.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == tm.end()) return FALSE;
  tm.erase(it);
  return TRUE;
}

// ---- default procedure ---------------------------------------------------------------

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = nullptr;
      RECT rc{};
      {
        std::lock_guard g(lock());
        Window* w = find(hwnd);
        if (!w) return 0;
        brush = w->cls->wc.hbrBackground;
        rc = client_rect(w);
      }
      if (!brush) return 0;
      FillRect(reinterpret_cast<HDC>(wparam), &rc, brush);
      return 1;
    }
    case WM_SETCURSOR: {
      HWND parent = nullptr;
      HCURSOR cursor = nullptr;
      {
        std::lock_guard g(lock());
        Window* w = find(hwnd);
        if (!w) return FALSE;
        parent = w->parent;
        cursor = w->cls->wc.hCursor;
      }
      if (parent && send(parent, WM_SETCURSOR, wparam, lparam)) return TRUE;
      if (LOWORD(lparam) == HTCLIENT && cursor) {
        SetCursor(cursor);
        return TRUE;
      }
      return FALSE;
    }
    case WM_NCHITTEST: {
      POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      std::lock_guard g(lock());
      Window* w = find(hwnd);
      if (!w) return HTNOWHERE;
      RECT wr = screen_rect(w);
      if (!PtInRect(&wr, p)) return HTNOWHERE;
      POINT o = client_origin(w);
      RECT c = client_rect(w);
      OffsetRect(&c, o.x, o.y);
      return PtInRect(&c, p) ? HTCLIENT : HTCAPTION;
    }
    case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
    case WM_NCACTIVATE: return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && !HIWORD(wparam)) SetFocus(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (wparam & 0xFFF0u) {
        case SC_CLOSE: send(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
        default: return 0;
      }
    case WM_SYSKEYDOWN:
      if (wparam == VK_F4 && (lparam & (1 << 29))) {
        PostMessageA(top_level_of(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_GETTEXT: return GetWindowTextA(hwnd, reinterpret_cast<LPSTR>(lparam), static_cast<int>(wparam));
    case WM_GETTEXTLENGTH: return GetWindowTextLengthA(hwnd);
    case WM_SETTEXT: {
      std::lock_guard g(lock());
      Window* w = find(hwnd);
      if (!w) return FALSE;
      w->title = lparam ? reinterpret_cast<LPCSTR>(lparam) : "";
      return TRUE;
    }
    default: return 0;
  }
}
