// Multimedia timers: one thread per timer, following the platform clock
// (so the manual test clock drives them too; on the virtual clock the
// thread takes part in the run).  A timer sleeps until it is due.  A
// callback never overlaps itself; timeKillEvent joins the thread unless the
// callback kills its own timer.  At exit the timers still set are killed,
// so that no callback runs while the program's statics go.
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "compat/detail/audio.h"
#include "compat/mmsystem.h"
#include "compat/testing.h"
#include "compat/winbase.h"
#include "kernel/vclock.h"

namespace compat {
bool clock_is_manual();  // kernel/time.cpp
}

namespace {

constexpr size_t kMaxTimers = 32;

struct Timer {
  UINT id = 0;
  uint64_t period_ns = 0;
  bool periodic = false;
  LPTIMECALLBACK callback = nullptr;
  DWORD_PTR user = 0;
  std::mutex m;
  std::condition_variable cv;    // a callback ran (advance_clock_with_timers_ns)
  compat::vclock::Signal wake;   // the thread looks again (stopped, or the manual clock moved)
  compat::vclock::Signal gone;   // the thread ended
  uint64_t next_due = 0;  // guarded by m
  uint64_t fired = 0;     // guarded by m
  bool stop = false;      // guarded by m
  bool ended = false;     // guarded by m
  std::thread thread;
  std::thread::id thread_id;
};

std::mutex g_table_mutex;
std::map<UINT, std::shared_ptr<Timer>>& table() {
  static auto* t = new std::map<UINT, std::shared_ptr<Timer>>;
  return *t;
}
UINT g_next_id = 1;

void run(std::shared_ptr<Timer> t, compat::vclock::Id turn) {
  pthread_setname_np(pthread_self(), "mmtimer");  // as /proc and debuggers show it
  compat::vclock::enter(turn);
  std::unique_lock<std::mutex> lk(t->m);
  while (!t->stop) {
    uint64_t now = compat::clock_ns();
    if (now >= t->next_due) {
      lk.unlock();
      t->callback(t->id, 0, t->user, 0, 0);
      lk.lock();
      ++t->fired;
      if (!t->periodic) t->stop = true;
      t->next_due += t->period_ns;
      if (t->next_due + t->period_ns < now) t->next_due = now + t->period_ns;  // far behind: no burst
      t->cv.notify_all();
      continue;
    }
    // On a manual clock (tests), wake every millisecond to follow it;
    // else sleep until the timer is due (a kill wakes it).
    uint64_t until = t->next_due;
    if (compat::clock_is_manual()) until = std::min<uint64_t>(until, now + 1000000);
    t->wake.wait_until(lk, until);
  }
  t->ended = true;
  lk.unlock();
  t->gone.notify_all();
  compat::vclock::leave();
}

void kill_all() {
  std::vector<UINT> ids;
  {
    std::lock_guard<std::mutex> lock(g_table_mutex);
    for (auto& [id, t] : table()) ids.push_back(id);
  }
  for (UINT id : ids) timeKillEvent(id);
}

}  // namespace

MMRESULT timeSetEvent(UINT delay_ms, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
  if (flags & ~(TIME_PERIODIC | TIME_CALLBACK_FUNCTION)) {
    std::fprintf(stderr, "compat: unsupported timeSetEvent flags 0x%X\n", flags);
    std::abort();
  }
  if (!callback || delay_ms == 0 || delay_ms > 1000000) return 0;
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { std::atexit(kill_all); });
  std::lock_guard<std::mutex> lock(g_table_mutex);
  if (table().size() >= kMaxTimers) return 0;
  auto t = std::make_shared<Timer>();
  while (g_next_id == 0 || table().count(g_next_id)) ++g_next_id;
  t->id = g_next_id++;
  t->period_ns = static_cast<uint64_t>(delay_ms) * 1000000;
  t->periodic = (flags & TIME_PERIODIC) != 0;
  t->callback = callback;
  t->user = user;
  t->next_due = compat::clock_ns() + t->period_ns;
  table()[t->id] = t;
  std::lock_guard<std::mutex> tl(t->m);  // the thread starts once the record is complete
  t->thread = std::thread(run, t, compat::vclock::reserve_thread());
  t->thread_id = t->thread.get_id();
  return t->id;
}

MMRESULT timeKillEvent(UINT id) {
  std::shared_ptr<Timer> t;
  {
    std::lock_guard<std::mutex> lock(g_table_mutex);
    auto it = table().find(id);
    if (it == table().end()) return MMSYSERR_INVALPARAM;
    t = it->second;
    table().erase(it);
  }
  {
    std::lock_guard<std::mutex> lk(t->m);
    t->stop = true;
  }
  t->wake.notify_all();
  if (std::this_thread::get_id() == t->thread_id) {
    t->thread.detach();  // killed from its own callback
    return MMSYSERR_NOERROR;
  }
  if (compat::vclock::here()) {
    // The thread needs its turn to see the stop.
    std::unique_lock<std::mutex> lk(t->m);
    while (!t->ended) t->gone.wait_until(lk, compat::vclock::kNever);
  }
  t->thread.join();
  return MMSYSERR_NOERROR;
}

MMRESULT timeBeginPeriod(UINT period_ms) {
  return period_ms >= 1 && period_ms <= 1000 ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

MMRESULT timeEndPeriod(UINT period_ms) {
  return period_ms >= 1 && period_ms <= 1000 ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

DWORD timeGetTime() { return static_cast<DWORD>(compat::clock_ns() / 1000000); }

namespace compat::testing {

void advance_clock_with_timers_ns(uint64_t ns) {
  while (ns > 0) {
    uint64_t step = std::min<uint64_t>(ns, 1000000);
    advance_clock_ns(step);
    ns -= step;
    std::vector<std::shared_ptr<Timer>> timers;
    {
      std::lock_guard<std::mutex> lock(g_table_mutex);
      for (auto& [id, t] : table()) timers.push_back(t);
    }
    for (auto& t : timers) {
      if (std::this_thread::get_id() == t->thread_id) continue;
      std::unique_lock<std::mutex> lk(t->m);
      while (!t->stop && compat::clock_ns() >= t->next_due) {
        uint64_t seen = t->fired;
        t->wake.notify_all();
        t->cv.wait(lk, [&] { return t->stop || t->fired != seen; });
      }
    }
  }
}

std::vector<uint32_t> multimedia_timer_periods_ms() {
  std::lock_guard<std::mutex> lock(g_table_mutex);
  std::vector<uint32_t> periods;
  for (auto& [id, t] : table()) periods.push_back(static_cast<uint32_t>(t->period_ns / 1000000));
  return periods;
}

}  // namespace compat::testing
