// A program of the platform layer for the tests of the end of a process:
// each scenario (argv[1]) says what happens on standard output, a line at
// a time, as it happens.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "compat/detail/audio.h"
#include "compat/dsound.h"
#include "compat/mmsystem.h"
#include "compat/win32.h"

namespace {

void say(const std::string& line) {
  const std::string l = line + "\n";
  if (::write(1, l.data(), l.size()) < 0) return;
}

// A static of the program, gone after main: it says so, and takes its time.
struct Statique {
  ~Statique() {
    say("gone");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
} g_statique;

// The sound device opened, then closed after its second of silence; main
// returns.
IDirectSound* g_ds = nullptr;  // never released: the exit closes the device

int sound() {
  IDirectSound*& ds = g_ds;
  if (DirectSoundCreate(nullptr, &ds, nullptr) != DS_OK) return 2;
  if (compat::testing::audio_device_period(0, 20000) != 0) return 3;
  say("silent");
  return 0;
}

void CALLBACK tick(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) { say("tick"); }

// A timer still set when main returns.
int timer() {
  if (!timeSetEvent(1, 1, tick, 0, TIME_PERIODIC)) return 2;
  Sleep(20);
  say("set");
  return 0;
}

bool g_ignore_close = false;
int g_closes = 0;

LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_CLOSE) {
    say("close " + std::to_string(++g_closes));
    if (g_ignore_close) return 0;
    DestroyWindow(h);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(h, msg, w, l);
}

void register_class() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = "EndProbe";
  RegisterClassA(&wc);
}

HWND window(const char* title) {
  HWND h = CreateWindowExA(0, "EndProbe", title, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                           nullptr, nullptr);
  UpdateWindow(h);
  return h;
}

// A window that the program closes when asked (`ignore`: that it never
// closes; a window shown after the first close is asked too).
int windows(bool ignore) {
  g_ignore_close = ignore;
  register_class();
  window("premiere");
  say("ready");
  MSG m;
  bool second = false;
  while (GetMessageA(&m, nullptr, 0, 0)) {
    DispatchMessageA(&m);
    if (ignore && g_closes == 1 && !second) {
      second = true;
      window("seconde");
      say("second window");
    }
  }
  say("ended");
  return 0;
}

// A window that comes only after a wait and never closes, in a program
// that goes on ticking.
int late() {
  Sleep(400);
  g_ignore_close = true;
  register_class();
  window("tardive");
  say("ready");
  MSG m;
  for (;;) {
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    Sleep(10);
  }
}

// A read of a file that never answers (COMPAT_HOLD_READ), in a program
// with a window.
int read(const char* file) {
  register_class();
  window("lecture");
  HANDLE h = CreateFileA(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 2;
  say("reading");
  char buf[16];
  DWORD got = 0;
  const BOOL ok = ReadFile(h, buf, sizeof buf, &got, nullptr);
  say(ok ? "read " + std::to_string(got) : "failed " + std::to_string(GetLastError()));
  CloseHandle(h);
  return 0;
}

// A prompt for a disc that never comes, shown again on every answer, in a
// program with a window.
int boxes() {
  register_class();
  HWND h = window("disque");
  say("ready");
  for (;;) MessageBoxA(h, "Veuillez ins\xE9rer le CD-ROM", "", MB_OKCANCEL);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string s = argc > 1 ? argv[1] : "";
  if (s == "sound") return sound();
  if (s == "timer") return timer();
  if (s == "window") return windows(false);
  if (s == "stubborn") return windows(true);
  if (s == "late") return late();
  if (s == "read" && argc > 2) return read(argv[2]);
  if (s == "boxes") return boxes();
  std::fprintf(stderr, "usage: end_probe sound|timer|window|stubborn|late|read FILE|boxes\n");
  return 2;
}
