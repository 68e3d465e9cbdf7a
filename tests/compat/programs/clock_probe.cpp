// A program of the platform layer for the clock's tests: each scenario
// (argv[1]) writes what happened, and when, on standard output, one line
// per event: "<ms> <who> <what>".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "compat/mmsystem.h"
#include "compat/win32.h"

namespace {

// g_mu guards g_trace, which the main thread, the worker threads and the timer callback all append
// to.
std::mutex g_mu;
std::vector<std::string> g_trace;

// The time stamp is taken when the event is noted, not when the trace is printed.
void note(const std::string& what) {
  std::lock_guard l(g_mu);
  g_trace.push_back(std::to_string(GetTickCount()) + " " + what);
}

// Flushing lets a reader of the pipe see the lines even if the process never ends. Clearing keeps
// a later print from repeating them.
void print() {
  std::lock_guard l(g_mu);
  for (const std::string& t : g_trace) std::printf("%s\n", t.c_str());
  std::fflush(stdout);
  g_trace.clear();
}

DWORD g_main_thread = 0;
// Only the timer callback counts g_fired. Only its first five firings are noted, so the number of
// timer lines does not depend on how long the timer runs.
int g_fired = 0;

void CALLBACK tick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  if (++g_fired <= 5) note("timer");
}

DWORD WINAPI sleeper_a(LPVOID) {
  for (int i = 0; i < 3; ++i) {
    Sleep(15);
    note("a");
  }
  return 1;
}

DWORD WINAPI sleeper_b(LPVOID) {
  for (int i = 0; i < 2; ++i) {
    Sleep(20);
    note("b");
    // Each message goes to the main thread's queue, with the loop index in wParam.
    PostThreadMessageA(g_main_thread, WM_USER, static_cast<WPARAM>(i), 0);
  }
  return 2;
}

// Threads, a multimedia timer, a thread's window timer and messages
// between threads, then an hour's sleep.
int threads() {
  // The id must be set before sleeper_b starts, because that thread posts to it.
  g_main_thread = GetCurrentThreadId();
  note("main");
  const UINT timer = timeSetEvent(10, 10, tick, 0, TIME_PERIODIC);
  HANDLE a = CreateThread(nullptr, 0, sleeper_a, nullptr, 0, nullptr);
  HANDLE b = CreateThread(nullptr, 0, sleeper_b, nullptr, 0, nullptr);
  // With no window, WM_TIMER is posted to this thread's own queue.
  SetTimer(nullptr, 0, 25, nullptr);
  int users = 0, timers = 0;
  MSG m;
  // The loop runs until two WM_USER and three WM_TIMER messages have come, so the trace shows how
  // events from all sources interleave.
  while ((users < 2 || timers < 3) && GetMessageA(&m, nullptr, 0, 0)) {
    if (m.message == WM_USER)
      note("main user " + std::to_string(m.wParam) + " sent at " + std::to_string(m.time));
    if (m.message == WM_TIMER) {
      note("main window timer");
      ++timers;
    }
    users += m.message == WM_USER;
  }
  DWORD code_a = 0, code_b = 0;
  WaitForSingleObject(a, INFINITE);
  WaitForSingleObject(b, INFINITE);
  GetExitCodeThread(a, &code_a);
  GetExitCodeThread(b, &code_b);
  note("main joined " + std::to_string(code_a) + " " + std::to_string(code_b));
  timeKillEvent(timer);
  note("main timer killed");
  // The note that follows records the tick count after an hour-long Sleep.
  Sleep(3600 * 1000);
  note("main an hour later");
  print();
  return 0;
}

HANDLE g_event = nullptr;

DWORD WINAPI event_waiter(LPVOID) {
  const char* result[] = {"set", "timed out"};
  // The comparison picks the label: false (0) gives "set", true (1) gives "timed out". The event
  // resets itself on the first wake, so the 50 ms wait that follows times out.
  note("waiter " + std::string(result[WaitForSingleObject(g_event, INFINITE) == WAIT_TIMEOUT]));
  note("waiter again " + std::string(result[WaitForSingleObject(g_event, 50) == WAIT_TIMEOUT]));
  return 0;
}

// An auto-reset event ends one wait; a manual one every wait until reset.
int events() {
  g_event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE t = CreateThread(nullptr, 0, event_waiter, nullptr, 0, nullptr);
  Sleep(30);
  SetEvent(g_event);
  WaitForSingleObject(t, INFINITE);
  HANDLE manual = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  // A manual-reset event stays signalled through both zero-length waits. The && skips the second
  // wait if the first fails.
  const bool twice =
      WaitForSingleObject(manual, 0) == WAIT_OBJECT_0 && WaitForSingleObject(manual, 0) == WAIT_OBJECT_0;
  ResetEvent(manual);
  // After ResetEvent the 10 ms wait times out, so the line reads "manual 1 1".
  note("manual " + std::to_string(twice) + " " +
       std::to_string(WaitForSingleObject(manual, 10) == WAIT_TIMEOUT));
  CloseHandle(manual);
  CloseHandle(g_event);
  CloseHandle(t);
  print();
  return 0;
}

