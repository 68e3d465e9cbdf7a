// Threads: CreateThread over host threads, priorities, exit codes; events;
// waits.
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "compat/winbase.h"
#include "kernel/vclock.h"
#include "kernel/waitable.h"

namespace compat::kernel {

// Prints which call or flag is unsupported to standard error and flushes it so the message is not
// lost, then aborts the process; it never returns.
void unsupported(const char* what) {
  std::fprintf(stderr, "compat: unsupported kernel call or flag: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

namespace {

// Shared by the handle's Thread object and the host thread's body, so it outlives whichever ends
// first; mu guards every field, and ended is notified only after done is set.
struct ThreadState {
  std::mutex mu;
  vclock::Signal ended;
  bool done = false;
  // Stays STILL_ACTIVE until the start routine returns, so GetExitCodeThread on a running thread
  // reports that value.
  DWORD exit_code = STILL_ACTIVE;
  DWORD id = 0;
  int priority = THREAD_PRIORITY_NORMAL;
};

class Thread : public Waitable {
 public:
  explicit Thread(std::shared_ptr<ThreadState> s) : state(std::move(s)) {}
  // Returns true once the body has set done, false when the deadline passes first; ms is widened
  // before scaling, so 4000 ms becomes 4,000,000,000 ns without overflow, and INFINITE maps to
  // kNever.
  bool wait(DWORD ms) override {
    const uint64_t deadline = ms == INFINITE ? vclock::kNever : clock_ns() + uint64_t{ms} * 1000000;
    std::unique_lock l(state->mu);
    while (!state->done) {
      if (clock_ns() >= deadline) return false;
      // wait_until may return early, so the loop tests done and the clock again each time.
      state->ended.wait_until(l, deadline);
    }
    return true;
  }
  std::shared_ptr<ThreadState> state;
};

class Event : public Waitable {
 public:
  explicit Event(bool manual, bool initial) : manual_(manual), set_(initial) {}
  bool wait(DWORD ms) override {
    const uint64_t deadline = ms == INFINITE ? vclock::kNever : clock_ns() + uint64_t{ms} * 1000000;
    std::unique_lock l(mu_);
    while (!set_) {
      if (clock_ns() >= deadline) return false;
      signal_.wait_until(l, deadline);
    }
    // An auto-reset event is consumed under mu_ by the first waiter that sees it set; the other
    // waiters woken by the same notify_all find it clear and wait again.
    if (!manual_) set_ = false;
    return true;
  }
  // Only setting wakes waiters; a reset just clears the flag. The notification is made after the
  // lock is released.
  void set(bool on) {
    {
      std::lock_guard l(mu_);
      set_ = on;
    }
    if (on) signal_.notify_all();
  }

 private:
  std::mutex mu_;
  vclock::Signal signal_;
  const bool manual_;
  bool set_;
};

}  // namespace
}  // namespace compat::kernel

using compat::kernel::Event;
using compat::kernel::Thread;
using compat::kernel::ThreadState;

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD flags,
                    LPDWORD thread_id) {
  // Any creation flag aborts through unsupported instead of being ignored.
  if (flags != 0) compat::kernel::unsupported("CreateThread flags");
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto state = std::make_shared<ThreadState>();
  HANDLE h = compat::kernel::add_handle(std::make_shared<Thread>(state));
  if (!h) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // These locals are captured by reference; CreateThread does not return until the body has set
  // started.
  std::mutex started_mu;
  std::condition_variable started_cv;
  bool started = false;
  // On the virtual clock the thread takes its turn after the ones ready now.
  const compat::vclock::Id turn = compat::vclock::reserve_thread();
  std::thread body;
  try {
    // The body records its id before signalling started, so the creator can read it, and only then
    // blocks in enter until its turn on the virtual clock; an invalid turn makes enter return at
    // once.
    body = std::thread([state, start, param, turn, &started_mu, &started_cv, &started] {
      {
        std::lock_guard l(state->mu);
        state->id = GetCurrentThreadId();
      }
      {
        std::lock_guard l(started_mu);
        started = true;
      }
      started_cv.notify_one();
      compat::vclock::enter(turn);
      // The exit code and done are set together under the lock before the notification, so a woken
      // waiter sees both.
      DWORD code = start(param);
      {
        std::lock_guard l(state->mu);
        state->exit_code = code;
        state->done = true;
      }
      state->ended.notify_all();
      compat::vclock::leave();
    });
  } catch (const std::system_error&) {
    compat::vclock::release(turn);
    compat::kernel::close_handle(h);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Nothing joins the thread; its result lives on in the shared ThreadState.
  body.detach();
  std::unique_lock l(started_mu);
  started_cv.wait(l, [&] { return started; });
  if (thread_id) {
    std::lock_guard l2(state->mu);
    *thread_id = state->id;
  }
  return h;
}

// The priority is only stored in the shared state, where GetThreadPriority reads it back.
BOOL SetThreadPriority(HANDLE thread, int priority) {
  auto t = compat::kernel::get_handle<Thread>(thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard l(t->state->mu);
  t->state->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  auto t = compat::kernel::get_handle<Thread>(thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return THREAD_PRIORITY_ERROR_RETURN;
  }
  std::lock_guard l(t->state->mu);
  return t->state->priority;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD code) {
  auto t = compat::kernel::get_handle<Thread>(thread);
  if (!t || !code) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard l(t->state->mu);
  *code = t->state->exit_code;
  return TRUE;
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCSTR name) {
  if (name) compat::kernel::unsupported("CreateEventA with a name");
  // Comparing with FALSE makes any nonzero BOOL count as true.
  HANDLE h = compat::kernel::add_handle(std::make_shared<Event>(manual_reset != FALSE, initial_state != FALSE));
  if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return h;
}

BOOL SetEvent(HANDLE event) {
  auto e = compat::kernel::get_handle<Event>(event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  e->set(true);
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  auto e = compat::kernel::get_handle<Event>(event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  e->set(false);
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE h, DWORD ms) {
  auto w = compat::kernel::get_handle<compat::kernel::Waitable>(h);
  if (!w) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  // Works for any Waitable handle, threads and events alike; a false wait means the timeout
  // passed.
  return w->wait(ms) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
