/*
 * Supplies the platform clock in nanoseconds from one of three sources, tested in order: the
 * virtual clock when the process is on it, a manual clock that tests set and advance, or the
 * steady clock since load plus an offset. QueryPerformanceCounter and GetTickCount read it and
 * report each read to the virtual clock. Sleep waits on whichever source is active, after calling
 * a per-thread test hook. GetLocalTime alone uses the wall clock.
 */
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "compat/testing.h"
#include "compat/winbase.h"
#include "kernel/vclock.h"

namespace {
std::atomic<bool> g_manual{false};
std::atomic<uint64_t> g_manual_ns{0};
const auto g_start = std::chrono::steady_clock::now();
// Added to the real clock, so that it goes on from a virtual run's time.
std::atomic<int64_t> g_offset_ns{0};

int64_t real_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - g_start).count();
}

// Nanoseconds since the process started (or the run began, on the virtual
// clock; or the manual clock).
uint64_t now_ns() {
  if (compat::vclock::on()) return compat::vclock::now_ns();
  if (g_manual.load(std::memory_order_acquire)) return g_manual_ns.load(std::memory_order_acquire);
  return static_cast<uint64_t>(real_ns() + g_offset_ns.load(std::memory_order_acquire));
}
}  // namespace

namespace compat {
uint64_t clock_ns() { return now_ns(); }
void resume_real_clock_at(uint64_t ns) {
  // Chooses the offset so that real_ns() plus the offset equals ns right now; with real time at 5
  // s and ns at 8 s the offset is 3 s, and the clock goes on from 8 s.
  g_offset_ns.store(static_cast<int64_t>(ns) - real_ns(), std::memory_order_release);
}
bool clock_is_manual() { return g_manual.load(std::memory_order_acquire); }
}  // namespace compat

namespace compat::testing {
void use_manual_clock(bool manual) {
  // Seeds the manual time with the current reading before raising the flag, so switching to manual
  // does not jump back to zero.
  if (manual) g_manual_ns.store(now_ns(), std::memory_order_release);
  g_manual.store(manual, std::memory_order_release);
}
void advance_clock_ns(uint64_t ns) { g_manual_ns.fetch_add(ns, std::memory_order_acq_rel); }
void use_virtual_clock(bool on) { compat::vclock::use_here(on); }

namespace {
thread_local void (*t_on_sleep)() = nullptr;
// Keeps a hook that itself calls Sleep from running again inside itself.
thread_local bool t_in_on_sleep = false;
}  // namespace
void on_sleep(void (*hook)()) { t_on_sleep = hook; }
}  // namespace compat::testing

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  compat::vclock::clock_read();
  // The counter starts at an arbitrary non-zero value, as on the original.
  count->QuadPart = static_cast<LONGLONG>(now_ns() / 100 + 10000000);
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = 10000000;
  return TRUE;
}

DWORD GetTickCount() {
  compat::vclock::clock_read();
  // The DWORD milliseconds wrap after about 49.7 days.
  return static_cast<DWORD>(now_ns() / 1000000);
}

void Sleep(DWORD ms) {
  using namespace compat::testing;
  if (t_on_sleep && !t_in_on_sleep) {
    t_in_on_sleep = true;
    t_on_sleep();
    t_in_on_sleep = false;
  }
  if (compat::vclock::here()) {
    const uint64_t until = now_ns() + static_cast<uint64_t>(ms) * 1000000;
    // wait returns false when a notification comes before the deadline, so the loop waits again
    // until the clock reaches it.
    while (!compat::vclock::wait(until)) {
    }
    return;
  }
  if (g_manual.load(std::memory_order_acquire)) {
    // On the manual clock a sleep moves the clock forward itself instead of waiting.
    g_manual_ns.fetch_add(static_cast<uint64_t>(ms) * 1000000, std::memory_order_acq_rel);
    std::this_thread::yield();
    return;
  }
  if (ms == 0) std::this_thread::yield();
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void GetLocalTime(SYSTEMTIME* st) {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Takes the millisecond part from the same instant as t, so it matches the seconds field.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  st->wYear = static_cast<WORD>(tm.tm_year + 1900);
  st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st->wDay = static_cast<WORD>(tm.tm_mday);
  st->wHour = static_cast<WORD>(tm.tm_hour);
  st->wMinute = static_cast<WORD>(tm.tm_min);
  st->wSecond = static_cast<WORD>(tm.tm_sec);
  st->wMilliseconds = static_cast<WORD>(ms);
}