DWORD WINAPI short_life(LPVOID) {
  Sleep(100);
  // This thread prints its own line, because main stays blocked in GetMessageA.
  note("thread ends");
  print();
  return 0;
}

// The main thread waits for a message that nothing will send.
int deadlock() {
  CreateThread(nullptr, 0, short_life, nullptr, 0, nullptr);
  MSG m;
  // No thread posts to this queue, so the call returns only if the layer ends the wait itself.
  GetMessageA(&m, nullptr, 0, 0);
  note("main woke");
  print();
  return 0;
}

// A loop that reads the clock until 50 ms have passed, without waiting.
int spin() {
  const DWORD t0 = GetTickCount();
  // The unsigned subtraction stays correct even if the tick count wraps. The loop never sleeps, so
  // the clock has to move on through reads alone.
  while (GetTickCount() - t0 < 50) {
  }
  note("spun");
  LARGE_INTEGER f, c0, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c0);
  do QueryPerformanceCounter(&c);
  while (c.QuadPart - c0.QuadPart < f.QuadPart / 10);
  note("spun on the counter");
  print();
  return 0;
}

// Starts this program as a child and looks for its end every 7 ms.
int chain(const char* self) {
  note("parent");
  Sleep(3);
  STARTUPINFOA si{};
  PROCESS_INFORMATION pi{};
  std::string line = std::string(self) + " child";
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 9;
  note("parent started the child");
  // Printing before the wait puts the parent's lines ahead of the child's in the output.
  print();
  while (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) Sleep(7);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  note("parent saw the child end with " + std::to_string(code));
  print();
  return 0;
}

int child() {
  note("child");
  Sleep(500);
  note("child ends");
  print();
  // The parent reports this exit code, 5.
  return 5;
}

// Fills the window's top left corner.
void paint(HWND hwnd, COLORREF colour) {
  HDC dc = GetDC(hwnd);
  HBRUSH brush = CreateSolidBrush(colour);
  RECT r{0, 0, 20, 20};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  ReleaseDC(hwnd, dc);
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN) note("key " + std::to_string(wp));
  if (msg == WM_CHAR) note("char " + std::to_string(wp));
  // 'r' paints the 20 by 20 corner red and 'g' paints it green.
  if (msg == WM_CHAR && (wp == 'r' || wp == 'g')) paint(hwnd, wp == 'r' ? RGB(255, 0, 0) : RGB(0, 255, 0));
  // PostQuitMessage makes GetMessageA in window() return 0, which ends its loop.
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// A window that comes after 300 ms; the script waits for it.
int window() {
  Sleep(300);
  WNDCLASSA wc{};
  wc.lpfnWndProc = window_proc;
  wc.lpszClassName = "Probe";
  RegisterClassA(&wc);
  note("window");
  CreateWindowExA(0, "Probe", "Sonde \xE9t\xE9", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                  nullptr, nullptr);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  note("closed");
  print();
  return 0;
}

// A text entry that polls the keyboard's state, as the game's does.
int polling() {
  std::string typed;
  BYTE down[256] = {};
  for (;;) {
    // All 256 virtual keys are scanned about every millisecond. down[] makes a key count once when
    // it goes down, not for as long as it is held.
    for (int v = 0; v < 256; ++v) {
      const bool now = GetAsyncKeyState(v) != 0;
      if (now && !down[v]) {
        if (v == VK_RETURN) {
          note("typed " + typed);
          print();
          return 0;
        }
        // Virtual key codes for A to Z and 0 to 9 equal their upper-case ASCII characters, so they
        // are appended as they are.
        if ((v >= 'A' && v <= 'Z') || (v >= '0' && v <= '9') || v == VK_SPACE) typed += static_cast<char>(v);
      }
      down[v] = now;
    }
    Sleep(1);
  }
}

}  // namespace

// An unknown or missing scenario prints the usage line and returns 2.
int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "threads") return threads();
  if (what == "deadlock") return deadlock();
  if (what == "events") return events();
  if (what == "spin") return spin();
  if (what == "chain") return chain(argv[0]);
  if (what == "child") return child();
  if (what == "window") return window();
  if (what == "polling") return polling();
  std::fprintf(stderr, "clock_probe threads|deadlock|events|spin|chain|window|polling\n");
  return 2;
}
