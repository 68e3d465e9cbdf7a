// Internal state of the window manager: classes, windows, queues.
//
// One recursive mutex (`lock()`) guards every table here; it is never held
// while a window procedure runs.  Windows are found by handle each time
// (`find`), never kept as raw pointers across a call into a procedure.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "compat/resources.h"
#include "compat/winuser.h"
#include "kernel/vclock.h"

namespace compat::user {

struct Class {
  std::string name;  // as registered
  std::string key;   // upper case
  WNDCLASSEXA wc{};
  std::string menu_name;
  std::vector<uint8_t> extra;
};

struct Window {
  HWND hwnd = nullptr;
  std::shared_ptr<Class> cls;
  std::string title;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // top-level windows only
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;  // child id (the menu argument of a child)
  HMENU menu = nullptr;
  WNDPROC proc = nullptr;
  LONG_PTR user_data = 0;
  std::vector<uint8_t> extra;
  RECT rect{};  // window rectangle: parent's client coordinates (screen for top-level)
  RECT normal{};  // rectangle before minimising
  std::vector<HWND> children;  // z-order, top first
  uint32_t thread = 0;
  // Painting: bounding box of the update region, client coordinates.
  RECT update{};
  bool erase = false;
  bool internal_paint = false;
  bool destroying = false;
  bool closed_for_stop = false;  // WM_CLOSE posted for a stop signal
  // Dialogs
  bool is_dialog = false;
  DLGPROC dlg_proc = nullptr;
  INT_PTR dlg_result = 0;
  bool dlg_ended = false;
  LONG_PTR dlg_msg_result = 0;
  // Controls of dialogs: check state, list entries and selection.
  UINT check = 0;
  std::vector<std::string> items;
  int cur_sel = -1;
  int top_index = 0;        // list boxes: the first line shown
  DWORD click_ms = 0;       // list boxes: the last click, for double clicks
  int click_item = -1;
  int range_lo = 0, range_hi = 100, pos = 0, step = 10;
  HFONT font = nullptr;  // WM_SETFONT; null: the default GUI font
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  uint64_t period_ns = 0;
  uint64_t due_ns = 0;
  TIMERPROC proc = nullptr;
};

struct Queue;

struct SentMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
  std::weak_ptr<Queue> from;  // woken when done
  LRESULT result = 0;
  bool done = false;
};

struct Queue {
  uint32_t thread = 0;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  // `sent` has entries: set and cleared with the lock held, read without it.
  std::atomic<bool> sent_waiting{false};
  bool quit = false;
  int quit_code = 0;
  std::vector<Timer> timers;
  int empty_polls = 0;
  DWORD last_time = 0;
  POINT last_pos{};
  // Characters typed by key-downs still in the queue, in order:
  // (virtual key, CP1252 text).  TranslateMessage takes them.
  std::deque<std::pair<int, std::string>> typed;
  // The entry of the key-down taken last, for TranslateMessage.
  std::pair<int, std::string> last_typed;
  bool last_typed_pending = false;
  vclock::Signal signal;  // a message came (wake)
  // wake() calls (made with the lock held), and their count when the
  // queue's thread last began to look at it: a wake between that look and
  // the wait that follows it is not lost.
  std::atomic<uint64_t> wakes{0};
  uint64_t wakes_seen = 0;
};

// The platform clock in ms, as messages carry it.
inline DWORD tick_ms() { return static_cast<DWORD>(clock_ns() / 1000000); }

std::recursive_mutex& lock();
uint32_t current_thread();
// The queue of a thread (created on demand).
std::shared_ptr<Queue> queue_of(uint32_t thread);
const std::shared_ptr<Queue>& my_queue();
void wake(Queue& q);

// Windows
Window* find(HWND hwnd);  // null for an invalid or destroyed window; lock held
std::vector<HWND>& top_levels();  // z-order, top first
std::vector<HWND>& siblings_of(Window* w);
bool visible_on_screen(Window* w);  // itself and every ancestor visible, none minimised
// Screen position of the window's (0,0) and of its client area's (0,0).
POINT window_origin(Window* w);
POINT client_origin(Window* w);
RECT client_rect(Window* w);  // client coordinates: 0, 0, width, height
RECT frame_insets(DWORD style, DWORD ex_style);  // left, top, right, bottom thickness
RECT screen_rect(Window* w);  // window rectangle on the screen
HWND top_level_of(HWND hwnd);
bool is_descendant(HWND ancestor, HWND hwnd);  // hwnd == ancestor counts

// Painting
// Adds a rectangle (client coordinates of w; null = whole client) to the
// update region; children follow when w does not clip them.
void invalidate(HWND hwnd, const RECT* rect, bool erase, bool children);
// Repaints what a change uncovered on the screen: windows under `screen`
// get invalidated, bare desktop is cleared.
void expose(const RECT& screen);
// A window and all its children to be repainted whole (it came up or
// moved): nothing beneath it changes.
void expose_tree(HWND hwnd);
void paint_frame(HWND hwnd);  // non-client area, straight into the desktop
// Caption texts go through GDI, so they are drawn at the next pump, with no
// lock held (draw_pending_captions); paint_frame lists them.
std::vector<HWND>& captions_pending();
void draw_pending_captions();
bool needs_paint(Window* w);
HWND next_to_paint(uint32_t thread, HWND filter);

// Messages
LRESULT send(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
bool post(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
void process_sent(Queue& q);

// Input and activation (input.cpp)
// Host input and due script events to key state and messages; presents.
// With state_only the messages wait for the next full pump.
void pump_host(bool state_only = false);
void host_thread_claim();  // the calling thread pumps the host
bool is_host_thread();
bool is_host_queue(const Queue& q);
void on_window_destroyed(HWND hwnd);  // focus, capture, activation
void activate(HWND top, bool from_click);
// The host's window takes the title of the active top-level window.
void show_title(HWND top);
void set_app_active(bool active);
void update_sync_key_state(const MSG& msg);
void note_presented();
// A display-mode switch happened off the host thread: the host hears of it
// at the next pump.
void note_mode_change_pending();
// The shape of a cursor handle (loaders.cpp).
bool cursor_shape(HCURSOR h, int* system_id, const resources::Image** image);

// Environment runs (run.cpp)
void start_environment_run();
// When the host thread must next look at the script (its next step, a
// wait's next look, the bounded run's close, a screenshot), or at a host
// with input of its own on the virtual clock (every 10 ms); kNever when
// nothing is due.
uint64_t host_due_ns();
// Something on the screen is about to go (a window destroyed, the display
// mode switched): the exit screenshot keeps the program's last frame.
void before_screen_clears();

int system_metric(int index);

}  // namespace compat::user
